/*
 * Turns the site code into a set of behaviour switches. SiteProfile::of works out each field from
 * the code, and site() keeps the resulting profile and rebuilds it when modInventory::ClientName
 * has changed, so callers read plain fields and need no refresh of their own.
 */
#include "app/siteprofile.h"

#include "app/modInventory.h"

SiteProfile SiteProfile::of(const QString &code)
{
    SiteProfile p;
    p.code = code;
    // The comparison is exact, case included: "krta" matches nothing and gives the profile of an
    // unknown code.
    auto at = [&](const char *site) { return code == QLatin1String(site); };
    // --- program-wide ---
    p.adjustsCreditMemoBalances = at("ZEKTI");
    p.keepsDivisions = at("ZEKTI");
    p.keepsLocationAndBusinessTypes = at("HOB");
    // Fields written with ! are on for every code but the one named, so an empty or unknown code
    // has them on, in agreement with their defaults in the header.
    p.listsForOrderByGenericAndBrand = !at("RIQ");
    p.hasYearlyIssuanceReports = at("YEP");
    p.printsReceivingReportsByType = at("HOB");
    p.summarizesOrdersAndRequisitions = at("HOB");
    p.hasFastMovingDrugsReport = at("GEXO");
    p.ranksFastAndSlowMovingDrugs = at("HOB");
    p.hasMonitoringAndCostOfSalesReports = at("KRTA");
    p.showsStockAlertButtons = at("GEXO");

    // --- products and code tables ---
    p.keepsDeliveryDays = at("KRTA");
    p.keepsCompanyPrice = at("KRTA");
    p.productLocationsListStockLocations = at("KRTA");
    // The first match wins: "KRTA" gives DaysOfCover, "WUNE" gives Turnover, and "NAFU" falls
    // through to Plain.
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
    p.approvesRequisitions = at("WUNE");
    p.requisitionLinesKeepConsumption = at("WUNE");
    p.requisitionPricesInTwoDecimals = at("WUNE");
    p.requisitionQuantitiesShowDecimals = at("KRTA");
    p.requisitionQuantitiesTakeDecimals = at("TOLVA");
    p.requisitionNeedsJustification = at("HOB");
    p.requisitionPickerOffersRemainder = at("NAFU");

    // --- purchasing ---
    p.packingHasDecimalsOnOrderLines = at("KRTA") || at("XANTEB") || at("TOLVA");
    // "KRTA" is left out here though it stands in the line above, so its order lines take decimal
    // packs while its free goods do not.
    p.freeGoodsHaveDecimals = at("XANTEB") || at("TOLVA");
    p.marksOrderLinesBySequence = at("NAFU");
    p.picksOrderSupplierFromRequisitions = !at("NAFU");
    p.numbersOrdersByYear = at("KRTA");
    p.cancelsOrders = at("KRTA");

    // --- receiving and returns ---
    p.receivingSupplierStaysEditable = p.receivingCostsTyped = at("TOLVA");
    p.receivingHidesAdditionalDiscount = at("KRTA");
    p.receivingCostsInTenDecimals = at("GEXO");
    p.receivingListCostDecimals = at("GEXO") ? 10 : at("TOLVA") ? 41 : 5;

    // --- stock ---
    p.mrisNamesPrinter = at("ZEKTI");
    p.stockCardShowsSapWarehouse = at("RIQ");
    p.stockCardHidesListCost = at("KRTA");
    p.stockCardShowsReorderingPoint = at("ZEKTI");
    p.fixedPricePerPiece = at("RIQ");
    p.refusesIssueAboveStock = at("HOB");
    p.countNeedsReason = at("GEXO");
    p.addNeedsTarget = at("KRTA");

    // --- reports ---
    p.printsInvoicesByDateRange = at("KRTA");
    p.invoicePrintSearchStartsAtSupplier = !at("TOLVA");
    p.proofListsPriceIncreaseFromMaster = at("GEXO");
    p.priceListAllWithSC = at("XANTEB");
    p.exportsCountSheets = !at("KRTA");
    p.exportsReorderingReport = at("KRTA");
    p.monitorsStockByCabinet = at("SUVA");
    p.monitorsStockWithInventoryReport = at("KRTA");
    p.birListNamesRentals = at("ZEKTI");
    p.belowMinimumBySupplier = at("RIQ");
    p.exportsRangeReportsAfterViewer = at("KRTA");
    p.consolidatedLedgerByLocationAndSummary = at("KRTA");
    p.exportsOrderAndRequisitionSummary = !at("KRTA");


    // --- settings and user rights ---
    p.rightsShowCompanyPrice = at("KRTA");
    // Tied to the same code as approvesRequisitions, but by a separate test: a site added there
    // does not get this field by itself.
    p.rightsShowApproveRIV = at("WUNE");
    return p;
}

const SiteProfile &site()
{
    // Starts as the profile of the empty code, which is what ClientName holds until the settings
    // are read.
    static SiteProfile current = SiteProfile::of({});
    if (current.code != modInventory::ClientName)
        current = SiteProfile::of(modInventory::ClientName);
    // The reference is to the one static object, so a caller that keeps it sees the fields change
    // at the first site() call after ClientName changes.
    return current;
}
