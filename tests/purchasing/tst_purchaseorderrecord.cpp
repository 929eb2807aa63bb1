// The purchase-order header record receiving reads: when it queries, what a
// load keeps and resets, its linked supplier and terms, and a failed load
// leaving it as it was.

#include "app/modInventory.h"
#include "common/dataclass.h"
#include "common/testdb.h"
#include "common/dbtestmain.h"
#include "platform/procedures/procedures.h"
#include "purchasing/clsPurchaseOrder.h"
#include "suppliers_locations/clsSupplier.h"
#include "suppliers_locations/clsTerms.h"

#include <QRegularExpression>

using namespace inv;

namespace {

// Orders "PO-1" (record 1, S1, terms 5, status B), "PO-2" (record 2, S2,
// terms 6) and "PO-40000" (record 40,000), all at location 101.
void seedOrders(Db &db)
{
    // The two suppliers and the two terms differ in name, so a test can tell from the text alone
    // whose row a linked record was read from.
    testdb::insertRow(db, "tbInvSupplier", {{"SupplierID", "S1"}, {"SupplierName", "ALPHA DRUG"}, {"Status", "A"}});
    testdb::insertRow(db, "tbInvSupplier", {{"SupplierID", "S2"}, {"SupplierName", "BETA MEDICAL"}, {"Status", "A"}});
    testdb::insertRow(db, "tbInvTerms", {{"TermsID", 5}, {"Terms", "30 DAYS"}, {"NoDays", 30}, {"Status", "A"}});
    testdb::insertRow(db, "tbInvTerms", {{"TermsID", 6}, {"Terms", "60 DAYS"}, {"NoDays", 60}, {"Status", "A"}});
    // Every text is built from the record number, so order(40000, ...) yields PO-40000, RIV-40000,
    // E40000 and INV-40000, and a value left over from another order shows up at once. The amount
    // has five decimals on purpose, to make the rounding to four visible.
    const auto order = [&](int record, const char *supplier, int terms, const char *status) {
        testdb::insertRow(db, "tbInvPOHeader",
                          {{"RecordNumber", record}, {"PONumber", QStringLiteral("PO-%1").arg(record)},
                           {"SupplierID", supplier}, {"LocationID", "101"}, {"TermsID", terms},
                           {"OrderDate", QDateTime(QDate(2026, 3, 2), QTime(9, 30))},
                           {"CancelDate", QDateTime(QDate(2026, 4, 2), QTime(0, 0))},
                           {"RIVNumber", QStringLiteral("RIV-%1").arg(record)},
                           {"RIVDate", QDateTime(QDate(2026, 2, 27), QTime(0, 0))},
                           {"Requisitioner", QStringLiteral("E%1").arg(record)}, {"TotalCost", 1234.56785},
                           {"Remarks", "URGENT"}, {"InvoiceNumber", QStringLiteral("INV-%1").arg(record)},
                           {"OrderStatus", status}});
    };
    order(1, "S1", 5, "B");
    order(2, "S2", 6, "U");
    // 40,000 is above 32,767, the largest signed 16-bit number, so a record number squeezed
    // through a 16-bit type would come out wrong.
    order(40000, "S1", 5, "U");
}

// Counts the record's look-ups; each answers with the order's row as the
// procedure gives it, `nullColumn` (when set) as Null.
struct CountedSearch {
    // Raised before the query runs, so a look-up whose row then makes the load fail is counted
    // too.
    int calls = 0;
    QStringList numbers;
    // Read afresh at each call, so a test can let one load succeed and spoil the next by setting
    // it in between.
    QString nullColumn;
    // The lambda holds `this`, so the struct has to stay where it was built while the override is
    // in use. Being declared last, the override is destroyed before the fields its lambda writes
    // to.
    ProcedureOverride replaced{QStringLiteral("sp_Inv_SearchPOHeader"), [this](Db &db, const ProcArgs &args) {
        ++calls;
        numbers << args.text(1);
        QStringList columns{"RecordNumber", "PONumber AS \"PO #\"", "OrderDate AS \"PO Date\"", "CancelDate",
                            "OrderStatus", "SupplierID", "TermsID", "TotalCost AS \"Amount\"", "Remarks",
                            "Requisitioner", "RIVNumber AS \"RIV #\"", "RIVDate AS \"RIV Date\"", "InvoiceNumber"};
        // The pattern is anchored at both ends, so just an entry that is the bare name is
        // replaced: "Remarks" matches, while an entry with an alias, such as the one for
        // TotalCost, would not. The Null keeps the column's name, so the row has the same shape as
        // before.
        if (!nullColumn.isEmpty())
            columns.replaceInStrings(QRegularExpression(QStringLiteral("^") + nullColumn + QStringLiteral("$")),
                                     QStringLiteral("CAST(NULL AS TEXT) AS ") + nullColumn);
        return db.query(QStringLiteral("SELECT %1 FROM tbInvPOHeader WHERE PONumber = ? AND LocationID = ?")
                            .arg(columns.join(QStringLiteral(", "))),
                        {args.text(1), args.text(2)});
    }};
};

}  // namespace

