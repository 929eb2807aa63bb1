/*
 * Recognises the Ctrl+Tab presses that leave a grid, and their direction.
 */
#include "platform/kit/gridfocus.h"

#include <QKeyEvent>

namespace inv {

bool isLeaveGridKey(const QKeyEvent *key, bool &forward)
{
    if (!(key->modifiers() & Qt::ControlModifier) || (key->modifiers() & Qt::AltModifier))
        return false;
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
        return false;
    // Backward may arrive as Key_Backtab or as Key_Tab with Shift.
    forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
    return true;
}

}  // namespace inv
