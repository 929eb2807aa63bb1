/*
 * Feeds the shared document list with the pending transfers of the current user and adds a request
 * button that blinks while requests wait. Clicks in the list reach the lambdas of
 * withdrawListSpec, which write the user log and then act on the current row's record number.
 * Timer2 polls for requests and starts or stops Timer1, whose ticks step requestShade on. A post
 * or a transfer entry reports a change through the shared flag modInventory::ReloadHeaderList, so
 * code that tests the flag must clear it before the action begins.
 */
#include "stock/frmWithdrawHeader.h"

#include "app/modInventory.h"
#include "app/reportopener.h"
#include "app/siteprofile.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "platform/procedures/procedures.h"
#include "stock/frmProcessRequest.h"
#include "stock/mris.h"
#include "stock/transferlists.h"
#include "platform/db/transaction.h"
#include "stock/transferpost.h"
#include "stock/transferprompts.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The list's columns the code reads.
enum WithdrawColumn { RecordColumn = 0, DocumentColumn = 3, DateColumn = 4, SourceColumn = 5, TotalColumn = 7 };

// Without a current user the id is an empty string, so callers need no null check of their own.
QString withdrawUserId() { return modInventory::CurrentUser ? modInventory::CurrentUser->EmployeeCode : QString(); }

// The transfer entry, modal, on a new document (record 0, or filled from
// a request) or on a saved one.
void openTransferEntry(const QString &requestNumber, qint32 recordNumber)
{
    inv::openForm<inv::Form>(inv::form(QStringLiteral("frmTransferInOut")), inv::ShowAs::Modal, [&](inv::Form &f) {
        f.setProperty("RequestNumber", requestNumber);
        // Stored as a double, which holds every qint32 exactly.
        f.setProperty("RecordNumber", double(recordNumber));
    });
}

QString documentNumber(const DocumentList &l) { return l.currentText(DocumentColumn); }

// The current row's MRIS in the viewer.
void printMris(const DocumentList &l)
{
    modInventory::SaveUserLog(QStringLiteral("Click Print Withdrawal Posting.. Doc#") + documentNumber(l));
    // The name is filled in only when the site setting asks for it and a user is present;
    // otherwise the report gets an empty string.
    const QString preparedBy = site().mrisNamesPrinter && modInventory::CurrentUser ? modInventory::CurrentUser->Employeename
                                                                                      : QString();
    modInventory::OpenReport(QCoreApplication::applicationDirPath() + QStringLiteral("/Reports/rptMRISReport.rpt"),
                             stock::mrisParameters(l.currentText(SourceColumn), documentNumber(l), preparedBy));
    modInventory::ShowReportViewer(false, QStringLiteral("MRIS Report"));
}

