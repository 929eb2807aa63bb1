// The keys that take the focus out of a grid: the line grid's Tab after the
// last shown cell, Shift+Tab before the first; the list grid's Tab and
// Shift+Tab at once (one stop, the arrows move inside it); Ctrl+Tab and
// Ctrl+Shift+Tab at once from any cell of either (a typed cell kept), also
// from a grid whose screen sends the cursor back from a cell.
#include "common/testmain.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/listgrid.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace inv;

namespace {

// A window: a box, the grid, a box. The grid shows two lines of two
// columns (a third column and a third line are hidden) with the cursor on
// the first cell and the focus.
struct Window {
    QWidget window;
    QLineEdit *before = new QLineEdit(&window);
    QWidget *grid = nullptr;
    QLineEdit *after = nullptr;

    explicit Window(bool lineGrid)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        if (lineGrid) {
            auto *g = new GridEntry;
            g->setFormatString("<A |<B |<C");
            g->setRows(4);
            g->setColWidth(2, 0);
            g->setRowHeight(3, 0);
            grid = g;
        } else {
            auto *g = new ListGrid;
            g->setShape(4, 3);
            g->setColWidth(2, 0);
            g->setRowHidden(3, true);
            grid = g;
        }
        layout->addWidget(grid);
        layout->addWidget(after = new QLineEdit);
        window.show();
        if (!QTest::qWaitForWindowActive(&window, testwait::CeilingMs))
            qFatal("window not active");
        grid->setFocus();
    }

    // The current cell as "row,col" (rows from 1).
    QString cell() const
    {
        if (auto *g = qobject_cast<GridEntry *>(grid))
            return QStringLiteral("%1,%2").arg(g->Row()).arg(g->Col());
        auto *g = static_cast<ListGrid *>(grid);
        return QStringLiteral("%1,%2").arg(g->row()).arg(g->col());
    }
    QWidget *focus() const { return QApplication::focusWidget(); }
};

}  // namespace

class TestGridFocus : public QObject {
    Q_OBJECT
private slots:
    void tabWalksTheShownCellsThenLeaves()
    {
        Window w(true);
        QStringList walked{w.cell()};
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(w.focus(), Qt::Key_Tab);
            walked << w.cell();
        }
        QCOMPARE(walked, (QStringList{"1,0", "1,1", "2,0", "2,1"}));
        QVERIFY(w.grid->hasFocus());
        QTest::keyClick(w.focus(), Qt::Key_Tab);   // past the last shown cell: not back to the first
        QVERIFY(w.after->hasFocus());
        QCOMPARE(w.cell(), QString("2,1"));

        // Back in, Shift+Tab walks back and leaves before the first cell.
        w.grid->setFocus();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(w.focus(), Qt::Key_Backtab);
        QCOMPARE(w.cell(), QString("1,0"));
        QVERIFY(w.grid->hasFocus());
        QTest::keyClick(w.focus(), Qt::Key_Backtab);
        QVERIFY(w.before->hasFocus());
    }

    // A list is one stop: Tab and Shift+Tab leave it from any cell, the
    // arrows walk its shown cells.
    void listGridIsOneTabStop()
    {
        Window w(false);
        QTest::keyClick(w.focus(), Qt::Key_Right);
        QTest::keyClick(w.focus(), Qt::Key_Down);
        QCOMPARE(w.cell(), QString("2,1"));
        QTest::keyClick(w.focus(), Qt::Key_Up);
        QCOMPARE(w.cell(), QString("1,1"));
        QTest::keyClick(w.focus(), Qt::Key_Tab);
        QVERIFY(w.after->hasFocus());
        QTest::keyClick(w.focus(), Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(w.grid->hasFocus());
        QCOMPARE(w.cell(), QString("1,1"));
        QTest::keyClick(w.focus(), Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(w.before->hasFocus());
    }

    void ctrlTabLeavesAtOnce_data()
    {
        QTest::addColumn<bool>("lineGrid");
        QTest::addColumn<bool>("forward");
        QTest::newRow("line grid, Ctrl+Tab") << true << true;
        QTest::newRow("line grid, Ctrl+Shift+Tab") << true << false;
        QTest::newRow("list grid, Ctrl+Tab") << false << true;
        QTest::newRow("list grid, Ctrl+Shift+Tab") << false << false;
    }
    void ctrlTabLeavesAtOnce()
    {
        QFETCH(bool, lineGrid);
        QFETCH(bool, forward);
        Window w(lineGrid);
        QTest::keyClick(w.focus(), lineGrid ? Qt::Key_Tab : Qt::Key_Right);
        QCOMPARE(w.cell(), QString("1,1"));   // inside, neither first nor last
        if (forward)
            QTest::keyClick(w.focus(), Qt::Key_Tab, Qt::ControlModifier);
        else
            QTest::keyClick(w.focus(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY((forward ? w.after : w.before)->hasFocus());
        QCOMPARE(w.cell(), QString("1,1"));
    }

    // A screen that sends the cursor back from a cell (to the first column
    // while the line has no code) holds Tab in the grid; Ctrl+Tab still
    // leaves, keeping what was being typed.
    void ctrlTabLeavesAGridThatSendsTheCursorBack()
    {
        Window w(true);
        auto *g = static_cast<GridEntry *>(w.grid);
        connect(g, &GridEntry::EnterCell, g, [g] {
            if (g->Col() == 1 && g->TextMatrix(g->Row(), 0).isEmpty())
                g->setCol(0);
        });
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(w.focus(), Qt::Key_Tab);
        QCOMPARE(w.cell(), QString("1,0"));
        QVERIFY(g->hasFocus());
        QTest::keyClicks(g, "7");
        QVERIFY(g->isEditing());
        QTest::keyClick(g->editor(), Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(w.after->hasFocus());
        QCOMPARE(g->TextMatrix(1, 0), QString("7"));
        QVERIFY(!g->isEditing());
    }
};

INV_TEST_MAIN(TestGridFocus)
#include "tst_gridfocus.moc"
