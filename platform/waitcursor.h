#pragma once
// The hourglass pointer for the life of a scope: restored on every way out,
// failures included.

#include <QCursor>
#include <QGuiApplication>

namespace inv {

class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

}  // namespace inv
