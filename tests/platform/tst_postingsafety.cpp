// What keeps a posting's data whole: a cost that is no number refused on
// every path of a document's lines, the rows a posting locks (every key of
// a list of any length, the item master before the costs) so that two
// workstations wait for each other instead of crossing.

#include "common/concurrent.h"
#include "common/docfixture.h"
#include "common/testdb.h"
#include "common/dbtestmain.h"
#include "platform/db/stockmovement.h"
#include "platform/db/transaction.h"
#include "receiving/rrposting.h"
#include "receiving/rrsave.h"

#include <QAtomicInt>
#include <QThread>
#include <limits>

using namespace inv;
using docfixture::reportLine;

namespace {

const receiving::PostingContext Ctx{QStringLiteral("EMP1"), false};

// The rows of `items` at `location` that another workstation cannot lock
// at once.
QStringList heldElsewhere(const ConnectionSpec &spec, const QString &location, const QStringList &items)
{
    Db other = Db::open(spec);
    QStringList held;
    for (const QString &item : items) {
        Transaction t(other);
        if (other.query("SELECT ItemID FROM tbInvent WHERE LocationID = ? AND ItemID = ? FOR UPDATE SKIP LOCKED", {location, item})
                .isEmpty())
            held << item;
    }
    return held;
}

qint32 savedReport(Db &db, const QString &location, const QVector<receiving::ReceiptLine> &lines)
{
    receiving::Receipt r = docfixture::newReport(location, 0, lines);
    receiving::saveReceipt(db, r, Ctx);
    return r.recordNumber;
}

// Locks between workstations: PostgreSQL only (SQLite's writer holds the
// whole database from the transaction's start).
void onPostgreSQL()
{
    QTest::addColumn<QString>("engine");
    testdb::newEngineRow(QStringLiteral("postgres"), "locks");
}

}  // namespace

