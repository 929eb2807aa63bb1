// A site's first start: the questions of the site set-up, the hospital row
// and the administrator it creates on both engines, and its refusal of a
// database that has users.

#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "app/startup.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/signin/passwordhash.h"
#include "platform/signin/sitesetup.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>

using namespace inv;

namespace {

struct Answered {
    int exitCode;
    QString shown;
};

Answered runWith(const ConnectionSpec &spec, const QString &answers)
{
    QString input = answers, output;
    QTextStream in(&input), out(&output);
    const int exitCode = runSiteSetup(spec, in, out, false);
    return {exitCode, output};
}

// The menu items a user can reach: shown, not separators, not sub-menu titles.
QList<QAction *> reachableItems(const QMenu *menu)
{
    QList<QAction *> items;
    for (QAction *a : menu->actions()) {
        if (!a->isVisible() || a->isSeparator())
            continue;
        if (a->menu())
            items += reachableItems(a->menu());
        else
            items << a;
    }
    return items;
}

}  // namespace

class TestSiteSetup : public QObject {
    Q_OBJECT
    QTemporaryDir settingsDir;

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("InventoryTests"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_sitesetup"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    }
    void cleanup() { signedin::signOut(); }

    void setsUpASiteOnce_data() { testdb::addEngineRows(); }
    void setsUpASiteOnce()
    {
        TESTDB_OPEN(db);
        const Answered first = runWith(db.spec(), QStringLiteral("ST. LUKE'S MEDICAL CENTER\n"
                                                                 "279 E. Rodriguez Sr. Avenue, Quezon City\n"
                                                                 " admin2 \nREYES, ANA\n"
                                                                 "not 'simple' \nnot 'simple' \n"));
        QVERIFY2(first.exitCode == 0, qPrintable(first.shown));
        QVERIFY2(first.shown.endsWith(QStringLiteral("The site is set up. Sign in as user ADMIN2 with the password given.\n")),
                 qPrintable(first.shown));

        const Row hospital = db.queryRow(QStringLiteral("SELECT * FROM tbHospitalInfo"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbHospitalInfo")).toInt(), 1);
        QCOMPARE(hospital.text(QStringLiteral("Company")), QStringLiteral("ST. LUKE'S MEDICAL CENTER"));
        QCOMPARE(hospital.text(QStringLiteral("Address1")), QStringLiteral("279 E. Rodriguez Sr. Avenue, Quezon City"));
        const Row admin = db.queryRow(QStringLiteral("SELECT * FROM Password.tbPasswordMain"));
        QCOMPARE(admin.text(QStringLiteral("EmployeeId")), QStringLiteral("ADMIN2"));
        QCOMPARE(admin.text(QStringLiteral("DepartmentID")), QStringLiteral("00"));
        QCOMPARE(admin.text(QStringLiteral("EmployeeName")), QStringLiteral("REYES, ANA"));
        QVERIFY(!admin.text(QStringLiteral("Password")).contains(QStringLiteral("simple")));
        QVERIFY(verifySecret(admin.text(QStringLiteral("Password")), QStringLiteral("not 'simple' ")));

        // The administrator signs in, holds every right and reaches every menu item.
        QVERIFY(signedin::signIn(db, QStringLiteral("admin2"), QStringLiteral("not 'simple' ")));
        modInventory::LoadHospitalInfo();
        QCOMPARE(modInventory::HospitalName, QStringLiteral("ST. LUKE'S MEDICAL CENTER"));
        for (const QString &right : UserRights::transactionRightNames() + UserRights::reportRightNames())
            QVERIFY2(modInventory::Rights.allows(right), qPrintable(right));
        QCOMPARE(db.scalar(QStringLiteral("SELECT isApproveRIV FROM tbInvUserSettings WHERE UserID = 'ADMIN2'")).toInt(), 1);
        frmInvMain w;
        w.Load();
        QVERIFY(w.menuAction(QStringLiteral("mnuUserSettings"))->isVisible());
        int items = 0;
        for (QAction *top : w.menuBar()->actions()) {
            if (!top->menu() || !top->isVisible())
                continue;
            for (QAction *a : reachableItems(top->menu())) {
                QVERIFY2(a->isEnabled(), qPrintable(a->objectName() + QLatin1Char(' ') + a->text()));
                ++items;
            }
        }
        QVERIFY(items > 50);

        // A second set-up is refused before its first question and writes nothing.
        const Answered second = runWith(db.spec(), QStringLiteral("OTHER\nOTHER\nIMPOSTOR\nX\npw\npw\n"));
        QCOMPARE(second.exitCode, 1);
        QCOMPARE(second.shown, siteSetUpAlreadyText() + QLatin1Char('\n'));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Password.tbPasswordMain")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT Company FROM tbHospitalInfo")).toString(),
                 QStringLiteral("ST. LUKE'S MEDICAL CENTER"));
        // and so is the set-up itself, given its answers, when a user exists.
        QVERIFY_THROWS_EXCEPTION(AppError, setUpSite(db, {QStringLiteral("OTHER"), QStringLiteral("OTHER"),
                                                          QStringLiteral("IMPOSTOR"), QStringLiteral("X"),
                                                          QStringLiteral("pw")}));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Password.tbPasswordMain")).toInt(), 1);
    }

