/*
 * Keeps the boxes and the list grid of a document's lines in step: a row that becomes current is
 * read into the boxes, and accepting the line writes them back. Signals fired by the code's own
 * changes are held off by the shared `filling` flag: a method raises it while it moves the current
 * row or fills boxes, then shows the row itself once the flag is down. A row whose code column is
 * blank counts as the entry row, so no separate state marks a new line. The Spec's grid, code, ok
 * and checks must be set; its keys and hooks may be left empty.
 */
#include "platform/kit/linearea.h"

#include "platform/kit/fieldchecks.h"
#include "platform/kit/keyrules.h"
#include "platform/kit/namedcontrols.h"
#include "platform/msgbox.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

namespace inv {

namespace {

// Rows of the grid shown at once: a new line below them scrolls the grid.
constexpr int ShownAfterOk = 8;
constexpr int ShownAfterAdd = 7;

}  // namespace

// The base class is initialised before the members, so it reads the grid from `s` before `spec`
// moves the contents out.
LineArea::LineArea(Spec s, QObject *parent) : LineEntry(s.grid, parent), spec(std::move(s))
{
    grid->installEventFilter(this);
    if (spec.keys)
        spec.keys->exempt(grid);
    connect(spec.ok, &QPushButton::clicked, this, &LineArea::okClicked);
    // textChanged and dateTimeChanged fire for values set by code as well as for typed ones;
    // `filling` is what tells them apart. A box filled outside a Filling therefore enables the
    // button.
    const auto enableOk = [this] {
        if (!filling)
            spec.ok->setEnabled(true);
    };
    for (QWidget *box : std::as_const(spec.okEnablers)) {
        if (auto *edit = qobject_cast<QLineEdit *>(box))
            connect(edit, &QLineEdit::textChanged, this, enableOk);
        else if (auto *date = qobject_cast<QDateTimeEdit *>(box))
            connect(date, &QDateTimeEdit::dateTimeChanged, this, enableOk);
    }
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                // A move along the same row is ignored, so text typed in the boxes but not yet
                // accepted is not overwritten by the row's stored values.
                if (filling || !current.isValid() || current.row() == previous.row())
                    return;
                showLine();
                showCounter();
            });
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] {
        showLine();
        spec.code->setFocus();
        showCounter();
    });
}

void LineArea::layOut(QWidget *area, QWidget *boxes, QWidget *figures, const QString &totalCaption)
{
    counter = namedBox("txtLineCounter", true);
    counter->setFixedWidth(70);
    totalShown = namedBox("txtTotalCounter", true);
    totalShown->setAlignment(Qt::AlignRight);
    add = namedButton("cmdAdd", QStringLiteral("&Add"));
    del = namedButton("cmdDelete", QStringLiteral("&Delete"));
    buttons = new QGroupBox;
    buttons->setObjectName(QStringLiteral("fraButton1"));
    buttons->setFlat(true);
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(add);
    row->addWidget(del);
    auto *foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("Line:")));
    foot->addWidget(counter);
    foot->addWidget(new QLabel(totalCaption));
    foot->addWidget(totalShown);
    foot->addStretch();
    foot->addWidget(buttons);
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(boxes);
    column->addWidget(figures);
    column->addWidget(grid, 1);
    column->addLayout(foot);
    attach(counter, totalShown, add, del);
}

// To be called once, by the entry or through layOut: a second call with the same buttons would
// connect them again and run each click twice. A total column of -1 leaves the total box unfed.
void LineArea::attach(QLineEdit *counterBox, QLineEdit *totalBox, QPushButton *addButton, QPushButton *deleteButton)
{
    counter = counterBox;
    totalShown = totalBox;
    add = addButton;
    del = deleteButton;
    connect(add, &QPushButton::clicked, this, &LineArea::addClicked);
    connect(del, &QPushButton::clicked, this, &LineArea::deleteClicked);
    if (spec.totalColumn >= 0)
        addTotal(totalShown, spec.totalColumn, spec.totalFormat);
}

