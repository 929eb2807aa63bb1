#include "app/siteprofile.h"

#include "app/modInventory.h"

SiteProfile SiteProfile::of(const QString &code)
{
    SiteProfile p;
    p.code = code;
    auto at = [&](const char *site) { return code == QLatin1String(site); };
    // --- program-wide ---
    p.postedQuantityPerOrderLine = at("NAFU");

    p.adjustsCreditMemoBalances = code == QLatin1String("ZEKTI");
    p.keepsDivisions = code == QLatin1String("ZEKTI");
    p.keepsLocationAndBusinessTypes = code == QLatin1String("HOB");
    p.listsForOrderByGenericAndBrand = code != QLatin1String("RIQ");
    p.hasYearlyIssuanceReports = code == QLatin1String("YEP");
    p.printsReceivingReportsByType = code == QLatin1String("HOB");
    p.summarizesOrdersAndRequisitions = code == QLatin1String("HOB");
    p.hasFastMovingDrugsReport = code == QLatin1String("GEXO");
    p.ranksFastAndSlowMovingDrugs = code == QLatin1String("HOB");
    p.hasMonitoringAndCostOfSalesReports = code == QLatin1String("KRTA");
    p.showsStockAlertButtons = code == QLatin1String("GEXO");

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
    p.approvesRequisitions = code == QLatin1String("WUNE");
    p.requisitionLinesKeepConsumption = code == QLatin1String("WUNE");
    p.requisitionPricesInTwoDecimals = code == QLatin1String("WUNE");
    p.requisitionQuantitiesShowDecimals = code == QLatin1String("KRTA");
    p.requisitionQuantitiesTakeDecimals = code == QLatin1String("TOLVA");
    p.requisitionNeedsJustification = code == QLatin1String("HOB");
    p.requisitionPickerOffersRemainder = code == QLatin1String("NAFU");

    // --- purchasing ---
    p.packingHasDecimalsOnOrderLines = code == QLatin1String("KRTA") || code == QLatin1String("XANTEB") || code == QLatin1String("TOLVA");
    p.freeGoodsHaveDecimals = code == QLatin1String("XANTEB") || code == QLatin1String("TOLVA");
    p.marksOrderLinesBySequence = code == QLatin1String("NAFU");
    p.picksOrderSupplierFromRequisitions = code != QLatin1String("NAFU");
    p.numbersOrdersByYear = code == QLatin1String("KRTA");
    p.cancelsOrders = code == QLatin1String("KRTA");

    // --- receiving and returns ---
    p.receivingSupplierStaysEditable = p.receivingCostsTyped = code == QLatin1String("TOLVA");
    p.receivingHidesAdditionalDiscount = code == QLatin1String("KRTA");
    p.receivingCostsInTenDecimals = code == QLatin1String("GEXO");
    p.receivingListCostDecimals = code == QLatin1String("GEXO") ? 10 : code == QLatin1String("TOLVA") ? 41 : 5;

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
