/*
 * Provokes and classifies database failures; anything but an AppError passes through kindOf to the
 * caller.
 */
#include "common/dbfailures.h"

namespace dbfailures {

int sayings(inv::Db &db) { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvSaying")).toInt(); }

qint64 backendPid(inv::Db &db) { return db.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong(); }

void endSession(const inv::ConnectionSpec &spec, qint64 pid)
{
    // A separate connection, so that the session being ended is not the one running the statement.
    inv::Db admin = inv::Db::open(spec);
    admin.scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
}

inv::ErrorKind kindOf(const std::function<void()> &work)
{
    try {
        work();
    } catch (const inv::AppError &e) {
        return e.kind();
    }
    return inv::ErrorKind::Other;
}

}  // namespace dbfailures