DocumentListSpec withdrawListSpec()
{
    // The enum above, the format string, the widths and the statement's columns share one order,
    // so a column moved in one must move in all. LocationId, for example, is column 5 with width
    // 0: hidden from the user, yet read by printMris as SourceColumn.
    return DocumentListSpec{
        .caption = QStringLiteral("Stock Transfer"),
        .listCaption = QStringLiteral("List of Issuances for Posting"),
        .place = {30, 30},
        .size = {12300, 6600},
        .openLog = QStringLiteral("Open Withdrawal Posting"),
        .closeLog = QStringLiteral("Close Withdrawal Posting"),
        .searchLabel = {},
        .checks = {},
        .statement = [](const ListState &) {
            // Built on each call, so the user and the inventory access are those of that moment,
            // not of the form's construction.
            const stock::TransferStatement s = stock::pendingTransfers(withdrawUserId(), modInventory::InventoryTypeAccess);
            return ListStatement{s.sql, s.args};
        },
        .formatString = QStringLiteral("RecordNumber|<Source Location|<Target Location|<Document #|<Trans. Date"
                                       "|LocationId|TargetLocationID|>Total"),
        .widths = {0, 2500, 2500, 1500, 1500, 0, 0, 1100},
        .widthSamples = {{DateColumn, QStringLiteral("00/00/0000")}, {TotalColumn, QStringLiteral("000,000.00")}},
        .colours = {},
        .legend = {},
        .shown = {true, true, true, true, true, true, true},
        .deleteNeedsRows = true,
        .reloadAlways = false,
        .recordColumn = RecordColumn,
        .newDocument = [](DocumentList &) {
            modInventory::SaveUserLog(QStringLiteral("Click New Withdrawal Posting"));
            openTransferEntry({}, 0);
        },
        .editDocument = [](DocumentList &l) {
            modInventory::SaveUserLog(QStringLiteral("Click Edit Withdrawal Posting.. Doc#") + documentNumber(l));
            // The click is logged even when the grid is disabled; only the opening depends on it.
            if (l.grid()->isEnabled())
                openTransferEntry({}, l.recordNumber());
        },
        .printDocument = [](DocumentList &l) { printMris(l); },
        .postDocument = [](DocumentList &l) {
            modInventory::SaveUserLog(QStringLiteral("Click Post Withdrawal Posting.. Doc#") + documentNumber(l));
            // Printing is handed over as a callback, so PostTransfer decides whether it runs. A
            // disabled grid skips the post altogether, and only a true result asks for the reload.
            if (l.grid()->isEnabled() && stock::PostTransfer(l.recordNumber(), [&l] { printMris(l); }))
                modInventory::ReloadHeaderList = true;
        },
        .deleteLog = [](const DocumentList &l) {
            return QStringLiteral("Click Delete Withdrawal Posting.. Doc#") + documentNumber(l);
        },
        .deleteDocument = [](inv::Db &db, const DocumentList &l) {
            try {
                // A refusal is rethrown as the list's own DocumentRefused with its text kept;
                // other exceptions pass through unchanged.
                stock::deleteTransfer(db, l.recordNumber());
            } catch (const stock::TransferRefused &e) {
                throw DocumentRefused(e.description());
            }
        },
    };
}

// Red is in the low byte, the reverse of the usual RRGGBB. 8421631 is hex 8080FF, which gives red
// 255, green 128, blue 128.
QColor shadeColour(int colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

}  // namespace

frmWithdrawHeader::frmWithdrawHeader()
    : DocumentList(withdrawListSpec()), cmdRequest(new QPushButton(QStringLiteral("&Inventory Request"))),
      Timer1(new QTimer(this)), Timer2(new QTimer(this))
{
    grid()->setObjectName(QStringLiteral("grdHeader"));
    cmdRequest->setObjectName(QStringLiteral("cmdRequest"));
    cmdRequest->setFlat(true);
    cmdRequest->setAutoDefault(false);
    cmdRequest->setMinimumHeight(30);
    QFont bold = cmdRequest->font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    cmdRequest->setFont(bold);
    setRequestColour(LightShade);
    connect(cmdRequest, &QPushButton::clicked, this, &frmWithdrawHeader::requestClicked);

    // The buttons stacked at the left of the list, the request button above it.
    auto *outer = static_cast<QVBoxLayout *>(layout());
    QWidget *options = button(0)->parentWidget();
    QWidget *listFrame = grid()->parentWidget();
    // A widget takes a new layout only once its old one is gone. Deleting the layout leaves the
    // buttons alive as children of the options widget.
    delete options->layout();
    auto *stack = new QVBoxLayout(options);
    // Button 5 is stacked above button 4; the indexes themselves do not change.
    for (int i : {0, 1, 2, 3, 5, 4, 6})
        stack->addWidget(button(i));
    stack->addStretch();
    options->setFixedWidth(inv::twips(1500));
    outer->removeWidget(options);
    outer->removeWidget(listFrame);
    auto *top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(cmdRequest);
    auto *body = new QHBoxLayout;
    body->addWidget(options);
    body->addWidget(listFrame, 1);
    // cmdRequest was created without a parent and gets the form as its parent here. The body's
    // stretch of 1 gives the list the spare height.
    outer->insertLayout(0, top);
    outer->insertLayout(1, body, 1);

    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(RequestPollMs);
    connect(Timer2, &QTimer::timeout, this, &frmWithdrawHeader::pollRequests);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(BlinkMs);
    connect(Timer1, &QTimer::timeout, this, &frmWithdrawHeader::blinkTick);
    // Neither timer may outlive the open window, or a closed form that still exists would go on
    // querying the database.
    connect(this, &inv::Form::unloaded, this, [this] {
        Timer1->stop();
        Timer2->stop();
    });
}

