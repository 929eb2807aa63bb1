#pragma once
// The keyboard all day, on the document fixture with a user holding every
// right: the main window opened as he opens it, and the walk through a
// screen the main window opens: Tab through every control and back with
// Shift+Tab, the window's access keys, Escape, and a second opening that
// starts clean after the first was left mid-work. The walk's rows are the
// screens of menus of the menu bar, so that its programs share them out.
//
//   void walk_data() { keywalk::addWalkRows({"mnuReports"}, {}, "mnuInventoryReport"); }
//   void walk() { keywalk::walkRow(); }

#include "app/frmInvMain.h"
#include "platform/db/db.h"

#include <QStringList>
#include <memory>

class QLineEdit;
class QWidget;

namespace keywalk {

// The user's main window, loaded and active, the right `withheld` taken
// away; nullptr when the sign-in or the activation failed.
std::unique_ptr<frmInvMain> openMainWindow(inv::Db &db, const QString &withheld = {});

QString nameOf(const QWidget *w);
// Whether `w` is the window or inside it.
bool inside(const QWidget *window, const QWidget *w);
// The shown text box of the screen by its name; nullptr when none is shown.
QLineEdit *shownBox(QWidget *screen, const QString &name);

// The columns engine, item, sharedLetters and escapeCloses, and a row on
// each engine for every screen an item of the menu bar's menus `menus`
// opens (a screen opened by several items belongs to the first command),
// from the item `from` up to the item `until`, in the menus' order.
void addWalkRows(const QStringList &menus, const QString &from = {}, const QString &until = {});
// Walks the screen of the running row, opened twice.
void walkRow();

}  // namespace keywalk