QGroupBox *LineArea::makeItemFigures(QLineEdit *&onHand, QLineEdit *&onOrder, QLineEdit *&listCost, QLineEdit *&packing,
                                     QLineEdit *&averageCost)
{
    auto *frame = new QGroupBox;
    frame->setObjectName(QStringLiteral("fraItemInfo"));
    frame->setEnabled(false);
    auto *grid = new QGridLayout(frame);
    int c = 0;
    // Each tuple holds the address of the caller's pointer, so the assignment through `box` hands
    // the new box back to the caller. The column number rises only after the box is placed, which
    // keeps it under its caption.
    for (const auto &[caption, box, name] :
         {std::tuple{"Current Stock", &onHand, "txtOnhand"}, std::tuple{"On Order", &onOrder, "Text2"},
          std::tuple{"List Cost", &listCost, "txtListCost"}, std::tuple{"Packing", &packing, "txtPacking"},
          std::tuple{"Average Cost", &averageCost, "txtAverageCost"}}) {
        *box = namedBox(name, true);
        grid->addWidget(new QLabel(QString::fromLatin1(caption)), 0, c);
        grid->addWidget(*box, 1, c++);
    }
    return frame;
}

// With no current row (-1) and one fixed row this gives 1. In a grid holding only its fixed rows
// that row does not exist, which showLine checks before reading it.
int LineArea::currentRow() const { return qMax(grid->row(), grid->fixedRows()); }

bool LineArea::isLine(int row) const { return !grid->text(row, spec.codeColumn).trimmed().isEmpty(); }

bool LineArea::isNewLine() const { return !isLine(currentRow()); }

int LineArea::shownRowAfter(int row) const
{
    for (int r = row + 1; r < grid->rows(); ++r)
        if (!isDeleted(r))
            return r;
    return grid->rows() - 1;
}

bool LineArea::refusedAsDuplicate()
{
    const QString code = spec.code->text().trimmed();
    QString lot;
    // The lot is read from the line edit bound to the lot column. If none is found or it is blank,
    // the code alone decides: with A1/L1 kept, typing A1/L2 passes, but A1 without a lot is
    // refused.
    for (const Binding &b : std::as_const(bindings))
        if (b.column == spec.lotColumn)
            if (auto *edit = qobject_cast<QLineEdit *>(b.box))
                lot = edit->text().trimmed();
    const int current = grid->currentIndex().isValid() ? grid->row() : -1;
    for (int r = grid->fixedRows(); r < grid->rows(); ++r) {
        if (r == current || isDeleted(r) || grid->text(r, spec.codeColumn).trimmed() != code)
            continue;
        if (!lot.isEmpty() && grid->text(r, spec.lotColumn).trimmed() != lot)
            continue;
        // The first matching row settles the matter: when the entry's own rule does not hold,
        // later rows are not looked at.
        if (spec.repeatAlso && !spec.repeatAlso())
            return false;
        const QString refusal = !spec.repeatMessage.isEmpty() ? spec.repeatMessage
                                : lot.isEmpty()               ? QStringLiteral("Item is already entered.  Please select another item!")
                                                              : QStringLiteral("Item with LOT # ") + lot +
                                                      QStringLiteral(" is already entered.  Please select another item!");
        MsgBox(refusal, QMessageBox::Ok, QMessageBox::Information, QStringLiteral("MESSAGE"));
        spec.code->setFocus();
        return true;
    }
    return false;
}

// Puts the last `shownRows` rows in view. With 12 rows and 8 shown, the top row becomes 4 and rows
// 4 to 11 are visible; with 9 rows or fewer the grid is not scrolled.
void LineArea::scrollToEnd(int shownRows)
{
    if (grid->rows() - 1 > shownRows)
        grid->setTopRow(grid->rows() - shownRows);
}

bool LineArea::okClicked()
{
    if (!FieldChecks::settleFocusedField())
        return false;
    const int r = currentRow();
    // Only a new line is compared with the others; a line being changed would skip this test.
    if (isNewLine() && refusedAsDuplicate())
        return false;
    if (spec.check && !spec.check())
        return false;
    // Read before addRow below raises the row count. A line accepted further up adds no row and
    // gives the focus back to the grid.
    const bool wasLast = r == grid->rows() - 1;
    {
        const Filling quiet(*this);
        write(r);
        if (spec.written)
            spec.written(r);
    }
    if (spec.okStartsNewLine) {
        spec.ok->setEnabled(false);
        refresh();
        startNewLine();
        // startNewLine puts the focus in the code box, so the move to this button has to follow
        // it.
        if (add && add->isEnabled())
            add->setFocus();
        return true;
    }
    {
        const Filling quiet(*this);
        if (wasLast) {
            grid->addRow();
            grid->setCurrentCell(grid->rows() - 1, 0);
            scrollToEnd(ShownAfterOk);
        }
    }
    if (wasLast) {
        showLine();
        if (spec.code->isEnabled() && spec.code->isVisible())
            spec.code->setFocus();
    } else {
        grid->setFocus();
    }
    // Disabled after showLine because its itemShown hook runs with `filling` down, and a box
    // changed there could enable the button again.
    spec.ok->setEnabled(false);
    refresh();
    showCounter();
    return true;
}

