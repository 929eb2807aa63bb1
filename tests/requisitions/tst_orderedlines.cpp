// The ordered quantity of requisition lines on both engines: which order
// lines count for a line, in which packs, and when a line is unordered.

#include "common/testdb.h"
#include "common/dbtestmain.h"
#include "platform/apperror.h"
#include "platform/db/schema.h"
#include "requisitions/orderedlines.h"

using namespace inv;

namespace {

void addItem(Db &db, const QString &item, const QString &generic)
{
    testdb::insertRow(db, QStringLiteral("tbInvMaster"),
                      {{"ItemID", item}, {"ItemName", item}, {"GenericID", generic}, {"Packing", 10}});
}

void addLine(Db &db, int rec, int seq, const QString &item, double qty, int packing, bool generic = false)
{
    testdb::insertRow(db, QStringLiteral("tbInvRIVDetails"),
                      {{"RecordNumber", rec}, {"SequenceNumber", seq}, {"ItemID", item},
                       {"Generic", generic ? 1 : 0}, {"Qty", qty}, {"Packing", packing}});
}

void addOrderLine(Db &db, int seq, const QString &po, int rivRec, int rivSeq, const QString &item,
                  double qty, int packing, const QString &status = QStringLiteral("U"))
{
    testdb::insertRow(db, QStringLiteral("tbInvPODetails"),
                      {{"RecordNumber", 100}, {"SequenceNumber", seq}, {"PONumber", po},
                       {"RIVRecordNumber", rivRec}, {"RIVSequenceNumber", rivSeq}, {"ItemID", item},
                       {"Quantity", qty}, {"Packing", packing}, {"OrderStatus", status}});
}

}  // namespace

class TestOrderedLines : public QObject {
    Q_OBJECT

private slots:
    // The same figures looked up line by line and found for all lines in one
    // pass.
    void orderedQuantityOfLines_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("onePass");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "line by line") << false;
            testdb::newEngineRow(engine, "one pass") << true;
        }
    }
    void orderedQuantityOfLines()
    {
        QFETCH(bool, onePass);
        TESTDB_OPEN(db);
        addItem(db, "PLAIN", "");
        addItem(db, "BRAND1", "G1");
        addItem(db, "BRAND2", "G1");
        addItem(db, "OTHER", "G2");

        // Requisition 1: a plain line, a generic line, a line without packing,
        // a plain line ordered only through a cancelled order line.
        addLine(db, 1, 1, "PLAIN", 5, 10);
        addLine(db, 1, 2, "G1", 4, 10, true);
        addLine(db, 1, 3, "PLAIN2", 1, 0);
        addLine(db, 1, 4, "PLAIN3", 2, 10);
        // Requisition 2 holds the same item as line 1 of requisition 1.
        addLine(db, 2, 1, "PLAIN", 5, 10);

        addOrderLine(db, 1, "PO-1", 1, 1, "PLAIN", 2, 10);
        addOrderLine(db, 2, "PO-1", 1, 1, "PLAIN", 3, 10, "C");   // cancelled: left out
        addOrderLine(db, 3, "PO-2", 1, 1, "PLAIN", 1, 20);        // 20 pieces: 2 packs of 10
        addOrderLine(db, 4, "PO-2", 1, 0, "BRAND2", 2, 20);       // a brand of the line's generic
        addOrderLine(db, 5, "PO-2", 1, 3, "PLAIN2", 1, 0);
        addOrderLine(db, 6, "PO-3", 1, 4, "PLAIN3", 2, 10, "C");
        addOrderLine(db, 7, "PO-3", 2, 0, "OTHER", 9, 10);        // another generic: not linked
        addOrderLine(db, 8, "PO-9", 2, 0, "PLAIN", 1, 10);        // its own item without a sequence
        addOrderLine(db, 9, "PO-1", 2, 1, "PLAIN", 1, 10);        // naming the line: its number wins

        const QString d = QStringLiteral("d");
        const Rows rows = onePass
            ? db.query(QStringLiteral("WITH d AS NOT MATERIALIZED (SELECT RecordNumber, SequenceNumber, ItemID, Generic, "
                                      "Packing, Qty FROM tbInvRIVDetails), f AS (%1) "
                                      "SELECT d.RecordNumber, d.SequenceNumber, COALESCE(f.POQty, 0) AS POQty, "
                                      "f.PONumber, CASE WHEN %2 THEN 1 ELSE 0 END AS Unordered FROM d LEFT JOIN f "
                                      "ON f.RecordNumber = d.RecordNumber AND f.SequenceNumber = d.SequenceNumber "
                                      "ORDER BY d.RecordNumber, d.SequenceNumber")
                           .arg(requisitions::orderedFiguresSql(d), requisitions::unorderedByFiguresSql(d, QStringLiteral("f"))))
            : db.query(QStringLiteral("SELECT d.RecordNumber, d.SequenceNumber, %1 AS POQty, %2 AS PONumber, "
                                      "CASE WHEN %3 THEN 1 ELSE 0 END AS Unordered "
                                      "FROM tbInvRIVDetails d ORDER BY d.RecordNumber, d.SequenceNumber")
                           .arg(requisitions::orderedQuantitySql(d), requisitions::orderNumberSql(d),
                                requisitions::unorderedSql(d)));
        QStringList got;
        for (const Row &r : rows)
            got << QStringLiteral("%1/%2 %3 %4 %5")
                       .arg(r.integer("RecordNumber"))
                       .arg(r.integer("SequenceNumber"))
                       .arg(r.number("POQty"))
                       .arg(r.text("PONumber"), r.integer("Unordered") ? "unordered" : "ordered");
        const QStringList expected = {
            "1/1 4 PO-2 unordered",   // 2 + 2 converted, the cancelled 3 left out
            "1/2 4 PO-2 ordered",     // the brand's 40 pieces in packs of 10
            "1/3 1 PO-2 ordered",     // no packing counts as packs of 1
            "1/4 0  unordered",
            "2/1 2 PO-1 unordered",   // not requisition 1's lines nor another generic's
        };
        QCOMPARE(got, expected);
    }

    // Order lines saved without a requisition line name none (0); the
    // column holds 32-bit numbers only, on both engines.
    void orderLineSequenceDefaultAndLimit_data() { testdb::addEngineRows(); }
    void orderLineSequenceDefaultAndLimit()
    {
        TESTDB_OPEN(db);
        QCOMPARE(schemaVersion(db), latestSchemaVersion());
        db.exec(QStringLiteral("INSERT INTO tbInvPODetails (RecordNumber, SequenceNumber, ItemID) VALUES (100, 1, 'X')"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT RIVSequenceNumber FROM tbInvPODetails")).toInt(), 0);
        try {
            addOrderLine(db, 2, "PO-1", 1, 0, "X", 1, 1);
            db.exec(QStringLiteral("UPDATE tbInvPODetails SET RIVSequenceNumber = ? WHERE SequenceNumber = 2"),
                    {qint64(3000000000)});
            QFAIL("a sequence beyond 32 bits was stored");
        } catch (const AppError &e) {
            QVERIFY2(e.description().contains(QLatin1String("integer out of range")), qPrintable(e.description()));
        }
    }
};

INV_DB_TEST_MAIN(TestOrderedLines)
#include "tst_orderedlines.moc"
