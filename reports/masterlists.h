#pragma once
// The rows of the master inventory lists (tbInvRptMasterInvList) and the
// posted mark. Each fill replaces the rows of one session (one
// workstation) and leaves every other session's alone; it raises AppError
// and runs inside the caller's transaction when there is one. Periods are
// half-open: `start` up to, not including, `end`.
//
//   runInTransaction(db, [&] { reports::fillMasterList(db, session, "19", start, end); });

#include "platform/db/db.h"

#include <QDate>
#include <QString>

namespace reports {

// The location's active items with their balance and quantity out.
void fillMasterList(inv::Db &db, const QString &session, const QString &locationId, const QDate &start,
                    const QDate &end);
// The same for every special area (tbInvLocation.ConsolidatedArea = 1)
// together: one row per item, its figures summed over the areas, with an
// empty LocationID.
void consolidateSpecialAreas(inv::Db &db, const QString &session, const QDate &start, const QDate &end);
// The formulary list's rows: the location's items as fillMasterList gives
// them; the template takes those with a generic, by class.
void fillMasterListFormulary(inv::Db &db, const QString &session, const QString &locationId, const QDate &start,
                             const QDate &end);

// "POSTED" when a posted master inventory list of the location lies within
// the period (starts on or after its start, ends before its end), else "".
QString postedMark(inv::Db &db, const QString &locationId, const QDate &start, const QDate &end);

}  // namespace reports
