/*
 * Prints one location's purchase ledger over a period, with an invoice summary as sub-report. The
 * form extends the base dialog with a purchase type combo and an "all types" box, and loads the
 * types after the base has loaded. The variant checks the period and then hands the same four
 * values to report and sub-report.
 */
#include "reports/frmIssuanceTransType.h"

#include "app/combos.h"
#include "reports/purchasetypes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace reports {

namespace {

const QString AllSuppliersCaption = QStringLiteral("Purchase Subsidiary Ledger");

// These names must match the pickers declared in AllSuppliersSpec.
QDate periodStart(const ReportRequest &r) { return r.date(QStringLiteral("dtpPeriod_0")); }
QDate periodEnd(const ReportRequest &r) { return r.date(QStringLiteral("dtpPeriod_1")); }

QVariantList allSuppliersValues(const ReportRequest &r, inv::Db &)
{
    // The end is the chosen day itself, not the day after. Because the sub-report uses this same
    // function, its period, location and type cannot drift from the main report's.
    return {mdy(periodStart(r)), mdy(periodEnd(r)), r.locationId, chosenPurchaseType(r)};
}

}  // namespace

ReportVariant allSuppliersVariant()
{
    return {
        .name = QStringLiteral("allSuppliers"),
        .caption = AllSuppliersCaption,
        .report = QStringLiteral("rptSubsidiaryLedger_New.rpt"),
        .check = [](const ReportRequest &r) {
            // A single day is allowed: start and end may both be today. An empty text means the
            // period is accepted.
            if (periodStart(r) > periodEnd(r) || periodEnd(r) > r.now.date())
                return InvalidPeriodText;
            return QString();
        },
        .values = allSuppliersValues,
        .subreports = {{QStringLiteral("InvoiceSummary"), allSuppliersValues}},
        .viewerCaption = AllSuppliersCaption,
        .closesBeforeViewer = true,
    };
}

namespace {
const DialogSpec AllSuppliersSpec{
    .caption = QStringLiteral("Summary of Issuances"),
    .pickers = {{QStringLiteral("dtpPeriod_0"), QStringLiteral("Report Period"), QStringLiteral("Label1_0"), Picker::Day},
                {QStringLiteral("dtpPeriod_1"), QStringLiteral("to"), QStringLiteral("Label1_1"), Picker::Day}},
    .variants = {allSuppliersVariant()},
};
}  // namespace

}  // namespace reports

frmIssuanceTransType::frmIssuanceTransType() : ReportDialog(reports::AllSuppliersSpec)
{
    // The label belongs to the base dialog, so its constructor must have run and named it before
    // this lookup.
    findChild<QLabel *>(QStringLiteral("lblLocation"))->setText(QStringLiteral("Source Location"));
    auto *typeLabel = new QLabel(QStringLiteral("Purchase Type"), this);
    typeLabel->setObjectName(QStringLiteral("lblTransType"));
    cboTransType = reports::addPurchaseTypeBox(this);
    chkAll = new QCheckBox(QStringLiteral("All Purchase Type"), this);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    chkAll->hide();
    const int row = nextRow();
    body()->addWidget(typeLabel, row, 0);
    body()->addWidget(cboTransType, row, 1, 1, 2);
    body()->addWidget(chkAll, row + 1, 1, 1, 2);
    // Ticking the box greys out the combo, as one chosen type has no meaning then; clearing it
    // enables the combo again with its choice kept.
    connect(chkAll, &QCheckBox::toggled, this, [this](bool all) { cboTransType->setEnabled(!all); });
}

void frmIssuanceTransType::Load()
{
    ReportDialog::Load();
    modInventory::LoadPurchaseTypeCombo(cboTransType);
}

INV_REGISTER_FORM(frmIssuanceTransType);
