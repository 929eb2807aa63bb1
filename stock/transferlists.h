#pragma once
// The statements of the stock transfer list and its two pickers, and the
// delete of a pending transfer. The procedures sp_Inv_ListofWithdrawalRequest,
// sp_Inv_GetInventoryRequestDetails, sp_Inv_IssuanceList(ByTargetLocation)
// and sp_Inv_IssuanceListDetails(ByTargetLocation) return the same rows
// (stock/transferprocedures.cpp).
//
//   const stock::TransferStatement s = stock::pendingTransfers(user, access);
//   grid->bindQuery(db, s.sql, s.args);
//
// Pending transfers: the unposted documents (Status Null) whose source is
// one of the user's locations and, unless the access is "A", whose source
// location's InventoryType equals the access text (the empty text too).
// Eight columns: RecordNumber, "Source Location", "Target Location",
// "Document #", "Trans. Date", LocationId, TargetLocationID, Total (the
// lines whose item is on the master, quantity x unit cost, four places;
// Null without such lines); by source name, target name, number.
//
// Issuances: the posted transfers that are not corrections, out of a
// source location (or, by target, into a target location), one number
// ('' all), newest first: "Document #", Date, Amount (its lines' quantity x
// unit cost), Destination (the target's name), TargetLocationID,
// RecordNumber.
// Issuance lines: one per item of the posted transfers bearing the number
// at that location, corrections taken off, items still issued only:
// "Product Name", "Qty.", Amount, Code.
//
// Withdrawal requests: the pending requests (Status Null or '') whose
// issuing location is one of the user's, oldest first: DocumentNumber,
// "Request Date", "Requesting Location", "Issuing Location", "Requested
// By", Remarks. Request lines: "Product Code", "Product Name", Quantity,
// "Unit Cost", Total, "For Retail", in line order.

#include "platform/apperror.h"
#include "platform/db/db.h"

namespace stock {

struct TransferStatement {
    QString sql;
    inv::Args args;
};

TransferStatement pendingTransfers(const QString &user, const QString &inventoryTypeAccess);

enum class IssuanceSide { Source, Target };
TransferStatement issuances(IssuanceSide side, const QString &location, const QString &documentNumber);
TransferStatement issuanceLines(IssuanceSide side, const QString &location, const QString &documentNumber);

TransferStatement withdrawalRequests(const QString &user);
TransferStatement requestLines(const QString &documentNumber);

// A delete the document's status refuses: it was posted meanwhile.
struct TransferRefused : inv::AppError {
    explicit TransferRefused(const QString &message) : inv::AppError(0, QStringLiteral("Delete"), message) {}
};
inline const QString AlreadyPostedTransfer = QStringLiteral("The selected document has already been posted.");

// Deletes a pending transfer, its lines and its pending transfer-code rows
// in one transaction (the caller's when one is open). A posted document
// raises TransferRefused and keeps everything; one deleted meanwhile is
// left as it is.
void deleteTransfer(inv::Db &db, qint32 recordNumber);

// Whether the document is still stored and pending: a list row of one
// posted or deleted at another workstation is stale.
bool transferPending(inv::Db &db, qint32 recordNumber);

}  // namespace stock
