// Receiving against purchase orders on both engines, the orders saved
// through the purchase-order save and the pickers driven as the clerk does:
// choosing the order, the all-lines load, single line picks, the pickers'
// kept choices, a correction line, the road from order to posted receipt,
// and receiving from several orders at once.

#include "app/modInventory.h"
#include "common/concurrent.h"
#include "common/modal.h"
#include "common/orderseed.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/db/transaction.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "platform/procedures/procedures.h"
#include "purchasing/frmListMultiPO.h"
#include "purchasing/frmListPO.h"
#include "receiving/frmInvoiceList.h"
#include "receiving/frmPurchaseRecording.h"
#include "receiving/rrlines.h"
#include "receiving/rrposting.h"
#include "receiving/receiptcolumns.h"
#include "receiving/rrsave.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace inv;
using modInventory::Conn;
namespace col = receiving::col;

namespace {

// The day is taken from the clock once, when the program starts, and the time of day is fixed. All
// dates built from it therefore agree within a run.
const QDateTime Now(QDate::currentDate(), QTime(10, 30, 15));

// Location 10, supplier 7, purchase types 1 (regular) and 2 (emergency),
// both received against an order, requisitioner E1 and items 01001 to 01006.
void setUp(Db &db)
{
    // Rows needed before the sign-in are written through db; from the sign-in on, the tests work
    // through Conn().
    db.exec("INSERT INTO tbInvLocation (LocationID, Location, Status, IsWareHouse, isDispensingArea, RRPrefix) "
            "VALUES ('10', 'PHARMACY', 'A', 1, 0, 'RR')");
    db.exec("INSERT INTO tbInvSupplier (SupplierID, SupplierName, Status) VALUES ('7', 'ACME', 'A')");
    db.exec("INSERT INTO tbInvEmployee (EmployeeID, LastName, FirstName, isInventoryStaff) VALUES ('E1', 'CRUZ', 'ANA', 1)");
    testdb::insertRow(db, "tbHospitalInfo", {{"Company", "H"}, {"VAT", 12}});
    // Every item has a packing of 10, which the expected net costs rest on: an order line at 120 a
    // pack gives 120 / 10 = 12 a piece.
    for (int i = 1; i <= 6; ++i) {
        const QString id = QString("0100%1").arg(i);
        testdb::insertRow(db, "tbInvMaster", {{"ItemID", id}, {"ItemName", "ITEM " + id}, {"ItemDesc", "TAB"}, {"Packing", 10},
                                              {"ListCost", 5}, {"AverageCost", 0.4}, {"WithLotNumber", 0}});
        testdb::insertRow(db, "tbInvent", {{"LocationID", "10"}, {"ItemID", id}, {"OnHand", 30}, {"ADSStock", 0},
                                           {"Markup_In", 20}, {"Markup_Out", 30}});
    }
    if (!signedin::signInTestUser(db))
        QFAIL("sign-in failed");
    testdb::insertRow(Conn(), "tbInvUserLocation", {{"UserID", "U1"}, {"LocationID", "10"}});
    // These are program-wide variables, not rows of the test's database, so setUp writes them anew
    // for each test.
    modInventory::DefaultLocation = "10";
    modInventory::InventoryTypeAccess = "A";
    modInventory::ServerDate = Now;
}

// An order of supplier 7 at location 10 for requisitioner E1.
qint32 saveOrder(const QString &number, const QList<orderseed::Line> &lines, bool emergency = false)
{
    // Each line is given as item, quantity in packs and cost of a pack. The result is the order's
    // record number, which the callers require to be above 0 before going on.
    return orderseed::saveOrder(number, "7", "10", "E1", lines, emergency);
}

// Writes the state straight into the order line, without saving or posting a report. All three
// columns are overwritten on each call, so leaving out the last two arguments sets the back order
// and the re-order number to 0. Sequences count from 1 in the order the lines were saved.
void setLineStatus(qint32 order, int sequence, const QString &status, double backOrder = 0, int rePO = 0)
{
    Conn().exec("UPDATE tbInvPODetails SET OrderStatus = ?, BackOrder = ?, RePONumber = ? WHERE RecordNumber = ? AND SequenceNumber = ?",
                {status, backOrder, rePO, order, sequence});
}

// Looks the line up by item, where setLineStatus goes by sequence, so the item should stand on the
// order only once.
QString lineStatus(qint32 order, const QString &item)
{
    return Conn().scalar("SELECT OrderStatus FROM tbInvPODetails WHERE RecordNumber = ? AND ItemID = ?", {order, item}).toString();
}

// A record of 0 opens a new report. The number is set before ensureLoaded so that the load finds
// which report to show.
frmPurchaseRecording *openEntry(qint32 record = 0)
{
    auto *e = static_cast<frmPurchaseRecording *>(inv::form("frmPurchaseRecording"));
    e->setRecordNumber(record);
    e->ensureLoaded();
    e->show();
    return e;
}

// A new report of the type with supplier 7 and invoice INV-1.
frmPurchaseRecording *newReport(int puId = 1, bool manual = false)
{
    // Walks the entry in the clerk's order: type, manual tick, confirmation, supplier, invoice
    // number. Setting the text does not leave the box, so CheckSupplier is called by hand. If the
    // type is not in the list the result is null, and the callers check for that before using it.
    frmPurchaseRecording *e = openEntry();
    if (!HiddenKey(e->cboTransType).select(QString::number(puId)))
        return nullptr;
    if (manual)
        e->chkManual->click();
    e->Confirm();
    e->txtSupplierCode->setText("7");
    e->CheckSupplier();
    e->txtDocNum->setText("INV-1");
    return e;
}

// The tests count on getting the same form again until the forms are released, since the picker
// keeps its emergency mode and its all-items tick between showings.
frmListPO *orderPicker() { return static_cast<frmListPO *>(inv::form("frmListPO")); }

// In the order picker: the order of that number, "Include all items?" as
// asked, and the choice.
void chooseInPicker(const QString &number, bool allItems)
{
    // Row 0 is the heading, so the search starts at 1. If the number is not listed, the current
    // row stays where it was and the comparison below fails before OK is clicked. The click on the
    // box toggles it, so asking for all items supposes that it is not ticked yet.
    frmListPO *p = orderPicker();
    auto *list = p->findChild<ListGrid *>("flexMSHList");
    for (int r = 1; r < list->rows(); ++r)
        if (list->text(r, 0) == number)
            list->setCurrentCell(r, 0);
    QCOMPARE(list->text(list->row(), 0), number);
    if (allItems)
        p->findChild<QCheckBox *>("chkAll")->click();
    p->findChild<QPushButton *>("cmdOK")->click();
}

// In the picker's line mode: the line of the item.
void chooseLine(const QString &item)
{
    // Column 3 of the detail grid holds the item code. As in chooseInPicker, a line that is not
    // found fails the comparison and OK is not clicked.
    frmListPO *p = orderPicker();
    auto *lines = p->findChild<ListGrid *>("flexMSHDetails");
    for (int r = 1; r < lines->rows(); ++r)
        if (lines->text(r, 3) == item)
            lines->setCurrentCell(r, 0);
    QCOMPARE(lines->text(lines->row(), 3), item);
    p->findChild<QPushButton *>("cmdOK")->click();
}

// Fails the test for any dialog shown while it lives, and closes it.
struct NoDialog {
    QStringList shown;
    QTimer timer;
    NoDialog()
    {
        // A modal dialog runs its own event loop inside the click that opened it, so the click
        // would not return. The timer keeps firing in that inner loop, closes the dialog and lets
        // the test go on to fail properly.
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                // The class name is noted before the dialog is closed, so the failure text can say
                // which one appeared.
                shown << QString::fromLatin1(w->metaObject()->className());
                w->close();
            }
        });
        timer.start();
    }
    ~NoDialog()
    {
        // The failure is recorded when the object goes out of scope, which is why the tests put it
        // in a block around the click. It does not leave the test function; the lines after the
        // block still run.
        if (!shown.isEmpty())
            QTest::qFail(qPrintable("dialog shown: " + shown.join(", ")), __FILE__, __LINE__);
    }
};

