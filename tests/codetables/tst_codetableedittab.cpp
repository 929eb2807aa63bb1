// The code-table editors' edit tab as a person works it with keys and
// clicks, every editor: the key rules of its boxes, the tab clicked with no
// row chosen, and Escape. The cases share one database per engine, each
// starting with its editor's table empty.

#include "common/codeeditors.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/listgrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

using namespace inv;
using namespace codeeditors;

class TestCodeTableEditTab : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { signedin::signOut(); }

    // Typing on the edit tab: upper case, no apostrophe, Enter moves on. In
    // the search box text stays as typed; a letter on the list starts a search.
    void keyRules_data() { addInstanceRows({"sqlite"}); }
    void keyRules()
    {
        QFETCH(int, instance);
        CODE_EDITOR_SHARED(db, e, instance);
        testdb::MessageLog messages;
        e.insert(1, QStringLiteral("ALPHA"), QStringLiteral("A"));
        QVERIFY(e.open());
        QApplication::setActiveWindow(e.form);
        QVERIFY(QTest::qWaitForWindowActive(e.form, testwait::CeilingMs));

        e.button(QStringLiteral("cmdOptions_0"))->click();
        QCOMPARE(QApplication::focusWidget(), e.description());
        QTest::keyClicks(e.description(), QStringLiteral("o'neil's"));
        QCOMPARE(e.description()->text(), QStringLiteral("ONEILS"));
        QTest::keyClick(e.description(), Qt::Key_Return);  // moves on as Tab does, to the field after it
        QWidget *afterEnter = QApplication::focusWidget();
        e.description()->setFocus();
        QTest::keyClick(e.description(), Qt::Key_Tab);
        QCOMPARE(afterEnter, QApplication::focusWidget());
        QVERIFY(afterEnter != e.description());
        QVERIFY(e.form->isAncestorOf(afterEnter));
        QCOMPARE(e.description()->text(), QStringLiteral("ONEILS"));  // Enter typed nothing
        e.button(QStringLiteral("cmdCancel"))->click();
        QCOMPARE(e.rows().size(), 1);

        QCOMPARE(QApplication::focusWidget(), e.grid());
        QTest::keyClick(e.grid(), Qt::Key_K);
        QCOMPARE(e.search()->text(), QStringLiteral("K"));
        QCOMPARE(QApplication::focusWidget(), e.search());
        QCOMPARE(e.column(1), QStringList{"ALPHA"});  // nothing listed yet
        QTest::keyClicks(e.search(), QStringLiteral("'s"));
        QCOMPARE(e.search()->text(), QStringLiteral("K's"));

        // Enter on the list opens the record.
        e.searchFor(QString());
        QCOMPARE(QApplication::focusWidget(), e.grid());
        QTest::keyClick(e.grid(), Qt::Key_Return);
        QCOMPARE(e.tabs()->currentIndex(), 1);
        QCOMPARE(e.description()->text(), QStringLiteral("ALPHA"));
        QVERIFY(messages.shown.isEmpty());
    }

    // The "Edit/Add" tab clicked with no row chosen starts a new record,
    // after the window opens and after a save, and never changes the first
    // listed one; a row clicked (the current one too) is the one it opens;
    // "&New" after viewing a row starts a new record.
    void editTabWithoutAChoice_data() { addInstanceRows(); }
    void editTabWithoutAChoice()
    {
        QFETCH(int, instance);
        CODE_EDITOR_SHARED(db, e, instance);
        testdb::MessageLog messages;
        e.insert(1, QStringLiteral("ALPHA"), QStringLiteral("A"));
        e.insert(2, QStringLiteral("BRAVO"), QStringLiteral("A"));
        QVERIFY(e.open());
        QTabBar *strip = e.tabs()->tabBar();
        auto clickTab = [&](int tab) { QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(tab).center()); };

        clickTab(1);
        QCOMPARE(e.tabs()->currentIndex(), 1);
        QCOMPARE(e.code()->text(), QStringLiteral("New"));
        QCOMPARE(e.description()->text(), QString());
        e.description()->setText(QStringLiteral("CHARLIE"));
        e.clickSave();
        QCOMPARE(e.rows().value(QStringLiteral("1")), (QStringList{"ALPHA", "A"}));
        QCOMPARE(e.rows().value(QStringLiteral("3")), (QStringList{"CHARLIE", "A"}));

        clickTab(1);  // after the save
        QCOMPARE(e.code()->text(), QStringLiteral("New"));
        QCOMPARE(e.description()->text(), QString());
        e.clickCancel();

        QCOMPARE(e.grid()->row(), 1);  // ALPHA is the current row, not chosen yet
        QTest::mouseClick(e.grid()->viewport(), Qt::LeftButton, {},
                          e.grid()->visualRect(e.grid()->currentIndex()).center());
        clickTab(1);
        QCOMPARE(e.description()->text(), QStringLiteral("ALPHA"));
        e.clickCancel();
        e.clickNew();
        QCOMPARE(e.code()->text(), QStringLiteral("New"));
        QCOMPARE(e.description()->text(), QString());
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    }

    // Escape neither closes the editor nor drops what was typed.
    void escapeDoesNothing_data() { addInstanceRows({"sqlite"}); }
    void escapeDoesNothing()
    {
        QFETCH(int, instance);
        CODE_EDITOR_SHARED(db, e, instance);
        e.insert(1, QStringLiteral("ALPHA"), QStringLiteral("A"));
        QVERIFY(e.open());
        QApplication::setActiveWindow(e.form);
        QVERIFY(QTest::qWaitForWindowActive(e.form, testwait::CeilingMs));
        e.clickNew();
        QTest::keyClicks(e.description(), QStringLiteral("typed"));
        QTest::keyClick(e.description(), Qt::Key_Escape);
        QVERIFY(e.form->isVisible());
        QCOMPARE(e.tabs()->currentIndex(), 1);
        QCOMPARE(e.description()->text(), QStringLiteral("TYPED"));
        e.clickCancel();
        QTest::keyClick(e.grid(), Qt::Key_Escape);
        QVERIFY(e.form->isVisible());
        QVERIFY(e.form->isLoaded());
    }
};

INV_TEST_MAIN(TestCodeTableEditTab)
#include "tst_codetableedittab.moc"
