// The commands that keep a site from the terminal: the rows every new
// database comes with, adding and deactivating users as the sign-in then
// sees them, and importing the tables that come from outside, each file
// kept whole or not at all. The commands killed half-way are in
// tst_interruptedsitecommands, the program run as its own process in
// tst_sitecommandprogram.

#include "app/combos.h"
#include "app/frmDeletePassword.h"
#include "common/sitecommands.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/db/connectionconfig.h"
#include "platform/db/outsideimport.h"
#include "platform/db/schema.h"
#include "platform/signin/clsCurrentUser.h"
#include "platform/db/transaction.h"
#include "platform/signin/passwordhash.h"
#include "platform/signin/sitesetup.h"
#include "platform/signin/useraccounts.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <thread>

using namespace inv;
using namespace sitecommands;

namespace {

// The answers as the terminal gives them: bytes, UTF-8 unless a row says otherwise.
Answered addUserWith(const ConnectionSpec &spec, QByteArray answers)
{
    // QBuffer reads from the byte array it is pointed at and makes no copy. The array is this
    // function's own parameter, so it stays alive until the command has read its answers.
    QBuffer in(&answers);
    in.open(QIODevice::ReadOnly);
    QString output;
    QTextStream out(&output);
    const int exitCode = runAddUser(spec, in, out, false);
    return {exitCode, output};
}
// Most rows are plain text and come this way; the rows with Latin-1 bytes need the overload above,
// because a QString could not carry bytes that are not UTF-8.
Answered addUserWith(const ConnectionSpec &spec, const QString &answers) { return addUserWith(spec, answers.toUtf8()); }

QString importAnswer(Db &db, const QString &table, const QByteArray &csv)
{
    // Success and refusal both become one string, so a data row can hold either in a single
    // column. An exception other than AppError is let through and fails the test.
    try {
        return QStringLiteral("%1 rows").arg(importRows(db, table, csv));
    } catch (const AppError &e) {
        return e.description();
    }
}

// Rows the import checks against: a class and a generic of the formulary,
// an employee, a withdrawal request and an item.
void seedReferences(Db &db)
{
    // The seeded Node_Keys are A and B. The rows below count on that: C, D and E are free for new
    // classes, and "Q.01" belongs to none. The classes go in before the generic that refers to C1.
    db.exec(QStringLiteral("INSERT INTO tbforClassification (ClassificationID, Node_Key, ClassificationName) "
                           "VALUES ('C1', 'A', 'ANTI-INFECTIVES'), ('C2', 'B', 'CARDIOVASCULAR')"));
    db.exec(QStringLiteral("INSERT INTO tbforGeneric (GenericID, GenericName, ClassificationID) VALUES ('G1', 'AMOXICILLIN', 'C1')"));
    db.exec(QStringLiteral("INSERT INTO tbInvEmployee (EmployeeID, LastName, FirstName, isInventoryStaff, Status) "
                           "VALUES ('E01', 'GARCIA', 'ANA', 1, 'A')"));
    // WR-A1 and AMX500 hold letters, so a file can spell them in small ones. The item 00001 would
    // lose its zeros if an ID were ever handled as a number.
    db.exec(QStringLiteral("INSERT INTO tbInvWithDrawRequest (DocumentNumber, LocationID) VALUES ('WR1', '10'), ('WR-A1', '10')"));
    testdb::insertRow(db, QStringLiteral("tbInvMaster"), {{"ItemID", "00001"}, {"ItemName", "PARACETAMOL"}, {"Packing", 10}});
    testdb::insertRow(db, QStringLiteral("tbInvMaster"), {{"ItemID", "AMX500"}, {"ItemName", "AMOXICILLIN 500"}, {"Packing", 100}});
}

bool writeFile(const QString &path, const QByteArray &bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    QFile f(path);
    // A file that does not open is not written to, and a short write counts as a failure too. The
    // QFile closes on return, so the bytes are out before the caller goes on.
    return f.open(mode) && f.write(bytes) == bytes.size();
}

// Waits for `condition`, checked every 20 ms, for a minute at most.
bool waitFor(const std::function<bool()> &condition)
{
    // 3000 rounds of 20 ms make 60 seconds of sleep. The result is false when the time is up, so a
    // condition that stays unmet cannot hang the test run.
    for (int i = 0; i < 3000; ++i) {
        if (condition())
            return true;
        QThread::msleep(20);
    }
    // One last look, because the condition may have come true during the final sleep.
    return condition();
}



}  // namespace

// The commands are called here as functions, with their answers and output held in memory, and are
// judged by exit code, message and the rows left behind. The _data functions repeat each test for
// the database engines, and TESTDB_OPEN gives the row at hand its database.
class TestSiteCommands : public QObject {
    Q_OBJECT

private slots:
    // Runs after each data row, even a failed one, so that no test begins with the user of the one
    // before.
    void cleanup() { signedin::signOut(); }

