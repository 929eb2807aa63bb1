// The connection on both engines: streaming reads, prepared statements,
// reconnecting after the server ended the session, a commit whose answer
// was lost, the connection's secrets, and libpq loaded on first need.

#include "common/dbfailures.h"
#include "common/pgproxy.h"
#include "common/testdb.h"
#include "common/dbtestmain.h"
#include "platform/db/connectionconfig.h"
#include "platform/db/pqapi.h"
#include "platform/db/schema.h"
#include "platform/db/stockmovement.h"
#include "platform/db/transaction.h"

#include <QSettings>

using namespace inv;
using namespace dbfailures;

class TestConnections : public QObject {
    Q_OBJECT
private slots:
    void streamingRead_data() { testdb::addEngineRows(); }
    void streamingRead()
    {
        TESTDB_OPEN(db);
        runInTransaction(db, [&] {
            for (int i = 1; i <= 500; ++i)
                db.exec(QStringLiteral("INSERT INTO tbInvUserLog (UserID, LogText, LogDate) VALUES (?, ?, ?)"),
                        {QStringLiteral("U%1").arg(i % 7), QStringLiteral("line %1").arg(i), QDateTime(QDate(2027, 1, 31), QTime(8, 0))});
        });
        qint64 sum = 0;
        int rows = 0;
        db.forEach(QStringLiteral("SELECT LogID, LogDate FROM tbInvUserLog WHERE UserID <> ? ORDER BY LogID"), {QStringLiteral("none")},
                   [&](const Row &r) {
                       ++rows;
                       sum += r.integer(QStringLiteral("LogID"));
                       QCOMPARE(r.value(QStringLiteral("LogDate")).typeId(), int(QMetaType::QDateTime));
                   });
        QCOMPARE(rows, 500);
        QCOMPARE(sum, 500LL * 501 / 2);
        // A failure inside the visitor reaches the caller; the connection goes on.
        QVERIFY_THROWS_EXCEPTION(AppError, db.forEach(QStringLiteral("SELECT LogID FROM tbInvUserLog"), {}, [&](const Row &) {
            throw AppError(1, QStringLiteral("test"), QStringLiteral("stop"));
        }));
        if (db.engine() == Engine::PostgreSQL) {
            // The rows are still arriving on the connection: no statement may cut in.
            QVERIFY_THROWS_EXCEPTION(AppError, db.forEach(QStringLiteral("SELECT LogID FROM tbInvUserLog"), {}, [&](const Row &) {
                db.scalar(QStringLiteral("SELECT 1"));
            }));
        }
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog WHERE LogID > ?"), {0}).toInt(), 500);
    }

