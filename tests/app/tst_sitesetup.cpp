// A site's first start: the questions of the site set-up, the hospital row
// and the administrator it creates on both engines, and its refusal of a
// database that has users.

#include "app/clsEmployee.h"
#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "app/startup.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/db/schema.h"
#include "platform/procedures/procedures.h"
#include "platform/signin/passwordhash.h"
#include "platform/signin/sitesetup.h"

#include <QAction>
#include <QBuffer>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>

using namespace inv;

namespace {

// What one run of the set-up leaves behind: its exit code and all the text it wrote, so a test can
// check both and print the text when a check fails.
struct Answered {
    int exitCode;
    QString shown;
};

// The answers as the terminal gives them: bytes, UTF-8 unless a row says otherwise.
Answered runWith(const ConnectionSpec &spec, QByteArray answers)
{
    // The buffer reads from the parameter itself and does not copy it. That is why the answers are
    // taken by value: QBuffer needs a byte array it may point to, alive until the run ends.
    QBuffer in(&answers);
    in.open(QIODevice::ReadOnly);
    QString output;
    QTextStream out(&output);
    // The stream writes straight into the string, so output is complete as soon as the call
    // returns and needs no flush.
    const int exitCode = runSiteSetup(spec, in, out, false);
    return {exitCode, output};
}
// Encodes the text as UTF-8 and hands it to the overload above, so text and raw bytes take the
// same path through the set-up.
Answered runWith(const ConnectionSpec &spec, const QString &answers) { return runWith(spec, answers.toUtf8()); }

// The menu items a user can reach: shown, not separators, not sub-menu titles.
QList<QAction *> reachableItems(const QMenu *menu)
{
    QList<QAction *> items;
    for (QAction *a : menu->actions()) {
        // A hidden sub-menu is skipped with all it holds, even when the items inside are marked
        // visible themselves, because a user has no way to open it.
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

// Qt Test runs the private slots as tests, takes the rows for a test from the slot of the same
// name ending in _data, and calls cleanup after each row. The temporary settings folder is a
// member so that it lasts as long as the tests and is removed with them.
class TestSiteSetup : public QObject {
    Q_OBJECT
    QTemporaryDir settingsDir;

private slots:
    void initTestCase()
    {
        // The names and paths are set before any test creates a QSettings, so the tests do not
        // read or change the settings of the real program. Qt ignores a path for the native format
        // on Windows and macOS; there the separate names keep the settings apart.
        QCoreApplication::setOrganizationName(QStringLiteral("InventoryTests"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_sitesetup"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    }
    // The sign-in is state of the whole process. Ending it after each row, also a failed one,
    // keeps one engine's administrator from being signed in during the next row.
    void cleanup() { signedin::signOut(); }

    void setsUpASiteOnce_data() { testdb::addEngineRows(); }
    void setsUpASiteOnce()
    {
        TESTDB_OPEN(db);
        // The answers come in the order asked: hospital, address, user id, last name, first name,
        // a blank middle name, then the password twice. The id has spaces around it and small
        // letters and must be stored as ADMIN2; the password has quotes and an ending space, which
        // must both survive.
        const Answered first = runWith(db.spec(), QStringLiteral("ST. LUKE'S MEDICAL CENTER\n"
                                                                 "279 E. Rodriguez Sr. Avenue, Quezon City\n"
                                                                 " admin2 \nREYES\nANA\n\n"
                                                                 "not 'simple' \nnot 'simple' \n"));
        QVERIFY2(first.exitCode == 0, qPrintable(first.shown));
        QVERIFY2(first.shown.endsWith(QStringLiteral("The site is set up. Sign in as user ADMIN2 with the password given.\n")),
                 qPrintable(first.shown));

        const Row hospital = db.queryRow(QStringLiteral("SELECT * FROM tbHospitalInfo"));
        // The count shows that the row read above is the only one, so the set-up has not added a
        // second hospital.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbHospitalInfo")).toInt(), 1);
        QCOMPARE(hospital.text(QStringLiteral("Company")), QStringLiteral("ST. LUKE'S MEDICAL CENTER"));
        QCOMPARE(hospital.text(QStringLiteral("Address1")), QStringLiteral("279 E. Rodriguez Sr. Avenue, Quezon City"));
        const Row admin = db.queryRow(QStringLiteral("SELECT * FROM Password.tbPasswordMain"));
        QCOMPARE(admin.text(QStringLiteral("EmployeeId")), QStringLiteral("ADMIN2"));
        QCOMPARE(admin.text(QStringLiteral("DepartmentID")), QStringLiteral("00"));
        QCOMPARE(admin.text(QStringLiteral("EmployeeName")), QStringLiteral("REYES, ANA"));
        // The stored value must not hold the readable part of the password, and the next check
        // must accept the password with its ending space. Together they show that it was hashed,
        // and hashed untrimmed.
        QVERIFY(!admin.text(QStringLiteral("Password")).contains(QStringLiteral("simple")));
        QVERIFY(verifySecret(admin.text(QStringLiteral("Password")), QStringLiteral("not 'simple' ")));
        // He is listed as an employee, as --add-user lists a user, so the
        // pickers of officers and requisitioners find him.
        const Row employee = db.queryRow(QStringLiteral("SELECT * FROM tbInvEmployee WHERE EmployeeID = 'ADMIN2'"));
        // Joining the three columns with bars makes one comparison cover them, and a failure then
        // shows all three values at once.
        QCOMPARE(employee.text(QStringLiteral("LastName")) + QLatin1Char('|') + employee.text(QStringLiteral("FirstName"))
                     + QLatin1Char('|') + employee.text(QStringLiteral("Status")),
                 QStringLiteral("REYES|ANA|A"));
        QCOMPARE(employee.integer(QStringLiteral("isInventoryStaff")), 1);
        // The id is given in small letters while the row holds ADMIN2, so the procedure must match
        // without regard to case on either engine.
        QCOMPARE(callProcedure(db, QStringLiteral("sp_Inv_SearchEmployee"), {QStringLiteral("admin2")}).size(), 1);

        // The administrator signs in, holds every right and reaches every menu item.
        QVERIFY(signedin::signIn(db, QStringLiteral("admin2"), QStringLiteral("not 'simple' ")));
        // The hospital name is read back through the program's own loading into its shared
        // variable, not by another query, so the row must also be one the program can use.
        modInventory::LoadHospitalInfo();
        QCOMPARE(modInventory::HospitalName, QStringLiteral("ST. LUKE'S MEDICAL CENTER"));
        for (const QString &right : UserRights::transactionRightNames() + UserRights::reportRightNames())
            QVERIFY2(modInventory::Rights.allows(right), qPrintable(right));
        // The requisitioner and officer boxes find him (an edited requisition of his keeps its Requisitioner).
        QVERIFY(modInventory::SharedEmployee().Search(QStringLiteral("admin2")));
        // Search leaves what it found in the shared employee object, so it must come before this
        // line. The expected name ends in a space, unlike the EmployeeName checked above, for an
        // administrator whose middle name was left blank.
        QCOMPARE(modInventory::SharedEmployee().CompleteName, QStringLiteral("REYES, ANA "));
        QCOMPARE(db.scalar(QStringLiteral("SELECT isApproveRIV FROM tbInvUserSettings WHERE UserID = 'ADMIN2'")).toInt(), 1);
        // The main window is created and loaded after the sign-in, because the menus are checked
        // as they stand for the administrator.
        frmInvMain w;
        w.Load();
        QVERIFY(w.menuAction(QStringLiteral("mnuUserSettings"))->isVisible());
        int items = 0;
        for (QAction *top : w.menuBar()->actions()) {
            if (!top->menu() || !top->isVisible())
                continue;
            for (QAction *a : reachableItems(top->menu())) {
                // An item that is shown but greyed out fails here, and the message gives its
                // object name and its text so that it can be found.
                QVERIFY2(a->isEnabled(), qPrintable(a->objectName() + QLatin1Char(' ') + a->text()));
                ++items;
            }
        }
        // Without this floor the loops above would pass on an empty or hidden menu bar, as no item
        // would have been checked.
        QVERIFY(items > 50);

        // A second set-up is refused before its first question and writes nothing.
        const Answered second = runWith(db.spec(), QStringLiteral("OTHER\nOTHER\nIMPOSTOR\nX\nY\n\npassword\npassword\n"));
        QCOMPARE(second.exitCode, 1);
        // The whole output is compared, not just its end as after the first run, so a single
        // prompt printed before the refusal would fail. The answers given are a full set, so
        // running out of them cannot be what stops the run.
        QCOMPARE(second.shown, siteSetUpAlreadyText() + QLatin1Char('\n'));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Password.tbPasswordMain")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT Company FROM tbHospitalInfo")).toString(),
                 QStringLiteral("ST. LUKE'S MEDICAL CENTER"));
        // and so is the set-up itself, given its answers, when a user exists.
        QVERIFY_THROWS_EXCEPTION(AppError, setUpSite(db, {QStringLiteral("OTHER"), QStringLiteral("OTHER"),
                                                          {QStringLiteral("IMPOSTOR"), QStringLiteral("X"), QStringLiteral("Y"),
                                                           {}, {}, QStringLiteral("password")}}));
        // The count is taken again after the exception, since a refusal that came after the insert
        // would also have thrown.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Password.tbPasswordMain")).toInt(), 1);
    }

    // A site set up by an older program has an administrator without an
    // employee row: the next start's upgrade lists every user who may sign
    // in, his name parted at its comma, and leaves the others and the
    // employees listed already as they are.
    void olderUsersListedAtUpgrade_data() { testdb::addEngineRows(); }
    void olderUsersListedAtUpgrade()
    {
        TESTDB_OPEN(db);
        // One hash serves all the users below, because this test signs nobody in and the column
        // only needs a value.
        const QString hash = hashSecret(QStringLiteral("password"));
        // Writes a user directly into the password table, without an employee row, as the set-up
        // would not. Name and status are variants so that a row can leave them null.
        const auto user = [&](const char *id, const char *dept, const QVariant &name, const QVariant &status) {
            db.exec(QStringLiteral("INSERT INTO Password.tbPasswordMain (EmployeeId, Password, DepartmentID, EmployeeName, Status) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {QLatin1String(id), hash, QLatin1String(dept), name, status});
        };
        user("ADMIN", "00", QStringLiteral("REYES, ANA MARIA"), QStringLiteral("A"));
        // No comma, so the whole name becomes the last name and the first name stays empty. The
        // null status counts as one who may sign in.
        user("CLERK", "4", QStringLiteral("SANTOS"), QVariant());
        // The name is 60 + 2 + 38 = 100 characters. The last name is cut to 50 and the first name
        // keeps its 38, so the cut must come after the parting at the comma.
        user("LONG", "4", QString(60, QLatin1Char('L')) + QStringLiteral(", ") + QString(38, QLatin1Char('F')), QVariant());
        // The opposite case: a last name of one character and a first name of 97, which is cut to
        // 50.
        user("WIDE", "4", QStringLiteral("W, ") + QString(97, QLatin1Char('F')), QVariant());
        user("nameless", "4", QVariant(), QVariant());
        // This user and the next must get no employee row: one has status I, the other is active
        // but in department 7, while the users listed are in 00 or 4.
        user("GONE", "4", QStringLiteral("CRUZ, JUAN"), QStringLiteral("I"));
        user("BILLING", "7", QStringLiteral("LOPEZ, RITA"), QStringLiteral("A"));
        user("LISTED", "4", QStringLiteral("NEW, NAME"), QStringLiteral("A"));
        // The id differs from the user LISTED only in case. The upgrade must see them as the same
        // person, add no second row and keep the old name and the 0 for inventory staff.
        db.exec(QStringLiteral("INSERT INTO tbInvEmployee (EmployeeID, LastName, FirstName, isInventoryStaff, Status) "
                               "VALUES ('listed', 'OLD', 'NAME', 0, 'A')"));
        // With its record gone, version 27 counts as not yet applied and upgradeSchema runs it
        // again. This must follow the inserts, since the step works on the users it finds.
        db.exec(QStringLiteral("DELETE FROM tbInvSchemaVersion WHERE Version = 27"));
        upgradeSchema(db);
        QStringList employees;
        // Sorting by the upper-case id gives both engines the same order whatever their collation,
        // with listed between CLERK and LONG.
        for (const Row &r : db.query(QStringLiteral("SELECT EmployeeID, LastName, FirstName, MiddleName, isInventoryStaff, Status "
                                                    "FROM tbInvEmployee ORDER BY UPPER(EmployeeID)")))
            employees << QStringList{r.text(0), r.text(1), r.text(2), r.text(3), r.text(4), r.text(5)}.join(QLatin1Char('|'));
        QCOMPARE(employees, (QStringList{QStringLiteral("ADMIN|REYES|ANA MARIA||1|A"), QStringLiteral("CLERK|SANTOS|||1|A"),
                                         QStringLiteral("listed|OLD|NAME||0|A"),
                                         QStringLiteral("LONG|%1|%2||1|A").arg(QString(50, QLatin1Char('L')), QString(38, QLatin1Char('F'))),
                                         QStringLiteral("nameless||||1|A"),
                                         QStringLiteral("WIDE|W|%1||1|A").arg(QString(50, QLatin1Char('F')))}));
        QCOMPARE(callProcedure(db, QStringLiteral("sp_Inv_SearchEmployee"), {QStringLiteral("admin")}).size(), 1);
    }

    // Answers that cannot be used are asked for again; the password is kept
    // exactly as typed; answers that run out cancel with nothing kept.
    void questions_data()
    {
        QTest::addColumn<QByteArray>("answers");
        QTest::addColumn<QString>("expected");  // name|address|id|user name|password, or "cancelled"
        QTest::addColumn<QString>("said");      // a line shown along the way

        // The answers that follow the hospital name, shared by rows that only vary the name.
        const QByteArray rest("ADDR\nid1\nLAST\nFIRST\n\npassword\npassword\n");
        const QString taken = QStringLiteral("H|ADDR|ID1|LAST, FIRST|password");
        QTest::newRow("blank name asked again") << "  \nGENERAL\n" + rest
                                                << QStringLiteral("GENERAL|ADDR|ID1|LAST, FIRST|password")
                                                << QStringLiteral("An answer is needed.");
        // Sixteen characters is one over the limit. Only the id is asked again: the next line is
        // id1 and the address is not repeated.
        QTest::newRow("too long id asked again")
            << "H\nADDR\n" + QByteArray(16, 'X') + "\nid1\nLAST\nFIRST\n\npassword\npassword\n" << taken
            << QStringLiteral("At most 15 characters, please.");
        // The longest id allowed, which is also turned into capitals. The empty last column means
        // that no refusal may be shown.
        QTest::newRow("15 characters taken")
            << "H\nADDR\n" + QByteArray(15, 'x') + "\nLAST\nFIRST\n\npassword\npassword\n"
            << QStringLiteral("H|ADDR|%1|LAST, FIRST|password").arg(QString(15, QLatin1Char('X'))) << QString();
        QTest::newRow("middle name kept") << QByteArray("H\nADDR\nid1\nDELA CRUZ\nMARIA\nSANTOS\npassword\npassword\n")
                                          << QStringLiteral("H|ADDR|ID1|DELA CRUZ, MARIA SANTOS|password") << QString();
        // Each part of 50 is accepted alone, but with the comma and space the full name is 50 + 2
        // + 50 = 102. All three name questions are then repeated, while the id is kept.
        QTest::newRow("name beyond the sign-in's width asked again")
            << "H\nADDR\nid1\n" + QByteArray(50, 'L') + "\n" + QByteArray(50, 'F') + "\n\nLAST\nFIRST\n\npassword\npassword\n"
            << taken << QStringLiteral("The name is longer than 100 characters in all. Please type it again.");
        // The two differ only in the case of one letter, and both must be typed again, not just
        // the second.
        QTest::newRow("passwords that differ asked again")
            << QByteArray("H\nADDR\nid1\nLAST\nFIRST\n\nfirst-one\nFirst-one\nsecond-one\nsecond-one\n")
            << QStringLiteral("H|ADDR|ID1|LAST, FIRST|second-one") << QStringLiteral("The two passwords differ. Please type them again.");
        // The empty line is refused at once, without asking for it a second time. The password
        // then accepted is 11 characters long, counting the spaces at both ends.
        QTest::newRow("empty password asked again") << QByteArray("H\nADDR\nid1\nLAST\nFIRST\n\n\n pass word \n pass word \n")
                                                     << QStringLiteral("H|ADDR|ID1|LAST, FIRST| pass word ")
                                                     << QStringLiteral("A password of at least 8 characters, please.");
        QTest::newRow("two-letter password asked again") << QByteArray("H\nADDR\nid1\nLAST\nFIRST\n\nab\nab\npassword\npassword\n")
                                                          << taken << QStringLiteral("A password of at least 8 characters, please.");
        // One character short of the limit. Only one line of it is given, so the length must be
        // checked before the password is asked for again.
        QTest::newRow("seven characters asked again") << QByteArray("H\nADDR\nid1\nLAST\nFIRST\n\n1234567\npassword\npassword\n")
                                                       << taken << QStringLiteral("A password of at least 8 characters, please.");
        // A terminal set to Latin-1: "CLÍNICA SAÑ JOSÉ" in its bytes is not
        // kept as replacement characters; the name typed again in UTF-8 is.
        QTest::newRow("Latin-1 name asked again")
            << "CL\xCDNICA SA\xD1 JOS\xC9\nCL\xC3\x8DNICA SA\xC3\x91 JOS\xC3\x89\n" + rest
            << QStringLiteral("CL\u00CDNICA SA\u00D1 JOS\u00C9|ADDR|ID1|LAST, FIRST|password")
            << QStringLiteral("The answer is not UTF-8 text (is the terminal set to another encoding?).");
        // The literal is split after the escape because the letter a is a hex digit and would be
        // read as part of it.
        QTest::newRow("Latin-1 password asked again")
            << QByteArray("H\nADDR\nid1\nLAST\nFIRST\n\ncontrase\xF1" "a\ncontrase\xC3\xB1" "a\ncontrase\xC3\xB1" "a\n")
            << QStringLiteral("H|ADDR|ID1|LAST, FIRST|contrase\u00F1a")
            << QStringLiteral("The answer is not UTF-8 text (is the terminal set to another encoding?).");
        // The carriage return must go from each line: otherwise the middle name would not be
        // blank, and the password, which is not trimmed, would end in an unseen character.
        QTest::newRow("CRLF lines") << QByteArray("H\r\nADDR\r\nid1\r\nLAST\r\nFIRST\r\n\r\npassword\r\npassword\r\n")
                                    << taken << QString();
        // The password is given once and the input ends where its repetition is due, so even this
        // late nothing may be returned.
        QTest::newRow("answers end before the password") << QByteArray("H\nADDR\nid1\nLAST\nFIRST\n\npassword\n")
                                                         << QStringLiteral("cancelled") << QString();
        QTest::newRow("no answers") << QByteArray() << QStringLiteral("cancelled") << QString();
    }
    void questions()
    {
        QFETCH(QByteArray, answers);
        QFETCH(QString, expected);
        QFETCH(QString, said);
        QBuffer in(&answers);
        in.open(QIODevice::ReadOnly);
        QString output;
        QTextStream out(&output);
        if (expected == QLatin1String("cancelled")) {
            try {
                askSiteDetails(in, out, false);
                // Reached only when no exception came. An exception of another type is not caught
                // below and fails the test as well.
                QFAIL("the questions ended without their answers");
            } catch (const AppError &e) {
                QVERIFY2(e.description().startsWith(QStringLiteral("Site set-up cancelled")), qPrintable(e.description()));
            }
            // The input is used up by now, so going on would ask the questions again and throw
            // outside the try block.
            return;
        }
        const SiteDetails site = askSiteDetails(in, out, false);
        // The fields are joined in the order the expected column uses, so one comparison covers
        // all five.
        QCOMPARE(QStringList({site.hospitalName, site.hospitalAddress, site.admin.id, site.admin.fullName(),
                              site.admin.password})
                     .join(QLatin1Char('|')),
                 expected);
        // The department is not among the questions; the administrator gets 00 whatever was
        // answered.
        QCOMPARE(site.admin.department, QStringLiteral("00"));
        // Prompts end without a line break: a line shown is a refusal.
        QVERIFY2(said.isEmpty() ? !output.contains(QLatin1Char('\n')) : output.contains(said + QLatin1Char('\n')),
                 qPrintable(output));
    }
};

// The class with Q_OBJECT stands in this source file and not in a header, so its generated moc
// code has to be included here, after the class is complete.
INV_TEST_MAIN(TestSiteSetup)
#include "tst_sitesetup.moc"
