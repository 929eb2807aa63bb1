// Start-up and the program-wide values: sign-in, hospital settings, rights,
// server date, user log, default officers and application errors.

#include "common/testmain.h"
#include "app/frmWelcom.h"
#include "app/modErrorHandling.h"
#include "app/modInventory.h"
#include "app/startup.h"
#include "common/hospitalday.h"
#include "common/testdb.h"
#include "common/waits.h"
#include "platform/db/connectionconfig.h"
#include "platform/db/workrows.h"
#include "platform/signin/signindialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTimer>

using namespace inv;

// Drives the program's start-up through modInventory, the global state that the windows share, on
// SQLite and PostgreSQL databases. A test fills its database through its own handle db, points the
// program at the same database with setConfiguredConnection, signs in, and then checks both the
// globals and the stored rows. Most tests sign in directly with the signIn helper; two run Main
// itself and answer its modal window from a queued timer. Because CurrentUser and the other
// globals outlive a test, init and cleanup reset them around each data row.
class TestStartup : public QObject {
    Q_OBJECT

    // Signs in user U1 (department "4") on a fresh database of the row's engine.
    bool signIn(Db &db, const QStringList &rights = {})
    {
        // The user has to be stored before SignIn runs, and its name comes back later as
        // Employeename.
        testdb::createUser(db, QStringLiteral("U1"), QStringLiteral("secret"), QStringLiteral("4"),
                           QStringLiteral("SANTOS, ANA"), rights);
        // SignIn takes no connection argument, so the program must be told here which database to
        // use. Without this step it would not look at the one the test has just filled.
        setConfiguredConnection(db.spec());
        // This overwrites the global pointer without deleting an earlier object, so call signIn at
        // most once per test, with CurrentUser null as init leaves it.
        modInventory::CurrentUser = new clsCurrentUser(this);
        modInventory::CurrentUser->PasswordDeptCode = QStringLiteral("4");
        return modInventory::CurrentUser->SignIn(QStringLiteral("U1"), QStringLiteral("secret"));
    }

