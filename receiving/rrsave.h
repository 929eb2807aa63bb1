#pragma once
// The receiving report as the entry screen hands it to its save: header
// fields and the 35 text columns of its line grid, and the save itself.
//
//   receiving::ReceivingReport r;
//   r.locationId = "19"; r.supplierCode = "7"; r.docNum = "INV-1"; ...
//   QStringList line(receiving::col::Count);
//   line[receiving::col::Item] = "00042"; line[receiving::col::Quantity] = "10"; ...
//   r.lines << line;
//   if (receiving::SaveReceivingReport(db, r, {user, client})) ...   // r.recordNumber is set
//
// The save checks every kept line's cells first (platform/kit/linecells.h),
// then runs in one transaction: the header (a new report numbered by
// nextCode, or the stored one claimed and updated: one posted or deleted
// meanwhile is refused), the release of every order line the stored report
// held that its new lines do not, the lines, the pending transfer and kit
// rows (replaced), and the hold 'X' of each kept line.

#include "platform/db/db.h"
#include "receiving/rrposting.h"

#include <QDateTime>
#include <QStringList>
#include <QVector>

namespace receiving {

// Columns of the line grid.
namespace col {
enum : int {
    Item = 0, Name = 1, ListCost = 2, Packing = 3, Quantity = 4, TotalCost = 5, NetCost = 6, QtyOrdered = 7,
    BackOrder = 8, Expiry = 9, Lot = 10, Discount = 11, Deal1 = 12, Deal2 = 13, VAT = 14, Dropped = 20,
    Free = 21, Donation = 22, Regular = 23, PORecordNumber = 25, ADS = 26, Transfer = 27, AverageCost = 28,
    VatInclusive = 30, POSequence = 31, AddDiscount = 32, PONumber = 33, Kit = 34, Count = 35
};
}  // namespace col

struct ReceivingReport {
    qint32 recordNumber = 0;          // 0: a new report; set by a committed save
    bool correction = false;
    qint32 correctedRecordNumber = 0; // a correction: the posted report it corrects
    qint32 poRecordNumber = 0;
    QString locationId, supplierCode, docNum, poNumber, rivNumber, requisitioner, remarks, deliveryNum, purchaserCode;
    int puId = 1;
    QString terms;                    // the terms entry: name, blanks, id in its last five characters
    QDateTime transDate;
    QDate invoiceDate, poDate, rivDate, deliveryDate;
    QVector<QStringList> lines;       // col::Count cells each
    // "Multiple PO" ticked on a new report: the save numbers it "MULTIPLE" + n
    // (n also in MultiPORecNum) and sets poNumber.
    bool multiplePO = false;
};

// The number a multiple-order report saved now would get, for showing
// before the save; the save takes the number itself.
int upcomingMultipleOrderNumber(inv::Db &db);

// The next record number of the one sequence receiving reports and returns
// share (the highest plus one); inside the saving transaction.
qint32 nextRecordNumber(inv::Db &db);

// Saves in one transaction; throws AppError with the database's text.
void saveReceivingReport(inv::Db &db, ReceivingReport &report, const PostingContext &context);

// The screen's save: true after the commit; a failure shows its text alone
// and returns false, the report as it was given.
bool SaveReceivingReport(inv::Db &db, ReceivingReport &report, const PostingContext &context);

}  // namespace receiving
