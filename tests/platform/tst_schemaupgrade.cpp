// The schema brought up to date at start: two workstations starting at once
// on a database that has no schema yet (both upgrades succeed and the schema
// is created once), a database already upgraded (no lock waited for), and
// SQLite tables made by an earlier version (their column limits added).

#include "common/testdb.h"
#include "common/dbtestmain.h"
#include "platform/db/schema.h"

#include <QMutex>
#include <QThread>

using namespace inv;

class TestSchemaUpgrade : public QObject {
    Q_OBJECT
private slots:
    void twoWorkstationsUpgradeAtOnce_data() { testdb::addEngineRows(); }
    void twoWorkstationsUpgradeAtOnce()
    {
        QFETCH(QString, engine);
        for (int round = 0; round < 4; ++round) {
            const ConnectionSpec spec = testdb::freshSpec(engine);
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(!spec.sqliteFolder.isEmpty() || !spec.pgDatabase.isEmpty(), "no database to upgrade");

            QStringList errors;
            QMutex errorsLock;
            auto workstation = [&](int n) {
                return QThread::create([&, n] {
                    try {
                        Db db = Db::open(spec, QStringLiteral("upgrade_%1_%2").arg(round).arg(n));
                        upgradeSchema(db);
                    } catch (const AppError &e) {
                        QMutexLocker hold(&errorsLock);
                        errors << e.description();
                    }
                });
            };
            std::unique_ptr<QThread> first(workstation(1)), second(workstation(2));
            first->start();
            second->start();
            QVERIFY(first->wait(60000) && second->wait(60000));
            QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1String(" / "))));

            Db db = Db::open(spec, QStringLiteral("upgrade_check_%1").arg(round));
            QCOMPARE(schemaVersion(db), latestSchemaVersion());
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvSchemaVersion")).toInt(), knownMigrationCount());
        }
    }

    // A start on a database already upgraded (every sign-in) writes nothing
    // and takes no lock: it goes on while another workstation holds the
    // write lock (SQLite) or is upgrading (PostgreSQL's upgrade lock), where
    // it used to wait for them and fail when they outlasted its wait.
    void upgradedDatabaseStartsWithoutWaiting_data() { testdb::addEngineRows(); }
    void upgradedDatabaseStartsWithoutWaiting()
    {
        QFETCH(QString, engine);
        const ConnectionSpec spec = testdb::freshSpec(engine);
        QVERIFY2(!spec.sqliteFolder.isEmpty() || !spec.pgDatabase.isEmpty(), "no database to upgrade");
        {
            Db first = Db::open(spec);
            upgradeSchema(first);
        }
        Db other = Db::open(spec, QStringLiteral("other_workstation"));
        other.begin();
        if (other.engine() == Engine::PostgreSQL)
            other.query(QStringLiteral("SELECT pg_advisory_xact_lock(720461)"));
        else
            other.exec(QStringLiteral("INSERT INTO tbInvSchemaVersion (Version) VALUES (-1)"));
        Db db = Db::open(spec);
        db.setCommandTimeout(1);
        try {
            upgradeSchema(db);
        } catch (const AppError &e) {
            QFAIL(qPrintable(e.description()));
        }
        QCOMPARE(schemaVersion(db), latestSchemaVersion());
        other.rollback();
    }

    // A SQLite table made by an earlier version, without the limits of its
    // columns, gets them at the next start: its rows, keys and indexes kept.
    // One holding a value that does not fit stops the start with a message.
    void earlierTablesGetTheirLimits()
    {
        const ConnectionSpec spec = testdb::freshSpec(QStringLiteral("sqlite"));
        Db db = Db::open(spec);
        upgradeSchema(db);
        const QString earlier = QStringLiteral("CREATE TABLE tbInvSaying (SayingID integer NOT NULL PRIMARY KEY, "
                                               "DayOfYear integer, Saying varchar(500), Saying2 varchar(500), Verse varchar(500))");
        auto makeEarlier = [&](const QString &saying) {
            db.exec(QStringLiteral("DROP TABLE tbInvSaying"));
            db.exec(earlier);
            db.exec(QStringLiteral("CREATE INDEX ix_saying_day ON tbInvSaying (DayOfYear)"));
            db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID, DayOfYear, Saying) VALUES (?, ?, ?)"), {7, 40, saying});
            db.clearStatementCache();
        };
        makeEarlier(QStringLiteral("kept"));
        db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID, Saying) VALUES (?, ?)"), {8, QString(501, u'x')});  // no limit yet
        db.exec(QStringLiteral("DELETE FROM tbInvSaying WHERE SayingID = 8"));
        upgradeSchema(db);
        QCOMPARE(db.scalar(QStringLiteral("SELECT Saying FROM tbInvSaying WHERE SayingID = 7 AND DayOfYear = 40")).toString(),
                 QStringLiteral("kept"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'ix_saying_day'")).toInt(), 1);
        try {
            db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID, Saying) VALUES (?, ?)"), {8, QString(501, u'x')});
            QFAIL("the text is longer than its column");
        } catch (const AppError &e) {
            QCOMPARE(e.description(), QStringLiteral("The value does not fit its column: value too long for type character varying(500)."));
        }
        QVERIFY_THROWS_EXCEPTION(AppError, db.exec(QStringLiteral("INSERT INTO tbInvSaying (SayingID) VALUES (?)"), {7}));  // still the key
        const QString limited = db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'tbInvSaying'")).toString();
        upgradeSchema(db);  // nothing more to do
        QCOMPARE(db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'tbInvSaying'")).toString(), limited);

        makeEarlier(QString(501, u'x'));
        try {
            upgradeSchema(db);
            QFAIL("a value that does not fit must stop the upgrade");
        } catch (const AppError &e) {
            QVERIFY2(e.description().startsWith(QLatin1String("The table tbInvSaying holds a value that does not fit its column")),
                     qPrintable(e.description()));
        }
        QCOMPARE(db.scalar(QStringLiteral("SELECT length(Saying) FROM tbInvSaying")).toInt(), 501);  // left as it was
    }

    // A numeric limit of the earlier form (a round() of every value) refuses
    // what the current form refuses: a table keeps it, even when it is made
    // again for another column's limit. The report work tables are made
    // again in the current form once, their rows kept.
    void earlierNumericLimitsAreKept()
    {
        const ConnectionSpec spec = testdb::freshSpec(QStringLiteral("sqlite"));
        Db db = Db::open(spec);
        upgradeSchema(db);
        const QString rounded = QStringLiteral("CONSTRAINT \"numeric field overflow: a field with precision 18, scale 4 must "
                                               "round to an absolute value less than 10^14\" CHECK (abs(round(\"%1\", 4)) < 1e14)");
        const QString tableSql = QStringLiteral("CREATE TABLE tbInvTally (Counted numeric(18,4) %1, Name varchar(5))")
                                     .arg(rounded.arg(QStringLiteral("Counted")));
        db.exec(tableSql);
        db.exec(QStringLiteral("INSERT INTO tbInvTally (Counted, Name) VALUES (?, ?)"), {12.5, QStringLiteral("kept")});
        const auto tableText = [&](const QString &name) {  // its columns, whatever quotes its name has
            const QString sql = db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {name}).toString();
            return sql.mid(sql.indexOf(QLatin1Char('(')));
        };
        QString madeEarlier = tableText(QStringLiteral("tbInvTally"));
        upgradeSchema(db);
        QCOMPARE(tableText(QStringLiteral("tbInvTally")), madeEarlier.replace(
            QLatin1String("Name varchar(5)"),
            QLatin1String("Name varchar(5) CONSTRAINT \"value too long for type character varying(5)\" CHECK (length(\"Name\") <= 5)")));
        QVERIFY_THROWS_EXCEPTION(AppError, db.exec(QStringLiteral("INSERT INTO tbInvTally (Counted) VALUES (?)"), {1e14}));

        // An earlier work table with a workstation's rows in it.
        db.exec(QStringLiteral("DROP TABLE tbInvRptMasterInvList"));
        db.exec(QStringLiteral("CREATE TABLE tbInvRptMasterInvList (SessionKey varchar(40), LocationID varchar(10), "
                               "ItemID varchar(20), QuantityOut numeric(18,4) %1, OnHand numeric(18,4) %2)")
                    .arg(rounded.arg(QStringLiteral("QuantityOut")), rounded.arg(QStringLiteral("OnHand"))));
        db.exec(QStringLiteral("CREATE INDEX ix_tbInvRptMasterInvList_SessionKey ON tbInvRptMasterInvList (SessionKey)"));
        db.exec(QStringLiteral("INSERT INTO tbInvRptMasterInvList VALUES ('S1', '19', 'A', 2.5, 7)"));
        db.exec(QStringLiteral("DELETE FROM tbInvSchemaVersion WHERE Version = 23"));
        db.clearStatementCache();
        upgradeSchema(db);
        const QString current = tableText(QStringLiteral("tbInvRptMasterInvList"));
        QVERIFY2(current.contains(QLatin1String("CHECK (\"OnHand\" BETWEEN -5e13 AND 5e13 OR abs(round(\"OnHand\", 4)) < 1e14)")),
                 qPrintable(current));
        QVERIFY2(!current.contains(QLatin1String("CHECK (abs(round(")), qPrintable(current));
        const Row kept = db.queryRow(QStringLiteral("SELECT SessionKey, QuantityOut, OnHand FROM tbInvRptMasterInvList"));
        QCOMPARE(kept.text(QStringLiteral("SessionKey")), QStringLiteral("S1"));
        QCOMPARE(kept.number(QStringLiteral("QuantityOut")), 2.5);
        QCOMPARE(kept.number(QStringLiteral("OnHand")), 7.0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' "
                                          "AND name = 'ix_tbInvRptMasterInvList_SessionKey'")).toInt(), 1);
        QVERIFY_THROWS_EXCEPTION(AppError, db.exec(QStringLiteral("INSERT INTO tbInvRptMasterInvList (OnHand) VALUES (?)"),
                                                   {99999999999999.99995}));
    }
    // Amounts and quantities an earlier version stored unrounded on SQLite
    // (an average cost of 40.98416666666666, where PostgreSQL keeps 40.9842)
    // are brought to their columns' scales once, half away from zero; values
    // already at scale and whole numbers stay as they are.
    void earlierValuesAreBroughtToScale()
    {
        const ConnectionSpec spec = testdb::freshSpec(QStringLiteral("sqlite"));
        Db db = Db::open(spec);
        upgradeSchema(db);
        struct Item { const char *id; double average, onHand, markup; };
        for (const Item &i : {Item{"I1", 40.98416666666666, 2.00005, 12.345675}, Item{"I2", 5.693, 795, 10},
                              Item{"I3", -1.00005, -0.33333333, 0}})
            testdb::insertRow(db, QStringLiteral("tbInvent"), {{"LocationID", "19"}, {"ItemID", i.id}, {"AverageCost", i.average},
                                                               {"OnHand", i.onHand}, {"Markup_In", i.markup}});
        testdb::insertRow(db, QStringLiteral("tbInvMaster"), {{"ItemID", "I1"}, {"AverageCost", 40.98416666666666}});
        db.exec(QStringLiteral("DELETE FROM tbInvSchemaVersion WHERE Version = 28"));
        db.clearStatementCache();
        upgradeSchema(db);
        QCOMPARE(schemaVersion(db), latestSchemaVersion());
        QStringList stored;
        for (const Row &r : db.query(QStringLiteral("SELECT ItemID, AverageCost, OnHand, Markup_In FROM tbInvent ORDER BY ItemID")))
            stored << QStringLiteral("%1 %2 %3 %4").arg(r.text(QStringLiteral("ItemID")))
                          .arg(r.number(QStringLiteral("AverageCost")), 0, 'g', 15)
                          .arg(r.number(QStringLiteral("OnHand")), 0, 'g', 15)
                          .arg(r.number(QStringLiteral("Markup_In")), 0, 'g', 15);
        QCOMPARE(stored, QStringList({QStringLiteral("I1 40.9842 2.0001 12.34568"), QStringLiteral("I2 5.693 795 10"),
                                      QStringLiteral("I3 -1.0001 -0.3333 0")}));
        QCOMPARE(db.scalar(QStringLiteral("SELECT AverageCost FROM tbInvMaster WHERE ItemID = 'I1'")).toDouble(), 40.9842);
    }
};

INV_DB_TEST_MAIN(TestSchemaUpgrade)
#include "tst_schemaupgrade.moc"
