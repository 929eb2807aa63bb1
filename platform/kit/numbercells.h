#pragma once
// The number cells of an entry grid, checked as each edit is committed: the
// typed text must be one number from 0 to the largest the column holds. A
// refusal names the column by its heading, the text and the range
// ("Units: "-5" is not taken. Type a number from 0 to 99,999.") and keeps
// the editor open for the correction; an empty cell passes.
//
//   inv::checkNumberCells(geList, {{Units, 99999}, {Cost, inv::LargestAmount}, {Discount, 100}});
//
// A screen with a ValidateEdit handler of its own asks first, so a refused
// text changes nothing else:
//   if (!inv::numberCellTaken(grid, largest)) { cancel = true; return; }

#include <QHash>
#include <QString>

namespace inv {

class GridEntry;

// The largest quantity and amount a cell takes: ten and twelve digits.
constexpr double LargestQuantity = 9999999999.0;
constexpr double LargestAmount = 999999999999.0;

// The checked columns and the largest value each takes.
using NumberCells = QHash<int, double>;

// True when the text being committed in the grid's current cell is taken
// (or its column is not checked); otherwise shows the refusal.
bool numberCellTaken(const GridEntry *grid, const NumberCells &largest);
// Refuses, on the grid's ValidateEdit, what numberCellTaken refuses.
void checkNumberCells(GridEntry *grid, const NumberCells &largest);

}  // namespace inv
