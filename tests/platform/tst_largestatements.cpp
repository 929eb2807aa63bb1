// Large work on SQLite in one statement inside a transaction, past the
// 16 MB that a statement's journal keeps in memory before it is written to
// its temporary file (platform/db/sqlitewrites.h): the stock-card balance
// update and the recompute of a busy item's card, and a report fill writing
// 100,000 work rows over the rows of its last fill. Each checks its figures,
// and that its journal really outgrew the memory. (A hospital's busiest card
// holds 300,000 lines; 200,000 cross the limit as surely and keep the suite
// quicker.)
#include "app/fillers.h"
#include "common/cardfixture.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/db/transaction.h"
#include "stock/stockcard.h"

#include <QElapsedTimer>
#include <QTest>

using namespace inv;
using cardfixture::Item;
using cardfixture::Loc;

namespace {

constexpr qint64 JournalInMemory = 16 << 20;

// The SQLite row only: the journal and its spill are SQLite's.
void addSqliteRow(const char *name)
{
    QTest::addColumn<QString>("engine");
    testdb::newEngineRow(QStringLiteral("sqlite"), name);
}

// Bytes of the pages of `table` (without its indexes): at the least what
// one statement rewriting a column of every row of it journals.
qint64 tableBytes(Db &db, const QString &table)
{
    return db.scalar(QStringLiteral("SELECT SUM(pgsize) FROM dbstat WHERE name = ?"), {table}).toLongLong();
}

// `n` numbers 1 .. n as the rows of `n(i)`.
QString numbers(int n)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(n);
}

}  // namespace

class TestLargeStatements : public QObject {
    Q_OBJECT
private slots:
    // 200,000 lines of the item at "19", a receipt of 5 every third line and
    // withdrawals of 1 between, their balances unset, and 1,000 lines of the
    // other item: the update writes every balance, the last one the card's
    // sum, and the recompute brings OnHand there.
    void balanceUpdateAndRecompute_data() { addSqliteRow("200,000 card lines"); }
    void balanceUpdateAndRecompute()
    {
        TESTDB_OPEN(db);
        cardfixture::seed(db);
        constexpr int Lines = 200000;
        const QString insert = QStringLiteral(
            "INSERT INTO tbInvStockCard (LocationID, ItemID, TransDate, Quantity, RefNum, ItemType, SummaryCode, NetCost, "
            "UserID, Balance, PatientName, AccountNo) SELECT ?, ?, datetime('2025-01-01', '+' || (i * 60) || ' seconds'), "
            "CASE WHEN i % 3 = 0 THEN 5 ELSE 1 END, 'REF-' || CAST(i AS TEXT), 'P', "
            "CASE WHEN i % 3 = 0 THEN 'PU' ELSE 'WD' END, 2.5, 'E100', NULL, "
            "CASE WHEN i % 3 = 0 THEN NULL ELSE 'DELA CRUZ-SANTOS, MARIA CONCEPCION ' || i END, "
            "CASE WHEN i % 3 = 0 THEN NULL ELSE 'ADM-2025-' || i END FROM n");
        runInTransaction(db, [&] {
            db.exec(numbers(Lines) + insert, {Loc, Item});
            db.exec(numbers(1000) + insert, {Loc, cardfixture::OtherItem});
        });
        // A third receipts of 5, the rest withdrawals of 1.
        const double sum = Lines / 3 * 5 - (Lines - Lines / 3);
        QVERIFY2(tableBytes(db, QStringLiteral("tbInvStockCard")) > JournalInMemory,
                 "the card must outgrow the journal's memory");

        QElapsedTimer t;
        t.start();
        QCOMPARE(stock::updateBalance(db, Item, Loc), Lines);
        const qint64 updateMs = t.restart();
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE Balance IS NULL AND ItemID = ?"), {Item})
                     .toInt(),
                 0);
        const QString balanceOf = QStringLiteral("SELECT Balance FROM tbInvStockCard WHERE ItemID = ? AND RefNum = ?");
        QCOMPARE(db.scalar(balanceOf, {Item, QStringLiteral("REF-3")}).toDouble(), 3.0);  // -1 -1 +5
        QCOMPARE(db.scalar(balanceOf, {Item, QStringLiteral("REF-%1").arg(Lines)}).toDouble(), sum);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE Balance IS NULL")).toInt(), 1000);
        t.restart();

