/*
 * Stops a return from taking more pieces of an item and lot than its invoice delivered.
 * checkWithinDelivered locks the invoice's headers, sums the return's lines by item and lot, and
 * compares each sum with what returnableQuantity finds left. The first excess throws an AppError;
 * otherwise nothing happens.
 */
#include "receiving/returnlimit.h"

#include "platform/kit/values.h"
#include "platform/quantity.h"
#include "platform/vocabulary.h"

#include <map>

namespace receiving {

namespace {

// The receiving headers of the invoice, whatever their status, so that a
// correction of the invoice posted meanwhile waits for the check as well.
void lockInvoice(inv::Db &db, const InvoiceRef &invoice)
{
    // FOR UPDATE is issued on PostgreSQL only. Its row locks last until the transaction ends, so
    // the caller must hold one open across check and save.
    if (db.engine() != inv::Engine::PostgreSQL)
        return;
    db.query(QStringLiteral("SELECT RecordNumber FROM tbInvRRHeader WHERE SummaryCode = 'PU' AND SupplierID = ? "
                            "AND TransNum = ? AND LocationID = ? ORDER BY RecordNumber FOR UPDATE"),
             {invoice.supplierId.trimmed(), invoice.invoiceNo, invoice.locationId});
}

}  // namespace

// exceptRecord leaves out the return being saved, whose stored lines would otherwise count against
// itself.
Returnable returnableQuantity(inv::Db &db, const InvoiceRef &invoice, const QString &itemId, const QString &lot,
                              qint32 exceptRecord)
{
    // Receipts are converted from packs to pieces; return quantities are summed as stored.
    // Unposted returns already count, but an unposted negative one frees nothing yet: 2 packs of
    // 10 delivered, returns of 5 posted, 3 unposted and -5 unposted give Delivered 20, Returned 8.
    const inv::Row r = db.queryRow(
        QStringLiteral("SELECT ROUND(COALESCE(SUM(CASE WHEN h.SummaryCode = 'PU' THEN %1 END), 0), 4) "
                       "AS Delivered, "
                       "ROUND(COALESCE(SUM(CASE WHEN h.SummaryCode = 'RS' AND NOT (h.Status IS NULL AND d.Quantity < 0) "
                       "THEN d.Quantity END), 0), 4) AS Returned "
                       "FROM tbInvRRHeader h JOIN tbInvRRDetails d ON d.RecordNumber = h.RecordNumber "
                       "WHERE h.SupplierID = ? AND h.LocationID = ? AND d.ItemID = ? AND COALESCE(d.LotNumber, '') = ? "
                       "AND h.RecordNumber <> ? "
                       "AND ((h.SummaryCode = 'PU' AND h.Status = %2 AND h.TransNum = ?) "
                       "OR (h.SummaryCode = 'RS' AND (h.Status IS NULL OR h.Status = %2) AND h.PONumber = ?))")
            .arg(inv::piecesSql(QStringLiteral("d.Quantity"), QStringLiteral("d.Packing")), inv::quoted(inv::PostingState::Posted)),
        {invoice.supplierId.trimmed(), invoice.locationId, itemId.trimmed(), lot.isNull() ? QStringLiteral("") : lot,
         exceptRecord, invoice.invoiceNo,
         invoice.invoiceNo});
    return {r.number(QStringLiteral("Delivered")), r.number(QStringLiteral("Returned"))};
}

void checkWithinDelivered(inv::Db &db, const InvoiceRef &invoice, const QVector<ReturnedPieces> &lines, qint32 returnRecord)
{
    // Locking must precede the reads below, or two returns could both see the same pieces left.
    lockInvoice(db, invoice);
    // Lines of one item and lot take from the same invoice line.
    std::map<std::pair<QString, QString>, double> taken;
    // Two lines of 6 against 10 left would each pass alone; summed to 12, they are refused.
    for (const ReturnedPieces &l : lines)
        taken[{l.itemId.trimmed(), l.lot}] += l.pieces;
    for (const auto &[line, pieces] : taken) {
        if (pieces <= 0)  // a correction gives back
            continue;
        // Both sides are rounded to one scale, so that floating-point noise, as in 0.1 + 0.2
        // against 0.3, doesn't refuse an exact return.
        const double left = inv::roundToScale(returnableQuantity(db, invoice, line.first, line.second, returnRecord).left(),
                                              inv::QtyScale);
        if (inv::roundToScale(pieces, inv::QtyScale) > left)
            throw inv::AppError(inv::AppError::DatabaseErrorNumber, QStringLiteral("SaveReturn"),
                                QStringLiteral("Quantity returned should not be greater than the quantity purchased.\n"
                                               "Item %1%2: %3 to return, %4 left.")
                                    .arg(line.first, line.second.isEmpty() ? QString() : QStringLiteral(", lot ") + line.second,
                                         inv::CStr(pieces), inv::CStr(std::max(left, 0.0))));
    }
}

}  // namespace receiving