// Each test opens a database per engine, seeds the same three orders and drives a clsPurchaseOrder
// through its connection. Where the number of look-ups matters, a CountedSearch stands in for the
// search procedure and must be created before the first load; the other tests run the real
// procedure. The checks then read the record's public members, which carry state from one load to
// the next.
class TestPurchaseOrderRecord : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { testdb::dropDatabasesMade(); }

    // Two requests in a row: the second's answer, how many look-ups both
    // made, and what the record then holds.
    void requests_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("first");   // a null text: no first request
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("secondLocation");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("calls");
        QTest::addColumn<QString>("poNumber");
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("rivNumber");
        for (const QString &engine : testdb::engines()) {
            // The first number is a null QString, not an empty one, which is how the test body
            // knows to skip the first load. "U" is therefore the status of a record that has
            // loaded nothing.
            testdb::newEngineRow(engine, "empty number on a new record")
                << QString() << "" << "101" << false << 0 << "" << 0 << "U" << "";
            // The request is compared with the number held and the location plays no part: no
            // order exists at 999, yet the answer is true with the one look-up of the first load.
            testdb::newEngineRow(engine, "same number at another location")
                << "PO-1" << "PO-1" << "999" << true << 1 << "PO-1" << 1 << "B" << "RIV-1";
            // The failed look-up clears the number and puts the status back to "U", but the record
            // number 1 and RIV-1 of the first order stay.
            testdb::newEngineRow(engine, "unknown number: partly reset")
                << "PO-1" << "NOPE" << "101" << false << 2 << "" << 1 << "U" << "RIV-1";
            // An empty number is answered without a look-up, so the count stays at 1, but the same
            // members are reset as for an unknown number.
            testdb::newEngineRow(engine, "empty number after a load: partly reset")
                << "PO-1" << "" << "101" << false << 1 << "" << 1 << "U" << "RIV-1";
            // The request is compared as typed: " PO-1 " differs from the held "PO-1", so the
            // second load queries again.
            testdb::newEngineRow(engine, "padded number queried each time")
                << " PO-1 " << " PO-1 " << "101" << true << 2 << "PO-1" << 1 << "B" << "RIV-1";
            // What the record holds is the number from the row, not the padded text of the
            // request, so a plain "PO-1" matches and needs no second look-up.
            testdb::newEngineRow(engine, "stored form kept after a padded request")
                << " PO-1 " << "PO-1" << "101" << true << 1 << "PO-1" << 1 << "B" << "RIV-1";
            testdb::newEngineRow(engine, "another order replaces the first")
                << "PO-1" << "PO-40000" << "101" << true << 2 << "PO-40000" << 40000 << "U" << "RIV-40000";
        }
    }
    void requests()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, secondLocation);
        TESTDB_OPEN(db);
        seedOrders(db);
        CountedSearch search;
        clsPurchaseOrder po;
        po.ActiveConnection = &db;
        if (!first.isNull())
            QVERIFY(po.LoadPurchaseOrder(first, QStringLiteral("101")));
        QTEST(po.LoadPurchaseOrder(second, secondLocation), "result");
        // The count covers both requests, so 1 after two loads means the second was answered from
        // what the record held.
        QTEST(search.calls, "calls");
        QTEST(po.PONumber, "poNumber");
        QTEST(int(po.RecordNumber), "record");
        QTEST(po.OrderStatus, "status");
        QTEST(po.RIVNumber, "rivNumber");
        for (const QString &n : search.numbers)
            QCOMPARE(n, n.trimmed());  // the look-up gets the number trimmed
        QFETCH(bool, result);
        // These members are reset on both ways to a false answer, the empty number and the unknown
        // one. Terms are checked through the accessor, so a linked record of the earlier order
        // must not linger.
        if (!result) {
            QCOMPARE(po.Invoice, QString());
            QCOMPARE(po.Notes, QString());
            QCOMPARE(po.TotalAmount, 0.0);
            QCOMPARE(po.PODate, modInventory::zeroDate());
            QCOMPARE(po.CancellationDate, modInventory::zeroDate());
            QCOMPARE(po.Terms().Code, 0);
        }
    }

    // The procedure's own row: every member, the money to 4 decimals, and a
    // record number past 16 bits.
    void loadsEveryValue_data() { testdb::addEngineRows(); }
    // No CountedSearch here: the row comes from the procedure itself, so its column names and
    // types are tested along with the record.
    void loadsEveryValue()
    {
        TESTDB_OPEN(db);
        seedOrders(db);
        clsPurchaseOrder po;
        po.ActiveConnection = &db;
        QVERIFY(po.LoadPurchaseOrder(QStringLiteral("PO-40000"), QStringLiteral("101")));
        QCOMPARE(po.RecordNumber, 40000);
        QCOMPARE(po.PODate, QDateTime(QDate(2026, 3, 2), QTime(9, 30)));
        QCOMPARE(po.CancellationDate, QDateTime(QDate(2026, 4, 2), QTime(0, 0)));
        QCOMPARE(po.RIVDate, QDateTime(QDate(2026, 2, 27), QTime(0, 0)));
        QCOMPARE(po.RIVNumber, QStringLiteral("RIV-40000"));
        QCOMPARE(po.Requisitioner, QStringLiteral("E40000"));
        // The stored 1234.56785 is read as 1234.5679.
        QCOMPARE(po.TotalAmount, 1234.5679);
        QCOMPARE(po.Notes, QStringLiteral("URGENT"));
        QCOMPARE(po.Invoice, QStringLiteral("INV-40000"));
        QCOMPARE(po.OrderStatus, QStringLiteral("U"));
        // Another location has no such order.
        clsPurchaseOrder elsewhere;
        elsewhere.ActiveConnection = &db;
        QVERIFY(!elsewhere.LoadPurchaseOrder(QStringLiteral("PO-40000"), QStringLiteral("102")));
    }

    // A Null where a value must be: the error, the record as it was, and the
    // same number asked again looked up again.
    void nullColumnLeavesRecord_data() { testdb::addEngineRows(); }
    void nullColumnLeavesRecord()
    {
        TESTDB_OPEN(db);
        seedOrders(db);
        CountedSearch search;
        clsPurchaseOrder po;
        po.ActiveConnection = &db;
        QVERIFY(po.LoadPurchaseOrder(QStringLiteral("PO-1"), QStringLiteral("101")));
        // Set after the first load, so PO-1 is read whole and the failure meets a record that
        // already has values to lose.
        search.nullColumn = QStringLiteral("Remarks");
        QCOMPARE(testdataclass::source([&] { po.LoadPurchaseOrder(QStringLiteral("PO-2"), QStringLiteral("101")); }),
                 QStringLiteral("clsPurchaseOrder:LoadPurchaseOrder Method"));
        // PO-2 differs from PO-1 in number, record and status, so a load that assigned members
        // while still reading the row would be caught here.
        QCOMPARE(po.PONumber, QStringLiteral("PO-1"));
        QCOMPARE(po.RecordNumber, 1);
        QCOMPARE(po.Notes, QStringLiteral("URGENT"));
        QCOMPARE(po.OrderStatus, QStringLiteral("B"));
        // Had the failed load kept "PO-2" as the held number, this request would be answered
        // without a query and raise no error.
        QCOMPARE(testdataclass::source([&] { po.LoadPurchaseOrder(QStringLiteral("PO-2"), QStringLiteral("101")); }),
                 QStringLiteral("clsPurchaseOrder:LoadPurchaseOrder Method"));
        // One successful look-up and two failed ones.
        QCOMPARE(search.calls, 3);
    }

    // Supplier and terms belong to the order last loaded; empty before any.
    void linkedRecords_data() { testdb::addEngineRows(); }
    void linkedRecords()
    {
        TESTDB_OPEN(db);
        seedOrders(db);
        clsPurchaseOrder po;
        po.ActiveConnection = &db;
        QCOMPARE(po.Supplier().SupplierID, QString());
        QCOMPARE(po.Terms().Code, 0);
        QVERIFY(po.LoadPurchaseOrder(QStringLiteral("PO-1"), QStringLiteral("101")));
        QCOMPARE(po.Supplier().SupplierName, QStringLiteral("ALPHA DRUG"));
        QCOMPARE(po.Terms().Description, QStringLiteral("30 DAYS"));
        // The same object is loaded again after its supplier and terms were read, so links
        // remembered from PO-1 would show up as ALPHA DRUG and 30 DAYS.
        QVERIFY(po.LoadPurchaseOrder(QStringLiteral("PO-2"), QStringLiteral("101")));
        QCOMPARE(po.Supplier().SupplierName, QStringLiteral("BETA MEDICAL"));
        QCOMPARE(po.Terms().Description, QStringLiteral("60 DAYS"));
        QCOMPARE(po.Terms().NumberOfDays, qint16(60));
        // A failing read of the terms names the member.
        db.exec(QStringLiteral("UPDATE tbInvTerms SET Terms = NULL WHERE TermsID = 5"));
        // A new record has no terms read earlier. Its order loads although the terms row is
        // spoilt, because the terms are read when Terms() is called, and that is where the error
        // appears.
        clsPurchaseOrder other;
        other.ActiveConnection = &db;
        QVERIFY(other.LoadPurchaseOrder(QStringLiteral("PO-1"), QStringLiteral("101")));
        QCOMPARE(testdataclass::source([&] { other.Terms(); }), QStringLiteral("clsPurchaseOrder:Terms Property Get"));
    }
};

INV_DB_TEST_MAIN(TestPurchaseOrderRecord)
#include "tst_purchaseorderrecord.moc"
