// The grid-entry control driven by typed keys.
#include "common/gridtyping.h"
#include "common/testmain.h"
#include "platform/kit/gridentry.h"

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>
#include <QToolButton>
#include <memory>

using inv::GridEntry;

namespace {

// A shown five-column grid with two empty lines.
std::unique_ptr<GridEntry> makeGrid()
{
    auto grid = std::make_unique<GridEntry>();
    grid->setFormatString("<Code |<Description |>Qty |>Price |<Remarks");
    grid->setRows(3);
    grid->resize(600, 300);
    grid->show();
    // QVERIFY returns without a value and so cannot be used in a function with a result; qFatal
    // ends the run instead.
    if (!QTest::qWaitForWindowExposed(grid.get(), testwait::CeilingMs))
        qFatal("grid not shown");
    return grid;
}

// Counts the paint events sent to the object it is installed on. An item view draws its cells on
// its viewport, so that is where the filter has to go, not on the grid.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        // False lets the event go on to its receiver; true would swallow it, and the grid would
        // not be drawn at all.
        return false;
    }
};

// The style's own painting of the grid's cells, with the grid's two rules:
// the current cell drawn as current only while the keys are in the grid,
// and its text kept left of its lookup button.
class StyledCells : public QStyledItemDelegate {
public:
    // The grid is also the parent and deletes the delegate, which matters because setItemDelegate
    // does not take ownership.
    explicit StyledCells(GridEntry *grid) : QStyledItemDelegate(grid), grid(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base class fills in the text, colours and picture from the model; the two
        // adjustments below then touch just the state and the rectangle.
        QStyledItemDelegate::initStyleOption(option, index);
        if (!grid->hasFocus())
            option->state &= ~QStyle::State_Selected;
        // Model rows leave out the heading row, so grid row 2 is index row 1. The text area loses
        // the button's width on its right side.
        if (grid->lookupButton()->isVisible() && index.row() == grid->Row() - 1 && index.column() == grid->Col())
            option->rect.setRight(option->rect.right() - grid->lookupButton()->width());
    }

private:
    GridEntry *grid;
};

}  // namespace

// Each test builds its own grid, so no cell, lock or cursor position carries over from one case to
// the next. A slot ending in _data fills the table that the slot of the same name is then run
// over, once for each row.
class TestGridEntry : public QObject {
    Q_OBJECT
private slots:
    void rowsUpAndDownAndRemoveRow()
    {
        auto grid = makeGrid();
        QCOMPARE(grid->Rows(), 3);
        grid->setTextMatrix(2, 0, "B");
        grid->setRows(5);                        // raising appends empty rows
        QCOMPARE(grid->Rows(), 5);
        QCOMPARE(grid->TextMatrix(2, 0), QString("B"));
        QCOMPARE(grid->TextMatrix(4, 0), QString());
        // Row 4 is filled, dropped and added again: it must come back empty, so lowering the count
        // has to discard the text and not merely hide the row.
        grid->setTextMatrix(4, 0, "D");
        grid->setRows(4);                        // lowering drops the last
        grid->setRows(5);
        QCOMPARE(grid->TextMatrix(4, 0), QString());
        grid->setTextMatrix(1, 0, "A");
        grid->setTextMatrix(3, 0, "C");
        // The lock is set on the line holding "C". Once row 2 is removed that line is row 2, so
        // the lock must be found there and no longer on row 3.
        grid->RowLocked(3, true);
        grid->RemoveRow(2);                      // later rows and their locks move up
        QCOMPARE(grid->Rows(), 4);
        QCOMPARE(grid->TextMatrix(1, 0), QString("A"));
        QCOMPARE(grid->TextMatrix(2, 0), QString("C"));
        QVERIFY(grid->isCellLocked(2, 0));
        QVERIFY(!grid->isCellLocked(3, 0));
        QCOMPARE(grid->TextMatrix(0, 2), QString("Qty"));  // row 0 holds the headings
        // One row is the heading row alone. Reading row 1 then throws; it does not return an empty
        // text.
        grid->setRows(1);
        QCOMPARE(grid->Rows(), 1);
        QVERIFY_THROWS_EXCEPTION(std::exception, (void)grid->TextMatrix(1, 0));
    }

