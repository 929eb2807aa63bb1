/*
 * Holds the main window's menu tree, tool bar and site-dependent widgets as constant tables and
 * looks menu items up by object name. The menu rows are flat: their order and level numbers
 * together form the tree, so a row belongs to the nearest row above it whose level is one lower. A
 * tool button names a menu row, which supplies its right, and a site rule points at a flag in
 * SiteProfile that decides whether the row changes. Nothing here creates widgets or evaluates
 * rules; callers read the tables through the spans and findItem.
 */
#include "app/mainmenu.h"

#include <array>

namespace mainmenu {

namespace {
using enum SiteEffect;
// Short names for the shown and enabled columns, in that order; both are plain bools side by side,
// so the compiler accepts them swapped. Three pairs occur: Yes, Yes for an ordinary row; No, Yes
// for a row that starts hidden but needs no enabling; and No, No for mnuAdjustCM, mnuSIYR and
// mnuInventoryReport, whose rules use ShowAndEnable because both states have to change.
constexpr bool Yes = true, No = false;
// The rule of a row that is the same at all sites: `behaviour` is a null member pointer and both
// effects are Keep. Code that evaluates a rule has to test `behaviour` for null first, since
// applying a null member pointer to a SiteProfile is undefined behaviour.
constexpr SiteRule none{};

// Moving a row can move it to another parent: mnuFreeGoods (3) sits under mnuOldFormat (2),
// mnuPurchaseLedger (1) and mnuReports (0) only because of its place. A rule written {flag, Show}
// leaves `without` at Keep, so at other sites the design-time columns stand and mnuLocationType
// stays hidden. A row that starts shown works the other way: mnuFOGeneric has Keep, Hide. mnuPRR
// and mnuPRRbyType test one flag with Hide and Show, so one replaces the other; change them
// together. Rights are per row: mnuDOH has none, while its child mnuDOHReport needs isDOHRep.
constexpr std::array items{
    // level, name, caption, shortcut, shown, enabled, right, site
    MenuItem{0, "mnuTransaction", "&Transaction Entry", "", Yes, Yes, "", none},
    MenuItem{1, "mnuPr", "Purchase Requisition", "", Yes, Yes, "isRIV", none},
    MenuItem{1, "mnuPO", "Purchase Order", "Ctrl+O", Yes, Yes, "isPOTransaction", none},
    MenuItem{1, "mnuPurchase", "Purchase Recording", "", Yes, Yes, "isPU", none},
    MenuItem{1, "mnuWithdraw", "Withdrawal Posting", "Ctrl+W", Yes, Yes, "isWD", none},
    MenuItem{1, "mnuItemWithdrawal", "Item to Item Withdrawal", "", Yes, Yes, "", none},
    MenuItem{1, "mnuReturn", "Return to Supplier", "Ctrl+R", Yes, Yes, "isRT", none},
    MenuItem{1, "mnuFileSeparator2", "-", "", Yes, Yes, "", none},
    MenuItem{1, "mnuExit", "Exit", "Ctrl+X", Yes, Yes, "", none},

    MenuItem{0, "mnuMaintenance", "&Maintenance", "", Yes, Yes, "", none},
    MenuItem{1, "mnuCount", "Adjust Physical Count", "Ctrl+A", Yes, Yes, "isAD", none},
    MenuItem{1, "mnuAdjustCM", "Adjust Credit Memo Balance", "", No, No, "", {&SiteProfile::adjustsCreditMemoBalances, ShowAndEnable}},
    MenuItem{1, "mnuSeparator2", "-", "", Yes, Yes, "", none},
    MenuItem{1, "mnuProduct", "Product Table (Master File)", "Ctrl+I", Yes, Yes, "isMaster", none},
    MenuItem{1, "mnuDeptProductTable", "Update Product Table ( Location )", "", Yes, Yes, "isLocation", none},
    MenuItem{1, "mnuLocation", "Location Table", "Ctrl+L", Yes, Yes, "isLocationTable", none},
    MenuItem{1, "mnuSupplier", "Supplier Table", "Ctrl+D", Yes, Yes, "isSupplierTable", none},
    MenuItem{1, "mnuProductClass", "Product Classification Table", "Ctrl+G", Yes, Yes, "isProdClassTable", none},
    MenuItem{1, "mnuTerms", "Terms of Payment Table", "Ctrl+T", Yes, Yes, "isTermsTable", none},
    MenuItem{1, "mnuUOM", "Unit of Measure Table", "", Yes, Yes, "isUOMTable", none},
    MenuItem{1, "mnuCategory", "Category", "", Yes, Yes, "", none},
    MenuItem{1, "mnuSubClass", "Sub Classification", "", Yes, Yes, "", none},
    MenuItem{1, "mnuGrpType", "Group Type", "", Yes, Yes, "", none},
    MenuItem{1, "mnuLocationType", "Location Type", "", No, Yes, "", {&SiteProfile::keepsLocationAndBusinessTypes, Show}},
    MenuItem{1, "mnuBusinessType", "Business Type", "", No, Yes, "", {&SiteProfile::keepsLocationAndBusinessTypes, Show}},
    MenuItem{1, "mnuAntibioticClass", "Antibiotic Classification", "", Yes, Yes, "", none},
    MenuItem{1, "mnuDivision", "Division ", "", Yes, Yes, "", {&SiteProfile::keepsDivisions, Show, Hide}},
    MenuItem{1, "mnuPrescription", "Prescription", "", Yes, Yes, "", none},
    MenuItem{1, "mnuSepPhar", "-", "", Yes, Yes, "", none},
    MenuItem{1, "mnuCardType", "Pharmacy Card Type", "", Yes, Yes, "", none},
    MenuItem{1, "mnuDiscountedItems", "Card Discounted Items", "", Yes, Yes, "", none},
    MenuItem{1, "mnuSeparator4", "-", "", Yes, Yes, "", none},
    MenuItem{1, "mnuKit", "Kit Type", "", Yes, Yes, "", none},
    MenuItem{1, "mnuKitItems", "Kit Items", "", Yes, Yes, "", none},
    MenuItem{1, "mnuSepPack", "-", "", Yes, Yes, "", none},
    MenuItem{1, "mnuSeparator3", "-", "", Yes, Yes, "", none},
    MenuItem{1, "mnuRecompute", "Recompute Inventory Balance ", "", Yes, Yes, "isRecomputeInvBalance", none},
    MenuItem{1, "mnuUpdateStockLocation", "Update Stock Card Balance (Per Location)", "", Yes, Yes, "", none},
    // Commands that other screens offer; kept here, hidden, so that their
    // rights are wired in one place.
    MenuItem{1, "mnuUpdateIPP", "Update In-Patient Selling Price", "", No, Yes, "isUpdateIPP", none},
    MenuItem{1, "mnuUpdateOPP", "Update Out-Patient Selling Price", "", No, Yes, "isUpdateOPP", none},
    MenuItem{1, "mnuUpdateStockCardBalance", "Update Stock Card Balance", "", No, Yes, "isUpdateStockCardBalance", none},
    MenuItem{1, "mnuSeparator9", "-", "", Yes, Yes, "", none},
    MenuItem{1, "mnuSetting", "System Setting", "", Yes, Yes, "isSystemSettings", none},
    MenuItem{1, "mnuPageSetup", "Printer Setup", "", Yes, Yes, "", none},
    MenuItem{1, "mnuSep1001", "-", "", Yes, Yes, "", none},
    MenuItem{1, "mnuUserSettings", "User Settings", "", Yes, Yes, "", none},

    MenuItem{0, "mnuReports", "&Reports", "", Yes, Yes, "", none},
    MenuItem{1, "mnuStockCard", "Stock Card", "Ctrl+K", Yes, Yes, "isStockCard", none},
    MenuItem{1, "mnuMasterInv", "Master Inventory List (by Location)", "", Yes, Yes, "isMILByLoc", none},
    MenuItem{1, "mnuReportMasterListConsolidated", "Master Inventory List (Consolidated)", "", Yes, Yes, "isMILCon", none},
    MenuItem{2, "mnuReportMasterListConsolidated_DrugandNonDrug", "Drug and Non Drug Classification", "", Yes, Yes, "", none},
    MenuItem{2, "mnuReportMasterListConsolidated_AllClassification", "All Classification", "", Yes, Yes, "", none},
    MenuItem{1, "mnuMasterBir", "Master Inventory List (BIR) ", "", Yes, Yes, "isMILBir", none},
    MenuItem{1, "mnuReportMasterListFormulary", "Master Inventory List (Formulary)", "", Yes, Yes, "", none},
    MenuItem{1, "mnuMasterForDateRange", "Master Inventory List Formulary (Date Range)", "", Yes, Yes, "", none},
    MenuItem{1, "mnuPurchaseLedger", "Purchase Subsidiary Ledger", "", Yes, Yes, "isPSL", none},
    MenuItem{2, "mnuAllItmems", "Per Item", "", Yes, Yes, "", none},
    MenuItem{2, "mnuSLAS", "&All Suppliers", "", Yes, Yes, "", none},
    MenuItem{2, "mnuSLBS", "&By Supplier", "", Yes, Yes, "", none},
    MenuItem{2, "mnuRRConsolidated", "&Consolidated", "", Yes, Yes, "", none},
    MenuItem{2, "mnuOldFormat", "SL Old Format", "", Yes, Yes, "", none},
    MenuItem{3, "mnuSubsidiaryLedger", "&Subsidiary Ledger", "", Yes, Yes, "", none},
    MenuItem{3, "mnuFreeGoods", "&FreeGoods", "", Yes, Yes, "", none},
    MenuItem{3, "mnuInitialStocks", "&Intital Stocks", "", Yes, Yes, "", none},
    MenuItem{3, "mnuReplacements", "&Replacements", "", Yes, Yes, "", none},
    MenuItem{1, "mnuForOrder", "For Order ", "", Yes, Yes, "isForOrder", none},
    MenuItem{2, "mnuBelowStock", "Below Minimum Stock Level", "", Yes, Yes, "", none},
    MenuItem{2, "mnuFOGeneric", "By Generic", "", Yes, Yes, "", {&SiteProfile::listsForOrderByGenericAndBrand, Keep, Hide}},
    MenuItem{2, "mnuFOBB", "By Brand", "", Yes, Yes, "", {&SiteProfile::listsForOrderByGenericAndBrand, Keep, Hide}},
    MenuItem{1, "mnuPurchaseOrder", "Summary of Issuances", "", Yes, Yes, "isSumOfIssuance", none},
    MenuItem{2, "mnuRPDetailed", "Detailed", "", Yes, Yes, "", none},
    MenuItem{2, "mnuRPByItem", "By Item", "", Yes, Yes, "", none},
    MenuItem{2, "mnuClass", "By Classification", "", Yes, Yes, "", none},
    MenuItem{2, "mnuByTargetLoc", "Search by Target Location", "", Yes, Yes, "", none},
    MenuItem{2, "mnuSIYR", "Yearly Report", "", No, No, "", {&SiteProfile::hasYearlyIssuanceReports, ShowAndEnable}},
    MenuItem{1, "mnuPriceList", "Price List", "", Yes, Yes, "isPriceList", none},
    MenuItem{2, "mnuPriceAll", "All Locations", "", Yes, Yes, "", none},
    MenuItem{2, "mnuPerLocation", "Per Location", "", Yes, Yes, "", none},
    MenuItem{2, "mnuPriceByClassProduct", "by Classification/Product Name", "", Yes, Yes, "", none},
    MenuItem{2, "mnuPriceFormulary", "by Formulary", "", Yes, Yes, "", none},
    MenuItem{1, "mnuReportFormulary", "Formulary Report", "", Yes, Yes, "isFormRep", none},
    MenuItem{1, "mnuReportExpiringDrugs", "Expiring Drugs", "", Yes, Yes, "isExpiringDrugs", none},
    MenuItem{2, "mnuExpiredPurchase", "From Purchases", "", Yes, Yes, "", none},
    MenuItem{2, "mnuExpiredTransfers", "From Stock Transfers", "", Yes, Yes, "", none},
    MenuItem{2, "mnuExpiredInventory", "From Inventory Count", "", Yes, Yes, "", none},
    MenuItem{1, "mnuReportUnderStock", "Inventory Monitoring", "", Yes, Yes, "isInvMon", none},
    MenuItem{1, "mnuInventoryReport", "Inventory Report", "", No, No, "", {&SiteProfile::hasYearlyIssuanceReports, ShowAndEnable}},
    MenuItem{1, "mnuSummaryOfSales", "Summary of Sales", "", Yes, Yes, "isSumOfSales", none},
    MenuItem{2, "mnuSummaryOfSalesbyLocation", "Summary of Sales by Location", "", Yes, Yes, "", none},
    MenuItem{2, "mnuSummaryOfSalesAllLocation", "Summary of Sales All Location", "", Yes, Yes, "", none},
    MenuItem{1, "mnuPrintInvoice", "Print Invoice", "", Yes, Yes, "isPrintInv", none},
    MenuItem{1, "mnuPRR", "Print Receiving Report", "", Yes, Yes, "isPrintRR", {&SiteProfile::printsReceivingReportsByType, Hide}},
    MenuItem{1, "mnuPRRbyType", "Print Receiving Report by Type", "", No, Yes, "", {&SiteProfile::printsReceivingReportsByType, Show}},
    MenuItem{2, "mnuRRRegular", "Regular Purchase", "", Yes, Yes, "", none},
    MenuItem{2, "RREmergency", "Emergecy Purchase", "", Yes, Yes, "", none},
    MenuItem{2, "mnuRRFree", "Free Goods", "", Yes, Yes, "", none},
    MenuItem{2, "mnuRRDonations", "Donations", "", Yes, Yes, "", none},
    MenuItem{2, "mnuRRConsignment", "Consignment", "", Yes, Yes, "", none},
    MenuItem{1, "mnuPrintMRIS", "Print MRIS", "", Yes, Yes, "isPrintMRIS", none},
    MenuItem{1, "mnuPrintReturnsByDoc", "Print Return to Supplier (by Document #)", "", Yes, Yes, "isPrintReturn", none},
    MenuItem{1, "mnuReportOnCorrections", "Report on Corrections", "", Yes, Yes, "isRepOnCor", none},
    MenuItem{1, "mnuProofListPriceIncrease", "Print Price Increase Proof List", "", Yes, Yes, "isPrintPIP", none},
    MenuItem{1, "mnuPhysicalOption", "Print Physical Count", "", Yes, Yes, "isPrintPC", none},
    MenuItem{2, "mnuPhysical", "New Format", "", Yes, Yes, "", none},
    MenuItem{2, "mnuPhysicalOld", "Old Format", "", Yes, Yes, "", none},
    MenuItem{1, "mnuCCU", "Cost Center Utilization", "", Yes, Yes, "", none},
    MenuItem{1, "mnuUPR", "Unprocessed PR Report", "", Yes, Yes, "isPrintPRRep", none},
    MenuItem{1, "mnuUndPR", "Undelivered PO Report", "", Yes, Yes, "isUnPORep", none},
    MenuItem{1, "mnuPRQuery", "PR Query", "", Yes, Yes, "isPRQuery", none},
    // Offered by other screens; hidden here, its right wired in one place.
    MenuItem{1, "mnuRepDiscSup", "Report Discount From Supplier", "", No, Yes, "isRepDiscSup", none},
    MenuItem{1, "mnuPOandPR", "Summary of PO and PR", "", No, Yes, "", {&SiteProfile::summarizesOrdersAndRequisitions, Show}},
    MenuItem{1, "mnuRR", "List of Receiving Report", "", Yes, Yes, "isRepListRR", none},
    MenuItem{2, "mnuRRall", "All Receiving Report", "", Yes, Yes, "", none},
    MenuItem{2, "mnuSRR", "Per Supplier Receiving Report", "", Yes, Yes, "", none},
    MenuItem{2, "mnuLRR", "Per Location Receiving Report", "", Yes, Yes, "", none},
    MenuItem{1, "mnuClassReport", "Item Classification Report", "", Yes, Yes, "", none},
    MenuItem{1, "mnuFastMovingReport", "Fast Moving Drugs", "", No, Yes, "", {&SiteProfile::hasFastMovingDrugsReport, Show}},
    MenuItem{1, "mnuFastMovingReport_HOB", "Fast Moving Drugs", "", No, Yes, "", {&SiteProfile::ranksFastAndSlowMovingDrugs, Show}},
    MenuItem{2, "mnuFastMovingByRank", "by Rank", "", Yes, Yes, "", none},
    MenuItem{2, "mnuFastMovingByUnitCost", "by Unit Cost", "", Yes, Yes, "", none},
    MenuItem{2, "mnuFastMovingByTotalCost", "by Total Cost", "", Yes, Yes, "", none},
    MenuItem{1, "mnuSlowMovingDrugs", "Slow Moving Drugs", "", No, Yes, "", {&SiteProfile::ranksFastAndSlowMovingDrugs, Show}},
    MenuItem{1, "mnuDOH", "DOH Report", "", Yes, Yes, "", none},
    MenuItem{2, "mnuDOHReport", "DOH Report", "", Yes, Yes, "isDOHRep", none},
    MenuItem{2, "mnuDOHReportUpload", "DOH Report for Upload", "", Yes, Yes, "", none},
    MenuItem{1, "mnuMonitoringReport", "Inventory Monitoring and Cost of Sales", "", No, Yes, "", {&SiteProfile::hasMonitoringAndCostOfSalesReports, Show}},
    MenuItem{1, "mnuMonitoringReport2", "Inventory Monitoring and Cost of Sales 2", "", No, Yes, "", {&SiteProfile::hasMonitoringAndCostOfSalesReports, Show}},
    MenuItem{1, "mnuSummaryReportofSales", "Summary Report of Sales", "", No, Yes, "", {&SiteProfile::hasMonitoringAndCostOfSalesReports, Show}},
    MenuItem{1, "mnuPOReport", "Outstanding Purchase Orders and Back Order", "", No, Yes, "", {&SiteProfile::hasMonitoringAndCostOfSalesReports, Show}},
    MenuItem{1, "mnuReceivingReport", "List of Created Receiving Reports", "", No, Yes, "", {&SiteProfile::hasMonitoringAndCostOfSalesReports, Show}},
    MenuItem{1, "mnuForOrderDailyConsumption", "For Order Daily Consumption", "", No, Yes, "", {&SiteProfile::hasMonitoringAndCostOfSalesReports, Show}},

    MenuItem{0, "mnuWindow", "&Window", "", Yes, Yes, "", none},
    MenuItem{1, "mnuWindowCascade", "&Cascade", "", Yes, Yes, "", none},
    MenuItem{1, "mnuWindowTileHorizontal", "Tile &Horizontal", "", Yes, Yes, "", none},
    MenuItem{1, "mnuWindowTileVertical", "Tile &Vertical", "", Yes, Yes, "", none},
};

// The third column is the link to the menu table and must match a row's name exactly, including
// case; it is plain text, so a renamed menu item breaks its button without a compile error. For
// example, the button RIV names mnuPr, and that row carries the right isRIV, so the right is
// written once and cannot differ between menu and tool bar. The row without a key is the
// separator; it names no menu item, so handle it before looking one up.
constexpr std::array toolTable{
    ToolButton{"RIV", "Purchase Requisition", "mnuPr"},
    ToolButton{"PurchaseOrder", "Purchase Ordering", "mnuPO"},
    ToolButton{"Purchase", "Purchase Recording", "mnuPurchase"},
    ToolButton{"Withdraw", "Withdrawal Posting", "mnuWithdraw"},
    ToolButton{"Return", "Return to Supplier", "mnuReturn"},
    ToolButton{"", "", ""},
    ToolButton{"StockCard", "Stock Card", "mnuStockCard"},
    ToolButton{"Count", "Adjust Physical Count", "mnuCount"},
};

// Both widgets follow the same flag, so they appear together. A SiteWidget has no design-time
// columns, and the rule's second effect is Keep, so this table says nothing about how the buttons
// look at a site without the flag; that state has to be set where they are created.
constexpr std::array siteWidgetTable{
    SiteWidget{"cmdForOrder", {&SiteProfile::showsStockAlertButtons, Show}},
    SiteWidget{"cmdExpiring", {&SiteProfile::showsStockAlertButtons, Show}},
};
}  // namespace

// The spans look straight into arrays with static storage, so they are cheap to copy and stay
// valid as long as the program runs. Iterate front to back when building the menus, because a
// parent row comes before its children.
std::span<const MenuItem> menuItems() { return items; }
// Table order is the order of the buttons, with the separator at index 5, between Return and
// StockCard.
std::span<const ToolButton> toolButtons() { return toolTable; }
// These names are not menu items, so findItem does not know them.
std::span<const SiteWidget> siteWidgets() { return siteWidgetTable; }

// Searches by object name, not caption, because captions repeat: "Fast Moving Drugs" belongs to
// both mnuFastMovingReport and mnuFastMovingReport_HOB. Names must therefore stay unique, as the
// first match wins and a second row of the same name could not be reached. The result points into
// the table, so the caller does not own it and may keep it.
const MenuItem *findItem(const QString &name)
{
    // The loop variable has to be a reference: its address is returned, and the address of a copy
    // would dangle once the loop ends. The comparison is case-sensitive, so "mnuPr" finds the
    // purchase requisition row and "mnuPR" finds nothing.
    for (const MenuItem &item : items)
        if (name == QLatin1String(item.name))
            return &item;
    // Reached for a name that is in no row, such as the tool button key "Withdraw" in place of its
    // item "mnuWithdraw". Callers must test for null before reading the right or the rule.
    return nullptr;
}

}  // namespace mainmenu