    // Answers that cannot be used are asked for again; the password is kept
    // exactly as typed; answers that run out cancel with nothing kept.
    void questions_data()
    {
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QString>("expected");  // name|address|id|user name|password, or "cancelled"
        QTest::addColumn<QString>("said");      // a line shown along the way

        const QString rest = QStringLiteral("ADDR\nid1\nNAME\npw\npw\n");
        QTest::newRow("blank name asked again") << QStringLiteral("  \nGENERAL\n") + rest
                                                << QStringLiteral("GENERAL|ADDR|ID1|NAME|pw") << QStringLiteral("An answer is needed.");
        QTest::newRow("too long id asked again")
            << QStringLiteral("H\nADDR\n%1\nid1\nNAME\npw\npw\n").arg(QString(16, QLatin1Char('X')))
            << QStringLiteral("H|ADDR|ID1|NAME|pw") << QStringLiteral("At most 15 characters, please.");
        QTest::newRow("15 characters taken")
            << QStringLiteral("H\nADDR\n%1\nNAME\npw\npw\n").arg(QString(15, QLatin1Char('x')))
            << QStringLiteral("H|ADDR|%1|NAME|pw").arg(QString(15, QLatin1Char('X'))) << QString();
        QTest::newRow("passwords that differ asked again")
            << QStringLiteral("H\nADDR\nid1\nNAME\nfirst\nFirst\nsecond\nsecond\n")
            << QStringLiteral("H|ADDR|ID1|NAME|second") << QStringLiteral("The two passwords differ. Please type them again.");
        QTest::newRow("empty password asked again") << QStringLiteral("H\nADDR\nid1\nNAME\n\n pw \n pw \n")
                                                     << QStringLiteral("H|ADDR|ID1|NAME| pw ")
                                                     << QStringLiteral("An empty password is not allowed.");
        QTest::newRow("answers end before the password") << QStringLiteral("H\nADDR\nid1\nNAME\npw\n")
                                                         << QStringLiteral("cancelled") << QString();
        QTest::newRow("no answers") << QString() << QStringLiteral("cancelled") << QString();
    }
    void questions()
    {
        QFETCH(QString, answers);
        QFETCH(QString, expected);
        QFETCH(QString, said);
        QString output;
        QTextStream in(&answers), out(&output);
        if (expected == QLatin1String("cancelled")) {
            try {
                askSiteDetails(in, out, false);
                QFAIL("the questions ended without their answers");
            } catch (const AppError &e) {
                QVERIFY2(e.description().startsWith(QStringLiteral("Site set-up cancelled")), qPrintable(e.description()));
            }
            return;
        }
        const SiteDetails site = askSiteDetails(in, out, false);
        QCOMPARE(QStringList({site.hospitalName, site.hospitalAddress, site.adminId, site.adminName, site.adminPassword})
                     .join(QLatin1Char('|')),
                 expected);
        // Prompts end without a line break: a line shown is a refusal.
        QVERIFY2(said.isEmpty() ? !output.contains(QLatin1Char('\n')) : output.contains(said + QLatin1Char('\n')),
                 qPrintable(output));
    }
};

INV_TEST_MAIN(TestSiteSetup)
#include "tst_sitesetup.moc"
