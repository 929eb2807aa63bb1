// The procedures of the receiving save and posting: purchase-order line
// marks, transfer and kit rows, item-master costs, the report's number and
// the conversions after posting.

#include "platform/db/keys.h"
#include "platform/db/stockmovement.h"
#include "platform/kit/values.h"
#include "platform/procedures/procedures.h"

namespace {

using inv::Args;
using inv::Db;
using inv::ProcArgs;
using inv::Rows;

// The orders a report draws on: its header's and its lines' own.
const QString ReportOrders = QStringLiteral(
    "(SELECT PORecordNumber FROM tbInvRRHeader WHERE RecordNumber = ? "
    "UNION SELECT PORecordNumber FROM tbInvRRDetails WHERE RecordNumber = ?)");

// The status a held line goes back to when its report lets it go: 'B'
// while earlier receipts left packs owed, else 'U'.
const QString Released = QStringLiteral("CASE WHEN COALESCE(BackOrder, 0) > 0 THEN 'B' ELSE 'U' END");

// Marks the order line of one item behind the report: 'X' holds an open
// line, 'U' releases a held one. `sequence` > 0 names the line itself.
void markOrderLine(Db &db, qint64 record, const QString &status, const QString &item, qint64 sequence)
{
    const bool hold = status == QLatin1String("X");
    QString sql = QStringLiteral("UPDATE tbInvPODetails SET OrderStatus = %1 WHERE RecordNumber IN ")
                      .arg(hold ? QStringLiteral("'X'") : Released) +
                  ReportOrders + QStringLiteral(" AND ItemID = ?");
    Args args{record, record, item};
    if (sequence > 0) {
        sql += QStringLiteral(" AND SequenceNumber = ?");
        args << sequence;
    }
    sql += hold ? QStringLiteral(" AND COALESCE(OrderStatus, 'U') IN ('U', 'B')") : QStringLiteral(" AND OrderStatus = 'X'");
    db.exec(sql, args);
}

// The order headers the report draws on, locked in record-number order
// before their lines are marked: two receipts of one order then decide its
// status one after the other, each on the other's committed lines. SQLite
// needs nothing: the transaction holds the whole database's write lock.
void lockReportOrders(Db &db, qint64 record)
{
    if (db.engine() == inv::Engine::PostgreSQL)
        db.query(QStringLiteral("SELECT RecordNumber FROM tbInvPOHeader WHERE RecordNumber IN ") + ReportOrders +
                     QStringLiteral(" ORDER BY RecordNumber FOR UPDATE"),
                 {record, record});
}

// Every order line the report holds: 'U' releases them (to 'B' where packs
// are still owed); 'P' marks each as received, or 'B' with its back order
// while the posted receipts of the line hold less than was ordered. Then
// each of the report's orders takes the status its lines give it: 'P' when
// every line is received or cancelled, 'B' when some line has been received
// (wholly or in part) and some is still owed, else 'U'; a cancelled order
// stays cancelled until it is complete.
void markReportLines(Db &db, qint64 record, const QString &status)
{
    if (status == QLatin1String("U")) {
        db.exec(QStringLiteral("UPDATE tbInvPODetails SET OrderStatus = %1 WHERE OrderStatus = 'X' AND RecordNumber IN ").arg(Released) +
                    ReportOrders + QStringLiteral(" AND ItemID IN (SELECT ItemID FROM tbInvRRDetails WHERE RecordNumber = ?)"),
                {record, record, record});
        return;
    }
    lockReportOrders(db, record);
    // The order lines the report names: by sequence, or by item without one
    // (each form reaches its order lines through their key).
    const QString named = QStringLiteral(
        "SELECT p.RecordNumber, p.SequenceNumber, p.ItemID, p.Quantity FROM tbInvRRDetails d "
        "JOIN tbInvRRHeader h ON h.RecordNumber = d.RecordNumber JOIN tbInvPODetails p ON "
        "p.RecordNumber = COALESCE(NULLIF(d.PORecordNumber, 0), h.PORecordNumber) AND %1 WHERE d.RecordNumber = ? AND %2");
    // What the posted receipts of those orders hold, read once per order:
    // lines naming their order themselves, and lines without one on a
    // report of the order; summed by the order line's sequence, or by item
    // for lines without one. Each order line's due worked out once.
    db.exec(QStringLiteral(
                "WITH p AS MATERIALIZED (%1 UNION %2), "
                "r AS MATERIALIZED (SELECT d.PORecordNumber AS Ord, d.POSequenceNumber AS Seq, d.ItemID, d.Quantity "
                "FROM tbInvRRDetails d JOIN tbInvRRHeader h ON h.RecordNumber = d.RecordNumber AND h.SummaryCode = 'PU' "
                "AND h.Status = 'P' WHERE d.PORecordNumber IN (SELECT RecordNumber FROM p) AND d.PORecordNumber <> 0 "
                "UNION ALL SELECT h.PORecordNumber, d.POSequenceNumber, d.ItemID, d.Quantity FROM tbInvRRHeader h "
                "JOIN tbInvRRDetails d ON d.RecordNumber = h.RecordNumber WHERE h.PORecordNumber IN (SELECT RecordNumber FROM p) "
                "AND h.SummaryCode = 'PU' AND h.Status = 'P' AND COALESCE(d.PORecordNumber, 0) = 0), "
                "bySequence AS MATERIALIZED (SELECT Ord, Seq, SUM(Quantity) AS Qty FROM r WHERE Seq > 0 GROUP BY Ord, Seq), "
                "byItem AS MATERIALIZED (SELECT Ord, ItemID, SUM(Quantity) AS Qty FROM r WHERE COALESCE(Seq, 0) <= 0 "
                "GROUP BY Ord, ItemID), "
                "s AS MATERIALIZED (SELECT p.RecordNumber, p.SequenceNumber, "
                "ROUND(p.Quantity - ROUND(COALESCE(a.Qty, 0) + COALESCE(b.Qty, 0), 4), 4) AS Due FROM p "
                "LEFT JOIN bySequence a ON a.Ord = p.RecordNumber AND a.Seq = p.SequenceNumber "
                "LEFT JOIN byItem b ON b.Ord = p.RecordNumber AND b.ItemID = p.ItemID) "
                "UPDATE tbInvPODetails SET OrderStatus = CASE WHEN s.Due > 0 THEN 'B' ELSE 'P' END, "
                "BackOrder = CASE WHEN s.Due > 0 THEN s.Due ELSE 0 END FROM s "
                "WHERE tbInvPODetails.RecordNumber = s.RecordNumber AND tbInvPODetails.SequenceNumber = s.SequenceNumber")
                .arg(named.arg(QStringLiteral("p.SequenceNumber = d.POSequenceNumber"), QStringLiteral("d.POSequenceNumber > 0")),
                     named.arg(QStringLiteral("p.ItemID = d.ItemID"), QStringLiteral("COALESCE(d.POSequenceNumber, 0) <= 0"))),
            {record, record});
    const QString line = QStringLiteral("EXISTS (SELECT 1 FROM tbInvPODetails p WHERE p.RecordNumber = tbInvPOHeader.RecordNumber AND %1)");
    db.exec(QStringLiteral("UPDATE tbInvPOHeader SET OrderStatus = CASE WHEN NOT %1 THEN 'P' "
                           "WHEN COALESCE(OrderStatus, 'U') = 'C' THEN 'C' WHEN %2 THEN 'B' ELSE 'U' END WHERE RecordNumber IN ")
                    .arg(line.arg(QStringLiteral("COALESCE(p.OrderStatus, 'U') NOT IN ('P', 'C')")),
                         line.arg(QStringLiteral("(p.OrderStatus IN ('P', 'B') OR COALESCE(p.BackOrder, 0) > 0)"))) +
                ReportOrders,
            {record, record});
}

bool isMultipleKey(const QString &key) { return key.trimmed().left(8).compare(QLatin1String("MULTIPLE"), Qt::CaseInsensitive) == 0; }

// A correction takes goods back as its lines say: it converts nothing, so
// no transfer or kit breakdown runs after it is posted (its lines' negated
// quantities would otherwise convert goods the other way).
bool isCorrection(Db &db, qint64 record)
{
    return db.scalar(QStringLiteral("SELECT COALESCE(CorrectionEntry, 0) FROM tbInvRRHeader WHERE RecordNumber = ?"), {record})
               .toInt() != 0;
}

}  // namespace

