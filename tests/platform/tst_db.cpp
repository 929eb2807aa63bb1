// The database layer on both engines: schema, bound values, dialect,
// transactions and concurrent writers.

#include "common/testdb.h"
#include "platform/db/schema.h"
#include "platform/procedures/procedures.h"

#include <QThread>
#include <atomic>

using namespace inv;

class TestDb : public QObject {
    Q_OBJECT

    static QStringList schemaFingerprint(Db &db)
    {
        QStringList lines;
        if (db.engine() == Engine::SQLite) {
            for (const char *schema : {"main", "Password", "FixedAsset"})
                for (const Row &r : db.query(QStringLiteral("SELECT type, name, sql FROM %1.sqlite_master "
                                                            "ORDER BY name").arg(QLatin1String(schema))))
                    lines << r.text(QStringLiteral("type")) + r.text(QStringLiteral("name")) + r.text(QStringLiteral("sql"));
        } else {
            for (const Row &r : db.query(QStringLiteral(
                     "SELECT table_schema, table_name, column_name, data_type, column_default "
                     "FROM information_schema.columns WHERE table_schema IN ('inventory','password','fixedasset') "
                     "ORDER BY table_schema, table_name, ordinal_position")))
                lines << QStringList{r.text(QStringLiteral("table_schema")), r.text(QStringLiteral("table_name")),
                                     r.text(QStringLiteral("column_name")), r.text(QStringLiteral("data_type")),
                                     r.text(QStringLiteral("column_default"))}.join(QLatin1Char('|'));
            for (const Row &r : db.query(QStringLiteral(
                     "SELECT indexname, indexdef FROM pg_indexes WHERE schemaname IN "
                     "('inventory','password','fixedasset') ORDER BY indexname")))
                lines << r.text(QStringLiteral("indexdef"));
        }
        return lines;
    }

private slots:
    void connectionSpecParsing()
    {
        const ConnectionSpec lite = ConnectionSpec::parse(QStringLiteral("sqlite:/tmp/x"));
        QCOMPARE(lite.engine, Engine::SQLite);
        QCOMPARE(lite.sqliteFolder, QStringLiteral("/tmp/x"));
        const ConnectionSpec pg = ConnectionSpec::parse(
            QStringLiteral("postgres:host=/tmp/s port=5444 dbname=hosp user=inv"));
        QCOMPARE(pg.engine, Engine::PostgreSQL);
        QCOMPARE(pg.pgPort, 5444);
        QCOMPARE(pg.pgDatabase, QStringLiteral("hosp"));
        QCOMPARE(ConnectionSpec::parse(pg.toString()).toString(), pg.toString());
        QVERIFY_THROWS_EXCEPTION(AppError, ConnectionSpec::parse(QStringLiteral("postgres:bogus=1")));
    }

