// What the main window does with the windows it opens: the Window menu's
// arrangements of the child windows, the separate editors placed inside the
// child-window area, and a report viewer given no caption titled with its
// report.

#include "app/frmInvMain.h"
#include "app/frmReportViewer.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/commandrights.h"
#include "common/mainwindow.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/forms/form.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

using namespace modInventory;

namespace {

// The child windows the user sees (the background window takes no input).
QList<QMdiSubWindow *> openChildren(frmInvMain &main)
{
    QList<QMdiSubWindow *> open;
    for (QMdiSubWindow *sub : main.mdiArea()->subWindowList())
        if (sub->isVisible() && sub->isEnabled())
            open.append(sub);
    return open;
}

bool fixedSize(const QMdiSubWindow *sub) { return sub->minimumSize() == sub->maximumSize(); }

// Three child windows opened from their menu items: the product master, a
// report viewer and the receiving list (of fixed size), the last one
// maximised; the background window behind them.
QList<QMdiSubWindow *> openThree(frmInvMain &main)
{
    commandrights::hold({"isMaster", "isPU"});
    main.Load();
    for (const char *item : {"mnuProduct", "mnuClassReport", "mnuPurchase"})
        main.RunCommand(QString::fromLatin1(item));
    QList<QMdiSubWindow *> open = openChildren(main);
    if (open.size() == 3)
        open.last()->showMaximized();
    return open;
}

QRect area(frmInvMain &main) { return main.mdiArea()->viewport()->rect(); }

}  // namespace