    // Counts through the test's own handle, not the signed-in user's connection, so it sees what
    // was really stored.
    int logRows(Db &db) { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog")).toInt(); }

private slots:
    // Qt Test calls this before each data row of each test, so no row depends on what the one
    // before it left in the globals.
    void init()
    {
        modInventory::ResetProgramState();
        modInventory::CurrentUser = nullptr;
    }

    // Runs after a failed test too. A failing QVERIFY returns from the test body at once, so
    // windows and the user may still be there.
    void cleanup()
    {
        // Windows are closed while CurrentUser still exists, since their close handling may use
        // it.
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        // Some tests have already deleted the user and set the pointer to null; deleting null does
        // nothing.
        delete modInventory::CurrentUser;
        modInventory::CurrentUser = nullptr;
    }

    // Seven cases on two engines make fourteen rows. Six of them expect the same refusal text, so
    // the message does not tell whether the id or the password was wrong.
    void signInRefusesWrongCredentials_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("error");
        const QString refused = clsCurrentUser::signInFailedText();
        for (const char *engine : {"sqlite", "postgres"}) {
            // Puts the engine into the row's name, as in "sqlite: empty", so that a failure shows
            // which database it came from.
            auto row = [&](const char *name, const QString &id, const QString &pw, const QString &err) {
                QTest::addRow("%s: %s", engine, name) << QString::fromLatin1(engine) << id << pw << err;
            };
            // Differs from the stored password only in the capital S: passwords are
            // case-sensitive, while user ids are not.
            row("wrong password", QStringLiteral("U1"), QStringLiteral("Secret"), refused);
            row("unknown user", QStringLiteral("NOBODY"), QStringLiteral("secret"), refused);
            // The quotes must reach the query as plain data. Pasted into the SQL text, this id
            // would turn the condition into one that is true for every row.
            row("injection in id", QStringLiteral("' OR '1'='1"), QStringLiteral("secret"), refused);
            row("injection with comment", QStringLiteral("U1'--"), QStringLiteral("x"), refused);
            row("empty", QString(), QString(), refused);
            // E5 is an employee without a row in the password table, so knowing the employee id is
            // not enough to sign in.
            row("no password row", QStringLiteral("E5"), QString(), refused);
            // The one case with a correct id and password. It is refused for department 7 and gets
            // its own message.
            row("other department", QStringLiteral("NURSE"), QStringLiteral("secret"),
                QStringLiteral("This user is not allowed to use the Inventory System."));
        }
    }
    void signInRefusesWrongCredentials()
    {
        QFETCH(QString, userId);
        QFETCH(QString, password);
        QFETCH(QString, error);
        TESTDB_OPEN(db);
        // Two users are stored, U1 in department 4 and NURSE in department 7; the row count at the
        // end relies on there being exactly two.
        testdb::createUser(db, QStringLiteral("U1"), QStringLiteral("secret"), QStringLiteral("4"), QStringLiteral("A"));
        testdb::createUser(db, QStringLiteral("NURSE"), QStringLiteral("secret"), QStringLiteral("7"), QStringLiteral("B"));
        db.exec(QStringLiteral("INSERT INTO tbInvEmployee (EmployeeID, LastName) VALUES ('E5', 'NO LOGIN')"));
        setConfiguredConnection(db.spec());
        // Taken after the test's own connection is open, so that the comparison below finds only
        // connections the refused sign-in left behind.
        const QStringList before = QSqlDatabase::connectionNames();

        // A local user object is enough here; the global CurrentUser stays null.
        clsCurrentUser user;
        user.PasswordDeptCode = QStringLiteral("4");
        QVERIFY(!user.SignIn(userId, password));
        QVERIFY(!user.Connected());
        QCOMPARE(user.LastError(), error);
        QVERIFY(user.EmployeeCode.isEmpty());
        // Asking a user who is not signed in for the connection raises an AppError instead of
        // returning something unusable.
        QVERIFY_THROWS_EXCEPTION(AppError, user.sqlconnection());
        QCOMPARE(QSqlDatabase::connectionNames(), before);  // nothing left open
        // Both users are still there and none was added, whatever text was typed as the id.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Password.tbPasswordMain")).toInt(), 2);
    }

    void signInStoresOnlyHashes_data() { testdb::addEngineRows(); }
    void signInStoresOnlyHashes()
    {
        TESTDB_OPEN(db);
        QVERIFY(signIn(db));
        QCOMPARE(modInventory::CurrentUser->EmployeeCode, QStringLiteral("U1"));
        QCOMPARE(modInventory::CurrentUser->Employeename, QStringLiteral("SANTOS, ANA"));
        // The table holds only U1, so the query needs no condition to find the right row.
        const QString stored = db.scalar(QStringLiteral("SELECT Password FROM Password.tbPasswordMain")).toString();
        // An Argon2 hash in its usual text form starts with the name of the variant, so the prefix
        // shows which algorithm made the stored value.
        QVERIFY(stored.startsWith(QLatin1String("$argon2id$")));
        QVERIFY(!stored.contains(QLatin1String("secret")));
        // The user id is matched without regard to letter case, as the server did.
        clsCurrentUser again;
        QVERIFY(again.SignIn(QStringLiteral("u1"), QStringLiteral("secret")));
    }

