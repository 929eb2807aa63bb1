// Sign-in checks the password once whatever was wrong, against a hash of the
// users' cost, so that its time does not tell an unknown user from a wrong
// password, and no sign-in pays for a second hash.

#include "common/dbtestmain.h"
#include "common/testdb.h"
#include "platform/db/connectionconfig.h"
#include "platform/signin/clsCurrentUser.h"
#include "platform/signin/passwordhash.h"

using namespace inv;

class TestSignIn : public QObject {
    Q_OBJECT

private slots:
    void checksThePasswordOnce_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("signedIn");
        // The unknown user comes first: the process's first sign-in.
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "unknown user") << QStringLiteral("NOBODY") << QStringLiteral("secret") << false;
            testdb::newEngineRow(engine, "no user id") << QString() << QStringLiteral("secret") << false;
            testdb::newEngineRow(engine, "wrong password") << QStringLiteral("U1") << QStringLiteral("Secret") << false;
            testdb::newEngineRow(engine, "right password") << QStringLiteral("u1") << QStringLiteral("secret") << true;
        }
    }
    void checksThePasswordOnce()
    {
        QFETCH(QString, userId);
        QFETCH(QString, password);
        QFETCH(bool, signedIn);
        TESTDB_OPEN(db);
        testdb::createUser(db, QStringLiteral("U1"), QStringLiteral("secret"), QStringLiteral("4"), QStringLiteral("A"));
        setConfiguredConnection(db.spec());
        clsCurrentUser user;
        const quint64 before = secretComputations();
        QCOMPARE(user.SignIn(userId, password), signedIn);
        QCOMPARE(secretComputations() - before, quint64(1));
    }

    // The unknown user's hash costs what a password the program stores costs.
    void unknownUserHashHasTheProgramsCost()
    {
        setPasswordHashCost(PasswordHashCost::Interactive);
        const QString stored = hashSecret(QStringLiteral("secret"));
        setPasswordHashCost(PasswordHashCost::Lowest);
        const auto cost = [](const QString &hash) { return hash.section(QLatin1Char('$'), 1, 3); };  // "argon2id$v=19$m=..,t=..,p=.."
        QVERIFY(cost(stored).startsWith(QLatin1String("argon2id$")));
        QCOMPARE(cost(unknownUserHash()), cost(stored));
    }
};

INV_DB_TEST_MAIN(TestSignIn)
#include "tst_signin.moc"
