#pragma once
// The save of a return to the supplier (receiving/returnrecord.h):
//
//   runInTransaction(db, [&] { record = receiving::saveReturn(db, r); });
//
// The save checks the lines' values (finite numbers; a return's quantity a
// whole number of pieces above 0, its unit cost not below 0), claims a stored return's header
// (platform/db/transaction.h), checks every line against what its invoice
// line has left to return (returnlimit.h), writes the 'RS' header (a new
// return numbered in the one sequence of receiving reports and returns, or
// the stored one updated), then replaces its lines. Status stays empty: the
// return is pending until the list posts it. A correction stores each
// line's quantity and total negative, its unit cost positive.

#include "platform/db/db.h"
#include "receiving/returnrecord.h"

#include <optional>

namespace receiving {

// Writes the return and gives its record number; runs inside the caller's
// transaction (a repeat of it numbers anew). Refused, with nothing written:
// a location the saving user does not have (app/userlocations.h), a line
// whose figures are not numbers or below their least, a line beyond
// what its invoice line has left, and a return posted ("The selected RR has
// already been posted.") or deleted meanwhile.
qint32 saveReturn(inv::Db &db, const Return &r);

// The stored return with its lines in their order, quantities and costs
// as typed (positive, a correction's too), each line's total the quantity
// times the unit cost to the cent; nullopt when there is no such record
// (a new return). The lines' received and returned pieces are left 0: they
// are the invoice's and the other returns' figures, which the entry reads.
// Throws the database's error.
std::optional<Return> loadReturn(inv::Db &db, qint32 recordNumber);

// Whether another pending return already carries the CM No. (a posted one,
// which a correction names, does not count, nor the return itself).
bool isCMNumberTaken(inv::Db &db, const QString &cmNo, qint32 recordNumber);

}  // namespace receiving
