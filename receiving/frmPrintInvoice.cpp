/*
 * Asks for a supplier and a document number and opens the matching report in the viewer. The
 * caller sets SummaryCode, WhatReport and perhaps the purchase type before the form opens; Load
 * then empties the boxes and sets today's dates. The number is typed, and tested by checkDocument,
 * or taken from the list by pickDocument. Both ways end in strRecordNumber, which a receiving
 * report is printed by, while the other reports go by number and supplier. Because done puts that
 * record number back to 0, ok has to hand it over before it accepts the dialog.
 */
#include "receiving/frmPrintInvoice.h"

#include "app/modInventory.h"
#include "app/reportopener.h"
#include "app/siteprofile.h"
#include "suppliers_locations/suppliercheck.h"
#include "platform/apperror.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/keyrules.h"
#include "platform/msgbox.h"
#include "receiving/frmInvoiceList.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

INV_REGISTER_FORM(frmPrintInvoice);

frmPrintInvoice::frmPrintInvoice(QWidget *parent) : inv::Form(parent)
{
    setWindowTitle(QStringLiteral("Print Invoice"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    const auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    txtSupplierCode = edit("txtSupplierCode");
    txtSupplierName = edit("txtSupplierName");
    txtSupplierName->setReadOnly(true);
    txtSupplierName->setMinimumWidth(260);
    txtDocNum = edit("txtDocNum");
    cmdSearch = button("cmdSearch", QStringLiteral("..."));
    cmdInvoice = button("cmdInvoice", QStringLiteral("..."));
    for (QPushButton *b : {cmdSearch, cmdInvoice})
        b->setFixedWidth(28);
    dtpReportDate = new QDateEdit(this);
    dtpReportDate->setObjectName(QStringLiteral("dtpReportDate"));
    dtEndDate = new QDateEdit(this);
    dtEndDate->setObjectName(QStringLiteral("dtEndDate"));
    for (QDateEdit *d : {dtpReportDate, dtEndDate}) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
    }
    Label1_0 = new QLabel(QStringLiteral("Report Period"), this);
    Label1_0->setObjectName(QStringLiteral("Label1_0"));
    Label5 = new QLabel(QStringLiteral("to"), this);
    Label5->setObjectName(QStringLiteral("Label5"));

    auto *frame = new QGroupBox(this);
    auto *g = new QGridLayout(frame);
    g->addWidget(new QLabel(QStringLiteral("Supplier")), 0, 0);
    g->addWidget(txtSupplierCode, 0, 1);
    g->addWidget(cmdSearch, 0, 2);
    g->addWidget(txtSupplierName, 0, 3, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Invoice Number")), 1, 0);
    g->addWidget(txtDocNum, 1, 1);
    g->addWidget(cmdInvoice, 1, 2);
    g->addWidget(Label1_0, 2, 0);
    g->addWidget(dtpReportDate, 2, 1);
    g->addWidget(Label5, 2, 2);
    g->addWidget(dtEndDate, 2, 3);

    cmdOK = button("cmdOptions_0", QStringLiteral("&OK"));
    cmdCancel = button("cmdOptions_1", QStringLiteral("&Cancel"));
    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(rule);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    checks = new inv::FieldChecks(this);
    checks->add(txtSupplierCode, [this] { return modInventory::CheckSupplierCode(txtSupplierCode, txtSupplierName); });
    checks->add(txtDocNum, [this] { return checkDocument(); });
    // Cancel is left out of the checks, so the user can leave the dialog while the box still holds
    // a number that checkDocument would refuse.
    checks->exempt(cmdCancel);
    new inv::KeyRules(this);

    connect(cmdSearch, &QPushButton::clicked, this,
            [this] { modInventory::SearchSupplierClicked(txtSupplierCode, site().invoicePrintSearchStartsAtSupplier); });
    connect(cmdInvoice, &QPushButton::clicked, this, &frmPrintInvoice::pickDocument);
    connect(cmdOK, &QPushButton::clicked, this, &frmPrintInvoice::ok);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPrintInvoice::reject);
}

void frmPrintInvoice::setPUType(const QString &type) { strPUType = type.toDouble(); }

void frmPrintInvoice::Load()
{
    if (WhatReport == 1)
        setWindowTitle(SummaryCode == QLatin1String("PU") ? QStringLiteral("Print Invoice")
                                                          : QStringLiteral("Print Returns to Supplier by Document #..."));
    const inv::FieldChecks::Suspend filling(*checks);
    txtSupplierCode->clear();
    txtSupplierName->clear();
    txtDocNum->clear();
    // 0 is no document yet; findDocument then has no record to prefer and takes the lowest record
    // number.
    strRecordNumber = 0;
    for (QWidget *w : std::initializer_list<QWidget *>{Label1_0, dtpReportDate, Label5, dtEndDate})
        w->setVisible(site().printsInvoicesByDateRange);
    dtpReportDate->setDate(QDate::currentDate());
    dtEndDate->setDate(QDate::currentDate());
}

// Accept and reject both come through here, so the reset happens after OK as well as Cancel.
// Anything that still needs the record number must read it before the dialog is accepted.
void frmPrintInvoice::done(int result)
{
    // The next opening sets its own purchase type, or none.
    strPUType = 0;
    strRecordNumber = 0;
    inv::Form::done(result);
}

// Example: records 40 and 57 both carry the number shown. With strRecordNumber 57 the CASE ranks
// 57 first and it stays; with 0, or with a record of another number, both rank 1 and the lower,
// 40, is taken. When nothing matches, the message is shown and strRecordNumber keeps its old
// value.
bool frmPrintInvoice::findDocument()
{
    // Several reports can carry one supplier's number (two deliveries on one
    // invoice, a report and its corrections): the one picked stays chosen
    // while its number is shown; a typed number names the first of them.
    const inv::Row row = modInventory::Conn().queryRow(
        QStringLiteral("SELECT RecordNumber FROM tbInvRRHeader WHERE TransNum = ? AND SupplierID = ? AND SummaryCode = ? "
                       "ORDER BY CASE WHEN RecordNumber = ? THEN 0 ELSE 1 END, RecordNumber LIMIT 1"),
        {txtDocNum->text().trimmed(), txtSupplierCode->text().trimmed(), SummaryCode, qint64(strRecordNumber)});
    if (!row.has(QStringLiteral("RecordNumber"))) {
        inv::MsgBox(QStringLiteral("Invoice number does not exist..."));
        return false;
    }
    strRecordNumber = double(row.integer(QStringLiteral("RecordNumber")));
    return true;
}

// An unknown number holds the user at the box. An empty box passes, and so does a failed lookup
// once its message is shown, so a database failure does not trap the focus.
bool frmPrintInvoice::checkDocument()
{
    if (txtDocNum->text().trimmed().isEmpty())
        return true;
    try {
        return findDocument();
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
        return true;
    }
}

void frmPrintInvoice::pickDocument()
{
    // The list form is read after it closes and keeps its fields between openings, so the filters
    // are set and both number fields emptied first. An InvoiceNum left from last time would look
    // like a choice.
    auto *pick = static_cast<frmInvoiceList *>(inv::form(QStringLiteral("frmInvoiceList")));
    pick->InvoiceNum.clear();
    pick->DocNum.clear();
    pick->SupplierID = txtSupplierCode->text();
    pick->LocationID.clear();
    pick->SummaryCode = SummaryCode;
    pick->PU_Type = QString::number(strPUType);
    if (site().printsInvoicesByDateRange) {
        pick->InvoiceDateRange = true;  // for this opening only
        pick->setPrintWithTransDate(QStringLiteral("True"));
        pick->StartDate = dtpReportDate->date().toString(QStringLiteral("yyyy/MM/dd"));
        pick->EndDate = dtEndDate->date().toString(QStringLiteral("yyyy/MM/dd"));
    }
    try {
        inv::openForm<frmInvoiceList>(pick, inv::ShowAs::Modal);
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
        return;
    }
    const QString number = SummaryCode == QLatin1String("PU") ? pick->InvoiceNum : pick->DocNum;
    if (pick->InvoiceNum.isEmpty() || number.isEmpty())
        return;  // closed without a choice, or an invoice where a return was asked for
    // The checks are held off while the number is put in, and the record number is stored with it,
    // so findDocument later keeps this very document when others share the number.
    const inv::FieldChecks::Suspend filling(*checks);
    txtDocNum->setText(number);
    strRecordNumber = pick->RecordNumber;
    cmdOK->setFocus();
}

// The wait cursor is set after findDocument has succeeded, so the early return leaves none behind,
// and both later ways out restore it. If findDocument itself throws, the restore has nothing to
// undo, which Qt allows.
void frmPrintInvoice::ok()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/Reports/");
    try {
        if (WhatReport == 2) {
            // Only the report of the supplier and number shown.
            if (!findDocument())
                return;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // The record number goes into the parameter list here, before accept runs done and
            // sets it to 0.
            modInventory::OpenReport(folder + QStringLiteral("RRFormNew.rpt"),
                                     {modInventory::HospitalName, modInventory::HospitalAddress, strRecordNumber});
            accept();
            modInventory::ShowReportViewer(false, QStringLiteral("Receiving Report"));
        } else {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            const QString templateName = SummaryCode == QLatin1String("PU") ? QStringLiteral("rptInvoice.rpt")
                                                                            : QStringLiteral("rptReturnByDocument.rpt");
            // These two templates are given the number and the supplier, so no record number is
            // needed and findDocument is not asked again.
            modInventory::OpenReport(folder + templateName, {txtDocNum->text().trimmed(), txtSupplierCode->text().trimmed()});
            accept();
            modInventory::ShowReportViewer(false, QStringLiteral("Print Invoice"));
        }
    } catch (const inv::AppError &e) {
        QApplication::restoreOverrideCursor();
        inv::MsgBox(e.description());
        return;
    }
    QApplication::restoreOverrideCursor();
}
