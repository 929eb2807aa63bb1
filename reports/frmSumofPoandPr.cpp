/*
 * Describes one report as data and puts a dialog around it. The variant names the template, the
 * values to pass and when the dialog closes and the export is offered; ReportDialog does the
 * running, and this class changes only the state the dialog opens in.
 */
#include "reports/frmSumofPoandPr.h"

#include "app/combos.h"
#include "app/modInventory.h"
#include "platform/kit/hiddenkey.h"

#include <QComboBox>
#include <QDateEdit>

namespace reports {

namespace {
const QString SummaryCaption = QStringLiteral("Summary of PO and PR");
}  // namespace

ReportVariant ordersAndRequisitionsVariant()
{
    return {
        .name = QStringLiteral("ordersAndRequisitions"),
        .caption = SummaryCaption,
        .report = QStringLiteral("PoandPRreport.rpt"),
        .exportName = SummaryCaption,
        .exportWhere = [](const SiteProfile &site) { return site.exportsOrderAndRequisitionSummary; },
        .values = [](const ReportRequest &r, inv::Db &) {
            return QVariantList{r.locationId, mdy(r.date(QStringLiteral("dpStart"))), mdy(r.date(QStringLiteral("dpEnd")))};
        },
        .viewerCaption = SummaryCaption,
        .closesBeforeViewer = true,
        .exportsAfterClosing = true,
    };
}

namespace {
// Must stay below SummaryCaption: both are built at start-up in the order they stand here.
const DialogSpec SummarySpec{
    .caption = SummaryCaption,
    .pickers = {{QStringLiteral("dpStart"), QStringLiteral("Report Month"), QStringLiteral("Label1_0"), Picker::Day},
                {QStringLiteral("dpEnd"), QStringLiteral("to"), QStringLiteral("Label1_1"), Picker::Day}},
    .variants = {ordersAndRequisitionsVariant()},
};
}  // namespace

}  // namespace reports

frmSumofPoandPr::frmSumofPoandPr() : ReportDialog(reports::SummarySpec) {}

void frmSumofPoandPr::Load()
{
    // Runs first because it fills the location list and sets both dates itself; the lines below
    // replace that.
    ReportDialog::Load();
    // Every active location, none chosen.
    modInventory::LoadLocation(cboLocation, false, false);
    cboLocation->setCurrentIndex(-1);
    cboLocation->clearEditText();
    // request() takes the location id from this tag, not from the text, so both are emptied.
    inv::setTag(cboLocation, QString());
    const QDate server = modInventory::ServerDate.date();
    picker(QStringLiteral("dpStart"))->setDate(server);
    picker(QStringLiteral("dpEnd"))->setDate(server);
}

INV_REGISTER_FORM(frmSumofPoandPr);