// (rr, status 'X'/'U', item)
INV_PROCEDURE(sp_Inv_UpdatePurchasedItemOnlyStatus)
{
    markOrderLine(db, args.integer(0), args.text(1).trimmed(), args.text(2).trimmed(), 0);
    return {};
}

// (rr, status, item, sequence): the order line by its sequence number.
INV_PROCEDURE(sp_Inv_UpdatePurchasedItemOnlyStatus_Multiple)
{
    markOrderLine(db, args.integer(0), args.text(1).trimmed(), args.text(2).trimmed(), inv::Val(args.text(3)) > 0 ? qint64(inv::Val(args.text(3))) : 0);
    return {};
}

// (rr, status 'P'/'U')
INV_PROCEDURE(sp_Inv_UpdatePurchasedItemStatus)
{
    markReportLines(db, args.integer(0), args.text(1).trimmed());
    return {};
}

// (rr, status): the report's lines name their order lines by sequence.
INV_PROCEDURE(sp_Inv_UpdatePurchasedItemStatus_Multiple)
{
    markReportLines(db, args.integer(0), args.text(1).trimmed());
    return {};
}

// (rr, status, key): a key "MULTIPLE..." marks every line the report
// holds; any other key is an item id and marks that item's line.
INV_PROCEDURE(sp_Inv_UpdatePurchasedItemStatusMultiplePO)
{
    const QString key = args.text(2);
    if (isMultipleKey(key))
        markReportLines(db, args.integer(0), args.text(1).trimmed());
    else
        markOrderLine(db, args.integer(0), args.text(1).trimmed(), key.trimmed(), 0);
    return {};
}

