// Checks on document numbers, barcodes and order numbers, on both engines:
// pending documents, posted quantities, barcodes of other items, and values
// with apostrophes that are only text.

#include "app/barcodecheck.h"
#include "app/documentchecks.h"
#include "app/modInventory.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/procedures/procedures.h"

using namespace modInventory;

// Feeds known receiving reports, withdrawals, items and orders to the lookup functions and
// compares their answers. Those functions take no database handle and depend on the signed-in
// session, so a database test first opens its engine's database with TESTDB_OPEN, then calls
// open() to seed it and sign in, and cleanup() signs out afterwards. Only the empty-number test
// skips this and runs signed out. The expected values follow directly from the rows in open(), so
// changing a seed there can shift results in several tests.
class TestDocumentChecks : public QObject {
    Q_OBJECT

    // A signed-in user on a fresh database of the row's engine, with a few
    // receiving reports, withdrawals, items and orders.
    bool open(inv::Db &db)
    {
        // Status 'P' means posted, while NULL and '' both count as pending. Records 1 and 2 share
        // INV-1 on purpose, one posted and one pending. The doubled apostrophe is SQL escaping, so
        // the stored number is O'BRIEN.
        db.exec(QStringLiteral(
            "INSERT INTO tbInvRRHeader (RecordNumber, SummaryCode, LocationID, SupplierID, TransNum, PONumber, PU_ID, Status) "
            "VALUES (1, 'PU', '19', 'S1', 'INV-1', 'PO-7', 1, 'P'), (2, 'PU', '19', 'S1', 'INV-1', 'PO-7', 1, NULL), "
            "(3, 'PU', '19', 'S1', 'INV-2', 'PO-7', 1, 'P'), (4, 'PU', '19', 'S1', 'O''BRIEN', 'PO-7', 1, ''), "
            "(5, 'RS', '19', 'S1', 'CM-1', 'INV-1', NULL, 'P'), (6, 'PU', '19', 'S1', 'INV-3', 'PO-8', 1, 'P')"));
        db.exec(QStringLiteral(
            "INSERT INTO tbInvRRDetails (LineNumber, RecordNumber, ItemID, Quantity, PONumber, POSequenceNumber) "
            "VALUES (1, 1, '00001', 4, 'PO-7', 1), (2, 1, '00001', 2.5, 'PO-7', 2), (3, 2, '00001', 100, 'PO-7', 1), "
            "(4, 3, '00001', 3.333, '', 1), (5, 5, '00001', 12, '', 0), (6, 6, '00001', 3.336, '', 1)"));
        db.exec(QStringLiteral("INSERT INTO tbInvWithdrawHeader (RecordNumber, TransNum, Status) "
                               "VALUES (1, 'WD-1', 'P'), (2, 'WD-1', NULL), (3, 'WD-2', 'P')"));
        db.exec(QStringLiteral("INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, Barcode) "
                               "VALUES ('00001', 'PARACETAMOL', '500MG', '4800001'), ('00002', 'O''NEIL SWAB', 'STERILE', 'B''2')"));
        db.exec(QStringLiteral("INSERT INTO tbInvPOHeader (RecordNumber, PONumber) VALUES (1, 'PO-2026-001')"));
        testdb::createUser(db, QStringLiteral("CHK1"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("Checker"));
        // The result is returned rather than checked here because QVERIFY leaves its function
        // without a value; callers wrap open() in QVERIFY instead.
        return signedin::signIn(db, QStringLiteral("CHK1"), QStringLiteral("pw"));
    }

private slots:
    // QTest runs this after each data row, even when a check has failed and left the test early,
    // so no session carries over to the next row.
    void cleanup() { signedin::signOut(); }

    void emptyNumbersNeedNoDatabase()
    {
        signedin::signOut();  // any query would now fail
        QVERIFY(IsRRDocumentNotPending(QString(), QStringLiteral("S1"), 1));
        QVERIFY(IsWithdrawalDocumentNotPending(QString()));
        QCOMPARE(BarcodeToItemID(QString()), QString());
        QVERIFY(!IsBarcodeTaken(QString(), QStringLiteral("00001")));
        QCOMPARE(NormalizePONumber(QString()), QString());
    }

    void documentChecks_data() { testdb::addEngineRows(); }
    void documentChecks()
    {
        TESTDB_OPEN(db);
        QVERIFY(open(db));
        // A single pending report is enough to make the answer false, even though record 1 with
        // the same number is posted.
        QVERIFY(!IsRRDocumentNotPending(QStringLiteral("INV-1"), QStringLiteral("S1"), 1));  // one posted, one pending
        QVERIFY(IsRRDocumentNotPending(QStringLiteral("INV-2"), QStringLiteral("S1"), 1));   // posted only
        QVERIFY(IsRRDocumentNotPending(QStringLiteral("INV-1"), QStringLiteral("S1"), 2));   // other purchase type
        QVERIFY(IsRRDocumentNotPending(QStringLiteral("INV-1"), QStringLiteral("S2"), 1));   // other supplier
        QVERIFY(!IsRRDocumentNotPending(QStringLiteral("O'BRIEN"), QStringLiteral("S1"), 1));  // empty status is pending
        QVERIFY(!IsWithdrawalDocumentNotPending(QStringLiteral("WD-1")));
        QVERIFY(IsWithdrawalDocumentNotPending(QStringLiteral("WD-2")));
        // No withdrawal has this number, and a number without any document counts as not pending.
        // The apostrophe must reach the query as data, or the statement would break.
        QVERIFY(IsWithdrawalDocumentNotPending(QStringLiteral("WD-'9")));
    }

    void postedQuantity_data()
    {
        // newEngineRow fills the engine column itself, so the values streamed below start at site
        // and must keep this column order.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("code");
        // QTest checks streamed values against the column type, which is why the rows write
        // short(1) instead of a plain int.
        QTest::addColumn<short>("mode");
        QTest::addColumn<int>("line");
        QTest::addColumn<double>("quantity");
        for (const QString &engine : testdb::engines()) {
            // Returns a pointer because a lambda with a deduced return type drops the reference
            // and would try to copy the row, which QTestData forbids.
            auto row = [&](const char *name) { return &testdb::newEngineRow(engine, name); };
            // Posted reports only; the pending one's 100 packs do not count.
            *row("document") << "" << "INV-1" << "PU" << short(1) << 9 << 6.5;
            *row("rounded to cents") << "" << "INV-2" << "PU" << short(1) << 1 << 3.33;
            *row("rounded up, not cut") << "" << "INV-3" << "PU" << short(1) << 1 << 3.34;
            *row("return in base units") << "" << "CM-1" << "RS" << short(1) << 1 << 12.0;
            *row("nothing posted") << "" << "INV-9" << "PU" << short(1) << 1 << 0.0;
            *row("against the order") << "" << "PO-7" << "PU" << short(2) << 2 << 9.83;  // a line without its own order number takes the report's
            *row("one order line at NAFU") << "NAFU" << "PO-7" << "PU" << short(2) << 2 << 2.5;
            *row("apostrophe is text") << "" << "PO-'7" << "PU" << short(2) << 1 << 0.0;
        }
    }
    void postedQuantity()
    {
        QFETCH(QString, site);
        QFETCH(QString, document);
        QFETCH(QString, code);
        QFETCH(short, mode);
        QFETCH(int, line);
        QFETCH(double, quantity);
        TESTDB_OPEN(db);
        QVERIFY(open(db));
        // ClientName is shared state that changes how GetPostedQuantity treats order lines, so it
        // is set from the row before the call.
        ClientName = site;
        QCOMPARE(GetPostedQuantity(QStringLiteral("00001"), document, QStringLiteral("19"), code, mode, line), quantity);
        ClientName.clear();
    }

    // A quantity that is empty or no number is a type mismatch, not 0.
    void postedQuantityThatIsNoNumber_data()
    {
        QTest::addColumn<QString>("engine");
        // Holds an SQL literal, quotes included, so that NULL and '' stay distinct once placed in
        // the SELECT.
        QTest::addColumn<QString>("quantity");  // as the procedure's statement gives it
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "empty") << QStringLiteral("''");
            testdb::newEngineRow(engine, "Null") << QStringLiteral("NULL");
            testdb::newEngineRow(engine, "letters") << QStringLiteral("'abc'");
        }
    }
    void postedQuantityThatIsNoNumber()
    {
        QFETCH(QString, quantity);
        TESTDB_OPEN(db);
        QVERIFY(open(db));
        // Stands in for the stored procedure by name, so GetPostedQuantity receives the odd value
        // whatever the seeded rows hold. It must exist before the call below.
        inv::ProcedureOverride odd(QStringLiteral("sp_Inv_GetFromStockItemPurchased"), [quantity](inv::Db &db, const inv::ProcArgs &) {
            return db.query(QStringLiteral("SELECT %1 AS Quantity").arg(quantity));
        });
        try {
            GetPostedQuantity(QStringLiteral("00001"), QStringLiteral("INV-1"), QStringLiteral("19"), QStringLiteral("PU"), 1, 1);
            // Reached only when the call returns normally; without it, a silent 0 would pass the
            // test.
            QFAIL("no error raised");
        } catch (const inv::AppError &e) {
            QCOMPARE(e.number(), 13L);
            QCOMPARE(e.description(), QStringLiteral("Type mismatch"));
        }
    }

    void barcodes_data() { testdb::addEngineRows(); }
    void barcodes()
    {
        TESTDB_OPEN(db);
        QVERIFY(open(db));
        // Must be in place before the calls whose messages are checked.
        testdb::MessageLog messages;
        QCOMPARE(BarcodeToItemID(QStringLiteral("4800001")), QStringLiteral("00001"));
        QCOMPARE(BarcodeToItemID(QStringLiteral("00002")), QStringLiteral("00002"));  // an item id typed in the box
        QCOMPARE(BarcodeToItemID(QStringLiteral("B'2")), QStringLiteral("00002"));

        QVERIFY(!IsBarcodeTaken(QStringLiteral("4800001"), QStringLiteral("00001")));  // the item's own
        QVERIFY(!IsBarcodeTaken(QStringLiteral("999"), QStringLiteral("00001")));
        // Confirms that neither free barcode above raised a message, so the one compared below
        // comes from the next call alone.
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(IsBarcodeTaken(QStringLiteral("B'2"), QStringLiteral("00001")));
        // Comparing with a one-element list also proves that the message appears just once. Its
        // text joins the owner's id, name and description.
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Barcode already assigned to (00002) O'NEIL SWAB STERILE.")});
        QCOMPARE(messages.shown.first().icon, QMessageBox::Information);
    }

    void purchaseOrderNumbers_data() { testdb::addEngineRows(); }
    void purchaseOrderNumbers()
    {
        TESTDB_OPEN(db);
        QVERIFY(open(db));
        // The result has the spelling of the seeded order, not the typed one; trailing spaces are
        // dropped in the next check.
        QCOMPARE(NormalizePONumber(QStringLiteral("po-2026-001")), QStringLiteral("PO-2026-001"));
        QCOMPARE(NormalizePONumber(QStringLiteral("PO-2026-001  ")), QStringLiteral("PO-2026-001"));
        // A number that matches no order comes back unchanged, apostrophe included.
        QCOMPARE(NormalizePONumber(QStringLiteral("PO-'1")), QStringLiteral("PO-'1"));
    }
};

INV_TEST_MAIN(TestDocumentChecks)
#include "tst_documentchecks.moc"
