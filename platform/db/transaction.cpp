#include "platform/db/transaction.h"

#include <QRandomGenerator>
#include <QThread>

namespace inv::detail {

void pauseBeforeRetry(int attempt)
{
    QThread::msleep(QRandomGenerator::global()->bounded(1, 5 + 10 * attempt));
}

}  // namespace inv::detail