    // Main: a sign-in given up ends the program with the last error shown;
    // a sign-in through the window opens the main window.
    void mainThroughTheSignInWindow_data() { testdb::addEngineRows(); }
    // Main does not return while its modal sign-in window is open. Each call to it is therefore
    // preceded by answerSignIn, which queues the user's answer for the event loop of that window.
    void mainThroughTheSignInWindow()
    {
        TESTDB_OPEN(db);
        // A transaction, a master-file and a report right, and both officers.
        testdb::createUser(db, QStringLiteral("U1"), QStringLiteral("secret"), QStringLiteral("4"), QStringLiteral("SANTOS, ANA"),
                           {QStringLiteral("isPU"), QStringLiteral("isMaster"), QStringLiteral("isPriceList")});
        db.exec(QStringLiteral("INSERT INTO tbHospitalInfo (Company) VALUES ('H')"));
        db.exec(QStringLiteral("INSERT INTO tbInvEmployee (EmployeeID, LastName, FirstName, MiddleName) "
                               "VALUES ('E1', 'CRUZ', 'MARIA', 'B.'), ('E2', 'REYES', 'JOSE', 'L.')"));
        // Type 1 is read back as the receiving officer and type 2 as the validating officer.
        db.exec(QStringLiteral("INSERT INTO tbInvSignatory (SignatoryType, EmployeeID) VALUES (1, 'E1'), (2, 'E2')"));
        setConfiguredConnection(db.spec());
        testdb::MessageLog messages;

        // The main window is built, hidden, while the sign-in window waits
        // for the user; a sign-in accepted shows that one.
        const auto mainWindowBuiltAhead = []() -> QWidget * {
            // The test for "not visible" matters: it tells the window built ahead from one that is
            // already shown.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("frmInvMain") && !w->isVisible())
                    return w;
            return nullptr;
        };
        // A QPointer turns null when its widget is destroyed, so it can show both that a cancelled
        // start removes the window and that an accepted one keeps it.
        QPointer<QWidget> builtAhead;
        auto answerSignIn = [&](const QString &id, const QString &pw, bool cancel) {
            // The zero timer fires once an event loop runs, which is inside Main. The id, password
            // and cancel flag are captured by copy because answerSignIn has returned by then;
            // builtAhead outlives the timer, so a reference will do.
            QTimer::singleShot(0, [=, &builtAhead] {
                auto *dialog = qobject_cast<SignInDialog *>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                // Waits before answering, because an answer given too early would end the sign-in
                // window before the main window had been built.
                QVERIFY(testwait::waitFor([&] { return mainWindowBuiltAhead() != nullptr; },
                                          QStringLiteral("the main window built while the sign-in window waits")));
                builtAhead = mainWindowBuiltAhead();
                if (cancel) {
                    dialog->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
                    return;
                }
                // The keys go straight to the fields found by name, so this test does not depend
                // on which field has the focus; signInWindowByKeys covers that.
                QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("txtUserID")), id);
                QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("txtPassword")), pw);
                dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
            });
        };

        answerSignIn({}, {}, true);
        QVERIFY(!modInventory::Main());
        QCOMPARE(messages.texts(), QStringList{});  // given up before any attempt: no box, not even an empty one
        // Set while the window waited and null now: giving up destroyed the hidden main window,
        // not merely left it hidden.
        QVERIFY(!builtAhead);
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != QLatin1String("frmInvMain"));
        // Main can leave a CurrentUser behind even when the sign-in was given up. It is removed so
        // that the second run starts without one.
        delete modInventory::CurrentUser;
        modInventory::CurrentUser = nullptr;

        messages.shown.clear();
        answerSignIn(QStringLiteral("U1"), QStringLiteral("secret"), false);
        QVERIFY(modInventory::Main());
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(modInventory::Conn().commandTimeout(), 120);
        QCOMPARE(modInventory::HospitalName, QStringLiteral("H"));
        // "A" because U1 belongs to department 4; inventoryTypeAccess tests the rule itself.
        QCOMPARE(modInventory::InventoryTypeAccess, QStringLiteral("A"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT LogText FROM tbInvUserLog")).toString(),
                 QStringLiteral("Login User : SANTOS, ANA"));
        // One right of each kind was granted, so this shows that Main loads both the transaction
        // and the report rights.
        QVERIFY(modInventory::Rights.isPU && modInventory::Rights.isMaster && modInventory::Rights.isPriceList);
        QVERIFY(!modInventory::Rights.isRIV && !modInventory::Rights.isStockCard);
        QCOMPARE(modInventory::SharedEmployee().ReceivingOfficerID, QStringLiteral("E1"));
        QCOMPARE(modInventory::SharedEmployee().ValidatingOfficer, QStringLiteral("REYES, JOSE L."));
        // The flags are gathered over all windows because the splash and the main window must both
        // be visible when Main returns.
        bool splashShown = false, mainShown = false;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            splashShown |= qobject_cast<frmWelcom *>(w) && w->isVisible();
            mainShown |= w->objectName() == QLatin1String("frmInvMain") && w->isVisible();
        }
        QVERIFY(splashShown && mainShown);
        // The window now shown is the very one built during the sign-in, not a second one.
        QVERIFY(builtAhead && builtAhead->isVisible());
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmInvMain"))
                w->close();
    }

    // The sign-in window by keys alone, as a clerk starts the day: the user
    // id typed where the window starts, Tab, the password, then Return or
    // OK's mnemonic signs in, and Escape or Cancel's mnemonic gives up.
    void signInWindowByKeys_data()
    {
        // Key and modifier travel as plain int values and are turned back into Qt types just
        // before the key is pressed.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("signedIn");
        for (const char *engine : {"sqlite", "postgres"}) {
            auto row = [&](const char *name, Qt::Key key, Qt::KeyboardModifier modifier, bool in) {
                QTest::addRow("%s: %s", engine, name) << QString::fromLatin1(engine) << int(key) << int(modifier) << in;
            };
            row("Return", Qt::Key_Return, Qt::NoModifier, true);
            row("Alt+O", Qt::Key_O, Qt::AltModifier, true);
            row("Escape", Qt::Key_Escape, Qt::NoModifier, false);
            row("Alt+C", Qt::Key_C, Qt::AltModifier, false);
        }
    }
    // Unlike the test above, the keys go to whatever widget has the focus, so the starting field
    // and the tab order are tested as well.
    void signInWindowByKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, signedIn);
        TESTDB_OPEN(db);
        testdb::createUser(db, QStringLiteral("U1"), QStringLiteral("secret"), QStringLiteral("4"), QStringLiteral("SANTOS, ANA"));
        db.exec(QStringLiteral("INSERT INTO tbHospitalInfo (Company) VALUES ('H')"));
        setConfiguredConnection(db.spec());
        testdb::MessageLog messages;

        // Carries the result out of the timer's lambda, where a failed check could not end the
        // test itself. The references stay valid because the lambda runs while Main is still on
        // the stack.
        bool typed = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<SignInDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            const auto type = [&] {
                // Without an active window there is no focus widget to send the keys to.
                if (!QTest::qWaitForWindowActive(dialog))
                    return false;
                if (QApplication::focusWidget() != dialog->findChild<QLineEdit *>(QStringLiteral("txtUserID")))
                    return false;
                // The focus widget is asked for again at each step. After Tab it must be the
                // password field, or the password would land elsewhere and the sign-in would fail.
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("U1"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("secret"));
                return true;
            };
            typed = type();
            if (!typed) {
                dialog->reject();  // the test fails below, not waiting here
                return;
            }
            // Sent while the password field has the focus, as it would be for a clerk who has just
            // typed the password.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        });
        const bool in = modInventory::Main();
        // Checked before the result of Main. On the Escape and Alt+C rows the reject above also
        // makes Main return false, so an inactive window would otherwise pass as a correct cancel.
        QVERIFY2(typed, "the sign-in window was not active with its user id focused");
        QCOMPARE(in, signedIn);
        QCOMPARE(messages.texts(), QStringList{});
        QCOMPARE(modInventory::CurrentUser->Connected(), signedIn);
        if (signedIn)
            QCOMPARE(modInventory::CurrentUser->EmployeeCode, QStringLiteral("U1"));
    }

    // The splash's time is up while a message is open (the splash, the
    // active window, its parent): the message stays up until answered, and
    // the splash closes after it.
    void splashClosingUnderAMessage_data() { testdb::addEngineRows(); }
    void splashClosingUnderAMessage()
    {
        TESTDB_OPEN(db);
        db.exec(QStringLiteral("INSERT INTO tbHospitalInfo (Company) VALUES ('H')"));
        QVERIFY(signIn(db));
        // Opens the main window directly after signIn, so no sign-in window has to be answered
        // here.
        QWidget *main = modInventory::openMainWindow();
        QVERIFY(main);
        QVERIFY(QTest::qWaitForWindowExposed(main, testwait::CeilingMs));
        frmWelcom *splash = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<frmWelcom *>(w); s && s->isVisible())
                splash = s;
        QVERIFY(splash);
        // Calls the splash's timer handler by hand instead of waiting for its time to pass. It is
        // only queued here and runs in the event loop of the message box opened below.
        QTimer::singleShot(0, splash, &frmWelcom::Timer1_Timer);
        bool answered = false;
        const auto answer = hospitalday::whenModal("QMessageBox", [&](QDialog *box) {
            answered = true;
            // The cast relies on whenModal having been asked for the class QMessageBox.
            static_cast<QMessageBox *>(box)->button(QMessageBox::Ok)->click();
        });
        QCOMPARE(MsgBox(QStringLiteral("Saved.")), QMessageBox::Ok);
        // Shows that the box was still up to be clicked. A result of Ok alone would not prove that
        // the box had survived the splash's closing.
        QVERIFY(answered);
        // Looks for a splash that still exists, visible or not, so merely hiding it is not enough.
        const auto splashLeft = [] {
            const QWidgetList windows = QApplication::topLevelWidgets();
            return std::any_of(windows.cbegin(), windows.cend(), [](QWidget *w) { return qobject_cast<frmWelcom *>(w); });
        };
        // Polls, because the splash may go only after the event loop has run again.
        QTRY_VERIFY(!splashLeft());
    }

    // A sign-in clears the report work rows of every session that has
    // filled nothing for a day (a workstation that crashed, whatever its
    // rows' age) and keeps those of a neighbour that filled within the day.
    void signInClearsAbandonedReportRows_data() { testdb::addEngineRows(); }
    void signInClearsAbandonedReportRows()
    {
        TESTDB_OPEN(db);
        // The ages are counted from the database's clock, so a difference from the workstation's
        // clock cannot move them across the limit.
        const QDateTime now = toDateTime(db.scalar(QStringLiteral("SELECT {now}")));
        // 25 and 23 hours lie on either side of the one-day limit: ABANDONED is just too old and
        // NEIGHBOUR just recent enough.
        db.exec(QStringLiteral("INSERT INTO tbInvRptSession (SessionKey, LastFilled) VALUES (?, ?), (?, ?)"),
                {QStringLiteral("ABANDONED"), now.addSecs(-25 * 3600), QStringLiteral("NEIGHBOUR"), now.addSecs(-23 * 3600)});
        // Each work table gets two rows for ABANDONED and one for NEIGHBOUR, so a table left out
        // of the clearing shows up below.
        for (const QString &table : workTables())
            for (const char *session : {"ABANDONED", "ABANDONED", "NEIGHBOUR"})
                db.exec(QStringLiteral("INSERT INTO %1 (SessionKey, ItemID) VALUES (?, 'A001')").arg(table),
                        {QString::fromLatin1(session)});

        QVERIFY(signIn(db));
        for (const QString &table : workTables()) {
            // A table name cannot be a bound parameter, so it is put into the text; the session
            // key is bound.
            const QString rows = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SessionKey = ?").arg(table);
            QCOMPARE(db.scalar(rows, {QStringLiteral("ABANDONED")}).toInt(), 0);
            QCOMPARE(db.scalar(rows, {QStringLiteral("NEIGHBOUR")}).toInt(), 1);
        }
        // The session's own entry goes together with its work rows, and signing in adds none for
        // the new session.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvRptSession")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT SessionKey FROM tbInvRptSession")).toString(), QStringLiteral("NEIGHBOUR"));
    }

    void hospitalSettings_data() { testdb::addEngineRows(); }
    void hospitalSettings()
    {
        TESTDB_OPEN(db);
        QVERIFY(signIn(db));
        testdb::MessageLog messages;

        // Without a settings row: the message, and every value at its default.
        modInventory::LoadHospitalInfo();
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].text, QStringLiteral("No Hospital information was found"));
        QCOMPARE(messages.shown[0].title, QStringLiteral("MESSAGE"));
        QCOMPARE(messages.shown[0].icon, QMessageBox::Information);
        // 0 marks settings that were not found; a row that exists gives 1 or 2.
        QCOMPARE(modInventory::ROPScheme, 0L);
        QVERIFY(modInventory::ClientName.isEmpty() && modInventory::HospitalName.isEmpty());
        // 30 December 1899 at 00:00 is day zero of OLE Automation dates, the value of a date that
        // was never set.
        QCOMPARE(modInventory::ServerDate, QDateTime(QDate(1899, 12, 30), QTime(0, 0)));

        // A row of Nulls: texts empty, numbers 0, MinimumOrAverage False, ROPScheme 1.
        db.exec(QStringLiteral("INSERT INTO tbHospitalInfo (Company) VALUES (NULL)"));
        modInventory::LoadHospitalInfo();
        // Still the one message from before: a row full of Nulls counts as found.
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(!modInventory::MinimumOrAverage);
        // ROPScheme follows MinimumOrAverage: False or Null gives 1, and True gives 2, as after
        // the update below.
        QCOMPARE(modInventory::ROPScheme, 1L);
        QCOMPARE(modInventory::HospitalVAT, 0.0);
        // The two minutes of slack allow for a slow run and for small differences between the
        // database's clock and the workstation's.
        QVERIFY(qAbs(modInventory::ServerDate.secsTo(QDateTime::currentDateTime())) < 120);

        // The doubled apostrophe is SQL quoting; the stored name is ST. LUKE'S.
        db.exec(QStringLiteral("UPDATE tbHospitalInfo SET Company = 'ST. LUKE''S', Address1 = 'Main St', "
                               "MinimumOrAverage = 1, VAT = 12, ClientName = 'gexo', POMonthsToDeliver = 1.5, "
                               "isListCost = 1, isPORePrint = 0"));
        modInventory::LoadHospitalInfo();
        QCOMPARE(modInventory::HospitalName, QStringLiteral("ST. LUKE'S"));
        QCOMPARE(modInventory::HospitalAddress, QStringLiteral("Main St"));
        QVERIFY(modInventory::MinimumOrAverage);
        QCOMPARE(modInventory::ROPScheme, 2L);
        QCOMPARE(modInventory::HospitalVAT, 12.0);
        // The half must survive, so the value may not pass through a whole number.
        QCOMPARE(modInventory::POMonthsToDeliver, 1.5);
        QCOMPARE(modInventory::ClientName, QStringLiteral("gexo"));  // kept as stored, case included
        QVERIFY(modInventory::isListCost && !modInventory::isPORePrint);

        // Several rows: the first one holds the settings.
        db.exec(QStringLiteral("INSERT INTO tbHospitalInfo (Company, ClientName) VALUES ('SECOND', 'KRTA')"));
        modInventory::LoadHospitalInfo();
        QCOMPARE(modInventory::HospitalName, QStringLiteral("ST. LUKE'S"));
        QCOMPARE(modInventory::ClientName, QStringLiteral("gexo"));
    }

    void inventoryTypeAccess_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("otherDept");
        QTest::addColumn<QString>("expected");
        for (const char *engine : {"sqlite", "postgres"}) {
            // With nobody in department 4 or 00 the access text stays empty.
            QTest::addRow("%s: only department 7", engine) << QString::fromLatin1(engine) << "7" << "";
            QTest::addRow("%s: a department 4 user", engine) << QString::fromLatin1(engine) << "4" << "A";
            QTest::addRow("%s: a department 00 user", engine) << QString::fromLatin1(engine) << "00" << "A";
        }
    }
    void inventoryTypeAccess()
    {
        QFETCH(QString, otherDept);
        QFETCH(QString, expected);
        TESTDB_OPEN(db);
        QVERIFY(signIn(db));
        // The signed-in user's own department does not count: only whether any
        // inventory or administration user exists.
        db.exec(QStringLiteral("UPDATE Password.tbPasswordMain SET DepartmentID = '7'"));
        // Added after the update that moved U1 to department 7, so X keeps its own department and
        // alone decides the result.
        testdb::createUser(db, QStringLiteral("X"), QStringLiteral("x"), otherDept, QStringLiteral("X"));
        modInventory::LoadInventoryTypeAccess();
        QCOMPARE(modInventory::InventoryTypeAccess, expected);
    }

    void rights_data() { testdb::addEngineRows(); }
    void rights()
    {
        TESTDB_OPEN(db);
        QVERIFY(signIn(db));
        // No rows: every right False, no message.
        modInventory::LoadUserRights();
        modInventory::LoadReportRights();
        // These are False because nothing was loaded before. Missing rows do not clear a right, as
        // the end of this test shows.
        for (const QString &name : UserRights::transactionRightNames() + UserRights::reportRightNames())
            QVERIFY2(!modInventory::Rights.allows(name), qPrintable(name));

        // isApproveRIV is set in the table although it is not one of the program's rights; the
        // lookup below must not find it.
        db.exec(QStringLiteral("INSERT INTO tbInvUserSettings (UserID, isPU, isApproveRIV, isMasterIPM) "
                               "VALUES ('U1', 1, 1, 1)"));
        db.exec(QStringLiteral("INSERT INTO tbInvUserSettingsReport (UserID, isDOHRep) VALUES ('U1', 1)"));
        modInventory::LoadUserRights();
        modInventory::LoadReportRights();
        QVERIFY(modInventory::Rights.isPU && modInventory::Rights.isMasterIPM);
        QVERIFY(modInventory::Rights.isDOHRep);
        // Rights whose columns the inserts left out read as False.
        QVERIFY(!modInventory::Rights.isWD && !modInventory::Rights.isStockCard);
        QCOMPARE(modInventory::Rights.find(QStringLiteral("isApproveRIV")), nullptr);

        // A reload with the rows gone keeps the rights loaded before.
        db.exec(QStringLiteral("DELETE FROM tbInvUserSettings"));
        db.exec(QStringLiteral("DELETE FROM tbInvUserSettingsReport"));
        modInventory::LoadUserRights();
        modInventory::LoadReportRights();
        QVERIFY(modInventory::Rights.isPU && modInventory::Rights.isDOHRep);
    }

    void refreshServerDate_data() { testdb::addEngineRows(); }
    void refreshServerDate()
    {
        TESTDB_OPEN(db);
        QVERIFY(signIn(db));
        modInventory::RefreshServerDate();
        QVERIFY(qAbs(modInventory::ServerDate.secsTo(QDateTime::currentDateTime())) < 120);

        // A failing connection gives the workstation's date at 00:00, silently.
        // (A connection the server dropped is opened again; a closed one is not.)
        testdb::MessageLog messages;
        modInventory::Conn().close();
        // Cleared so that the date read successfully above cannot pass for the fallback.
        modInventory::ServerDate = {};
        modInventory::RefreshServerDate();
        QCOMPARE(modInventory::ServerDate, QDate::currentDate().startOfDay());
        // The second way to fail: no user at all, and so no connection to ask. The result must be
        // the same date at 00:00.
        delete modInventory::CurrentUser;
        modInventory::CurrentUser = nullptr;
        modInventory::ServerDate = {};
        modInventory::RefreshServerDate();
        QCOMPARE(modInventory::ServerDate, QDate::currentDate().startOfDay());
        // Covers both failures, the closed connection and the missing user.
        QVERIFY(messages.shown.isEmpty());
    }

    void userLogKeepsTextAsTyped_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("text");
        for (const char *engine : {"sqlite", "postgres"}) {
            QTest::addRow("%s: log-in", engine) << QString::fromLatin1(engine) << "Login User : SANTOS, ANA";
            QTest::addRow("%s: apostrophe", engine) << QString::fromLatin1(engine) << "Save Item : O'Brien's 5% \"gauze\"";
            // Pasted into the statement, this text would end the INSERT and empty the log; bound
            // as a value, it is just an odd entry.
            QTest::addRow("%s: injection", engine) << QString::fromLatin1(engine) << "x'); DELETE FROM tbInvUserLog; --";
            // The doubled backslashes are C++ escapes; the text logged is C:\Reports\a.rpt.
            QTest::addRow("%s: backslash", engine) << QString::fromLatin1(engine) << "C:\\Reports\\a.rpt";
        }
    }
    void userLogKeepsTextAsTyped()
    {
        QFETCH(QString, text);
        TESTDB_OPEN(db);
        QVERIFY(signIn(db));
        // An earlier entry gives the count something to lose: were the logged text run as SQL,
        // fewer than two rows would remain. The count also shows that SignIn alone logs nothing;
        // the log-in entry comes with Main.
        modInventory::SaveUserLog(QStringLiteral("first"));
        modInventory::SaveUserLog(text);
        QCOMPARE(logRows(db), 2);
        // The newest entry comes first, so the row read is the one with the text under test.
        const Row r = db.queryRow(QStringLiteral("SELECT UserID, AppName, LogText, LogDate FROM tbInvUserLog "
                                                 "ORDER BY LogID DESC"));
        QCOMPARE(r.text(QStringLiteral("UserID")), QStringLiteral("U1"));
        QCOMPARE(r.text(QStringLiteral("AppName")), QStringLiteral("Inventory"));
        QCOMPARE(r.text(QStringLiteral("LogText")), text);
        QVERIFY(qAbs(r.dateTime(QStringLiteral("LogDate")).secsTo(QDateTime::currentDateTime())) < 120);
    }

    void defaultOfficers_data() { testdb::addEngineRows(); }
    void defaultOfficers()
    {
        TESTDB_OPEN(db);
        QVERIFY(signIn(db));
        db.exec(QStringLiteral("INSERT INTO tbInvEmployee (EmployeeID, LastName, FirstName, MiddleName) "
                               "VALUES ('E2', 'REYES', 'JOSE', 'L.')"));
        // Only the validating officer, type 2, is tagged; the receiving officer is left without a
        // row on purpose.
        db.exec(QStringLiteral("INSERT INTO tbInvSignatory (SignatoryType, EmployeeID) VALUES (2, 'E2')"));
        // A reference to the shared object, not to be used once ReleaseSharedEmployee has been
        // called below.
        clsEmployee &officers = modInventory::SharedEmployee();
        officers.GetDefaultEmployee();
        QVERIFY(officers.ReceivingOfficer.isEmpty() && officers.ReceivingOfficerID.isEmpty());
        // An officer with no tagged row keeps what it had.
        officers.ReceivingOfficer = QStringLiteral("KEPT");
        officers.ReceivingOfficerID = QStringLiteral("K1");
        officers.GetDefaultEmployee();
        QCOMPARE(officers.ReceivingOfficer, QStringLiteral("KEPT"));
        QCOMPARE(officers.ReceivingOfficerID, QStringLiteral("K1"));
        // The name is put together as last name, comma, first name, middle name: REYES, JOSE and
        // L. give "REYES, JOSE L."
        QCOMPARE(officers.ValidatingOfficer, QStringLiteral("REYES, JOSE L."));
        QCOMPARE(officers.ValidatingOfficerID, QStringLiteral("E2"));
        // Released with the main window; a later use starts empty.
        modInventory::ReleaseSharedEmployee();
        QVERIFY(modInventory::SharedEmployee().ValidatingOfficer.isEmpty());
    }

    // Needs no database, so it has no engine rows and runs once.
    void appErrorAndNz()
    {
        try {
            modErrorHandling::RaiseAppError(modErrorHandling::DataClassError,
                                            QStringLiteral("clsSupplier:LoadSupplier Method"));
            // Reached only if nothing was thrown; without it a RaiseAppError that simply returned
            // would go unnoticed.
            QFAIL("RaiseAppError must raise");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), -2147211505L);
            QCOMPARE(e.source(), QStringLiteral("clsSupplier:LoadSupplier Method"));
            // No description was passed, so the general text is used.
            QCOMPARE(e.description(), QStringLiteral("An unknown error has occurred!"));
        }
        QCOMPARE(modInventory::Nz(QVariant(), 0), QVariant(0));
        // An empty string is a value, not a Null, so Nz keeps it instead of giving the
        // replacement.
        QCOMPARE(modInventory::Nz(QString(""), 0), QVariant(QString("")));
        // A variant that has a type but no value counts as Null too, just like the one without a
        // type above.
        QCOMPARE(modInventory::Nz(QVariant(QMetaType::fromType<QString>()), QString("x")), QVariant(QString("x")));
    }
};

// The moc file is included after this because the Q_OBJECT class is defined in a source file, not
// in a header.
INV_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
