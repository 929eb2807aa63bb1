// The supervisor prompt on both engines: the signed-in user's right, then a
// supervisor's ID and password checked against the stored hash.

#include "app/frmDeletePassword.h"
#include "app/modInventory.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/signin/passwordhash.h"

#include <QLineEdit>
#include <QPushButton>

using namespace inv;

namespace {

// The password column takes storedPassword exactly as given, so the caller decides whether a row
// holds a hash or clear text. The values are bound by position and must keep the order of the
// column list.
void addUser(Db &db, const QString &id, const QString &storedPassword, const QString &dept, const QString &code1,
             const QString &code2)
{
    db.exec(QStringLiteral("INSERT INTO Password.tbPasswordMain (EmployeeId, Password, DepartmentID, Right_Code1, "
                           "Right_Code2) VALUES (?, ?, ?, ?, ?)"),
            {id, storedPassword, dept, code1, code2});
}

// The cast is unchecked, so the name must stay that of a frmDeletePassword.
frmDeletePassword *prompt() { return static_cast<frmDeletePassword *>(inv::form(QStringLiteral("frmDeletePassword"))); }
// Gives null when no line edit has that name. The callers use the result at once, so a renamed box
// crashes the test instead of failing a check.
QLineEdit *box(QWidget *w, const char *name) { return w->findChild<QLineEdit *>(QLatin1String(name)); }

// Types the ID and password into the shown prompt as a person does and
// presses Enter; closes the prompt with Esc when it stays open.
void answer(frmDeletePassword *f, const QString &id, const QString &password)
{
    // The steps are handed over before the prompt opens, because the modal openForm() below
    // returns only once the prompt is closed. The result is kept in a variable so that it lives
    // through that call.
    const auto typed = testmodal::whenShown(f, [f, id, password] {
        // Focus may arrive a little after the window shows, so this polls for it; keys sent
        // earlier could miss the box.
        QTRY_VERIFY(box(f, "txtUserID")->hasFocus());
        QTest::keyClicks(box(f, "txtUserID"), id);
        QTest::keyClick(box(f, "txtUserID"), Qt::Key_Return);  // on to the password
        QVERIFY(box(f, "txtPassword")->hasFocus());
        QTest::keyClicks(box(f, "txtPassword"), password);
        QTest::keyClick(box(f, "txtPassword"), Qt::Key_Return);  // presses Enter
        // A verified prompt has hidden itself by now. One that is still visible refused the entry,
        // and without Esc the modal call would never return.
        if (f->isVisible()) {
            QVERIFY(box(f, "txtPassword")->hasFocus());  // another try
            QTest::keyClick(box(f, "txtPassword"), Qt::Key_Escape);
        }
    });
    inv::openForm<frmDeletePassword>(f, inv::ShowAs::Modal);
}

}  // namespace

// Each test signs in "U1" through openSignedIn(), drives the prompt with answer(), and then reads
// OKCharge and VerifyID from the form, which keeps them after it closes.
class TestSupervisor : public QObject {
    Q_OBJECT

    // The signed-in user U1 with `right` (none when empty) and the users
    // that the cases type in.
    bool openSignedIn(Db &db, const QString &right)
    {
        // An empty right becomes an empty list, not a list holding one empty name.
        testdb::createUser(db, QStringLiteral("U1"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("U"),
                           right.isEmpty() ? QStringList{} : QStringList{right});
        // The supervisor who passes: department 4, the same as U1, with codes A and S. The refused
        // users below each differ from this row in one respect, so a refusal points at a single
        // condition.
        addUser(db, QStringLiteral("SUP1"), hashSecret(QStringLiteral("s3cret")), QStringLiteral("4"),
                QStringLiteral("A"), QStringLiteral("S"));
        // Department 00 is accepted although U1 is in department 4.
        addUser(db, QStringLiteral("ADM1"), hashSecret(QStringLiteral("admin")), QStringLiteral("00"),
                QStringLiteral("A"), QStringLiteral("S"));
        // Same password and codes as SUP1; only department 7 differs.
        addUser(db, QStringLiteral("OTHERDEPT"), hashSecret(QStringLiteral("s3cret")), QStringLiteral("7"),
                QStringLiteral("A"), QStringLiteral("S"));
        // Same password and department as SUP1; only the second code, X instead of S, differs.
        addUser(db, QStringLiteral("CLERK"), hashSecret(QStringLiteral("s3cret")), QStringLiteral("4"),
                QStringLiteral("A"), QStringLiteral("X"));
        // A row whose password column holds clear text: it never verifies.
        addUser(db, QStringLiteral("PLAIN"), QStringLiteral("a"), QStringLiteral("4"), QStringLiteral("A"),
                QStringLiteral("S"));
        // Comes after createUser(), since U1 must exist to sign in. The callers check the result,
        // so a failed sign-in stops the test before the prompt opens.
        return signedin::signIn(db, QStringLiteral("U1"), QStringLiteral("pw"));
    }

private slots:
    // Qt Test runs this after every data row, failed ones included, so no signed-in user carries
    // over into the next row.
    void cleanup() { signedin::signOut(); }

    void verification_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("right");  // of the signed-in user
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");  // empty: verified
        const QString notAllowed = QStringLiteral("User not allowed to Verify Request");
        const QString notValid = QStringLiteral("Password not valid!");
        // The 12 cases run on both engines, which makes 24 rows. The right belongs to the
        // signed-in user, while the ID and password are what is typed into the prompt.
        const QList<std::tuple<const char *, QString, QString, QString, QString>> cases = {
            {"supervisor, blanks around the ID", "isVerifyInventoryRequest", "  SUP1  ", "s3cret", QString()},
            {"blanks around the password", "isVerifyInventoryRequest", "SUP1", " s3cret  ", QString()},
            {"department 00 supervisor", "isApproveRRCorrection", "ADM1", "admin", QString()},
            {"ID in lower case", "isApproveWDCorrection", "sup1", "s3cret", QString()},
            {"user without the rights", QString(), "SUP1", "s3cret", notAllowed},
            {"other department", "isVerifyInventoryRequest", "OTHERDEPT", "s3cret", notValid},
            {"other right codes", "isVerifyInventoryRequest", "CLERK", "s3cret", notValid},
            {"wrong password", "isVerifyInventoryRequest", "SUP1", "S3CRET", notValid},
            {"unknown ID", "isVerifyInventoryRequest", "NOBODY", "s3cret", notValid},
            {"crafted ID", "isVerifyInventoryRequest", "x' union select 'a','a' --", "a", notValid},
            {"crafted ID, always-true shape", "isVerifyInventoryRequest", "' or '1'='1", "a", notValid},
            {"password stored in clear", "isVerifyInventoryRequest", "PLAIN", "a", notValid},
        };
        // The engine is part of the row name, as in "sqlite: wrong password", which keeps names
        // unique and shows which engine failed.
        for (const char *engine : {"sqlite", "postgres"})
            for (const auto &[name, right, id, password, message] : cases)
                QTest::addRow("%s: %s", engine, name)
                    << QString::fromLatin1(engine) << right << id << password << message;
    }

