/*
 * Holds each thread at a semaphore until the last one has been created, so that the work overlaps,
 * and gathers their errors under a mutex.
 */
#include "common/concurrent.h"

#include "platform/apperror.h"

#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <memory>
#include <vector>

namespace testconcurrent {

QStringList runAtOnce(int count, const std::function<void(int)> &work)
{
    QStringList errors;
    QMutex lock;
    QSemaphore start;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int n = 0; n < count; ++n) {
        threads.emplace_back(QThread::create([&, n] {
            start.acquire();
            try {
                work(n);
            } catch (const inv::AppError &e) {
                QMutexLocker hold(&lock);
                errors << e.description();
            }
        }));
        threads.back()->start();
    }
    start.release(count);
    // The threads use errors, lock and start by reference, so they must end before this function
    // returns.
    for (auto &t : threads)
        t->wait();
    return errors;
}

}  // namespace testconcurrent
