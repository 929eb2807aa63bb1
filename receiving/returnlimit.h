#pragma once
// What a return to the supplier may still give back: a line of a return
// names an invoice line, the item and lot that a supplier's invoice
// delivered to a location, and takes at most what that line delivered less
// what went back against it already.
//
//   const receiving::InvoiceRef invoice{"7", "19", "INV-1"};
//   const receiving::Returnable r = receiving::returnableQuantity(db, invoice, "A", "L1", record);
//   if (pieces > r.left()) ...
//
// The return save and the return posting check their lines under the
// invoice's lock (checkWithinDelivered), so two workstations returning the
// last pieces at once cannot both take them; the return screen shows the
// same figures.

#include "platform/db/db.h"

#include <QVector>

namespace receiving {

// A supplier's invoice at a location: the receiving reports that carry its
// number, and the returns made against it.
struct InvoiceRef {
    QString supplierId, locationId, invoiceNo;
};

struct Returnable {
    double delivered = 0;  // pieces the posted receipts of the invoice gave, their corrections taken off
    double returned = 0;   // pieces gone back: posted returns, and pending ones other than the return at hand
    double left() const { return delivered - returned; }
};

// The pieces of one invoice line (item and lot) already gone back and still
// returnable. `exceptRecord` is the return at hand, whose own stored lines
// do not count. A pending correction's negative lines count only once
// posted.
Returnable returnableQuantity(inv::Db &db, const InvoiceRef &invoice, const QString &itemId, const QString &lot,
                              qint32 exceptRecord);

struct ReturnedPieces {
    QString itemId, lot;
    double pieces = 0;
};

// Locks the invoice's receiving headers (the step after the return's own
// header in the lock order of platform/db/transaction.h), then refuses,
// with "Quantity returned should not be greater than the quantity
// purchased." naming the item, when the lines of one invoice line take more
// than it has left. Inside the caller's transaction.
void checkWithinDelivered(inv::Db &db, const InvoiceRef &invoice, const QVector<ReturnedPieces> &lines,
                          qint32 returnRecord);

}  // namespace receiving
