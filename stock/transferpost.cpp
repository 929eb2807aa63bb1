/*
 * Posts a pending transfer: one transaction claims the header by setting its status, holds the
 * stored document to the save's rules, and writes the stock movements out of the source and, where
 * the target keeps stock, into it. Without item conversions the movements come from one statement
 * over the stored lines; with them they are built in memory, the stock rows are locked, the tagged
 * rows are converted, and the remaining lines are posted. The claim has to come first, since the
 * later steps work from the header it returns, and an exception on the way undoes it.
 */
#include "stock/transferpost.h"

#include "app/userlocations.h"
#include "platform/apperror.h"
#include "platform/db/quotient.h"
#include "platform/db/transaction.h"
#include "platform/quantity.h"
#include "platform/vocabulary.h"
#include "stock/transfersave.h"

#include <QSet>

namespace stock {

namespace {

using inv::Db;

// Thrown inside the transaction to roll the claim back when there is
// nothing to post.
struct NothingToPost {};

struct Header {
    QString sourceId, targetId, number;
    QDateTime transDate;
    bool correction = false;
};

// Ids and number are trimmed here once, so checks and movements see them without padding. The
// values stand in the order of Header's fields, which the braces depend on.
Header headerOf(const inv::Row &r)
{
    return {r.text(QStringLiteral("LocationID")).trimmed(), r.text(QStringLiteral("TargetLocationID")).trimmed(),
            r.text(QStringLiteral("TransNum")).trimmed(), r.dateTime(QStringLiteral("TransDate")),
            r.flag(QStringLiteral("CorrectionEntry"))};
}

// Shared by the claim's RETURNING list and the plain read in transferMovements, so headerOf can
// take a row from either; a column added to headerOf belongs here too.
const QString HeaderColumns = QStringLiteral("LocationID, TargetLocationID, TransNum, TransDate, CorrectionEntry");

inv::Rows linesOf(Db &db, qint32 record)
{
    return db.query(QStringLiteral("SELECT ItemID, Quantity, UnitCost, isADS, ExpiryDate, isTrans FROM tbInvWithdrawDetails "
                                   "WHERE RecordNumber = ? ORDER BY LineNumber"),
                    {record});
}

// Whether the target keeps stock: a warehouse or a dispensing area (both
// flags stored inverted, 0 meaning yes). In SQL over the location row `L`,
// 1 or 0; Null (no row) refuses the posting.
const QString KeepsStockSql = QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END").arg(inv::keepsStockSql(QStringLiteral("L")));

// The SQL yields 1 or 0 for a location row that exists, so Null means that no row was found.
// Throwing then, inside the posting transaction, takes the claim back.
bool stockKeepingTarget(const QVariant &flag, const QString &targetId)
{
    if (flag.isNull())
        throw inv::AppError(inv::AppError::DatabaseErrorNumber, QStringLiteral("PostTransfer"),
                            QStringLiteral("The target location %1 of this document is not found: nothing was posted.")
                                .arg(targetId));
    return flag.toInt() == 1;
}

bool targetKeepsStock(Db &db, const QString &targetId)
{
    return stockKeepingTarget(db.scalar(QStringLiteral("SELECT ") + KeepsStockSql + QStringLiteral(" FROM tbInvLocation L WHERE L.LocationID = ?"),
                                {targetId}),
                      targetId);
}

// A line of 10 from location 10 to location 20 gives, on the source side, a Withdrawal at 10
// naming 20 as target, and on the target side a TransferIn at 20 naming 10. The quantity keeps its
// stored sign on both sides, so a correction's -4 passes through as -4.
QVector<inv::StockMovement> movementsOf(const Header &h, const inv::Rows &lines, TransferSide side,
                                        const QDateTime &postingDate, const QString &userId, const QSet<QString> &skipped)
{
    QVector<inv::StockMovement> moves;
    moves.reserve(lines.size());
    for (const inv::Row &l : lines) {
        const QString item = l.text(QStringLiteral("ItemID")).trimmed();
        // Both tests are needed: the same item may stand on an untagged line as well, and that
        // line must still be posted here.
        if (l.integer(QStringLiteral("isTrans")) == 1 && skipped.contains(item))
            continue;
        inv::StockMovement m;
        m.itemId = item;
        m.quantity = inv::roundToScale(l.number(QStringLiteral("Quantity")), inv::QtyScale);
        m.transDate = postingDate;
        m.refNum = h.number;
        m.userId = userId.trimmed();
        m.netCost = l.value(QStringLiteral("UnitCost"));
        m.expiryDate = l.date(QStringLiteral("ExpiryDate"));
        if (side == TransferSide::Source) {
            m.locationId = h.sourceId;
            m.code = inv::movement::Withdrawal;
            m.targetLocationId = h.targetId;
            m.adsStock = l.integer(QStringLiteral("isADS")) == 1;
        } else {
            m.locationId = h.targetId;
            m.code = inv::movement::TransferIn;
            m.targetLocationId = h.sourceId;
        }
        moves << m;
    }
    return moves;
}

// The document's lines as the stock-movement service reads them where they
// are stored: every line out of the source ("WD"), then, for a target that
// keeps stock, every line into the target; at `postingDate` (empty: the
// server's time), ADS stock leaving the source as its line says. Each
// line's ord is its side above its key, an order without a sort.
inv::StoredLines storedLinesOf(qint32 record, const Header &h, bool keepsStock, const QDateTime &postingDate,
                               const QString &userId)
{
    static const QString select =
        QStringLiteral("SELECT x.side * 4294967296 + d.LineNumber AS ord, x.loc, TRIM(d.ItemID) AS item, "
                       "CAST(? AS {datetime}) AS at, d.Quantity AS Quantity, CAST(? AS TEXT) AS ref, x.code AS SummaryCode, "
                       "d.UnitCost AS netcost, d.ExpiryDate AS expiry, CAST(? AS TEXT) AS userid, x.other AS target, "
                       "CAST(NULL AS INTEGER) AS rr, CAST(NULL AS NUMERIC) AS amount, CAST(NULL AS TEXT) AS lot, "
                       "CAST(NULL AS INTEGER) AS packing, CASE WHEN x.side = 0 THEN COALESCE(d.isADS, 0) ELSE 0 END AS ads "
                       "FROM tbInvWithdrawDetails d CROSS JOIN (SELECT 0 AS side, CAST(? AS TEXT) AS loc, CAST(? AS TEXT) AS other, "
                       "'%1' AS code UNION ALL SELECT 1, CAST(? AS TEXT), CAST(? AS TEXT), '%2' WHERE CAST(? AS INTEGER) = 1) x "
                       "WHERE d.RecordNumber = ?")
            .arg(QLatin1String(inv::movement::Withdrawal.code), QLatin1String(inv::movement::TransferIn.code));
    // The order must follow the placeholders in the text: date, reference, user, the source side's
    // location and its counterpart, the same pair swapped for the target side, the flag, the
    // record. An invalid date is bound as Null.
    return {select,
            {postingDate.isValid() ? QVariant(postingDate) : QVariant(), h.number, userId.trimmed(), h.sourceId, h.targetId,
             h.targetId, h.sourceId, keepsStock ? 1 : 0, record}};
}

// What the save holds to, held again on what is stored, whoever stored
// it: the header, then the first line (in its order) whose quantity or
// unit cost is refused or whose item the source does not keep
// (ItemNotKept, as the stock-movement service refuses it at a
// stock-keeping location).
void checkStored(Db &db, qint32 record, const Header &h)
{
    const QString Post = QStringLiteral("PostTransfer");
    checkTransferHeader(db, h.sourceId, h.targetId, h.transDate, Post);
    // The query only finds the first offending line; the checks below turn it into an error. The
    // quantity is rounded to four places first, so 0.00004 counts as zero, and a negative one
    // passes only in a correction.
    const inv::Row l = db.queryRow(
        QStringLiteral("SELECT TRIM(d.ItemID) AS ItemID, d.Quantity, d.UnitCost, CASE WHEN t.ItemID IS NULL THEN 0 ELSE 1 END AS Kept "
                       "FROM tbInvWithdrawDetails d LEFT JOIN tbInvent t ON t.LocationID = ? AND t.ItemID = TRIM(d.ItemID) "
                       "WHERE d.RecordNumber = ? AND (t.ItemID IS NULL OR ROUND(d.Quantity, 4) = 0 OR (d.Quantity < 0 AND ? = 0) "
                       "OR d.UnitCost < 0) ORDER BY d.LineNumber LIMIT 1"),
        {h.sourceId, record, h.correction ? 1 : 0});
    // No row means that no line offends, which is also the result for a document without lines;
    // posting catches that case later as NothingToPost.
    if (l.columnCount() == 0)
        return;
    const QString item = l.text(QStringLiteral("ItemID"));
    if (l.integer(QStringLiteral("Kept")) == 0)
        throw inv::ItemNotKept(h.sourceId, item);
    checkTransferQuantity(inv::roundToScale(l.number(QStringLiteral("Quantity")), inv::QtyScale), h.correction,
                          QStringLiteral("Item %1").arg(item), Post);
    checkTransferUnitCost(l.number(QStringLiteral("UnitCost")), QStringLiteral("Item %1").arg(item), Post);
}

// The document's date, or the server's time of posting (empty) when it is
// the server date the workstation holds, to the second.
QDateTime postingDateOf(const QDateTime &transDate, const QDateTime &serverDate)
{
    // Comparing formatted text drops the milliseconds: 09:30:15.250 and 09:30:15.900 count as the
    // same time. An invalid server date leaves the document's own date in force.
    const auto toSecond = [](const QDateTime &d) { return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); };
    return serverDate.isValid() && toSecond(transDate) == toSecond(serverDate) ? QDateTime() : transDate;
}

// The claim comes first so that of two postings at once only one finds the status still Null.
// Returning normally after it lets the claim be committed, so a document that cannot be posted has
// to leave by an exception.
TransferPostOutcome postInTransaction(Db &db, qint32 record, const TransferPostOptions &options)
{
    // The claim hands back the header and its target's flags in one round trip.
    const inv::Row claimed = db.queryRow(
        QStringLiteral("UPDATE tbInvWithdrawHeader SET Status = %1 WHERE RecordNumber = ? AND Status IS NULL RETURNING ")
                .arg(inv::quoted(inv::PostingState::Posted)) +
            HeaderColumns + QStringLiteral(", (SELECT ") + KeepsStockSql +
            QStringLiteral(" FROM tbInvLocation L WHERE L.LocationID = TRIM(tbInvWithdrawHeader.TargetLocationID)) AS KeepsStock"),
        {record});
    if (claimed.columnCount() == 0)
        return db.queryRow(QStringLiteral("SELECT 1 AS Found FROM tbInvWithdrawHeader WHERE RecordNumber = ?"), {record})
                       .columnCount() > 0
                   ? TransferPostOutcome::AlreadyPosted
                   : TransferPostOutcome::Gone;
    const Header h = headerOf(claimed);
    inv::requireUserLocation(db, options.userId, h.sourceId);
    checkStored(db, record, h);
    const bool keepsStock = stockKeepingTarget(claimed.value(QStringLiteral("KeepsStock")), h.targetId);
    const QDateTime postingDate = postingDateOf(h.transDate, options.serverDate);
    QVector<TaggedRow> tagged;
    // A correction never converts; its tagged lines are posted like the others, as they are when
    // convertTagged is off.
    if (options.convertTagged && !h.correction)
        tagged = pendingTaggedRows(db, record);
    // Without conversions the lines are posted where they are stored.
    if (tagged.isEmpty()) {
        if (inv::postStoredMovements(db, storedLinesOf(record, h, keepsStock, postingDate, options.userId)) == 0)
            throw NothingToPost{};
        return TransferPostOutcome::Posted;
    }
    const inv::Rows lines = linesOf(db, record);
    if (lines.isEmpty())
        throw NothingToPost{};

    // The first set names the items whose tagged lines the conversions take over. The second list
    // gathers the conversions' movements and the lines' together for locking only; what
    // postMovements writes at the end is the lines' part alone, because convertTaggedRow does the
    // conversions.
    QSet<QString> converted;
    QVector<inv::StockMovement> all;
    for (TaggedRow &t : tagged) {
        Conversion &c = t.conversion;
        // These overwrite what pendingTaggedRows filled in, such as a document number made from
        // the record number, with the posting's own values.
        c.documentNo = h.number;
        c.transDate = postingDate;
        c.userId = options.userId.trimmed();
        c.targetLocationId = h.targetId;
        c.receivedIntoStock = keepsStock;
        converted.insert(c.sourceItem.trimmed());
        all += conversionMovements(c);
    }
    QVector<inv::StockMovement> moves = movementsOf(h, lines, TransferSide::Source, postingDate, options.userId, converted);
    if (keepsStock)
        moves += movementsOf(h, lines, TransferSide::Target, postingDate, options.userId, converted);
    // The conversions write rows the lines' statement would lock later, so
    // every row is taken first, in key order.
    all += moves;
    inv::lockStockRows(db, all);
    for (const TaggedRow &t : std::as_const(tagged))
        convertTaggedRow(db, record, t.conversion);
    inv::postMovements(db, moves);
    return TransferPostOutcome::Posted;
}

}  // namespace