        db.exec(QStringLiteral("UPDATE tbInvent SET OnHand = 999"));
        QCOMPARE(stock::recomputeBalance(db, Loc), 3);
        const qint64 recomputeMs = t.elapsed();
        const QString onHand = QStringLiteral("SELECT OnHand FROM tbInvent WHERE LocationID = ? AND ItemID = ?");
        QCOMPARE(db.scalar(onHand, {Loc, Item}).toDouble(), sum);
        QCOMPARE(db.scalar(onHand, {Loc, cardfixture::OtherItem}).toDouble(), 1000 / 3 * 5 - (1000 - 1000 / 3) * 1.0);
        QCOMPARE(db.scalar(onHand, {cardfixture::OtherLoc, Item}).toDouble(), 999.0);
        qInfo("balance update of %d lines %lld ms, recompute %lld ms", Lines, updateMs, recomputeMs);
    }

    // The price list of a location of 100,000 items, filled twice for the
    // same session: the second fill removes the first one's rows and writes
    // its own into the pages they leave, each item once, with its figures.
    void reportFillOfManyRows_data() { addSqliteRow("100,000 work rows"); }
    void reportFillOfManyRows()
    {
        TESTDB_OPEN(db);
        constexpr int Items = 100000;
        const QString code = QStringLiteral("substr('000000' || i, -6, 6)");
        runInTransaction(db, [&] {
            db.exec(numbers(Items) + QStringLiteral("INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, Packing, ListCost, "
                                                    "ItemStatus) SELECT %1, 'AMOXICILLIN TRIHYDRATE + "
                                                    "CLAVULANATE POTASSIUM FOR ORAL SUSPENSION, HOSPITAL PRODUCT ' || i, '500 MG FILM-COATED TABLET, BLISTER, "
                                                    "BOX OF ' || (i % 90 + 10), i % 90 + 10, 2.5, 0 FROM n")
                                                    .arg(code));
            db.exec(numbers(Items) + QStringLiteral("INSERT INTO tbInvent (LocationID, ItemID, OnHand, SellingPriceOut, "
                                                    "SellingPriceIn, ItemStatus) SELECT ?, %1, i % 7, 3.25, 3, 0 FROM n")
                                                    .arg(code),
                    {Loc});
        });
        const QString session = QStringLiteral("WS-LARGE");
        QElapsedTimer t;
        t.start();
        modInventory::worktables::priceList(db, session, Loc);
        const qint64 firstMs = t.restart();
        QVERIFY2(tableBytes(db, QStringLiteral("tbInvRptPriceList")) > JournalInMemory,
                 "the work rows must outgrow the journal's memory");
        db.exec(QStringLiteral("UPDATE tbInvent SET OnHand = OnHand + 1"));
        modInventory::worktables::priceList(db, session, Loc);
        const qint64 againMs = t.elapsed();
        const Row r = db.queryRow(QStringLiteral("SELECT COUNT(*) AS N, COUNT(DISTINCT ItemID) AS Items, SUM(OnHand) AS Total, "
                                                 "SUM(Packing) AS Packs FROM tbInvRptPriceList WHERE SessionKey = ?"),
                                  {session});
        QCOMPARE(int(r.number(QStringLiteral("N"))), Items);
        QCOMPARE(int(r.number(QStringLiteral("Items"))), Items);
        double onHand = 0, packs = 0;
        for (int i = 1; i <= Items; ++i) {
            onHand += i % 7 + 1;
            packs += i % 90 + 10;
        }
        QCOMPARE(r.number(QStringLiteral("Total")), onHand);
        QCOMPARE(r.number(QStringLiteral("Packs")), packs);
        qInfo("price list of %d items: first fill %lld ms, again %lld ms", Items, firstMs, againMs);
    }
};

INV_TEST_MAIN(TestLargeStatements)
#include "tst_largestatements.moc"