// (item, loc, rr, packs, list cost, cost of one piece, user): the item's
// conversion into its transfer code after posting; none for a correction.
INV_PROCEDURE(sp_inv_InsertTransfer)
{
    if (isCorrection(db, qint64(inv::Val(args.text(2)))))
        return {};
    const QString item = args.text(0).trimmed(), location = args.text(1).trimmed();
    const QString target = db.scalar(QStringLiteral("SELECT TransCode FROM tbInvent WHERE LocationID = ? AND ItemID = ?"),
                                     {location, item})
                               .toString()
                               .trimmed();
    if (target.isEmpty())
        throw inv::AppError(inv::AppError::DatabaseErrorNumber, QStringLiteral("sp_inv_InsertTransfer"),
                            QStringLiteral("Item %1 has no transfer code at this location.").arg(item));
    db.exec(QStringLiteral("INSERT INTO tbinvItemTransfer (RecordNumber, SourceItem, ReceivingItem, LocationID, QtyPacks, "
                           "ListCost, UnitCost, UserID, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, {now})"),
            {qint64(inv::Val(args.text(2))), item, target, location, inv::roundToScale(args.number(3), inv::QtyScale),
             args.number(4), args.number(5), args.text(6).trimmed()});
    return {};
}

// (item, loc, rr, packs, list cost, user, invoice no.): one pending row per
// kit item of the report; a second line of the item adds its packs. None
// for a correction.
INV_PROCEDURE(sp_inv_InsertKitConvert)
{
    const qint64 record = args.integer(2);
    if (isCorrection(db, record))
        return {};
    const QString item = args.text(0).trimmed();
    const double packs = inv::roundToScale(args.number(3), inv::QtyScale);
    if (db.exec(QStringLiteral("UPDATE tbInvKitConvert SET QtyPacks = ROUND(QtyPacks + ?, 4) WHERE RecordNumber = ? AND "
                               "ItemID = ? AND Status IS NULL"),
                {packs, record, item}) > 0)
        return {};
    db.exec(QStringLiteral("INSERT INTO tbInvKitConvert (RecordNumber, ItemID, LocationID, QtyPacks, ListCost, UserID, "
                           "DocumentNo) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {record, item, args.text(1).trimmed(), packs, args.number(4), args.text(5).trimmed(), args.text(6).trimmed()});
    return {};
}

// (rr, loc): the report's costs and packing into the item master, per item
// over its lines (the values of its last line), and the moving average once
// with the balance before the receipt; an average nothing can divide keeps
// its value. One statement for the whole report. An item not kept at the
// location is left as it is.
INV_PROCEDURE(sp_Update_tbinvMaster_RR_New)
{
    db.exec(QStringLiteral(
                "UPDATE tbInvMaster SET ListCost = d.ListCost, Packing = d.Packing, NetCost = d.NetCost, AverageCost = "
                "ROUND(CASE WHEN g.OnHand <= 0 AND g.Pieces <> 0 THEN g.Total / g.Pieces "
                "WHEN g.OnHand > 0 AND g.OnHand + g.Pieces <> 0 THEN (g.OnHand * COALESCE(tbInvMaster.AverageCost, 0) + g.Total) "
                "/ (g.OnHand + g.Pieces) ELSE tbInvMaster.AverageCost END, 4) "
                "FROM (SELECT d.ItemID, COALESCE(ROUND(SUM(d.Quantity * d.Packing), 4), 0) AS Pieces, COALESCE(SUM(d.TotalNetCost), 0) AS Total, "
                "MAX(d.LineNumber) AS LastLine, COALESCE(t.OnHand, 0) AS OnHand FROM tbInvRRDetails d "
                "JOIN tbInvent t ON t.ItemID = d.ItemID AND t.LocationID = ? WHERE d.RecordNumber = ? "
                "GROUP BY d.ItemID, t.OnHand) g JOIN tbInvRRDetails d ON d.LineNumber = g.LastLine "
                "WHERE tbInvMaster.ItemID = g.ItemID"),
            {args.text(1).trimmed(), args.integer(0)});
    return {};
}

// (rr): the report's items at its location take the master's average, and
// their price statuses 'N' (a new price may be proposed): the receipt's rows
// written once for both.
INV_PROCEDURE(sp_Inv_UpdateRRAverageCost)
{
    const qint64 record = args.integer(0);
    db.exec(QStringLiteral("UPDATE tbInvent SET AverageCost = (SELECT m.AverageCost FROM tbInvMaster m WHERE m.ItemID = tbInvent.ItemID), "
                           "PriceStatusIn = 'N', PriceStatusOut = 'N' WHERE LocationID = (SELECT LocationID FROM tbInvRRHeader WHERE RecordNumber = ?) "
                           "AND ItemID IN (SELECT ItemID FROM tbInvRRDetails WHERE RecordNumber = ?)"),
            {record, record});
    return {};
}

// (rr, loc, code): "New" becomes the location's prefix and the next number
// of the hospital-wide counter, so locations sharing a prefix never meet.
INV_PROCEDURE(sp_Inv_UpdateRRNumber)
{
    const QString number = inv::formatDocNumber(QString(), inv::nextDocNumber(db, QStringLiteral("RR")));
    db.exec(QStringLiteral("UPDATE tbInvRRHeader SET RRNumber = COALESCE(TRIM((SELECT RRPrefix FROM tbInvLocation WHERE "
                           "LocationID = ?)), '') || ? WHERE RecordNumber = ?"),
            {args.text(1).trimmed(), number, args.integer(0)});
    return {};
}

// (rr): the report's pending conversions into transfer codes.
INV_READ_PROCEDURE(sp_Inv_GetTransDetails)
{
    return db.query(
        QStringLiteral("SELECT x.SourceItem, x.ReceivingItem, x.LocationID AS SourceLocation, "
                       "CAST(x.RecordNumber AS TEXT) AS DocumentNo, x.TransDate, "
                       "ROUND(x.QtyPacks * COALESCE(d.Packing, 1), 4) AS QtyTransferred, "
                       "ROUND(x.QtyPacks * COALESCE(d.Packing, 1), 4) AS QtyReceived, "
                       "COALESCE(s.AverageCost, 0) AS AveCostSource, COALESCE(x.ListCost, 0) AS ListCostSource, "
                       "COALESCE(x.UnitCost, 0) AS ListCostRec, COALESCE(x.UnitCost, 0) AS AveCostRec, x.UserID "
                       "FROM tbinvItemTransfer x "
                       "LEFT JOIN (SELECT ItemID, MAX(Packing) AS Packing FROM tbInvRRDetails WHERE RecordNumber = ? GROUP BY ItemID) d "
                       "ON d.ItemID = x.SourceItem "
                       "LEFT JOIN tbInvent s ON s.LocationID = x.LocationID AND s.ItemID = x.SourceItem "
                       "WHERE x.RecordNumber = ? AND x.Status IS NULL ORDER BY x.TransferID"),
        {qint64(inv::Val(args.text(0))), qint64(inv::Val(args.text(0)))});
}

// (source, receiving, loc, doc, date, qtyT, qtyR, aveSrc, aveRec, listSrc,
// listRec, user): "WD" out of the source and "RT" into the receiving item
// at the same location, as the item-to-item withdrawal.
INV_PROCEDURE(sp_Inv_Update_ItemToItemWithdrawal_Auto)
{
    const QString location = args.text(2).trimmed();
    inv::StockMovement out;
    out.locationId = location;
    out.itemId = args.text(0).trimmed();
    out.code = inv::movement::Withdrawal;
    out.quantity = inv::roundToScale(args.number(5), inv::QtyScale);
    out.refNum = args.text(3).trimmed();
    out.userId = args.text(11).trimmed();
    out.targetLocationId = location;
    out.netCost = args.number(6);
    inv::StockMovement in = out;
    in.itemId = args.text(1).trimmed();
    in.code = inv::movement::TransferIn;
    in.quantity = inv::roundToScale(args.number(6), inv::QtyScale);
    in.netCost = args.number(8);
    out.netCost = args.number(7);
    inv::postMovements(db, {out, in});
    db.exec(QStringLiteral("UPDATE tbInvent SET ListCost = ? WHERE LocationID = ? AND ItemID = ?"),
            {args.number(10), location, in.itemId});
    return {};
}

// (rr): the report's kits marked 'P' broken into their members: the kit's
// pieces out ("WD"), each member's quantity per kit in ("RT").
INV_PROCEDURE(sp_Inv_Update_ItemtoKitConversion_Auto)
{
    const qint64 record = qint64(inv::Val(args.text(0)));
    const Rows kits = db.query(
        QStringLiteral("SELECT k.ItemID, k.LocationID, k.DocumentNo, k.UserID, m.KitID, "
                       "ROUND(k.QtyPacks * COALESCE((SELECT MAX(d.Packing) FROM tbInvRRDetails d WHERE d.RecordNumber = k.RecordNumber "
                       "AND d.ItemID = k.ItemID), 1), 4) AS Pieces FROM tbInvKitConvert k JOIN tbInvMaster m ON m.ItemID = k.ItemID "
                       "WHERE k.RecordNumber = ? AND k.Status = 'P' ORDER BY k.ItemID"),
        {record});
    QVector<inv::StockMovement> moves;
    for (const inv::Row &k : kits) {
        inv::StockMovement out;
        out.locationId = k.text(QStringLiteral("LocationID"));
        out.itemId = k.text(QStringLiteral("ItemID"));
        out.code = inv::movement::Withdrawal;
        out.quantity = k.number(QStringLiteral("Pieces"));
        out.refNum = k.text(QStringLiteral("DocumentNo"));
        out.userId = k.text(QStringLiteral("UserID"));
        out.targetLocationId = out.locationId;
        out.rrRecordNumber = record;
        moves << out;
        for (const inv::Row &member : db.query(QStringLiteral("SELECT ItemID, Quantity FROM tbInvKitItem WHERE KitID = ? ORDER BY ItemID"),
                                               {k.value(QStringLiteral("KitID"))})) {
            inv::StockMovement in = out;
            in.itemId = member.text(QStringLiteral("ItemID"));
            in.code = inv::movement::TransferIn;
            in.quantity = inv::roundToScale(out.quantity * member.number(QStringLiteral("Quantity")), inv::QtyScale);
            moves << in;
        }
    }
    if (!moves.isEmpty())
        inv::postMovements(db, moves);
    return {};
}

// (rr): each member's list cost at the location, the kit's cost of one
// pack spread over its members by quantity.
INV_PROCEDURE(sp_Inv_Update_Item_Convert)
{
    const qint64 record = qint64(inv::Val(args.text(0)));
    db.exec(QStringLiteral(
                "UPDATE tbInvent SET ListCost = (SELECT MAX(k.ListCost) / NULLIF(SUM(ki2.Quantity), 0) FROM tbInvKitConvert k "
                "JOIN tbInvMaster m ON m.ItemID = k.ItemID JOIN tbInvKitItem ki ON ki.KitID = m.KitID AND ki.ItemID = tbInvent.ItemID "
                "JOIN tbInvKitItem ki2 ON ki2.KitID = m.KitID WHERE k.RecordNumber = ? AND k.Status = 'P' AND k.LocationID = tbInvent.LocationID) "
                "WHERE EXISTS (SELECT 1 FROM tbInvKitConvert k JOIN tbInvMaster m ON m.ItemID = k.ItemID JOIN tbInvKitItem ki "
                "ON ki.KitID = m.KitID AND ki.ItemID = tbInvent.ItemID WHERE k.RecordNumber = ? AND k.Status = 'P' "
                "AND k.LocationID = tbInvent.LocationID)"),
            {record, record});
    return {};
}