TransferPostOutcome postTransferDocument(Db &db, qint32 recordNumber, const TransferPostOptions &options)
{
    // NothingToPost is caught outside runInTransaction, so it has passed through the transaction
    // and taken the claim back by the time it becomes NoLines. Other exceptions go on to the
    // caller.
    try {
        return inv::runInTransaction(db, [&] { return postInTransaction(db, recordNumber, options); });
    } catch (const NothingToPost &) {
        return TransferPostOutcome::NoLines;
    }
}

bool transferHasLines(Db &db, qint32 recordNumber)
{
    return db.queryRow(QStringLiteral("SELECT 1 AS Found FROM tbInvWithdrawDetails WHERE RecordNumber = ? LIMIT 1"), {recordNumber})
               .columnCount() > 0;
}

bool hasPendingTaggedRows(Db &db, qint32 recordNumber)
{
    return db.queryRow(QStringLiteral("SELECT 1 AS Found FROM tbinvWDItemTransfer x JOIN tbInvWithdrawHeader h "
                                      "ON h.RecordNumber = x.RecordNumber WHERE x.RecordNumber = ? AND x.Status IS NULL "
                                      "AND h.CorrectionEntry = 0 LIMIT 1"),
                       {recordNumber})
               .columnCount() > 0;
}

inv::Rows pendingTaggedRowsTable(Db &db, qint32 recordNumber)
{
    // The receiving side counts in pieces. With 2 packs of 12 at a unit cost of 192, QtyReceived
    // is 24 and the cost per piece 192 / 12 = 16, used for both the list and the average cost; 24
    // x 16 matches 2 x 192 = 384.
    const QString perPiece = inv::quotientSql(QStringLiteral("COALESCE(d.UnitCost, 0)"),
                                              inv::piecesSql(QStringLiteral("1"), QStringLiteral("m.Packing")));
    // The details are grouped by item so that an item on several tagged lines does not multiply
    // its transfer row; the highest unit cost, ADS flag and expiry are taken. The record number is
    // bound twice, for that subselect and for the outer WHERE.
    return db.query(
        QStringLiteral("SELECT x.SourceItem, x.ReceivingItem, x.LocationID AS SourceLocation, "
                       "' ' || CAST(x.RecordNumber AS TEXT) AS DocumentNo, x.TransDate, ROUND(x.Quantity, 4) AS QtyTransferred, "
                       "ROUND(%1, 4) AS QtyReceived, COALESCE(d.UnitCost, 0) AS AveCostSource, "
                       "COALESCE(m.ListCost, 0) AS ListCostSource, %2 AS ListCostRec, %2 AS AveCostRec, x.UserID, "
                       "x.TargetLocationID AS TargetLocation, COALESCE(d.isADS, 0) AS isADS, d.ExpiryDate "
                       "FROM tbinvWDItemTransfer x LEFT JOIN tbInvMaster m ON m.ItemID = x.SourceItem "
                       "LEFT JOIN (SELECT ItemID, MAX(UnitCost) AS UnitCost, MAX(isADS) AS isADS, MAX(ExpiryDate) AS ExpiryDate "
                       "FROM tbInvWithdrawDetails WHERE RecordNumber = ? AND isTrans = 1 GROUP BY ItemID) d "
                       "ON d.ItemID = x.SourceItem "
                       "WHERE x.RecordNumber = ? AND x.Status IS NULL ORDER BY x.TransferID")
            .arg(inv::piecesSql(QStringLiteral("x.Quantity"), QStringLiteral("m.Packing")), perPiece),
        {recordNumber, recordNumber});
}

