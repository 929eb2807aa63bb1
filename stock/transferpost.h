#pragma once
// The posting of a pending stock transfer, in one transaction, always in
// this order:
//
//   1. the claim: Status 'P' where it is still empty; no row refuses it
//      (posted elsewhere meanwhile, or the document is gone);
//   2. the header with its target's flags, and the lines in their order;
//      no line refuses it and keeps nothing; what is stored is held to the
//      save's rules (stock/transfersave.h: known locations, the target not
//      the source, the date window, no quantity of 0, none below 0 outside
//      a correction, no unit cost below 0) and
//      every item to a row at the source (ItemNotKept), whoever stored it;
//   3. every item-at-location row the conversions and the lines touch,
//      locked in key order (location, then item): first, when conversions
//      run, otherwise by the lines' own statement in step 5;
//   4. when the user chose so (not in a correction), each pending
//      conversion row of the document through the conversion service
//      (stock/conversion.h), marked 'P' with it;
//   5. one "WD" movement per line at the source (out of ADSStock for an
//      ADS line) and, for a warehouse or dispensing-area target, one "RT"
//      per line at the target (into OnHand), in one postMovements; a line
//      converted in step 4 is not posted again.
// A failure anywhere keeps nothing: the document stays pending; a source
// the posting user does not have is refused after the claim
// (app/userlocations.h).
//
//   const TransferPostOutcome o = stock::postTransferDocument(db, record, {user, convert, ServerDate});
//
// The posting date is the document's TransDate, or the server's time when
// TransDate equals the server date the workstation holds, to the second.
// A converted line leaves the source as its item and reaches a
// stock-keeping target as its transfer-code item, in pieces (quantity x
// the item's packing). Nothing here asks or shows: the list's questions,
// messages and print are in transferprompts.h.

#include "platform/db/db.h"
#include "platform/db/stockmovement.h"
#include "stock/conversion.h"

namespace stock {

struct TransferPostOptions {
    QString userId;                 // EmployeeCode of the signed-in user
    bool convertTagged = false;     // the user chose to convert the tagged lines
    QDateTime serverDate;           // the server date the workstation holds
};

enum class TransferPostOutcome { Posted, AlreadyPosted, Gone, NoLines };

TransferPostOutcome postTransferDocument(inv::Db &db, qint32 recordNumber, const TransferPostOptions &options);

// Whether the document has a line; whether it has conversion rows waiting
// (a correction converts nothing, so it has none).
bool transferHasLines(inv::Db &db, qint32 recordNumber);
bool hasPendingTaggedRows(inv::Db &db, qint32 recordNumber);

// One pending conversion row of a document, as the conversion takes it;
// `transDate` left empty and `documentNo` the record number.
struct TaggedRow {
    qint32 recordNumber = 0;
    Conversion conversion;
};
QVector<TaggedRow> pendingTaggedRows(inv::Db &db, qint32 recordNumber);
// The same rows as sp_Inv_GetWDTransDetails returns them: SourceItem,
// ReceivingItem, SourceLocation, DocumentNo, TransDate, QtyTransferred,
// QtyReceived (quantity x packing), AveCostSource, ListCostSource,
// ListCostRec, AveCostRec, UserID, TargetLocation. The source leaves at the
// line's unit cost; a piece is received at that cost over the packing.
inv::Rows pendingTaggedRowsTable(inv::Db &db, qint32 recordNumber);

// One conversion run and its row marked 'P' (a row already 'P' is not
// converted again: false).
bool convertTaggedRow(inv::Db &db, qint32 recordNumber, const Conversion &conversion);

// The stock movements of one side of a posted document: "WD" at the
// source, or "RT" at the target (none for a target that keeps no stock);
// with `skipConverted` a line marked convert is left out. `postingDate` empty: the server's time.
enum class TransferSide { Source, Target };
QVector<inv::StockMovement> transferMovements(inv::Db &db, qint32 recordNumber, TransferSide side,
                                              const QDateTime &postingDate, const QString &userId, bool skipConverted);

}  // namespace stock
