/*
 * Lays out a picker dialog and repaints its grids as the current cell moves. followCurrentCell
 * ties each grid's selection model to showCurrentCell and to the caller's handler, so a caller can
 * load dependent lines after a move; hasDataRow keeps both from running on an empty grid.
 */
#include "app/pickergrids.h"

#include "app/combos.h"
#include "platform/kit/listgrid.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pickergrids {

bool hasDataRow(const inv::ListGrid *grid) { return grid->gridModel()->hasLine(0); }

void showCurrentCell(inv::ListGrid *grid, bool focused)
{
    if (hasDataRow(grid) && grid->currentIndex().isValid())
        modInventory::SetGridSelectionColors(grid, grid->row(), grid->col(), focused);
}

void layOut(QWidget *dialog, const QList<QWidget *> &frames, QPushButton *select, QPushButton *close)
{
    QFont bold = select->font();
    bold.setBold(true);
    select->setFont(bold);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {select, close}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(130);
        buttons->addWidget(b);
    }
    auto *layout = new QVBoxLayout(dialog);
    for (QWidget *frame : frames)
        layout->addWidget(frame);
    layout->addLayout(buttons);
    // The dialog keeps to its content's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void followCurrentCell(QObject *context, const QList<inv::ListGrid *> &grids,
                       const std::function<void(inv::ListGrid *)> &moved)
{
    for (inv::ListGrid *grid : grids)
        QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, context,
                         [grid, moved](const QModelIndex &current, const QModelIndex &previous) {
                             // The selection model counts data rows from 0 while the grid counts
                             // its fixed rows too: with one fixed row, model row 2 is grid row 3.
                             // The column test skips a cell whose column went away when the grid
                             // was refilled.
                             if (previous.isValid() && hasDataRow(grid) && previous.column() < grid->cols())
                                 modInventory::SetGridSelectionColors(grid, previous.row() + grid->fixedRows(),
                                                                      previous.column(), false);
                             if (!current.isValid())
                                 return;
                             showCurrentCell(grid, true);
                             if (hasDataRow(grid))
                                 moved(grid);
                         });
}

}  // namespace pickergrids
