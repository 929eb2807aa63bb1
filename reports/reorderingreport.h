#pragma once
// The rows of the reports of packs to order (tbInvRptForOrder): a
// location's items with the for-order figures the chart shows
// (fororder::forOrderFigures), so report and chart agree. Each fill
// replaces the session's rows in one transaction; raises AppError.
//
// fillReorderingReport: the items of the ticked classifications, their
// packs by the buffer rule (the daily reordering report).
// fillForOrderReport: every item kept at the location, its packs as the
// chart's (fororder::chartPacks under the site and ROPScheme).
//
//   reports::fillReorderingReport(db, session, "19", {"1", "4"});
//   reports::fillForOrderReport(db, session, "19");

#include "platform/db/db.h"

#include <QStringList>

namespace reports {

void fillReorderingReport(inv::Db &db, const QString &session, const QString &locationId,
                          const QStringList &classificationIds);

void fillForOrderReport(inv::Db &db, const QString &session, const QString &locationId);

}  // namespace reports
