// Purchase-order statuses as receiving and purchasing change them, on both
// engines: the header decided under its lock when two receipts of one order
// post at once, an order edited while its receipt posts, the edit save's
// claim of its header and its refusal to change lines receiving has taken,
// back orders in the header and the list, a correction re-opening the
// order, the re-order of a back order, a released back order, and KRTA's
// order numbers taken from its preview.

#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "common/concurrent.h"
#include "common/gridtyping.h"
#include "common/modal.h"
#include "common/orderentry.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/db/transaction.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "platform/procedures/procedures.h"
#include "purchasing/frmPODetails.h"
#include "purchasing/frmPOHeader.h"
#include "purchasing/pocolumns.h"
#include "purchasing/purchaseorderentry.h"
#include "receiving/rrposting.h"
#include "receiving/rrsave.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <memory>
#include <barrier>

using namespace inv;
using modInventory::Conn;
using receiving::PostOutcome;
using receiving::Receipt;
namespace L = purchasing::line;

namespace {

const receiving::PostingContext Ctx{QStringLiteral("U1")};
const QString Loc = QStringLiteral("10");
const QString Processed = QStringLiteral("P.O. can not be changed because it has been processed.");
const QString Gone = QStringLiteral("This document was deleted on another workstation; nothing was saved.");

// Location 10 of user U1, supplier 7, items 01001 to 01003 kept there with
// packing 10; the site `client`.
void seed(Db &db, const QString &client = {})
{
    testdb::insertRow(db, "tbHospitalInfo", {{"Company", "H"}, {"ClientName", client}});
    db.exec("INSERT INTO tbInvLocation (LocationID, Location, Status, IsWareHouse, isDispensingArea, RRPrefix, POPrefix, AllowOrder) "
            "VALUES ('10', 'PHARMACY', 'A', 1, 0, 'RR', 'PW', 1)");
    db.exec("INSERT INTO tbInvSupplier (SupplierID, SupplierName, Status) VALUES ('7', 'ACME', 'A')");
    for (const char *item : {"01001", "01002", "01003"}) {
        testdb::insertRow(db, "tbInvMaster", {{"ItemID", item}, {"ItemName", QStringLiteral("ITEM ") + item}, {"ItemDesc", "TAB"},
                                              {"Packing", 10}, {"AverageCost", 1}, {"SupplierID", "7"}});
        testdb::insertRow(db, "tbInvent", {{"LocationID", Loc}, {"ItemID", item}, {"OnHand", 0}, {"ADSStock", 0}, {"AverageCost", 1}});
    }
    testdb::giveLocations(db, "U1", {Loc});
}

bool signIn(Db &db, const QString &client = {})
{
    if (!signedin::signInTestUser(db))
        return false;
    testdb::giveLocations(Conn(), "U1", {Loc});
    modInventory::ClientName = client;
    modInventory::DefaultLocation = Loc;
    modInventory::InventoryTypeAccess = "A";
    modInventory::ServerDate = QDateTime(QDate(2026, 3, 2), QTime(10, 30));
    modInventory::isPOEntered = false;
    return true;
}

struct OrderLine {
    QString item;
    double packs;
    double cost;
    double discount = 0;
    double addDiscount = 0;
};

// Order `record` ("PO-<record>") of supplier 7 at location 10, 'U', its
// lines in sequence from 1 with packing 10, as the order save stores them.
void insertOrder(Db &db, int record, const QList<OrderLine> &lines)
{
    const QString number = QStringLiteral("PO-%1").arg(record);
    testdb::insertRow(db, "tbInvPOHeader", {{"RecordNumber", record}, {"PONumber", number}, {"SupplierID", "7"}, {"LocationID", Loc},
                                            {"OrderDate", QDateTime(QDate(2026, 3, 2), QTime())}, {"OrderStatus", "U"}});
    int sequence = 0;
    for (const OrderLine &l : lines) {
        const double amount = roundToScale(l.packs * l.cost, 4);
        testdb::insertRow(db, "tbInvPODetails",
                          {{"RecordNumber", record}, {"SequenceNumber", ++sequence}, {"PONumber", number}, {"ItemID", l.item},
                           {"Quantity", l.packs}, {"Packing", 10}, {"ListCost", l.cost}, {"Amount", amount},
                           {"Discount", l.discount}, {"AddDiscount", l.addDiscount},
                           {"NetAmount", roundToScale(amount - amount * l.discount / 100 - l.addDiscount, 4)},
                           {"LocationID", Loc}, {"OrderStatus", "U"}});
    }
}

receiving::ReceiptLine rrLine(const QString &item, double packs, int order)
{
    receiving::ReceiptLine l;
    l.itemId = item;
    l.listCost = 10;
    l.packing = 10;
    l.quantity = packs;
    l.totalCost = packs * 10;
    l.netCost = 1;
    l.poRecordNumber = order;
    l.poNumber = QStringLiteral("PO-%1").arg(order);
    return l;
}

// A receipt of order `order` (a correction of the posted receipt
// `corrects`).
Receipt receiptOf(int order, const QVector<receiving::ReceiptLine> &lines, qint32 corrects = 0)
{
    Receipt r;
    r.locationId = Loc;
    r.supplierCode = "7";
    r.docNum = QStringLiteral("INV-%1").arg(order);
    r.poNumber = QStringLiteral("PO-%1").arg(order);
    r.poRecordNumber = order;
    r.transDate = QDateTime(QDate(2026, 3, 3), QTime(9, 0));
    r.lines = lines;
    r.correction = corrects != 0;
    r.correctedRecordNumber = corrects;
    return r;
}

// The receipt saved as the receiving screen saves it: its lines hold their
// order lines ('X').
qint32 savedReceipt(Db &db, int order, const QVector<receiving::ReceiptLine> &lines, qint32 corrects = 0)
{
    Receipt r = receiptOf(order, lines, corrects);
    receiving::saveReceipt(db, r, Ctx);
    return r.recordNumber;
}

qint32 postedReceipt(Db &db, int order, const QVector<receiving::ReceiptLine> &lines, qint32 corrects = 0)
{
    const qint32 record = savedReceipt(db, order, lines, corrects);
    if (receiving::postDocument(db, record, Ctx) != PostOutcome::Posted)
        throw AppError(0, "test", QStringLiteral("receipt %1 not posted").arg(record));
    return record;
}

QString headerStatus(Db &db, int order)
{
    return db.scalar("SELECT OrderStatus FROM tbInvPOHeader WHERE RecordNumber = ?", {order}).toString();
}

// Each line as "item status back-order quantity", in sequence.
QStringList lineStates(Db &db, int order)
{
    QStringList out;
    for (const Row &r : db.query("SELECT ItemID, OrderStatus, BackOrder, Quantity FROM tbInvPODetails WHERE RecordNumber = ? "
                                 "ORDER BY SequenceNumber",
                                 {order}))
        out << QStringLiteral("%1 %2 %3 %4").arg(r.text("ItemID"), r.text("OrderStatus")).arg(r.number("BackOrder")).arg(r.number("Quantity"));
    return out;
}

// The order entry as the screen holds a saved order: its lines listed.
struct Entry : testorder::OrderEntry {
    explicit Entry(int record, bool rePO = false) : OrderEntry(record, rePO)
    {
        po.header.poNumber = rePO ? QStringLiteral("New") : QStringLiteral("PO-%1").arg(record);
        po.header.supplierCode = "7";
        po.header.orderDate = QDate(2026, 3, 2);
        po.header.locationId = Loc;
        po.header.rivDate = QDate(2026, 3, 2);
        po.header.cancelDate = QDate(2026, 4, 30);
        if (!po.ListForOrders())
            qWarning("no lines listed");
        po.LoadFreeGoods();
    }
    int row(const QString &item) const
    {
        for (int r = 1; r < lines.Rows(); ++r)
            if (lines.TextMatrix(r, L::Code) == item)
                return r;
        return -1;
    }
    void setUnits(const QString &item, const QString &units)
    {
        const int r = row(item);
        lines.setTextMatrix(r, L::Units, units);
        const QString total = Format(Val(units) * Val(lines.TextMatrix(r, L::Cost)), "#########0.0000");
        lines.setTextMatrix(r, L::Total, total);
        lines.setTextMatrix(r, L::NetTotal, total);
    }
    void drop(const QString &item) { lines.setTextMatrix(row(item), L::Mark, QString()); }
    purchasing::SavedOrder saved;
    // Saved with the print question answered No; the refusal and the
    // messages shown.
    bool save(QStringList *shown = nullptr)
    {
        testdb::MessageLog log(QMessageBox::No);
        QString refusal;
        saved = OrderEntry::save(&refusal);
        if (shown)
            *shown = (refusal.isEmpty() ? QStringList{} : QStringList{refusal}) + log.texts();
        return saved.recordNumber != 0;
    }
};

// Answers each message in turn, keeping the texts.
struct Answers {
    QStringList texts;
    QList<QMessageBox::StandardButton> answers;
    explicit Answers(QList<QMessageBox::StandardButton> a) : answers(std::move(a))
    {
        inv::setMessageInterceptor([this](const ShownMessage &m) {
            texts << m.text;
            return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
        });
    }
    ~Answers() { inv::setMessageInterceptor({}); }
};

frmPOHeader *orderList(frmInvMain &main)
{
    for (QMdiSubWindow *sub : main.mdiArea()->subWindowList())
        if (auto *list = qobject_cast<frmPOHeader *>(sub->widget()))
            return list;
    return nullptr;
}

}  // namespace

