#pragma once
// Posting of receiving reports ("PU") and returns ("RS"), and the work that
// follows a posted receipt. A posting is one transaction, in one order:
//
//   1. the claim: Status 'P' where it is still empty; no row refuses it
//      (already posted elsewhere, or the document is gone), and so does a
//      location the posting user does not have (app/userlocations.h,
//      answered by the claim itself);
//   2. the locks: a return's invoice, its lines checked against what the
//      invoice has left to return (returnlimit.h: over it refuses); the
//      item-master rows ("PU") in item order; then the item-at-location
//      rows in (location, item) order; in the same statement ("PU") a line
//      whose item its location does not keep (inv::notKeptMessage, refused
//      whatever the location, as the entry refuses it) refuses it, then,
//      without correction, one whose list cost or net cost is below 0
//      (InvalidNetCost, receipt.h);
//   3. "PU" without correction: the item-master costs, then the location's
//      average with the items' price statuses 'N' (a new selling price may
//      be proposed, products/priceupdate.h), while OnHand is still the
//      balance before (rrprocedures.h, applyReceiptCosts);
//   4. one stock movement per line, in the document's order, at server time:
//      a receipt in pieces (inv::pieces of packs and packing) into OnHand
//      (ADSStock for a line marked ADS), a return out in pieces; then, for
//      a "PU" correction, its items' price statuses 'N';
//   5. "PU": the order headers locked in record-number order, the order
//      lines received, then each order's status from its lines;
//   6. "PU" without correction: the report's number, last, so that its
//      counter row is held briefly.
// A failure anywhere keeps nothing: the document stays pending.
//
//   const PostOutcome o = receiving::postDocument(db, record, {user, site().marksOrderLinesBySequence});
//
// After a posted receipt each conversion into a transfer code and the kit
// breakdown run in transactions of their own, each marked 'P' with it; both
// post "WD" out and "RT" in at the same location. A correction converts
// nothing and breaks down no kit: its save records neither.
// Nothing here asks or shows: the list's questions, messages and print are
// in postingprompts.h.

#include "platform/db/db.h"
#include "receiving/rrprocedures.h"

#include <QDateTime>

#include <functional>

namespace receiving {

struct PostingContext {
    QString userId;  // EmployeeCode of the signed-in user
    // The site tells order lines apart by sequence
    // (SiteProfile::marksOrderLinesBySequence): the save holds and releases
    // the order line of each line's own sequence.
    bool marksOrderLinesBySequence = false;
    // The card lines' date. Every list dates them at the server's time of
    // posting; the advance posting list by the document's transaction date,
    // unless that date is `serverDate` (the server's time the program
    // holds) to the second, when they take the server's time as well.
    enum class CardDating { ServerTime, DocumentDate } cardDating = CardDating::ServerTime;
    QDateTime serverDate{};
};

enum class PostOutcome { Posted, AlreadyPosted, Gone };

// The refusal of a posting, save or delete of a document posted meanwhile.
inline const QString AlreadyPosted = QStringLiteral("The selected RR has already been posted.");

// Posts the pending document in one transaction (see above).
PostOutcome postDocument(inv::Db &db, qint32 recordNumber, const PostingContext &context);

// Whether the document is posted (a missing one is not).
bool isPosted(inv::Db &db, qint32 recordNumber);

// Deletes a pending document in one transaction: its order lines released,
// header, lines and pending kit and transfer rows removed. A document posted
// meanwhile is refused with "The selected RR has already been posted.".
void deleteDocument(inv::Db &db, qint32 recordNumber, const PostingContext &context);

// What waits after a posted receipt: conversions into transfer codes, and
// kits to break down.
bool hasPendingConversions(inv::Db &db, qint32 recordNumber);
bool hasPendingKits(inv::Db &db, qint32 recordNumber);

// One pending conversion of the report (rrprocedures.h) carried out, its
// row marked 'P' with it, in a transaction of its own.
void convertPendingItem(inv::Db &db, qint32 recordNumber, const TransferConversion &conversion);

// The report's pending kits broken down, marked 'P' with it in one
// transaction; a kit breaks down once.
void breakDownKits(inv::Db &db, qint32 recordNumber);

// Test seam: while it lives, `before` runs just before each time the
// posting reaches `step` (inside its transaction), to pause it or make it
// fail there.
enum class PostingStep { Costs, OrderLines, ReportNumber, Conversion };
class PostingStepHook {
public:
    PostingStepHook(PostingStep step, std::function<void()> before);
    ~PostingStepHook();
    PostingStepHook(const PostingStepHook &) = delete;
    PostingStepHook &operator=(const PostingStepHook &) = delete;

private:
    PostingStep step;
};

}  // namespace receiving
