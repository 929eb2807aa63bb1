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
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvSchemaVersion")).toInt(),
                     latestSchemaVersion());
        }
    }
};

INV_TEST_MAIN(TestSchemaUpgrade)
#include "tst_schemaupgrade.moc"
