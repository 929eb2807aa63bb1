// Failures and their kinds, savepoints, the transaction runner, work after
// the commit, workstations posting at once, the write lock's wait and
// procedures, on both engines.

#include "common/concurrent.h"
#include "common/dbfailures.h"
#include "common/testdb.h"
#include "common/dbtestmain.h"
#include "platform/db/schema.h"
#include "platform/db/stockmovement.h"
#include "platform/db/transaction.h"
#include "platform/procedures/procedures.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QThread>
#include <algorithm>
#include <functional>
#include <memory>

using namespace inv;
using namespace dbfailures;
using testconcurrent::runAtOnce;

// Most tests open their own database through TESTDB_OPEN for the engine in their data row. Where a
// second workstation is needed, another Db is opened from the same spec. The table tbInvSaying
// serves as scratch space: its SayingID is a key, so inserting an existing number is the usual way
// to provoke a retryable failure.
class TestTransactions : public QObject {
    Q_OBJECT
private slots:
    // The failure column names the branch errorKinds() takes, and kind carries the expected
    // ErrorKind as an int. A new name here needs a branch there, or no failure is provoked and the
    // text stays empty.
    void errorKinds_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("kind");
        for (const char *engine : {"sqlite", "postgres"}) {
            const QByteArray e(engine);
            const QString en = QString::fromLatin1(engine);
            QTest::newRow(e + " duplicate key") << en << QStringLiteral("duplicate") << int(ErrorKind::UniqueViolation);
            QTest::newRow(e + " duplicate unique column") << en << QStringLiteral("unique") << int(ErrorKind::UniqueViolation);
            QTest::newRow(e + " no such table") << en << QStringLiteral("syntax") << int(ErrorKind::Other);
            QTest::newRow(e + " not null") << en << QStringLiteral("notnull") << int(ErrorKind::Other);
            QTest::newRow(e + " lock time-out") << en << QStringLiteral("lock") << int(ErrorKind::LockTimeout);
        }
        const QString pg = QStringLiteral("postgres");
        // These need a server with row locks and sessions. SQLite allows one writer at a time, so
        // two writers cannot each hold a row the other wants.
        QTest::newRow("postgres deadlock") << pg << QStringLiteral("deadlock") << int(ErrorKind::Deadlock);
        QTest::newRow("postgres serialization") << pg << QStringLiteral("serialization") << int(ErrorKind::SerializationFailure);
        QTest::newRow("postgres session ended") << pg << QStringLiteral("killed") << int(ErrorKind::ConnectionLost);
    }
    void errorKinds()
    {
        QFETCH(QString, failure);
        QFETCH(int, kind);
        TESTDB_OPEN(db);
        // Row 1 is the one most branches collide on or lock; the deadlock needs row 2 as well.
        db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (1), (2)"));
        // Other is also the expected kind of two failures, so the kind alone would not show that
        // anything failed. The text does: it stays empty until an error has been caught.
        ErrorKind got = ErrorKind::Other;
        QString text;
        auto capture = [&](const std::function<void()> &f) {
            try {
                f();
                QFAIL("the statement must fail");
            } catch (const AppError &e) {
                got = e.kind();
                text = e.description();
            }
        };
        if (failure == QLatin1String("duplicate")) {
            capture([&] { db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (?)"), {1}); });
        } else if (failure == QLatin1String("unique")) {
            // Written outside capture() because it must succeed. The second insert has a new
            // ClassificationID and the same Node_Key, so only the unique column can refuse it.
            db.exec(QStringLiteral("INSERT INTO tbforClassification (ClassificationID, Node_Key) VALUES ('1', 'K')"));
            capture([&] { db.exec(QStringLiteral("INSERT INTO tbforClassification (ClassificationID, Node_Key) VALUES (?, ?)"),
                                  {QStringLiteral("2"), QStringLiteral("K")}); });
        } else if (failure == QLatin1String("syntax")) {
            // The statement is well formed despite the row's name; it fails because the table does
            // not exist.
            capture([&] { db.query(QStringLiteral("SELECT * FROM tbInvNoSuchTable WHERE x = ?"), {1}); });
        } else if (failure == QLatin1String("notnull")) {
            capture([&] { db.exec(QStringLiteral("INSERT INTO tbInvent (LocationID, ItemID, OnHand) VALUES (?, ?, ?)"),
                                  {QStringLiteral("19"), QStringLiteral("1"), QVariant()}); });
        } else if (failure == QLatin1String("lock")) {
            // A second connection changes row 1 and leaves its transaction open, so it holds the
            // lock while this one tries the same row.
            Db other = Db::open(db.spec());
            other.begin();
            other.exec(QStringLiteral("UPDATE tbInvSaying SET Saying = 'held' WHERE SayingID = 1"));
            // Shortens the wait so that the test does not sit through the usual one. PostgreSQL
            // reads the bare 100 as milliseconds.
            if (db.engine() == Engine::SQLite)
                db.setCommandTimeout(0);
            else
                db.exec(QStringLiteral("SET lock_timeout = 100"));
            // Opening the transaction lies inside the captured call, so the failure counts whether
            // the begin or the update meets the lock.
            capture([&] {
                Transaction t(db);
                db.exec(QStringLiteral("UPDATE tbInvSaying SET Saying = ? WHERE SayingID = 1"), {QStringLiteral("x")});
                t.commit();
            });
            // Must come after the capture: ending this transaction earlier would free the lock and
            // let the update succeed.
            other.rollback();
        } else if (failure == QLatin1String("deadlock")) {
            // Each takes one row, then wants the other's; the server ends one.
            QSemaphore otherHolds, mineHeld;
            // Written by the thread and read here only after t->wait(), so it needs no lock.
            ErrorKind otherKind = ErrorKind::Other;
            const ConnectionSpec spec = db.spec();
            std::unique_ptr<QThread> t(QThread::create([&] {
                Db other = Db::open(spec);
                other.begin();
                other.exec(QStringLiteral("UPDATE tbInvSaying SET Saying = 'b' WHERE SayingID = ?"), {2});
                // The two semaphores make sure each side holds its first row before either asks
                // for its second. Without them one side could take both rows and finish, and no
                // deadlock would arise.
                otherHolds.release();
                mineHeld.acquire();
                otherKind = kindOf([&] { other.exec(QStringLiteral("UPDATE tbInvSaying SET Saying = 'b' WHERE SayingID = ?"), {1}); });
                other.rollback();
            }));
            t->start();
            db.begin();
            db.exec(QStringLiteral("UPDATE tbInvSaying SET Saying = 'a' WHERE SayingID = ?"), {1});
            otherHolds.acquire();
            mineHeld.release();
            // Gives the thread time to start waiting for row 1, so that the update below closes
            // the circle. The deadlock also arises if the thread is slower and closes it instead.
            QThread::msleep(100);
            const ErrorKind mine = kindOf([&] { db.exec(QStringLiteral("UPDATE tbInvSaying SET Saying = 'a' WHERE SayingID = ?"), {2}); });
            db.rollback();
            t->wait();
            // The server chooses which side to end, so the deadlock may be reported here or in the
            // thread; one of the two is enough.
            got = mine == ErrorKind::Deadlock ? mine : otherKind;
            // kindOf() yields just the kind, so a fixed text satisfies the check for a text below.
            text = QStringLiteral("deadlock");
        } else if (failure == QLatin1String("serialization")) {
            Db other = Db::open(db.spec());
            db.exec(QStringLiteral("BEGIN ISOLATION LEVEL SERIALIZABLE"));
            // In PostgreSQL the first query, not BEGIN, fixes the snapshot a serializable
            // transaction sees. This read must therefore come before the other connection's
            // change, or the update below would simply succeed.
            db.scalar(QStringLiteral("SELECT Saying FROM tbInvSaying WHERE SayingID = ?"), {1});
            // No transaction is open on this connection, so the change commits at once. The
            // captured update then meets a row changed since its snapshot, which the server
            // refuses.
            other.exec(QStringLiteral("UPDATE tbInvSaying SET Saying = ? WHERE SayingID = 1"), {QStringLiteral("o")});
            capture([&] { db.exec(QStringLiteral("UPDATE tbInvSaying SET Saying = ? WHERE SayingID = 1"), {QStringLiteral("m")}); });
            db.exec(QStringLiteral("ROLLBACK"));
        } else if (failure == QLatin1String("killed")) {
            // The session's id is read while it still lives. The loss shows at the next statement,
            // even though that one would match no row, as only 1 and 2 exist.
            endSession(db.spec(), backendPid(db));
            capture([&] { db.exec(QStringLiteral("DELETE FROM tbInvSaying WHERE SayingID > ?"), {5}); });
        }
        QCOMPARE(int(got), kind);
        QVERIFY(!text.isEmpty());
        // What the user reads is the engine's own text, not a made-up one.
        if (failure == QLatin1String("duplicate") || failure == QLatin1String("unique"))
            QVERIFY2(text.contains(QLatin1String("UNIQUE")) || text.contains(QLatin1String("duplicate key")),
                     qPrintable(text));
    }

    void savepointUndoesPart_data() { testdb::addEngineRows(); }
    // Runs one savepoint that is left without release and one that is released, inside a single
    // transaction, and checks which inserts survive the commit.
    void savepointUndoesPart()
    {
        TESTDB_OPEN(db);
        {
            Transaction t(db);
            db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (?)"), {1});
            {
                Savepoint sp(db);
                db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (?)"), {2});
                // The macro swallows the exception, so the block ends normally and the savepoint's
                // destructor does the undoing. On PostgreSQL a failed statement blocks the whole
                // transaction until such a rollback, so without it the insert of 3 would be
                // refused too.
                QVERIFY_THROWS_EXCEPTION(AppError, db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (?)"), {1}));
            }  // undoes 2 and the failed statement; the transaction goes on
            {
                Savepoint sp(db);
                db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (?)"), {3});
                // Without the release the end of the block would undo 3 just as it undid 2.
                sp.release();
            }
            db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (?)"), {4});
            t.commit();
        }
        QCOMPARE(db.query(QStringLiteral("SELECT SayingID FROM tbInvSaying ORDER BY SayingID")).size(), 3);
        // The count and the sum together pin the rows down: three rows adding up to 8 are 1, 3 and
        // 4, with 2 gone.
        QCOMPARE(db.scalar(QStringLiteral("SELECT SUM(SayingID) FROM tbInvSaying")).toInt(), 1 + 3 + 4);
        QVERIFY_THROWS_EXCEPTION(AppError, Savepoint{db});  // no transaction
    }

    // A real duplicate key on the first try: the runner undoes the try and
    // runs the work again; other failures run once; the count is bounded.
    void runnerRetries_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("failingTries");
        QTest::addColumn<bool>("retryable");
        QTest::addColumn<int>("expectedRuns");
        QTest::addColumn<bool>("succeeds");
        for (const char *engine : {"sqlite", "postgres"}) {
            const QByteArray e(engine);
            const QString en = QString::fromLatin1(engine);
            QTest::newRow(e + " one collision") << en << 1 << true << 2 << true;
            // 99 lies above the attempt limit, so every run collides and the last failure reaches
            // the caller.
            QTest::newRow(e + " always colliding") << en << 99 << true << DefaultTransactionAttempts << false;
            QTest::newRow(e + " other failure") << en << 1 << false << 1 << false;
        }
    }
    // Each run first writes a 'partial' row and then fails or not, so a run that was not undone
    // would leave a row behind. With one failing try, run 1 writes 101 and collides, and run 2
    // writes 102 and returns it.
    void runnerRetries()
    {
        QFETCH(int, failingTries);
        QFETCH(bool, retryable);
        QFETCH(int, expectedRuns);
        QFETCH(bool, succeeds);
        TESTDB_OPEN(db);
        db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (1)"));
        // Counted in memory, not in the table, so that a rollback does not take the count back.
        int runs = 0;
        bool failed = false;
        try {
            const int id = runInTransaction(db, [&] {
                ++runs;
                db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID, Saying) VALUES (?, 'partial')"), {100 + runs});
                if (runs <= failingTries) {
                    // ID 1 exists from the start, so inserting it is a duplicate key, which is
                    // worth repeating. A missing table would fail the same way each time and is
                    // not.
                    if (retryable)
                        db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (?)"), {1});
                    else
                        db.exec(QStringLiteral("INSERT INTO tbInvNoSuchTable (x) VALUES (?)"), {1});
                }
                return 100 + runs;
            });
            QCOMPARE(id, 100 + runs);
        } catch (const AppError &e) {
            failed = true;
            // The error that comes out after the last attempt must still say that it was
            // retryable, so that a caller can tell it from other failures.
            QCOMPARE(e.isRetryable(), retryable);
        }
        QCOMPARE(runs, expectedRuns);
        QCOMPARE(failed, !succeeds);
        // The runner must close its transaction on success and on failure alike, or the next work
        // on this connection would join a stale one.
        QVERIFY(!db.inTransaction());
        // Only the successful run's row is left.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvSaying WHERE Saying = 'partial'")).toInt(),
                 succeeds ? 1 : 0);
    }

    // Inside a transaction already open the runner joins it and never repeats
    // its own part: a retryable failure reaches the caller, whose runner
    // repeats the whole.
    void joinedRunnerRunsOnce_data() { testdb::addEngineRows(); }
    // In the first round both counters become 1 and the collision ends the whole transaction; in
    // the second both become 2 and it commits. Had the inner runner repeated its own part, outer
    // would have stayed at 1.
    void joinedRunnerRunsOnce()
    {
        TESTDB_OPEN(db);
        db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (1)"));
        int outer = 0, inner = 0;
        runInTransaction(db, [&] {
            ++outer;
            db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID, Saying) VALUES (?, 'outer')"), {100 + outer});
            runInTransaction(db, [&] {
                if (++inner == 1)
                    db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (?)"), {1});  // a collision
            });
        });
        QCOMPARE(inner, 2);
        QCOMPARE(outer, 2);
        // Row 101 went with the failed round, so 102 is the one left.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvSaying WHERE Saying = 'outer'")).toInt(), 1);
    }

    // Work kept for after the commit runs once the outermost transaction
    // has committed, at once outside one, and never after a rollback or a
    // commit that fails.
    void workAfterCommit_data() { testdb::addEngineRows(); }
    void workAfterCommit()
    {
        TESTDB_OPEN(db);
        QStringList done;
        // The text is copied into the returned function because that may run after this call has
        // ended, while the list is shared by reference so that all notes land in one place.
        auto note = [&](const QString &what) { return [&done, what] { done << what; }; };
        db.afterCommit(note(QStringLiteral("alone")));
        QCOMPARE(done, QStringList{"alone"});

        runInTransaction(db, [&] {
            runInTransaction(db, [&] { db.afterCommit(note(QStringLiteral("inner"))); });
            // The inner runner has finished by now, but it only joined, so its note must still be
            // waiting for the outer commit.
            QCOMPARE(done, QStringList{"alone"});
        });
        QCOMPARE(done, (QStringList{"alone", "inner"}));

        QVERIFY_THROWS_EXCEPTION(AppError, runInTransaction(db, [&] {
            db.afterCommit(note(QStringLiteral("rolled back")));
            throw AppError(9999, QStringLiteral("test"), QStringLiteral("refused"));
        }));
        // A nested rollback makes the outermost commit fail.
        QVERIFY_THROWS_EXCEPTION(AppError, runInTransaction(db, [&] {
            db.afterCommit(note(QStringLiteral("failed commit")));
            db.begin();
            db.rollback();
        }));
        // A plain transaction that commits would run any note still kept from the two failures.
        // The list stays unchanged, so both were dropped rather than left over.
        runInTransaction(db, [] {});
        QCOMPARE(done, (QStringList{"alone", "inner"}));
    }

    // Statistics are advice: refreshing those of a table the server cannot
    // analyze neither throws nor spoils the transaction it waited for.
    void refreshStatisticsIsAdvice_data() { testdb::addEngineRows(); }
    // The insert shares its transaction with a refresh that cannot work. If the refresh failed
    // inside it, PostgreSQL would refuse the commit's work and the count would be 0.
    void refreshStatisticsIsAdvice()
    {
        TESTDB_OPEN(db);
        runInTransaction(db, [&] {
            db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (1)"));
            refreshStatistics(db, QStringLiteral("tbNoSuchTable"), 1000);
        });
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvSaying")).toInt(), 1);
    }

    // A fill of work rows alone commits without waiting for the disk; joined
    // to a save, the save's commit still waits.
    void workRowsOnlyInTheirOwnTransaction_data() { testdb::addEngineRows(); }
    void workRowsOnlyInTheirOwnTransaction()
    {
        TESTDB_OPEN(db);
        if (db.engine() != inv::Engine::PostgreSQL)
            QSKIP("only PostgreSQL waits for the disk at a commit");
        // SHOW gives the value in force at that moment on this connection, so it has to be asked
        // before the transaction in question ends.
        const auto setting = [&] { return db.scalar(QStringLiteral("SHOW synchronous_commit")).toString(); };
        QString alone, joined;
        runInTransaction(db, [&] {
            workRowsOnlyTransaction(db);
            alone = setting();
        });
        runInTransaction(db, [&] {
            runInTransaction(db, [&] { workRowsOnlyTransaction(db); });
            // Read in the outer transaction, after the joined part asked for the faster commit in
            // vain. As both blocks use one connection, "on" also shows that the "off" of the first
            // did not outlast its transaction.
            joined = setting();
        });
        QCOMPARE(alone, QStringLiteral("off"));
        QCOMPARE(joined, QStringLiteral("on"));
    }

    // Eight workstations post documents of several lines on the same few
    // items, each document with its lines in a random order: none fails, and
    // every balance is its stock card's.
    void documentsInAnyLineOrder_data() { testdb::addEngineRows(); }
    void documentsInAnyLineOrder()
    {
        TESTDB_OPEN(db);
        const QStringList items{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
        // Every balance starts at 0 with no stock card, so balance and cards agree from the start
        // and any later difference comes from the posting.
        for (const QString &item : items)
            for (const char *location : {"19", "20"})
                db.exec(QStringLiteral("INSERT INTO tbInvent (LocationID, ItemID, OnHand) VALUES (?, ?, 0)"),
                        {QString::fromLatin1(location), item});
        const ConnectionSpec spec = db.spec();
        constexpr int workstations = 8, documents = 25;
        const QStringList errors = runAtOnce(workstations, [&](int n) {
            // Each workstation opens its own connection inside its thread; sharing db would put
            // all of them into one transaction.
            Db mine = Db::open(spec);
            // A fixed seed for each workstation gives the same quantities on every run, though the
            // way the threads interleave still varies.
            QRandomGenerator random(quint32(n + 1));
            for (int d = 0; d < documents; ++d) {
                QVector<StockMovement> lines;
                for (const QString &item : items)
                    for (const char *location : {"19", "20"}) {
                        StockMovement m;
                        m.locationId = QString::fromLatin1(location);
                        m.itemId = item;
                        // Documents 0, 3, 6 and so on withdraw, 9 of the 25. The first withdraws
                        // from a balance that may still be 0, so the test relies on
                        // postMovements() accepting a negative balance.
                        m.code = d % 3 ? movement::Receipt : movement::Withdrawal;
                        // Odd workstations' tenths are not all at the quantity
                        // scale (0.1 * 3), so their documents post line by line
                        // on PostgreSQL while the others post set-based.
                        const int tenths = 1 + random.bounded(5);
                        m.quantity = n % 2 ? 0.1 * tenths : tenths / 10.0;
                        m.refNum = QStringLiteral("D%1-%2").arg(n).arg(d);
                        lines << m;
                    }
                // Different line orders make two documents want the same rows in opposite order,
                // which is what leads to deadlocks. The lines are complete before the runner
                // starts, so a repeated run posts the same document again.
                std::shuffle(lines.begin(), lines.end(), random);
                runInTransaction(mine, [&] {
                    postMovements(mine, lines);
                    QThread::usleep(500);  // hold the rows a little, as a real document does
                });
            }
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1String(" / "))));
        // 8 workstations times 25 documents times 8 lines, 1600 cards. A document that the runner
        // had to repeat must still leave its cards once.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")).toInt(), workstations * documents * 8);
        // Two postings that read the same old balance would lose one change in OnHand while both
        // cards remain, and this comparison would show it.
        for (const Row &r : db.query(QStringLiteral("SELECT LocationID, ItemID, OnHand FROM tbInvent")))
            QCOMPARE(cardBalance(db, r.text(QStringLiteral("LocationID")), r.text(QStringLiteral("ItemID"))),
                     r.number(QStringLiteral("OnHand")));
    }

    // A save that meets another workstation's write lock (SQLite) waits
    // once, about WriteLockWaitSeconds, with the hourglass shown, then says
    // plainly that nothing was saved; the pointer comes back.
    void writeLockWaitIsBounded()
    {
        const ConnectionSpec spec = testdb::freshSpec(QStringLiteral("sqlite"));
        Db db = Db::open(spec);
        // Must run before the other connection begins: it creates the tables, and it could not
        // write once the lock is taken.
        upgradeSchema(db);
        Db other = Db::open(spec);
        other.begin();
        other.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (?)"), {1});
        // Makes the same check at the end meaningful: a pointer still overridden there can only
        // come from the wait.
        QVERIFY(!QGuiApplication::overrideCursor());
        QElapsedTimer waited;
        waited.start();
        QString text;
        int runs = 0;
        try {
            runInTransaction(db, [&] {
                ++runs;
                db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (?)"), {2});
            });
        } catch (const AppError &e) {
            QCOMPARE(e.kind(), ErrorKind::LockTimeout);
            text = e.description();
        }
        const qint64 ms = waited.elapsed();
        // Undoes the other workstation's row, so that the count of 0 below stands for both: its 1
        // was rolled back and this save's 2 was never written.
        other.rollback();
        QCOMPARE(text, QStringLiteral("Another workstation is saving to the database and did not finish in time. "
                                      "Nothing was saved; please try again."));
        // The lock is met when the transaction opens, so the work itself has not started even
        // once.
        QCOMPARE(runs, 0);
        // The lower bound shows that the save really waited instead of failing at once, the upper
        // one that the wait ends while the other workstation still holds the lock.
        QVERIFY2(ms >= (WriteLockWaitSeconds - 1) * 1000 && ms < (WriteLockWaitSeconds + 3) * 1000, qPrintable(QString::number(ms)));
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(sayings(db), 0);
    }

    void proceduresRunInTransactions_data() { testdb::addEngineRows(); }
    void proceduresRunInTransactions()
    {
        TESTDB_OPEN(db);
        // The registry outlives a single data row and refuses a name it already has, so the second
        // engine's run must not register again.
        static bool registered = false;
        if (!registered) {
            registerProcedure(QStringLiteral("sp_Test_WritesThenFails"), [](Db &db, const ProcArgs &args) {
                db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (?)"), {args.integer(0)});
                // Repeats the number just inserted, so the procedure fails after having written
                // something. That makes it possible to see whether its first insert is undone.
                db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (?)"), {args.integer(0)});
                return Rows();
            });
            registered = true;
        }
        // Alone it is one transaction: its first insert does not stay.
        QVERIFY_THROWS_EXCEPTION(AppError, callProcedure(db, QStringLiteral("sp_Test_WritesThenFails"), {7}));
        QCOMPARE(sayings(db), 0);
        QVERIFY(!db.inTransaction());
        // In the caller's transaction it joins it.
        {
            Transaction t(db);
            db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (?)"), {1});
            QVERIFY_THROWS_EXCEPTION(AppError, callProcedure(db, QStringLiteral("sp_Test_WritesThenFails"), {8}));
            // The procedure's failure was swallowed by the macro, yet the transaction it joined
            // can no longer be committed. Row 1, written before the call, is therefore lost too,
            // as the count of 0 shows.
            QVERIFY_THROWS_EXCEPTION(AppError, t.commit());
        }
        QCOMPARE(sayings(db), 0);
        // One name, one procedure.
        QVERIFY_THROWS_EXCEPTION(AppError, registerProcedure(QStringLiteral("SP_INV_SAVEUSERLOG"),
                                                             [](Db &, const ProcArgs &) { return Rows(); }));
    }

    // A reading procedure opens no transaction (on SQLite it would take the
    // write lock); a test may stand in for a procedure while it runs.
    void readingProceduresAndOverrides_data() { testdb::addEngineRows(); }
    void readingProceduresAndOverrides()
    {
        TESTDB_OPEN(db);
        static bool registered = false;
        // Starts as true so that the check below cannot pass before the procedure has run. It is
        // static because the registered function stays in use after this test function returns.
        static bool sawTransaction = true;
        if (!registered) {
            registerProcedure(QStringLiteral("sp_Test_Reads"), [](Db &db, const ProcArgs &) {
                sawTransaction = db.inTransaction();
                return db.query(QStringLiteral("SELECT COUNT(*) AS Sayings FROM tbInvSaying"));
            }, ProcedureKind::ReadOnly);
            registered = true;
        }
        QCOMPARE(callProcedure(db, QStringLiteral("sp_Test_Reads")).first().integer(QStringLiteral("Sayings")), 0);
        QVERIFY(!sawTransaction);
        {
            ProcedureOverride stand(QStringLiteral("SP_TEST_READS"), [](Db &db, const ProcArgs &) {
                return db.query(QStringLiteral("SELECT 42 AS Sayings"));
            });
            QCOMPARE(callProcedure(db, QStringLiteral("sp_Test_Reads")).first().integer(QStringLiteral("Sayings")), 42);
        }
        QCOMPARE(callProcedure(db, QStringLiteral("sp_Test_Reads")).first().integer(QStringLiteral("Sayings")), 0);
        // There is nothing to stand in for under this name, so a misspelt override is refused
        // instead of going unnoticed.
        QVERIFY_THROWS_EXCEPTION(AppError, ProcedureOverride(QStringLiteral("sp_Test_Missing"), {}));
    }

    // The expected number counts just for rows that are accepted as numbers or integers; for
    // refused values and dates it is a filler of 0.
    void procedureArgumentTypes_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<double>("expected");
        const QString number = QStringLiteral("number"), integer = QStringLiteral("integer"), date = QStringLiteral("date");
        QTest::newRow("number text") << QVariant(QStringLiteral("1,250.50")) << number << false << 1250.5;
        QTest::newRow("letters as number") << QVariant(QStringLiteral("abc")) << number << true << 0.0;
        QTest::newRow("letters as integer") << QVariant(QStringLiteral("abc")) << integer << true << 0.0;
        QTest::newRow("12abc as integer") << QVariant(QStringLiteral("12abc")) << integer << true << 0.0;
        QTest::newRow("integer text") << QVariant(QStringLiteral(" 42 ")) << integer << false << 42.0;
        // Empty and Null are not errors: they read as 0, or as an invalid date, whereas letters
        // are refused.
        QTest::newRow("empty as number") << QVariant(QString()) << number << false << 0.0;
        QTest::newRow("null as integer") << QVariant() << integer << false << 0.0;
        // Neither 13 nor 45 can be a month together with a valid day, so the text is no date in
        // either order.
        QTest::newRow("bad date") << QVariant(QStringLiteral("13/45/2026")) << date << true << 0.0;
        QTest::newRow("empty date") << QVariant(QStringLiteral("")) << date << false << 0.0;
    }
    // Builds the arguments directly and needs no database. Each accessor either converts the value
    // or throws, and the refused flag decides which of the two is right.
    void procedureArgumentTypes()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, type);
        QFETCH(bool, refused);
        QFETCH(double, expected);
        const ProcArgs args(QStringLiteral("sp_Inv_Test"), {value});
        try {
            // Stays 0 for dates, whose rows expect 0, so the comparison below holds for them once
            // the date has been found invalid.
            double got = 0;
            if (type == QLatin1String("number")) got = args.number(0);
            else if (type == QLatin1String("integer")) got = double(args.integer(0));
            else QVERIFY(!args.date(0).isValid());
            QVERIFY2(!refused, "the value must be refused");
            QCOMPARE(got, expected);
        } catch (const AppError &e) {
            QVERIFY2(refused, qPrintable(e.description()));
            // The refusal must come from the conversion; another error, such as a missing
            // argument, would not pass.
            QVERIFY(e.description().contains(QLatin1String("Conversion failed")));
        }
    }
};

INV_DB_TEST_MAIN(TestTransactions)
#include "tst_transactions.moc"
