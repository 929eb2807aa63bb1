// The commands that keep a site from the terminal, killed half-way: a
// set-up or an added user run again finishes on what the killed one left.

#include "common/killedworkstation.h"
#include "common/signedin.h"
#include "common/sitecommands.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/signin/sitesetup.h"
#include "platform/signin/useraccounts.h"

using namespace inv;
using namespace sitecommands;

class TestInterruptedSiteCommands : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { signedin::signOut(); }

    // A set-up or an added user killed right after any of its writes (each
    // in turn, in a child process) leaves a database on which the same
    // command, run again, finishes: the site or the user whole, nothing left
    // over. On SQLite a kill between the two files leaves the inventory rows
    // without the user; on PostgreSQL the command is one transaction.
    void interruptedCommandsFinish_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("command");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "set-up") << QStringLiteral("set-up");
            testdb::newEngineRow(engine, "add-user") << QStringLiteral("add-user");
        }
    }
    void interruptedCommandsFinish()
    {
        QFETCH(QString, engine);
        QFETCH(QString, command);
        if (killedworkstation::inChild())
            killedworkstation::dieAfterWrite(killedworkstation::argument(0).toInt(),
                                             [&] { runCommand(command, killedworkstation::spec()); });
        const bool setUp = command == QLatin1String("set-up");
        const QString id = setUp ? QStringLiteral("ADMIN") : QStringLiteral("NURSE1");
        int kills = 0, halfDone = 0;
        for (int write = 1;; ++write) {
            TESTDB_OPEN(db);
            if (!setUp)
                setUpSite(db, {QStringLiteral("GENERAL HOSPITAL"), QStringLiteral("14 MABINI STREET"),
                               {QStringLiteral("ADMIN"), QStringLiteral("CRUZ"), QStringLiteral("ANA"), {},
                                AdministrationDepartment, QStringLiteral("Start-2026")}});
            const killedworkstation::End end = killedworkstation::runToWrite(db.spec(), write);
            QVERIFY2(end != killedworkstation::End::Failed, qPrintable(QStringLiteral("write %1").arg(write)));
            const bool done = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Password.tbPasswordMain WHERE EmployeeId = ?"), {id})
                                  .toInt() == 1;
            if (!done && db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvEmployee WHERE EmployeeID = ?"), {id}).toInt() == 1)
                ++halfDone;

            const Answered again = runCommand(command, db.spec());
            const QString doneText = setUp ? siteSetUpAlreadyText()
                                           : QStringLiteral("The user ID NURSE1 is taken already. Nothing was written.");
            const QString finishedText = setUp ? QStringLiteral("The site is set up. Sign in as user ADMIN with the password given.")
                                               : QStringLiteral("User NURSE1 (DELA CRUZ, MARIA) added in department 4");
            QVERIFY2(again.shown.contains(done ? doneText : finishedText), qPrintable(QString::number(write) + again.shown));
            QCOMPARE(again.exitCode, done ? 1 : 0);

            // Whole: the hospital row, the users, their employee rows and the
            // administrator's rights, once each.
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) || '|' || MAX(Company) FROM tbHospitalInfo")).toString(),
                     QStringLiteral("1|GENERAL HOSPITAL"));
            QStringList users;
            for (const Row &r : db.query(QStringLiteral("SELECT p.EmployeeId, p.DepartmentID, p.EmployeeName, e.LastName, e.FirstName "
                                                        "FROM Password.tbPasswordMain p LEFT JOIN tbInvEmployee e "
                                                        "ON e.EmployeeID = p.EmployeeId ORDER BY p.EmployeeId")))
                users << QStringList{r.text(0), r.text(1), r.text(2), r.text(3), r.text(4)}.join(QLatin1Char('|'));
            QStringList expected{QStringLiteral("ADMIN|00|CRUZ, ANA|CRUZ|ANA")};
            if (!setUp)
                expected << QStringLiteral("NURSE1|4|DELA CRUZ, MARIA|DELA CRUZ|MARIA");
            QCOMPARE(users, expected);
            QCOMPARE(count(db, QStringLiteral("tbInvEmployee")), expected.size());
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) || '|' || MAX(UserID) || '|' || MIN(isPOTransaction) "
                                              "FROM tbInvUserSettings")).toString(),
                     QStringLiteral("1|ADMIN|1"));
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) || '|' || MIN(isStockCard) FROM tbInvUserSettingsReport")).toString(),
                     QStringLiteral("1|1"));
            QCOMPARE(signInAnswer(db.spec(), id, setUp ? QStringLiteral("Start-2026") : QStringLiteral("Nurse-2026")),
                     QStringLiteral("signed in as ") + id);
            signedin::signOut();
            if (end == killedworkstation::End::Finished)
                break;
            ++kills;
        }
        QVERIFY(kills >= (setUp ? 8 : 3));
        // The kill between the two files is reached (SQLite), and cannot be (PostgreSQL).
        QCOMPARE(halfDone > 0, engine == QLatin1String("sqlite"));
    }
};

INV_TEST_MAIN(TestInterruptedSiteCommands)
#include "tst_interruptedsitecommands.moc"
