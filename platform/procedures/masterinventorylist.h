#pragma once
// The rows of the master inventory lists, one statement for any number of
// locations: the one-location procedure sp_Inv_InsertMasterInventoryList and
// the consolidated list over ticked locations both write them.
//
//   insertMasterInventoryList(db, session, {"19", "20"}, QDate(2012, 2, 1), QDate(2012, 2, 29));

#include "platform/db/db.h"

namespace inv {

// What left a location by its stock-card lines ("PH", "CS", "WD" out,
// "PC", "CC" back): the lines' quantities summed once, credits negative.
inline const QString masterListQuantityOut =
    QStringLiteral("SUM(CASE WHEN SummaryCode IN ('PC', 'CC') THEN -Quantity ELSE Quantity END)");
// PostgreSQL's sort memory (MB) for the fills, for their transaction: a
// month of fifty locations' lines grouped by location and item fits, where
// the server's usual 4 MB spills the grouping to disk.
constexpr int masterListSortMemory = 32;

// Adds to tbInvRptMasterInvList, under `sessionKey`, one row per active item
// (ItemStatus 0 or Null) of each location: OnHand (0 when Null) and
// QuantityOut, the sales ("PH", "CS") plus withdrawals ("WD") less credits
// ("PC", "CC") of its stock-card lines dated from `first` to `last`, whole
// days; QuantityOut is Null for an item without such lines. Rows already
// there are left alone: the caller clears its session first. Gives the
// number of rows added.
int insertMasterInventoryList(Db &db, const QString &sessionKey, const QStringList &locationIds,
                               const QDate &first, const QDate &last);

}  // namespace inv