class TestOrderStatus : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { signedin::signOut(); }

    // Two receipts, one for each line of an order, posted at once from two
    // workstations, pair after pair: each posting decides the header on the
    // other's committed line, so every order ends complete.
    void twoReceiptsOfOneOrderAtOnce_data() { testdb::addEngineRows(); }
    void twoReceiptsOfOneOrderAtOnce()
    {
        TESTDB_OPEN(db);
        seed(db);
        const int pairs = db.engine() == Engine::PostgreSQL ? 300 : 30;
        QVector<std::array<qint32, 2>> receipts;
        runInTransaction(db, [&] {
            for (int order = 1; order <= pairs; ++order)
                insertOrder(db, order, {{"01001", 5, 12.5}, {"01002", 3, 4}});
        });
        for (int order = 1; order <= pairs; ++order)
            receipts.append({savedReceipt(db, order, {rrLine("01001", 5, order)}), savedReceipt(db, order, {rrLine("01002", 3, order)})});
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvPODetails WHERE OrderStatus = 'X'").toInt(), 2 * pairs);

        std::barrier together(2);
        QElapsedTimer clock;
        clock.start();
        const QStringList errors = testconcurrent::runAtOnce(2, [&](int n) {
            Db mine = Db::open(db.spec());
            for (int i = 0; i < pairs; ++i) {
                together.arrive_and_wait();
                try {
                    if (receiving::postDocument(mine, receipts[i][n], Ctx) != PostOutcome::Posted)
                        throw AppError(0, "test", QStringLiteral("receipt %1 not posted").arg(receipts[i][n]));
                } catch (...) {
                    together.arrive_and_drop();
                    throw;
                }
            }
        });
        qInfo("%d pairs posted in %lld ms", pairs, clock.elapsed());
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" / ")));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvPODetails WHERE OrderStatus = 'P'").toInt(), 2 * pairs);
        const QString open = db.scalar("SELECT COUNT(*) FROM tbInvPOHeader WHERE OrderStatus <> 'P'").toString();
        QCOMPARE(open + " of " + QString::number(pairs) + " orders not complete", "0 of " + QString::number(pairs) + " orders not complete");
    }

    // An order open on one workstation is saved while another posts the
    // receipt of its first line, both started together, round after round:
    // either the save comes first (the held line kept as it is, the other
    // line changed) or it is refused because the order has been processed;
    // the received line is never held again.
    void orderEditsRacingTheirReceipts_data() { testdb::addEngineRows(); }
    void orderEditsRacingTheirReceipts()
    {
        TESTDB_OPEN(db);
        seed(db);
        QVERIFY(signIn(db));
        const int rounds = db.engine() == Engine::PostgreSQL ? 20 : 5;
        int savedFirst = 0, refused = 0;
        for (int order = 1; order <= rounds; ++order) {
            insertOrder(db, order, {{"01001", 5, 12.5}, {"01002", 3, 4}});
            const qint32 receipt = savedReceipt(db, order, {rrLine("01001", 5, order)});
            Entry edit(order);
            edit.setUnits("01002", "4");
            QSemaphore ready, start;
            std::atomic<bool> posted = false;
            std::unique_ptr<QThread> other(QThread::create([&] {
                Db mine = Db::open(db.spec());
                ready.release();
                start.acquire();
                posted = receiving::postDocument(mine, receipt, Ctx) == PostOutcome::Posted;
            }));
            other->start();
            ready.acquire();
            start.release();
            QStringList shown;
            const bool saved = edit.save(&shown);
            other->wait();
            QVERIFY(posted);
            QCOMPARE(lineStates(db, order), QStringList({"01001 P 0 5", QString("01002 U 0 ") + (saved ? "4" : "3")}));
            QCOMPARE(headerStatus(db, order), QString("B"));
            if (saved)
                ++savedFirst;
            else
                QCOMPARE(shown.value(0), Processed);
            refused += saved ? 0 : 1;
        }
        qInfo("%d saved before the posting, %d refused after it", savedFirst, refused);
    }

    // The save of an order comes while the posting of its receipt has
    // marked the received line and not yet committed (held there by the
    // test): the save waits for the posting, then is refused; the line
    // stays received.
    void orderSavedWhileItsReceiptPosts_data() { testdb::addEngineRows(); }
    void orderSavedWhileItsReceiptPosts()
    {
        TESTDB_OPEN(db);
        if (db.engine() != Engine::PostgreSQL)
            QSKIP("SQLite's writer holds the whole database from the transaction's start: the save waits before it reads.");
        seed(db);
        QVERIFY(signIn(db));
        insertOrder(db, 1, {{"01001", 5, 12.5}, {"01002", 3, 4}});
        const qint32 receipt = savedReceipt(db, 1, {rrLine("01001", 5, 1)});
        Entry edit(1);
        edit.setUnits("01002", "4");
        QSemaphore marked, go;
        receiving::PostingStepHook holdBeforeTheNumber(receiving::PostingStep::ReportNumber, [&] {
            marked.release();
            go.acquire();
        });
        std::atomic<bool> posted = false, saveWaited = false;
        std::unique_ptr<QThread> poster(QThread::create([&] {
            Db mine = Db::open(db.spec());
            posted = receiving::postDocument(mine, receipt, Ctx) == PostOutcome::Posted;
        }));
        poster->start();
        marked.acquire();
        // Lets the posting commit once the save waits for one of its locks.
        std::unique_ptr<QThread> watcher(QThread::create([&] {
            Db watching = Db::open(db.spec());
            QElapsedTimer waited;
            waited.start();
            while (!saveWaited && waited.elapsed() < 20000) {
                saveWaited = watching.scalar("SELECT COUNT(*) FROM pg_locks WHERE NOT granted").toInt() > 0;
                QThread::yieldCurrentThread();
            }
            go.release();
        }));
        watcher->start();
        QStringList shown;
        const bool saved = edit.save(&shown);
        watcher->wait();
        poster->wait();
        QVERIFY(posted);
        QVERIFY(saveWaited);
        QVERIFY(!saved);
        QCOMPARE(shown.value(0), Processed);
        QCOMPARE(lineStates(db, 1), QStringList({"01001 P 0 5", "01002 U 0 3"}));
        QCOMPARE(headerStatus(db, 1), QString("B"));
    }

    // The edit save claims its header first: an order processed or deleted
    // since the screen opened is refused before any line is touched, with
    // its own text; a line that a receipt holds may stay as it is, but
    // changing or dropping it is refused.
    void editSaveClaimsItsHeader_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("lines");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "received whole") << "receive all" << "units of 01002" << Processed
                                                      << QStringList{"01001 P 0 5", "01002 P 0 3"};
            testdb::newEngineRow(e, "received in part") << "receive 01001" << "units of 01002" << Processed
                                                        << QStringList{"01001 P 0 5", "01002 U 0 3"};
            testdb::newEngineRow(e, "deleted") << "delete" << "units of 01002" << Gone << QStringList{};
            testdb::newEngineRow(e, "held line changed") << "hold 01001" << "units of 01001" << Processed
                                                         << QStringList{"01001 X 0 5", "01002 U 0 3"};
            testdb::newEngineRow(e, "held line dropped") << "hold 01001" << "drop 01001" << Processed
                                                         << QStringList{"01001 X 0 5", "01002 U 0 3"};
            testdb::newEngineRow(e, "held line kept") << "hold 01001" << "units of 01002" << ""
                                                      << QStringList{"01001 X 0 5", "01002 U 0 4"};
            testdb::newEngineRow(e, "open line dropped") << "" << "drop 01002" << "" << QStringList{"01001 U 0 5"};
        }
    }
    void editSaveClaimsItsHeader()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, edit);
        QFETCH(QString, message);
        QFETCH(QStringList, lines);
        TESTDB_OPEN(db);
        seed(db);
        QVERIFY(signIn(db));
        insertOrder(db, 1, {{"01001", 5, 12.5}, {"01002", 3, 4}});
        db.exec("UPDATE tbInvPOHeader SET Remarks = 'AS SAVED' WHERE RecordNumber = 1");
        Entry e(1);
        e.po.header.remarks = "EDITED";
        if (meanwhile == "receive all")
            postedReceipt(db, 1, {rrLine("01001", 5, 1), rrLine("01002", 3, 1)});
        else if (meanwhile == "receive 01001")
            postedReceipt(db, 1, {rrLine("01001", 5, 1)});
        else if (meanwhile == "hold 01001")
            savedReceipt(db, 1, {rrLine("01001", 5, 1)});
        else if (meanwhile == "delete")
            runInTransaction(db, [&] { purchasing::deleteUnprocessedOrder(db, 1); });
        const QString status = headerStatus(db, 1);
        if (edit.startsWith("units of "))
            e.setUnits(edit.mid(9), "4");
        else
            e.drop(edit.mid(5));
        QStringList shown;
        const bool saved = e.save(&shown);
        QCOMPARE(saved, message.isEmpty());
        QCOMPARE(shown.value(0), message.isEmpty() ? QString("Do you want to print Purchase Order?") : message);
        QCOMPARE(lineStates(db, 1), lines);
        QCOMPARE(headerStatus(db, 1), status);
        QCOMPARE(db.scalar("SELECT Remarks FROM tbInvPOHeader WHERE RecordNumber = 1").toString(),
                 meanwhile == "delete" ? QString() : saved ? QString("EDITED") : QString("AS SAVED"));
    }

    // A partly received order is "with Back Order" in the list (cyan), can
    // no longer be deleted and opens for viewing only; the rest of it makes
    // it complete (red).
    void backOrderInTheList_data() { testdb::addEngineRows(); }
    void backOrderInTheList()
    {
        TESTDB_OPEN(db);
        seed(db);
        QVERIFY(signIn(db));
        modInventory::Rights.isPOTransaction = modInventory::Rights.isPODelete = true;
        insertOrder(db, 1, {{"01001", 5, 12.5}, {"01002", 3, 4}});
        insertOrder(db, 2, {{"01003", 1, 1}});
        postedReceipt(db, 1, {rrLine("01001", 5, 1), rrLine("01002", 1, 1)});
        QCOMPARE(lineStates(db, 1), QStringList({"01001 P 0 5", "01002 B 2 3"}));
        QCOMPARE(headerStatus(db, 1), QString("B"));

        frmInvMain main;
        main.show();
        main.RunCommand("mnuPO");
        frmPOHeader *list = orderList(main);
        QVERIFY(list);
        ListGrid *grid = list->grid();
        QTRY_COMPARE(grid->rows(), 3);   // both still to receive: "CLEAR Complete/Back Orders" lists 'U' and 'B'
        const int row = grid->text(1, 4) == "PO-1" ? 1 : 2;
        QCOMPARE(grid->text(row, 10), QString("B"));
        QCOMPARE(grid->cellBackColor(row, 0), QColor(0, 255, 255));
        QCOMPARE(grid->cellBackColor(3 - row, 0), QColor(0, 255, 0));
        grid->setCurrentCell(row, 1);
        QVERIFY(!list->button(4)->isEnabled());

        auto *entry = static_cast<frmPODetails *>(inv::form("frmPODetails"));
        {
            const auto viewed = testmodal::whenShown(entry, [entry] {
                QCOMPARE(entry->OrderStatus, QString("B"));
                QVERIFY(!entry->cmdProcess->isEnabled());
                QTest::keyClick(entry, Qt::Key_Escape);
            });
            list->button(1)->click();
        }
        postedReceipt(db, 1, {rrLine("01002", 2, 1)});
        list->check("chkClear")->click();   // all orders
        QCOMPARE(grid->cellBackColor(grid->text(1, 4) == "PO-1" ? 1 : 2, 0), QColor(255, 0, 0));
        QCOMPARE(headerStatus(db, 1), QString("P"));
    }

    // A correction of a complete order's receipt owes packs again: the line
    // and the header are back-ordered, the order is offered for a re-order
    // and for receiving, and receiving the packs completes it again.
    void correctionReopensTheOrder_data() { testdb::addEngineRows(); }
    void correctionReopensTheOrder()
    {
        TESTDB_OPEN(db);
        seed(db);
        QVERIFY(signIn(db));
        insertOrder(db, 1, {{"01001", 5, 12.5}, {"01002", 3, 4}});
        const qint32 received = postedReceipt(db, 1, {rrLine("01001", 5, 1), rrLine("01002", 3, 1)});
        QCOMPARE(headerStatus(db, 1), QString("P"));
        postedReceipt(db, 1, {rrLine("01001", 2, 1)}, received);
        QCOMPARE(lineStates(db, 1), QStringList({"01001 B 2 5", "01002 P 0 3"}));
        QCOMPARE(headerStatus(db, 1), QString("B"));
        QStringList reOrders;
        for (const Row &r : callProcedure(Conn(), "sp_Inv_ListforRePO", {"U1"}))
            reOrders << r.text("P.O. #");
        QCOMPARE(reOrders, QStringList{"PO-1"});
        QCOMPARE(callProcedure(Conn(), "sp_Inv_ListPOItems", {1, Loc}).size(), 1);
        postedReceipt(db, 1, {rrLine("01001", 2, 1)});
        QCOMPARE(lineStates(db, 1), QStringList({"01001 P 0 5", "01002 P 0 3"}));
        QCOMPARE(headerStatus(db, 1), QString("P"));
    }

    // A receipt that held a back-ordered line and is deleted (or drops the
    // line) gives it back as a back order: the owed packs, not the whole
    // order, are offered again.
    void releasedBackOrderStaysBackOrdered_data() { testdb::addEngineRows(); }
    void releasedBackOrderStaysBackOrdered()
    {
        TESTDB_OPEN(db);
        seed(db);
        QVERIFY(signIn(db));
        insertOrder(db, 1, {{"01001", 5, 12.5}});
        postedReceipt(db, 1, {rrLine("01001", 3, 1)});
        const qint32 pending = savedReceipt(db, 1, {rrLine("01001", 2, 1)});
        QCOMPARE(lineStates(db, 1), QStringList{"01001 X 2 5"});
        receiving::deleteDocument(db, pending, Ctx);
        QCOMPARE(lineStates(db, 1), QStringList{"01001 B 2 5"});
        Receipt held = receiptOf(1, {rrLine("01001", 2, 1)});
        receiving::saveReceipt(db, held, Ctx);
        QCOMPARE(lineStates(db, 1), QStringList{"01001 X 2 5"});
        held.lines[0].dropped = true;
        receiving::saveReceipt(db, held, Ctx);
        QCOMPARE(lineStates(db, 1), QStringList{"01001 B 2 5"});
        const Rows offered = callProcedure(Conn(), "sp_Inv_ListPOItems", {1, Loc});
        QCOMPARE(offered.size(), 1);
        QCOMPARE(offered.first().number("Quantity"), 2.0);
    }

    // A re-order of a back order: its line's net is that of the packs still
    // owed (4 packs of 12.50 less 5 %: 47.50, not the old line's 118.75),
    // with the old line's fixed-discount share in proportion.
    void reOrderNet_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<double>("addDiscount");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("share");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "discount only") << 0.0 << "47.5000" << "0.0000";
            testdb::newEngineRow(e, "with a fixed-discount share") << 10.0 << "43.5000" << "4.0000";
        }
    }
    void reOrderNet()
    {
        QFETCH(double, addDiscount);
        QFETCH(QString, net);
        QFETCH(QString, share);
        TESTDB_OPEN(db);
        seed(db);
        QVERIFY(signIn(db));
        insertOrder(db, 1, {{"01001", 10, 12.5, 5, addDiscount}});
        postedReceipt(db, 1, {rrLine("01001", 6, 1)});
        QCOMPARE(lineStates(db, 1), QStringList{"01001 B 4 10"});
        Entry re(1, true);
        QCOMPARE(re.lines.Rows(), 2);
        QCOMPARE(re.lines.TextMatrix(1, L::Units), QString("4.00"));
        QCOMPARE(re.lines.TextMatrix(1, L::Total), QString("50.0000"));
        QCOMPARE(re.lines.TextMatrix(1, L::NetTotal), net);
        QCOMPARE(re.lines.TextMatrix(1, L::AddDiscount), share);
        QVERIFY(re.save());
        const Row l = db.queryRow("SELECT Quantity, Amount, NetAmount, AddDiscount FROM tbInvPODetails WHERE RecordNumber = ?",
                                  {re.saved.recordNumber});
        QCOMPARE(l.number("Quantity"), 4.0);
        QCOMPARE(l.number("Amount"), 50.0);
        QCOMPARE(l.number("NetAmount"), Val(net));
        QCOMPARE(l.number("AddDiscount"), Val(share));
        QCOMPARE(db.scalar("SELECT RePONumber FROM tbInvPODetails WHERE RecordNumber = 1").toInt(), re.saved.recordNumber);
    }

    // At KRTA the entry previews ponumnew's next number and the save keeps
    // it: ponumnew moves on with it, so a second new order previews and
    // saves the number after it. The list opens the entry each time; the
    // first one is closed half-typed.
    void krtaOrdersOneAfterAnother_data() { testdb::addEngineRows(); }
    void krtaOrdersOneAfterAnother()
    {
        TESTDB_OPEN(db);
        seed(db, "KRTA");
        QVERIFY(signIn(db, "KRTA"));
        modInventory::Rights.isPOTransaction = true;
        testdb::insertRow(db, "ponumnew", {{"POYear", 2026}, {"PONumber", 41}});
        frmInvMain main;
        main.show();
        main.RunCommand("mnuPO");
        frmPOHeader *list = orderList(main);
        QVERIFY(list);
        auto *entry = static_cast<frmPODetails *>(inv::form("frmPODetails"));
        const auto newOrder = [&](const QString &item, bool finish) {
            QString previewed;
            const auto typed = testmodal::whenShown(entry, [&] {
                previewed = entry->txtPONumber->text();
                entry->txtSupplierCode->setText("7");
                QTest::keyClick(entry->txtSupplierCode, Qt::Key_Return);
                entry->cmdAdd->click();
                gridtyping::typeIntoCell(entry->grid(), 1, L::Code, item);
                gridtyping::typeIntoCell(entry->grid(), 1, L::Units, "2");
                if (!finish) {
                    QTest::keyClick(entry, Qt::Key_Escape);
                    return;
                }
                Answers answers({QMessageBox::Yes, QMessageBox::No});
                entry->cmdProcess->click();
                QCOMPARE(answers.texts, QStringList({"Are you sure the entries are correct?", "Do you want to print Purchase Order?"}));
            });
            list->button(0)->click();
            return previewed;
        };
        QCOMPARE(newOrder("01001", false), QString("2026-00042"));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvPOHeader").toInt(), 0);
        QCOMPARE(newOrder("01001", true), QString("2026-00042"));
        QCOMPARE(newOrder("01002", true), QString("2026-00043"));
        QStringList saved;
        for (const Row &r : db.query("SELECT h.PONumber, d.ItemID FROM tbInvPOHeader h JOIN tbInvPODetails d ON d.RecordNumber = h.RecordNumber "
                                     "ORDER BY h.RecordNumber"))
            saved << r.text("PONumber") + " " + r.text("ItemID");
        QCOMPARE(saved, QStringList({"2026-00042 01001", "2026-00043 01002"}));
        QCOMPARE(db.scalar("SELECT PONumber FROM ponumnew").toInt(), 43);
    }
};

INV_TEST_MAIN(TestOrderStatus)
#include "tst_orderstatus.moc"
