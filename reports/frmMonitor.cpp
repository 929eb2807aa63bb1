/*
 * Offers four reports on one location over a period of days. All four pass their dates through the
 * same check before anything is printed, and each then builds its own parameter values from the
 * request. variantApplied prepares the dialog for the chosen report: it sets up the exclusion box,
 * or closes a modeless opening when a modal report is to take its place. Unlike lists that need
 * work rows, these variants define no fill step and hand over only values.
 */
#include "reports/frmMonitor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

namespace reports {

namespace {

// These names tie the pickers in the spec to the lookups in the lambdas. The spec copies them
// during static initialisation, so they stay above it.
const QString PeriodStart = QStringLiteral("dtpPeriod_0");
const QString PeriodEnd = QStringLiteral("dtpPeriod_1");
const QString ExcludeBox = QStringLiteral("chkExclude");

QDate startOf(const ReportRequest &r) { return r.date(PeriodStart); }
QDate endOf(const ReportRequest &r) { return r.date(PeriodEnd); }

QString checkPeriod(const ReportRequest &r) { return monitorPeriodCheck(startOf(r), endOf(r), r.now.date()); }

// The values shared by two reports: the inventory master report sends them as they are, and the
// cost center report adds two more at the end.
QVariantList locationAndPeriod(const ReportRequest &r, inv::Db &)
{
    return {r.locationId, mdy(startOf(r)), mdy(endOf(r))};
}

}  // namespace

QString monitorPeriodCheck(const QDate &start, const QDate &end, const QDate &today)
{
    // An empty text means the period is accepted. Both limits are inclusive: with today June 10,
    // June 1 to 10 and June 10 to 10 pass, while June 1 to 11 is refused.
    return start <= end && end <= today ? QString() : InvalidPeriodText;
}

ReportVariant monitoringVariant()
{
    return {
        .name = QStringLiteral("understock"),
        .caption = QStringLiteral("Inventory Monitoring Report"),
        .chooseReport = [](const ReportRequest &r) {
            // The cabinet setting is tested first and decides the template where both settings are
            // on.
            if (r.site().monitorsStockByCabinet)
                return QStringLiteral("InventoryMonitoringSUVA.rpt");
            if (r.site().monitorsStockWithInventoryReport)
                return QStringLiteral("InventoryReport.rpt");
            return QStringLiteral("InventoryMonitoring.rpt");
        },
        .exportWhere = everySite,
        .check = checkPeriod,
        .values = [](const ReportRequest &r, inv::Db &) {
            // The inventory report's third value is the day after the period.
            const QDate third = r.site().monitorsStockWithInventoryReport ? endOf(r).addDays(1) : endOf(r);
            // The last value repeats the true end of the period, since the third may have been
            // moved. For June 1 to 30 with the inventory report setting on, the third is July 1
            // and the last is June 30.
            return QVariantList{r.locationId, mdy(startOf(r)), mdy(third), r.hospitalName, r.hospitalAddress,
                                r.locationName, r.ticked(ExcludeBox) ? QStringLiteral("Y") : QStringLiteral("N"),
                                mdy(endOf(r))};
        },
        .viewerCaption = QStringLiteral("Inventory Monitoring Report"),
        .closesBeforeViewer = true,
    };
}

ReportVariant inventoryMasterVariant()
{
    // The one variant here that leaves closesBeforeViewer unset, so applying it never closes an
    // opening already on screen.
    return {
        .name = QStringLiteral("inventoryReport"),
        .caption = QStringLiteral("Inventory Master Report"),
        .report = QStringLiteral("InventoryReport.rpt"),
        .check = checkPeriod,
        .values = locationAndPeriod,
        .viewerCaption = QStringLiteral("Inventory Master Report"),
    };
}

ReportVariant costCenterVariant()
{
    return {
        .name = QStringLiteral("ccu"),
        .caption = QStringLiteral("Inventory Monitoring"),
        .report = QStringLiteral("DispensedItems.rpt"),
        .check = checkPeriod,
        .values = [](const ReportRequest &r, inv::Db &db) {
            // Adding two lists joins them, which gives five values: id, start, end, location name
            // and hospital name.
            return locationAndPeriod(r, db) + QVariantList{r.locationName, r.hospitalName};
        },
        .groupTree = false,
        .viewerCaption = QStringLiteral("Cost Center Utilization of Drugs/Supplies"),
        .closesBeforeViewer = true,
    };
}

ReportVariant correctionsVariant()
{
    return {
        .name = QStringLiteral("corrections"),
        .caption = QStringLiteral("Inventory Monitoring"),
        .report = QStringLiteral("rptCorrectionByDate.rpt"),
        .check = checkPeriod,
        .values = [](const ReportRequest &r, inv::Db &) {
            // Dates as dates here, not as texts.
            return QVariantList{r.locationId.trimmed(), startOf(r), endOf(r)};
        },
        .viewerCaption = QStringLiteral("Report On Corrections"),
        .closesBeforeViewer = true,
    };
}

namespace {
const DialogSpec MonitorSpec{
    .caption = QStringLiteral("Inventory Monitoring"),
    .pickers = {{PeriodStart, QStringLiteral("Report Period"), QStringLiteral("Label1_0"), Picker::Day},
                {PeriodEnd, QStringLiteral("to"), QStringLiteral("Label1_1"), Picker::Day}},
    .variants = {monitoringVariant(), inventoryMasterVariant(), costCenterVariant(), correctionsVariant()},
};
}  // namespace

}  // namespace reports

frmMonitor::frmMonitor() : ReportDialog(reports::MonitorSpec)
{
    // The label belongs to the base dialog and is found by name; if there is none, the caption is
    // simply left alone.
    if (auto *label = findChild<QLabel *>(QStringLiteral("lblLocation")))
        label->setText(QStringLiteral("Source Location"));
    chkExclude = new QCheckBox(QStringLiteral("Exclude items w/ no transactions"), this);
    chkExclude->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    chkExclude->hide();
    // Must equal ExcludeBox, the name the values lambda asks for.
    inv::nameControls({{chkExclude, "chkExclude"}});
    body()->addWidget(chkExclude, nextRow(), 1, 1, 2);
}

void frmMonitor::variantApplied()
{
    // A modal report chosen while the modeless one stands open takes its
    // place: that opening closes, and the next starts from the design.
    if (variant().closesBeforeViewer && isVisible() && !isModal()) {
        // Rejecting and returning first keeps the exclusion box of the closing dialog unchanged.
        reject();
        return;
    }
    // The exclusion starts ticked for the cabinet form, and applying the variant again restores
    // that default. Elsewhere the box is hidden and unticked, so the monitoring report sends "N"
    // there.
    const bool byCabinet = variant().name == QLatin1String("understock") && site().monitorsStockByCabinet;
    chkExclude->setVisible(byCabinet);
    chkExclude->setChecked(byCabinet);
}

INV_REGISTER_FORM(frmMonitor);