// Does not fill in receivedIntoStock; postInTransaction does so once the target's flag is known.
// Trimming also removes the blank the table puts before the document number.
QVector<TaggedRow> pendingTaggedRows(Db &db, qint32 recordNumber)
{
    QVector<TaggedRow> rows;
    for (const inv::Row &r : pendingTaggedRowsTable(db, recordNumber)) {
        TaggedRow t;
        t.recordNumber = recordNumber;
        Conversion &c = t.conversion;
        c.sourceItem = r.text(QStringLiteral("SourceItem")).trimmed();
        c.receivingItem = r.text(QStringLiteral("ReceivingItem")).trimmed();
        c.locationId = r.text(QStringLiteral("SourceLocation")).trimmed();
        c.documentNo = r.text(QStringLiteral("DocumentNo")).trimmed();
        c.userId = r.text(QStringLiteral("UserID")).trimmed();
        c.quantityOut = r.number(QStringLiteral("QtyTransferred"));
        c.quantityIn = r.number(QStringLiteral("QtyReceived"));
        c.sourceAverageCost = r.number(QStringLiteral("AveCostSource"));
        c.unitCost = r.number(QStringLiteral("AveCostRec"));
        c.targetLocationId = r.text(QStringLiteral("TargetLocation")).trimmed();
        c.fromAdsStock = r.integer(QStringLiteral("isADS")) == 1;
        c.expiryDate = r.date(QStringLiteral("ExpiryDate"));
        rows << t;
    }
    return rows;
}