    // Statements are prepared once per connection; a failing one leaves
    // nothing allocated behind it, in or out of a transaction.
    void preparedStatementsAreReused()
    {
        // PostgreSQL shows its prepared statements.
        const ConnectionSpec spec = testdb::freshSpec(QStringLiteral("postgres"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(!spec.pgDatabase.isEmpty(), "no PostgreSQL database");
        Db db = Db::open(spec);
        upgradeSchema(db);
        auto prepared = [&] { return db.query(QStringLiteral("SELECT name FROM pg_prepared_statements")).size(); };
        const int before = prepared();
        for (int i = 1; i <= 50; ++i)
            db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (?)"), {i});
        for (int i = 1; i <= 20; ++i) {
            QVERIFY_THROWS_EXCEPTION(AppError, db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (?)"), {i}));
            Transaction t(db);
            QVERIFY_THROWS_EXCEPTION(AppError, db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID, Saying) VALUES (?, ?)"), {i, QStringLiteral("x")}));
        }
        QVERIFY2(prepared() <= before + 3, qPrintable(QString::number(prepared() - before)));
        QCOMPARE(sayings(db), 50);
    }

    void reconnectAfterSessionEnded_data() { testdb::addEngineRows(); }
    void reconnectAfterSessionEnded()
    {
        if (testdb::currentEngine() == QLatin1String("sqlite"))
            QSKIP("an embedded database has no server session to end");
        TESTDB_OPEN(db);
        // A look-up after the server ended the session reconnects and succeeds.
        endSession(db.spec(), backendPid(db));
        QCOMPARE(sayings(db), 0);
        // The session keeps its settings after reconnecting (search path, time-out).
        QCOMPARE(db.scalar(QStringLiteral("SHOW statement_timeout")).toString(), QStringLiteral("30s"));
        // A write alone is not repeated (it may have happened); the next statement reconnects.
        endSession(db.spec(), backendPid(db));
        QCOMPARE(kindOf([&] { db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (?)"), {9}); }),
                 ErrorKind::ConnectionLost);
        QCOMPARE(sayings(db), 0);
        // Inside a transaction the work is lost; the runner starts it again.
        int runs = 0;
        runInTransaction(db, [&] {
            if (++runs == 1)
                endSession(db.spec(), backendPid(db));
            db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (?)"), {runs});
        });
        QCOMPARE(runs, 2);
        QCOMPARE(db.scalar(QStringLiteral("SELECT SayingID FROM tbInvSaying")).toInt(), 2);
        // The session ended after the work's last statement, before COMMIT:
        // the work runs again, and the connection goes on after it.
        runs = 0;
        runInTransaction(db, [&] {
            db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (?)"), {10 + ++runs});
            if (runs == 1)
                endSession(db.spec(), backendPid(db));
        });
        QCOMPARE(runs, 2);
        QVERIFY(!db.inTransaction());
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvSaying WHERE SayingID > ?"), {10}).toInt(), 1);
    }

    // The connection is cut at the COMMIT of a posting: before the server
    // saw it (rolled back: run again), after it committed (the answer lost:
    // not run again), and where the server cannot be asked afterwards or
    // still has the transaction in progress after the wait (the outcome
    // unknown: said so, never run again). Whatever happens the
    // posting is written at most once.
    void lostCommit_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("cut");
        QTest::addColumn<bool>("serverGone");
        QTest::addColumn<int>("expectedRuns");
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("kind");  // -1: no failure
        const QString pg = QStringLiteral("postgres");
        testdb::newEngineRow(pg, "commit lost") << int(PgProxy::CommitLost) << false << 2 << 1 << -1;
        testdb::newEngineRow(pg, "answer lost") << int(PgProxy::AnswerLost) << false << 1 << 1 << -1;
        testdb::newEngineRow(pg, "answer lost, server gone") << int(PgProxy::AnswerLost) << true << 1 << 1 << int(ErrorKind::OutcomeUnknown);
        testdb::newEngineRow(pg, "commit lost, server gone") << int(PgProxy::CommitLost) << true << 1 << 0 << int(ErrorKind::OutcomeUnknown);
        testdb::newEngineRow(pg, "commit held") << int(PgProxy::CommitHeld) << false << 1 << 0 << int(ErrorKind::OutcomeUnknown);
    }
    void lostCommit()
    {
        QFETCH(int, cut);
        QFETCH(bool, serverGone);
        QFETCH(int, expectedRuns);
        QFETCH(int, written);
        QFETCH(int, kind);
        TESTDB_OPEN(db);
        db.exec(QStringLiteral("INSERT INTO tbInvent (LocationID, ItemID, OnHand) VALUES ('19', '1', 0)"));
        PgProxy proxy(qEnvironmentVariable("INVENTORY_TEST_PG"));
        Db viaProxy = Db::open(proxy.through(db.spec()));
        QCOMPARE(viaProxy.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvent")).toInt(), 1);
        proxy.cutAtNextCommit(PgProxy::Cut(cut), serverGone);
        int runs = 0;
        int failedWith = -1;
        QString text;
        try {
            runInTransaction(viaProxy, [&] {
                ++runs;
                StockMovement m;
                m.locationId = QStringLiteral("19");
                m.itemId = QStringLiteral("1");
                m.code = movement::Receipt;
                m.quantity = 10;
                m.refNum = QStringLiteral("RR1");
                postMovement(viaProxy, m);
                viaProxy.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (?)"), {runs});
            });
        } catch (const AppError &e) {
            failedWith = int(e.kind());
            text = e.description();
        }
        QVERIFY(proxy.cutDone());
        QCOMPARE(failedWith, kind);
        if (kind == int(ErrorKind::OutcomeUnknown))
            QVERIFY2(text.contains(QLatin1String("not known")), qPrintable(text));
        QCOMPARE(runs, expectedRuns);
        QCOMPARE(sayings(db), written);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")).toInt(), written);
        QCOMPARE(db.scalar(QStringLiteral("SELECT OnHand FROM tbInvent")).toDouble(), 10.0 * written);
    }

    void connectionSecrets()
    {
        const ConnectionSpec s = ConnectionSpec::parse(QStringLiteral("postgres:service=inventory"));
        QCOMPARE(s.pgService, QStringLiteral("inventory"));
        QVERIFY(s.pgDatabase.isEmpty());  // the service file names it
        const ConnectionSpec f = ConnectionSpec::parse(QStringLiteral("postgres:host=db1 dbname=inv passfile=/etc/inv/pgpass"));
        QCOMPARE(f.pgPassFile, QStringLiteral("/etc/inv/pgpass"));
        QCOMPARE(ConnectionSpec::parse(f.toString()).toString(), f.toString());
        // A password in clear in the settings store is refused.
        QSettings().setValue(QStringLiteral("Settings/Database"), QStringLiteral("postgres:host=db1 password=secret"));
        try {
            resolveConnectionSpec({QStringLiteral("inventory")});
            QFAIL("a password in the settings store must be refused");
        } catch (const AppError &e) {
            QVERIFY2(e.description().contains(QLatin1String("password file")), qPrintable(e.description()));
        }
        QSettings().setValue(QStringLiteral("Settings/Database"), QStringLiteral("postgres:host=db1 passfile=/x"));
        QCOMPARE(resolveConnectionSpec({QStringLiteral("inventory")}).pgPassFile, QStringLiteral("/x"));
        QSettings().remove(QStringLiteral("Settings/Database"));
        // The password file reaches the driver (an unknown option would not connect).
        const QString server = qEnvironmentVariable("INVENTORY_TEST_PG");
        if (server.isEmpty())
            return;
        const ConnectionSpec withFile = ConnectionSpec::parse(QStringLiteral("postgres:") + server + QStringLiteral(" passfile=/nonexistent/pgpass"));
        Db db = Db::open(withFile);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    }

    // libpq is loaded when a PostgreSQL connection first needs it: a site
    // without it (or with one too old for pipelines) is told which library
    // failed, not left with a crash.
    void libpqLoadFailureNamesTheLibrary_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("why");
        QTest::newRow("missing") << QStringLiteral("libpq-missing.so.5") << QStringLiteral("libpq-missing.so.5: cannot open");
        QTest::newRow("not libpq") << QStringLiteral("libsqlite3.so.0") << QStringLiteral("it has no function PQclear");
    }
    void libpqLoadFailureNamesTheLibrary()
    {
        QFETCH(QString, file);
        QFETCH(QString, why);
        try {
            loadLibPq(file.toLocal8Bit().constData());
            QFAIL("a library that is not libpq must be refused");
        } catch (const AppError &e) {
            QVERIFY2(e.description().startsWith(QStringLiteral("The PostgreSQL client library %1 could not be loaded: ").arg(file)),
                     qPrintable(e.description()));
            QVERIFY2(e.description().contains(why), qPrintable(e.description()));
        }
        QVERIFY(libpq().PQclear && libpq().PQsendQueryPrepared);  // the real one has them all
    }
};

INV_DB_TEST_MAIN(TestConnections)
#include "tst_connections.moc"
