// Two workstations starting at once on a database that has no schema yet:
// both upgrades succeed and the schema is created once.

#include "common/testdb.h"
#include "common/testmain.h"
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
};

INV_TEST_MAIN(TestSchemaUpgrade)
#include "tst_schemaupgrade.moc"