bool convertTaggedRow(Db &db, qint32 recordNumber, const Conversion &conversion)
{
    // The mark takes the row first: a row already converted is left alone.
    if (db.exec(QStringLiteral("UPDATE tbinvWDItemTransfer SET Status = %1 WHERE RecordNumber = ? AND SourceItem = ? "
                               "AND ReceivingItem = ? AND Status IS NULL")
                    .arg(inv::quoted(inv::PostingState::Posted)),
                {recordNumber, conversion.sourceItem.trimmed(), conversion.receivingItem.trimmed()}) == 0)
        return false;
    // Needs a transaction around the call: if the conversion throws, the mark just set must be
    // rolled back with it, or the row would count as converted.
    convert(db, conversion);
    return true;
}

// Works out one side's movements without writing anything. A missing document, or a target side
// that keeps no stock, gives an empty list, while a target location that is not found throws.
QVector<inv::StockMovement> transferMovements(Db &db, qint32 recordNumber, TransferSide side, const QDateTime &postingDate,
                                              const QString &userId, bool skipConverted)
{
    const inv::Row header = db.queryRow(
        QStringLiteral("SELECT ") + HeaderColumns + QStringLiteral(" FROM tbInvWithdrawHeader WHERE RecordNumber = ?"), {recordNumber});
    if (header.columnCount() == 0)
        return {};
    const Header h = headerOf(header);
    if (side == TransferSide::Target && !targetKeepsStock(db, h.targetId))
        return {};
    const inv::Rows lines = linesOf(db, recordNumber);
    // The set takes every item of the document, but movementsOf also asks for the line's own tag,
    // so only tagged lines fall out.
    QSet<QString> skipped;
    if (skipConverted)
        for (const inv::Row &l : lines)
            skipped.insert(l.text(QStringLiteral("ItemID")).trimmed());
    return movementsOf(h, lines, side, postingDate, userId, skipped);
}

}  // namespace stock