void LineArea::showLine()
{
    const int r = currentRow();
    if (r >= grid->rows())
        return;  // no row to show yet
    {
        // Setting the boxes must neither run the field checks nor enable the Ok button. Both
        // guards end with this block, before itemShown is called.
        const FieldChecks::Suspend quiet(*spec.checks);
        const Filling filled(*this);
        show(r);
        // A line with no expiry recorded shows the present one, as a new line does.
        for (const Binding &b : std::as_const(bindings))
            if (auto *date = qobject_cast<QDateTimeEdit *>(b.box); date && grid->text(r, b.column).trimmed().isEmpty())
                date->setDateTime(QDateTime::currentDateTime());
        if (spec.shown)
            spec.shown(r);
    }
    if (spec.itemShown)
        spec.itemShown();
}

void LineArea::editLine()
{
    // Goes straight to startNewLine, so `mayAdd` is not asked on this path.
    if (isNewLine()) {
        startNewLine();
        return;
    }
    showLine();
    spec.code->setFocus();
    showCounter();
}

void LineArea::showCounter()
{
    if (!counter)
        return;
    if (spec.counterText) {
        counter->setText(spec.counterText());
        return;
    }
    // Deleted lines are hidden until the save: counted neither before the
    // current line nor in all.
    int shown = 0, at = 0;
    // With rows 1 to 4, row 2 deleted and row 3 current, `shown` ends at 3 and `at` is 2, giving "
    // 2/ 3". If the current row is itself deleted, `at` stays 0.
    for (int r = grid->fixedRows(); r < grid->rows(); ++r)
        if (!isDeleted(r) && (++shown, r == grid->row()))
            at = shown;
    counter->setText(QStringLiteral(" %1/ %2").arg(at).arg(shown));
}

void LineArea::startAt(int row)
{
    {
        // The row is shown explicitly below, since currentChanged would not fire if it were
        // already the current one.
        const Filling quiet(*this);
        grid->setCurrentCell(row, 0);
    }
    showLine();
    refresh();
    showCounter();
}

void LineArea::addClicked()
{
    if (spec.mayAdd && !spec.mayAdd())
        return;
    startNewLine();
}

void LineArea::startNewLine()
{
    {
        const Filling quiet(*this);
        // An entry row already at the end is reused, so pressing Add repeatedly does not pile up
        // blank rows.
        if (grid->rows() <= grid->fixedRows() || isLine(grid->rows() - 1))
            grid->addRow();
        grid->setCurrentCell(grid->rows() - 1, 0);
        scrollToEnd(ShownAfterAdd);
    }
    showLine();
    showCounter();
    if (spec.code->isEnabled() && spec.code->isVisible())
        spec.code->setFocus();
    if (spec.added)
        spec.added();
}

void LineArea::deleteClicked()
{
    const int r = grid->row();
    // Uses the grid's own row rather than currentRow(), which would turn "no current row" into the
    // first line and delete it. The hook comes last, so its question is asked only about a line
    // that can be deleted.
    if (r >= grid->fixedRows() && !isDeleted(r) && isLine(r)) {
        if (spec.mayDelete && !spec.mayDelete())
            return;
        const Filling quiet(*this);
        remove(r);
        // Moved while `filling` is still up, so the next row is shown once, by the call below.
        if (spec.deleted == DeletedLine::Gone)
            grid->setCurrentCell(shownRowAfter(r), 0);
    }
    grid->setFocus();
    showLine();
    refresh();
    showCounter();
}

bool LineArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid) {
        // The rules are switched off for the whole scope they serve, not just for the grid, and
        // come back on when the focus leaves it.
        if (event->type() == QEvent::FocusIn && spec.keys) {
            spec.keys->setEnabled(false);
        } else if (event->type() == QEvent::FocusOut && spec.keys) {
            spec.keys->setEnabled(true);
        } else if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                editLine();
                return true;
            }
            if (key->text() == QLatin1String(".")) {
                deleteClicked();
                return true;
            }
            // Swallowed so that neither the base class nor the grid acts on the key.
            if (key->key() == Qt::Key_Delete)
                return true;
        }
    }
    return LineEntry::eventFilter(watched, event);
}

}  // namespace inv
