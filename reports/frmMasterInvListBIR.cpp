/*
 * Offers four lists of one location through a single dialog, each described by its own variant.
 * The variants differ in template, in parameter values and in whether they use the month at all;
 * site settings change some of them further. When a variant is applied, variantApplied adjusts the
 * month picker and the rentals box to it, or closes the dialog if a modal list was chosen over a
 * modeless opening. The values lambdas then read those controls back through the request.
 */
#include "reports/frmMasterInvListBIR.h"

#include "platform/kit/hiddenkey.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>

namespace reports {

namespace {

// The spec below is built during static initialisation and its variants copy the picker and label
// names, so these constants must stay defined above it.
const QString BirReportDate = QStringLiteral("dtpReportDate");
const QString BirDateLabel = QStringLiteral("Label1_0");
const QString BirRentals = QStringLiteral("chkRentals");

// The main pharmacies, whose below-minimum list shows the warehouses too.
bool birIsMainPharmacy(const QString &locationId)
{
    return locationId == QLatin1String("20") || locationId == QLatin1String("21");
}

}  // namespace

QDate birReportDay(const ReportRequest &request)
{
    // monthEnd gives the first day of the next month, so one day is taken off: any day picked in
    // February 2024 becomes 2024-03-01 and then 2024-02-29.
    return monthEnd(request.date(BirReportDate)).addDays(-1);
}

ReportVariant birListVariant()
{
    // One site setting, birListNamesRentals, drives both programFolderWhere and the shape of the
    // values, so the two have to change together.
    return {
        .name = QStringLiteral("bir"),
        .caption = QStringLiteral("Master Inventory List"),
        .report = QStringLiteral("ReportInventoryMasterListBIR.rpt"),
        .programFolderWhere = [](const SiteProfile &site) { return site.birListNamesRentals; },
        .values = [](const ReportRequest &r, inv::Db &) {
            const QString day = mdy(birReportDay(r));
            // Without rentals the order is id, name, day. With them it is name, day, id and a flag
            // sent as text, so the values cannot be shared between the two forms.
            if (!r.site().birListNamesRentals)
                return QVariantList{r.locationId, r.locationName, day};
            const bool rentals = r.ticked(BirRentals);
            return QVariantList{rentals ? r.locationName + QStringLiteral(" - RENTALS") : r.locationName, day,
                                r.locationId, rentals ? QStringLiteral("1") : QStringLiteral("0")};
        },
        .viewerCaption = QStringLiteral("Physical Inventory"),
    };
}

ReportVariant belowMinimumVariant()
{
    return {
        .name = QStringLiteral("belowMinimum"),
        .caption = QStringLiteral("Master Inventory List"),
        .chooseReport = [](const ReportRequest &r) {
            // The supplier setting counts only for the main pharmacies. Location 19 gets the basic
            // template whatever the setting says; location 20 gets the _RIQ one where it is on and
            // the _WithWhouse one where it is off.
            if (!birIsMainPharmacy(r.locationId))
                return QStringLiteral("MinimumStockLevelReportForOrder.rpt");
            return r.site().belowMinimumBySupplier ? QStringLiteral("MinimumStockLevelReportForOrder_RIQ.rpt")
                                                   : QStringLiteral("MinimumStockLevelReportForOrder_WithWhouse.rpt");
        },
        .values = [](const ReportRequest &r, inv::Db &) { return QVariantList{r.locationId}; },
        .groupTree = false,
        .viewerCaption = QStringLiteral("Minimum Stock Level Report"),
    };
}

ReportVariant priceListPerLocationVariant()
{
    // No value here depends on a date, which is why the picker and its label are hidden.
    return {
        .name = QStringLiteral("priceListPerLocation"),
        .caption = QStringLiteral("Master Inventory List"),
        .report = QStringLiteral("PriceListAll_PerLocation.rpt"),
        .hidden = {BirReportDate, BirDateLabel},
        .values = [](const ReportRequest &r, inv::Db &) {
            return QVariantList{r.hospitalName, r.hospitalAddress, r.locationId};
        },
        .viewerCaption = QStringLiteral("Price List - Per Location"),
    };
}

ReportVariant slowMovingVariant()
{
    // The only one of the four that sets closesBeforeViewer, the flag variantApplied checks before
    // it closes a modeless opening.
    return {
        .name = QStringLiteral("slowMoving"),
        .caption = QStringLiteral("Slow Moving Drugs Reports"),
        .report = QStringLiteral("SlowMovingDrugs.rpt"),
        .values = [](const ReportRequest &r, inv::Db &) {
            return QVariantList{r.hospitalName, r.hospitalAddress, r.locationId, r.locationName, mdy(birReportDay(r))};
        },
        .groupTree = false,
        .viewerCaption = QStringLiteral("Slow Moving Drugs Reports"),
        .closesBeforeViewer = true,
    };
}

namespace {
const DialogSpec BirListSpec{
    .caption = QStringLiteral("Master Inventory List"),
    .pickers = {{BirReportDate, QStringLiteral("Report Date"), BirDateLabel, Picker::Month}},
    .variants = {birListVariant(), belowMinimumVariant(), priceListPerLocationVariant(), slowMovingVariant()},
};
}  // namespace

}  // namespace reports

frmMasterInvListBIR::frmMasterInvListBIR() : ReportDialog(reports::BirListSpec)
{
    chkRentals = new QCheckBox(QStringLiteral("Rentals"), this);
    chkRentals->setStyleSheet(QStringLiteral("color: red;"));
    // Starts hidden; variantApplied shows it for the one list that reads it.
    chkRentals->hide();
    inv::nameControls({{chkRentals, "chkRentals"}});
    body()->addWidget(chkRentals, nextRow(), 1);
}

void frmMasterInvListBIR::variantApplied()
{
    const QString name = variant().name;
    // The modal list takes the place of a modeless opening still on screen:
    // it closes, and the opening starts again from the design.
    if (variant().closesBeforeViewer && isVisible() && !isModal()) {
        // Returning at once leaves the controls of the closing dialog as they were.
        reject();
        return;
    }
    const bool rentals = name == QLatin1String("bir") && site().birListNamesRentals;
    // The tick is cleared each time a variant is applied, so a choice made for one list does not
    // carry over into the next, where the box may be hidden.
    chkRentals->setChecked(false);
    chkRentals->setVisible(rentals);
    // Only the below-minimum list leaves the month alone.
    picker(QStringLiteral("dtpReportDate"))->setEnabled(name != QLatin1String("belowMinimum"));
}

INV_REGISTER_FORM(frmMasterInvListBIR);
