#pragma once
// The save of a stock transfer (transfer.h), inside the caller's
// transaction (the entry's one runInTransaction):
//
//   stock::saveTransfer(db, transfer, {user, modInventory::isWDPerLocation});  // sets transfer.recordNumber
//
// A new document, or an edited one whose header another workstation
// deleted meanwhile, gets the highest record number plus one and its header
// inserted: with numbering per location the source's WDCounter advances by
// one (one statement returning it), and a number "New" becomes the source's
// WDPrefix with that counter; without it "New" takes the hospital-wide "WD"
// counter. Any other typed number is stored as typed. An edited document
// is claimed while pending (Status IS NULL); one posted meanwhile is
// refused with "The selected document has already been posted.". Then the
// lines are replaced in their order: blank codes skipped, a correction's
// quantity stored as -|quantity|, an expiry of `today` stored as none
// (Null); a line marked convert gets isTrans 1 and a pending row of its
// transfer-code item (quantity as typed, positive).
//
// The withdrawal request a document answers is claimed by the same save
// (answerRequest): one answered meanwhile, at another workstation, or gone
// refuses the save, which keeps nothing. A source the saving user does not
// have is refused first (app/userlocations.h); the target may be any
// location.

#include "platform/db/db.h"
#include "stock/transfer.h"

namespace stock {

struct TransferSaveContext {
    QString userId;              // EmployeeCode of the signed-in user
    bool perLocation = false;    // numbered by the source's WDCounter
    QDate today;                 // the workstation's date; null: the server's
};

inline const QString TransferAlreadyPosted = QStringLiteral("The selected document has already been posted.");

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
