#include "app/siteprofile.h"

#include "app/modInventory.h"

SiteProfile SiteProfile::of(const QString &code)
{
    SiteProfile p;
    p.code = code;
    // --- program-wide ---

    // --- products and code tables ---

    // --- requisitions ---

    // --- purchasing ---
    p.packingHasDecimalsOnOrderLines = code == QLatin1String("KRTA") || code == QLatin1String("XANTEB") || code == QLatin1String("TOLVA");
    p.freeGoodsHaveDecimals = code == QLatin1String("XANTEB") || code == QLatin1String("TOLVA");
    p.marksOrderLinesBySequence = code == QLatin1String("NAFU");
    p.picksOrderSupplierFromRequisitions = code != QLatin1String("NAFU");
    p.numbersOrdersByYear = code == QLatin1String("KRTA");
    p.cancelsOrders = code == QLatin1String("KRTA");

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
