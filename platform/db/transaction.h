#pragma once
// The transaction runner: every save and every posting runs its unit of work
// through runInTransaction(). The work runs in one transaction; when it fails
// with a kind that a second try can cure (duplicate key from a "highest plus
// one" race, serialization failure, deadlock, lock time-out, a connection
// lost before the commit, or a commit the server rolled back) the
// transaction is rolled back and the work runs again from the top, up to
// `attempts` times in all. Any other failure, or the last one, is thrown to
// the caller with the database's own text; nothing of the work remains. A
// commit whose outcome cannot be told (ErrorKind::OutcomeUnknown) is never
// run again. On SQLite a wait for another workstation's write lock is not
// repeated: the one wait (WriteLockWaitSeconds at most) is the whole wait.
// On the program's main thread the pointer shows the hourglass while the
// work runs.
//
// Claims. Every save, posting and delete of a stored document starts by
// claiming its header, as its first statement in the transaction:
//   UPDATE <header> SET <its columns> WHERE RecordNumber = ? AND Status IS NULL
// (a purchase order's edit save and delete: while it is unprocessed,
// COALESCE(OrderStatus, 'U') = 'U'; a document without a status:
// WHERE RecordNumber = ?). The claim waits
// for any other workstation holding the header and then sees the header as
// that one left it; when it changes no row, the work stops before any line
// is touched, with the document's "already posted" text when the header is
// still there and "This document was deleted on another workstation;
// nothing was saved." when it is gone (refuseUnclaimed below). A new
// document, which has no header yet, is inserted.
//
//   const int number = runInTransaction(db, [&] {
//       const int n = nextDocNumber(db, "RR", location);
//       db.exec("INSERT INTO tbInvRRHeader (...) VALUES (...)", {...});
//       postMovement(db, movement);
//       return n;
//   });
//
// The work must start from what the database holds (read inside the
// lambda, not before it), since it may run more than once. Called while a
// transaction is already open, the work joins it and runs once: the
// outermost runner repeats the whole.
//
// Lock order. Work that holds rows of several kinds takes them in this
// order, each kind in its key order, so that two workstations never wait
// on each other in a circle (PostgreSQL; on SQLite the transaction holds
// the whole database's write lock from its start):
//   1. the document's own header: the claim that starts a save or posting;
//   2. the receiving headers of the invoice a return is made against, by
//      record number: a return's save and posting (receiving/returnlimit.h);
//   3. item-master rows, by item;
//   4. item-at-location rows, by location, then item (lockStockRows);
//   5. purchase-order headers, by record number: a receipt's posting locks
//      those of its orders before it marks their lines, so each order's
//      status is decided on committed lines; an order's edit save, delete
//      or cancellation claims its own first;
//   6. purchase-order lines.

#include "platform/db/db.h"
#include "platform/waitcursor.h"

#include <functional>
#include <optional>
#include <type_traits>

namespace inv {

constexpr int DefaultTransactionAttempts = 5;

namespace detail {
// A short, growing, random pause so that two colliding workstations do not
// collide again in step.
void pauseBeforeRetry(int attempt);

// Whether a failure of the work is worth running it again for.
bool worthAnotherTry(const Db &db, const AppError &e);

// Whether this thread shows the hourglass: the main thread of a program
// with windows.
bool showsBusyPointer();
}  // namespace detail

// Ends a save or delete whose claim changed no row: throws AppError with
// `closedText` (the document's "already posted" text) while the header is
// still in `table`, and with the deleted text when it is gone.
[[noreturn]] void refuseUnclaimed(Db &db, const QString &table, qint32 recordNumber, const QString &closedText);

template <typename Work>
auto runInTransaction(Db &db, Work &&work, int attempts = DefaultTransactionAttempts) -> decltype(work())
{
    using Result = decltype(work());
    const bool joined = db.inTransaction();
    std::optional<WaitCursor> busy;
    if (!joined && detail::showsBusyPointer())
        busy.emplace();
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction t(db);
            if constexpr (std::is_void_v<Result>) {
                work();
                t.commit();
                return;
            } else {
                Result result = work();
                t.commit();
                return result;
            }
        } catch (const AppError &e) {
            if (joined || !detail::worthAnotherTry(db, e) || attempt >= attempts)
                throw;
        }
        detail::pauseBeforeRetry(attempt);
    }
}

// Replaces a session's rows of one report work table: its old rows go and
// the new ones (`insert` writes them and gives their number) come in one
// transaction, so a failure leaves the old ones. The transaction holds work
// rows only (see workRowsOnlyTransaction). The planner's picture of the
// table goes wrong when the table grows or shrinks (the report read right
// after would be planned for an empty table, row by row), not when a fill
// replaces as many rows as the last one left, so only the difference
// counts. The fill is noted as the session's latest (workrows.h).
void refillWorkRows(Db &db, const QString &table, const QString &session, const std::function<int()> &insert);

}  // namespace inv