    // A new database has the purchase types receiving offers; a database
    // made before them gets the missing ones and keeps its own.
    void purchaseTypesComeWithTheDatabase_data() { testdb::addEngineRows(); }
    void purchaseTypesComeWithTheDatabase()
    {
        TESTDB_OPEN(db);
        QStringList types;
        // Each type becomes one line: ID, name, then the flags NeedsPO, isEP and isTransaction run
        // together. "2 EMERGENCY PURCHASE 111" therefore has all three set, and "3 FREE GOODS 001"
        // has isTransaction alone.
        for (const Row &r : db.query(QStringLiteral("SELECT PU_ID, PU_Name, NeedsPO, isEP, isTransaction "
                                                    "FROM tbInvPurchaseType ORDER BY PU_ID")))
            types << QStringLiteral("%1 %2 %3%4%5").arg(r.integer(QStringLiteral("PU_ID"))).arg(r.text(QStringLiteral("PU_Name")))
                         .arg(r.integer(QStringLiteral("NeedsPO"))).arg(r.integer(QStringLiteral("isEP")))
                         .arg(r.integer(QStringLiteral("isTransaction")));
        QCOMPARE(types, (QStringList{"1 REGULAR PURCHASE 101", "2 EMERGENCY PURCHASE 111", "3 FREE GOODS 001",
                                     "4 DONATIONS 001", "5 CONSIGNMENT 001"}));
        // LoadPurchaseTypeCombo is handed a combo box and no database, so a user is signed in on
        // this one first.
        QVERIFY(signedin::signInTestUser(db));
        QComboBox receivingTypes;
        modInventory::LoadPurchaseTypeCombo(&receivingTypes);
        QCOMPARE(receivingTypes.count(), 5);
        QVERIFY(receivingTypes.itemText(4).startsWith(QLatin1String("CONSIGNMENT")));

        // A site that named its regular purchases itself and lacks the rest.
        db.exec(QStringLiteral("DELETE FROM tbInvPurchaseType WHERE PU_ID > 1"));
        // Both the name and NeedsPO now differ from what a new database holds, so an upgrade that
        // wrote its own row 1 again would show in either check below.
        db.exec(QStringLiteral("UPDATE tbInvPurchaseType SET PU_Name = 'LOCAL PURCHASE', NeedsPO = 0 WHERE PU_ID = 1"));
        // 6 lies outside the IDs 1 to 5 that come with the database, so this row must survive
        // beside the ones added again.
        db.exec(QStringLiteral("INSERT INTO tbInvPurchaseType (PU_ID, PU_Name, isTransaction) VALUES (6, 'INITIAL STOCKS', 1)"));
        // With its version row gone, step 24 counts as not yet done and upgradeSchema runs it
        // again over the changed table.
        db.exec(QStringLiteral("DELETE FROM tbInvSchemaVersion WHERE Version = 24"));
        upgradeSchema(db);
        // Six are the site's own 1 and 6 together with 2, 3, 4 and 5, which the upgrade put back.
        QCOMPARE(count(db, QStringLiteral("tbInvPurchaseType")), 6);
        QCOMPARE(db.scalar(QStringLiteral("SELECT PU_Name FROM tbInvPurchaseType WHERE PU_ID = 1")).toString(),
                 QStringLiteral("LOCAL PURCHASE"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT NeedsPO FROM tbInvPurchaseType WHERE PU_ID = 1")).toInt(), 0);
        // A type put back must have its flags too, not just its ID and name.
        QCOMPARE(db.scalar(QStringLiteral("SELECT isEP FROM tbInvPurchaseType WHERE PU_ID = 2")).toInt(), 1);
    }

    // A user added from the terminal signs in with his password through the
    // sign-in's own check; his ID can be added once.
    void addedUserSignsIn_data() { testdb::addEngineRows(); }
    void addedUserSignsIn()
    {
        TESTDB_OPEN(db);
        // E01 is listed as an employee but is no user yet; the last part of this test makes him
        // one.
        db.exec(QStringLiteral("INSERT INTO tbInvEmployee (EmployeeID, LastName, FirstName, isInventoryStaff, Status) "
                               "VALUES ('E01', 'GARCIA', 'ANA', 0, 'A')"));
        // The blanks around the ID are dropped and its letters made capitals, while those around
        // the password belong to it: " s3cret, " has 9 characters, and without its blanks it would
        // be 7, too short to be taken.
        const Answered added = addUserWith(db.spec(), QStringLiteral(" nurse1 \nDELA CRUZ\nMARIA\nSANTOS\n4\n s3cret, \n s3cret, \n"));
        QVERIFY2(added.exitCode == 0, qPrintable(added.shown));
        // The questions come before this sentence in the output, hence endsWith.
        QVERIFY2(added.shown.endsWith(QStringLiteral("User NURSE1 (DELA CRUZ, MARIA SANTOS) added in department 4, and "
                                                     "listed as an employee. Give him his rights and locations in "
                                                     "\"User Settings\".\n")),
                 qPrintable(added.shown));
        const Row user = db.queryRow(QStringLiteral("SELECT * FROM Password.tbPasswordMain"));
        QCOMPARE(user.text(QStringLiteral("EmployeeName")), QStringLiteral("DELA CRUZ, MARIA SANTOS"));
        QCOMPARE(user.text(QStringLiteral("DepartmentID")), QStringLiteral("4"));
        // The stored value is the Argon2id hash in its usual text form, not the password that was
        // typed.
        QVERIFY(user.text(QStringLiteral("Password")).startsWith(QLatin1String("$argon2id$")));
        const Row employee = db.queryRow(QStringLiteral("SELECT * FROM tbInvEmployee WHERE EmployeeID = 'NURSE1'"));
        QCOMPARE(employee.text(QStringLiteral("LastName")) + QLatin1Char('|') + employee.text(QStringLiteral("FirstName"))
                     + QLatin1Char('|') + employee.text(QStringLiteral("MiddleName")) + QLatin1Char('|')
                     + employee.text(QStringLiteral("Status")),
                 QStringLiteral("DELA CRUZ|MARIA|SANTOS|A"));
        // A user added from the terminal is listed as inventory staff; an employee imported
        // without that column gets 0, as importedValues shows.
        QCOMPARE(employee.integer(QStringLiteral("isInventoryStaff")), 1);

        QCOMPARE(signInAnswer(db.spec(), QStringLiteral("Nurse1"), QStringLiteral(" s3cret, ")), QStringLiteral("signed in as NURSE1"));
        // The password without its blanks has to fail, which proves that they were stored and are
        // compared.
        QCOMPARE(signInAnswer(db.spec(), QStringLiteral("NURSE1"), QStringLiteral("s3cret,")), clsCurrentUser::signInFailedText());

        // The same ID again, in other letters: refused at its question, nothing written.
        const Answered again = addUserWith(db.spec(), QStringLiteral("NURSE1\nOTHER\nX\n\n4\npassword\npassword\n"));
        QCOMPARE(again.exitCode, 1);
        QVERIFY2(again.shown.endsWith(QStringLiteral("User ID: The user ID NURSE1 is taken already. Nothing was written.\n")),
                 qPrintable(again.shown));
        // Still the one user from the first call, so the refused answers left no second row.
        QCOMPARE(count(db, QStringLiteral("Password.tbPasswordMain")), 1);
        // and by the store itself, should another workstation have added him meanwhile.
        QVERIFY_THROWS_EXCEPTION(AppError, addUser(db, {QStringLiteral("nurse1"), QStringLiteral("X"), QStringLiteral("Y"),
                                                        {}, QStringLiteral("4"), QStringLiteral("password")}));
        // The two employees are E01 and NURSE1; neither refusal added a third.
        QCOMPARE(count(db, QStringLiteral("tbInvEmployee")), 2);

        // An employee listed already becomes a user; his employee row stays his.
        const Answered listed = addUserWith(db.spec(), QStringLiteral("e01\nGARCIA\nANNA\n\n00\npass-word\npass-word\n"));
        QVERIFY2(listed.exitCode == 0, qPrintable(listed.shown));
        QVERIFY(listed.shown.contains(QStringLiteral("his employee row was there already and is kept")));
        QCOMPARE(db.scalar(QStringLiteral("SELECT FirstName FROM tbInvEmployee WHERE EmployeeID = 'E01'")).toString(),
                 QStringLiteral("ANA"));
        // The count stays at 2 because E01 was found in the list under the ID typed as "e01".
        QCOMPARE(count(db, QStringLiteral("tbInvEmployee")), 2);
        QCOMPARE(signInAnswer(db.spec(), QStringLiteral("E01"), QStringLiteral("pass-word")), QStringLiteral("signed in as E01"));
    }

    // An answer that cannot be used ends the command with nothing written.
    void addUserRefusals_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QByteArray>("answers");
        QTest::addColumn<QString>("said");
        // Each refusal is tried on every engine, since the checks after it count rows in that
        // engine's own tables.
        for (const QString &engine : testdb::engines()) {
            // Two blanks are no answer: the ID is trimmed before it is looked at. The later
            // answers are good, so nothing else can cause the refusal.
            testdb::newEngineRow(engine, "blank id") << QByteArray("  \nA\nB\n\n4\npassword\npassword\n")
                                                     << QStringLiteral("User ID: An answer is needed. Nothing was written.");
            // The answers stop at the refused question. Were the command to go on asking, it would
            // end with the message of the "answers end" row instead.
            testdb::newEngineRow(engine, "blank first name") << QByteArray("U2\nA\n\n")
                                                             << QStringLiteral("First name: An answer is needed. Nothing was written.");
            // The empty line before the department is the middle name, which may be left out; a
            // department of one blank may not.
            testdb::newEngineRow(engine, "blank department") << QByteArray("U2\nA\nB\n\n \n")
                                                             << QStringLiteral("Department (4 inventory, 00 administration): An answer "
                                                                               "is needed. Nothing was written.");
            testdb::newEngineRow(engine, "department that cannot sign in")
                << QByteArray("U2\nA\nB\n\n7\npassword\npassword\n")
                << QStringLiteral("Department (4 inventory, 00 administration): Only departments 4 (inventory) and 00 "
                                  "(administration) may sign in. Nothing was written.");
            // The department is compared as text, so 04 is not taken for 4.
            testdb::newEngineRow(engine, "department 04") << QByteArray("U2\nA\nB\n\n04\npassword\npassword\n")
                                                          << QStringLiteral("Department (4 inventory, 00 administration): Only "
                                                                            "departments 4 (inventory) and 00 (administration) may "
                                                                            "sign in. Nothing was written.");
            // 16 characters are one more than the 15 allowed, and the refusal comes at once, with
            // no further answers to read.
            testdb::newEngineRow(engine, "id too long") << QByteArray(16, 'U') + "\n"
                                                        << QStringLiteral("User ID: At most 15 characters, please. Nothing was written.");
            // The two differ in the case of the last letter alone, so the comparison has to be
            // exact.
            testdb::newEngineRow(engine, "passwords differ") << QByteArray("U2\nA\nB\n\n4\npassword\npassworD\n")
                                                             << QStringLiteral("Password: The two passwords differ. Nothing was written.");
            testdb::newEngineRow(engine, "empty password") << QByteArray("U2\nA\nB\n\n4\n\n\n")
                                                           << QStringLiteral("Password: A password of at least 8 characters, please. "
                                                                             "Nothing was written.");
            // One character short of the limit. The other rows use "password", whose 8 characters
            // are just enough.
            testdb::newEngineRow(engine, "seven-character password") << QByteArray("U2\nA\nB\n\n4\n1234567\n1234567\n")
                                                                     << QStringLiteral("Password: A password of at least 8 "
                                                                                       "characters, please. Nothing was written.");
            // The literal is split after \xD1 because the A that follows is a hexadecimal digit
            // and would be read as part of the escape.
            testdb::newEngineRow(engine, "Latin-1 last name") << QByteArray("U2\nPE\xD1" "A\nB\n\n4\npassword\npassword\n")
                                                              << QStringLiteral("Last name: The answer is not UTF-8 text (is the "
                                                                                "terminal set to another encoding?). Nothing was written.");
            // There is no second password here: the bytes are refused as soon as the first one is
            // read, not when the two are compared.
            testdb::newEngineRow(engine, "Latin-1 password") << QByteArray("U2\nA\nB\n\n4\ncontrase\xF1" "a\n")
                                                             << QStringLiteral("Password: The answer is not UTF-8 text (is the "
                                                                               "terminal set to another encoding?). Nothing was written.");
            // Each name is acceptable by itself, but joined as "last, first" they make 50 + 2 + 50
            // = 102 characters. This shows after the questions, so the message carries no question
            // before it.
            testdb::newEngineRow(engine, "name beyond the sign-in's width")
                << "U2\n" + QByteArray(50, 'N') + "\n" + QByteArray(50, 'N') + "\n\n4\npassword\npassword\n"
                << QStringLiteral("The name \"%1, %1\" is longer than 100 characters. Nothing was written.")
                       .arg(QString(50, QLatin1Char('N')));
            // The input ends where the password should be repeated. A single password is not
            // enough to add the user.
            testdb::newEngineRow(engine, "answers end") << QByteArray("U2\nA\nB\n\n4\npassword\n")
                                                        << QStringLiteral("No user added: the answers ended before the last "
                                                                          "question. Nothing was written.");
        }
    }
    void addUserRefusals()
    {
        QFETCH(QByteArray, answers);
        QFETCH(QString, said);
        TESTDB_OPEN(db);
        const Answered refused = addUserWith(db.spec(), answers);
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.shown.endsWith(said + QLatin1Char('\n')), qPrintable(refused.shown));
        // Adding a user writes to both tables, so a refusal has to leave both of them empty.
        QCOMPARE(count(db, QStringLiteral("Password.tbPasswordMain")), 0);
        QCOMPARE(count(db, QStringLiteral("tbInvEmployee")), 0);
    }

