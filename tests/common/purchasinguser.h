#pragma once
// The requisition and order screens as a person meets them: the purchasing
// fixture of requisitionseed with a signed-in clerk who orders for the
// pharmacy, and the small tools of a test that clicks and types.
//
//   TESTDB_OPEN(db);
//   QVERIFY(purchasinguser::seed(db));
//   purchasinguser::Answers answers({{"Are you sure the entries are correct?", QMessageBox::Yes}});
//   const auto main = purchasinguser::mainWindow("mnuPO");

#include "platform/db/db.h"
#include "platform/msgbox.h"

#include <QHash>
#include <QStringList>
#include <QWidget>
#include <memory>

class frmInvMain;
namespace inv {
class GridEntry;
}

namespace purchasinguser {

// requisitionseed's requisitions and orders, item codes made numbers as the
// item look-up takes them (PLAIN1 10001, B1A 10002, B1B 10003, B2A 10004,
// PLAIN2 10005, OTH 10006, B1C 10007), each in boxes (BOX) at its own list
// cost (10001 12.5, 10002 20, 10003 30, 10004 40, 10005 7, 10006 2, 10007 25),
// the clerk U1 (ANA CRUZ) signed in, holding the requisition and order
// rights, with the pharmacy "10" as its location
// and the workstation's, and the site `site`. False when the sign-in failed.
bool seed(inv::Db &db, const QString &site = {});
// Signs the clerk out and undoes the program-wide settings seed made.
void reset();

// Answers each message box by its text (Ok, or No for a question, when the
// text is not listed) and keeps every text shown.
class Answers {
public:
    explicit Answers(QHash<QString, QMessageBox::StandardButton> byText = {});
    ~Answers();
    QStringList texts;
    QHash<QString, QMessageBox::StandardButton> byText;
};

// Types `typed` into the grid's cell and presses Enter as a person does,
// and checks its refusal: `message` and nothing else shown, the cell's text
// kept, the editor left open for the correction; then drops the edit with
// Escape.
void verifyRefused(inv::GridEntry *grid, int row, int col, const QString &typed, const QString &message, Answers &answers);

template <class T = QWidget>
T *child(const QWidget *w, const char *name)
{
    return w->findChild<T *>(QLatin1String(name));
}

// Makes `window` the active window again, as the desktop does when a
// dialog opened over it closes (keys and mnemonics go to the active one).
void activate(QWidget *window);

// The main window, shown and active, with the menu item `item` run (none
// when empty) as openFromMenu runs it.
std::unique_ptr<frmInvMain> mainWindow(const QString &item = {});

// Runs the menu item as choosing it does and makes the main window active
// again, so the window it opened takes its activation (a list fills then).
void openFromMenu(frmInvMain &main, const QString &item);

// The texts of column `col` of the grid's lines.
QStringList column(const inv::GridEntry *grid, int col);

}  // namespace purchasinguser
