/*
 * Stores, reloads and checks returns to the supplier, which share the header and detail tables of
 * the receiving reports and are told apart by summary code 'RS'. A save runs in a fixed order: the
 * user's location, the lines' values, the claim on a stored header, the limit of what the invoice
 * delivered, and then the header and lines that were still to be written. It relies on the
 * caller's transaction, since an existing header is already updated when a later check can still
 * refuse. Corrections are negative in the tables and positive in the record, so loading strips the
 * sign and saving puts it back.
 */
#include "receiving/returnsave.h"

#include "app/formulas.h"
#include "app/userlocations.h"
#include "platform/db/transaction.h"
#include "platform/kit/linecells.h"
#include "platform/vocabulary.h"
#include "receiving/returnlimit.h"
#include "receiving/rrposting.h"
#include "receiving/rrsave.h"

namespace receiving {

namespace {

const QString ReturnSource = QStringLiteral("SaveReturn");

// The return's lines, checked before anything is written: the quantity
// returned is a whole number of pieces above 0 (a correction's is stored
// negative whatever its sign), the unit cost not below 0 (a correction's
// too). Line numbers count the lines as the entry listed them.
QVector<ReturnLine> checkedLines(const Return &r)
{
    QVector<ReturnLine> lines;
    for (int i = 0; i < r.lines.size(); ++i) {
        ReturnLine l = r.lines.at(i);
        l.itemId = l.itemId.trimmed();
        if (l.itemId.isEmpty())
            continue;
        const inv::LineCells cells(ReturnSource, i + 1);
        l.quantity = cells.whole(l.quantity, "quantity", r.correction ? inv::Least::Any : inv::Least::AboveZero);
        l.totalCost = cells.number(l.totalCost, "total cost");
        if (cells.number(l.unitCost, "unit cost") < 0)
            cells.refuseWith(InvalidListCost);
        // Taking the absolute value first makes the sign independent of how the figure was typed
        // or loaded: 10 pieces with a total of 25 become -10 and -25, and a line that is already
        // negative stays so. The unit cost is left positive.
        if (r.correction) {
            l.quantity = -qAbs(l.quantity);
            l.totalCost = -qAbs(l.totalCost);
        }
        lines << l;
    }
    return lines;
}

}  // namespace

std::optional<Return> loadReturn(inv::Db &db, qint32 recordNumber)
{
    if (recordNumber == 0)
        return std::nullopt;
    // The location and supplier are left-joined, so a header whose code is missing from either
    // table still loads, without that name.
    const inv::Row h = db.queryRow(
        QStringLiteral("SELECT h.LocationID, l.Location, h.SupplierID, s.SupplierName, h.TransDate, "
                       "COALESCE(h.TransNum, '') AS TransNum, h.PONumber AS InvNum, h.CorrectionEntry, h.Remarks "
                       "FROM tbInvRRHeader h LEFT JOIN tbInvLocation l ON h.LocationID = l.LocationID "
                       "LEFT JOIN tbInvSupplier s ON h.SupplierID = s.SupplierID WHERE h.RecordNumber = ?"),
        {recordNumber});
    if (!h.has(QStringLiteral("LocationID")))
        return std::nullopt;
    Return r;
    r.recordNumber = recordNumber;
    r.correction = h.flag(QStringLiteral("CorrectionEntry"));
    r.locationId = h.text(QStringLiteral("LocationID"));
    r.locationName = h.text(QStringLiteral("Location"));
    r.supplierCode = h.text(QStringLiteral("SupplierID"));
    r.supplierName = h.text(QStringLiteral("SupplierName"));
    r.cmNo = h.text(QStringLiteral("TransNum"));
    r.invoiceNo = h.text(QStringLiteral("InvNum"));
    r.remarks = h.text(QStringLiteral("Remarks"));
    r.transDate = h.dateTime(QStringLiteral("TransDate"));
    // ABS undoes the negative sign of a stored correction, so the entry shows 10 where the table
    // holds -10; the correction flag on the header is what makes the next save negative again.
    const inv::Rows stored = db.query(
        QStringLiteral("SELECT d.ItemID, TRIM(m.ItemName || ' ' || COALESCE(m.ItemDesc, '')) AS Name, ABS(d.NetCost) AS NetCost, "
                       "ABS(d.Quantity) AS Qty, d.ExpirationDate, d.LotNumber FROM tbInvRRDetails d "
                       "JOIN tbInvMaster m ON d.ItemID = m.ItemID WHERE d.RecordNumber = ? ORDER BY d.LineNumber"),
        {recordNumber});
    for (const inv::Row &l : stored) {
        ReturnLine line;
        line.itemId = l.text(QStringLiteral("ItemID"));
        line.name = l.text(QStringLiteral("Name"));
        line.unitCost = inv::roundToScale(l.number(QStringLiteral("NetCost")), 4);
        line.quantity = l.number(QStringLiteral("Qty"));
        // The total is worked out anew from the rounded unit cost and not read from TotalNetCost:
        // 3 pieces at 1.3333 show 4.00.
        line.totalCost = modInventory::Round2(line.quantity * line.unitCost);
        line.expiry = l.date(QStringLiteral("ExpirationDate"));
        line.lot = l.text(QStringLiteral("LotNumber"));
        r.lines << line;
    }
    return r;
}

bool isCMNumberTaken(inv::Db &db, const QString &cmNo, qint32 recordNumber)
{
    // The comparison with the record's own number lets a stored return be saved again under its CM
    // No. COALESCE is needed because a pending header has a null Status, and a plain <> on null
    // would leave that row out.
    return db.queryRow(QStringLiteral("SELECT RecordNumber FROM tbInvRRHeader WHERE SummaryCode = 'RS' "
                                       "AND COALESCE(Status, '') <> %1 AND TransNum = ? AND RecordNumber <> ? LIMIT 1")
                           .arg(inv::quoted(inv::PostingState::Posted)),
                        {cmNo, recordNumber})
                .has(QStringLiteral("RecordNumber"));
}

qint32 saveReturn(inv::Db &db, const Return &r)
{
    // Both checks come before the first write, and checkedLines also drops the lines without an
    // item, so everything below works on its result and not on r.lines.
    inv::requireUserLocation(db, r.userId, r.locationId);
    const QVector<ReturnLine> lines = checkedLines(r);
    QString remarks = r.remarks;
    remarks.replace(QLatin1Char('\''), QLatin1Char('`'));
    // These values are bound by position in both the UPDATE and the INSERT, so the two column
    // lists must keep this order, with the record number last. The invoice number appears twice
    // because it fills both PONumber and DocNum.
    const inv::Args header{r.locationId, r.supplierCode.trimmed(), r.transDate, r.cmNo, r.invoiceNo,
                           r.correction ? 1 : 0, remarks, r.invoiceNo};
    qint32 record = r.recordNumber;
    // The update doubles as the claim: its condition on Status matches only a pending return, so a
    // count of 0 means the record was posted or deleted meanwhile. It has to precede the limit
    // check, which locks the invoice's headers after the return's own.
    if (record != 0 &&
        db.exec(QStringLiteral("UPDATE tbInvRRHeader SET LocationID = ?, SupplierID = ?, TransDate = ?, TransNum = ?, "
                               "SummaryCode = 'RS', PONumber = ?, CorrectionEntry = ?, Remarks = ?, DocNum = ? "
                               "WHERE RecordNumber = ? AND Status IS NULL"),
                header + inv::Args{record}) == 0)
        inv::refuseUnclaimed(db, QStringLiteral("tbInvRRHeader"), record, AlreadyPosted);

    // The quantities go in with their signs, so a correction's are negative here. The record
    // number keeps the lines stored by an earlier save of this return from counting against it;
    // for a new return it is still 0.
    QVector<ReturnedPieces> pieces;
    for (const ReturnLine &l : lines)
        pieces << ReturnedPieces{l.itemId, l.lot, l.quantity};
    checkWithinDelivered(db, {r.supplierCode, r.locationId, r.invoiceNo}, pieces, record);

    if (record == 0) {
        // The number is drawn only once every check has passed, and it is kept in the local
        // variable, so a repeat of the transaction starts again from 0 and draws a fresh one.
        record = nextRecordNumber(db);
        db.exec(QStringLiteral("INSERT INTO tbInvRRHeader (LocationID, SupplierID, TransDate, TransNum, PONumber, "
                               "CorrectionEntry, Remarks, DocNum, SummaryCode, RecordNumber) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'RS', ?)"),
                header + inv::Args{record});
    } else {
        db.exec(QStringLiteral("DELETE FROM tbInvRRDetails WHERE RecordNumber = ?"), {record});
    }
    // The lines go in one by one in the entry's order, and no LineNumber is given although
    // loadReturn sorts by it. A missing expiry is bound as a null of date type.
    for (const ReturnLine &l : lines)
        db.exec(QStringLiteral("INSERT INTO tbInvRRDetails (RecordNumber, ItemID, Quantity, NetCost, ExpirationDate, "
                               "LotNumber, TotalNetCost) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {record, l.itemId, inv::roundToScale(l.quantity, inv::QtyScale), l.unitCost,
                 l.expiry.isValid() ? QVariant(l.expiry) : QVariant(QMetaType::fromType<QDate>()), l.lot,
                 inv::roundToScale(l.totalCost, inv::MoneyScale)});
    return record;
}

}  // namespace receiving
