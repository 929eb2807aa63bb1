#include "app/siteprofile.h"

#include "app/modInventory.h"

SiteProfile SiteProfile::of(const QString &code)
{
    SiteProfile p;
    p.code = code;
    // --- program-wide ---

    // --- products and code tables ---

    // --- requisitions ---
    p.approvesRequisitions = code == QLatin1String("WUNE");
    p.requisitionLinesKeepConsumption = code == QLatin1String("WUNE");
    p.requisitionPricesInTwoDecimals = code == QLatin1String("WUNE");
    p.requisitionQuantitiesShowDecimals = code == QLatin1String("KRTA");
    p.requisitionQuantitiesTakeDecimals = code == QLatin1String("TOLVA");
    p.requisitionNeedsJustification = code == QLatin1String("HOB");
    p.requisitionPickerOffersRemainder = code == QLatin1String("NAFU");

    // --- purchasing ---

    // --- receiving and returns ---
    p.receivingSupplierStaysEditable = p.receivingCostsTyped = code == QLatin1String("TOLVA");
    p.receivingHidesAdditionalDiscount = code == QLatin1String("KRTA");
    p.receivingCostsInTenDecimals = code == QLatin1String("GEXO");
    p.receivingListCostDecimals = code == QLatin1String("GEXO") ? 10 : code == QLatin1String("TOLVA") ? 41 : 5;
    p.marksOrderLinesBySequence = code == QLatin1String("NAFU");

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
