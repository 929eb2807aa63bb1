#pragma once
// The rows of the master inventory lists, one statement for any number of
// locations: the one-location procedure sp_Inv_InsertMasterInventoryList and
// the consolidated list over ticked locations both write them.
//
//   insertMasterInventoryList(db, session, {"19", "20"}, QDate(2012, 2, 1), QDate(2012, 2, 29));

#include "platform/db/db.h"

namespace inv {

// Adds to tbInvRptMasterInvList, under `sessionKey`, one row per active item
// (ItemStatus 0 or Null) of each location: OnHand (0 when Null) and
// QuantityOut, the sales ("PH", "CS") plus withdrawals ("WD") less credits
// ("PC", "CC") of its stock-card lines dated from `first` to `last`, whole
// days; QuantityOut is Null for an item without such lines. Rows already
// there are left alone: the caller clears its session first.
void insertMasterInventoryList(Db &db, const QString &sessionKey, const QStringList &locationIds,
                               const QDate &first, const QDate &last);

}  // namespace inv
