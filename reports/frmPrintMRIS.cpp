/*
 * Prints an existing transfer slip again for a target location and a document number. The form
 * collects both fields itself, without ReportDialog, then builds a ReportRequest and runs
 * mrisVariant() through runReport. The target's id travels in the combo box's tag: checkTarget
 * writes it, and the number check, the picker and the request read it, so the target has to be
 * settled before the number. Field checks run as boxes are left and are suspended while code fills
 * the boxes.
 */
#include "reports/frmPrintMRIS.h"

#include "app/combos.h"
#include "app/modInventory.h"
#include "platform/apperror.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/keyrules.h"
#include "platform/msgbox.h"
#include "reports/reportdialog.h"
#include "stock/frmIssuanceList.h"
#include "stock/mris.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace reports {

namespace {
const QString MrisNumberBox = QStringLiteral("txtDocNum");
// Both helpers trim, so the template choice, the empty check and the report's values work from the
// same text.
QString mrisTarget(const ReportRequest &r) { return r.locationId.trimmed(); }
QString mrisNumber(const ReportRequest &r) { return r.text(MrisNumberBox).trimmed(); }
}  // namespace

bool mrisNumberExists(inv::Db &db, const QString &target, const QString &number)
{
    // A number counts only together with its target: the same TransNum sent to another location
    // does not match. Several matching rows are as good as one.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvWithdrawHeader WHERE TransNum = ? AND TargetLocationID = ?"),
                     {number, target})
               .toInt()
           > 0;
}

ReportVariant mrisVariant()
{
    return {
        .name = QStringLiteral("mris"),
        .caption = QStringLiteral("Print MRIS"),
        .chooseReport = [](const ReportRequest &r) {
            // The trimmed id is compared, so "20 " still gets rptMRISReport.rpt, while "2" or an
            // empty target gets the small form.
            return mrisTarget(r) == QLatin1String("20") ? QStringLiteral("rptMRISReport.rpt")
                                                         : QStringLiteral("rptMRISReport_Small.rpt");
        },
        .check = [](const ReportRequest &r) { return mrisNumber(r).isEmpty() ? InvalidMrisText : QString(); },
        .values = [](const ReportRequest &r, inv::Db &) {
            return stock::mrisParameters(mrisTarget(r), mrisNumber(r), {}, stock::MrisSide::Target);
        },
        .groupTree = false,
        .viewerCaption = QStringLiteral("MRIS Report"),
    };
}

}  // namespace reports

frmPrintMRIS::frmPrintMRIS()
{
    setWindowTitle(QStringLiteral("Print MRIS"));
    auto *targetLabel = new QLabel(QStringLiteral("Target Location"), this);
    cboTargetLocation = new QComboBox(this);
    cboTargetLocation->setEditable(true);
    cboTargetLocation->setInsertPolicy(QComboBox::NoInsert);
    cboTargetLocation->setMinimumWidth(inv::twips(3600));
    auto *numberLabel = new QLabel(QStringLiteral("Document No."), this);
    txtDocNum = new QLineEdit(this);
    cmdInvoice = new QPushButton(QStringLiteral("..."), this);
    cmdInvoice->setMaximumWidth(inv::twips(450));
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    inv::nameControls({{cboTargetLocation, "cboTargetLocation"}, {targetLabel, "lblTargetLocation"},
                       {txtDocNum, "txtDocNum"}, {numberLabel, "lblDocNum"}, {cmdInvoice, "cmdInvoice"},
                       {cmdOK, "cmdOptions_0"}, {cmdCancel, "cmdOptions_1"}});

    auto *grid = new QGridLayout;
    grid->addWidget(targetLabel, 0, 0);
    grid->addWidget(cboTargetLocation, 0, 1, 1, 2);
    grid->addWidget(numberLabel, 1, 0);
    grid->addWidget(txtDocNum, 1, 1);
    grid->addWidget(cmdInvoice, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmPrintMRIS::OK);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdInvoice, &QPushButton::clicked, this, &frmPrintMRIS::PickDocument);
    // The checks belong to the form and are deleted with it. Cancel is exempt so that a wrong
    // target or number cannot keep the user from leaving.
    checks = new inv::FieldChecks(this);
    checks->add(cboTargetLocation, [this] { return checkTarget(); });
    checks->add(txtDocNum, [this] { return checkNumber(); });
    checks->exempt(cmdCancel);
    new inv::KeyRules(this);
}