    void removeRowKeepsTheEditAndTheCurrentCellOnTheirLines_data()
    {
        QTest::addColumn<int>("editRow");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("rowAfter");   // the current row after the removal
        QTest::addColumn<bool>("committed"); // Enter then writes the typed code
        // The edit is on line L3 in row 3. With row 1 gone that line is row 2, the editor stays
        // open, and Enter writes X beside L3.
        QTest::newRow("line above") << 3 << 1 << 2 << true;
        QTest::newRow("line above the last") << 4 << 2 << 3 << true;
        QTest::newRow("line below") << 2 << 4 << 2 << true;
        // Removing the line under the editor drops the edit. The cursor stays on row 3, which now
        // holds L4, and Enter must not write the X there.
        QTest::newRow("the edited line") << 3 << 3 << 3 << false;
    }
    void removeRowKeepsTheEditAndTheCurrentCellOnTheirLines()
    {
        QFETCH(int, editRow);
        QFETCH(int, removed);
        QFETCH(int, rowAfter);
        QFETCH(bool, committed);
        auto grid = makeGrid();
        grid->setRows(5);
        // Column 1 labels each line with its first row number, so a line can still be told apart
        // after it has moved.
        for (int row = 1; row < 5; ++row)
            grid->setTextMatrix(row, 1, QString("L%1").arg(row));
        grid->setRow(editRow);
        grid->setCol(0);
        // The first typed character opens the editor on the current cell, so no separate call is
        // needed to start the edit.
        QTest::keyClicks(grid.get(), "X");
        QVERIFY(grid->isEditing());
        grid->RemoveRow(removed);
        QCOMPARE(grid->Row(), rowAfter);
        QCOMPARE(grid->isEditing(), committed);
        QTest::keyClick(grid.get(), Qt::Key_Return);
        QStringList codes;  // "line:code" of every coded line
        for (int row = 1; row < grid->Rows(); ++row)
            if (!grid->TextMatrix(row, 0).isEmpty())
                codes << grid->TextMatrix(row, 1) + ":" + grid->TextMatrix(row, 0);
        QCOMPARE(codes, committed ? QStringList{QString("L%1:X").arg(editRow)} : QStringList());
        QCOMPARE(grid->TextMatrix(grid->Row(), 1), QString("L%1").arg(editRow + (committed ? 0 : 1)));
    }

    void clickOnAnotherCellCommitsOnce_data()
    {
        QTest::addColumn<bool>("refuse");
        QTest::newRow("refused: the editor keeps the cell and the keys") << true;
        QTest::newRow("taken: the click moves") << false;
    }
    void clickOnAnotherCellCommitsOnce()
    {
        QFETCH(bool, refuse);
        auto grid = makeGrid();
        // A widget has the keyboard focus only while its window is active, so the focus checks
        // below would fail without this wait.
        QVERIFY(QTest::qWaitForWindowActive(grid.get(), testwait::CeilingMs));
        int validations = 0, keyDowns = 0;
        connect(grid.get(), &GridEntry::ValidateEdit, this, [&](bool &cancel) {
            ++validations;
            cancel = refuse;
        });
        connect(grid.get(), &GridEntry::KeyDown, this, [&](int &, int) { ++keyDowns; });
        grid->setFocus();
        grid->setRow(1);
        grid->setCol(2);
        QTest::keyClicks(grid.get(), "12");
        QVERIFY(grid->editor()->hasFocus());
        // Index (1, 3) is grid row 2, column 3. The click asks for another cell and can also move
        // the focus, but the edit must be validated just once, since a handler may show a message
        // or change data.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 3)).center());
        QCOMPARE(validations, 1);
        QCOMPARE(grid->isEditing(), refuse);
        QCOMPARE(grid->Row(), refuse ? 1 : 2);
        QCOMPARE(grid->Col(), refuse ? 2 : 3);
        QCOMPARE(grid->TextMatrix(1, 2), QString(refuse ? "" : "12"));
        // After a refusal the keys must still go to the editor, so the user can correct the text;
        // after a commit they go back to the grid.
        QCOMPARE(refuse ? grid->editor()->hasFocus() : grid->hasFocus(), true);
        if (refuse) {
            // Keys, whether sent to the grid or to its editor, are handled once.
            keyDowns = 0;
            // Backspace turns "12" into "1", Left puts the cursor before it, F5 changes nothing,
            // and "3" gives "31". Four keys must count as four KeyDown events: a key passed
            // between grid and editor and handled at both would raise the count.
            QTest::keyClick(grid.get(), Qt::Key_Backspace);
            QTest::keyClick(grid->editor(), Qt::Key_Left);
            QTest::keyClick(grid.get(), Qt::Key_F5);  // one the editor leaves
            QTest::keyClick(grid.get(), '3');
            QCOMPARE(keyDowns, 4);
            QCOMPARE(grid->editor()->text(), QString("31"));
        }
    }