    void schemaTwiceIsUnchanged_data() { testdb::addEngineRows(); }
    void schemaTwiceIsUnchanged()
    {
        TESTDB_OPEN(db);
        QCOMPARE(schemaVersion(db), latestSchemaVersion());
        db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID, Saying) VALUES (1, 'kept')"));
        const QStringList before = schemaFingerprint(db);
        QVERIFY(before.size() > 50);
        upgradeSchema(db);
        QCOMPARE(schemaFingerprint(db), before);
        QCOMPARE(schemaVersion(db), latestSchemaVersion());
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvSchemaVersion")).toInt(),
                 latestSchemaVersion());
        QCOMPARE(db.scalar(QStringLiteral("SELECT Saying FROM tbInvSaying")).toString(), QStringLiteral("kept"));
    }

    void boundTextIsStoredAsTyped_data()
    {
        testdb::addEngineRows();
    }
    void boundTextIsStoredAsTyped()
    {
        TESTDB_OPEN(db);
        const QStringList texts = {QStringLiteral("O'Brien's \"best\" \\ 100%"),
                                   QStringLiteral("'); DROP TABLE tbInvUserLog; --"),
                                   QStringLiteral("Ñiño – ½ tab"), QString()};
        for (const QString &t : texts)
            db.exec(QStringLiteral("INSERT INTO tbInvUserLog (UserID, AppName, LogText, LogDate) VALUES (?, ?, ?, ?)"),
                    {QStringLiteral("U1"), QStringLiteral("Inventory"), t.isNull() ? QVariant() : QVariant(t),
                     QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))});
        const Rows rows = db.query(QStringLiteral("SELECT LogText, LogDate FROM tbInvUserLog ORDER BY LogID"));
        QCOMPARE(rows.size(), texts.size());
        for (int i = 0; i < texts.size(); ++i) {
            QCOMPARE(rows[i].text(QStringLiteral("LOGTEXT")), texts[i].isNull() ? QString() : texts[i]);
            QCOMPARE(rows[i].dateTime(QStringLiteral("logdate")), QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
        }
        QVERIFY(rows[3].isNull(QStringLiteral("LogText")));
        // Dates bound as dates compare correctly with stored ones.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog WHERE LogDate > ?"),
                           {QDate(2026, 3, 4)}).toInt(), texts.size());
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog WHERE LogDate > ?"),
                           {QDate(2026, 3, 5)}).toInt(), 0);
    }

    void columnsReadWithoutRegardToCase_data() { testdb::addEngineRows(); }
    void columnsReadWithoutRegardToCase()
    {
        TESTDB_OPEN(db);
        const Row r = db.queryRow(QStringLiteral("SELECT 5 AS OnHand, 'x' AS \"Employee Name\""));
        QCOMPARE(r.integer(QStringLiteral("onhand")), 5);
        QCOMPARE(r.integer(QStringLiteral("ONHAND")), 5);
        QCOMPARE(r.text(QStringLiteral("Employee Name")), QStringLiteral("x"));
        QVERIFY_THROWS_EXCEPTION(AppError, r.value(QStringLiteral("NoSuchColumn")));
    }

    void dialect_data() { testdb::addEngineRows(); }
    void dialect()
    {
        TESTDB_OPEN(db);
        const QDateTime now = db.queryRow(QStringLiteral("SELECT {now} AS N")).dateTime(QStringLiteral("N"));
        QVERIFY(qAbs(now.secsTo(QDateTime::currentDateTime())) < 120);
        QCOMPARE(db.queryRow(QStringLiteral("SELECT {today} AS D")).date(QStringLiteral("D")), QDate::currentDate());

        db.exec(QStringLiteral("INSERT INTO tbInvEmployee (EmployeeID, LastName) VALUES ('1', 'Garcia'), ('2', 'GARCIA'), ('3', 'Reyes')"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvEmployee WHERE LastName {ilike} ?"),
                           {QStringLiteral("gar%")}).toInt(), 2);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvEmployee LIMIT 1")).toInt(), 3);
        const Row at = db.queryRow(QStringLiteral("SELECT {strpos}(?, '.') AS Dot, {strpos}(?, '.') AS NoDot"),
                                   {QStringLiteral("12.3.4"), QStringLiteral("1234")});
        QCOMPARE(at.integer(QStringLiteral("Dot")), 3);
        QCOMPARE(at.integer(QStringLiteral("NoDot")), 0);
        const InList some = inList(QStringLiteral("EmployeeID"), {QStringLiteral("1"), QStringLiteral("3'")});
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvEmployee WHERE ") + some.sql, some.args).toInt(), 1);
        const InList none = inList(QStringLiteral("EmployeeID"), {});
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvEmployee WHERE ") + none.sql, none.args).toInt(), 0);

        const QString plus = db.addDays(QStringLiteral("?"), QStringLiteral("?"));
        QCOMPARE(db.queryRow(QStringLiteral("SELECT %1 AS D").arg(plus), {QDate(2026, 2, 27), 3}).date(QStringLiteral("D")),
                 QDate(2026, 3, 2));
        QCOMPARE(db.queryRow(QStringLiteral("SELECT %1 AS D").arg(plus), {QDate(2026, 1, 1), -1}).date(QStringLiteral("D")),
                 QDate(2025, 12, 31));
        QCOMPARE(db.scalar(QStringLiteral("SELECT %1").arg(db.daysBetween(QStringLiteral("?"), QStringLiteral("?"))),
                           {QDate(2026, 1, 30), QDateTime(QDate(2026, 3, 1), QTime(13, 0))}).toInt(), 30);

        // Upsert in the one form both engines take.
        for (const char *who : {"E1", "E2"})
            db.exec(QStringLiteral("INSERT INTO tbInvSignatory (SignatoryType, EmployeeID) VALUES (1, ?) "
                                   "ON CONFLICT (SignatoryType) DO UPDATE SET EmployeeID = excluded.EmployeeID"),
                    {QString::fromLatin1(who)});
        QCOMPARE(db.scalar(QStringLiteral("SELECT EmployeeID FROM tbInvSignatory")).toString(), QStringLiteral("E2"));
    }

    void transactions_data() { testdb::addEngineRows(); }
    void transactions()
    {
        TESTDB_OPEN(db);
        auto count = [&] { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvSaying")).toInt(); };
        {
            Transaction outer(db);
            db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (1)"));
            {
                Transaction inner(db);  // joins the outer one
                db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (2)"));
                inner.commit();
            }
            outer.commit();
        }
        QCOMPARE(count(), 2);
        try {
            Transaction t(db);
            db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (3)"));
            db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (1)"));  // duplicate key
            t.commit();
            QFAIL("a duplicate key must fail");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), AppError::DatabaseErrorNumber);
            QVERIFY(!e.description().isEmpty());
        }
        QCOMPARE(count(), 2);
        QVERIFY(!db.inTransaction());
        // An inner failure keeps the outer transaction from committing.
        {
            Transaction outer(db);
            db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (4)"));
            { Transaction inner(db); }
            QVERIFY_THROWS_EXCEPTION(AppError, outer.commit());
        }
        QCOMPARE(count(), 2);
    }

    void procedures_data() { testdb::addEngineRows(); }
    void procedures()
    {
        TESTDB_OPEN(db);
        QVERIFY_THROWS_EXCEPTION(AppError, callProcedure(db, QStringLiteral("sp_Inv_NoSuchThing")));
        QVERIFY_THROWS_EXCEPTION(AppError, callProcedure(db, QStringLiteral("sp_Inv_SaveUserLog"), {QStringLiteral("U")}));
        QVERIFY(callProcedure(db, QStringLiteral("SP_INV_GETDEFAULTEMPLOYEE"), {1}).isEmpty());
        db.exec(QStringLiteral("INSERT INTO tbInvEmployee (EmployeeID, LastName, FirstName, MiddleName) "
                               "VALUES ('E9', 'O''Neil', 'Rosa', NULL)"));
        db.exec(QStringLiteral("INSERT INTO tbInvSignatory (SignatoryType, EmployeeID) VALUES (2, 'E9')"));
        const Rows rows = callProcedure(db, QStringLiteral("sp_Inv_GetDefaultEmployee"), {2});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].text(QStringLiteral("Employee Name")), QStringLiteral("O'Neil, Rosa "));
        QCOMPARE(rows[0].text(QStringLiteral("Employee ID")), QStringLiteral("E9"));
    }

    void procedureDates_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("mm/dd/yyyy") << QVariant(QStringLiteral("03/04/2026")) << QDate(2026, 3, 4);
        QTest::newRow("yyyy/mm/dd") << QVariant(QStringLiteral("2026/03/04")) << QDate(2026, 3, 4);
        QTest::newRow("iso with time") << QVariant(QStringLiteral("2026-03-04 10:00:00")) << QDate(2026, 3, 4);
        QTest::newRow("date") << QVariant(QDate(2026, 3, 4)) << QDate(2026, 3, 4);
        QTest::newRow("garbage") << QVariant(QStringLiteral("13/45/2026")) << QDate();
        QTest::newRow("null") << QVariant() << QDate();
    }
    void procedureDates()
    {
        QFETCH(QVariant, value);
        QFETCH(QDate, expected);
        QCOMPARE(parseProcedureDate(value), expected);
    }

    // Two workstations writing the user log at once: every row arrives.
    void concurrentWritersLoseNothing_data() { testdb::addEngineRows(); }
    void concurrentWritersLoseNothing()
    {
        ConnectionSpec spec;
        {
            TESTDB_OPEN(db);
            spec = db.spec();
        }
        constexpr int perWriter = 150;
        std::atomic<int> failures{0};
        QString firstError;
        auto writer = [&](int id) {
            try {
                Db db = Db::open(spec);
                for (int i = 0; i < perWriter; ++i) {
                    if (i % 10 == 0) {
                        Transaction t(db);  // some inside transactions, some not
                        callProcedure(db, QStringLiteral("sp_Inv_SaveUserLog"),
                                      {QStringLiteral("W%1").arg(id), QStringLiteral("Inventory"), QStringLiteral("line %1").arg(i)});
                        t.commit();
                    } else {
                        callProcedure(db, QStringLiteral("sp_Inv_SaveUserLog"),
                                      {QStringLiteral("W%1").arg(id), QStringLiteral("Inventory"), QStringLiteral("line %1").arg(i)});
                    }
                }
            } catch (const AppError &e) {
                if (failures++ == 0)
                    firstError = e.description();
            }
        };
        QThread *a = QThread::create(writer, 1);
        QThread *b = QThread::create(writer, 2);
        a->start();
        b->start();
        a->wait();
        b->wait();
        delete a;
        delete b;
        QVERIFY2(failures == 0, qPrintable(firstError));
        Db check = Db::open(spec);
        QCOMPARE(check.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog")).toInt(), 2 * perWriter);
    }
};

QTEST_GUILESS_MAIN(TestDb)
#include "tst_db.moc"
