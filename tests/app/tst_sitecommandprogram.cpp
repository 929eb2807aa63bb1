// The program itself run as a site runs it from the terminal: its help,
// the options it refuses, and its site commands on a database.

#include "common/sitecommands.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/db/outsideimport.h"

#include <QFile>
#include <QTemporaryDir>

using namespace inv;
using namespace sitecommands;

// Both tests judge the program from outside, by its exit code and by the text it showed. The
// second also looks into the database through the test's own connection, so it sees what the
// program really left there.
class TestSiteCommandProgram : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each data row, failed ones included, so a user signed in by
    // signInAnswer is not carried into the next row.
    void cleanup() { signedin::signOut(); }

    // --help answers without a display and ends with 0; an option the
    // program does not know is refused with the same text before anything
    // needs a display, never ignored.
    void helpAndUnknownOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // A refused option is expected to end with 2, apart from the 1 that asTheProgram expects
        // of a command that could not do its work.
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("firstLine");
        const QString unknown = QStringLiteral("inventory: unknown option %1");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << QStringLiteral("Usage: inventory [--db TEXT | --data-dir FOLDER] [COMMAND]");
        // The help is wanted even though --add-user stands before it and a data folder is named:
        // neither may be acted on first.
        QTest::newRow("--help after other options") << QStringList{"--data-dir", "/nowhere", "--add-user", "--help"} << 0
                                                    << QStringLiteral("Usage: inventory [--db TEXT | --data-dir FOLDER] [COMMAND]");
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << unknown.arg("--bogus");
        // --set-up-site is a known command, so the whole line has to be looked through before the
        // command starts; otherwise a mistyped option would be noticed too late.
        QTest::newRow("unknown option after a command") << QStringList{"--data-dir", "/nowhere", "--set-up-site", "--verbose"}
                                                        << 2 << unknown.arg("--verbose");
        QTest::newRow("a word that is no option") << QStringList{"--data-dir", "/nowhere", "inventory.db"} << 2
                                                  << unknown.arg("inventory.db");
        QTest::newRow("a value given to a flag") << QStringList{"--demo=yes"} << 2 << unknown.arg("--demo=yes");
        // -platform and its value belong to Qt and must pass; the complaint has to name -x and not
        // the two words before it.
        QTest::newRow("a single-dash option Qt does not know") << QStringList{"-platform", "offscreen", "-x"} << 2
                                                               << unknown.arg("-x");
    }
    void helpAndUnknownOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, firstLine);
        QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes as well, since a test run set to "offscreen" would hide that the
        // program asks for a display.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            noDisplay.remove(QLatin1String(name));
        const Ran ran = runProgram(arguments, {}, noDisplay);
        // For a refusal the first line is the complaint and the help follows it, which is why the
        // checks below hold for every row.
        QCOMPARE(ran.shown.section(QLatin1Char('\n'), 0, 0), firstLine);
        QCOMPARE(ran.exitCode, exitCode);
        // The line break and two blanks before the name demand an entry of its own in the option
        // list; a mention in the usage line does not count.
        for (const char *option : {"--db TEXT", "--data-dir FOLDER", "--demo", "--set-up-site", "--add-user",
                                   "--deactivate-user ID", "--import TABLE FILE", "--help"})
            QVERIFY2(ran.shown.contains(QStringLiteral("\n  ") + QLatin1String(option)), option);
        QVERIFY(ran.shown.contains(QStringLiteral("TABLE is one of: ") + importableTables().join(QStringLiteral(", "))));
    }

    // The program itself, run as a site runs it: a user added, a file
    // imported, the user deactivated, and a bad file refused with exit 1.
    void asTheProgram_data() { testdb::addEngineRows(); }
    void asTheProgram()
    {
        TESTDB_OPEN(db);
        const QString where = db.spec().toString();
        QTemporaryDir files;
        QVERIFY(files.isValid());
        const QString good = files.filePath(QStringLiteral("procurement.csv"));
        const QString bad = files.filePath(QStringLiteral("cabinets.csv"));
        {
            // The inner block ends the QFile, which writes out its buffer and closes it before the
            // program reads the file.
            QFile f(good);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("ProcurementID,Procurement\r\n1,\"BIDDING, PUBLIC\"\r\n2,SHOPPING\r\n");
        }
        {
            QFile f(bad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The first row is good and the second is not, so the count of 0 below also proves
            // that the good row was not kept.
            f.write("CabinetID,CabinetName,Status\n1,TOP,A\n2,LOW,Z\n");
        }

        // The answers are user ID, last name, first name, an empty middle name, department, and
        // the password twice.
        const Ran added = runProgram({QStringLiteral("--db"), where, QStringLiteral("--add-user")},
                                     "clerk1\nLOPEZ\nRITA\n\n4\nm1ne!m1ne\nm1ne!m1ne\n");
        QVERIFY2(added.exitCode == 0, qPrintable(added.shown));
        QVERIFY2(added.shown.contains(QStringLiteral("User CLERK1 (LOPEZ, RITA) added in department 4")), qPrintable(added.shown));
        QCOMPARE(signInAnswer(db.spec(), QStringLiteral("clerk1"), QStringLiteral("m1ne!m1ne")), QStringLiteral("signed in as CLERK1"));

        const Ran imported = runProgram({QStringLiteral("--db"), where, QStringLiteral("--import"),
                                         QStringLiteral("tbInvProcurement"), good});
        QCOMPARE(imported.shown, QStringLiteral("2 rows imported into tbInvProcurement\n"));
        QCOMPARE(imported.exitCode, 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT Procurement FROM tbInvProcurement WHERE ProcurementID = 1")).toString(),
                 QStringLiteral("BIDDING, PUBLIC"));

        const Ran refused = runProgram({QStringLiteral("--db"), where, QStringLiteral("--import"),
                                        QStringLiteral("tbInvCabinet"), bad});
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.shown, QStringLiteral("Nothing was imported into tbInvCabinet:\nline 3: Status \"Z\" is not one of A, I\n"));
        QCOMPARE(count(db, QStringLiteral("tbInvCabinet")), 0);

        const Ran deactivated = runProgram({QStringLiteral("--db"), where, QStringLiteral("--deactivate-user"),
                                            QStringLiteral("CLERK1")});
        QCOMPARE(deactivated.shown, QStringLiteral("User CLERK1 is deactivated: the sign-in refuses him from now on.\n"));
        QCOMPARE(deactivated.exitCode, 0);
        // The same ID and password signed in above, so this refusal comes from the deactivation
        // alone.
        QCOMPARE(signInAnswer(db.spec(), QStringLiteral("CLERK1"), QStringLiteral("m1ne!m1ne")),
                 QStringLiteral("This user is not allowed to use the Inventory System."));

        // --import is a known option that lacks its file, so the command's own usage is shown with
        // exit 1, not the 2 of an unknown option.
        const Ran usage = runProgram({QStringLiteral("--db"), where, QStringLiteral("--import"), QStringLiteral("tbInvCabinet")});
        QCOMPARE(usage.exitCode, 1);
        QVERIFY2(usage.shown.startsWith(QStringLiteral("Usage: inventory [--db ...] --import TABLE FILE.csv")), qPrintable(usage.shown));
    }
};

INV_TEST_MAIN(TestSiteCommandProgram)
#include "tst_sitecommandprogram.moc"
