/*
 * Maps the name of a menu item to a description of what it opens: a screen or report, with its
 * properties, caption and control states. The rows are written in table, completed by withVariants
 * and kept in one list that commands builds once. A lookup goes through find, which also weighs
 * the conditions a row sets on the site. Some property values are only markers for things known at
 * run time, so they must pass through propertyValue before use. The two text functions at the end
 * do not touch the table.
 */
#include "app/maincommands.h"

#include "app/modInventory.h"

namespace maincommands {

namespace {
using inv::ShowAs;
using enum ShowAs;
using enum ControlState;

// A marker rather than a connection. The list of commands is built once and kept, so a row says
// only that the shared connection is wanted, and propertyValue supplies a pointer to it when the
// property is needed.
const QVariant Connection = QVariant::fromValue(SharedConnection{});

// These three helpers pair a control's name with the state it should get. A row lists as many as
// it needs: mnuByTargetLoc shows three controls, mnuRPDetailed only Frame1.
ControlSetting shown(const char *control) { return {QLatin1String(control), Shown}; }
ControlSetting hidden(const char *control) { return {QLatin1String(control), Hidden}; }
// Only mnuBelowStock uses this, for dtpReportDate; mnuPerLocation hides the same control on the
// same screen instead.
ControlSetting disabled(const char *control) { return {QLatin1String(control), Disabled}; }

// The receiving-report print shared by "Print Receiving Report" and its
// by-type items.
Command receivingReportPrint(const char *item, const char *purchaseType)
{
    // These two values are common to all the receiving-report items. WhatReport 2 tells them apart
    // from the mnuPrintInvoice and mnuPrintReturnsByDoc rows, which open the same screen with 1.
    QList<Property> properties{{"WhatReport", 2}, {"SummaryCode", "PU"}};
    // Looks at the first character, so an empty text adds no PU_Type at all instead of an empty
    // one. The pointer itself must not be null. For example, mnuPRR ends up with two properties,
    // while mnuRRConsignment gets a third, PU_Type "5".
    if (*purchaseType)
        properties.append(Property{"PU_Type", purchaseType});
    // The members not named here keep the defaults of Command, so these rows carry no variant,
    // role or site condition.
    return {.item = item, .screen = "frmPrintInvoice", .properties = properties,
            .caption = "Print Receiving Report"};
}

// Builds the rows afresh at each call, which is why commands keeps the result. Rows that open the
// same screen differ by variant, by role or by their properties: frmRRHeader has the roles PU and
// RS, frmUpdateSellingPrice has IN and OUT.
QList<Command> table()
{
    // Each reference-table row takes its own copy of this list, so a property added to one row
    // later does not appear in the others.
    const QList<Property> connection{{"ActiveConnection", Connection}};
    // In a new row the named members must follow the order in which Command declares them, or the
    // code does not compile. The item is a key that find compares exactly, so unusual spellings
    // such as mnuAllItmems and RREmergency have to match the name the lookup is given. An item may
    // appear twice if its rows exclude each other: both mnuPriceAll and mnuProofListPriceIncrease
    // pair onlyWhere with exceptWhere on the same site flag, so exactly one row applies at any
    // site. Without such a pair the earlier row would hide the later one.
    return {
        // The main window's own flows.
        {.item = "mnuExit", .kind = Kind::Exit},
        {.item = "mnuPageSetup", .kind = Kind::PrinterSetup},
        {.item = "mnuUserSettings", .kind = Kind::UserSettings},

        // Screens opened without any setting.
        {.item = "mnuPr", .screen = "frmRIVHeader", .how = Child},
        {.item = "mnuPO", .screen = "frmPOHeader", .how = Child},
        {.item = "mnuItemWithdrawal", .screen = "frmTransferItem", .how = Child},
        {.item = "mnuCount", .screen = "frmAdjustCount", .how = Child, .focus = true},
        {.item = "mnuAdjustCM", .screen = "frmAdjustCreditMemo", .how = Child, .focus = true},
        {.item = "mnuStockCard", .screen = "frmStockCard", .how = Child, .focus = true, .position = {30, 200}},
        {.item = "mnuPRQuery", .screen = "frmPRQuery", .how = Child},
        {.item = "mnuRecompute", .screen = "frmRecompute"},
        {.item = "mnuSetting", .screen = "frmOptions"},
        {.item = "mnuMasterInv", .screen = "frmMasterInvList", .variant = "byLocation"},
        {.item = "mnuReportMasterListFormulary", .screen = "frmMasterInvListFormulary", .variant = "formularyMonth"},
        {.item = "mnuMasterForDateRange", .screen = "frmMasterInvListForDate", .variant = "formularyRange"},
        {.item = "mnuReportMasterListConsolidated_DrugandNonDrug", .screen = "frmMasterInvConsolidated",
         .variant = "drugAndNonDrug"},
        {.item = "mnuReportMasterListConsolidated_AllClassification", .screen = "frmMasterInvConsolidated",
         .variant = "allClassification"},
        {.item = "mnuPriceByClassProduct", .screen = "frmPriceList", .variant = "byClassAndProduct"},
        {.item = "mnuPrintMRIS", .screen = "frmPrintMRIS"},
        {.item = "mnuPOandPR", .screen = "frmSumofPoandPr", .variant = "ordersAndRequisitions"},
        {.item = "mnuKitItems", .screen = "frmBuildKitItems"},
        {.item = "mnuDiscountedItems", .screen = "frmCardDiscountedItems"},

        // Reference-table editors, on the shared connection.
        {.item = "mnuProduct", .screen = "frmBuildProduct", .properties = connection, .how = Child, .focus = true},
        {.item = "mnuDeptProductTable", .screen = "frmBuildProductDept", .properties = connection, .how = Child, .focus = true},
        {.item = "mnuUpdateIPP", .screen = "frmUpdateSellingPrice", .role = "IN",
         .properties = {{"UpdateInOut", "IN"}, {"LocationID", QVariant::fromValue(WorkstationLocation{})}}, .how = Child,
         .focus = true},
        {.item = "mnuUpdateOPP", .screen = "frmUpdateSellingPrice", .role = "OUT",
         .properties = {{"UpdateInOut", "OUT"}, {"LocationID", QVariant::fromValue(WorkstationLocation{})}}, .how = Child,
         .focus = true},
        {.item = "mnuLocation", .screen = "frmBuildLocation", .properties = connection, .how = Child, .focus = true},
        {.item = "mnuSupplier", .screen = "frmBuildSupplier", .properties = connection, .how = Child, .focus = true},
        {.item = "mnuTerms", .screen = "frmBuildTerms", .properties = connection, .how = Child, .focus = true},
        {.item = "mnuLocationType", .screen = "frmBuildLocationType", .properties = connection, .how = Child, .focus = true},
        {.item = "mnuBusinessType", .screen = "frmBuildBusinessType", .properties = connection, .how = Child, .focus = true},
        {.item = "mnuDivision", .screen = "frmBuildDivision", .properties = connection, .how = Separate, .focus = true},
        {.item = "mnuProductClass", .screen = "frmBuildClassification", .properties = connection, .how = Child},
        {.item = "mnuUOM", .screen = "frmBuildUnitOfMeasure", .properties = connection, .how = Child, .focus = true},
        {.item = "mnuCategory", .screen = "frmBuildCategory", .properties = connection, .how = Child, .focus = true},
        {.item = "mnuSubClass", .screen = "frmBuildSubClass", .properties = connection, .how = Child, .focus = true},
        {.item = "mnuGrpType", .screen = "frmGroupType", .properties = connection, .how = Separate, .focus = true},
        {.item = "mnuAntibioticClass", .screen = "frmBuildAntibioticClassification", .properties = connection, .how = Separate, .focus = true},
        {.item = "mnuPrescription", .screen = "frmBuildPrescription", .properties = connection, .how = Separate, .focus = true},
        {.item = "mnuKit", .screen = "frmBuildKit", .properties = connection, .how = Separate, .focus = true},
        {.item = "mnuCardType", .screen = "frmCardType", .properties = connection, .how = Separate, .focus = true},

        // Document lists; the receiving and return lists are two instances of one screen.
        {.item = "mnuPurchase", .screen = "frmRRHeader", .role = "PU", .properties = {{"SummaryCode", "PU"}},
         .how = Child, .focus = true, .icon = 1},
        {.item = "mnuReturn", .screen = "frmRRHeader", .role = "RS", .properties = {{"SummaryCode", "RS"}},
         .how = Child, .focus = true, .icon = 3},
        {.item = "mnuWithdraw", .screen = "frmWithdrawHeader", .how = Child, .focus = true, .icon = 2,
         .position = {30, 30}},

        // Summary of issuances.
        {.item = "mnuRPDetailed", .screen = "frmIssuance", .variant = "detailed", .controls = {shown("Frame1")}},
        {.item = "mnuRPByItem", .screen = "frmIssuance", .variant = "byItem", .controls = {shown("Frame1")}},
        {.item = "mnuClass", .screen = "frmIssuance", .variant = "byClass", .controls = {shown("Frame1")}},
        {.item = "mnuByTargetLoc", .screen = "frmIssuance", .variant = "byTargetLocation",
         .controls = {shown("cboTargetLocation"), shown("Label1_3"), shown("Frame1")}},
        {.item = "mnuPhysicalOld", .screen = "frmIssuance", .variant = "physicalCountOld", .how = Separate},

        // Date-range reports.
        {.item = "mnuRRall", .screen = "frmReportRangeDate", .variant = "allReceivingReports",
         .caption = "LIST OF RECEIVING REPORTS", .controls = {hidden("cboLocation"), hidden("Label1_1")}},
        {.item = "mnuLRR", .screen = "frmReportRangeDate", .variant = "receivingReportsByLocation",
         .caption = "LIST OF RECEIVING REPORTS", .controls = {shown("cboLocation"), shown("Label1_1")}},
        {.item = "mnuFastMovingReport", .onlyWhere = &SiteProfile::hasFastMovingDrugsReport, .screen = "frmReportRangeDate",
         .variant = "fastMoving", .caption = "Fast Moving Drugs"},
        {.item = "mnuDOHReport", .screen = "frmReportRangeDate", .variant = "essentialDrugs",
         .caption = "Essential Drugs Report", .controls = {hidden("cboLocation"), hidden("Label1_1")}},
        {.item = "mnuMonitoringReport", .screen = "frmReportRangeDate", .variant = "monitoringAndCostOfSales",
         .caption = "Inventory Monitoring and Cost of Sales Report"},
        {.item = "mnuPOReport", .screen = "frmReportRangeDate", .variant = "outstandingOrders",
         .caption = "Outstanding Purchase Orders and Back Orders Report"},
        {.item = "mnuReceivingReport", .screen = "frmReportRangeDate", .variant = "receivingReports",
         .caption = "List of Receiving Report"},
        {.item = "mnuMonitoringReport2", .screen = "frmReportRangeDate", .variant = "monitoring",
         .caption = "Inventory Monitoring Report"},
        {.item = "mnuFastMovingByRank", .screen = "frmReportRangeDate", .variant = "fastMovingByRank",
         .caption = "Fast Moving Drugs by Rank"},
        {.item = "mnuFastMovingByUnitCost", .screen = "frmReportRangeDate", .variant = "fastMovingByCost",
         .caption = "Fast Moving Drugs by Cost"},
        {.item = "mnuFastMovingByTotalCost", .screen = "frmReportRangeDate", .variant = "fastMovingByTotalCost",
         .caption = "Fast Moving Drugs by Total NetCost"},
        {.item = "mnuDOHReportUpload", .screen = "frmReportRangeDate", .variant = "essentialDrugsUpload",
         .caption = "Essential Drugs Report", .controls = {hidden("cboLocation"), hidden("Label1_1")}},

        // Invoice, return and receiving-report prints. The items that set no
        // purchase type leave the one an earlier opening set.
        {.item = "mnuPrintInvoice", .screen = "frmPrintInvoice", .properties = {{"WhatReport", 1}, {"SummaryCode", "PU"}}},
        {.item = "mnuPrintReturnsByDoc", .screen = "frmPrintInvoice", .properties = {{"WhatReport", 1}, {"SummaryCode", "RS"}},
         .controls = {hidden("dtEndDate"), hidden("dtpReportDate"), hidden("Label1_0"), hidden("Label5")}},
        receivingReportPrint("mnuPRR", ""),
        receivingReportPrint("mnuRRRegular", "1"),
        receivingReportPrint("RREmergency", "2"),
        receivingReportPrint("mnuRRFree", "3"),
        receivingReportPrint("mnuRRDonations", "4"),
        receivingReportPrint("mnuRRConsignment", "5"),

        // Master inventory lists.
        {.item = "mnuMasterBir", .screen = "frmMasterInvListBIR", .variant = "bir", .how = Separate},
        {.item = "mnuBelowStock", .screen = "frmMasterInvListBIR", .variant = "belowMinimum",
         .controls = {disabled("dtpReportDate")}, .how = Separate},
        {.item = "mnuPerLocation", .screen = "frmMasterInvListBIR", .variant = "priceListPerLocation",
         .controls = {hidden("dtpReportDate"), hidden("Label1_0")}, .how = Separate},
        {.item = "mnuSlowMovingDrugs", .screen = "frmMasterInvListBIR", .variant = "slowMoving",
         .caption = "Slow Moving Drugs Reports"},
        {.item = "mnuPhysical", .screen = "frmMasterInvListDate", .variant = "newFormat"},

        // Ledgers.
        {.item = "mnuAllItmems", .screen = "frmPurchaseLedger_Item", .variant = "allItems"},
        {.item = "mnuSLAS", .screen = "frmIssuanceTransType", .variant = "allSuppliers", .controls = {shown("chkAll")}},
        {.item = "mnuSLBS", .screen = "frmPurchaseLedger_Supplier", .variant = "bySupplier"},
        {.item = "mnuSRR", .screen = "frmPurchaseLedger_Supplier", .variant = "receivingBySupplier"},
        {.item = "mnuRRConsolidated", .screen = "frmDateRange", .variant = "consolidated", .controls = {shown("chkAll")}},
        {.item = "mnuSubsidiaryLedger", .screen = "frmPurchaseLedger", .variant = "subsidiaryLedger"},
        {.item = "mnuFreeGoods", .screen = "frmPurchaseLedger", .variant = "freeGoods"},
        {.item = "mnuInitialStocks", .screen = "frmPurchaseLedger", .variant = "initialStocks"},
        {.item = "mnuReplacements", .screen = "frmPurchaseLedger", .variant = "replacements"},

        // Formulary family, expiring drugs, monitoring, sales.
        {.item = "mnuReportFormulary", .screen = "frmFormulary", .variant = "formulary"},
        {.item = "mnuPriceFormulary", .screen = "frmFormulary", .variant = "formularyPrices"},
        {.item = "mnuFOGeneric", .screen = "frmFormulary", .variant = "byGeneric"},
        {.item = "mnuFOBB", .screen = "frmFormulary", .variant = "byBrand"},
        {.item = "mnuUPR", .screen = "frmFormulary", .variant = "unservedRequisitions"},
        {.item = "mnuUndPR", .screen = "frmFormulary", .variant = "undeliveredRequisitions"},
        {.item = "mnuExpiredPurchase", .screen = "frmExpiringDrugs", .variant = "purchases"},
        {.item = "mnuExpiredTransfers", .screen = "frmExpiringDrugs", .variant = "transfers"},
        {.item = "mnuExpiredInventory", .screen = "frmExpiringDrugs", .variant = "inventory"},
        {.item = "mnuReportUnderStock", .screen = "frmMonitor", .variant = "understock"},
        {.item = "mnuInventoryReport", .screen = "frmMonitor", .variant = "inventoryReport", .how = Separate},
        {.item = "mnuCCU", .screen = "frmMonitor", .variant = "ccu"},
        {.item = "mnuReportOnCorrections", .screen = "frmMonitor", .variant = "corrections"},
        {.item = "mnuSummaryOfSalesbyLocation", .screen = "frmConsolidated", .variant = "salesByLocation"},
        {.item = "mnuSummaryOfSalesAllLocation", .screen = "frmConsolidated", .variant = "salesAllLocations"},
        {.item = "mnuSummaryReportofSales", .screen = "frmConsolidated", .variant = "salesSummary",
         .caption = "Summary Report of Sales"},
        {.item = "mnuSIYR", .screen = "frmIssuancesTabular", .variant = "yearlyIssuances"},
        {.item = "mnuForOrderDailyConsumption", .screen = "frmConsolidatedClassification", .variant = "reordering",
         .caption = "Inventory Reordering Report"},

        // The price-increase proof list: from the master, or the location's.
        {.item = "mnuProofListPriceIncrease", .onlyWhere = &SiteProfile::proofListsPriceIncreaseFromMaster, .screen = "frmPriceIncreaseProoflistFromMaster",
         .variant = "fromMaster", .properties = {{"ReportType", 1}}},
        {.item = "mnuProofListPriceIncrease", .exceptWhere = &SiteProfile::proofListsPriceIncreaseFromMaster, .screen = "frmProofList",
         .variant = "proposals", .how = Separate},

        // Reports run directly.
        {.item = "mnuPriceAll", .onlyWhere = &SiteProfile::priceListAllWithSC, .kind = Kind::Report, .caption = "PRICE LIST - ALL LOCATION",
         .report = "\\Reports\\PriceListAllWithSC.rpt"},
        {.item = "mnuPriceAll", .exceptWhere = &SiteProfile::priceListAllWithSC, .kind = Kind::Report, .caption = "PRICE LIST - ALL LOCATION",
         .report = "\\Reports\\PriceListAll.rpt"},
        {.item = "mnuClassReport", .kind = Kind::Report, .caption = "Item List - Classification",
         .report = "\\reports\\rptItemClass.rpt"},

        {.item = "mnuUpdateStockLocation", .kind = Kind::StockCardBalance, .screen = "frmAdjustBalanceLocation"},
    };
}

// A variant reaches its dialog as the property Variant, set first.
QList<Command> withVariants(QList<Command> rows)
{
    // The loop takes each row by reference, since a copy would lose the change. Prepending keeps
    // Variant ahead of what the row lists itself: the "fromMaster" row starts with ReportType 1
    // and ends with Variant "fromMaster", then ReportType 1. Rows without a variant stay as
    // written.
    for (Command &c : rows)
        if (!c.variant.isEmpty())
            c.properties.prepend(Property{QStringLiteral("Variant"), c.variant});
    return rows;
}

}  // namespace

// Gives the complete list, variants included, without any site condition applied; a caller that
// wants the row valid for one site should use find.
const QList<Command> &commands()
{
    // Built on the first call and kept until the program ends. As the list is constant and never
    // rebuilt, references to it and the row pointers returned by find stay valid throughout.
    static const QList<Command> all = withVariants(table());
    return all;
}

// Searches in table order and returns the first row that has the item's name and suits the site.
// The comparison is case-sensitive. The pointer leads into the shared list, so the caller must not
// delete it.
const Command *find(const QString &item, const SiteProfile &site)
{
    // Both conditions are pointers to members of SiteProfile, and a null one means no restriction,
    // so it is tested before it is applied to the site. Take mnuPriceAll at a site where
    // priceListAllWithSC is false: the first row fails its onlyWhere, the second passes its
    // exceptWhere, and PriceListAll.rpt is chosen. Where the flag is true, the first row matches
    // and the search ends there.
    for (const Command &c : commands())
        if (c.item == item && (!c.onlyWhere || site.*c.onlyWhere) && (!c.exceptWhere || !(site.*c.exceptWhere)))
            return &c;
    // Reached for an unknown name and also for a known item that the site excludes, such as
    // mnuFastMovingReport where hasFastMovingDrugsReport is false. The caller has to check for
    // null and cannot tell the two cases apart from the result.
    return nullptr;
}

// Swaps a marker from the table for the live value and passes everything else through. It decides
// by the type held in the variant, not by its content, so a new kind of marker needs its own type
// and a branch here.
QVariant propertyValue(const QVariant &tableValue)
{
    // The variant holds the address of the connection, not a copy, so the receiver must read it
    // back as that pointer type and must not delete it.
    if (tableValue.metaType() == QMetaType::fromType<SharedConnection>())
        return QVariant::fromValue(&modInventory::Conn());
    // Read at the moment of the call, so a DefaultLocation that is set or changed after the table
    // was built still takes effect. The two selling-price rows use this for LocationID.
    if (tableValue.metaType() == QMetaType::fromType<WorkstationLocation>())
        return modInventory::DefaultLocation;
    // Plain settings such as the text "PU" or the number 1 arrive here and are returned unchanged.
    return tableValue;
}

// Forms the message for an item that cannot be opened; showing it is left to the caller.
QString notAvailableText(const QString &itemCaption)
{
    // The caption goes between the quotation marks as given, including a shortcut ampersand if it
    // has one. With a single replacement, a percent sign in the caption is not taken for another
    // placeholder.
    return QStringLiteral("\"%1\" is not available in this version of the program yet.").arg(itemCaption);
}

// Formats the time between two moments as hours, minutes and seconds. The hours are not wrapped
// into days, and two digits are only the minimum width: 100 hours give "100:00:00".
QString elapsedText(const QDateTime &start, const QDateTime &end)
{
    // An invalid start or end counts as no time at all, and an end before the start, as after the
    // clock was set back, is raised to zero. The parts below therefore never carry a minus sign.
    const qint64 seconds = start.isValid() && end.isValid() ? std::max<qint64>(0, start.secsTo(end)) : 0;
    // Division and remainder run from left to right, so the minutes are the total minutes less the
    // full hours. For 3725 seconds, 3725 / 3600 is 1, 3725 / 60 is 62 and leaves 2, and 3725 % 60
    // is 5, which gives "01:02:05".
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace maincommands
