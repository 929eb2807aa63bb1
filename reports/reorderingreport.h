#pragma once
// The rows of the reordering report (tbInvRptForOrder): the location's
// items of the ticked classifications with the for-order figures the chart
// shows (fororder::forOrderFigures) and the packs to order by the buffer
// rule, so report and chart agree. Replaces the session's rows in one
// transaction; raises AppError.
//
//   reports::fillReorderingReport(db, session, "19", {"1", "4"});

#include "platform/db/db.h"

#include <QStringList>

namespace reports {

void fillReorderingReport(inv::Db &db, const QString &session, const QString &locationId,
                          const QStringList &classificationIds);

}  // namespace reports
