// The demo database: seeded once, on both engines, and the demo sign-in works.

#include "app/demodata.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/db/connectionconfig.h"
#include "platform/signin/clsCurrentUser.h"

using namespace inv;

// Runs the seeder twice on one database per engine row, then checks sample counts and the demo
// user's report rights before signing in with the demo credentials. The order matters: the second
// call must return false because the first already created users, and the sign-in relies on the
// account seeded there.
class TestDemoData : public QObject {
    Q_OBJECT
private slots:
    void seedsOnceAndSignsIn_data() { testdb::addEngineRows(); }
    void seedsOnceAndSignsIn()
    {
        TESTDB_OPEN(db);
        QVERIFY(demo::seedDemoData(db));
        QVERIFY(!demo::seedDemoData(db));  // a database with users is left alone
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbHospitalInfo")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvLocation WHERE LocationID IN ('19','20','21')")).toInt(), 3);
        QVERIFY(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvMaster")).toInt() >= 10);
        QVERIFY(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvent WHERE OnHand > 0")).toInt() >= 10);
        // The sum is 2 only when both flags are 1; a NULL or a missing row reads as 0 and fails.
        QCOMPARE(db.scalar(QStringLiteral("SELECT isDOHRep + isStockCard FROM tbInvUserSettingsReport WHERE UserID = ?"),
                           {QString::fromLatin1(demo::AdminUser)}).toInt(), 2);

        // SignIn gets no database handle, so the configured connection must point at this test's
        // database first.
        setConfiguredConnection(db.spec());
        clsCurrentUser user;
        user.PasswordDeptCode = QStringLiteral("4");
        QVERIFY2(user.SignIn(QString::fromLatin1(demo::AdminUser), QString::fromLatin1(demo::AdminPassword)),
                 qPrintable(user.LastError()));
    }
};

INV_TEST_MAIN(TestDemoData)
#include "tst_demodata.moc"
