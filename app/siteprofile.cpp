#include "app/siteprofile.h"

#include "app/modInventory.h"

SiteProfile SiteProfile::of(const QString &code)
{
    SiteProfile p;
    p.code = code;
    auto at = [&](const char *site) { return code == QLatin1String(site); };
    // --- program-wide ---
    p.postedQuantityPerOrderLine = at("NAFU");

    // --- products and code tables ---
    p.keepsDeliveryDays = at("KRTA");
    p.keepsCompanyPrice = at("KRTA");
    p.productLocationsListStockLocations = at("KRTA");
    p.stockFigures = at("KRTA")   ? StockFigures::DaysOfCover
                     : at("WUNE") ? StockFigures::Turnover
                                  : StockFigures::Plain;
    p.offersVatOnLocationPrices = !at("RIQ");
    p.keepsCabinets = at("SUVA");
    p.marksPartnerProducts = at("QANDRILO");
    p.marksHmoProducts = at("FIRO");
    p.choosesProductsForMasterReport = at("YEP");
    p.glCodeSearchJumpsToRow = at("YEP");
    p.productBrowseMovesFocus = !at("TOLVA");
    p.locationsHaveDivisions = at("ZEKTI");

    // --- requisitions ---

    // --- purchasing ---

    // --- receiving and returns ---

    // --- reports ---

    return p;
}

const SiteProfile &site()
{
    static SiteProfile current = SiteProfile::of({});
    if (current.code != modInventory::ClientName)
        current = SiteProfile::of(modInventory::ClientName);
    return current;
}