    // A deactivated user is refused by the sign-in and by the supervisor
    // prompt; the others are not.
    void deactivatedUserIsRefused_data() { testdb::addEngineRows(); }
    void deactivatedUserIsRefused()
    {
        TESTDB_OPEN(db);
        // SUP2 is set up exactly like SUP1 and is left alone, to show that the deactivation
        // touches one user and not all.
        for (const char *id : {"SUP1", "SUP2"}) {
            addUser(db, {QLatin1String(id), QStringLiteral("REYES"), QStringLiteral("JOSE"), {}, QStringLiteral("4"),
                         QStringLiteral("password")});
            // addUser takes no rights, so the two codes are written straight into the row before
            // the supervisor prompt is tried.
            db.exec(QStringLiteral("UPDATE Password.tbPasswordMain SET Right_Code1 = 'A', Right_Code2 = 'S' WHERE EmployeeId = ?"),
                    {QLatin1String(id)});
        }
        // The prompt accepts him while he is active; without this, the refusal further down could
        // have another cause, such as missing rights.
        QVERIFY(frmDeletePassword::GetPassword(db, QStringLiteral("sup1"), QStringLiteral("password")));

        QString said;
        QTextStream out(&said);
        // The ID is given with a blank and in small letters, and is still found as SUP1.
        QCOMPARE(runDeactivateUser(db.spec(), QStringLiteral(" sup1"), out), 0);
        QCOMPARE(said, QStringLiteral("User SUP1 is deactivated: the sign-in refuses him from now on.\n"));
        // The password is right, and the answer says that he may not use the system rather than
        // that the sign-in failed.
        QCOMPARE(signInAnswer(db.spec(), QStringLiteral("SUP1"), QStringLiteral("password")),
                 QStringLiteral("This user is not allowed to use the Inventory System."));
        QVERIFY(!frmDeletePassword::GetPassword(db, QStringLiteral("sup1"), QStringLiteral("password")));
        QCOMPARE(signInAnswer(db.spec(), QStringLiteral("SUP2"), QStringLiteral("password")), QStringLiteral("signed in as SUP2"));
        QVERIFY(frmDeletePassword::GetPassword(db, QStringLiteral("SUP2"), QStringLiteral("password")));

        // The stream goes on writing into the same string, so it is emptied before each command to
        // leave one message to compare.
        said.clear();
        // Deactivating twice ends with 0, because what was asked for already holds; an unknown ID
        // below ends with 1.
        QCOMPARE(runDeactivateUser(db.spec(), QStringLiteral("SUP1"), out), 0);
        QCOMPARE(said, QStringLiteral("User SUP1 was deactivated already; nothing was changed.\n"));
        said.clear();
        QCOMPARE(runDeactivateUser(db.spec(), QStringLiteral("nobody"), out), 1);
        QCOMPARE(said, QStringLiteral("There is no user NOBODY. Nothing was changed.\n"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Password.tbPasswordMain WHERE Status = 'I'")).toInt(), 1);
    }

    // A file is imported whole or not at all; each bad row is named by its
    // line and reason.
    void import_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QByteArray>("csv");
        // The answer does two jobs: it is the text expected, and when it reads "2 rows" import()
        // also takes from it how many rows must have been added.
        QTest::addColumn<QString>("answer");
        const QString none = QStringLiteral("Nothing was imported into %1:\n");
        for (const QString &engine : testdb::engines()) {
            // The table is named in small letters and is still found. The quoted cell in the
            // second row runs over a line break, and the blank line at the end is no row, so the
            // count is 2.
            testdb::newEngineRow(engine, "quotes, commas, CRLF, UTF-8 mark")
                << QStringLiteral("tbforclassification")
                << QByteArray("\xEF\xBB\xBF" "ClassificationID,Node_Key,ClassificationName\r\n"
                              "C3,C,\"VITAMINS, MINERALS\"\r\nC4,D,\"ANTI-\"\"TB\"\"\r\nDRUGS\"\r\n\r\n")
                << QStringLiteral("2 rows");
            // A heading may be spelt in other letters and may leave out columns that are not
            // needed.
            testdb::newEngineRow(engine, "a subset of the columns")
                << QStringLiteral("tbInvEmployee") << QByteArray("employeeid,LastName\nE02,SANTOS\nE03,\"PE\xC3\x91" "A\"\n")
                << QStringLiteral("2 rows");
            // 0.1234567890123456 has 16 decimals, the most that is taken. The second line has no
            // ItemID, and an empty reference is not looked up.
            testdb::newEngineRow(engine, "references found")
                << QStringLiteral("tbInvWithDrawRequestDetails")
                << QByteArray("DocumentNumber,LineNumber,ItemID,Quantity,UnitCost,ForRetail\n"
                              "WR1,1,00001,12.5,0.1234567890123456,Y\nWR1,2,,3,,N\n")
                << QStringLiteral("2 rows");
            // The type 1 node names C9 and Z, which no seeded class has, and still goes in. The
            // refusals under "node rules" concern nodes of type 2.
            testdb::newEngineRow(engine, "generic nodes")
                << QStringLiteral("tbForNodes") << QByteArray("Node_ID,Node_Type,Node_Key\nG1,2,A.01\nC9,1,Z\n")
                << QStringLiteral("2 rows");
            // The cell has to be quoted, or the commas of the hash would split it into several
            // values.
            testdb::newEngineRow(engine, "hashed passwords")
                << QStringLiteral("Password.tbPasswordMain")
                << (QByteArray("EmployeeId,Password,DepartmentID,EmployeeName\nU9,\"") + hashSecret(QStringLiteral("pw")).toUtf8()
                    + QByteArray("\",4,\"SANTOS, BEN\"\n"))  // the hash holds commas
                << QStringLiteral("1 rows");

            // The table exists in the database but is not open to import. This answer has no
            // "Nothing was imported" line, just the list of tables that can be.
            testdb::newEngineRow(engine, "unknown table")
                << QStringLiteral("tbInvMaster") << QByteArray("ItemID\n1\n")
                << QStringLiteral("tbInvMaster is not a table that can be imported. These can: %1.")
                       .arg(importableTables().join(QStringLiteral(", ")));
            // The three faults of the heading are told together, and the row below is not judged,
            // since its values cannot be matched to columns.
            testdb::newEngineRow(engine, "heading faults")
                << QStringLiteral("tbforGeneric") << QByteArray("GenericName,Colour,GenericName\nX,Y,Z\n")
                << none.arg(QStringLiteral("tbforGeneric"))
                       + QStringLiteral("line 1: tbforGeneric has no column \"Colour\" (its columns: GenericID, GenericName, "
                                        "ClassificationID)\nline 1: the column GenericName is named twice\n"
                                        "line 1: the column GenericID is needed");
            testdb::newEngineRow(engine, "every kind of bad row")
                << QStringLiteral("tbInvCurrency")
                << QByteArray("CurrencyID,Currency,ValueInPeso\n"
                              "1,DOLLAR,56.5\n"
                              "X,YEN,0.4\n"
                              "0,NONE,1\n"
                              ",EURO,60\n"
                              "2,\"" + QByteArray(51, 'L') + "\",1\n"
                              "3,POUND,1.5.5\n"
                              "4,FRANC,123456789012345.1\n"
                              "5,RAND\n"
                              "1,DOLLAR AGAIN,56\n"
                              "7,RUPEE,0.00000000000000001\n")
                << none.arg(QStringLiteral("tbInvCurrency"))
                       + QStringLiteral("line 3: CurrencyID \"X\" is not a whole number\n"
                                        "line 4: CurrencyID 0 is not between 1 and 2147483647\n"
                                        "line 5: CurrencyID is required\n"
                                        "line 6: Currency \"%1\" is longer than 50 characters\n"
                                        "line 7: ValueInPeso \"1.5.5\" is not a number\n"
                                        "line 8: ValueInPeso 123456789012345.1 has more than 14 digits before the decimal point\n"
                                        "line 9: 2 values where the heading names 3 columns\n"
                                        "line 10: CurrencyID \"1\" is on line 2 already\n"
                                        "line 11: ValueInPeso 0.00000000000000001 has more than 16 decimals")
                             .arg(QString(51, QLatin1Char('L')));
            testdb::newEngineRow(engine, "keys present, references missing")
                << QStringLiteral("tbforGeneric")
                << QByteArray("GenericID,GenericName,ClassificationID\ng1,AMOXICILLIN,C1\nG2,ASPIRIN,C9\nG3,LOSARTAN,C2\n")
                << none.arg(QStringLiteral("tbforGeneric"))
                       + QStringLiteral("line 2: GenericID \"g1\" is in tbforGeneric already\n"
                                        "line 3: ClassificationID \"C9\" is not in tbforClassification");
            // A unique column is checked twice over: A is taken by the seeded class C1, while E is
            // new to the table but stands on two lines of the file.
            testdb::newEngineRow(engine, "unique node key")
                << QStringLiteral("tbforClassification")
                << QByteArray("ClassificationID,Node_Key\nC5,A\nC6,E\nC7,E\n")
                << none.arg(QStringLiteral("tbforClassification"))
                       + QStringLiteral("line 2: Node_Key \"A\" is in tbforClassification already\n"
                                        "line 4: Node_Key \"E\" is on line 3 already");
            // "e01" is the seeded E01 in small letters. The other two lines have new IDs, so each
            // is refused for its flag or code alone.
            testdb::newEngineRow(engine, "codes and flags")
                << QStringLiteral("tbInvEmployee")
                << QByteArray("EmployeeID,LastName,isInventoryStaff,Status\nE04,A,2,A\nE05,B,1,X\ne01,C,0,I\n")
                << none.arg(QStringLiteral("tbInvEmployee"))
                       + QStringLiteral("line 2: isInventoryStaff \"2\" is not 0 or 1\n"
                                        "line 3: Status \"X\" is not one of A, I\n"
                                        "line 4: EmployeeID \"e01\" is in tbInvEmployee already");
            testdb::newEngineRow(engine, "node rules")
                << QStringLiteral("tbForNodes") << QByteArray("Node_ID,Node_Type,Node_Key\nG9,2,A.01\nG1,2,Q.01\n")
                << none.arg(QStringLiteral("tbForNodes"))
                       + QStringLiteral("line 2: Node_ID \"G9\" is not in tbforGeneric\n"
                                        "line 3: Node_Key \"Q.01\" starts with \"Q\", which is no class's Node_Key in "
                                        "tbforClassification");
            // The table is found without its "Password." prefix. The message gives the line but
            // does not repeat the value, which is a password in clear.
            testdb::newEngineRow(engine, "password in clear")
                << QStringLiteral("tbPasswordMain") << QByteArray("EmployeeId,Password\nU9,secret\n")
                << none.arg(QStringLiteral("tbPasswordMain"))
                       + QStringLiteral("line 2: Password is not an Argon2id hash (a password in clear is never stored: "
                                        "give it with --add-user)");
            testdb::newEngineRow(engine, "request line without its request or item")
                << QStringLiteral("tbInvWithDrawRequestDetails")
                << QByteArray("DocumentNumber,LineNumber,ItemID,ForRetail\nWR2,1,00001,Y\nWR1,1,00001,R\nWR1,2,99999,N\n")
                << none.arg(QStringLiteral("tbInvWithDrawRequestDetails"))
                       + QStringLiteral("line 2: DocumentNumber \"WR2\" is not in tbInvWithDrawRequest\n"
                                        "line 3: ForRetail \"R\" is not one of Y, N\n"
                                        "line 4: ItemID \"99999\" is not in tbInvMaster");
            testdb::newEngineRow(engine, "quote not closed")
                << QStringLiteral("tbInvProcurement") << QByteArray("ProcurementID,Procurement\n1,BIDDING\n2,\"SHOPPING\n3,X\n")
                << none.arg(QStringLiteral("tbInvProcurement")) + QStringLiteral("line 3: a quoted field is not closed");
            // A file without rows is refused, not answered with "0 rows", so an empty export does
            // not pass for a finished import.
            testdb::newEngineRow(engine, "heading only")
                << QStringLiteral("tbInvCabinet") << QByteArray("CabinetID,CabinetName\r\n")
                << none.arg(QStringLiteral("tbInvCabinet")) + QStringLiteral("the file has no rows below its heading");
            // Text in another encoding is refused as a whole, so the answer names no line.
            testdb::newEngineRow(engine, "not UTF-8")
                << QStringLiteral("tbInvEmployee") << QByteArray("EmployeeID,LastName\nE09,PE\xD1" "A\n")
                << none.arg(QStringLiteral("tbInvEmployee")) + QStringLiteral("the file is not UTF-8 text");
            // A cell of megabytes is named by its line and column and shown cut.
            testdb::newEngineRow(engine, "a cell of 10 MB")
                << QStringLiteral("tbforGeneric")
                << "GenericID,GenericName\nG8,OK\nG9,\"" + QByteArray(10 << 20, 'A') + "\"\n"
                << none.arg(QStringLiteral("tbforGeneric"))
                       + QStringLiteral("line 3: GenericName \"%1...\" (10485760 characters) is longer than 100 characters")
                             .arg(QString(60, QLatin1Char('A')));
            // The cell is all digits, but far too long for a whole number, and as a key it is cut
            // in the message like any other cell.
            testdb::newEngineRow(engine, "a key of 10 MB")
                << QStringLiteral("tbInvCabinet") << "CabinetID,CabinetName\n" + QByteArray(10 << 20, '7') + ",TOP\n"
                << none.arg(QStringLiteral("tbInvCabinet"))
                       + QStringLiteral("line 2: CabinetID \"%1...\" (10485760 characters) is not a whole number")
                             .arg(QString(60, QLatin1Char('7')));
            // PU_ID 1 comes with every new database, not from seedReferences, so it is taken
            // before the file is read. 6 is free, but falls with the bad line.
            testdb::newEngineRow(engine, "seeded purchase type")
                << QStringLiteral("tbInvPurchaseType") << QByteArray("PU_ID,PU_Name\n6,INITIAL STOCKS\n1,MINE\n")
                << none.arg(QStringLiteral("tbInvPurchaseType"))
                       + QStringLiteral("line 3: PU_ID \"1\" is in tbInvPurchaseType already");
        }
    }
    void import()
    {
        QFETCH(QString, table);
        QFETCH(QByteArray, csv);
        QFETCH(QString, answer);
        TESTDB_OPEN(db);
        // The references go in before the rows are counted, so they do not show in the difference.
        seedReferences(db);
        // These are the tables the data rows import into. Their counts are summed, so rows that
        // ended up in another of them would be noticed too.
        const QStringList tables{"tbforClassification", "tbforGeneric", "tbForNodes", "tbInvEmployee",
                                 "Password.tbPasswordMain", "tbInvCurrency", "tbInvProcurement", "tbInvCabinet",
                                 "tbInvWithDrawRequestDetails", "tbInvPurchaseType"};
        int before = 0;
        for (const QString &t : tables)
            before += count(db, t);
        const QString said = importAnswer(db, table, csv);
        QVERIFY2(said == answer, qPrintable(said));  // the whole text shown when it differs
        int after = 0;
        for (const QString &t : tables)
            after += count(db, t);
        // "2 rows" gives 2 by its first word; any other answer is a refusal and must have added 0.
        // A refusal that mentions rows is not mistaken for a count, because the text has to end
        // with " rows".
        QCOMPARE(after - before, answer.endsWith(QLatin1String(" rows")) ? answer.section(QLatin1Char(' '), 0, 0).toInt() : 0);
    }

    // What the good files of the table above leave in the rows.
    void importedValues_data() { testdb::addEngineRows(); }
    void importedValues()
    {
        TESTDB_OPEN(db);
        // The request line further down refers to WR1 and 00001, which have to be there first.
        seedReferences(db);
        QCOMPARE(importAnswer(db, QStringLiteral("tbforClassification"),
                              "ClassificationID,Node_Key,ClassificationName\r\nC3,C,\"VITAMINS, MINERALS\"\r\n"
                              "C4,D,\"ANTI-\"\"TB\"\"\r\nDRUGS\"\r\n"),
                 QStringLiteral("2 rows"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT ClassificationName FROM tbforClassification WHERE ClassificationID = 'C3'")).toString(),
                 QStringLiteral("VITAMINS, MINERALS"));
        // The doubled quotes become single ones, and the CR LF inside the quoted cell is stored as
        // a plain line feed.
        QCOMPARE(db.scalar(QStringLiteral("SELECT ClassificationName FROM tbforClassification WHERE ClassificationID = 'C4'")).toString(),
                 QStringLiteral("ANTI-\"TB\"\nDRUGS"));
        QCOMPARE(importAnswer(db, QStringLiteral("tbInvEmployee"), "EmployeeID,LastName\nE02,\"PE\xC3\x91" "A\"\n"),
                 QStringLiteral("1 rows"));
        // The file names neither column, so the row gets 0 for isInventoryStaff and a null Status
        // rather than an assumed "A".
        const Row e = db.queryRow(QStringLiteral("SELECT LastName, isInventoryStaff, Status FROM tbInvEmployee WHERE EmployeeID = 'E02'"));
        QCOMPARE(e.text(QStringLiteral("LastName")), QStringLiteral("PE\u00D1A"));
        QCOMPARE(e.integer(QStringLiteral("isInventoryStaff")), 0);
        QVERIFY(e.isNull(QStringLiteral("Status")));
        // 12.5 and 0.125 are exact as binary fractions, so the values read back can be compared
        // without allowing for rounding.
        QCOMPARE(importAnswer(db, QStringLiteral("tbInvWithDrawRequestDetails"),
                              "DocumentNumber,LineNumber,ItemID,Quantity,UnitCost\nWR1,1,00001,12.5,0.125\n"),
                 QStringLiteral("1 rows"));
        const Row line = db.queryRow(QStringLiteral("SELECT Quantity, UnitCost FROM tbInvWithDrawRequestDetails"));
        QCOMPARE(line.number(QStringLiteral("Quantity")), 12.5);
        QCOMPARE(line.number(QStringLiteral("UnitCost")), 0.125);
    }

    // A reference given in other letters is kept as the row it refers to
    // spells it, so that the program's joins, which compare exactly, find
    // that row.
    void referencesKeptAsSpelt_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("joined");  // the row imported, joined to the rows it refers to
        QTest::addColumn<QString>("expected");
        for (const QString &engine : testdb::engines()) {
            // The file says c2 and the class is C2. Were c2 stored, the exact join would find no
            // row and the result would be empty.
            testdb::newEngineRow(engine, "a generic's class")
                << QStringLiteral("tbforGeneric") << QByteArray("GenericID,GenericName,ClassificationID\nG7,LOSARTAN,c2\n")
                << QStringLiteral("SELECT g.ClassificationID || '|' || c.ClassificationName FROM tbforGeneric g "
                                  "JOIN tbforClassification c ON c.ClassificationID = g.ClassificationID WHERE g.GenericID = 'G7'")
                << QStringLiteral("C2|CARDIOVASCULAR");
            // Both references of the first line are respelt, to WR-A1 and AMX500, and the request
            // of the second to WR1. Ordering by Quantity, 2 before 3, gives the two rows a fixed
            // order.
            testdb::newEngineRow(engine, "a request line's request and item")
                << QStringLiteral("tbInvWithDrawRequestDetails")
                << QByteArray("DocumentNumber,LineNumber,ItemID,Quantity\nwr-a1,1,amx500,2\nWr1,1,00001,3\n")
                << QStringLiteral("SELECT d.DocumentNumber || '|' || d.ItemID || '|' || m.ItemName FROM tbInvWithDrawRequestDetails d "
                                  "JOIN tbInvWithDrawRequest h ON h.DocumentNumber = d.DocumentNumber "
                                  "JOIN tbInvMaster m ON m.ItemID = d.ItemID ORDER BY d.Quantity")
                << QStringLiteral("WR-A1|AMX500|AMOXICILLIN 500\nWR1|00001|PARACETAMOL");
            // In the key, just the first letter refers to a class: "a.07" becomes "A.07" and the
            // rest stays as given. The query cuts out that letter to join the class.
            testdb::newEngineRow(engine, "a generic's node and its class's key")
                << QStringLiteral("tbForNodes") << QByteArray("Node_ID,Node_Type,Node_Key\ng1,2,a.07\n")
                << QStringLiteral("SELECT n.Node_ID || '|' || n.Node_Key || '|' || g.GenericName || '|' || c.ClassificationName "
                                  "FROM tbForNodes n JOIN tbforGeneric g ON g.GenericID = n.Node_ID "
                                  "JOIN tbforClassification c ON c.Node_Key = SUBSTR(n.Node_Key, 1, 1)")
                << QStringLiteral("G1|A.07|AMOXICILLIN|ANTI-INFECTIVES");
            // Both C1 and c1 are classes here. The exact spelling goes first, so the file's c1 is
            // not turned into C1.
            testdb::newEngineRow(engine, "a row spelt as given wins")
                << QStringLiteral("tbforGeneric") << QByteArray("GenericID,GenericName,ClassificationID\nG7,LOSARTAN,c1\n")
                << QStringLiteral("SELECT g.ClassificationID || '|' || c.ClassificationName FROM tbforGeneric g "
                                  "JOIN tbforClassification c ON c.ClassificationID = g.ClassificationID WHERE g.GenericID = 'G7'")
                << QStringLiteral("c1|OTHER C1");
        }
    }
    void referencesKeptAsSpelt()
    {
        QFETCH(QString, table);
        QFETCH(QByteArray, csv);
        QFETCH(QString, joined);
        QFETCH(QString, expected);
        TESTDB_OPEN(db);
        seedReferences(db);
        // This class differs from the seeded C1 by case alone and is what the last data row needs.
        // Its Node_Key Z keeps it clear of the keys A and B that the other rows look up.
        db.exec(QStringLiteral("INSERT INTO tbforClassification (ClassificationID, Node_Key, ClassificationName) "
                               "VALUES ('c1', 'Z', 'OTHER C1')"));
        const QString said = importAnswer(db, table, csv);
        // The import is checked first, so a refusal is shown with its reason and not as a join
        // that found nothing.
        QVERIFY2(said.endsWith(QLatin1String(" rows")), qPrintable(said));
        QStringList rows;
        for (const Row &r : db.query(joined))
            rows << r.text(0);
        QCOMPARE(rows.join(QLatin1Char('\n')), expected);
    }

    // A file that changes while it is imported (still being written) is
    // refused with nothing kept; the writer goes on just as the import
    // writes its first row. Once whole, it is imported.
    void fileChangingWhileImported_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QByteArray>("written");  // what the writer does meanwhile
        QTest::addColumn<bool>("fromTheStart");    // written over the file, else added to it
        QTest::addColumn<QString>("thenSaid");
        for (const QString &engine : testdb::engines()) {
            // The two rows added join the two already there, hence 4 once the file is whole.
            testdb::newEngineRow(engine, "more rows written")
                << QByteArray("E04,SANTOS\nE05,REYES\n") << false << QStringLiteral("4 rows imported into tbInvEmployee\n");
            // The new content replaces the old and is shorter, so the later import finds one row
            // and nothing of E02 or E03.
            testdb::newEngineRow(engine, "written anew, shorter")
                << QByteArray("EmployeeID,LastName\nE09,CRUZ\n") << true << QStringLiteral("1 rows imported into tbInvEmployee\n");
        }
    }
    void fileChangingWhileImported()
    {
        QFETCH(QByteArray, written);
        QFETCH(bool, fromTheStart);
        QFETCH(QString, thenSaid);
        TESTDB_OPEN(db);
        QTemporaryDir files;
        QVERIFY(files.isValid());
        const QString path = files.filePath(QStringLiteral("employees.csv"));
        QVERIFY(writeFile(path, "EmployeeID,LastName\nE02,GARCIA\nE03,LOPEZ\n"));
        // Set once the writer has done its part, so the file changes a single time. A second
        // append would repeat E04 and E05, and the later import would refuse them as duplicates.
        bool wrote = false;
        // The observer is given the SQL of the statements as they run. Waiting for the INSERT puts
        // the change inside the import, at a moment that does not depend on timing as a second
        // thread would.
        setStatementObserver([&](const QString &sql) {
            if (wrote || !sql.startsWith(QLatin1String("INSERT INTO tbInvEmployee")))
                return;
            wrote = writeFile(path, written, fromTheStart ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::Append);
        });
        QString said;
        QTextStream out(&said);
        const int exitCode = runImport(db.spec(), QStringLiteral("tbInvEmployee"), path, out);
        // Taken away before any check can leave the function, because the lambda holds references
        // to its local variables. The second import must also run without it.
        setStatementObserver({});
        // Without this, a statement worded differently would leave the file unchanged and the test
        // would no longer try what it is for.
        QVERIFY(wrote);
        QCOMPARE(said, QStringLiteral("The file %1 changed while it was being imported: is it still being written? "
                                      "Import it once it is whole. Nothing was imported.\n").arg(path));
        QCOMPARE(exitCode, 1);
        // The INSERT had begun when the file changed, so an empty table shows that its work was
        // undone.
        QCOMPARE(count(db, QStringLiteral("tbInvEmployee")), 0);

        said.clear();
        // The same path and table, now with nobody writing: the refusal has left nothing behind
        // that stands in the way.
        QCOMPARE(runImport(db.spec(), QStringLiteral("tbInvEmployee"), path, out), 0);
        QCOMPARE(said, thenSaid);
        // The expected count is the first word of the message, 4 or 1.
        QCOMPARE(count(db, QStringLiteral("tbInvEmployee")), thenSaid.section(QLatin1Char(' '), 0, 0).toInt());
    }

