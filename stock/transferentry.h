#pragma once
// What the transfer entry reads: a saved transfer, a withdrawal request to
// answer, and the posted documents already bearing a number. The procedures
// sp_Inv_Load_WithdrawalDetails, sp_Inv_GetRequestHeader,
// sp_Inv_GetRequestDetails and sp_Inv_GetWithdrawHeader return these rows
// (stock/transferentryprocedures.cpp).
//
// Line rows, nine columns in the grid's order: Code, Description, Quantity,
// UnitCost, TotalCost, Retail ("Y"/"N"), ADS ("Y"/"N"), ExpDate (1900-01-01
// for none), Transfer ("Y"/"N"). A correction's quantities come back
// positive, as they were typed.
//
// Request header: the issuing location as source, the requesting location as
// target, the request's number as document number, the server's time as
// date, never a correction (LocationID, Location, TargetLocationID,
// TLocation, TransNum, TransDate, CorrectionEntry). Its lines: ADS and
// Transfer "N", no expiry.
//
// Documents bearing a number: the posted ones, newest first (TransDate,
// LocationID, Location, TargetLocationID, TargetLocation).

#include "platform/db/db.h"
#include "stock/transfer.h"

#include <optional>

namespace stock {

inline const QDate NoTransferExpiry(1900, 1, 1);

struct TransferQuery {
    QString sql;
    inv::Args args;
};

TransferQuery savedTransferLines(qint32 recordNumber);
TransferQuery requestHeader(const QString &requestNumber);
TransferQuery requestTransferLines(const QString &requestNumber);
TransferQuery documentsBearing(const QString &documentNumber);

// The saved document with its lines; nullopt when there is no such record
// (a new document). Throws the database's error.
std::optional<Transfer> loadTransfer(inv::Db &db, qint32 recordNumber);
// A new document filled from the request; nullopt when there is no such
// request. Its record number stays 0.
std::optional<Transfer> loadRequestTransfer(inv::Db &db, const QString &requestNumber);

// A posted document that already bears a number, as the entry offers it.
struct UsedDocument {
    QDateTime transDate;
    QString sourceId, sourceName, targetId, targetName;
};
// The newest posted document bearing the number; nullopt when none does.
std::optional<UsedDocument> newestDocumentBearing(inv::Db &db, const QString &documentNumber);

// The unit cost of an item typed into a line, from the item master: the
// fixed formula (list cost x 1.2 x 1.6) for a fixed-price target, per piece
// where the site prices so (a packing of 0 or less never divides), else the
// average cost.
double typedItemUnitCost(double listCost, double packing, double averageCost, bool fixedPriceTarget, bool perPiece);

// One line of the nine-column line rows above.
TransferLine transferLineFromRow(const inv::Row &row);

}  // namespace stock
