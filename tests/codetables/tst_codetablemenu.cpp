// The code-table editors opened from the main window's menu, every editor
// on both engines: the window, its caption, kind, size and place, one window
// however often the command runs, and the print where there is one.

#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "codetables/codetableeditor.h"
#include "common/codeeditors.h"
#include "common/commandrights.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/listgrid.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>

using namespace inv;
using namespace codeeditors;

class TestCodeTableMenu : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { signedin::signOut(); }

    // From the main window's menu: the right window, caption, kind and size,
    // the list at once, one window however often the command runs, the
    // print where there is one.
    void openedFromTheMenu_data() { addInstanceRows(); }
    void openedFromTheMenu()
    {
        QFETCH(int, instance);
        const Instance &is = Instances[instance];
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        QVERIFY(signedin::signInTestUser(db));
        commandrights::hold({"isUOMTable", "isProdClassTable"});
        Editor e{is, modInventory::Conn()};
        e.insert(1, QStringLiteral("ALPHA"), QStringLiteral("A"));
        frmInvMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main, testwait::CeilingMs));  // laid out, as the user has it
        main.RunCommand(QLatin1String(is.menuItem));
        e.form = qobject_cast<codetables::CodeTableEditor *>(inv::form(QLatin1String(is.form)));
        QVERIFY(e.form && e.form->isVisible());
        QCOMPARE(e.form->ActiveConnection, &modInventory::Conn());
        QCOMPARE(e.form->windowTitle(), QLatin1String(is.caption));
        QCOMPARE(e.column(1), QStringList{"ALPHA"});
        QCOMPARE(e.tabs()->currentIndex(), 0);

        QWidget *window = is.child ? static_cast<QWidget *>(e.form->subWindow()) : e.form;
        QVERIFY(window);
        QCOMPARE(window->minimumSize() == window->maximumSize(), !is.sizable);
        QCOMPARE(bool(window->windowFlags() & Qt::WindowMaximizeButtonHint), is.sizable);
        QCOMPARE(e.form->size(), QSize(twips(is.size.width()), twips(is.size.height())));
        // 200 twips (30 for classifications), a separate window's from the
        // corner of the main window's child-window area.
        const QPoint corner = is.child ? QPoint() : main.mdiArea()->mapToGlobal(QPoint(0, 0));
        QTRY_COMPARE(window->pos(), corner + (instance == 8 ? QPoint(2, 2) : QPoint(13, 13)));

        auto *print = e.form->findChild<QPushButton *>(QStringLiteral("cmdOptions_3"));
        QCOMPARE(print != nullptr, QLatin1String(is.print) != QLatin1String("none"));
        QCOMPARE(print && print->isVisible(), QLatin1String(is.print) == QLatin1String("shown"));

        // Again while open: the same window, the list not rebuilt.
        e.insert(2, QStringLiteral("BRAVO"), QStringLiteral("A"));
        main.RunCommand(QLatin1String(is.menuItem));
        QCOMPARE(main.mdiArea()->subWindowList().size(), is.child ? 1 : 0);
        QCOMPARE(e.column(1), QStringList{"ALPHA"});

        if (print && print->isVisible()) {
            const EditorDriver::Printout printed = e.print(main.mdiArea());
            QCOMPARE(printed.caption, instance == 8 ? QStringLiteral("Classification Table")
                                                    : QStringLiteral("Unit of Measure Table"));
            QCOMPARE(printed.file,
                     instance == 8 ? QStringLiteral("rptClassification.rpt") : QStringLiteral("rptUnitOfMeasure.rpt"));
            QVERIFY(printed.texts.contains(QStringLiteral("ALPHA")));
            QVERIFY(!QApplication::overrideCursor());
        }

        // Closed and opened again: loaded afresh.
        e.button(QStringLiteral("cmdOptions_4"))->click();
        QVERIFY(!e.form->isVisible());
        QCOMPARE(e.form->ActiveConnection, nullptr);
        main.RunCommand(QLatin1String(is.menuItem));
        QCOMPARE(e.column(1), (QStringList{"ALPHA", "BRAVO"}));
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    }
};

INV_TEST_MAIN(TestCodeTableMenu)
#include "tst_codetablemenu.moc"
