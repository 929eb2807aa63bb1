#pragma once
// The save of a receiving report (receipt.h), in one transaction:
//
//   receiving::Receipt r = ...;
//   receiving::saveReceipt(db, r, {user, site().marksOrderLinesBySequence});  // r.recordNumber is set; throws AppError
//
// It checks every kept line's values first (platform/kit/linecells.h), then
// stores: the header (a new report numbered by nextCode, or the stored one
// claimed and updated: one posted or deleted meanwhile is refused), the
// release of every order line the stored report held that its new lines do
// not, the lines, the pending transfer and kit rows (replaced), and the
// hold of each kept line's order line (purchasing/orderlists.h says which
// lines are open for receiving; inv::OrderStatus::Held marks them).

#include "platform/db/db.h"
#include "receiving/receipt.h"
#include "receiving/rrposting.h"

namespace receiving {

// The number a multiple-order report saved now would get, for showing
// before the save; the save takes the number itself.
int upcomingMultipleOrderNumber(inv::Db &db);

// The next record number of the one sequence receiving reports and returns
// share (the highest plus one); inside the saving transaction.
qint32 nextRecordNumber(inv::Db &db);

// Saves in one transaction (its own, or the caller's when one is open);
// throws AppError with the refusal or the database's text. On success
// sets the receipt's recordNumber and, for a new multiple-order report,
// its poNumber.
void saveReceipt(inv::Db &db, Receipt &receipt, const PostingContext &context);

}  // namespace receiving
