#pragma once
// The pieces the two-grid pickers share (a list of documents over the lines
// of the chosen one, "Select" and "Close" under them): their layout and the
// selection colours that follow the current cell.

#include <QList>
#include <functional>

class QObject;
class QPushButton;
class QWidget;
namespace inv {
class ListGrid;
}

namespace pickergrids {

// Whether the grid shows a row of data (its whole result is not read for it).
bool hasDataRow(const inv::ListGrid *grid);

// The current cell in the selection colours, only on a grid with rows.
void showCurrentCell(inv::ListGrid *grid, bool focused);

// The frames one above the other, `select` (bold) and `close` at the right
// under them; the dialog as large as its content.
void layOut(QWidget *dialog, const QList<QWidget *> &frames, QPushButton *select, QPushButton *close);

// Keeps each grid's current cell in the selection colours and the cell left
// behind plain; `moved` runs after a move to a row of data of `grid`.
void followCurrentCell(QObject *context, const QList<inv::ListGrid *> &grids,
                       const std::function<void(inv::ListGrid *)> &moved);

}  // namespace pickergrids
