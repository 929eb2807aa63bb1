/*
 * Drives the main window and its text boxes through focus and simulated keys, so the widgets' own
 * input handling runs.
 */
#include "common/asuser.h"

#include "app/frmInvMain.h"
#include "common/waits.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace asuser {

bool activate(QWidget &window) { return testwait::active(&window); }

bool runFromMenu(frmInvMain &main, const char *item)
{
    if (!activate(main))
        return false;
    main.RunCommand(QLatin1String(item));
    return true;
}

void typeOver(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    // Typing an empty text sends no keys and would leave the old contents selected, so Delete
    // clears them.
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
}

void typeAndLeave(QLineEdit *box, const QString &text)
{
    typeOver(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

}  // namespace asuser
