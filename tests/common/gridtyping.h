#pragma once
// Types into a grid-entry cell as a person does: the cell made current, the
// text typed key by key (the first key opens the cell's editor), then Enter.

#include <QString>

namespace inv {
class GridEntry;
}

namespace gridtyping {

void typeIntoCell(inv::GridEntry *grid, int row, int col, const QString &text);

}  // namespace gridtyping