    void oneCommitRaisesItsEventsInOrder()
    {
        auto grid = makeGrid();
        QStringList events;
        QString seenText;
        int seenRow = -1, seenCol = -1;
        connect(grid.get(), &GridEntry::KeyDown, this, [&](int &key, int) {
            events << (key == Qt::Key_Return ? "KeyDown(Enter)" : "KeyDown");
        });
        connect(grid.get(), &GridEntry::KeyPress, this,
                [&](int &ascii) { events << (ascii == 13 ? QStringLiteral("KeyPress(13)") : QStringLiteral("KeyPress")); });
        // The handler looks at the grid while validation is running: Text() must be the typed
        // text, and Row() and Col() the cell being edited, because a real handler decides by
        // these.
        connect(grid.get(), &GridEntry::ValidateEdit, this, [&](bool &) {
            events << "ValidateEdit";
            seenText = grid->Text();
            seenRow = grid->Row();
            seenCol = grid->Col();
        });
        connect(grid.get(), &GridEntry::AfterEdit, this, [&] { events << "AfterEdit"; });
        connect(grid.get(), &GridEntry::EnterCell, this, [&] { events << "EnterCell"; });
        gridtyping::typeIntoCell(grid.get(), 2, 2, "7");
        // One digit and Enter each raise KeyDown before KeyPress, and validation comes after
        // Enter's own events. No EnterCell appears, so Enter leaves the cursor where it is.
        QCOMPARE(events.join(","), QString("KeyDown,KeyPress,KeyDown(Enter),KeyPress(13),ValidateEdit,AfterEdit"));
        QCOMPARE(seenText, QString("7"));
        QCOMPARE(seenRow, 2);
        QCOMPARE(seenCol, 2);
        QCOMPARE(grid->TextMatrix(2, 2), QString("7"));
        QVERIFY(!grid->isEditing());
        // A user's move raises EnterCell; a move by code does not.
        events.clear();
        // An arrow key has no character, so it raises KeyDown without KeyPress. The setCol after
        // it moves the cursor back and must add nothing to the list.
        QTest::keyClick(grid.get(), Qt::Key_Right);
        grid->setCol(0);
        QCOMPARE(events, QStringList({"KeyDown", "EnterCell"}));
    }

