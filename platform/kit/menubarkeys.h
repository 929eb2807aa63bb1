#pragma once
// The menu bar's keys as the platform gives them: Alt pressed and released
// alone, or F10, puts the menu bar in keyboard mode from wherever the focus
// is in its window (a child window, a list, an editor): the first menu is
// highlighted and takes the keys, the arrows move along the bar, Enter (or
// Down) opens the highlighted menu, a menu's letter opens it, and Escape
// leaves, the focus going back where it was. Alt with a letter stays the
// focused window's own access key first, then the menu's; a modal dialog
// or an open menu keeps its keys.
//
//   inv::giveMenuBarItsKeys(menuBar());   // in the main window's constructor

class QMenuBar;

namespace inv {

void giveMenuBarItsKeys(QMenuBar *bar);

}  // namespace inv
