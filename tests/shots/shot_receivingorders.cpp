// Opens the receiving entry screen on a demo database and writes pictures of
// receiving against purchase orders to a folder:
//
//   shot_receivingorders --data-dir /tmp/demo-ro --pictures /tmp/ro-shots
//
// alllines.png (an order's open lines loaded at once), correction.png (a
// corrected line without an expiry date) and multiple.png (two orders on one
// report, the multiple-order switch on for this run). Two orders of the
// demo's first supplier and a posted receipt with a line without expiry
// date are saved first, through the purchase-order and receiving saves.

#include "app/modInventory.h"
#include "common/demoshot.h"
#include "common/orderseed.h"
#include "platform/apperror.h"
#include "platform/forms/form.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/listgrid.h"
#include "platform/msgbox.h"
#include "purchasing/frmListPO.h"
#include "receiving/frmPurchaseRecording.h"
#include "receiving/rrposting.h"
#include "receiving/rrsave.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <functional>

using namespace inv;

namespace {

QString folder;

// Opens the screen for a new report, releasing all earlier forms first; a pointer from a previous
// call must not be used afterwards. The fixed size is set before show, so the pictures do not
// depend on the screen's own default size.
frmPurchaseRecording *open()
{
    inv::releaseForms();
    auto *e = static_cast<frmPurchaseRecording *>(inv::form(QStringLiteral("frmPurchaseRecording")));
    e->setRecordNumber(0);
    e->ensureLoaded();
    e->resize(1240, 860);
    e->show();
    QApplication::processEvents();
    return e;
}

void picture(QWidget *w, const char *name)
{
    QApplication::processEvents();
    const QString file = folder + QLatin1Char('/') + QLatin1String(name);
    w->grab().save(file);
    std::printf("%s\n", qPrintable(file));
}

// Brings a new report to the point where order or correction lines can be taken: type, Confirm,
// supplier with its check, then the document number, which is only put in its box. Corrections
// pass it blank.
void confirmed(frmPurchaseRecording *e, int type, const QString &supplier, const QString &doc)
{
    HiddenKey(e->cboTransType).select(QString::number(type));
    e->Confirm();
    e->txtSupplierCode->setText(supplier);
    e->CheckSupplier();
    e->txtDocNum->setText(doc);
}

// Picks in the next modal dialog: the row of `grid` whose `column` holds
// `text`, then the button.
void pickWhenShown(const char *grid, int column, const QString &text, const char *button)
{
    // Has to be armed before the call that opens the dialog, because that call does not return
    // until the dialog closes. The timer then ticks inside the dialog's own event loop, every 30
    // ms until a modal widget is there.
    auto *timer = new QTimer;
    timer->setInterval(30);
    // Captures by value, since pickWhenShown has returned long before the first tick. Only the
    // pointers of `grid` and `button` are copied, so callers should pass string literals.
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        // Stopped before the click, which may run an event loop of its own in which another tick
        // would pick a second time. deleteLater is used because the timer is still delivering its
        // signal here.
        timer->stop();
        timer->deleteLater();
        auto *g = dialog->findChild<ListGrid *>(QLatin1String(grid));
        // The search starts at row 1 and does not stop at a match, so with equal texts the last
        // such row becomes the current one. A missing grid skips the search, and the button is
        // still clicked.
        for (int r = 1; g && r < g->rows(); ++r)
            if (g->text(r, column).trimmed() == text)
                g->setCurrentCell(r, 0);
        if (auto *b = dialog->findChild<QPushButton *>(QLatin1String(button)))
            b->click();
        // A refused choice leaves it open: the picture goes on without it.
        if (dialog->isVisible()) {
            std::fprintf(stderr, "%s: nothing chosen\n", dialog->metaObject()->className());
            dialog->close();
        }
    });
    timer->start();
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        Db db = demoshot::openDemo(args, QStringLiteral("/tmp/demo-ro"));
        if (!demoshot::signInAdmin(db))
            return 1;
        if (modInventory::DefaultLocation.isEmpty())
            modInventory::DefaultLocation = QStringLiteral("19");   // the demo's warehouse
        folder = demoshot::option(args, "--pictures", QStringLiteral("/tmp/ro-shots"));
        QDir().mkpath(folder);

        const Rows items = db.query(QStringLiteral("SELECT i.ItemID FROM tbInvent i JOIN tbInvMaster m ON m.ItemID = i.ItemID "
                                                   "WHERE i.LocationID = ? AND COALESCE(m.WithLotNumber, 0) = 0 "
                                                   "ORDER BY i.ItemID LIMIT 5"),
                                    {modInventory::DefaultLocation});
        // The two orders below use items 0 to 4, so a shorter list ends the run before anything is
        // saved.
        if (items.size() < 5)
            return 1;
        const auto item = [&](int i) { return items.at(i).text(QStringLiteral("ItemID")); };
        const QString requisitioner = db.scalar(QStringLiteral("SELECT MIN(EmployeeID) FROM tbInvEmployee WHERE EmployeeID <> 'ADMIN'")).toString();
        // Both orders go to supplier 1 at the same location, which gives the multiple-order
        // picture two neighbouring orders of one supplier to find.
        orderseed::saveOrder(QStringLiteral("PO-SHOT-1"), QStringLiteral("1"), modInventory::DefaultLocation, requisitioner,
                             {{item(0), QStringLiteral("10"), QStringLiteral("120")}, {item(1), QStringLiteral("4"), QStringLiteral("52.5")},
                              {item(2), QStringLiteral("24"), QStringLiteral("8.75")}});
        orderseed::saveOrder(QStringLiteral("PO-SHOT-2"), QStringLiteral("1"), modInventory::DefaultLocation, requisitioner,
                             {{item(3), QStringLiteral("6"), QStringLiteral("310")}, {item(4), QStringLiteral("12"), QStringLiteral("18")}});
        receiving::Receipt receipt;
        receipt.locationId = modInventory::DefaultLocation;
        receipt.supplierCode = QStringLiteral("1");
        receipt.docNum = QStringLiteral("SI-91000");
        receipt.poNumber = QStringLiteral("PO-SHOT-2");
        receipt.transDate = QDateTime::currentDateTime().addDays(-2);
        // The figures are worked out by hand and must agree: 5 packs at a list cost of 180 make a
        // total of 900, and 180 divided by a packing of 10 is the net cost of 18, the last figure
        // PO-SHOT-2 has for this item. No expiry is given, because the correction query looks for
        // a line without one.
        receipt.lines << receiving::ReceiptLine{.itemId = item(4), .listCost = 180, .packing = 10, .quantity = 5, .totalCost = 900,
                                                .netCost = 18, .lotNumber = QStringLiteral("L-7781")};
        receiving::saveReceipt(db, receipt, {QStringLiteral("ADMIN"), {}});
        // The save has put the new record number into `receipt`. Posting must follow it, as the
        // correction query takes only reports with status P.
        receiving::postDocument(db, receipt.recordNumber, {QStringLiteral("ADMIN"), {}});

        // Messages are written out and answered Yes (the seeding above kept them to itself).
        inv::setMessageInterceptor([](const ShownMessage &m) {
            std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
            return QMessageBox::Yes;
        });

        // Regular orders with lines open for receiving, by supplier.
        const Rows orders = db.query(
            QStringLiteral("SELECT h.SupplierID, h.PONumber FROM tbInvPOHeader h WHERE h.LocationID = ? AND h.isEP = 0 "
                           "AND COALESCE(h.OrderStatus, '') NOT IN ('C', 'P') AND EXISTS (SELECT 1 FROM tbInvPODetails d "
                           "WHERE d.RecordNumber = h.RecordNumber AND d.OrderStatus = 'U') ORDER BY h.SupplierID, h.RecordNumber"),
            {modInventory::DefaultLocation});
        if (!orders.isEmpty()) {
            frmPurchaseRecording *e = open();
            confirmed(e, 1, orders.first().text(QStringLiteral("SupplierID")), QStringLiteral("SI-91001"));
            e->txtPONumber->setText(orders.first().text(QStringLiteral("PONumber")));
            // Set after open(), which releases the forms and would drop a list prepared earlier,
            // and before ChoosePurchaseOrder, which is to find the switch on.
            static_cast<frmListPO *>(inv::form(QStringLiteral("frmListPO")))->AllItems = true;
            e->ChoosePurchaseOrder();
            picture(e, "alllines.png");
        }

        // The join gives one row for each line without an expiry date; ordering by record number
        // and taking one row picks a line of the earliest such report. Reports that are
        // corrections themselves are left out.
        const Row posted = db.queryRow(QStringLiteral(
            "SELECT h.RecordNumber, h.SupplierID, h.TransNum, d.ItemID FROM tbInvRRHeader h JOIN tbInvRRDetails d "
            "ON d.RecordNumber = h.RecordNumber WHERE h.SummaryCode = 'PU' AND h.Status = 'P' AND h.CorrectionEntry = 0 "
            "AND h.LocationID = ? AND d.ExpirationDate IS NULL ORDER BY h.RecordNumber LIMIT 1"),
            {modInventory::DefaultLocation});
        if (posted.columnCount() > 0) {
            frmPurchaseRecording *e = open();
            confirmed(e, 1, posted.text(QStringLiteral("SupplierID")), QString());
            e->TakeCorrectionDocument(posted.number(QStringLiteral("RecordNumber")), posted.text(QStringLiteral("TransNum")));
            // Armed before PickCode, which opens the modal list. The item comes from the same row
            // as the report, so the line picked is the one without an expiry date.
            pickWhenShown("flexInvDetails", 0, posted.text(QStringLiteral("ItemID")), "cmdSelect");
            e->PickCode();
            picture(e, "correction.png");
        }

        // The first supplier with two such orders.
        for (int i = 1; i < orders.size(); ++i) {
            const QString supplier = orders.at(i).text(QStringLiteral("SupplierID"));
            // Comparing neighbours is enough because the query sorts by supplier. With suppliers
            // 1, 2, 2 the loop passes over i = 1 and stops at i = 2, using orders 1 and 2.
            if (orders.at(i - 1).text(QStringLiteral("SupplierID")) != supplier)
                continue;
            // Switched on before open() so that the screen loads with it.
            modInventory::UseMultiplePO = true;
            frmPurchaseRecording *e = open();
            confirmed(e, 1, supplier, QStringLiteral("SI-91002"));
            // A click rather than setChecked, because only a click sends the button's clicked
            // signal as a user's would.
            e->chkMultiple->click();
            for (const QString &number : {orders.at(i - 1).text(QStringLiteral("PONumber")), orders.at(i).text(QStringLiteral("PONumber"))}) {
                e->AddLine();
                // Each order needs its own pick, armed just before AddPO, as the timer serves one
                // dialog and then deletes itself.
                pickWhenShown("flexMSHList", 0, number, "cmdOK");
                e->AddPO();
            }
            picture(e, "multiple.png");
            break;
        }
        inv::releaseForms();
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