void frmPrintMRIS::Load()
{
    // The suspension needs a named variable: it lasts until the function returns and so covers the
    // clearing, the filling and the focus change.
    inv::FieldChecks::Suspend filling(*checks);
    cboTargetLocation->clear();
    txtDocNum->clear();
    modInventory::LoadLocation(cboTargetLocation, false, true);
    cboTargetLocation->setFocus();
}

// Any location is a target, whatever the user's inventory types.
bool frmPrintMRIS::checkTarget()
{
    QString id;
    bool stockKeeping = false;
    const bool known = modInventory::ValidateLocation(cboTargetLocation->currentText(), id, stockKeeping, false);
    // The tag is written whether or not the location is known, so the id of an earlier target does
    // not linger behind new text.
    inv::setTag(cboTargetLocation, id);
    return known;
}

bool frmPrintMRIS::checkNumber()
{
    const QString number = txtDocNum->text().trimmed();
    // An empty number may be left here, so the user can move about the form; the variant's own
    // check refuses it when printing.
    if (number.isEmpty())
        return true;
    try {
        // The look-up uses the tag, not the visible text, so it relies on checkTarget having run
        // for the current target.
        if (reports::mrisNumberExists(modInventory::Conn(), inv::tag(cboTargetLocation).trimmed(), number))
            return true;
    } catch (const inv::AppError &e) {
        // A failing look-up does not hold the user in the box.
        inv::MsgBox(e.description());
        return true;
    }
    inv::MsgBox(reports::MissingMrisText, QMessageBox::Ok);
    return false;
}

void frmPrintMRIS::PickDocument()
{
    // The cast is unchecked and holds only while that name is registered for frmIssuanceList.
    auto *pick = static_cast<frmIssuanceList *>(inv::form(QStringLiteral("frmIssuanceList")));
    inv::openForm<frmIssuanceList>(pick, inv::ShowAs::Modal, [this](frmIssuanceList &p) {
        p.TargetLocationID = inv::tag(cboTargetLocation);
        // Without a target the picker lists nothing, not an earlier caller's source.
        p.LocationID.clear();
        // The picker's result is emptied beforehand, so a number from an earlier pick cannot come
        // back as this one.
        p.DocNum.clear();
    });
    // Suspended only after the picker has closed, so that setting the number and moving the focus
    // to OK do not start the field checks.
    inv::FieldChecks::Suspend filling(*checks);
    txtDocNum->setText(pick->DocNum);
    cmdOK->setFocus();
}

reports::ReportRequest frmPrintMRIS::request() const
{
    reports::ReportRequest r;
    r.locationId = inv::tag(cboTargetLocation);
    r.locationName = cboTargetLocation->currentText();
    // The key must equal MrisNumberBox, under which the variant looks the number up.
    r.options.insert(QStringLiteral("txtDocNum"), txtDocNum->text());
    r.hospitalName = modInventory::HospitalName;
    r.hospitalAddress = modInventory::HospitalAddress;
    r.now = reports::now();
    return r;
}

void frmPrintMRIS::OK()
{
    // Enter or a shortcut can trigger OK without moving the focus, so the box still being edited
    // is settled first; if that fails, nothing prints.
    if (!inv::FieldChecks::settleFocusedField())
        return;
    // The form passes accept() as a callback and leaves it to runReport to close it. On a refusal,
    // such as an empty number, the form stays open and the number box gets the focus.
    const auto outcome = reports::runReport(reports::mrisVariant(), request(), [this] { accept(); });
    if (outcome == reports::Outcome::Refused)
        txtDocNum->setFocus();
}

INV_REGISTER_FORM(frmPrintMRIS);
