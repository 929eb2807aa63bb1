/*
 * Decides whether and when failed work is retried, ends a save whose claim changed no row, and
 * swaps a session's report rows. The retry loop asks worthAnotherTry first and reaches
 * pauseBeforeRetry only when another attempt follows.
 */
#include "platform/db/transaction.h"

#include "platform/db/workrows.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QThread>
#include <cstdlib>

namespace inv::detail {

void pauseBeforeRetry(int attempt)
{
    // The upper bound is exclusive: 1 to 14 ms after attempt 1, 1 to 44 ms after attempt 4.
    QThread::msleep(QRandomGenerator::global()->bounded(1, 5 + 10 * attempt));
}

bool worthAnotherTry(const Db &db, const AppError &e)
{
    // SQLite's busy wait has already waited its whole time for the lock.
    if (db.engine() == Engine::SQLite && e.kind() == ErrorKind::LockTimeout)
        return false;
    return e.isRetryable();
}

bool showsBusyPointer()
{
    // The cast gives null when the application object is not a GUI one, and the answer is then
    // false.
    const auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

}  // namespace inv::detail

namespace inv {

void refuseUnclaimed(Db &db, const QString &table, qint32 recordNumber, const QString &closedText)
{
    // A row that is found has one column, a missing one has none.
    const bool stored = db.queryRow(QStringLiteral("SELECT RecordNumber FROM %1 WHERE RecordNumber = ?").arg(table),
                                    {recordNumber})
                            .columnCount() > 0;
    throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("Save"),
                   stored ? closedText
                          : QStringLiteral("This document was deleted on another workstation; nothing was saved."));
}

void refillWorkRows(Db &db, const QString &table, const QString &session, const std::function<int()> &insert)
{
    runInTransaction(db, [&] {
        workRowsOnlyTransaction(db);
        noteWorkRowsFill(db, session);
        const int removed = db.exec(QStringLiteral("DELETE FROM %1 WHERE SessionKey = ?").arg(table), {session});
        // Must follow the delete, which would otherwise take the new rows too; a retry calls it
        // again.
        const int added = insert();
        refreshStatistics(db, table, std::abs(added - removed));
    });
}

}  // namespace inv