class TestWindowMenu : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { signedin::signOut(); }

    // Tile Horizontal: one above the other, each as wide as the area, the
    // area's height shared; Tile Vertical: side by side, each as high as the
    // area; Cascade: overlapping, each one step further down and right,
    // the active window in front. Each from the menu, with the background
    // window left where it was.
    void arrangements_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("item");
        for (const QString &engine : testdb::engines())
            for (const char *item : {"mnuWindowTileHorizontal", "mnuWindowTileVertical", "mnuWindowCascade"})
                testdb::newEngineRow(engine, item) << QString::fromLatin1(item);
    }
    void arrangements()
    {
        QFETCH(QString, item);
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        QVERIFY(signedin::signInTestUser(db));
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        const QList<QMdiSubWindow *> windows = openThree(*main);
        QCOMPARE(windows.size(), 3);
        QMdiSubWindow *background = nullptr;
        for (QMdiSubWindow *sub : main->mdiArea()->subWindowList())
            if (!sub->isEnabled())
                background = sub;
        QVERIFY(background);
        const QRect backgroundBefore = background->geometry();
        QMdiSubWindow *active = main->mdiArea()->activeSubWindow();
        QCOMPARE(active, windows.last());

        // As the user chooses it: the item of the Window menu.
        auto *menu = main->findChild<QMenu *>(QStringLiteral("mnuWindow"));
        QAction *action = main->menuAction(item);
        QVERIFY(menu && action && menu->actions().contains(action) && action->isEnabled());
        action->trigger();

        const QRect a = area(*main);
        QVERIFY(a.width() > 300 && a.height() > 200);
        for (QMdiSubWindow *sub : windows)
            QVERIFY(!sub->isMaximized());
        QVERIFY(!fixedSize(windows[0]) && !fixedSize(windows[1]) && fixedSize(windows[2]));
        const QSize fixed = windows[2]->maximumSize();
        if (item == QLatin1String("mnuWindowTileHorizontal")) {
            // Strips of a third of the height, in the order opened; the
            // window of fixed size at the top of its strip, its size kept.
            for (int i = 0; i < 3; ++i) {
                const QRect strip(0, a.height() * i / 3, a.width(), a.height() * (i + 1) / 3 - a.height() * i / 3);
                const QRect g = windows[i]->geometry();
                QCOMPARE(g.topLeft(), strip.topLeft());
                QCOMPARE(g.size(), i == 2 ? fixed : strip.size());
            }
        } else if (item == QLatin1String("mnuWindowTileVertical")) {
            for (int i = 0; i < 3; ++i) {
                const QRect strip(a.width() * i / 3, 0, a.width() * (i + 1) / 3 - a.width() * i / 3, a.height());
                const QRect g = windows[i]->geometry();
                QCOMPARE(g.topLeft(), strip.topLeft());
                QCOMPARE(g.size(), i == 2 ? fixed : strip.size());
            }
        } else {
            // In the order they were last active, the active one last and in front.
            QList<QMdiSubWindow *> stacked;
            for (QMdiSubWindow *sub : main->mdiArea()->subWindowList(QMdiArea::StackingOrder))
                if (windows.contains(sub))
                    stacked.append(sub);
            QCOMPARE(stacked.last(), active);
            const QPoint step = stacked[1]->pos() - stacked[0]->pos();
            QVERIFY(step.x() > 10 && step.x() == step.y());
            QCOMPARE(stacked[0]->pos(), QPoint(0, 0));
            QCOMPARE(stacked[2]->pos() - stacked[1]->pos(), step);
            for (QMdiSubWindow *sub : stacked) {
                QCOMPARE(sub->size(), fixedSize(sub) ? fixed : QSize(a.width() * 2 / 3, a.height() * 2 / 3));
                QVERIFY(sub->width() > step.x() * 2);  // they overlap
            }
        }
        QCOMPARE(main->mdiArea()->activeSubWindow(), active);
        QCOMPARE(background->geometry(), backgroundBefore);
        QVERIFY(messages.shown.isEmpty());
    }

    // Nothing open: the items do nothing, and a minimised window stays
    // minimised while the others are tiled.
    void minimisedAndNone_data() { testdb::addEngineRows(); }
    void minimisedAndNone()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        QVERIFY(signedin::signInTestUser(db));
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        main->Load();
        for (const char *item : {"mnuWindowCascade", "mnuWindowTileHorizontal", "mnuWindowTileVertical"})
            main->RunCommand(QString::fromLatin1(item));
        QVERIFY(openChildren(*main).isEmpty());

        const QList<QMdiSubWindow *> windows = openThree(*main);
        QCOMPARE(windows.size(), 3);
        windows[1]->showMinimized();
        const QRect minimised = windows[1]->geometry();
        main->RunCommand(QStringLiteral("mnuWindowTileVertical"));
        QVERIFY(windows[1]->isMinimized());
        QCOMPARE(windows[1]->geometry(), minimised);
        QCOMPARE(windows[0]->geometry(), QRect(0, 0, area(*main).width() / 2, area(*main).height()));
        QCOMPARE(windows[2]->pos(), QPoint(area(*main).width() / 2, 0));
        QVERIFY(messages.shown.isEmpty());
    }

    // The separate editors open inside the main window's child-window area
    // (their place measured from its corner), not over the menus and the
    // tool bar; opened again, the same.
    void separateEditorsInsideTheArea_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("screen");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "group type") << "mnuGrpType" << "frmGroupType";
            testdb::newEngineRow(engine, "antibiotic") << "mnuAntibioticClass" << "frmBuildAntibioticClassification";
            testdb::newEngineRow(engine, "prescription") << "mnuPrescription" << "frmBuildPrescription";
            testdb::newEngineRow(engine, "card type") << "mnuCardType" << "frmCardType";
            testdb::newEngineRow(engine, "kit type") << "mnuKit" << "frmBuildKit";
        }
    }
    void separateEditorsInsideTheArea()
    {
        QFETCH(QString, item);
        QFETCH(QString, screen);
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        QVERIFY(signedin::signInTestUser(db));
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        const QRect area(main->mdiArea()->mapToGlobal(QPoint(0, 0)), main->mdiArea()->size());
        QVERIFY(area.top() > main->geometry().top());  // below the menus and the tool bar
        for (int opening = 0; opening < 2; ++opening) {
            main->RunCommand(item);
            inv::Form *editor = inv::form(screen);
            QVERIFY(editor && editor->isVisible());
            QVERIFY(!editor->subWindow());
            QTRY_COMPARE(editor->frameGeometry().topLeft(), area.topLeft() + QPoint(13, 13));  // 200 twips
            QVERIFY(area.contains(editor->frameGeometry()));
            editor->close();
        }
        QVERIFY(messages.shown.isEmpty());
    }

    // A viewer whose caller gives no caption is titled with its report's
    // title; a caption given stays.
    void viewerTitle_data() { testdb::addEngineRows(); }
    void viewerTitle()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        QVERIFY(signedin::signInTestUser(db));
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("\\Reports\\ForOrderAlert.rpt");
        OpenReport(path, {QStringLiteral("U1")});
        const QString title = CurrentReport->layout().title;
        QVERIFY(!title.isEmpty());
        ShowReportViewer(false, QString());
        QMdiSubWindow *viewer = main->mdiArea()->activeSubWindow();
        QVERIFY(viewer && qobject_cast<frmReportViewer *>(viewer->widget()));
        QCOMPARE(viewer->widget()->windowTitle(), title);
        QCOMPARE(viewer->windowTitle(), title);

        OpenReport(path, {QStringLiteral("U1")});
        ShowReportViewer(false, QStringLiteral("Minimum Stock Level Report"));
        QCOMPARE(main->mdiArea()->activeSubWindow()->widget()->windowTitle(), QStringLiteral("Minimum Stock Level Report"));
        QVERIFY(messages.shown.isEmpty());
    }
};

INV_TEST_MAIN(TestWindowMenu)
#include "tst_windowmenu.moc"
