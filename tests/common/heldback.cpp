/*
 * Runs two pieces of work against each other on separate connections, with a third connection
 * watching on PostgreSQL. The semaphore makes the caller wait until the second connection is open,
 * and the polling loop then delays the commit until that session waits on a lock, ends or the time
 * limit passes.
 */
#include "common/heldback.h"
#include "common/waits.h"

#include <QDeadlineTimer>
#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <memory>

namespace testheld {

QString heldBack(const inv::ConnectionSpec &spec, const std::function<void(inv::Db &)> &hold,
                 const std::function<void(inv::Db &)> &work)
{
    const bool postgres = spec.engine == inv::Engine::PostgreSQL;
    inv::Db holder = inv::Db::open(spec);
    inv::Db observer = postgres ? inv::Db::open(spec) : inv::Db();
    inv::Transaction held(holder);
    hold(holder);

    QString error;
    qint64 session = 0;
    std::atomic<bool> ended = false;
    QSemaphore opened;
    std::unique_ptr<QThread> other(QThread::create([&] {
        bool signalled = false;
        try {
            inv::Db mine = inv::Db::open(spec);
            if (postgres)
                session = mine.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            opened.release();
            signalled = true;
            work(mine);
        } catch (const inv::AppError &e) {
            error = e.description();
        }
        ended = true;
        // A failure before the first release must still wake the caller, which would otherwise
        // block in acquire for good.
        if (!signalled)
            opened.release();
    }));
    other->start();
    opened.acquire();
    // A wait on a row lock shows in the session's wait event.
    const QDeadlineTimer deadline(testwait::CeilingMs);
    while (postgres && !ended && !deadline.hasExpired() &&
           observer.scalar(QStringLiteral("SELECT wait_event_type FROM pg_stat_activity WHERE pid = ?"), {session}).toString() !=
               QLatin1String("Lock"))
        QThread::msleep(2);
    held.commit();
    // The error text is read only after the thread has ended.
    other->wait();
    return error;
}

}  // namespace testheld