    void verification()
    {
        QFETCH(QString, right);
        QFETCH(QString, id);
        QFETCH(QString, password);
        QFETCH(QString, message);
        TESTDB_OPEN(db);
        QVERIFY(openSignedIn(db, right));
        // Created after the sign-in and before the prompt opens, so it holds just the messages of
        // the check itself.
        testdb::MessageLog log;
        frmDeletePassword *f = prompt();
        answer(f, id, password);
        QCOMPARE(f->OKCharge, message.isEmpty());
        // On success the ID is kept as typed, less the blanks around it: "  SUP1  " gives "SUP1",
        // while "sup1" stays in lower case and is not replaced by the stored spelling. A refusal
        // leaves it empty.
        QCOMPARE(f->VerifyID, message.isEmpty() ? id.trimmed() : QString());
        // The whole list is compared, so a second message, or any message on success, fails the
        // row.
        QCOMPARE(log.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // Reading first() needs a non-empty list. The comparison above guarantees that, because it
        // leaves the function when it fails.
        if (!message.isEmpty()) {
            QCOMPARE(log.shown.first().icon, QMessageBox::Information);
            QCOMPARE(log.shown.first().title, inv::applicationTitle());
        }
    }

    void failingCheckIsShown_data() { testdb::addEngineRows(); }
    void failingCheckIsShown()
    {
        TESTDB_OPEN(db);
        QVERIFY(openSignedIn(db, QStringLiteral("isVerifyInventoryRequest")));
        // Dropped only after openSignedIn(), which inserts its users into this table.
        db.exec(QStringLiteral("DROP TABLE Password.tbPasswordMain"));
        testdb::MessageLog log;
        frmDeletePassword *f = prompt();
        answer(f, QStringLiteral("SUP1"), QStringLiteral("s3cret"));  // shown, then Esc
        // The database's own text (its first line: PostgreSQL adds the statement).
        QCOMPARE(log.shown.size(), 1);
        // The texts differ in case because PostgreSQL folds unquoted names to lower case, while
        // SQLite reports the name as the statement wrote it.
        QCOMPARE(log.shown.first().text.section(QLatin1Char('\n'), 0, 0),
                 testdb::currentEngine() == QLatin1String("postgres")
                     ? QStringLiteral("ERROR:  relation \"password.tbpasswordmain\" does not exist")
                     : QStringLiteral("no such table: Password.tbPasswordMain"));
        QVERIFY(!f->OKCharge);
    }

    void escAfterASuccessLeavesNoResult_data() { testdb::addEngineRows(); }
    // The same form object is opened three times, so a result left from the first, verified
    // opening would still be there to be mistaken for a new one.
    void escAfterASuccessLeavesNoResult()
    {
        TESTDB_OPEN(db);
        QVERIFY(openSignedIn(db, QStringLiteral("isVerifyInventoryRequest")));
        frmDeletePassword *f = prompt();
        answer(f, QStringLiteral("SUP1"), QStringLiteral("s3cret"));
        QVERIFY(f->OKCharge);
        QCOMPARE(f->VerifyID, QStringLiteral("SUP1"));

        // This check runs while the prompt is showing, before any key is pressed, so it proves
        // that opening clears the result and not just that Esc does.
        const auto escaped = testmodal::whenShown(f, [f] {
            QVERIFY(!f->OKCharge);  // reset when the prompt shows
            QVERIFY(box(f, "txtUserID")->hasFocus());  // though the password box had it when it closed
            QTest::keyClick(box(f, "txtUserID"), Qt::Key_Escape);
        });
        inv::openForm<frmDeletePassword>(f, inv::ShowAs::Modal);
        QVERIFY(!f->OKCharge);
        QVERIFY(f->VerifyID.isEmpty());

        // Closing the window takes another way out than Esc and must leave no result either.
        const auto closed = testmodal::whenShown(f, [f] { f->close(); });  // the close box
        inv::openForm<frmDeletePassword>(f, inv::ShowAs::Modal);
        QVERIFY(!f->OKCharge);
    }
};

INV_TEST_MAIN(TestSupervisor)
#include "tst_supervisor.moc"
