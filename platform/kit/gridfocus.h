#pragma once
// How the keyboard takes the focus out of a grid. The line grid, typed into,
// takes Tab and Shift+Tab cell to cell and leaves after its last shown cell
// (before its first); the list grid, only read, is one stop of the Tab
// order: Tab and Shift+Tab leave it at once and the arrows move inside it.
// Ctrl+Tab and Ctrl+Shift+Tab leave either at once, wherever its cursor is. So a
// screen that sends the cursor back from a cell it does not want entered (a
// cost with no quantity, say) cannot hold the focus in its grid. Leaving
// goes where Tab goes from any control: the next control of the window's
// (or child window's) tab order, through QWidget::focusNextPrevChild.
// In a child window of the main window Ctrl+Tab stays the main window's
// switch to the next child window, as in every such program; Tab past the
// last cell still leaves the grid there.
//
//   bool forward = true;
//   if (inv::isLeaveGridKey(key, forward))
//       leave(forward);

class QKeyEvent;

namespace inv {

// Ctrl+Tab (forward) or Ctrl+Shift+Tab (backward); `forward` tells which.
bool isLeaveGridKey(const QKeyEvent *key, bool &forward);

}  // namespace inv
