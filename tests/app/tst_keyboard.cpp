// The keyboard all day: the menus' shortcuts from wherever the focus is in
// the main window, the access keys of a window reaching one thing each, and
// the keys coming back after a dialog closes. The walk through every screen
// the main window opens is in the tst_keywalk* programs.

#include "app/frmInvMain.h"
#include "app/maincommands.h"
#include "app/modInventory.h"
#include "common/asuser.h"
#include "common/keywalk.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/forms/form.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using keywalk::nameOf;
using keywalk::openMainWindow;

class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { signedin::signOut(); }

    // A menu's shortcut typed in a child window's text box runs the menu
    // item: the box neither selects, cuts nor keeps the key, and the child
    // window's frame does not take Ctrl+W as its close. A disabled item's key
    // does nothing at all; in a modal dialog the key is the dialog's.
    void menuShortcuts_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("opened");   // items run first; the box is in the last one's screen
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("everyRight");      // else every right but "Withdrawal Posting"'s
        QTest::addColumn<QString>("expected");     // the screen the key opens, "closed" for the program's end, or empty
        const QStringList stockCard{"mnuStockCard"};
        const QStringList four{"mnuPr", "mnuPO", "mnuStockCard", "mnuSupplier"};
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "Ctrl+W in the stock card's product box")
                << stockCard << "txtProdCode" << "Ctrl+W" << true << "frmWithdrawHeader";
            testdb::newEngineRow(engine, "Ctrl+W with four child windows open")
                << four << "txtSearch" << "Ctrl+W" << true << "frmWithdrawHeader";
            testdb::newEngineRow(engine, "Ctrl+A in a text box")
                << stockCard << "txtProdCode" << "Ctrl+A" << true << "frmAdjustCount";
            testdb::newEngineRow(engine, "Ctrl+K from the supplier table's search box")
                << QStringList{"mnuSupplier"} << "txtSearch" << "Ctrl+K" << true << "frmStockCard";
            testdb::newEngineRow(engine, "Ctrl+X in a text box")
                << stockCard << "txtProdCode" << "Ctrl+X" << true << "closed";
            testdb::newEngineRow(engine, "Ctrl+W without the right")
                << stockCard << "txtProdCode" << "Ctrl+W" << false << "";
        }
    }
    void menuShortcuts()
    {
        QFETCH(QStringList, opened);
        QFETCH(QString, box);
        QFETCH(QString, key);
        QFETCH(bool, everyRight);
        QFETCH(QString, expected);
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        const auto main = openMainWindow(db, everyRight ? QString() : QStringLiteral("isWD"));
        QVERIFY(main);
        for (const QString &item : opened)
            main->menuAction(item)->trigger();
        const maincommands::Command *last = maincommands::find(opened.last(), site());
        QVERIFY(last);
        inv::Form *screen = inv::form(last->screen, last->role);
        QVERIFY(screen && screen->isVisible());
        auto *text = keywalk::shownBox(screen, box);
        QVERIFY(text);
        text->setFocus();
        QTest::keyClicks(text, QStringLiteral("AB"));
        QCOMPARE(text->text(), QStringLiteral("AB"));
        QVERIFY(testwait::keysIn(text));

        QTest::keyClick(text, QKeySequence(key)[0].key(), QKeySequence(key)[0].keyboardModifiers());
        testwait::settle();

        if (expected == QLatin1String("closed")) {
            QVERIFY(!main->isVisible());
            return;
        }
        QVERIFY(main->isVisible());
        QCOMPARE(text->text(), QStringLiteral("AB"));  // nothing cut, nothing typed
        QVERIFY(screen->isVisible());                  // the frame did not close it
        QCOMPARE(main->mdiArea()->activeSubWindow()->widget()->objectName(),
                 expected.isEmpty() ? screen->objectName() : expected);
        if (expected.isEmpty()) {
            QVERIFY(!inv::form(QStringLiteral("frmWithdrawHeader"))->isVisible());
            QCOMPARE(text->selectedText(), QString());
        }
    }

    // In a modal dialog the menus are out of reach: Ctrl+A is the text box's.
    void modalKeepsItsKeys()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        const auto main = openMainWindow(db);
        QVERIFY(main);
        inv::Form *options = inv::form(QStringLiteral("frmOptions"));
        QString selected;
        const auto steps = testmodal::whenShown(options, [&] {
            auto *server = options->findChild<QLineEdit *>(QStringLiteral("txtLocalServer"));
            server->setFocus();
            QTest::keyClicks(server, QStringLiteral("SRV"));
            QTest::keyClick(server, Qt::Key_A, Qt::ControlModifier);
            selected = server->selectedText();
            options->reject();
        });
        main->menuAction(QStringLiteral("mnuSetting"))->trigger();
        QCOMPARE(selected, QStringLiteral("SRV"));
        QVERIFY(!inv::form(QStringLiteral("frmAdjustCount"))->isVisible());
    }

    // Alt with a letter reaches one thing: a child window's own control
    // whose caption its screen marks with that letter, else the menu bar.
    void accessKeysReachOneThing()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        const auto main = openMainWindow(db);
        QVERIFY(main);

        // The stock card's "&Tabular Form" and the requisition query's
        // frame "&Report" before "&Transaction Entry" and "&Reports".
        main->menuAction(QStringLiteral("mnuStockCard"))->trigger();
        inv::Form *card = inv::form(QStringLiteral("frmStockCard"));
        auto *tabular = card->findChild<QCheckBox *>(QStringLiteral("chkTabular"));
        QVERIFY(tabular->isChecked());
        QTest::keyClick(testwait::keysIn(card), Qt::Key_T, Qt::AltModifier);
        QTRY_VERIFY(!tabular->isChecked());
        QVERIFY(!QApplication::activePopupWidget());

        main->menuAction(QStringLiteral("mnuPRQuery"))->trigger();
        inv::Form *query = inv::form(QStringLiteral("frmPRQuery"));
        QVERIFY(testwait::keysIn(query));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
        QCOMPARE(nameOf(QApplication::focusWidget()), QStringLiteral("grdDetails"));
        QVERIFY(!QApplication::activePopupWidget());

        // A letter no control of the window has opens its menu.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("mnuMaintenance"));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    }

    // Enter on the empty transfer list's "&New", or Alt+N, opens a new
    // transfer, each time the list is opened.
    void transferListNew()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages(QMessageBox::Yes);  // leaving the entry unsaved
        const auto main = openMainWindow(db);
        QVERIFY(main);
        inv::Form *entry = inv::form(QStringLiteral("frmTransferInOut"));
        for (int opening = 1; opening <= 2; ++opening) {
            main->menuAction(QStringLiteral("mnuWithdraw"))->trigger();
            inv::Form *list = inv::form(QStringLiteral("frmWithdrawHeader"));
            QVERIFY(list->isVisible());
            QVERIFY(testwait::keysIn(list));
            const auto steps = testmodal::whenShown(entry, [&] { entry->reject(); });
            // The empty list's first button has the focus: Enter presses
            // it the first time, its letter the second.
            QCOMPARE(nameOf(QApplication::focusWidget()), QStringLiteral("cmdOptions_0"));
            if (opening == 1)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            else
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
            QTRY_VERIFY2(steps.ran(), qPrintable(QStringLiteral("opening %1").arg(opening)));
            QVERIFY(asuser::activate(*main));
            list->subWindow()->close();
            testwait::settle();
        }
    }

    // Escape in a new transfer, then "Yes": the entry and its question go
    // together, and a window manager can leave the keys with neither. The
    // window underneath takes them back, so the next Alt+N opens the entry.
    void keysBackAfterEntryAndQuestionClose()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages(QMessageBox::Yes);
        const auto main = openMainWindow(db);
        QVERIFY(main);
        main->menuAction(QStringLiteral("mnuWithdraw"))->trigger();
        inv::Form *entry = inv::form(QStringLiteral("frmTransferInOut"));
        for (int opening = 1; opening <= 2; ++opening) {
            const auto steps = testmodal::whenShown(entry, [&] {
                auto *number = entry->findChild<QLineEdit *>(QStringLiteral("txtDocNum"));
                QVERIFY(number);
                QTest::keyClicks(number, QStringLiteral("WD-9"));
                // The window manager hands the keys to no window as the
                // question closes.
                QApplication::setActiveWindow(nullptr);
                QTest::keyClick(number, Qt::Key_Escape);
            });
            QWidget *keys = opening == 1 ? QApplication::focusWidget() : QApplication::activeWindow();
            QVERIFY2(keys, "no window takes the keys");
            QTest::keyClick(keys, Qt::Key_N, Qt::AltModifier);
            QTRY_VERIFY2(steps.ran(), qPrintable(QStringLiteral("opening %1").arg(opening)));
            QVERIFY(!entry->isVisible());
            QTRY_COMPARE(QApplication::activeWindow(), main->window());
        }
        QCOMPARE(messages.texts(), QStringList(2, QStringLiteral("Are you sure you want to exit without saving?")));
    }
};

INV_TEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
