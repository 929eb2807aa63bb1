/*
 * Builds the master inventory list dialog and the one variant behind it. The constructor lays out
 * the tick boxes and radio buttons and names them, and the variant's lambdas later read them from
 * the ReportRequest by those names. Template, work rows and parameter values are each worked out
 * separately from the same request, so a change to one choice usually has to be made in all three.
 * The period goes through masterListPeriod, which keeps the rows, the heading and the posted mark
 * on the same dates.
 */
#include "reports/frmMasterInvList.h"

#include "platform/kit/hiddenkey.h"
#include "reports/masterlists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace reports {

namespace {

// The spec further down copies these two names during static initialisation. Globals of one source
// file are initialised in order, so they must stay above it.
const QString PeriodFirst = QStringLiteral("dtpPeriod_0");
const QString PeriodLast = QStringLiteral("dtpPeriod_1");
// The location the box goes back to when the special areas are unticked.
const QString WarehouseName = QStringLiteral("PHARMACY WAREHOUSE");
const QString WarehouseId = QStringLiteral("19");

// Neither radio button is checked when the dialog is built, so the unfiltered list is what a user
// gets without choosing.
bool filtered(const ReportRequest &r) { return r.ticked(QStringLiteral("optExZero")) || r.ticked(QStringLiteral("optNegQty")); }
bool specialAreas(const ReportRequest &r) { return r.ticked(QStringLiteral("chkSpecialAreas")); }

}  // namespace

MonthPeriod masterListPeriod(const ReportRequest &request)
{
    // Only the months of the pickers count: March 12 to May 3, 2024 gives 2024-03-01 and
    // 2024-06-01.
    return {monthStart(request.date(PeriodFirst)), monthEnd(request.date(PeriodLast))};
}

ReportVariant masterListVariant()
{
    return {
        .name = QStringLiteral("byLocation"),
        .caption = QStringLiteral("Master Inventory List"),
        .report = QStringLiteral("rptMasterInvList.rpt"),
        .chooseReport = [](const ReportRequest &r) {
            // By supplier is tested first and wins over the quantity filters. The values lambda
            // follows the same precedence, because the templates take different parameter lists.
            if (r.ticked(QStringLiteral("chkBySupplier")))
                return QStringLiteral("rptMasterInvList_Supplier.rpt");
            return filtered(r) ? QStringLiteral("rptMasterInvList_Filtered.rpt") : QStringLiteral("rptMasterInvList.rpt");
        },
        .exportWhere = everySite,
        .check = [](const ReportRequest &r) {
            // Both dates are reduced to the first of their month, so March 20 to March 5 of one
            // year compares as equal and is not taken for a reversed period.
            return periodCheck(monthStart(r.date(PeriodFirst)), monthStart(r.date(PeriodLast)));
        },
        .fill = [](inv::Db &db, const QString &session, const ReportRequest &r) {
            const MonthPeriod p = masterListPeriod(r);
            if (specialAreas(r))
                consolidateSpecialAreas(db, session, p.start, p.end);
            else
                fillMasterList(db, session, r.locationId, p.start, p.end);
        },
        .values = [](const ReportRequest &r, inv::Db &db) {
            const MonthPeriod p = masterListPeriod(r);
            const bool special = specialAreas(r);
            // The special areas together are no one location's posted list.
            const QString mark = special ? QString() : postedMark(db, r.locationId, p.start, p.end);
            const QString name = special ? SpecialAreasName : r.locationName;
            const QString period = periodText(p.start, p.end);
            // The plain and supplier templates get three values, the filtered one nine. The list
            // carries no names, so a value's place is what ties it to its parameter.
            if (r.ticked(QStringLiteral("chkBySupplier")) || !filtered(r))
                return QVariantList{period, name, mark};
            const bool negative = r.ticked(QStringLiteral("optNegQty"));
            // Exactly one of the two flags is 1: "Exclude Zero Qty" sends 1, 0 and "Negative Qty
            // Only" sends 0, 1.
            return QVariantList{r.locationId, ymd(p.start), ymd(p.end), negative ? 0 : 1, negative ? 1 : 0,
                                r.hospitalName, period, name, mark};
        },
        .viewerCaption = QStringLiteral("Master Inventory List"),
    };
}

namespace {
const DialogSpec MasterListSpec{
    .caption = QStringLiteral("Master Inventory List"),
    .pickers = {{PeriodFirst, QStringLiteral("Report Month"), QStringLiteral("Label1_0"), Picker::Month},
                {PeriodLast, QStringLiteral("to"), QStringLiteral("Label1_1"), Picker::Month}},
    .variants = {masterListVariant()},
};
}  // namespace

}  // namespace reports

frmMasterInvList::frmMasterInvList() : ReportDialog(reports::MasterListSpec)
{
    chkBySupplier = new QCheckBox(QStringLiteral("By Supplier"), this);
    chkSpecialAreas = new QCheckBox(QStringLiteral("Special Areas"), this);
    chkSpecialAreas->setStyleSheet(QStringLiteral("color: red;"));
    // Radio buttons exclude each other within one parent, so this frame makes the two quantity
    // options a group of their own.
    fraOptions = new QGroupBox(this);
    optExZero = new QRadioButton(QStringLiteral("Exclude Zero Qty"), fraOptions);
    optNegQty = new QRadioButton(QStringLiteral("Negative Qty Only"), fraOptions);
    auto *options = new QHBoxLayout(fraOptions);
    options->addWidget(optExZero);
    options->addWidget(optNegQty);
    // These strings must match the ones the variant passes to ticked().
    inv::nameControls({{chkBySupplier, "chkBySupplier"}, {chkSpecialAreas, "chkSpecialAreas"}, {fraOptions, "Frame1"},
                       {optExZero, "optExZero"}, {optNegQty, "optNegQty"}});

    const int row = nextRow();
    body()->addWidget(chkBySupplier, row, 1);
    body()->addWidget(chkSpecialAreas, row, 2);
    body()->addWidget(fraOptions, row + 1, 1, 1, 2);
    connect(chkBySupplier, &QCheckBox::clicked, this, &frmMasterInvList::bySupplierClicked);
    connect(chkSpecialAreas, &QCheckBox::clicked, this, &frmMasterInvList::specialAreasClicked);
}

void frmMasterInvList::bySupplierClicked()
{
    if (chkBySupplier->isChecked()) {
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted for the moment of clearing and then restored.
        for (QRadioButton *option : {optExZero, optNegQty}) {
            option->setAutoExclusive(false);
            option->setChecked(false);
            option->setAutoExclusive(true);
        }
    }
    fraOptions->setEnabled(!chkBySupplier->isChecked());
}

void frmMasterInvList::specialAreasClicked()
{
    if (chkSpecialAreas->isChecked()) {
        cboLocation->setEditText(QString());
        cboLocation->setEnabled(false);  // the tag keeps the last location
        return;
    }
    // Unticking does not bring back the earlier location but selects the warehouse. Name and id
    // are set together so that the text shown and the tag agree.
    cboLocation->setEnabled(true);
    cboLocation->setEditText(reports::WarehouseName);
    inv::setTag(cboLocation, reports::WarehouseId);
}

INV_REGISTER_FORM(frmMasterInvList);