    // Two imports of one table at once: the second waits for the first and
    // then finds its key, in whatever letters it was given.
    void importsOfOneTableAtOnce_data() { testdb::addEngineRows(); }
    void importsOfOneTableAtOnce()
    {
        TESTDB_OPEN(db);
        const ConnectionSpec spec = db.spec();
        // A connection of its own for looking on, since db is inside the open transaction and the
        // second import is busy waiting on its own.
        Db watcher = Db::open(spec);
        // Both flags are set in one thread and read in the other, so they are atomic. The answer
        // in `second` is a plain string and is read after join.
        std::atomic<bool> started = false, ended = false;
        QString second;
        // Declared outside the transaction so that it can be joined after the commit. Joined
        // inside, it would wait for the second import while that import waits for this
        // transaction.
        std::thread other;
        runInTransaction(db, [&] {
            // Imported but not committed until the lambda returns, so the second import meets a
            // row that is still pending.
            importRows(db, QStringLiteral("tbInvEmployee"), "EmployeeID,LastName\ne01,GARCIA\n");
            other = std::thread([&] {
                // A connection of its own makes this a second session, which the first one's lock
                // can hold up.
                Db mine = Db::open(spec);
                started = true;
                second = importAnswer(mine, QStringLiteral("tbInvEmployee"), "EmployeeID,LastName\nE01,GARCIA\n");
                ended = true;
            });
            // On PostgreSQL the second waits for the table's lock; on SQLite
            // for the write lock this transaction holds.
            waitFor([&] {
                // `ended` is looked at first, so a second import that did not wait at all ends the
                // wait at once. SQLite is not asked who waits for a lock, so there `started` has
                // to do; PostgreSQL is asked through the watcher, for this database alone.
                return ended || (started && (spec.engine == Engine::SQLite
                                             || watcher.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE "
                                                                              "wait_event_type = 'Lock' AND datname = current_database()"))
                                                        .toInt() > 0));
            });
        });
        // The transaction has been committed by now, so the second import can go on and finish.
        other.join();
        // E01 is refused because of e01, so its check was made after the first import had been
        // committed and without regard to case.
        QCOMPARE(second, QStringLiteral("Nothing was imported into tbInvEmployee:\nline 2: EmployeeID \"E01\" is in tbInvEmployee already"));
        // The row keeps the spelling of the import that came first.
        QCOMPARE(db.scalar(QStringLiteral("SELECT EmployeeID FROM tbInvEmployee")).toString(), QStringLiteral("e01"));
        QCOMPARE(count(db, QStringLiteral("tbInvEmployee")), 1);
    }
};

INV_TEST_MAIN(TestSiteCommands)
#include "tst_sitecommands.moc"
