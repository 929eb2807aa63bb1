#pragma once
// Posting of receiving reports ("PU") and returns ("RS"), and the work that
// follows a posted receipt. A posting is one transaction, in one order:
//
//   1. the claim: Status 'P' where it is still empty; no row refuses it
//      (already posted elsewhere, or the document is gone);
//   2. the locks: a return's invoice, its lines checked against what the
//      invoice has left to return (returnlimit.h: over it refuses); the
//      item-master rows ("PU") in item order; then the item-at-location
//      rows in (location, item) order;
//   3. "PU" without correction: the item-master costs and the location's
//      average, while OnHand is still the balance before;
//   4. one stock movement per line, in the document's order, at server time
//      ("PU": price statuses 'N');
//   5. "PU": the order headers locked in record-number order, the order
//      lines received, then each order's status from its lines;
//   6. "PU" without correction: the report's number, last, so that its
//      counter row is held briefly.
// A failure anywhere keeps nothing: the document stays pending.
//
//   const PostOutcome o = receiving::postDocument(db, record, {user, client});
//
// After a posted receipt each conversion into a transfer code and the kit
// breakdown run in transactions of their own, each marked 'P' with it.

#include "platform/db/db.h"

namespace receiving {

struct PostingContext {
    QString userId;       // EmployeeCode of the signed-in user
    QString clientName;   // the site (NAFU marks order lines by sequence)
};

enum class PostOutcome { Posted, AlreadyPosted, Gone };

// The refusal of a posting, save or delete of a document posted meanwhile.
inline const QString AlreadyPosted = QStringLiteral("The selected RR has already been posted.");

// Posts the pending document in one transaction (see above).
PostOutcome postDocument(inv::Db &db, qint32 recordNumber, const PostingContext &context);

// The screen's posting: the status pre-check, the confirmation, the posting,
// its refusal "The selected RR has already been posted." ("Message") or the
// error's text. True when this call posted the document.
bool PostDocument(inv::Db &db, qint32 recordNumber, const PostingContext &context);

// Deletes a pending document in one transaction: its order lines released,
// header, lines and pending kit and transfer rows removed. A document posted
// meanwhile is refused with "The selected RR has already been posted.".
void deleteDocument(inv::Db &db, qint32 recordNumber, const PostingContext &context);

// One conversion of a received item into its transfer code, with its row
// marked 'P', in its own transaction; false (and its text shown) on failure.
bool SaveStock(inv::Db &db, const QString &sourceItem, const QString &receivingItem, const QString &sourceLocation,
               const QString &documentNo, const QString &transDate, double qtyTransferred, double qtyReceived,
               double aveCostSource, double aveCostRec, double listCostSource, double listCostRec, const QString &userId);

// After "Do you want to directly convert the delivery into pieces?": every
// pending conversion of the report, each on its own; "Items transferred
// successfully!" ("MESSAGE") when all went through.
void ConvertTransferItems(inv::Db &db, qint32 recordNumber);

// The report's pending kits broken down, marked 'P' with it in one
// transaction; a kit breaks down once. False (its text shown) on failure.
bool SaveKit(inv::Db &db, qint32 recordNumber);

// The work after a posted receipt: conversions, kit question, user log and
// print question, as the list runs them.
void afterPostedReceipt(inv::Db &db, qint32 recordNumber, const QString &documentNo);

}  // namespace receiving
