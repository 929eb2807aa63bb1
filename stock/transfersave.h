#pragma once
// The save of a stock transfer (transfer.h), inside the caller's
// transaction (the entry's one runInTransaction):
//
//   stock::saveTransfer(db, transfer, {user, modInventory::isWDPerLocation});  // sets transfer.recordNumber
//
// A new document gets the highest record number plus one and its header
// inserted: with numbering per location the source's WDCounter advances by
// one (one statement returning it), and a number "New" becomes the source's
// WDPrefix with that counter; without it "New" takes the hospital-wide "WD"
// counter. Any other typed number is stored as typed. An edited document
// is claimed while pending (Status IS NULL); one posted meanwhile is
// refused with "The selected document has already been posted.", one
// deleted meanwhile with the deleted text (inv::refuseUnclaimed): it is
// not stored again as a new document. Then what is stored is checked
// (checkTransferHeader, checkTransferQuantity, checkTransferUnitCost; every
// item kept at the source, inv::itemsNotKeptAt), and a refusal keeps
// nothing. Then the lines are replaced in their order: blank codes
// skipped, a correction's quantity stored as -|quantity|, an expiry of
// `today` stored as none
// (Null); a line marked convert gets isTrans 1 and a pending row of its
// transfer-code item (quantity as typed, positive).
//
// The withdrawal request a document answers is claimed by the same save
// (answerRequest): one answered meanwhile, at another workstation, or gone
// refuses the save, which keeps nothing. A source the saving user does not
// have is refused first (app/userlocations.h); the target may be any
// other location.

#include "platform/db/db.h"
#include "stock/transfer.h"

namespace stock {

struct TransferSaveContext {
    QString userId;              // EmployeeCode of the signed-in user
    bool perLocation = false;    // numbered by the source's WDCounter
    QDate today;                 // the workstation's date; null: the server's
};

inline const QString TransferAlreadyPosted = QStringLiteral("The selected document has already been posted.");
inline const QString QuantityMissing = QStringLiteral("Please enter a value for Quantity.");
inline const QString QuantityBelowZero = QStringLiteral("Quantity must not be lesser than zero.");
inline const QString InvalidUnitCost = QStringLiteral("Invalid unit cost...");
inline const QString InvalidTargetLocation = QStringLiteral("Invalid Target Location...");

// The entry's rules, which the save and the posting hold to as well: a unit
// cost is a number not below 0 (a correction's too); the target is not the
// source.
bool isValidUnitCost(double cost);
bool isValidTarget(const QString &sourceId, const QString &targetId);

// What a transfer's save and its posting both hold to, whoever calls them
// (`source` names the refusing step in the AppError):
// - the source and the target are known locations, not one and the same
//   ("Invalid Target Location...");
// - the date is a valid date and time from 01/01/1900 up to the end of the
//   server's day: the entry offers at most the server's time at opening,
//   and a later day would date the stock cards ahead of every other
//   movement;
// - a quantity, as stored (a correction's negated), is not 0 at its scale,
//   and below 0 only in a correction; a unit cost is valid (above). `line`
//   names it ("Line 2 (A1)").
inline const QDate EarliestTransferDate(1900, 1, 1);
void checkTransferHeader(inv::Db &db, const QString &sourceId, const QString &targetId, const QDateTime &transDate,
                         const QString &source);
void checkTransferQuantity(double stored, bool correction, const QString &line, const QString &source);
void checkTransferUnitCost(double cost, const QString &line, const QString &source);

// What a stock-keeping target refuses of the lines: the "not kept" message
// (inv::notKeptMessage) for the items it would receive and has no row for,
// empty when it takes them all or keeps no stock. A line marked convert
// reaches the target as its item's transfer code at the source (outside a
// correction, which converts nothing); any other line as its own item.
QString refusedAtTarget(inv::Db &db, const QString &sourceId, const QString &targetId, const QVector<TransferLine> &lines,
                        bool correction);

void saveTransfer(inv::Db &db, Transfer &transfer, const TransferSaveContext &context);

// Inserts the header of a new document numbered `recordNumber`; a document
// number "New" (or empty) is replaced as above. Returns the number stored.
QString insertTransferHeader(inv::Db &db, qint32 recordNumber, const QString &sourceId, const QString &targetId,
                             const QDateTime &transDate, const QString &documentNumber, bool correction, bool perLocation);

// The pending conversion of a line into its transfer-code item at posting.
void recordTaggedLine(inv::Db &db, qint32 recordNumber, const QString &itemId, const QString &sourceId, double quantity,
                      const QString &userId, const QString &targetId);

// The withdrawal request answered, inside the caller's transaction: Status
// 'P', the server's time, the user, taken only while it is pending (Status
// Null or ''). One processed already, or gone, raises its message; an empty
// number answers none.
inline const QString RequestAlreadyAnswered =
    QStringLiteral("Withdrawal request %1 has already been processed by %2. This transfer was not saved.");
inline const QString RequestGone = QStringLiteral("Withdrawal request %1 is no longer on file. This transfer was not saved.");
void answerRequest(inv::Db &db, const QString &requestNumber, const QString &userId);

}  // namespace stock
