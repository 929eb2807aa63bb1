/*
 * Fills a grid with employees from a stored procedure and hands the chosen row back to the caller.
 * Load copies SearchString into the search box and calls FillList, which runs again when the text
 * changes. OK, a double-click or Enter in the grid leads to choose, which copies the row's two
 * texts into Code and Employeename and accepts; reject empties both. Unloading drops the rows and
 * resets ListAll, so a caller sets ListAll before the opening that needs it. The latch, shared by
 * the grid's handlers and the event filter, decides when Up leaves the first row for the search
 * box.
 */
#include "app/frmDispenser.h"

#include "app/combos.h"
#include "app/modInventory.h"
#include "app/picklist.h"
#include "platform/kit/listgrid.h"
#include "platform/msgbox.h"
#include "platform/procedures/procedures.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

INV_REGISTER_FORM(frmDispenser);

frmDispenser::frmDispenser(QWidget *parent) : inv::Form(parent)
{
    setWindowTitle(QStringLiteral("List of Users"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    auto *searchFrame = new QGroupBox(QStringLiteral("&Search"), this);
    txtSearch = makeSearchBox(searchFrame);
    (new QVBoxLayout(searchFrame))->addWidget(txtSearch);

    auto *listFrame = new QGroupBox(QStringLiteral("&List"), this);
    flexMSHList = new inv::ListGrid(listFrame);
    flexMSHList->setObjectName(QStringLiteral("flexMSHList"));
    flexMSHList->setFixedSize(inv::twips(6600), inv::twips(4200));
    // Always shown, so that setColumnWidths can subtract its width whether or not the rows need
    // scrolling.
    flexMSHList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    flexMSHList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    (new QVBoxLayout(listFrame))->addWidget(flexMSHList);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Close"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {cmdOK, cmdCancel}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
        buttons->addWidget(b);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(searchFrame);
    layout->addWidget(listFrame);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    txtSearch->installEventFilter(this);
    flexMSHList->installEventFilter(this);

    connect(txtSearch, &QLineEdit::textChanged, this, &frmDispenser::FillList);
    connect(cmdOK, &QPushButton::clicked, this, &frmDispenser::choose);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDispenser::reject);
    connect(flexMSHList, &QAbstractItemView::doubleClicked, this, &frmDispenser::choose);
    connect(flexMSHList, &QAbstractItemView::clicked, this, [this] {
        if (flexMSHList->row() == 1)
            latch = 1;
    });
    connect(flexMSHList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                // Model rows do not count the heading: with one heading row, model row 0 is grid
                // row 1, so the heading count is added before the grid is addressed. The bounds
                // check skips a previous cell that a shorter refill no longer has.
                const int heading = flexMSHList->fixedRows();
                if (previous.isValid() && previous.row() + heading < flexMSHList->rows()
                    && previous.column() < flexMSHList->cols())
                    modInventory::SetGridSelectionColors(flexMSHList, previous.row() + heading, previous.column(), false);
                if (current.isValid()) {
                    modInventory::SetGridSelectionColors(flexMSHList, true);
                    if (flexMSHList->row() != 1)
                        latch = 0;
                }
            });
    // The result set is released with the picker; every caller decides for
    // itself whether the next opening lists every employee.
    connect(this, &inv::Form::unloaded, this, [this] {
        flexMSHList->bind({});
        ListAll = false;
    });
}

void frmDispenser::Load()
{
    // An empty SearchString leaves the box's text as it is, and the list is filled from that text.
    if (!SearchString.isEmpty()) {
        const QSignalBlocker quiet(txtSearch);  // one fill below, not two
        txtSearch->setText(SearchString.toUpper());
    }
    FillList();
}

void frmDispenser::showEvent(QShowEvent *event)
{
    inv::Form::showEvent(event);
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmDispenser::FillList()
{
    const QString procedure = ListAll ? QStringLiteral("sp_Inv_ListALLEmployees") : QStringLiteral("sp_Inv_ListEmployees");
    inv::Rows rows;
    try {
        rows = inv::callProcedure(modInventory::Conn(), procedure, {txtSearch->text()});
    } catch (const inv::AppError &e) {
        // Shown here: a keystroke has no caller to take the error. The list stays as it was.
        inv::MsgBox(e.description());
        return;
    }
    // Nothing below returns early, so painting is switched on again at the end; until then the
    // half-built grid is not drawn.
    flexMSHList->setUpdatesEnabled(false);

    flexMSHList->bind({});
    flexMSHList->setFixedRows(1);
    flexMSHList->setShape(2, 2);
    flexMSHList->setText(0, 0, QStringLiteral("Code "));
    flexMSHList->setText(0, 1, QStringLiteral("Name"));
    // With no match the blank row under the headings stays, and the disabled OK button is what
    // choose tests to refuse it.
    if (rows.isEmpty()) {
        flexMSHList->setEnabled(false);
        cmdOK->setEnabled(false);
    } else {
        flexMSHList->setEnabled(true);
        flexMSHList->bind(rows);
        cmdOK->setEnabled(true);
    }
    setColumnWidths();
    modInventory::SetGridSelectionColors(flexMSHList, true);
    flexMSHList->setUpdatesEnabled(true);
}

// Code a fifth of the list's width, the name the rest.
void frmDispenser::setColumnWidths()
{
    const int inside = flexMSHList->width() - 2 * flexMSHList->frameWidth()
                       - flexMSHList->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // For an inside width of 400 this gives 1200, and the name gets 4800: one part to four, 6000
    // together.
    const int code = int(std::lround(inside * 15 / 5.0));
    flexMSHList->setColWidth(0, code);
    flexMSHList->setColWidth(1, 4 * code);
}

void frmDispenser::choose()
{
    if (!cmdOK->isEnabled() || flexMSHList->row() < 1)
        return;
    Code = flexMSHList->text(flexMSHList->row(), 0);
    Employeename = flexMSHList->text(flexMSHList->row(), 1);
    accept();
}

void frmDispenser::reject()
{
    // Code and Employeename keep their values between openings; without this a cancelled picker
    // would return the earlier choice.
    Code.clear();
    Employeename.clear();
    inv::Form::reject();
}

void frmDispenser::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double-click that no child widget takes arrives here and chooses the grid's current row as
    // well.
    choose();
    inv::Form::mouseDoubleClickEvent(event);
}

bool frmDispenser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtSearch) {
        if (event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, txtSearch, &QLineEdit::selectAll);  // after a click has placed the caret
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down
            && flexMSHList->isEnabled()) {
            flexMSHList->setFocus();
            return true;
        }
    } else if (watched == flexMSHList) {
        // Entering the grid on its first row sets the latch, so the very next Up goes back to the
        // search box.
        if (event->type() == QEvent::FocusIn && flexMSHList->row() == 1)
            latch = 1;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                choose();
                return true;
            }
            // The filter sees the key before the grid moves. From row 2 with latch 0, the first Up
            // moves to row 1, the second sets the latch, and the third clears it and moves the
            // focus to the search box.
            if (key == Qt::Key_Up || key == Qt::Key_PageUp) {
                if (latch == 1) {
                    latch = 0;
                    if (flexMSHList->row() == 1) {
                        txtSearch->setFocus();
                        return true;
                    }
                } else if (flexMSHList->row() == 1) {
                    latch = 1;
                }
            }
        }
    }
    return inv::Form::eventFilter(watched, event);
}
