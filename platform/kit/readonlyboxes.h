#pragma once
// Read-only boxes (a looked-up name, a cost the program works out) show a
// value and take no typing: Tab and Enter pass them by, as they pass a
// label. A click still puts the cursor in one, to select its text and copy
// it. A box made read-only or editable later follows at once.
//
//   inv::skipReadOnlyBoxes(this);   // in the screen's constructor

class QWidget;

namespace inv {

void skipReadOnlyBoxes(QWidget *scope);

}  // namespace inv
