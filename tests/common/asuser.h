#pragma once
// Screens worked as a person works them from the main window: the window
// shown and active (again after a modal dialog too, as the window manager
// would make it), a menu item run, controls found by name, a box typed into
// and left with Tab.
//
//   frmInvMain main;
//   QVERIFY(asuser::runFromMenu(main, "mnuPO"));
//   asuser::control<QPushButton>(inv::form("frmPOHeader"), "cmdOptions_0")->click();
//   asuser::typeAndLeave(txtMarkupIn, "40");

#include <QString>
#include <QWidget>

class QLineEdit;
class frmInvMain;

namespace asuser {

// Shows the window and makes it the active one; false when it does not become active.
bool activate(QWidget &window);
// The main window shown and active, then `item` run as its menu runs it.
bool runFromMenu(frmInvMain &main, const char *item);
// Types `text` over what the box holds (an empty text clears it); the focus stays there.
void typeOver(QLineEdit *box, const QString &text);
// Types `text` over what the box holds (an empty text clears it), then leaves it with Tab.
void typeAndLeave(QLineEdit *box, const QString &text);

// The control of the screen by its name; a missing one ends the test program.
template <class T = QWidget>
T *control(const QWidget *screen, const char *name)
{
    T *w = screen->findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("%s has no control %s", qPrintable(screen->objectName()), name);
    return w;
}

}  // namespace asuser
