// The user-rights editor and its access-code prompt, worked as an
// administrator works them from the main window: the code typed, a user
// searched and clicked, a right, a suffix, locations and report rights
// given, the administrator's own right taken, and the menus following at
// once; the second opening starting clean. Then the edges: the prompt's
// comparisons, a search with an apostrophe or no match, locations added in
// a batch or with nothing ticked, report boxes never saved.

#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "common/asuser.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/listgrid.h"
#include "common/fororderseed.h"
#include "platform/kit/gridentry.h"
#include "requisitions/frmRIVDetails.h"
#include "settings/frmPassword.h"
#include "settings/frmUserSettings.h"
#include "settings/userrights.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

using namespace inv;
using asuser::control;

namespace {

// The access code as an administrator might type it.
const QString TypedCode = QStringLiteral(" plumbox");

// Users: the administrator, a user with an employee record, one whose name
// holds an apostrophe and one without any rights row; five locations, one
// of them inactive.
void seedUsers(Db &db)
{
    // Transaction rights and report rights together, so the administrator starts with everything
    // and a test can take single rights away.
    QStringList every = UserRights::transactionRightNames() + UserRights::reportRightNames();
    testdb::createUser(db, QStringLiteral("ADM"), QStringLiteral("pw"), QStringLiteral("00"), QStringLiteral("ADMIN, ANA"), every);
    // Holds one transaction right and one report right, isPrintRR, which is box 13 of the report
    // tab. The tests count on both being there before anything is clicked.
    testdb::createUser(db, QStringLiteral("00300"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("x"),
                       {QStringLiteral("isRIV"), QStringLiteral("isPrintRR")});
    testdb::insertRow(db, QStringLiteral("tbInvEmployee"),
                      {{"EmployeeID", "00300"}, {"LastName", "Dela Cruz"}, {"FirstName", "Juan"}, {"MiddleName", "P"}});
    testdb::createUser(db, QStringLiteral("00200"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("O'HARA, LIZ"),
                       {QStringLiteral("isMaster"), QStringLiteral("isStockCard")});
    // No list of rights is passed, so this user gets no row in tbInvUserSettings;
    // reportBoxesNotSaved() checks that it stays so.
    testdb::createUser(db, QStringLiteral("00400"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("REYES, ROY"));
    // ANNEX has no status and is still offered; OLD WARD is inactive and must not appear in any
    // expected list. The numbers do not follow the names, so sorting by number and by name can be
    // told apart.
    db.exec(QStringLiteral("INSERT INTO tbInvLocation (LocationID, Location, Status) VALUES "
                           "('1', 'PHARMACY', 'A'), ('2', 'CENTRAL SUPPLY', 'A'), ('3', 'ANNEX', NULL), "
                           "('4', 'OLD WARD', 'I'), ('5', 'EMERGENCY ROOM', 'A')"));
    db.exec(QStringLiteral("INSERT INTO tbInvUserLocation (UserID, LocationID) VALUES ('ADM', '1'), ('00200', '3')"));
}

// The fixture, with the administrator signed in.
bool signInAdministrator(Db &db)
{
    seedUsers(db);
    return signedin::signIn(db, QStringLiteral("ADM"), QStringLiteral("pw"));
}

// The main window as the administrator has it after signing in.
std::unique_ptr<frmInvMain> openMainWindow()
{
    // May come back empty, so the tests check the result before using it.
    auto main = mainwindow::openActive();
    if (main)
        main->Load();
    return main;
}

// A ticked entry gets a "*" after its name, so one comparison covers the names, their order and
// the ticks.
QStringList listed(QTreeWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        names << list->topLevelItem(i)->text(0)
                     + (list->topLevelItem(i)->checkState(0) == Qt::Checked ? QStringLiteral("*") : QString());
    return names;
}

// Row 0 of the grid is its heading, so the users start at row 1. An empty result of a search shows
// as one row with an empty text, not as no row.
QStringList gridUsers(ListGrid *grid)
{
    QStringList users;
    for (int r = 1; r < grid->rows(); ++r)
        users << grid->text(r, 0);
    return users;
}

// A location ticked as a person does: its row clicked, then Space.
void tick(QTreeWidget *list, const QString &name)
{
    // A failed check in this helper leaves the helper and not the test, which goes on with its
    // next line; the first failure reported is the one to look at.
    const QList<QTreeWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(name));
    // The place of the row is taken from the list as laid out on screen, so the tab holding the
    // list has to be in front.
    const QRect r = list->visualItemRect(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    // Space toggles. Used on an entry already ticked it would clear it, and the check below would
    // fail.
    QTest::keyClick(list, Qt::Key_Space);
    QVERIFY2(found.first()->checkState(0) == Qt::Checked, qPrintable(name));
}

// A check box clicked on its box, as a person clicks it (its middle may lie
// beyond its caption).
void clickBox(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// Rows are counted as the grid counts them, with the heading as 0, while the model starts with the
// first user: grid row 1 is model row 0.
void clickRow(ListGrid *grid, int row)
{
    grid->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row - 1, 1)).center());
}

void showTab(QTabWidget *tabs, int index)
{
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
    QCOMPARE(tabs->currentIndex(), index);
}

void typeSearch(QLineEdit *box, const QString &text)
{
    // The old text is removed with the keyboard and Return starts the search. With an empty text
    // this amounts to clearing the box and searching for everybody.
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// A user without a row and one whose row grants nothing both give an empty list. Where the
// difference matters the test counts the rows as well.
QStringList granted(Db &db, const QString &user)
{
    QStringList names;
    const Row r = db.queryRow(QStringLiteral("SELECT * FROM tbInvUserSettings WHERE UserID = ?"), {user});
    // The names come in the order of transactionRightNames(), which is the order expected lists
    // have to use.
    for (const QString &name : UserRights::transactionRightNames())
        if (r.columnCount() && r.flag(name))
            names << name;
    return names;
}

QStringList locationsOf(Db &db, const QString &user)
{
    QStringList ids;
    for (const Row &r : db.query(QStringLiteral("SELECT LocationID FROM tbInvUserLocation WHERE UserID = ? ORDER BY LocationID"), {user}))
        ids << r.text(0);
    return ids;
}

// The editor opened on its own, as its prompt would leave it.
frmUserSettings *openEditor()
{
    // Goes around the access code: the form is fetched by name, loaded and shown without its
    // prompt, so the test goes on at once instead of waiting for the editor to close.
    auto *editor = qobject_cast<frmUserSettings *>(inv::form(QStringLiteral("frmUserSettings")));
    editor->ensureLoaded();
    editor->show();
    return editor;
}

}  // namespace

// The tests share the application's forms and the settings in modInventory, and cleanup() puts
// back what they change there. Data is not shared: each test opens its own database and seeds it
// through signInAdministrator().
class TestUserSettings : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each data row, also when the row failed. A ClientName left over
    // from siteBoxes() would change which boxes the next test sees, and a user left signed in
    // would carry his rights along.
    void cleanup()
    {
        modInventory::ClientName.clear();
        signedin::signOut();
    }

    void asTheAdministrator_data() { testdb::addEngineRows(); }
    void asTheAdministrator()
    {
        TESTDB_OPEN(db);
        // Collects the messages with their title, text and icon, so the test can check what was
        // shown and, by counting, that nothing else was.
        testdb::MessageLog messages;
        QVERIFY(signInAdministrator(db));
        const auto main = openMainWindow();
        QVERIFY(main);
        QVERIFY(main->menuAction(QStringLiteral("mnuSetting"))->isEnabled());

        // The forms are fetched by name before the menu is used, so that the steps below can be
        // attached to the same forms the menu will open.
        auto *prompt = qobject_cast<frmPassword *>(inv::form(QStringLiteral("frmPassword")));
        auto *editor = qobject_cast<frmUserSettings *>(inv::form(QStringLiteral("frmUserSettings")));
        QVERIFY(prompt && editor);
        auto *search = control<QLineEdit>(editor, "txtSearch");
        auto *grid = control<ListGrid>(editor, "flexMSH");
        auto *tabs = control<QTabWidget>(editor, "sstab");

        // First opening, left with a search typed, Check All ticked and the
        // "Restrictions" tab in front.
        {
            // The menu entry does not return until prompt and editor are closed, so what is to
            // happen inside them has to be arranged beforehand. Both sets of steps are held by
            // objects that end with this block, before the second opening arranges its own.
            const auto promptSteps = testmodal::whenShown(prompt, [&] {
                QTest::keyClicks(control<QLineEdit>(prompt, "txtPassword"), TypedCode);
                QTest::keyClick(control<QLineEdit>(prompt, "txtPassword"), Qt::Key_Return);
            });
            const auto editorSteps = testmodal::whenShown(editor, [&] {
                // Finds the user by the last name in his employee record; his own user name is
                // just "x".
                typeSearch(search, QStringLiteral("dela"));
                QCOMPARE(gridUsers(grid), QStringList{"00300"});
                clickRow(grid, 1);
                QCOMPARE(editor->currentUser(), QStringLiteral("00300"));

                showTab(tabs, 1);
                // Ticking this box is enough to store the right: no save button is pressed on this
                // tab. It also enables the box for LC, which depends on it.
                clickBox(control<QCheckBox>(editor, "chkMaster"));
                QVERIFY(control<QCheckBox>(editor, "chkMasterLC")->isEnabled());
                // Stored without a button too; the value ends up in the column POSuffix, in the
                // case it was typed.
                QTest::keyClicks(control<QLineEdit>(editor, "txtPrefixPO"), QStringLiteral("k"));

                showTab(tabs, 0);
                auto *available = control<QTreeWidget>(editor, "lvLocations");
                // Ticked in the reverse of their order by name, so the comparison of the added
                // list shows that it is sorted and does not follow the clicks.
                tick(available, QStringLiteral("EMERGENCY ROOM"));
                tick(available, QStringLiteral("ANNEX"));
                QTest::mouseClick(control<QPushButton>(editor, "cmdAdd"), Qt::LeftButton);
                QCOMPARE(listed(control<QTreeWidget>(editor, "lvAdded")), (QStringList{"ANNEX", "EMERGENCY ROOM"}));
                QCOMPARE(listed(available), (QStringList{"CENTRAL SUPPLY", "PHARMACY"}));

                showTab(tabs, 2);
                // Report rights, unlike those of the other tab, wait for the save button. Box 13
                // is ticked already from the stored row, so saving these three leaves four.
                for (const char *box : {"chkReports_0", "chkReports_7", "chkReports_24"})
                    clickBox(control<QCheckBox>(editor, box));
                QTest::mouseClick(control<QPushButton>(editor, "cmdSaveRepSet"), Qt::LeftButton);
                // The one message so far: giving a right, a suffix and locations shows none.
                QCOMPARE(messages.texts(), QStringList{"Rights successfully saved!"});
                QCOMPARE(messages.shown.first().title, QStringLiteral("MESSAGE"));
                QCOMPARE(messages.shown.first().icon, QMessageBox::Information);

                // The administrator's own row: everything, then "System Settings" taken.
                typeSearch(search, QStringLiteral("adm"));
                QCOMPARE(gridUsers(grid), QStringList{"ADM"});
                clickRow(grid, 1);
                showTab(tabs, 1);
                // Ticks every right first, so that the click on the next box can only take one
                // away and the rest must survive it.
                clickBox(control<QCheckBox>(editor, "chkCheckAll"));
                clickBox(control<QCheckBox>(editor, "chkSystemSettings"));
                QVERIFY(!control<QCheckBox>(editor, "chkSystemSettings")->isChecked());
                // The editor closes on Escape even when a check box receives the key; the menu
                // entry below then returns.
                QTest::keyClick(control<QCheckBox>(editor, "chkRIV"), Qt::Key_Escape);
            });
            // Runs the whole scene: prompt, editor and both sets of steps are over when this line
            // is done, and what follows looks at the outcome.
            main->menuAction(QStringLiteral("mnuUserSettings"))->trigger();
        }
        QVERIFY(!editor->isVisible());
        // isMaster is new and isRIV was there before; storing one right leaves the others of the
        // row alone.
        QCOMPARE(granted(db, QStringLiteral("00300")), (QStringList{"isMaster", "isRIV"}));
        QCOMPARE(db.queryRow(QStringLiteral("SELECT POSuffix FROM tbInvUserSettings WHERE UserID = '00300'")).text(0),
                 QStringLiteral("k"));
        // The numbers of ANNEX and EMERGENCY ROOM.
        QCOMPARE(locationsOf(db, QStringLiteral("00300")), (QStringList{"3", "5"}));
        const settings::ReportRights reports = settings::loadReportRights(db, QStringLiteral("00300"));
        QCOMPARE(std::count(reports.begin(), reports.end(), true), 4);  // with the stored "Print Receiving Report"
        QVERIFY(reports[0] && reports[7] && reports[13] && reports[24]);
        QVERIFY(!granted(db, QStringLiteral("ADM")).contains(QStringLiteral("isSystemSettings")));
        // The count guards the other rights: checking for the missing one alone would not notice
        // if more had been lost with it.
        QCOMPARE(granted(db, QStringLiteral("ADM")).size(), 41);
        QVERIFY(!main->menuAction(QStringLiteral("mnuSetting"))->isEnabled());  // at once, without signing in again
        QCOMPARE(messages.shown.size(), 1);

        // Second opening: an empty code refused, then the code; the editor clean.
        {
            const auto promptSteps = testmodal::whenShown(prompt, [&] {
                auto *box = control<QLineEdit>(prompt, "txtPassword");
                // The code typed at the first opening must be gone, or Return alone would let
                // anybody in.
                QVERIFY(box->text().isEmpty());
                QCOMPARE(box->echoMode(), QLineEdit::Password);
                // A refusal keeps the prompt open and moves the focus to Cancel, so another Return
                // typed by a person lands on that button.
                QTest::keyClick(box, Qt::Key_Return);
                QCOMPARE(messages.texts().last(), QStringLiteral("Unauthorized access!"));
                QCOMPARE(messages.shown.last().icon, QMessageBox::Warning);
                QVERIFY(!prompt->PasswordOK);
                QCOMPARE(QApplication::focusWidget(), control<QPushButton>(prompt, "cmdCancel"));
                QTest::keyClick(box, Qt::Key_Escape);  // does nothing
                QVERIFY(prompt->isVisible());
                // The keys are sent to the box directly, since the focus has moved to Cancel. This
                // time the code is in capitals and confirmed with the button, where the first
                // opening used small letters and Return.
                QTest::keyClicks(box, QStringLiteral(" PLUMBOX"));
                QTest::mouseClick(control<QPushButton>(prompt, "cmdOK"), Qt::LeftButton);
            });
            const auto editorSteps = testmodal::whenShown(editor, [&] {
                // All four again, although the first opening ended on a search for "adm". The
                // order is by name: ADMIN, Dela Cruz, O'HARA, REYES.
                QCOMPARE(gridUsers(grid), (QStringList{"ADM", "00300", "00200", "00400"}));
                QCOMPARE(editor->currentUser(), QStringLiteral("ADM"));
                // Back on the first tab, though the editor was closed on the second, and with the
                // search and "Check All" cleared below.
                QCOMPARE(tabs->currentIndex(), 0);
                QVERIFY(tabs->isEnabled());
                QVERIFY(search->text().isEmpty());
                QVERIFY(!control<QCheckBox>(editor, "chkCheckAll")->isChecked());
                QCOMPARE(listed(control<QTreeWidget>(editor, "lvAdded")), QStringList{"PHARMACY"});
                // What was stored still shows: the right taken at the first opening is off and the
                // others are on.
                QVERIFY(!control<QCheckBox>(editor, "chkSystemSettings")->isChecked());
                QVERIFY(control<QCheckBox>(editor, "chkRIV")->isChecked());
                QTest::keyClick(search, Qt::Key_Escape);
            });
            // trigger() looks at the state of the action it is called on, so this entry still
            // opens the prompt although mnuSetting has been disabled.
            main->menuAction(QStringLiteral("mnuUserSettings"))->trigger();
        }
        QVERIFY(!editor->isVisible());
        // The saved report rights and the one refusal; the accepted code adds no message.
        QCOMPARE(messages.shown.size(), 2);
    }

    void prompt_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        // Upper and lower case count as the same, but blanks do not: the leading one is part of
        // the code and a trailing one spoils it, so the text must not be trimmed before comparing.
        QTest::newRow("lower case") << " plumbox" << true;
        QTest::newRow("mixed case") << " PlumBox" << true;
        QTest::newRow("as stored") << " PLUMBOX" << true;
        QTest::newRow("without the leading space") << "PLUMBOX" << false;
        QTest::newRow("with a trailing blank") << " PLUMBOX " << false;
        QTest::newRow("empty") << "" << false;
    }
    void prompt()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        // Calls the comparison alone, with no form, user or database, which is why these rows have
        // no engine.
        QCOMPARE(frmPassword::isAccessCode(typed), accepted);
    }

    void cancelledPromptReappliesRights_data() { testdb::addEngineRows(); }
    void cancelledPromptReappliesRights()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        QVERIFY(signInAdministrator(db));
        const auto main = openMainWindow();
        QVERIFY(main);
        // The starting point: without it the disabled menu at the end could have been disabled all
        // along.
        QVERIFY(main->menuAction(QStringLiteral("mnuPurchase"))->isEnabled());
        // Another administrator takes a right meanwhile.
        db.exec(QStringLiteral("UPDATE tbInvUserSettings SET isPU = 0 WHERE UserID = 'ADM'"));
        db.exec(QStringLiteral("UPDATE tbInvUserSettingsReport SET isStockCard = 0 WHERE UserID = 'ADM'"));
        auto *prompt = qobject_cast<frmPassword *>(inv::form(QStringLiteral("frmPassword")));
        const auto steps = testmodal::whenShown(prompt, [&] {
            // The code typed is the right one, so it is Cancel that decides and not the text in
            // the box.
            QTest::keyClicks(control<QLineEdit>(prompt, "txtPassword"), TypedCode);
            QTest::mouseClick(control<QPushButton>(prompt, "cmdCancel"), Qt::LeftButton);
        });
        main->menuAction(QStringLiteral("mnuUserSettings"))->trigger();
        QVERIFY(!prompt->PasswordOK);
        QVERIFY(!inv::form(QStringLiteral("frmUserSettings"))->isLoaded());
        // Even a cancelled prompt reads the rights again from the database. isPU governs both the
        // menu entry and the toolbar button, and isStockCard, from the report table, its own
        // entry, so both tables have to be read.
        QVERIFY(!main->menuAction(QStringLiteral("mnuPurchase"))->isEnabled());
        QVERIFY(!main->toolbarButton(QStringLiteral("Purchase"))->isEnabled());
        QVERIFY(!main->menuAction(QStringLiteral("mnuStockCard"))->isEnabled());
        QVERIFY(messages.shown.isEmpty());
    }

    void searchAndNoUser_data() { testdb::addEngineRows(); }
    void searchAndNoUser()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        QVERIFY(signInAdministrator(db));
        frmUserSettings *editor = openEditor();
        auto *search = control<QLineEdit>(editor, "txtSearch");
        auto *grid = control<ListGrid>(editor, "flexMSH");
        auto *tabs = control<QTabWidget>(editor, "sstab");
        typeSearch(search, QStringLiteral("o'h"));
        QCOMPARE(gridUsers(grid), QStringList{"00200"});
        // Nobody was clicked: a search selects its first match by itself and fills the tabs with
        // that user's locations and rights.
        QCOMPARE(editor->currentUser(), QStringLiteral("00200"));
        QCOMPARE(listed(control<QTreeWidget>(editor, "lvAdded")), QStringList{"ANNEX"});
        QVERIFY(control<QCheckBox>(editor, "chkMaster")->isChecked());

        // No match: one empty row, and nothing to store for anybody.
        typeSearch(search, QStringLiteral("zz"));
        QCOMPARE(gridUsers(grid), QStringList{""});
        QCOMPARE(editor->currentUser(), QString());
        // Without a current user, anything stored would go under an empty UserID. The tabs and the
        // save button are therefore disabled, and clicking the empty row must not enable them
        // again.
        QVERIFY(!tabs->isEnabled());
        QVERIFY(!control<QPushButton>(editor, "cmdSaveRepSet")->isEnabled());
        clickRow(grid, 1);
        QVERIFY(!tabs->isEnabled());
        QCOMPARE(db.queryRow(QStringLiteral("SELECT COUNT(*) AS n FROM tbInvUserSettings WHERE UserID = ''")).integer(QStringLiteral("n")), 0);
        // An empty search brings everybody back and, with a user selected again, enables the tabs.
        typeSearch(search, QString());
        QCOMPARE(gridUsers(grid).size(), 4);
        QVERIFY(tabs->isEnabled());
        QVERIFY(messages.shown.isEmpty());
    }

    void locations_data() { testdb::addEngineRows(); }
    void locations()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        QVERIFY(signInAdministrator(db));
        frmUserSettings *editor = openEditor();
        // REYES, ROY is fourth by name and has no location, so all active ones are on offer and
        // the assigned list starts empty.
        clickRow(control<ListGrid>(editor, "flexMSH"), 4);
        QCOMPARE(editor->currentUser(), QStringLiteral("00400"));
        auto *available = control<QTreeWidget>(editor, "lvLocations");
        auto *assigned = control<QTreeWidget>(editor, "lvAdded");
        QCOMPARE(listed(available), (QStringList{"ANNEX", "CENTRAL SUPPLY", "EMERGENCY ROOM", "PHARMACY"}));

        // Nothing ticked: the message only.
        control<QPushButton>(editor, "cmdAdd")->click();
        control<QPushButton>(editor, "cmdRemove")->click();
        QCOMPARE(messages.texts(), (QStringList{"Please select at least one item to add.",
                                                "Please select at least one item to remove."}));
        QCOMPARE(messages.shown.first().title, QStringLiteral("MESSAGE"));
        QVERIFY(locationsOf(db, QStringLiteral("00400")).isEmpty());

        // Three ticked, by "Check/Unchecked All" and one cleared again.
        clickBox(control<QCheckBox>(editor, "chkAll"));
        QCOMPARE(listed(available), (QStringList{"ANNEX*", "CENTRAL SUPPLY*", "EMERGENCY ROOM*", "PHARMACY*"}));
        // Entry 1 is CENTRAL SUPPLY. Space clears the tick "Check All" has set, which leaves
        // ANNEX, EMERGENCY ROOM and PHARMACY to be added in one go.
        QTest::mouseClick(available->viewport(), Qt::LeftButton, {}, available->visualItemRect(available->topLevelItem(1)).center());
        QTest::keyClick(available, Qt::Key_Space);
        control<QPushButton>(editor, "cmdAdd")->click();
        // The same three locations twice: here sorted by number, below by name as the editor lists
        // them. No "*" follows the names, so the moved entries arrive without their ticks.
        QCOMPARE(locationsOf(db, QStringLiteral("00400")), (QStringList{"1", "3", "5"}));
        QCOMPARE(listed(assigned), (QStringList{"ANNEX", "EMERGENCY ROOM", "PHARMACY"}));
        QCOMPARE(listed(available), QStringList{"CENTRAL SUPPLY"});
        QVERIFY(control<QCheckBox>(editor, "chkAll")->isChecked());  // a reload leaves it

        tick(assigned, QStringLiteral("PHARMACY"));
        control<QPushButton>(editor, "cmdRemove")->click();
        QCOMPARE(locationsOf(db, QStringLiteral("00400")), (QStringList{"3", "5"}));
        QCOMPARE(listed(available), (QStringList{"CENTRAL SUPPLY", "PHARMACY"}));
        // Still the two messages from the empty clicks; adding and removing work silently.
        QCOMPARE(messages.shown.size(), 2);
    }

    void reportBoxesNotSaved_data() { testdb::addEngineRows(); }
    void reportBoxesNotSaved()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        QVERIFY(signInAdministrator(db));
        frmUserSettings *editor = openEditor();
        auto *grid = control<ListGrid>(editor, "flexMSH");
        clickRow(grid, 2);
        QCOMPARE(editor->currentUser(), QStringLiteral("00300"));
        // Ticks all report boxes of 00300 but stores nothing, as cmdSaveRepSet is not pressed
        // afterwards.
        control<QPushButton>(editor, "cmdSelectAll")->click();
        clickRow(grid, 3);  // 00200: only "Stock Card"
        QCOMPARE(editor->currentUser(), QStringLiteral("00200"));
        // Each of the boxes is checked, so a tick left over from the previous user is found
        // wherever it stands. Box 0 is "Stock Card".
        for (int i = 0; i < settings::ReportRightCount; ++i)
            QCOMPARE(control<QCheckBox>(editor, qPrintable(QStringLiteral("chkReports_%1").arg(i)))->isChecked(), i == 0);
        // Returning to 00300 shows the stored state, box 13 alone, and not the ticks abandoned
        // before.
        clickRow(grid, 2);
        QVERIFY(control<QCheckBox>(editor, "chkReports_13")->isChecked());
        QVERIFY(!control<QCheckBox>(editor, "chkReports_0")->isChecked());
        const settings::ReportRights stored = settings::loadReportRights(db, QStringLiteral("00300"));
        QCOMPARE(std::count(stored.begin(), stored.end(), true), 1);
        // Looking at users stored no right and made no row.
        QVERIFY(granted(db, QStringLiteral("00400")).isEmpty());
        // granted() cannot tell a missing row from an empty one, so the row itself is counted.
        QCOMPARE(db.queryRow(QStringLiteral("SELECT COUNT(*) AS n FROM tbInvUserSettings WHERE UserID = '00400'")).integer(QStringLiteral("n")), 0);
        QVERIFY(messages.shown.isEmpty());
    }

    // A new site's administrator has no location yet: the first requisition
    // says why it cannot be saved, and saves once "User Settings" gave him one.
    void firstRequisitionNeedsALocation_data() { testdb::addEngineRows(); }
    void firstRequisitionNeedsALocation()
    {
        TESTDB_OPEN(db);
        fororderseed::seed(db);
        QVERIFY(signInAdministrator(db));
        // Done after the seed and the sign-in, so the administrator is signed in with his rights
        // but has no location at all.
        db.exec(QStringLiteral("DELETE FROM tbInvUserLocation"));
        testdb::MessageLog messages;
        modInventory::InventoryTypeAccess = QStringLiteral("A");
        modInventory::DefaultLocation = QStringLiteral("19");
        // Opens a requisition and fills in one item; used before and after the location is given.
        // Options and the record number are set before loading so that the load already finds
        // them.
        auto requisition = [&] {
            auto *e = static_cast<frmRIVDetails *>(inv::form(QStringLiteral("frmRIVDetails")));
            e->Options = 1;
            e->setRecordNumber(0);
            e->ensureLoaded();
            e->show();
            GridEntry *g = e->grid();
            // Row 0 is the heading, so the item needs a second row, which is added when the grid
            // has none yet.
            if (g->Rows() <= 1)
                g->setRows(2);
            const QStringList cells{"00001", "AMOXICILLIN", "12", "5", "BOX"};
            for (int col = 0; col < cells.size(); ++col)
                g->setTextMatrix(1, col, cells[col]);
            return e;
        };
        // One entry per saved requisition, showing its location: empty means that nothing was
        // written.
        auto headers = [&] {
            QStringList rows;
            for (const Row &r : db.query(QStringLiteral("SELECT LocationID FROM tbInvRIVHeader")))
                rows << r.text(0);
            return rows;
        };
        frmRIVDetails *e = requisition();
        QVERIFY(!e->SaveOnly());
        QCOMPARE(messages.texts(),
                 QStringList{"You have no location to request for. Locations are given to users in \"User Settings\"."});
        QVERIFY(headers().isEmpty());
        // Closed first, so that the next requisition loads anew and reads the locations as they
        // are by then.
        e->reject();

        frmUserSettings *editor = openEditor();
        QCOMPARE(editor->currentUser(), QStringLiteral("ADM"));
        // Location 19 by name, the same one DefaultLocation holds.
        tick(control<QTreeWidget>(editor, "lvLocations"), QStringLiteral("WARD 19"));
        control<QPushButton>(editor, "cmdAdd")->click();
        editor->reject();

        e = requisition();
        // The location just given is picked up without signing in again and is already selected,
        // so the save goes through.
        QCOMPARE(e->cboLocation->currentText(), QStringLiteral("WARD 19"));
        QVERIFY(e->SaveOnly());
        QCOMPARE(headers(), QStringList{"19"});
        // Still the first refusal; neither giving the location nor the successful save shows a
        // message.
        QCOMPARE(messages.shown.size(), 1);
    }

    void siteBoxes_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        // Three sites for each engine. The empty one gets a tag of its own, because the row would
        // otherwise be named by nothing.
        for (const QString &engine : testdb::engines())
            for (const char *site : {"", "KRTA", "WUNE"})
                testdb::newEngineRow(engine, *site ? site : "no site") << QString::fromLatin1(site);
    }
    void siteBoxes()
    {
        QFETCH(QString, site);
        TESTDB_OPEN(db);
        QVERIFY(signInAdministrator(db));
        // Set before the editor opens, so that it is in place when the form loads; cleanup()
        // clears it again.
        modInventory::ClientName = site;
        frmUserSettings *editor = openEditor();
        // isVisible() is false for anything on a tab that is not in front. Without this line the
        // boxes of the site would count as hidden too.
        control<QTabWidget>(editor, "sstab")->setCurrentIndex(1);
        // Each of the two sites shows its own box and not the other's; with no site both are
        // hidden.
        QCOMPARE(control<QCheckBox>(editor, "chkCompanyPrice")->isVisible(), site == QLatin1String("KRTA"));
        QCOMPARE(control<QCheckBox>(editor, "chkApproveRIV")->isVisible(), site == QLatin1String("WUNE"));
        for (const char *never : {"chkPOCreate", "chkRRDelete", "chkApproveWDCorrection"})
            QVERIFY2(!control<QCheckBox>(editor, never)->isVisible(), never);
        // Expected on every site. It also proves that the tab is in front, without which the
        // checks for hidden boxes above would pass for the wrong reason.
        QVERIFY(control<QCheckBox>(editor, "chkViewMarkup")->isVisible());
    }
};

INV_TEST_MAIN(TestUserSettings)
#include "tst_usersettings.moc"
