#include "platform/db/transaction.h"

#include <QCursor>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QThread>

namespace inv::detail {

void pauseBeforeRetry(int attempt)
{
    QThread::msleep(QRandomGenerator::global()->bounded(1, 5 + 10 * attempt));
}

bool worthAnotherTry(const Db &db, const AppError &e)
{
    // SQLite's busy wait has already waited its whole time for the lock.
    if (db.engine() == Engine::SQLite && e.kind() == ErrorKind::LockTimeout)
        return false;
    return e.isRetryable();
}

BusyPointer::BusyPointer(bool wanted)
{
    const auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!wanted || !app || QThread::currentThread() != app->thread())
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    shown = true;
}

BusyPointer::~BusyPointer()
{
    if (shown)
        QGuiApplication::restoreOverrideCursor();
}

}  // namespace inv::detail
