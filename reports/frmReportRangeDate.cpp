/*
 * Turns a table of twelve reports over a date range into variants of one dialog. Each RangeReport
 * row states the texts, the order of the values and a few switches; rangeVariant wraps a row in
 * closures, and rangeValues lays out the values when a report runs. A new report therefore needs
 * only a row, unless its template wants an order of values that Order does not have. The site's
 * settings can override a row's own export.
 */
#include "reports/frmReportRangeDate.h"

#include <QLabel>

namespace reports {

namespace {

const QString RangeStart = QStringLiteral("dtpReportDate");
const QString RangeEnd = QStringLiteral("dtEndDate");
// The location box and its label are hidden by these object names. The label gets its name only in
// the form's constructor.
const QString RangeLocation = QStringLiteral("cboLocation");
const QString RangeLocationLabel = QStringLiteral("Label1_1");

// The order of a report's values.
enum class Order {
    Hospital,                 // start, end, hospital name, address
    HospitalThenLocation,     // start, end, hospital name, address, location
    LocationThenHospital,     // start, end, location, hospital name, address
    LocationFirst,            // location, start, end, hospital name, address
};

// The table fills this by position, so the order of the fields matters and the optional ones stay
// last. The char pointers refer to string literals, so copies of a row remain valid for the whole
// run.
struct RangeReport {
    const char *name;
    const char *caption;
    const char *report;
    const char *viewerCaption;
    Order order;
    bool endsAtDayEnd;  // the end as "MM/dd/yyyy 23:59:59.99"
    bool groupTree = false;
    bool hidesLocation = false;
    // The essential-drugs exports outside the sites that export after the
    // viewer: a spreadsheet or the upload text file, before the viewer.
    std::optional<ExportOffer> ownExport = std::nullopt;
};

QVariantList rangeValues(const RangeReport &report, const ReportRequest &r)
{
    const QString start = mdy(r.date(RangeStart));
    // A bare date stands for midnight, which would leave out the rest of the last day. With
    // endsAtDayEnd, 31 March 2024 becomes "03/31/2024 23:59:59.99"; without it, "03/31/2024".
    const QString end = mdy(r.date(RangeEnd)) + (report.endsAtDayEnd ? QStringLiteral(" 23:59:59.99") : QString());
    switch (report.order) {
    case Order::Hospital:
        return {start, end, r.hospitalName, r.hospitalAddress};
    case Order::HospitalThenLocation:
        return {start, end, r.hospitalName, r.hospitalAddress, r.locationId};
    case Order::LocationThenHospital:
        return {start, end, r.locationId, r.hospitalName, r.hospitalAddress};
    case Order::LocationFirst:
        return {r.locationId, start, end, r.hospitalName, r.hospitalAddress};
    }
    // Each Order listed returns above, so this is reached only by a value outside the enum.
    return {};
}

// The closures copy the row instead of referring to it, because the table is a local array that is
// gone by the time a report runs.
ReportVariant rangeVariant(const RangeReport &report)
{
    const QString viewerCaption = QString::fromLatin1(report.viewerCaption);
    return {
        .name = QString::fromLatin1(report.name),
        .caption = QString::fromLatin1(report.caption),
        .report = QString::fromLatin1(report.report),
        .chooseExport = [report, viewerCaption](const ReportRequest &r) -> std::optional<ExportOffer> {
            // The site's rule comes first: where it applies, every variant offers a workbook under
            // its viewer caption, even one with an export of its own. Elsewhere only a row with
            // ownExport offers anything.
            if (r.site().exportsRangeReportsAfterViewer)
                return ExportOffer{viewerCaption, ExportKind::Workbook, true};
            return report.ownExport;
        },
        .hidden = report.hidesLocation ? QStringList{RangeLocation, RangeLocationLabel} : QStringList{},
        .values = [report](const ReportRequest &r, inv::Db &) { return rangeValues(report, r); },
        .groupTree = report.groupTree,
        .viewerCaption = viewerCaption,
        .closesBeforeViewer = true,
    };
}

const QString RangeCaption = QStringLiteral("Discount Report By Supplier");

}  // namespace

QList<ReportVariant> rangeDateVariants()
{
    const char *receiving = "List of Receiving Reports", *fast = "Fast Moving Drugs Reports",
               *essential = "Essential Drugs Report", *monitoring = "Inventory Monitoring and Cost of Sales";
    // After the order come endsAtDayEnd, groupTree, hidesLocation and the export. In
    // "outstandingOrders", false and true mean a bare end date and a group tree. The rows that
    // hide the location use Order::Hospital, the one order that sends no location.
    const RangeReport reports[] = {
        {"allReceivingReports", "LIST OF RECEIVING REPORTS", "RRReport.rpt", receiving, Order::Hospital, true, false, true},
        {"receivingReportsByLocation", "LIST OF RECEIVING REPORTS", "RRReport_Location.rpt", receiving,
         Order::HospitalThenLocation, true},
        {"fastMoving", "Fast Moving Drugs", "FastMovingDrugs.rpt", fast, Order::LocationThenHospital, true},
        {"essentialDrugs", "Essential Drugs Report", "DOHReport.rpt", essential, Order::Hospital, false, false, true,
         ExportOffer{QStringLiteral("Essential Drugs Report")}},
        {"monitoringAndCostOfSales", "Inventory Monitoring and Cost of Sales Report",
         "rptInventoryMonitoringAndCostOfSales.rpt", monitoring, Order::LocationFirst, false},
        {"outstandingOrders", "Outstanding Purchase Orders and Back Orders Report", "rptListofCreatedPO.rpt",
         "List of Created PO", Order::LocationThenHospital, false, true},
        {"receivingReports", "List of Receiving Report", "rptListofCreatedRecievingReports.rpt",
         "List of Created Receiving Report", Order::LocationThenHospital, false},
        {"monitoring", "Inventory Monitoring Report", "rptInventorMonitoring2.rpt", monitoring,
         Order::LocationThenHospital, false},
        {"fastMovingByRank", "Fast Moving Drugs by Rank", "rptFastMovingDrugs_ByRank.rpt", fast,
         Order::LocationThenHospital, true},
        {"fastMovingByCost", "Fast Moving Drugs by Cost", "rptFastMovingDrugs_ByUnitCost.rpt", fast,
         Order::LocationThenHospital, true},
        {"fastMovingByTotalCost", "Fast Moving Drugs by Total NetCost", "rptFastMovingDrugs_ByTotalCost.rpt", fast,
         Order::LocationThenHospital, true},
        {"essentialDrugsUpload", "Essential Drugs Report", "DOHReportUpload.rpt", essential, Order::Hospital, false, true, true,
         ExportOffer{QStringLiteral("doh_d_bal"), ExportKind::Text}},
    };
    QList<ReportVariant> variants;
    for (const RangeReport &r : reports)
        variants << rangeVariant(r);
    return variants;
}

namespace {
// Building this constant calls rangeDateVariants(), so it has to follow the name constants that
// the variants copy.
const DialogSpec RangeDateSpec{
    .caption = RangeCaption,
    .pickers = {{RangeStart, QStringLiteral("Report Period"), QStringLiteral("Label1_0"), Picker::Day},
                {RangeEnd, QStringLiteral("to"), QStringLiteral("Label1_2"), Picker::Day}},
    .variants = rangeDateVariants(),
};
}  // namespace

}  // namespace reports

// Relies on the base constructor having created lblLocation. From here on the label is found only
// under its new name, which is the one the variants' hidden lists use.
frmReportRangeDate::frmReportRangeDate() : ReportDialog(reports::RangeDateSpec)
{
    // The menu items hide the location box by these names.
    findChild<QLabel *>(QStringLiteral("lblLocation"))->setObjectName(reports::RangeLocationLabel);
}

INV_REGISTER_FORM(frmReportRangeDate);