void frmWithdrawHeader::Load()
{
    DocumentList::Load();
    Timer1->stop();
    setRequestColour(LightShade);
    loadList();
    grid()->setColumnFormat(DateColumn, inv::CellFormat::date());
    grid()->setColumnFormat(TotalColumn, inv::CellFormat::number(2, true));
    // The first poll comes one full interval later, so the button keeps its light shade for the
    // first 20 seconds.
    Timer2->start();
}


bool frmWithdrawHeader::ThereIsRequest()
{
    try {
        // Only whether a row comes back matters; its contents are not read.
        return !inv::callProcedure(modInventory::Conn(), QStringLiteral("sp_Inv_ListofWithdrawalRequest"),
                                   {QStringLiteral(""), withdrawUserId()})
                    .isEmpty();
    } catch (const inv::AppError &) {
        return false;  // a poll that fails finds nothing; the next one asks again
    }
}

bool frmWithdrawHeader::SaveStock(const QString &sourceItem, const QString &receivingItem, const QString &sourceLocation,
                                  const QString &documentNo, const QString &transDate, double qtyTransferred,
                                  double qtyReceived, double aveCostSource, double aveCostRec, double, double,
                                  const QString &userId, const QString &targetLocation)
{
    const stock::Conversion c = stock::conversionOf(sourceItem, receivingItem, sourceLocation, documentNo,
                                                    inv::ProcArgs(QStringLiteral("SaveStock"), {transDate}).dateTime(0),
                                                    qtyTransferred, qtyReceived, aveCostSource, aveCostRec, userId, targetLocation);
    try {
        return inv::runInTransaction(modInventory::Conn(), [&] {
            // documentNo serves twice: as text in the conversion and, trimmed and read as a
            // number, as the tagged row's number. The catch stays outside runInTransaction so that
            // an error leaves the transaction before it becomes false.
            return stock::convertTaggedRow(modInventory::Conn(), qint32(inv::Val(documentNo.trimmed())), c);
        });
    } catch (const inv::AppError &) {
        return false;  // a failed conversion says nothing; its row stays pending
    }
}

bool frmWithdrawHeader::blinking() const { return Timer1->isActive(); }

int frmWithdrawHeader::nextShade(int colour)
{
    // The cycle is 12632319, 8421631, 255, 192 and back, so at 500 ms a tick one round takes two
    // seconds. An unknown colour restarts it at the light shade.
    switch (colour) {
    case LightShade: return 8421631;  // 8080FF
    case 8421631: return 255;         // 0000FF
    case 255: return 192;             // 0000C0
    default: return LightShade;
    }
}

void frmWithdrawHeader::pollRequests()
{
    if (ThereIsRequest()) {
        // Starting a running timer would begin its interval anew and delay the next shade.
        if (!Timer1->isActive())
            Timer1->start();
        return;
    }
    Timer1->stop();
    setRequestColour(LightShade);
}

void frmWithdrawHeader::blinkTick() { setRequestColour(nextShade(requestShade)); }

void frmWithdrawHeader::setRequestColour(int colour)
{
    // blinkTick works out the next shade from this field, so the colour must change only through
    // here to keep field and button in step. For 192 the style gets #c00000.
    requestShade = colour;
    cmdRequest->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid gray; padding: 4px 12px; }")
                                  .arg(shadeColour(colour).name()));
}

void frmWithdrawHeader::requestClicked()
{
    // Cleared first, so that a flag left by an earlier action cannot cause a reload here.
    modInventory::ReloadHeaderList = false;
    try {
        auto *picker = static_cast<frmProcessRequest *>(inv::form(QStringLiteral("frmProcessRequest")));
        inv::openForm<frmProcessRequest>(picker, inv::ShowAs::Modal);
        const QString request = picker ? picker->DocumentNumber : QString();
        // A missing picker and a picker closed without a choice both end here, before anything is
        // logged or opened.
        if (request.isEmpty())
            return;
        modInventory::SaveUserLog(QStringLiteral("Click New Withdrawal Posting"));
        openTransferEntry(request, 0);
    } catch (const inv::AppError &) {
        return;  // the request action ends without a message
    }
    // The entry's save asks for the reload.
    if (isLoaded() && modInventory::ReloadHeaderList)
        loadList();
}

INV_REGISTER_FORM(frmWithdrawHeader);