class TestPostingSafety : public QObject {
    Q_OBJECT
private slots:
    // A document's lines posted together (on PostgreSQL in one statement):
    // a cost, an amount or a quantity that is no number refuses the whole
    // document, and nothing is stored.
    void nonFiniteValuesRefusedInADocument_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        constexpr double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "cost NaN") << "cost" << nan;
            testdb::newEngineRow(e, "cost infinity") << "cost" << inf;
            testdb::newEngineRow(e, "amount -infinity") << "amount" << -inf;
            testdb::newEngineRow(e, "amount NaN") << "amount" << nan;
            testdb::newEngineRow(e, "quantity NaN") << "quantity" << nan;
        }
    }
    void nonFiniteValuesRefusedInADocument()
    {
        QFETCH(QString, field);
        QFETCH(double, value);
        TESTDB_OPEN(db);
        const docfixture::Documents fx(db);
        const int cards = db.scalar("SELECT COUNT(*) FROM tbInvStockCard").toInt();
        QVector<StockMovement> lines;
        for (const QString &item : {fx.itemA, fx.itemB, fx.digitsItem}) {
            StockMovement m;
            m.locationId = fx.pharmacyId;
            m.itemId = item;
            m.code = movement::Receipt;
            m.quantity = 10;
            m.netCost = 2.5;
            m.amount = 25.0;
            m.refNum = QStringLiteral("INV-9");
            lines << m;
        }
        StockMovement &bad = lines[1];
        if (field == QLatin1String("cost"))
            bad.netCost = value;
        else if (field == QLatin1String("amount"))
            bad.amount = value;
        else
            bad.quantity = value;
        try {
            runInTransaction(db, [&] { postMovements(db, lines); });
            QFAIL("a value that is no number was posted");
        } catch (const AppError &e) {
            QVERIFY2(e.description().contains(QLatin1String("not a number that can be stored")), qPrintable(e.description()));
        }
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvStockCard").toInt(), cards);
        QCOMPARE(db.scalar("SELECT OnHand FROM tbInvent WHERE LocationID = ? AND ItemID = ?", {fx.pharmacyId, fx.itemA}).toDouble(),
                 100.0);
    }

    // Lists of every length the lock rounds up to (8, 16, 32 ...) and past
    // one statement (256): every row of the list is held, none beside it.
    void everyKeyOfAListLocked_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("count");
        for (int count : {1, 8, 9, 16, 17, 300})
            testdb::newEngineRow(QStringLiteral("postgres"), qPrintable(QStringLiteral("%1 keys").arg(count))) << count;
    }
    void everyKeyOfAListLocked()
    {
        QFETCH(int, count);
        TESTDB_OPEN(db);
        const ConnectionSpec spec = db.spec();
        const docfixture::Documents fx(db);
        QStringList items;
        QVector<StockMovement> lines;
        runInTransaction(db, [&] {
            for (int i = 0; i < count; ++i) {
                const QString item = QStringLiteral("L%1").arg(i, 4, 10, QLatin1Char('0'));
                testdb::insertRow(db, "tbInvent", {{"LocationID", fx.pharmacyId}, {"ItemID", item}, {"OnHand", 0}});
                items << item;
                StockMovement m;
                m.locationId = fx.pharmacyId;
                m.itemId = item;
                lines.prepend(m);  // the lock sorts them
            }
        });
        Transaction t(db);
        lockStockRows(db, lines);
        QCOMPARE(heldElsewhere(spec, fx.pharmacyId, items), items);
        QCOMPARE(heldElsewhere(spec, fx.pharmacyId, {fx.itemA, fx.itemOutside}), QStringList());
    }

    // When the costs are written the posting already holds the item-master
    // rows of its items (and the stock rows after them).
    void masterRowsHeldBeforeTheCosts_data() { onPostgreSQL(); }
    void masterRowsHeldBeforeTheCosts()
    {
        TESTDB_OPEN(db);
        const ConnectionSpec spec = db.spec();
        const docfixture::Documents fx(db);
        const qint32 rec = savedReport(db, fx.pharmacyId, {reportLine(fx.digitsItem, 1, 100, 50), reportLine(fx.itemB, 1, 12, 30),
                                                           reportLine(fx.itemA, 1, 10, 30)});
        QStringList free;
        bool reached = false;
        receiving::PostingStepHook whileCosting(receiving::PostingStep::Costs, [&] {
            reached = true;
            Db other = Db::open(spec);
            for (const QString &item : {fx.itemA, fx.itemB, fx.digitsItem, fx.itemOutside}) {
                Transaction t(other);
                if (!other.query("SELECT ItemID FROM tbInvMaster WHERE ItemID = ? FOR UPDATE SKIP LOCKED", {item}).isEmpty())
                    free << item;
            }
        });
        QCOMPARE(receiving::postDocument(db, rec, Ctx), receiving::PostOutcome::Posted);
        QVERIFY(reached);
        QCOMPARE(free, QStringList{fx.itemOutside});
    }

    // Two postings of A and B, in opposite orders, at two locations (no
    // stock row in common): the second waits for the first at the item
    // master, so the two never write the costs at the same time.
    void postingsSharingItemsTakeTurns_data() { onPostgreSQL(); }
    void postingsSharingItemsTakeTurns()
    {
        TESTDB_OPEN(db);
        const ConnectionSpec spec = db.spec();
        const docfixture::Documents fx(db);
        const qint32 records[] = {
            savedReport(db, fx.pharmacyId, {reportLine(fx.itemA, 1, 10, 30), reportLine(fx.itemB, 1, 12, 40)}),
            savedReport(db, fx.centralId, {reportLine(fx.itemB, 2, 12, 40), reportLine(fx.itemA, 2, 10, 30)})};
        QAtomicInt costing{0};
        QAtomicInt overlaps{0};
        receiving::PostingStepHook whileCosting(receiving::PostingStep::Costs, [&] {
            if (costing.fetchAndAddOrdered(1) > 0)
                overlaps.fetchAndAddOrdered(1);
            QThread::msleep(300);
            costing.fetchAndAddOrdered(-1);
        });
        const QStringList errors = testconcurrent::runAtOnce(2, [&](int n) {
            Db mine = Db::open(spec);
            if (receiving::postDocument(mine, records[n], Ctx) != receiving::PostOutcome::Posted)
                throw AppError(0, QStringLiteral("test"), QStringLiteral("not posted"));
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" / ")));
        QCOMPARE(overlaps.loadAcquire(), 0);
        QCOMPARE(db.scalar("SELECT OnHand FROM tbInvent WHERE LocationID = ? AND ItemID = ?", {fx.pharmacyId, fx.itemA}).toDouble(),
                 110.0);
        QCOMPARE(db.scalar("SELECT OnHand FROM tbInvent WHERE LocationID = ? AND ItemID = ?", {fx.centralId, fx.itemA}).toDouble(),
                 70.0);
    }
};

INV_DB_TEST_MAIN(TestPostingSafety)
#include "tst_postingsafety.moc"
