// New keys on both engines: "highest plus one" from two workstations at
// once, document numbers and codes from many, and the key function's rules.

#include "common/concurrent.h"
#include "common/dbfailures.h"
#include "common/testdb.h"
#include "common/dbtestmain.h"
#include "platform/db/keys.h"
#include "platform/db/transaction.h"

#include <QMutex>
#include <QSet>
#include <algorithm>

using namespace inv;
using dbfailures::sayings;
using testconcurrent::runAtOnce;

// Checks how keys are handed out, with each test run once per database engine. Two tests start
// several workstations through runAtOnce, each on its own connection opened from the test
// database's spec, and then compare the stored rows with the exact totals expected. Those totals
// hold only because the tables and counters start empty. The last test works on one connection,
// and its steps build on each other: the document numbers, inserted codes and rollback of one step
// decide the value the next step expects.
class TestNewKeys : public QObject {
    Q_OBJECT
private slots:
    // "Highest plus one" without counters, from two workstations at once: the
    // runner turns every collision into a retry.
    void runnerAbsorbsCollisions_data() { testdb::addEngineRows(); }
    void runnerAbsorbsCollisions()
    {
        TESTDB_OPEN(db);
        const ConnectionSpec spec = db.spec();
        const QStringList errors = runAtOnce(2, [&](int) {
            // A transaction belongs to one connection, so each workstation opens its own; sharing
            // one would leave nothing to collide.
            Db mine = Db::open(spec);
            for (int i = 0; i < 50; ++i)
                runInTransaction(mine, [&] {
                    // The highest key is read inside the retried function. A retry has to read it
                    // again, or it would insert the number that has just collided.
                    const int next = mine.scalar(QStringLiteral("SELECT COALESCE(MAX(SayingID), 0) + 1 FROM tbInvSaying")).toInt();
                    mine.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (?)"), {next});
                }, 50);
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1String(" / "))));
        QCOMPARE(sayings(db), 100);
        // Together with the row count this shows keys 1 to 100 without a gap: a retried attempt
        // leaves no hole, because its number came from the table.
        QCOMPARE(db.scalar(QStringLiteral("SELECT MAX(SayingID) FROM tbInvSaying")).toInt(), 100);
    }

    void keysFromManyWorkstations_data() { testdb::addEngineRows(); }
    void keysFromManyWorkstations()
    {
        TESTDB_OPEN(db);
        const ConnectionSpec spec = db.spec();
        constexpr int workstations = 8, each = 200;
        QMutex lock;
        QList<int> numbers;
        const QStringList errors = runAtOnce(workstations, [&](int n) {
            Db mine = Db::open(spec);
            QList<int> taken;
            for (int i = 0; i < each; ++i) {
                // The number is added to the list only after the runner has returned it, so one
                // drawn by an attempt that was rolled back is not counted.
                taken << runInTransaction(mine, [&] { return nextDocNumber(mine, QStringLiteral("RR"), QStringLiteral("19")); });
                runInTransaction(mine, [&] {
                    const QString code = nextCode(mine, codes::Division);
                    mine.exec(QStringLiteral("INSERT INTO tbInvDivision (DivisionID, DivisionName) VALUES (?, ?)"),
                              {code, QStringLiteral("W%1").arg(n)});
                });
            }
            // Each workstation collects into its own list and takes the lock once, at the end, to
            // merge it into the shared one.
            QMutexLocker hold(&lock);
            numbers += taken;
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1String(" / "))));
        constexpr int total = workstations * each;
        QCOMPARE(QSet<int>(numbers.begin(), numbers.end()).size(), total);  // no duplicate
        // The threads merge in no fixed order, so first and last mean lowest and highest only
        // after sorting. With 1600 distinct numbers, a lowest of 1 and a highest of 1600 leave no
        // gap.
        std::sort(numbers.begin(), numbers.end());
        QCOMPARE(numbers.first(), 1);
        QCOMPARE(numbers.last(), total);  // none lost
        QCOMPARE(db.scalar(QStringLiteral("SELECT LastNumber FROM tbInvDocCounter WHERE DocKind = 'RR' AND LocationID = '19'")).toInt(), total);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvDivision")).toInt(), total);
        // The cast compares the codes as numbers; as text, "999" would rank above "1600".
        QCOMPARE(db.scalar(QStringLiteral("SELECT MAX(CAST(DivisionID AS INTEGER)) FROM tbInvDivision")).toInt(), total);
    }

    void keyRules_data() { testdb::addEngineRows(); }
    void keyRules()
    {
        TESTDB_OPEN(db);
        QVERIFY_THROWS_EXCEPTION(AppError, nextDocNumber(db, QStringLiteral("PO")));  // outside a transaction
        runInTransaction(db, [&] {
            QCOMPARE(nextCode(db, codes::Item), QStringLiteral("1"));  // empty table
            QCOMPARE(nextDocNumber(db, QStringLiteral("PO")), 1);
            QCOMPARE(nextDocNumber(db, QStringLiteral("PO")), 2);
            QCOMPARE(nextDocNumber(db, QStringLiteral("PO"), QString(), 2027), 1);  // a counter of its own
        });
        // A rolled-back save gives its number back.
        QVERIFY_THROWS_EXCEPTION(AppError, runInTransaction(db, [&] {
            // This draws 3, after the 1 and 2 above. The insert into a table that does not exist
            // then fails, the rollback undoes the counter, and the next call gets 3 again.
            nextDocNumber(db, QStringLiteral("PO"));
            db.exec(QStringLiteral("INSERT INTO tbInvNoSuchTable (x) VALUES (?)"), {1});
        }));
        runInTransaction(db, [&] { QCOMPARE(nextDocNumber(db, QStringLiteral("PO")), 3); });
        QCOMPARE(formatDocNumber(QStringLiteral("RR"), 12), QStringLiteral("RR00012"));

        // Text codes: old "P" codes count by their digits, others are skipped,
        // "007" stays as it is.
        for (const char *id : {"007", "P00120", "ABC", "99X", "118"})
            db.exec(QStringLiteral("INSERT INTO tbInvMaster (ItemID) VALUES (?)"), {QString::fromLatin1(id)});
        // The codes count as 7, 120 and 118, with ABC and 99X left out, so the next is 120 + 1,
        // written without the "P".
        runInTransaction(db, [&] { QCOMPARE(nextCode(db, codes::Item), QStringLiteral("121")); });
        QCOMPARE(db.scalar(QStringLiteral("SELECT ItemID FROM tbInvMaster WHERE ItemID = ?"), {QStringLiteral("007")}).toString(),
                 QStringLiteral("007"));
        // A code that would not fit is refused with a clear message.
        db.exec(QStringLiteral("INSERT INTO tbInvSupplier (SupplierID) VALUES ('9999')"));
        try {
            runInTransaction(db, [&] { nextCode(db, codes::Supplier); });
            QFAIL("a fifth digit must be refused");
        } catch (const AppError &e) {
            QVERIFY2(e.description().contains(QLatin1String("10000")) && e.description().contains(QLatin1String("4 digits")),
                     qPrintable(e.description()));
        }
        // Integer code columns take the same function; codes are 32-bit.
        const CodeColumn units{QStringLiteral("tbInvUnitOfMeasure"), QStringLiteral("UnitOfMeasureID"), 10, false, true};
        runInTransaction(db, [&] { QCOMPARE(nextCode(db, units), QStringLiteral("1")); });
        db.exec(QStringLiteral("INSERT INTO tbInvUnitOfMeasure (UnitOfMeasureID) VALUES (7), (2147483646)"));
        // 2147483646 + 1 is the largest signed 32-bit value and is still given out. Drawing it
        // stores no row, so the next step inserts it to reach the limit.
        runInTransaction(db, [&] { QCOMPARE(nextCode(db, units), QStringLiteral("2147483647")); });
        db.exec(QStringLiteral("INSERT INTO tbInvUnitOfMeasure (UnitOfMeasureID) VALUES (2147483647)"));
        try {
            runInTransaction(db, [&] { nextCode(db, units); });
            QFAIL("a code above 32 bits must be refused");
        } catch (const AppError &e) {
            // The message must name the true next value, 2147483648, not one wrapped round to a
            // negative number.
            QVERIFY2(e.description().contains(QLatin1String("2147483648")), qPrintable(e.description()));
        }
    }
};

INV_DB_TEST_MAIN(TestNewKeys)
#include "tst_newkeys.moc"