// The item codes of the grid's kept rows, in order.
QStringList keptItems(const ListGrid *g)
{
    // A deleted row stays in the grid with a flag in its cells, so rows() alone would count too
    // many. Rows without an item code, such as a fresh entry row, are left out as well.
    QStringList items;
    for (int r = 1; r < g->rows(); ++r)
        if (!receiving::receiptColumns().read(*g, r).dropped && !g->text(r, col::Item).isEmpty())
            items << g->text(r, col::Item);
    return items;
}

// The user is U1, the same one setUp gives access to location 10.
receiving::PostingContext context() { return {"U1"}; }

}  // namespace

// The pickers are modal, so the handler that works them is prepared before the click that opens
// them, and its result is held until that click has returned. The tests follow an order line's
// status through the table: U while free, X once a saved report holds it, then B or P when the
// report is posted. A line goes back to U when a later save of the report no longer contains it.
class TestReceivingFromOrders : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        // The forms keep choices between showings and UseMultiplePO is program-wide, so either
        // would carry over into the next test. Qt Test calls this after a failed test too.
        inv::releaseForms();
        modInventory::ClientName.clear();
        modInventory::UseMultiplePO = false;
        signedin::signOut();
    }

    // The net cost of one piece; a packing of 0 counts as 1.
    void netCostPerPiece_data()
    {
        // These rows need no database and have no engine column. The values must be streamed as
        // doubles, hence 4.0 and not 4.
        QTest::addColumn<double>("unitCost");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("packing");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("addDiscount");
        QTest::addColumn<double>("deal1");
        QTest::addColumn<double>("deal2");
        QTest::addColumn<double>("vat");
        QTest::addColumn<double>("net");
        // 120 / 12 = 10. The quantity of 4 plays no part as long as there is no deal.
        QTest::newRow("plain") << 120.0 << 4.0 << 12.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 10.0;
        // Worked on one pack: 100 less 10 percent is 90, with 12 percent VAT 100.80, less the
        // fixed 8 is 92.80, and over 10 pieces 9.28. Taking off the 8 before the VAT would give
        // another result.
        QTest::newRow("discount, VAT, fixed") << 100.0 << 2.0 << 10.0 << 10.0 << 8.0 << 0.0 << 0.0 << 12.0 << 9.28;
        // 10 + 2 make up the whole quantity of 12, and the cost of a piece stays 60 / 6 = 10.
        QTest::newRow("deal 10+2 on 12") << 60.0 << 12.0 << 6.0 << 0.0 << 0.0 << 10.0 << 2.0 << 0.0 << 10.0;
        QTest::newRow("packing 0") << 50.0 << 3.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 50.0;
        QTest::newRow("deal 1+2 on 3") << 50.0 << 3.0 << 10.0 << 0.0 << 0.0 << 1.0 << 2.0 << 0.0 << 5.0;
        // The two deal figures add up to 0. The result has to be a plain 0, not an infinite or
        // undefined number.
        QTest::newRow("nothing paid") << 50.0 << 3.0 << 10.0 << 0.0 << 0.0 << -2.0 << 2.0 << 0.0 << 0.0;
    }
    void netCostPerPiece()
    {
        QFETCH(double, unitCost);
        QFETCH(double, quantity);
        QFETCH(double, packing);
        QFETCH(double, discount);
        QFETCH(double, addDiscount);
        QFETCH(double, deal1);
        QFETCH(double, deal2);
        QFETCH(double, vat);
        QFETCH(double, net);
        // For doubles QCOMPARE allows a tiny relative difference, so 9.28 need not match to the
        // last bit.
        QCOMPARE(receiving::ComputeNetCostPerPiece(unitCost, quantity, packing, discount, addDiscount, deal1, deal2, vat), net);
    }

    // "..." beside "P.O. #": what stops it, and what a chosen order copies.
    void chooseOrder_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("kind");
        // The kind both names the row and selects the branch in chooseOrder(). The first three
        // branches there return early; the two kinds that load an order share the checks at the
        // end.
        for (const QString &engine : testdb::engines())
            for (const char *kind : {"no supplier", "not in record", "typed number loads", "manual", "picked"})
                testdb::newEngineRow(engine, kind) << QString(kind);
    }
    void chooseOrder()
    {
        QFETCH(QString, kind);
        TESTDB_OPEN(db);
        setUp(db);
        const qint32 order = saveOrder("PO-1", {{"01001", "10", "50"}});
        QVERIFY(order > 0);
        frmPurchaseRecording *e = newReport(1, kind == "manual");
        QVERIFY(e);
        testdb::MessageLog messages;
        if (kind == "no supplier") {
            // newReport has filled in supplier 7, so it is taken out again. The message must come
            // instead of the picker.
            e->txtSupplierCode->clear();
            NoDialog none;
            e->cmdPO->click();
            QCOMPARE(messages.texts(), QStringList{"Please enter the suppliercode."});
            QVERIFY(!e->orderTaken);
            return;
        }
        if (kind == "manual") {
            // Closed first, so that finding the box open afterwards proves the click opened it. On
            // a manual report the button does nothing else: no picker, no order and no message.
            e->txtPONumber->setEnabled(false);
            NoDialog none;
            e->cmdPO->click();
            QVERIFY(e->txtPONumber->isEnabled());
            QVERIFY(!e->orderTaken && e->txtRIV->text().isEmpty());
            QVERIFY(messages.shown.isEmpty());
            return;
        }
        if (kind == "not in record") {
            // The order is gone by the time it is chosen.
            const auto picked = testmodal::whenShown(orderPicker(), [] {
                // The picker has filled its list by now, so PO-1 can still be chosen there. The
                // read that follows the choice looks at location 10 and no longer finds the order.
                Conn().exec("UPDATE tbInvPOHeader SET LocationID = '99'");
                chooseInPicker("PO-1", false);
            });
            e->cmdPO->click();
            QCOMPARE(messages.texts(), QStringList{"P.O. # is not in record."});
            QCOMPARE(e->txtPONumber->text(), QString());
            QVERIFY(!e->orderTaken);
            QVERIFY(e->txtRIV->text().isEmpty() && e->intPORecordNumber == 0);
            return;
        }
        if (kind == "typed number loads") {
            // With a number already in the box the click loads that order directly, without
            // showing the picker.
            e->txtPONumber->setText("PO-1");
            NoDialog none;
            e->cmdPO->click();
        } else {
            e->txtDocNum->clear();  // no invoice number typed: the order's is taken
            const auto picked = testmodal::whenShown(orderPicker(), [] { chooseInPicker("PO-1", false); });
            e->cmdPO->click();
            QCOMPARE(e->txtPO->text(), QString::number(order));
        }
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(e->txtPONumber->text(), QString("PO-1"));
        QCOMPARE(e->dpPO->date(), QDate(2026, 3, 2));
        QCOMPARE(e->txtRIV->text(), QString("RIV-5"));
        QCOMPARE(e->dpRIV->date(), QDate(2026, 3, 1));
        QCOMPARE(e->intPORecordNumber, order);
        QCOMPARE(e->txtReq->text(), QString("E1"));
        QVERIFY2(e->lblReq->text().contains("CRUZ"), qPrintable(e->lblReq->text()));
        // The invoice number typed first stays.
        QCOMPARE(e->txtDocNum->text(), kind == "picked" ? QString("SI-9") : QString("INV-1"));
        // What the order has supplied is closed to typing, and the report can no longer be turned
        // into a multiple-order one. The item button stays open, since lines can still be picked
        // one by one.
        QVERIFY(!e->txtReq->isEnabled() && !e->cmdReq->isEnabled() && !e->cmdInvoice->isEnabled());
        QVERIFY(e->cmdCode->isEnabled() && e->orderTaken && !e->chkMultiple->isEnabled());
        QCOMPARE(keptItems(e->grdDetails), QStringList());  // "Include all items?" was not ticked
    }

    // "Include all items?": the order's open lines replace every row; a
    // later click without the picker follows that tick.
    void allLinesLoad_data() { testdb::addEngineRows(); }
    void allLinesLoad()
    {
        TESTDB_OPEN(db);
        setUp(db);
        // Six lines, one for each state set below. The first keeps the state it was saved with.
        const qint32 order = saveOrder("PO-1", {{"01001", "10", "120"}, {"01002", "8", "50"}, {"01003", "5", "10"},
                                                {"01004", "5", "10"}, {"01005", "5", "10"}, {"01006", "5", "10"}});
        QVERIFY(order > 0);
        // Only 3 of the 8 packs are still to come, so the load must offer 3.
        setLineStatus(order, 2, "B", 3);
        setLineStatus(order, 3, "B", 2, 77);  // taken over by a re-order
        // The held, the received and the C line are all left out of the load.
        setLineStatus(order, 4, "X");
        setLineStatus(order, 5, "P");
        setLineStatus(order, 6, "C");
        frmPurchaseRecording *e = newReport();
        QVERIFY(e);
        // A typed row and a deleted one, both replaced.
        e->grdDetails->setText(1, col::Item, "01006");
        e->grdDetails->addRow();
        e->grdDetails->setText(2, col::Item, "01005");
        // A deleted row is marked twice, by the flag and by being hidden. Both marks must be gone
        // when the load reuses row 2: keptItems sees the flag and isRowHidden the other.
        e->grdDetails->setValue(2, col::Dropped, true);
        e->grdDetails->setRowHidden(2, true);
        {
            const auto picked = testmodal::whenShown(orderPicker(), [] { chooseInPicker("PO-1", true); });
            e->cmdPO->click();
        }
        ListGrid *g = e->grdDetails;
        // The heading and the two open lines; nothing of the two earlier rows remains.
        QCOMPARE(g->rows(), 3);
        QCOMPARE(keptItems(g), (QStringList{"01001", "01002"}));
        QVERIFY(!g->isRowHidden(1) && !g->isRowHidden(2));
        // The back order in packs, at its share of the line's amount.
        const QList<QStringList> expected{{"01001", "120", "10", "10", "1200", "12", "10", "10", "0", "1"},
                                          {"01002", "50", "10", "3", "150", "5", "3", "3", "0", "2"}};
        for (int r = 1; r <= 2; ++r) {
            const QStringList cells{g->text(r, col::Item), g->text(r, col::ListCost), g->text(r, col::Packing),
                                    g->text(r, col::Quantity), g->text(r, col::TotalCost), g->text(r, col::NetCost),
                                    g->text(r, col::QtyOrdered), g->text(r, col::Deal1), g->text(r, col::Deal2),
                                    g->text(r, col::POSequence)};
            // The second line was ordered as 8 packs at 50, together 400. The 3 still due carry
            // 400 x 3 / 8 = 150, and 150 over 30 pieces is 5 each. With no deal on the order,
            // Deal1 equals the quantity and Deal2 is 0.
            QCOMPARE(cells, expected.at(r - 1));
            QVERIFY(receiving::receiptColumns().read(*g, r).is(inv::LineKind::Regular));
            QVERIFY(g->text(r, col::Name).startsWith("ITEM 0100"));
        }
        // After the load the first line is current and shown in the entry boxes, counted as 1 of
        // 2.
        QCOMPARE(g->row(), 1);
        QCOMPARE(e->txtProdCode->text(), QString("01001"));
        QCOMPARE(e->txtLineCounter->text(), QString("1/2"));
        // 1,200 for the first line and 150 for the second.
        QCOMPARE(e->txtTotalCounter->text(), QString("1,350.00000"));

        // A second click skips the picker and loads again, as ticked last time.
        g->setText(1, col::Quantity, "1");
        {
            NoDialog none;
            e->cmdPO->click();
        }
        QCOMPARE(g->text(1, col::Quantity), QString("10"));

        // An order with nothing left to receive leaves the grid.
        for (int s = 1; s <= 2; ++s)
            setLineStatus(order, s, "X");
        {
            NoDialog none;
            e->cmdPO->click();
        }
        QCOMPARE(keptItems(g), (QStringList{"01001", "01002"}));
        QVERIFY(e->orderTaken);
    }

    // A failing read of the order or of its lines shows the database's
    // text and keeps header and grid.
    void allLinesFailure_data() { testdb::addEngineRows(); }
    void allLinesFailure()
    {
        TESTDB_OPEN(db);
        setUp(db);
        QVERIFY(saveOrder("PO-1", {{"01001", "10", "120"}}) > 0);
        QVERIFY(saveOrder("PO-2", {{"01002", "10", "120"}}) > 0);
        frmPurchaseRecording *e = newReport();
        QVERIFY(e);
        {
            const auto picked = testmodal::whenShown(orderPicker(), [] { chooseInPicker("PO-1", true); });
            e->cmdPO->click();
        }
        QCOMPARE(keptItems(e->grdDetails), QStringList{"01001"});
        e->txtPONumber->setText("PO-2");
        // A marker: a header copied from PO-2 would overwrite it with that order's own RIV number.
        e->txtRIV->setText("KEPT");
        // The header table is still there, so the order is found and only the read of its lines
        // fails. The header boxes must therefore not change before the lines have been read. The
        // lines are read at all because the all-items tick from the first pick still holds.
        Conn().exec("DROP TABLE tbInvPODetails");
        testdb::MessageLog messages;
        {
            NoDialog none;
            e->cmdPO->click();
        }
        // The log stays in place for both clicks, so its count is 1 here and 2 after the second
        // failure.
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(e->txtRIV->text(), QString("KEPT"));
        QCOMPARE(e->txtPONumber->text(), QString("PO-2"));
        QCOMPARE(keptItems(e->grdDetails), QStringList{"01001"});
        // So does a failing read of the order itself.
        Conn().exec("DROP TABLE tbInvPOHeader");
        {
            NoDialog none;
            e->cmdPO->click();
        }
        QCOMPARE(messages.shown.size(), 2);
        QCOMPARE(e->txtRIV->text(), QString("KEPT"));
        QCOMPARE(e->txtPONumber->text(), QString("PO-2"));
    }

    // Line picks: the emergency mode of the picker's last showing; "&Add"
    // on an edited order report allows one pick; an edited report's
    // replaced lines are offered again once it is saved.
    void linePicks_data() { testdb::addEngineRows(); }
    void linePicks()
    {
        TESTDB_OPEN(db);
        setUp(db);
        // The last argument makes this an emergency order, matching purchase type 2 of the report
        // below.
        const qint32 order = saveOrder("EP-1", {{"01001", "10", "120"}, {"01002", "4", "50"}}, true);
        QVERIFY(order > 0);
        frmPurchaseRecording *e = newReport(2);
        QVERIFY(e);
        QVERIFY(e->EP());
        {
            const auto picked = testmodal::whenShown(orderPicker(), [] { chooseInPicker("EP-1", false); });
            e->cmdPO->click();
        }
        e->setEP(false);  // the picker keeps the emergency mode it was shown in
        {
            const auto picked = testmodal::whenShown(orderPicker(), [] {
                QVERIFY(orderPicker()->EP);  // not set by the pick
                chooseLine("01002");
            });
            // Once an order is taken, this button opens the picker on the order's lines rather
            // than on the list of orders.
            e->cmdCode->click();
        }
        QCOMPARE(e->txtProdCode->text(), QString("01002"));
        QCOMPARE(e->txtPO->text(), QString::number(order));
        // The pick fills in the order's record number, the line's sequence and the ordered
        // quantity. Together the first two identify the order line that the saved report will
        // hold.
        QCOMPARE(e->lblSequenceNumber->text(), QString("2"));
        QCOMPARE(e->txtWithdraw->text(), QString("4"));
        QCOMPARE(e->lblQtyOrdered->text().trimmed(), QString("4"));
        QVERIFY(e->CheckQuantity());  // leaving the quantity box
        QVERIFY(e->UpdateList());
        {
            // Closed without a choice: no code, no order, the last sequence kept.
            const auto closed = testmodal::whenShown(orderPicker(), [] { orderPicker()->findChild<QPushButton *>("cmdCancel")->click(); });
            e->cmdCode->click();
        }
        QCOMPARE(e->txtProdCode->text(), QString());
        QCOMPARE(e->txtPO->text(), QString("0"));
        QCOMPARE(e->lblSequenceNumber->text(), QString("2"));
        e->txtDocNum->setText("INV-7");
        {
            testdb::MessageLog messages;
            // Messages shown during the save become the failure text, so a refused save tells its
            // reason.
            QVERIFY2(e->SaveReport(), qPrintable(messages.texts().join(" / ")));
        }
        // The number exists only after the save and is read before the forms are released, because
        // e must not be used after that.
        const qint32 report = e->strRecordNumber.toInt();
        QCOMPARE(lineStatus(order, "01002"), QString("X"));
        // Releases the picker as well, so its kept choices are gone and the all-items tick has to
        // be set again further down.
        inv::releaseForms();

        // Edited: "&Add" allows one pick of the order's lines.
        frmPurchaseRecording *edit = openEntry(report);
        QCOMPARE(edit->txtPONumber->text(), QString("EP-1"));
        // The reopened report does not offer order lines by itself; AddLine raises the flag that
        // allows one pick.
        edit->AddLine();
        QVERIFY(edit->nextLineFromOrder);
        {
            const auto picked = testmodal::whenShown(orderPicker(), [] { chooseLine("01001"); });
            edit->cmdCode->click();
        }
        // The pick uses up the flag, so the next click on the same button opens the document list
        // instead of the order's lines.
        QVERIFY(!edit->nextLineFromOrder);
        QCOMPARE(edit->txtProdCode->text(), QString("01001"));
        {
            // The next pick is no order-line pick.
            auto *documents = static_cast<frmInvoiceList *>(inv::form("frmInvoiceList"));
            const auto shown = testmodal::whenShown(documents, [documents] { documents->close(); });
            edit->cmdCode->click();
        }
        // The all-lines load replaces the report's line; saved, the order line it held is free again.
        orderPicker()->AllItems = true;
        {
            // With the number in the box and the tick set, the click replaces the grid without a
            // picker. Only 01001 comes in, because 01002 is still held by this very report until
            // it is saved.
            NoDialog none;
            edit->cmdPO->click();
        }
        QCOMPARE(keptItems(edit->grdDetails), QStringList{"01001"});
        edit->txtProdCode->clear();
        {
            testdb::MessageLog messages;
            QVERIFY2(edit->SaveReport(), qPrintable(messages.texts().join(" / ")));
        }
        // Saving the edited report gives up the line it no longer contains and holds the new one
        // in the same step.
        QCOMPARE(lineStatus(order, "01002"), QString("U"));
        QCOMPARE(lineStatus(order, "01001"), QString("X"));
        const Rows offered = callProcedure(Conn(), "sp_Inv_ListPOItems", {order, "10"});
        QCOMPARE(offered.size(), 1);
        QCOMPARE(offered.first().text("ItemID"), QString("01002"));
    }

    // A correction takes a line of the corrected report: its cost, lot,
    // expiry (or the question for one) and what that report received.
    void correctionLine_data()
    {
        QTest::addColumn<QString>("engine");
        // A null date stands for a receipt stored without an expiry.
        QTest::addColumn<QDate>("expiry");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "with expiry") << QDate(2030, 12, 31);
            testdb::newEngineRow(engine, "without expiry") << QDate();
        }
    }
    void correctionLine()
    {
        QFETCH(QDate, expiry);
        TESTDB_OPEN(db);
        setUp(db);
        // The report to be corrected is built without the form. Its figures agree with each other:
        // 6 packs at 50 are 300, and 300 over 60 pieces is 5.
        receiving::Receipt r;
        r.locationId = "10";
        r.supplierCode = "7";
        r.docNum = "INV-1";
        r.puId = 1;
        r.transDate = Now.addDays(-2);
        r.lines << receiving::ReceiptLine{.itemId = "01001", .listCost = 50, .packing = 10, .quantity = 6, .totalCost = 300,
                                          .netCost = 5, .expiry = expiry, .lotNumber = "L-9"};
        // The save fills in r.recordNumber, which the posting and the correction below need.
        receiving::saveReceipt(Conn(), r, context());
        QCOMPARE(receiving::postDocument(Conn(), r.recordNumber, context()), receiving::PostOutcome::Posted);

        frmPurchaseRecording *e = newReport();
        QVERIFY(e);
        // Called directly instead of choosing the report in a picker. The entry becomes a
        // correction and is tied to no order, so the item button must lead to the document list.
        e->TakeCorrectionDocument(r.recordNumber, "INV-1");
        QVERIFY(e->isCorrection() && !e->orderTaken && !e->nextLineFromOrder);
        auto *documents = static_cast<frmInvoiceList *>(inv::form("frmInvoiceList"));
        testdb::MessageLog messages;
        {
            const auto picked = testmodal::whenShown(documents, [documents] {
                auto *lines = documents->findChild<ListGrid *>("flexInvDetails");
                // More than the heading row must be there, or row 1 below would not be a line of
                // the report.
                QVERIFY(lines->rows() > 1);
                lines->setCurrentCell(1, 0);
                documents->findChild<QPushButton *>("cmdSelect")->click();
            });
            e->cmdCode->click();
        }
        QCOMPARE(documents->InvoiceNum, QString("INV-1"));
        QCOMPARE(e->txtProdCode->text(), QString("01001"));
        // Without this the comparison below could pass with 0 on both sides.
        QVERIFY(documents->NetCost > 0);
        QCOMPARE(Val(e->txtUnitCost->text()), documents->NetCost);
        QCOMPARE(e->txtLotNumber->text(), QString("L-9"));
        // What the corrected report received, in packs. CheckQuantity measures a correction
        // against this label.
        QCOMPARE(e->lblStockQty->text(), QString("6"));
        QCOMPARE(e->txtPacking->text(), QString("10"));
        // The red label is the visible sign that the clerk has to supply the date.
        const bool red = e->lblExpiry->styleSheet().contains("ff0000");
        if (expiry.isNull()) {
            QCOMPARE(messages.texts(), QStringList{"No expiration date was recorded.  Please supply the correct expiration date."});
            QVERIFY(red && e->txtExpiration->isEnabled());
        } else {
            QVERIFY(messages.shown.isEmpty());
            // A recorded expiry is taken over and the box is closed, so the correction stays on
            // the date that was received.
            QVERIFY(!red && !e->txtExpiration->isEnabled());
            QCOMPARE(e->txtExpiration->text(), expiry.toString("MM/dd/yyyy"));
        }
    }

    // From order to posted receipt: held while saved, received or
    // back-ordered when posted, the back order offered to the next report.
    void endToEnd_data()
    {
        QTest::addColumn<QString>("engine");
        // The second row uses an order number above 32767, so the number has to survive the form,
        // the tables and the procedures without being cut to 16 bits.
        QTest::addColumn<int>("firstRecord");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "order 1") << 0;
            testdb::newEngineRow(engine, "order 40000") << 40000;
        }
    }
    void endToEnd()
    {
        QFETCH(int, firstRecord);
        TESTDB_OPEN(db);
        setUp(db);
        // Order numbers continue after the highest one stored, so a row numbered 39999 makes the
        // next order 40000. It belongs to location 99 and so stays apart from the orders of
        // location 10.
        if (firstRecord)
            testdb::insertRow(Conn(), "tbInvPOHeader", {{"RecordNumber", firstRecord - 1}, {"PONumber", "OLD"},
                                                        {"LocationID", "99"}, {"SupplierID", "7"}, {"OrderStatus", "P"}});
        const qint32 order = saveOrder("PO-1", {{"01001", "10", "120"}, {"01002", "4", "50"}});
        QVERIFY(order > 0);
        if (firstRecord)
            QCOMPARE(order, firstRecord);
        frmPurchaseRecording *e = newReport();
        QVERIFY(e);
        {
            const auto picked = testmodal::whenShown(orderPicker(), [] { chooseInPicker("PO-1", true); });
            e->cmdPO->click();
        }
        QCOMPARE(e->intPORecordNumber, order);
        QCOMPARE(keptItems(e->grdDetails), (QStringList{"01001", "01002"}));
        e->grdDetails->setText(1, col::Quantity, "6");  // four packs short
        // The grid cell is written directly, so the total is set to match: 6 x 120 = 720.
        e->grdDetails->setText(1, col::TotalCost, "720");
        e->txtProdCode->clear();
        e->txtDocNum->setText("INV-5");
        {
            testdb::MessageLog messages;
            QVERIFY2(e->SaveReport(), qPrintable(messages.texts().join(" / ")));
        }
        const qint32 report = e->strRecordNumber.toInt();
        // The link to the order is stored in the report's header. Posting depends on the order
        // lines being found again.
        QCOMPARE(Conn().scalar("SELECT PORecordNumber FROM tbInvRRHeader WHERE RecordNumber = ?", {report}).toInt(), order);
        QCOMPARE(lineStatus(order, "01001"), QString("X"));
        QCOMPARE(lineStatus(order, "01002"), QString("X"));
        // Both lines are held by the saved report, so nothing is offered to another report before
        // posting.
        QVERIFY(callProcedure(Conn(), "sp_Inv_ListPOItems", {order, "10"}).isEmpty());
        // 50 for a pack of 10 pieces gives 5 a piece.
        QCOMPARE(Conn().scalar("SELECT NetCost FROM tbInvRRDetails WHERE RecordNumber = ? AND ItemID = '01002'", {report}).toDouble(), 5.0);

        QCOMPARE(receiving::postDocument(Conn(), report, context()), receiving::PostOutcome::Posted);
        // 6 of 10 packs came in, so the first line is back-ordered; all 4 of the second came in,
        // so it is finished.
        QCOMPARE(lineStatus(order, "01001"), QString("B"));
        QCOMPARE(lineStatus(order, "01002"), QString("P"));
        const Rows offered = callProcedure(Conn(), "sp_Inv_ListPOItems", {order, "10"});
        QCOMPARE(offered.size(), 1);
        QCOMPARE(offered.first().text("ItemID"), QString("01001"));
        // The 10 ordered less the 6 received, at 120 a pack: 4 x 120 = 480.
        QCOMPARE(offered.first().number("Quantity"), 4.0);
        QCOMPARE(offered.first().number("Total"), 480.0);
        // The back order's share of an amount that 10 packs do not divide
        // evenly: 1,001.00 x 4 / 10.
        Conn().exec("UPDATE tbInvPODetails SET Amount = 1001 WHERE RecordNumber = ? AND ItemID = '01001'", {order});
        QCOMPARE(callProcedure(Conn(), "sp_Inv_ListPOItems", {order, "10"}).first().number("Total"), 400.4);
    }

    // Several orders on one report while the switch is on.
    void multipleOrders_data() { testdb::addEngineRows(); }
    void multipleOrders()
    {
        TESTDB_OPEN(db);
        setUp(db);
        // Switched on before the entry is opened, as the form's "Multiple PO" box is expected to
        // be enabled from the start. cleanup() switches it off again.
        modInventory::UseMultiplePO = true;
        const qint32 first = saveOrder("PO-1", {{"01001", "10", "120"}, {"01002", "4", "50"}});
        const qint32 second = saveOrder("PO-2", {{"01003", "2", "30"}});
        QVERIFY(first > 0 && second > 0);
        frmPurchaseRecording *e = newReport();
        QVERIFY(e);
        QVERIFY(e->chkMultiple->isEnabled() && !e->cmdAddPO->isEnabled());
        e->chkMultiple->click();
        // No multiple-order report is stored yet, so the numbering starts at 1. The number stands
        // in the place of a single order's number.
        QCOMPARE(e->txtPONumber->text(), QString("MULTIPLE1"));
        // The choice cannot be taken back: the tick box closes itself, and orders now come in
        // through the add and remove buttons only.
        QVERIFY(!e->cmdPO->isEnabled() && e->cmdAddPO->isEnabled() && e->cmdRemovePO->isEnabled() && !e->chkMultiple->isEnabled());
        QVERIFY(e->txtRIV->isHidden() && e->dpRIV->isHidden());

        // Fetched once and used for each order added; the pointer holds until releaseForms()
        // further down.
        auto *picker = static_cast<frmListMultiPO *>(inv::form("frmListMultiPO"));
        // Each call prepares the handler for one showing of the picker and then clicks the button.
        // The handler runs while that click is still under way.
        const auto addOrder = [&](const QString &number) {
            const auto picked = testmodal::whenShown(picker, [picker, number] {
                auto *list = picker->findChild<ListGrid *>("flexMSHList");
                for (int r = 1; r < list->rows(); ++r)
                    if (list->text(r, 0) == number)
                        list->setCurrentCell(r, 0);
                QCOMPARE(list->text(list->row(), 0), number);
                picker->findChild<QPushButton *>("cmdOK")->click();
            });
            e->cmdAddPO->click();
        };
        addOrder("PO-1");
        e->AddLine();  // the shown line is in the grid; the entry boxes start a new one
        addOrder("PO-2");
        ListGrid *g = e->grdDetails;
        QCOMPARE(keptItems(g), (QStringList{"01001", "01002", "01003"}));
        QCOMPARE(g->rows(), 4);  // the empty rows took the first line of each order
        // Sequences start at 1 in each order, so the sequence alone is ambiguous here; with the
        // order's record number it names one line. The net cost of the last line is 60 over 2 x 10
        // pieces, which is 3.
        const QList<QStringList> expected{{"01001", "PO-1", "1", QString::number(first), "10", "120", "1200", "12"},
                                          {"01002", "PO-1", "2", QString::number(first), "4", "50", "200", "5"},
                                          {"01003", "PO-2", "1", QString::number(second), "2", "30", "60", "3"}};
        for (int r = 1; r <= 3; ++r)
            QCOMPARE((QStringList{g->text(r, col::Item), g->text(r, col::PONumber), g->text(r, col::POSequence),
                                  g->text(r, col::PORecordNumber), g->text(r, col::Quantity), g->text(r, col::ListCost),
                                  g->text(r, col::TotalCost), g->text(r, col::NetCost)}),
                     expected.at(r - 1));
        // The heading and one row for each order added.
        QCOMPARE(e->grdPO->rows(), 3);
        QCOMPARE(e->grdPO->text(1, 0), QString("PO-1"));
        QCOMPARE(e->grdPO->text(2, 0), QString("PO-2"));
        QCOMPARE(e->txtPONumber->text(), QString("MULTIPLE1"));

        // The same order again: refused, no row added.
        e->AddLine();
        {
            testdb::MessageLog messages;
            addOrder("PO-1");
            QCOMPARE(messages.texts(), QStringList{"Item is already entered. "});
        }
        QCOMPARE(e->grdPO->rows(), 3);
        // The heading, three lines and the empty row that AddLine made. The refused order neither
        // fills that row nor adds another.
        QCOMPARE(g->rows(), 5);

        // Removing PO-1 drops its two lines, not PO-2's.
        e->grdPO->setCurrentCell(1, 0);
        // The detail grid stands on PO-2's line while PO-1 is removed, so the row chosen in the
        // order grid must decide which lines go.
        g->setCurrentCell(3, 0);
        {
            // Removing an order asks first; the log answers Yes.
            testdb::MessageLog messages(QMessageBox::Yes);
            e->cmdRemovePO->click();
        }
        // The order's row is hidden rather than taken out, so PO-2 keeps its row number 2.
        QVERIFY(e->grdPO->isRowHidden(1) && !e->grdPO->isRowHidden(2));
        QCOMPARE(keptItems(g), QStringList{"01003"});
        // Only PO-2's line still counts: 2 x 30 = 60.
        QCOMPARE(e->txtTotalCounter->text(), QString("60.00000"));
        e->txtProdCode->clear();

        {
            testdb::MessageLog messages;
            QVERIFY2(e->SaveReport(), qPrintable(messages.texts().join(" / ")));
        }
        const qint32 report = e->strRecordNumber.toInt();
        QCOMPARE(Conn().scalar("SELECT PONumber FROM tbInvRRHeader WHERE RecordNumber = ?", {report}).toString(), QString("MULTIPLE1"));
        // The bare number is stored beside the full text, in a column of its own.
        QCOMPARE(Conn().scalar("SELECT MultiPORecNum FROM tbInvRRHeader WHERE RecordNumber = ?", {report}).toString(), QString("1"));
        QCOMPARE(lineStatus(second, "01003"), QString("X"));
        // PO-1 was removed before the save, so its line was not held by this report.
        QCOMPARE(lineStatus(first, "01001"), QString("U"));
        inv::releaseForms();

        // Reopened: its order listed, the order grid and "Multiple PO" closed.
        frmPurchaseRecording *again = openEntry(report);
        // Only orders with saved lines come back, so PO-2 now stands in row 1.
        QCOMPARE(again->grdPO->text(1, 0), QString("PO-2"));
        // The orders of a stored report are shown but can no longer be changed.
        QVERIFY(!again->grdPO->isEnabled() && !again->chkMultiple->isEnabled() && !again->chkMultiple->isChecked());
        QVERIFY(!again->cmdAddPO->isEnabled() && !again->cmdRemovePO->isEnabled());
        QCOMPARE(keptItems(again->grdDetails), QStringList{"01003"});
    }

    // Two workstations saving multiple-order reports at once store different numbers.
    void multipleNumbersAtOnce_data() { testdb::addEngineRows(); }
    void multipleNumbersAtOnce()
    {
        TESTDB_OPEN(db);
        setUp(db);
        // A number stored before the counter was kept is stepped over.
        testdb::insertRow(Conn(), "tbInvRRHeader", {{"RecordNumber", 1}, {"SummaryCode", "PU"}, {"LocationID", "10"},
                                                    {"SupplierID", "7"}, {"PONumber", "MULTIPLE3"}, {"MultiPORecNum", "3"},
                                                    {"RRNumber", "New"}, {"TransDate", Now}});
        // The stored 3 is the highest number, so 4 is next, although no 1 or 2 exists.
        QCOMPARE(receiving::upcomingMultipleOrderNumber(Conn()), 4);
        // Taken on the main thread, so each workstation can open its own connection to the same
        // database from it.
        const ConnectionSpec spec = Conn().spec();
        constexpr int Workstations = 4, Each = 5;
        // Failures of the workstations come back as a list of texts and are checked after all have
        // finished, on the main thread.
        const QStringList errors = testconcurrent::runAtOnce(Workstations, [&](int n) {
            // Each workstation has its own connection, so the saves really compete in the database
            // as those of separate machines do.
            Db mine = Db::open(spec);
            for (int i = 0; i < Each; ++i) {
                receiving::Receipt r;
                r.locationId = "10";
                r.supplierCode = "7";
                r.docNum = QString("D%1-%2").arg(n).arg(i);
                // Every report asks for the same number, the one each entry would have shown
                // before saving. The save has to replace it wherever another report already took
                // it.
                r.poNumber = "MULTIPLE4";
                r.multiplePO = true;
                r.transDate = Now;
                receiving::saveReceipt(mine, r, context());
            }
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" / ")));
        // Leaves out record 1, the row inserted above with number 3.
        const Rows numbers = Conn().query("SELECT PONumber, MultiPORecNum FROM tbInvRRHeader WHERE RecordNumber > 1");
        QCOMPARE(numbers.size(), Workstations * Each);
        QSet<QString> seen;
        for (const Row &r : numbers) {
            // The text and the number column must have been changed together.
            QCOMPARE(r.text("PONumber"), "MULTIPLE" + r.text("MultiPORecNum"));
            QVERIFY(Val(r.text("MultiPORecNum")) > 3);
            seen.insert(r.text("MultiPORecNum"));
        }
        // The set drops duplicates, so reaching 4 x 5 = 20 entries proves that no number was given
        // out twice.
        QCOMPARE(seen.size(), Workstations * Each);
    }
};

INV_TEST_MAIN(TestReceivingFromOrders)
#include "tst_receivingfromorders.moc"