    void validateEditReplacesOrCancels_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("stillEditing");
        // The handler pads "12" to four places with zeros, and it is this text, not the typed one,
        // that reaches the cell.
        QTest::newRow("replaces") << "replace" << "0012" << false;
        QTest::newRow("cancels") << "cancel" << "" << true;
        QTest::newRow("leaves") << "none" << "12" << false;
        QTest::newRow("Escape drops") << "escape" << "" << false;
    }
    void validateEditReplacesOrCancels()
    {
        QFETCH(QString, handler);
        QFETCH(QString, cell);
        QFETCH(bool, stillEditing);
        auto grid = makeGrid();
        connect(grid.get(), &GridEntry::ValidateEdit, this, [&](bool &cancel) {
            // setText during ValidateEdit changes the text about to be committed, so the handler
            // needs no write to the cell itself.
            if (handler == "replace")
                grid->setText(grid->Text().rightJustified(4, '0'));
            else if (handler == "cancel")
                cancel = true;
        });
        // typeIntoCell finishes with Enter, which would commit, so the Escape case types its keys
        // itself.
        if (handler == "escape") {
            grid->setFocus();
            grid->setRow(2);
            grid->setCol(3);
            QTest::keyClicks(grid.get(), "12");
            QTest::keyClick(grid.get(), Qt::Key_Escape);
        } else {
            gridtyping::typeIntoCell(grid.get(), 2, 3, "12");
        }
        QCOMPARE(grid->TextMatrix(2, 3), cell);
        QCOMPARE(grid->isEditing(), stillEditing);
        if (stillEditing) {
            // A cancelled commit leaves three things in place: the cell is still empty, the editor
            // still holds "12", and it still lies over grid row 2, which is index row 1.
            QCOMPARE(grid->editor()->text(), QString("12"));  // the typed text waits to be put right
            QCOMPARE(grid->editor()->geometry(), grid->visualRect(grid->model()->index(1, 3)));  // over its cell
            QTest::keyClick(grid.get(), Qt::Key_Escape);      // Escape drops the edit
            QVERIFY(!grid->isEditing());
            QCOMPARE(grid->TextMatrix(2, 3), QString());
        }
    }

    void typedKeysObeyTheColumn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<bool>("colLocked");
        QTest::addColumn<bool>("rowLocked");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("cell");
        // Kind 1 takes text as typed, 2 a decimal number and 3 a whole number. A maximum length of
        // 0 sets no limit, as the six characters here show.
        QTest::newRow("text") << 1 << 0 << false << false << "ab 1.x" << "ab 1.x";
        QTest::newRow("decimals refuse letters") << 2 << 0 << false << false << "1a2.5b" << "12.5";
        // A refused key is dropped by itself and typing goes on: the second point is lost but the
        // 3 after it is kept, giving "1.23".
        QTest::newRow("decimals take one point") << 2 << 0 << false << false << "1.2.3" << "1.23";
        // The minus is taken, the point and the x are not, so the digits close up to "-15".
        QTest::newRow("whole refuses a point") << 3 << 0 << false << false << "-1.5x" << "-15";
        QTest::newRow("max length") << 1 << 3 << false << false << "abcdef" << "abc";
        // The "e" passes even in a whole-number column; just the "x" is refused.
        QTest::newRow("numbers keep an exponent") << 3 << 0 << false << false << "1e308x" << "1e308";
        QTest::newRow("locked column") << 1 << 0 << true << false << "12" << "";
        QTest::newRow("locked row") << 1 << 0 << false << true << "12" << "";
    }
    void typedKeysObeyTheColumn()
    {
        QFETCH(int, kind);
        QFETCH(int, maxLength);
        QFETCH(bool, colLocked);
        QFETCH(bool, rowLocked);
        QFETCH(QString, typed);
        QFETCH(QString, cell);
        auto grid = makeGrid();
        grid->ColValueKind(3, kind);
        grid->ColMaxLength(3, maxLength);
        grid->ColLocked(3, colLocked);
        grid->RowLocked(2, rowLocked);
        gridtyping::typeIntoCell(grid.get(), 2, 3, typed);
        QCOMPARE(grid->TextMatrix(2, 3), cell);
        // Types into the other line of the same column. A lone minus is typed in the case that
        // starts with one and must be accepted by itself; the other cases type nothing, and the
        // cell must stay empty.
        gridtyping::typeIntoCell(grid.get(), 1, 3, typed.left(1) == "-" ? "-" : "");
        QCOMPARE(grid->TextMatrix(1, 3), QString(typed.left(1) == "-" ? "-" : ""));  // other cells keep their own
    }

    void keysRaiseTheirEvents_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("event");
        // F4 asks for a lookup whether or not the column has a button.
        QTest::newRow("F4 without a button") << int(Qt::Key_F4) << 0 << 1 << "LookupRequest";
        QTest::newRow("Insert") << int(Qt::Key_Insert) << 0 << 1 << "KeyAction";
        // Column 4 is locked by the test, so Space cannot start an edit there and is reported as a
        // KeyAction instead.
        QTest::newRow("Space on a locked cell") << int(Qt::Key_Space) << 0 << 4 << "KeyAction";
        QTest::newRow("Ctrl+Up in a number") << int(Qt::Key_Up) << int(Qt::ControlModifier) << 2 << "StepUp";
        QTest::newRow("Ctrl+Down in a number") << int(Qt::Key_Down) << int(Qt::ControlModifier) << 2 << "StepDown";
        // Stepping belongs to number columns. In a text column the same keys raise none of the
        // four events watched, which the empty name stands for.
        QTest::newRow("Ctrl+Up in text") << int(Qt::Key_Up) << int(Qt::ControlModifier) << 1 << "";
    }
    void keysRaiseTheirEvents()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, col);
        QFETCH(QString, event);
        auto grid = makeGrid();
        grid->ColValueKind(2, GridEntry::DecimalNumber);
        grid->ColLocked(4, true);
        QStringList seen;
        connect(grid.get(), &GridEntry::LookupRequest, this, [&] { seen << "LookupRequest"; });
        connect(grid.get(), &GridEntry::KeyAction, this, [&](int &, int) { seen << "KeyAction"; });
        connect(grid.get(), &GridEntry::StepUp, this, [&] { seen << "StepUp"; });
        connect(grid.get(), &GridEntry::StepDown, this, [&] { seen << "StepDown"; });
        grid->setRow(1);
        grid->setCol(col);
        QTest::keyClick(grid.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The whole list is compared, so a second event from the same key fails the case as well
        // as a missing one.
        QCOMPARE(seen, event.isEmpty() ? QStringList() : QStringList{event});
        QCOMPARE(grid->TextMatrix(1, col), QString());
    }

    void lookupButtonShowsOnItsColumn()
    {
        auto grid = makeGrid();
        grid->ColButtonStyle(0, GridEntry::LookupButton);
        int lookups = 0;
        connect(grid.get(), &GridEntry::LookupRequest, this, [&] { ++lookups; });
        grid->setRow(1);
        grid->setCol(0);
        QVERIFY(grid->lookupButton()->isVisible());
        // The click must give one request, not one for the press and another for the release.
        QTest::mouseClick(grid->lookupButton(), Qt::LeftButton);
        QCOMPARE(lookups, 1);
        grid->setCol(1);
        QVERIFY(!grid->lookupButton()->isVisible());
        // Typed text in the code column is committed before the lookup runs.
        grid->setCol(0);
        QString seen;
        // The cell is read inside the handler, at the moment the lookup is asked for. Were the
        // request raised before the commit, the text seen would still be empty.
        connect(grid.get(), &GridEntry::LookupRequest, this, [&] { seen = grid->TextMatrix(1, 0); });
        QTest::keyClicks(grid.get(), "AB");
        QTest::keyClick(grid.get(), Qt::Key_F4);
        QCOMPARE(seen, QString("AB"));
    }

    void tabGoesCellToCellAndLeavesAfterTheLast()
    {
        // The window is the parent of both widgets and deletes them, so they are plain pointers
        // here. The line edit is created after the grid and so follows it in Qt's default tab
        // order.
        QWidget window;
        auto *grid = new GridEntry(&window);
        auto *after = new QLineEdit(&window);
        after->move(0, 250);
        grid->setFormatString("<A |<B |<C");
        grid->setColWidth(1, 0);
        grid->resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window, testwait::CeilingMs));
        grid->setFocus();
        grid->setRow(1);
        grid->setCol(0);
        QTest::keyClick(grid, Qt::Key_Tab);
        QCOMPARE(grid->Col(), 2);  // the hidden column is passed over
        QTest::keyClick(grid, Qt::Key_Backtab);
        QCOMPARE(grid->Col(), 0);
        QTest::keyClick(grid, Qt::Key_Backtab);
        // The Backtab before this was pressed on the first cell and may have taken the focus out
        // of the grid, so it is set again before typing.
        grid->setFocus();
        grid->setCol(2);
        QTest::keyClicks(grid, "x");
        // The key goes to the editor, which has the focus during an edit; one press must both
        // write the "x" and move on to the next widget.
        QTest::keyClick(grid->editor(), Qt::Key_Tab);  // commits, then leaves the grid
        QCOMPARE(grid->TextMatrix(1, 2), QString("x"));
        QVERIFY(after->hasFocus());
        // Disabled while it has the focus, the grid passes it on and its
        // cursor stays: no cell is entered.
        int entered = 0;
        connect(grid, &GridEntry::EnterCell, this, [&] { ++entered; });
        grid->setFocus();
        grid->setCol(0);
        grid->setEnabled(false);
        QCOMPARE(grid->Col(), 0);
        QCOMPARE(entered, 0);
        QVERIFY(after->hasFocus());
    }

    void formatStringAndHiddenColumnsAndRows()
    {
        auto grid = makeGrid();
        const QAbstractItemModel *m = grid->model();
        QCOMPARE(grid->Cols(), 5);
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QString("Description"));
        QCOMPARE(Qt::Alignment(m->index(0, 0).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask,
                 Qt::AlignLeft);
        QCOMPARE(Qt::Alignment(m->index(0, 2).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask,
                 Qt::AlignRight);
        grid->setColWidth(1, 1500);
        QCOMPARE(grid->ColWidth(1), 1500);
        grid->setColWidth(1, 0);
        QCOMPARE(grid->ColWidth(1), 0);
        QVERIFY(grid->isColumnHidden(1));
        // A height of 0 hides the row, as a width of 0 hides a column. Grid row 2 is row 1 for
        // isRowHidden, which does not count the headings.
        grid->setRowHeight(2, 0);
        QCOMPARE(grid->RowHeight(2), 0);
        QVERIFY(grid->isRowHidden(1));
        grid->setCol(0);
        QTest::keyClick(grid.get(), Qt::Key_Right);  // the hidden column is stepped over
        QCOMPARE(grid->Col(), 2);
        // Pictures and colours of the current cell.
        grid->setCellPicture(GridEntry::tickedBoxPicture());
        grid->setCellBackColor(Qt::yellow);
        QVERIFY(!m->index(0, 2).data(Qt::DecorationRole).isNull());
        QCOMPARE(m->index(0, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
        // Clear goes beyond the lines: the headings are emptied too, and a column hidden by width
        // 0 is shown again.
        grid->Clear();
        QCOMPARE(grid->TextMatrix(0, 1), QString());
        QVERIFY(!grid->isColumnHidden(1));
    }

    void fixedColumnsShowTheHeadingColour()
    {
        auto grid = makeGrid();
        const QAbstractItemModel *m = grid->model();
        const QColor heading = grid->palette().color(QPalette::Button);
        const auto back = [&](int line, int col) { return m->index(line, col).data(Qt::BackgroundRole).value<QColor>(); };
        // Making a column fixed does two things: it colours the column as a heading and locks its
        // cells against typing.
        grid->setFixedCols(1);
        QCOMPARE(back(0, 0), heading);
        QVERIFY(!back(0, 1).isValid());
        QVERIFY(grid->isCellLocked(1, 0));
        grid->setRows(6);                   // lines added later
        QCOMPARE(back(4, 0), heading);
        grid->setRow(2);
        grid->setCol(0);
        grid->setCellBackColor(Qt::yellow); // a colour of its own comes first
        QCOMPARE(back(1, 0), QColor(Qt::yellow));
        // Clear removes the cell's yellow but not the fixed column, so the heading colour shows
        // through again. Setting the fixed columns to 0 is what takes away both colour and lock.
        grid->Clear();
        QCOMPARE(back(1, 0), heading);
        grid->setFixedCols(0);
        QVERIFY(!back(0, 0).isValid());
        QVERIFY(!back(4, 0).isValid());
        QVERIFY(!grid->isCellLocked(1, 0));
    }

    // The grid draws its cells' text itself; they look pixel for pixel as
    // the style draws them: the fixed column in the heading colour, a
    // locked column grey, a cell's own colour, numbers right, a text cut to
    // its column, a picture, the current cell with the keys in the grid or
    // elsewhere, and beside its lookup button.
    void cellsLookAsTheStyleDrawsThem_data()
    {
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("button");
        QTest::newRow("keys elsewhere") << false << false;
        QTest::newRow("keys in the grid") << true << false;
        QTest::newRow("keys in the grid, lookup button") << true << true;
    }

    void cellsLookAsTheStyleDrawsThem()
    {
        QFETCH(bool, focused);
        QFETCH(bool, button);
        auto grid = makeGrid();
        grid->setRows(5);
        // One text for each column, the second far wider than its column so that it must be cut
        // short.
        const QStringList texts{"A-001", "AMOXICILLIN 500 MG CAPSULE, A NAME FAR TOO LONG FOR ITS COLUMN", "12.5",
                                "1,234.50", "KEPT"};
        // The cell at row 3, column 2 is left empty to cover a cell with no text, and row 2 gets a
        // "7" at the end of each text so that it differs from its neighbours.
        for (int row = 1; row <= 4; ++row)
            for (int col = 0; col < 5; ++col)
                grid->setTextMatrix(row, col, row == 3 && col == 2 ? QString() : texts[col] + QString(row == 2 ? "7" : ""));
        grid->setFixedCols(1);
        grid->setColLocked(4, true);
        grid->setCellBackColor(2, 1, QColor(255, 255, 160));
        QPixmap picture(8, 8);
        picture.fill(Qt::red);
        grid->setCellPicture(4, 2, picture);
        if (button)
            grid->setColButtonStyle(3, GridEntry::LookupButton);
        // The cursor is put on the column that has the button in the third case, so the same cell
        // is compared plain, focused and beside its button.
        grid->setRow(2);
        grid->setCol(3);
        if (focused) {
            grid->activateWindow();
            grid->setFocus();
            QVERIFY(QTest::qWaitForWindowActive(grid.get(), testwait::CeilingMs));
            QTRY_VERIFY_WITH_TIMEOUT(grid->hasFocus(), testwait::CeilingMs);
        }
        QCOMPARE(grid->lookupButton()->isVisible(), button);
        const QImage drawn = grid->grab().toImage();
        // The same grid is drawn a second time with just the delegate exchanged, so a difference
        // between the images can come from nothing but the way cells are painted.
        grid->setItemDelegate(new StyledCells(grid.get()));
        const QImage styled = grid->grab().toImage();
        QCOMPARE(drawn.size(), styled.size());
        // A failed comparison of images says nothing about where they differ, so both are saved to
        // the temporary folder to be looked at side by side.
        if (drawn != styled) {
            drawn.save(QDir::temp().filePath("gridentry-drawn.png"));
            styled.save(QDir::temp().filePath("gridentry-styled.png"));
        }
        QVERIFY(drawn == styled);
    }

    void redrawOffRepaintsOnce()
    {
        auto grid = makeGrid();
        PaintCounter counter;
        grid->viewport()->installEventFilter(&counter);
        // Paints still waiting from showing the grid are let through first and the counter is then
        // reset, so they are not counted against the test.
        testwait::settle();
        counter.paints = 0;
        grid->setRedraw(false);
        // Fills five cells a line and adds a row when one is needed: i = 10 is the first to want
        // row 3 while Rows() is 3. The last, i = 999, goes to row 200, column 4.
        for (int i = 0; i < 1000; ++i) {
            if (grid->Rows() <= i / 5 + 1)
                grid->setRows(grid->Rows() + 1);
            grid->setTextMatrix(i / 5 + 1, i % 5, QString::number(i));
        }
        // Events are processed while drawing is off, so a paint that had merely been queued would
        // show up in the count here.
        testwait::settle();
        QCOMPARE(counter.paints, 0);
        grid->setRedraw(true);
        testwait::settle();
        QCOMPARE(counter.paints, 1);
        QCOMPARE(grid->TextMatrix(200, 4), QString("999"));
    }

    // Resuming drawing tells the header of headings only when one was
    // written meanwhile (it measures them all again); lines alone leave it.
    void resumingTellsTheHeaderOfChangedHeadings()
    {
        auto grid = makeGrid();
        // The spy is on the model, where the signal starts. Its count runs on through the test, so
        // the later checks expect totals: 1, then 2.
        QSignalSpy headings(grid->model(), &QAbstractItemModel::headerDataChanged);
        grid->setRedraw(false);
        grid->setRows(50);
        grid->setTextMatrix(49, 1, QStringLiteral("line"));
        grid->setRedraw(true);
        QCOMPARE(headings.count(), 0);
        grid->setRedraw(false);
        // Row 0 is the heading row, so this write changes a heading. The signal is held back until
        // drawing resumes, as the count of 0 after it shows.
        grid->setTextMatrix(0, 1, QStringLiteral("A much longer heading"));
        QCOMPARE(headings.count(), 0);
        grid->setRedraw(true);
        QCOMPARE(headings.count(), 1);
        grid->setRedraw(false);
        // Clear empties the headings as well, so resuming after it must tell the header once more.
        grid->Clear();
        grid->setRedraw(true);
        QCOMPARE(headings.count(), 2);
        QCOMPARE(grid->horizontalHeader()->model()->headerData(1, Qt::Horizontal).toString(), QString());
    }
};

INV_TEST_MAIN(TestGridEntry)
#include "tst_gridentry.moc"
