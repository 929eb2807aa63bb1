// The purchase-order save below the entry: the line's procedure reading
// its VAT mark, the save refusing header figures no column holds, and
// order numbers from many workstations at once.

#include "common/concurrent.h"
#include "common/ordersite.h"
#include "common/testdb.h"
#include "common/dbtestmain.h"
#include "platform/db/transaction.h"
#include "platform/procedures/procedures.h"
#include "purchasing/purchaseorder.h"

#include <limits>

using namespace inv;
using ordersite::count;

// Drives the purchase-order save from below the screen, once per database engine and case, and
// judges it by the rows left in the order tables. Each data method supplies rows to the test of
// the same name, which opens a fresh site, runs its writes inside a transaction and then counts
// headers and lines. Two tests call the stored procedures by name with positional arguments, while
// the header-figure test goes through savePurchaseOrder. An empty expected refusal means the save
// must succeed.
class TestOrderSaveProcedures : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each data row, even when a failed check has returned early, so the
    // site is closed here and not at the end of each test.
    void cleanup() { ordersite::close(); }

    // The order line's procedure by name reads its VAT mark strictly: "YY"
    // is refused and stores no line, "Y" and "N" store VAT and none.
    void lineProcedureReadsTheVatMark_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("stored");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "YY") << "YY" << "Conversion failed when converting the value 'YY' to data type bit." << "";
            testdb::newEngineRow(e, "Y") << "Y" << "" << "Y";
            testdb::newEngineRow(e, "N") << "N" << "" << "";
        }
    }
    void lineProcedureReadsTheVatMark()
    {
        QFETCH(QString, mark);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        TESTDB_OPEN(db);
        QVERIFY(ordersite::open(db));
        // The procedure takes its values by position: the mark must stay last, and the other 22
        // are the same for each row, so only the mark can change the outcome.
        const QVariantList args{7, "PW-7", "A1", 2, 10, 1, 0, 0, 0, "01/01/2026", "02/28/2026", 3, 6, 0, "101", 0, "",
                                "", 0, "", 0, 6, mark};
        QString refused;
        try {
            runInTransaction(db, [&] { callProcedure(db, "sp_Inv_SavePODetails", args); });
        } catch (const AppError &e) {
            refused = e.description();
        }
        // The text stays empty when nothing was thrown, so this one comparison covers both an
        // unexpected refusal and a missing one.
        QCOMPARE(refused, refusal);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM tbInvPODetails"), refusal.isEmpty() ? 1 : 0);
        // COALESCE lets a NULL mark compare equal to the empty text expected for "N".
        if (refusal.isEmpty())
            QCOMPARE(db.scalar("SELECT COALESCE(WithVAT, '') FROM tbInvPODetails").toString(), stored);
    }

    // The save itself refuses a header figure no column holds, whoever
    // filled the record, with the figure's name.
    void headerFiguresRefusedBySave_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("refusal");
        // A NaN compares false with every bound, so a plain range check would let it through; the
        // infinities cover both signs.
        const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "discount NaN") << "discount" << nan << "The discount is not a number.";
            testdb::newEngineRow(e, "fixed discount infinite") << "fixed" << inf << "The fixed discount is not a number.";
            testdb::newEngineRow(e, "total cost -infinity") << "total" << -inf << "The total cost is not a number.";
        }
    }
    void headerFiguresRefusedBySave()
    {
        QFETCH(QString, field);
        QFETCH(double, value);
        QFETCH(QString, refusal);
        TESTDB_OPEN(db);
        QVERIFY(ordersite::open(db));
        purchasing::PurchaseOrder order;
        order.supplierCode = "S1";
        order.orderDate = QDate(2026, 3, 2);
        order.locationId = "101";
        order.enteredBy = "U1";
        order.lines.push_back({.itemId = "A1", .units = 2, .packing = 10, .cost = 3});
        // The assignment after this overwrites just one header figure, and any field name other
        // than "discount" or "fixed" lands on the total cost.
        purchasing::fillLineAmounts(order.lines.back());
        (field == "discount" ? order.discount : field == "fixed" ? order.fixedDiscount : order.totalCost) = value;
        try {
            runInTransaction(db, [&] { purchasing::savePurchaseOrder(db, order); });
            // QFAIL leaves the method, so the row counts below are reached only after a refusal.
            QFAIL("saved");
        } catch (const AppError &e) {
            QCOMPARE(e.description(), refusal);
        }
        QCOMPARE(count(db, "SELECT COUNT(*) FROM tbInvPOHeader"), 0);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM tbInvPODetails"), 0);
    }

    // Eight workstations saving 50 new orders each at once: distinct record
    // and order numbers, none lost.
    void manyWorkstationsAtOnce_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("client");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "KRTA") << "KRTA";
            testdb::newEngineRow(engine, "elsewhere") << "";
        }
    }
    void manyWorkstationsAtOnce()
    {
        QFETCH(QString, client);
        TESTDB_OPEN(db);
        QVERIFY(ordersite::open(db, client));
        // Numbering starts from 0, which is why the counter must end at 400 for KRTA: 8 workers
        // times 50 orders.
        testdb::insertRow(db, "ponumnew", {{"POYear", 2026}, {"PONumber", 0}});
        const ConnectionSpec spec = db.spec();
        const QStringList errors = testconcurrent::runAtOnce(8, [&](int n) {
            // Each worker opens its own connection, so the transactions really compete instead of
            // sharing one session.
            Db mine = Db::open(spec);
            for (int i = 0; i < 50; ++i)
                runInTransaction(mine, [&] {
                    // A null record number and "New" ask for a new order; odd workers use location
                    // 101 and even ones 102, so both compete for numbers.
                    const Rows out = callProcedure(mine, "sp_Inv_SavePOHeader",
                                                   {QVariant(), "New", "S1", QDate(2026, 3, 2), n % 2 ? "101" : "102", "", "",
                                                    QDate(2026, 3, 2), 1.0, "", 0, QDate(2026, 4, 2), "", 0, 0, 0, 0, 0, 0, 0, "", "U1"});
                    // The line takes its record and order number from the header's result row,
                    // within the same transaction, so both are committed together.
                    callProcedure(mine, "sp_Inv_SavePODetails",
                                  {out.first().integer("@intRecordNumber"), out.first().text("@tempPONumber"), "A1", 1, 1, 0, 0,
                                   0, 0, "", "", 1, 1, 0, "101", 0, "", "", 0, "", 0, 1, ""});
                });
        });
        // Checked before the counts so that a worker's own error is reported, not just a total
        // that falls short.
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" / ")));
        QCOMPARE(count(db, "SELECT COUNT(*) FROM tbInvPOHeader"), 400);
        // Two orders sharing a number would still give 400 headers, but only 399 distinct numbers.
        QCOMPARE(count(db, "SELECT COUNT(DISTINCT PONumber) FROM tbInvPOHeader"), 400);
        QCOMPARE(count(db, "SELECT COUNT(DISTINCT RecordNumber) FROM tbInvPODetails"), 400);
        if (client == "KRTA")
            QCOMPARE(count(db, "SELECT PONumber FROM ponumnew"), 400);
    }
};

INV_DB_TEST_MAIN(TestOrderSaveProcedures)
#include "tst_ordersaveprocedures.moc"
