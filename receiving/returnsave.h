#pragma once
// A return to the supplier as its entry screen hands it to the save: the
// header fields and the seven text columns of its line grid.
//
//   receiving::SupplierReturn r;
//   r.locationId = "19"; r.supplierCode = "7"; r.cmNo = "CM-1"; r.invoiceNo = "INV-1"; ...
//   r.lines << QStringList{"00042", "AMOXICILLIN", "2.5000", "10", "25.0000", "06/30/2028", "L1"};
//   runInTransaction(db, [&] { record = receiving::saveReturn(db, r); });
//
// The save checks the lines (linecells.h), claims a stored return's header
// (platform/db/transaction.h), checks every line against what its invoice
// line has left to return (returnlimit.h), writes the 'RS' header (a new
// return numbered in the one sequence of receiving reports and returns, or
// the stored one updated), then replaces its lines. Status stays empty: the
// return is pending until the list posts it. A correction stores each
// line's quantity and total negative, its unit cost positive.

#include "platform/db/db.h"

#include <QDateTime>
#include <QStringList>
#include <QVector>

namespace receiving {

namespace retcol {
enum : int { Code = 0, Name = 1, UnitCost = 2, Quantity = 3, TotalCost = 4, Expiry = 5, Lot = 6, Count = 7 };
}

struct SupplierReturn {
    qint32 recordNumber = 0;   // 0: a new return
    bool correction = false;
    QString locationId, supplierCode, cmNo, invoiceNo, remarks;
    QDateTime transDate;
    QVector<QStringList> lines;  // retcol::Count cells each; rows without a code are skipped
};

// Writes the return and gives its record number; runs inside the caller's
// transaction (a repeat of it numbers anew). Refused, with nothing written:
// a line that is not what its column holds, a line beyond what its invoice
// line has left, and a return posted ("The selected RR has already been
// posted.") or deleted meanwhile.
qint32 saveReturn(inv::Db &db, const SupplierReturn &r);

// Whether another pending return already carries the CM No. (a posted one,
// which a correction names, does not count, nor the return itself).
bool isCMNumberTaken(inv::Db &db, const QString &cmNo, qint32 recordNumber);

}  // namespace receiving
