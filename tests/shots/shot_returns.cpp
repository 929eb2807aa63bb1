// Opens the return screens on a demo database and writes what they show as
// PNG pictures, and renders the invoice and return templates to PNG pages:
//
//   shot_returns --data-dir /tmp/demo-ret --pages /tmp/ret-pages [--lines 25]
//
// The demo is made when the folder is empty; each run saves and posts one
// more invoice of many lines with a correction and a return against it,
// then pictures a new return, a correction, the document picker in both
// modes and the print dialog (also as at site KRTA).

#include "demo/demodata.h"
#include "app/siteprofile.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/demoshot.h"
#include "platform/apperror.h"
#include "platform/db/transaction.h"
#include "platform/kit/linearea.h"
#include "platform/kit/listgrid.h"
#include "platform/msgbox.h"
#include "receiving/frmInvoiceList.h"
#include "receiving/frmPrintInvoice.h"
#include "receiving/frmReturnToSupplier.h"
#include "receiving/returnsave.h"
#include "receiving/linecost.h"
#include "receiving/rrposting.h"
#include "receiving/rrsave.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdio>

using namespace inv;

namespace {

// Read when a picture timer fires, not when it is set, so main must fill it before the first
// picture is due.
QString pages;

// Builds a receipt line whose figures depend only on the row, counted from 1, and on the item's
// packing. The same item and row thus give the same line again, which the correction in main
// relies on.
receiving::ReceiptLine lineOf(const Row &item, int row)
{
    receiving::ReceiptLine l;
    l.itemId = item.text(QStringLiteral("ItemID"));
    // Row 1 costs 12.50 and row 25 costs 72.50.
    l.listCost = roundToScale(10.0 + row * 2.5, 2);
    // Keeps the packing at 1 or more, for items stored with none.
    l.packing = std::max<qint64>(1, item.integer(QStringLiteral("Packing")));
    // Runs through 1 to 5: row 1 gives 2, row 4 gives 5 and row 5 gives 1.
    l.quantity = 1 + row % 5;
    l.discount = row % 4 == 0 ? 5 : 0;
    // Both deal figures use the same test, so a line has either 10 and 1 or no deal at all; row 7
    // is the first with one.
    l.deal1 = row % 7 == 0 ? 10 : 0;
    l.deal2 = row % 7 == 0 ? 1 : 0;
    l.vat = row % 3 == 0 ? 12 : 0;
    // Has to follow the assignments above, since the cost is worked out from the fields already
    // set.
    const receiving::LineFigures cost = receiving::lineCost({.listCost = l.listCost, .quantity = l.quantity, .packing = l.packing,
                                                             .discount = l.discount, .vat = l.vat, .deal1 = l.deal1, .deal2 = l.deal2});
    l.totalCost = roundToScale(cost.total, 5);
    l.netCost = cost.net;
    // The month stays within 1 to 12: row 2 expires in March, row 11 in December and row 12 in
    // January.
    l.expiry = QDate(2028, 1 + row % 12, 1);
    l.lotNumber = QStringLiteral("LOT-%1").arg(8000 + row);
    return l;
}

// Pictures `w` once it is shown, then runs `then` (which closes it).
void pictureWhenShown(QWidget *w, const QString &name, std::function<void()> then)
{
    // The widget is the timer's context, so nothing fires if it is destroyed first. The name and
    // the function are copied, because the caller may have returned by then.
    QTimer::singleShot(600, w, [w, name, then] {
        const QString file = pages + QLatin1Char('/') + name + QStringLiteral(".png");
        // The window with its frame and caption, as the screen shows it.
        QWidget *window = w->window();
        QScreen *screen = window->screen();
        const QRect frame = window->frameGeometry();
        // Window 0 means the whole screen, from which the frame's rectangle is cut; grabbing the
        // widget itself would leave out the window manager's frame.
        screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(file);
        std::printf("%s\n", qPrintable(file));
        then();
    });
}

// Chooses the picker's document row whose column `col` holds `text`, then
// its first line, after `settle`.
void choose(frmInvoiceList *pick, int col, const QString &text, const QString &picture = {})
{
    // Call this before the picker is opened: the opening call blocks, and the timer does its work
    // from inside it.
    QTimer::singleShot(400, pick, [pick, col, text, picture] {
        auto *g = pick->findChild<ListGrid *>(QStringLiteral("flexMSHInvoice"));
        // Row 0 is passed over and the search ends at row 199. It does not stop at a match, so the
        // last matching row stays current.
        for (int r = 1; r < std::min(g->rows(), 200); ++r)
            if (g->text(r, col) == text)
                g->setCurrentCell(r, 0);
        // Captures the picker by value, because with a picture it runs another 600 ms later, when
        // this function has ended.
        const auto select = [pick] { pick->findChild<QPushButton *>(QStringLiteral("cmdSelect"))->click(); };
        if (picture.isEmpty())
            select();
        else
            pictureWhenShown(pick, picture, select);
    });
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Answers Yes to every message, so no box waits for a click and the run goes on unattended;
    // the text goes to stderr instead.
    inv::setMessageInterceptor([](const ShownMessage &m) {
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        return QMessageBox::Yes;
    });
    try {
        Db db = demoshot::openDemo(args, QStringLiteral("/tmp/demo-ret"));
        if (!demoshot::signInAdmin(db))
            return 1;
        const receiving::PostingContext context{QLatin1String(demo::AdminUser), site().marksOrderLinesBySequence};
        // At least two lines are needed, since the return below uses the second item.
        const int count = demoshot::option(args, "--lines", QStringLiteral("25")).toInt();  // a two-page invoice
        // Only items stocked at location 19 are taken, as all the documents below are made there.
        const Rows items = db.query(QStringLiteral("SELECT m.ItemID, m.Packing FROM tbInvMaster m JOIN tbInvent i "
                                                   "ON i.ItemID = m.ItemID AND i.LocationID = '19' ORDER BY m.ItemID LIMIT ?"),
                                    {count});
        // Derived from the number of receipt headers: 12 of them give SI-40012, and the return's
        // number then becomes CM-40012.
        const QString invoice = QStringLiteral("SI-%1").arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvRRHeader")).toInt() + 40000);
        receiving::Receipt rr;
        rr.locationId = QStringLiteral("19");
        rr.supplierCode = QStringLiteral("1");
        rr.docNum = invoice;
        rr.poNumber = QStringLiteral("PO00077");
        rr.termsId = 2;  // 30 days
        rr.transDate = QDateTime::currentDateTime();
        rr.invoiceDate = rr.transDate.date();
        for (int row = 0; row < items.size(); ++row)
            rr.lines << lineOf(items[row], row + 1);
        // Saving fills in rr.recordNumber, which the posting and the correction below both read,
        // so it must come first.
        receiving::saveReceipt(db, rr, context);
        receiving::postDocument(db, rr.recordNumber, context);
        // Copied after the save, so it carries the supplier, document number and dates. The record
        // number is then cleared to make it a new document, and the original's number is kept as
        // the one corrected.
        receiving::Receipt correction = rr;
        correction.recordNumber = 0;
        correction.correction = true;
        correction.correctedRecordNumber = rr.recordNumber;
        // Replaces all the copied lines with one, equal to the first line of the receipt.
        correction.lines = {lineOf(items[0], 1)};
        receiving::saveReceipt(db, correction, context);
        receiving::postDocument(db, correction.recordNumber, context);
        // A posted return against it, to correct.
        const QString cm = QStringLiteral("CM-") + invoice.mid(3);
        receiving::Return ret;
        ret.locationId = QStringLiteral("19");
        ret.userId = QLatin1String(demo::AdminUser);
        ret.supplierCode = QStringLiteral("1");
        ret.cmNo = cm;
        ret.invoiceNo = invoice;
        ret.transDate = QDateTime::currentDateTime();
        receiving::ReturnLine back;
        // The second item was received as row 2, so the lot LOT-8002 and the expiry of 1 March
        // 2028 below repeat what lineOf gave that line.
        back.itemId = items[1].text(QStringLiteral("ItemID"));
        back.unitCost = 2.5;
        back.quantity = 4;
        // Entered by hand as 4 times 2.5; change it along with the quantity or the unit cost.
        back.totalCost = 10;
        back.expiry = QDate(2028, 3, 1);
        back.lot = QStringLiteral("LOT-8002");
        ret.lines << back;
        // Declared outside the function below, because the number is needed for posting once the
        // transaction has ended.
        qint32 retRecord = 0;
        runInTransaction(db, [&] { retRecord = receiving::saveReturn(db, ret); });
        receiving::postDocument(db, retRecord, context);

        pages = demoshot::option(args, "--pages", QStringLiteral("/tmp/ret-pages"));
        QDir().mkpath(pages);
        const QString base = QCoreApplication::applicationDirPath() + QStringLiteral("/Reports/");
        modInventory::OpenReport(base + QStringLiteral("rptInvoice.rpt"), {invoice, QStringLiteral("1")});
        demoshot::renderCurrentReport(db, pages, QStringLiteral("rptInvoice"));
        // Unlike the invoice, this is a fixed document that the demo must already contain, not the
        // return saved above.
        modInventory::OpenReport(base + QStringLiteral("rptReturnByDocument.rpt"), {QStringLiteral("CM-0101"), QStringLiteral("1")});
        demoshot::renderCurrentReport(db, pages, QStringLiteral("rptReturnByDocument"));

        // A new return: an invoice picked, a line picked and entered.
        modInventory::DefaultLocation = QStringLiteral("19");
        auto *entry = static_cast<frmReturnToSupplier *>(inv::form(QStringLiteral("frmReturnToSupplier")));
        // Must be the same instance that the entry form opens, since the timers set by choose act
        // on this pointer.
        auto *pick = static_cast<frmInvoiceList *>(inv::form(QStringLiteral("frmInvoiceList")));
        entry->setRecordNumber(0);
        entry->ensureLoaded();
        entry->show();
        entry->txtSupplierCode->setText(QStringLiteral("1"));
        entry->txtSupplierName->setText(db.scalar(QStringLiteral("SELECT SupplierName FROM tbInvSupplier WHERE SupplierID = '1'")).toString());
        entry->txtDocNum->setText(QStringLiteral("CM-NEW"));
        // Set before pickInvoice, which opens the picker. The row is chosen after 400 ms, and the
        // picture and the selecting click follow 600 ms later.
        choose(pick, 0, invoice, QStringLiteral("picker-documents"));
        entry->pickInvoice();
        choose(pick, 0, invoice, QStringLiteral("picker-lines"));
        entry->pickLine();
        // The quantity is checked before the line is entered, in the order a user would go through
        // it.
        entry->txtWithdraw->setText(QStringLiteral("3"));
        entry->checkQuantity();
        entry->lineArea().okClicked();
        bool done = false;
        pictureWhenShown(entry, QStringLiteral("return-new"), [&] { done = true; });
        // The entry form was only shown, not run modally, so events must be processed here until
        // the picture is taken. WaitForMoreEvents sleeps between events instead of spinning.
        while (!done)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Only after the picture, as the same form is loaded again for the correction.
        entry->accept();

        // A correction of the posted return.
        entry->ensureLoaded();
        entry->show();
        entry->txtSupplierCode->setText(QStringLiteral("1"));
        entry->txtSupplierName->setText(db.scalar(QStringLiteral("SELECT SupplierName FROM tbInvSupplier WHERE SupplierID = '1'")).toString());
        // The return's number is looked for in column 3, while invoices are matched in column 0.
        // No picture is named, so the row is selected at once.
        choose(pick, 3, cm);
        entry->pickCorrection();
        choose(pick, 0, invoice);
        entry->pickLine();
        // Still true from the first picture; without the reset the loop below would end before
        // this one is taken.
        done = false;
        pictureWhenShown(entry, QStringLiteral("return-correction"), [&] { done = true; });
        while (!done)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        entry->accept();

        // The print dialog, then as at site KRTA.
        for (const QString &site : {QString(), QStringLiteral("KRTA")}) {
            // Set before the form is fetched and opened, so that the dialog is built and shown for
            // that site.
            modInventory::ClientName = site;
            auto *print = static_cast<frmPrintInvoice *>(inv::form(QStringLiteral("frmPrintInvoice")));
            // Rejecting the dialog after its picture is what lets the modal call below return and
            // the loop go on.
            pictureWhenShown(print, site.isEmpty() ? QStringLiteral("print-invoice") : QStringLiteral("print-invoice-krta"),
                             [print] { print->reject(); });
            inv::openForm<frmPrintInvoice>(print, inv::ShowAs::Modal, [](frmPrintInvoice &p) {
                p.WhatReport = 1;
                p.SummaryCode = QStringLiteral("PU");
            }, [invoice, &entry](frmPrintInvoice &p) {
                p.txtSupplierCode->setText(QStringLiteral("1"));
                p.txtSupplierName->setText(entry->txtSupplierName->text());
                p.txtDocNum->setText(invoice);
            });
        }
        // No application loop is started: the modal calls and the two waiting loops have already
        // run all the events needed.
        return 0;
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
