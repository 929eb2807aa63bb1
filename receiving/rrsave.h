#pragma once
// The save of a receiving report (receipt.h), in one transaction:
//
//   receiving::Receipt r = ...;
//   receiving::saveReceipt(db, r, {user, site().marksOrderLinesBySequence});  // r.recordNumber is set; throws AppError
//
// It refuses a location the saving user does not have
// (app/userlocations.h) and checks every kept line's values first
// (platform/kit/linecells.h), then stores: the header (a new report
// numbered by nextCode, or the stored one claimed and updated: one posted
// or deleted meanwhile is refused), the
// release of every order line the stored report held that its new lines do
// not, the lines, the pending transfer and kit rows (replaced), and the
// hold of each kept line's order line (purchasing/orderlists.h says which
// lines are open for receiving; inv::OrderStatus::Held marks them).
//
// The release of an order line the stored report or a dropped line held
// and no kept line holds puts it back to 'B' while earlier receipts left
// packs owed, else 'U' (rrprocedures.h, markOrderLine). The hold 'X' of
// each kept line's order line goes by item on the header's and the lines'
// own orders (so on a "MULTIPLE" report through each line's own order);
// where the site tells order lines apart by sequence
// (PostingContext::marksOrderLinesBySequence), by the line's own sequence.
// A correction names the posted report it corrects by record number; the
// save takes that report's RR number, keeps the time it was first saved,
// and stores quantities and costs negative whatever their sign (they may
// be 0); any other quantity is above 0.
// "Multiple PO" on a new report: the number "MULTIPLE" + n, n from the
// "MPO" counter inside the saving transaction (its first number steps
// over those stored before the counter existed), in both MultiPORecNum
// and the order number.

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
