// The statements of the receiving save and posting (rrprocedures.h), and
// the registry's adapters that still give them by their old names.

#include "receiving/rrprocedures.h"

#include "platform/db/keys.h"
#include "platform/db/quotient.h"
#include "platform/db/stockmovement.h"
#include "platform/kit/values.h"
#include "platform/procedures/procedures.h"
#include "platform/quantity.h"
#include "platform/vocabulary.h"
#include "stock/conversion.h"

namespace receiving {

namespace {

using inv::Args;
using inv::Db;
using inv::OrderStatus;
using inv::PostingState;
using inv::quoted;
using inv::Rows;

// The orders a report draws on: its header's and its lines' own.
const QString ReportOrders = QStringLiteral(
    "(SELECT PORecordNumber FROM tbInvRRHeader WHERE RecordNumber = ? "
    "UNION SELECT PORecordNumber FROM tbInvRRDetails WHERE RecordNumber = ?)");

// The status a held line goes back to when its report lets it go: back
// order while earlier receipts left packs owed, else unserved.
const QString Released = QStringLiteral("CASE WHEN COALESCE(BackOrder, 0) > 0 THEN %1 ELSE %2 END")
                             .arg(quoted(OrderStatus::BackOrder), quoted(OrderStatus::Unserved));

// An order line another pending report names (by its item, and by its
// sequence where that report gives one): that report still holds it, so a
// report letting go of its lines leaves it held.
const QString HeldByAnotherReport = QStringLiteral(
    "EXISTS (SELECT 1 FROM tbInvRRHeader oh JOIN tbInvRRDetails o ON o.RecordNumber = oh.RecordNumber "
    "WHERE oh.SummaryCode = %1 AND oh.Status IS NULL AND oh.RecordNumber <> ? AND o.ItemID = tbInvPODetails.ItemID "
    "AND COALESCE(NULLIF(o.PORecordNumber, 0), oh.PORecordNumber) = tbInvPODetails.RecordNumber "
    "AND (COALESCE(o.POSequenceNumber, 0) <= 0 OR o.POSequenceNumber = tbInvPODetails.SequenceNumber))")
                                        .arg(quoted(inv::DocumentKind::Receipt));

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

bool isMultipleKey(const QString &key) { return key.trimmed().left(8).compare(QLatin1String("MULTIPLE"), Qt::CaseInsensitive) == 0; }

// A correction takes goods back as its lines say: it converts nothing, so
// no transfer or kit breakdown runs after it is posted (its lines' negated
// quantities would otherwise convert goods the other way).
bool isCorrection(Db &db, qint64 record)
{
    return db.scalar(QStringLiteral("SELECT COALESCE(CorrectionEntry, 0) FROM tbInvRRHeader WHERE RecordNumber = ?"), {record})
               .toInt() != 0;
}

LineMark lineMark(const QString &status)
{
    return inv::orderStatus(status.trimmed()) == OrderStatus::Held ? LineMark::Hold : LineMark::Release;
}

ReportLines reportLines(const QString &status)
{
    return inv::orderStatus(status.trimmed()) == OrderStatus::Unserved ? ReportLines::Release : ReportLines::Receive;
}

}  // namespace

const QString ReportOrderItems = QStringLiteral("(SELECT DISTINCT o.PORecordNumber AS po, d.ItemID FROM ") + ReportOrders +
                                 QStringLiteral(" o CROSS JOIN (SELECT ItemID FROM tbInvRRDetails WHERE RecordNumber = ?) d) k");

void markOrderLine(Db &db, qint64 record, LineMark mark, const QString &item, qint64 sequence)
{
    const bool hold = mark == LineMark::Hold;
    QString sql = QStringLiteral("UPDATE tbInvPODetails SET OrderStatus = %1 WHERE RecordNumber IN ")
                      .arg(hold ? quoted(OrderStatus::Held) : Released) +
                  ReportOrders + QStringLiteral(" AND ItemID = ?");
    Args args{record, record, item};
    if (sequence > 0) {
        sql += QStringLiteral(" AND SequenceNumber = ?");
        args << sequence;
    }
    if (hold) {
        sql += QStringLiteral(" AND COALESCE(OrderStatus, %1) IN (%1, %2)")
                   .arg(quoted(OrderStatus::Unserved), quoted(OrderStatus::BackOrder));
    } else {
        sql += QStringLiteral(" AND OrderStatus = %1 AND NOT ").arg(quoted(OrderStatus::Held)) + HeldByAnotherReport;
        args << record;
    }
    db.exec(sql, args);
}

// Received: each line 'P', or 'B' with its back order while the posted
// receipts of the line hold less than was ordered. Then each of the
// report's orders takes the status its lines give it: 'P' when every line
// is received or cancelled, 'B' when some line has been received (wholly or
// in part) and some is still owed, else 'U'; a cancelled order stays
// cancelled until it is complete.
void markReportLines(Db &db, qint64 record, ReportLines what)
{
    if (what == ReportLines::Release) {
        db.exec(QStringLiteral("UPDATE tbInvPODetails SET OrderStatus = %1 FROM %2 WHERE tbInvPODetails.RecordNumber = k.po "
                               "AND tbInvPODetails.ItemID = k.ItemID AND OrderStatus = %3 AND NOT ")
                        .arg(Released, ReportOrderItems, quoted(OrderStatus::Held)) +
                    HeldByAnotherReport,
                {record, record, record, record});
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
    // for lines without one. Each order line's due worked out once, as what
    // was ordered less the receipts gathered to its key in one grouping:
    // those naming its sequence found through the lines' own keys, those by
    // item through the order lines' index (joined to a line of their own
    // making, SQLite scanned every sum for each line, a 1,000-line report's
    // million steps).
    db.exec(QStringLiteral(
                "WITH p AS MATERIALIZED (%1 UNION %2), "
                "r AS MATERIALIZED (SELECT d.PORecordNumber AS Ord, d.POSequenceNumber AS Seq, d.ItemID, d.Quantity "
                "FROM tbInvRRDetails d JOIN tbInvRRHeader h ON h.RecordNumber = d.RecordNumber AND h.SummaryCode = 'PU' "
                "AND h.Status = %5 WHERE d.PORecordNumber IN (SELECT RecordNumber FROM p) AND d.PORecordNumber <> 0 "
                "UNION ALL SELECT h.PORecordNumber, d.POSequenceNumber, d.ItemID, d.Quantity FROM tbInvRRHeader h "
                "JOIN tbInvRRDetails d ON d.RecordNumber = h.RecordNumber WHERE h.PORecordNumber IN (SELECT RecordNumber FROM p) "
                "AND h.SummaryCode = 'PU' AND h.Status = %5 AND COALESCE(d.PORecordNumber, 0) = 0), "
                "byItem AS MATERIALIZED (SELECT Ord, ItemID, SUM(Quantity) AS Qty FROM r WHERE COALESCE(Seq, 0) <= 0 "
                "GROUP BY Ord, ItemID), "
                "s AS MATERIALIZED (SELECT RecordNumber, SequenceNumber, ROUND(SUM(Ordered) - ROUND(SUM(Got), 4), 4) AS Due "
                "FROM (SELECT RecordNumber, SequenceNumber, Quantity AS Ordered, 0 AS Got FROM p "
                "UNION ALL SELECT Ord, Seq, 0, Quantity FROM r WHERE Seq > 0 "
                "AND (Ord, Seq) IN (SELECT RecordNumber, SequenceNumber FROM p) "
                "UNION ALL SELECT o.RecordNumber, o.SequenceNumber, 0, b.Qty FROM byItem b JOIN tbInvPODetails o "
                "ON o.RecordNumber = b.Ord AND o.ItemID = b.ItemID "
                "WHERE (o.RecordNumber, o.SequenceNumber) IN (SELECT RecordNumber, SequenceNumber FROM p)) x "
                "GROUP BY RecordNumber, SequenceNumber) "
                "UPDATE tbInvPODetails SET OrderStatus = CASE WHEN s.Due > 0 THEN %3 ELSE %4 END, "
                "BackOrder = CASE WHEN s.Due > 0 THEN s.Due ELSE 0 END FROM s "
                "WHERE tbInvPODetails.RecordNumber = s.RecordNumber AND tbInvPODetails.SequenceNumber = s.SequenceNumber")
                .arg(named.arg(QStringLiteral("p.SequenceNumber = d.POSequenceNumber"), QStringLiteral("d.POSequenceNumber > 0")),
                     named.arg(QStringLiteral("p.ItemID = d.ItemID"), QStringLiteral("COALESCE(d.POSequenceNumber, 0) <= 0")),
                quoted(OrderStatus::BackOrder), quoted(OrderStatus::Processed), quoted(PostingState::Posted)),
            {record, record});
    const QString line = QStringLiteral("EXISTS (SELECT 1 FROM tbInvPODetails p WHERE p.RecordNumber = tbInvPOHeader.RecordNumber AND %1)");
    const QString u = quoted(OrderStatus::Unserved), b = quoted(OrderStatus::BackOrder), p = quoted(OrderStatus::Processed),
                  c = quoted(OrderStatus::Cancelled);
    db.exec(QStringLiteral("UPDATE tbInvPOHeader SET OrderStatus = CASE WHEN NOT %1 THEN %3 "
                           "WHEN COALESCE(OrderStatus, %4) = %5 THEN %5 WHEN %2 THEN %6 ELSE %4 END WHERE RecordNumber IN ")
                    .arg(line.arg(QStringLiteral("COALESCE(p.OrderStatus, %1) NOT IN (%2, %3)").arg(u, p, c)),
                         line.arg(QStringLiteral("(p.OrderStatus IN (%1, %2) OR COALESCE(p.BackOrder, 0) > 0)").arg(p, b)), p, u, c,
                         b) +
                ReportOrders,
            {record, record});
}

void updateMasterCosts(Db &db, qint64 record, const QString &locationId)
{
    // Per item over its lines (the values of its last line), and the moving
    // average once with the balance before the receipt; an average nothing
    // can divide keeps its value. An item not kept at the location is left
    // as it is.
    db.exec(QStringLiteral(
                "UPDATE tbInvMaster SET ListCost = d.ListCost, Packing = d.Packing, NetCost = d.NetCost, AverageCost = "
                "ROUND(CASE WHEN g.OnHand <= 0 AND g.Pieces <> 0 THEN g.Total / g.Pieces "
                "WHEN g.OnHand > 0 AND g.OnHand + g.Pieces <> 0 THEN (g.OnHand * COALESCE(tbInvMaster.AverageCost, 0) + g.Total) "
                "/ (g.OnHand + g.Pieces) ELSE tbInvMaster.AverageCost END, 4) "
                "FROM (SELECT d.ItemID, COALESCE(ROUND(SUM(%1), 4), 0) AS Pieces, COALESCE(SUM(d.TotalNetCost), 0) AS Total, "
                "MAX(d.LineNumber) AS LastLine, COALESCE(t.OnHand, 0) AS OnHand FROM tbInvRRDetails d "
                "JOIN tbInvent t ON t.ItemID = d.ItemID AND t.LocationID = ? WHERE d.RecordNumber = ? "
                "GROUP BY d.ItemID, t.OnHand) g JOIN tbInvRRDetails d ON d.LineNumber = g.LastLine "
                "WHERE tbInvMaster.ItemID = g.ItemID")
                .arg(inv::piecesSql(QStringLiteral("d.Quantity"), QStringLiteral("d.Packing"))),
            {locationId.trimmed(), record});
}

void updateLocationCosts(Db &db, qint64 record)
{
    // A decision: the master's new average goes to every location that keeps
    // the item, not to the receiving one only, so that a location's stock
    // is worth the same at the master's average (the BIR list) and at its
    // own (Inventory Monitoring). A location that does not keep the item
    // gets no row. Only the receiving location's prices wait for a change.
    // Each row is written once, in the posting's locks (every location's
    // rows of the items, taken in key order).
    // Each item's average is read once (Null without a master row), not once
    // a row: a 1,000-line receipt's items have 8,000 rows.
    db.exec(QStringLiteral("UPDATE tbInvent SET AverageCost = a.AverageCost, "
                           "PriceStatusIn = CASE WHEN tbInvent.LocationID = h.LocationID THEN 'N' ELSE PriceStatusIn END, "
                           "PriceStatusOut = CASE WHEN tbInvent.LocationID = h.LocationID THEN 'N' ELSE PriceStatusOut END "
                           "FROM (SELECT LocationID FROM tbInvRRHeader WHERE RecordNumber = ?) h, "
                           "(SELECT i.ItemID, m.AverageCost FROM (SELECT DISTINCT ItemID FROM tbInvRRDetails WHERE RecordNumber = ?) i "
                           "LEFT JOIN tbInvMaster m ON m.ItemID = i.ItemID) a WHERE tbInvent.ItemID = a.ItemID"),
            {record, record});
}

void applyReceiptCosts(Db &db, qint64 record, const QString &locationId)
{
    updateMasterCosts(db, record, locationId);
    updateLocationCosts(db, record);
}

void takeReportNumber(Db &db, qint64 record, const QString &locationId)
{
    // Locations sharing a prefix never meet: the counter is hospital-wide.
    const QString number = inv::formatDocNumber(QString(), inv::nextDocNumber(db, QStringLiteral("RR")));
    db.exec(QStringLiteral("UPDATE tbInvRRHeader SET RRNumber = COALESCE(TRIM((SELECT RRPrefix FROM tbInvLocation WHERE "
                           "LocationID = ?)), '') || ? WHERE RecordNumber = ?"),
            {locationId.trimmed(), number, record});
}

void recordTransferConversion(Db &db, qint64 record, const QString &itemId, const QString &locationId, double packs,
                              double listCost, double unitCost, const QString &userId)
{
    if (isCorrection(db, record))
        return;
    const QString item = itemId.trimmed(), location = locationId.trimmed();
    const QString target = db.scalar(QStringLiteral("SELECT TransCode FROM tbInvent WHERE LocationID = ? AND ItemID = ?"),
                                     {location, item})
                               .toString()
                               .trimmed();
    if (target.isEmpty())
        throw inv::AppError(inv::AppError::DatabaseErrorNumber, QStringLiteral("sp_inv_InsertTransfer"),
                            QStringLiteral("Item %1 has no transfer code at this location.").arg(item));
    db.exec(QStringLiteral("INSERT INTO tbinvItemTransfer (RecordNumber, SourceItem, ReceivingItem, LocationID, QtyPacks, "
                           "ListCost, UnitCost, UserID, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, {now})"),
            {record, item, target, location, inv::roundToScale(packs, inv::QtyScale), listCost, unitCost, userId.trimmed()});
}

void recordKitBreakdown(Db &db, qint64 record, const QString &itemId, const QString &locationId, double packs,
                        double listCost, const QString &userId, const QString &documentNo)
{
    if (isCorrection(db, record))
        return;
    const QString item = itemId.trimmed();
    packs = inv::roundToScale(packs, inv::QtyScale);
    if (db.exec(QStringLiteral("UPDATE tbInvKitConvert SET QtyPacks = ROUND(QtyPacks + ?, 4) WHERE RecordNumber = ? AND "
                               "ItemID = ? AND Status IS NULL"),
                {packs, record, item}) > 0)
        return;
    db.exec(QStringLiteral("INSERT INTO tbInvKitConvert (RecordNumber, ItemID, LocationID, QtyPacks, ListCost, UserID, "
                           "DocumentNo) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {record, item, locationId.trimmed(), packs, listCost, userId.trimmed(), documentNo.trimmed()});
}

namespace {

// The report's pending conversions, in pieces of the packing received.
Rows conversionRows(Db &db, qint64 record)
{
    return db.query(
        QStringLiteral("SELECT x.SourceItem, x.ReceivingItem, x.LocationID AS SourceLocation, "
                       "CAST(x.RecordNumber AS TEXT) AS DocumentNo, x.TransDate, "
                       "ROUND(%1, 4) AS QtyTransferred, ROUND(%1, 4) AS QtyReceived, "
                       "COALESCE(s.AverageCost, 0) AS AveCostSource, COALESCE(x.ListCost, 0) AS ListCostSource, "
                       "COALESCE(x.UnitCost, 0) AS ListCostRec, COALESCE(x.UnitCost, 0) AS AveCostRec, x.UserID "
                       "FROM tbinvItemTransfer x "
                       "LEFT JOIN (SELECT ItemID, MAX(Packing) AS Packing FROM tbInvRRDetails WHERE RecordNumber = ? GROUP BY ItemID) d "
                       "ON d.ItemID = x.SourceItem "
                       "LEFT JOIN tbInvent s ON s.LocationID = x.LocationID AND s.ItemID = x.SourceItem "
                       "WHERE x.RecordNumber = ? AND x.Status IS NULL ORDER BY x.TransferID")
            .arg(inv::piecesSql(QStringLiteral("x.QtyPacks"), QStringLiteral("d.Packing"))),
        {record, record});
}

}  // namespace

QVector<TransferConversion> pendingConversions(Db &db, qint64 record)
{
    QVector<TransferConversion> conversions;
    for (const inv::Row &r : conversionRows(db, record)) {
        TransferConversion c;
        c.sourceItem = r.text(QStringLiteral("SourceItem"));
        c.receivingItem = r.text(QStringLiteral("ReceivingItem"));
        c.locationId = r.text(QStringLiteral("SourceLocation"));
        c.documentNo = r.text(QStringLiteral("DocumentNo"));
        c.userId = r.text(QStringLiteral("UserID"));
        c.pieces = r.number(QStringLiteral("QtyTransferred"));
        c.sourceAverageCost = r.number(QStringLiteral("AveCostSource"));
        c.unitCost = r.number(QStringLiteral("ListCostRec"));
        conversions << c;
    }
    return conversions;
}

void convertIntoTransferCode(Db &db, const TransferConversion &c)
{
    stock::convert(db, stock::conversionOf(c.sourceItem, c.receivingItem, c.locationId, c.documentNo, {}, c.pieces, c.pieces,
                                           c.sourceAverageCost, c.unitCost, c.userId, {}));
}

void breakKitsIntoItems(Db &db, qint64 record)
{
    // The kit's pieces out ("WD"), each member's quantity per kit in ("RT").
    const Rows kits = db.query(
        QStringLiteral("SELECT k.ItemID, k.LocationID, k.DocumentNo, k.UserID, m.KitID, "
                       "ROUND(%1, 4) AS Pieces FROM tbInvKitConvert k JOIN tbInvMaster m ON m.ItemID = k.ItemID "
                       "WHERE k.RecordNumber = ? AND k.Status = %2 ORDER BY k.ItemID")
            .arg(inv::piecesSql(QStringLiteral("k.QtyPacks"),
                                QStringLiteral("(SELECT MAX(d.Packing) FROM tbInvRRDetails d WHERE d.RecordNumber = k.RecordNumber "
                                               "AND d.ItemID = k.ItemID)")),
                 inv::quoted(inv::PostingState::Posted)),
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
}

void spreadKitCosts(Db &db, qint64 record)
{
    // The kit's cost of one pack spread over its members by quantity.
    db.exec(QStringLiteral(
                "UPDATE tbInvent SET ListCost = (SELECT %1 FROM tbInvKitConvert k "
                "JOIN tbInvMaster m ON m.ItemID = k.ItemID JOIN tbInvKitItem ki ON ki.KitID = m.KitID AND ki.ItemID = tbInvent.ItemID "
                "JOIN tbInvKitItem ki2 ON ki2.KitID = m.KitID WHERE k.RecordNumber = ? AND k.Status = %2 AND k.LocationID = tbInvent.LocationID) "
                "WHERE EXISTS (SELECT 1 FROM tbInvKitConvert k JOIN tbInvMaster m ON m.ItemID = k.ItemID JOIN tbInvKitItem ki "
                "ON ki.KitID = m.KitID AND ki.ItemID = tbInvent.ItemID WHERE k.RecordNumber = ? AND k.Status = %2 "
                "AND k.LocationID = tbInvent.LocationID)")
                .arg(inv::quotientSql(QStringLiteral("MAX(k.ListCost)"), QStringLiteral("SUM(ki2.Quantity)")), inv::quoted(inv::PostingState::Posted)),
            {record, record});
}

}  // namespace receiving

// ---- The registry's names ---------------------------------------------------

using namespace receiving;

// (rr, status 'X'/'U', item)
INV_PROCEDURE(sp_Inv_UpdatePurchasedItemOnlyStatus) { markOrderLine(db, args.integer(0), lineMark(args.text(1)), args.text(2).trimmed()); return {}; }

// (rr, status, item, sequence): the order line by its sequence number.
INV_PROCEDURE(sp_Inv_UpdatePurchasedItemOnlyStatus_Multiple)
{
    markOrderLine(db, args.integer(0), lineMark(args.text(1)), args.text(2).trimmed(), std::max<qint64>(0, qint64(inv::Val(args.text(3)))));
    return {};
}

// (rr, status 'P'/'U')
INV_PROCEDURE(sp_Inv_UpdatePurchasedItemStatus) { markReportLines(db, args.integer(0), reportLines(args.text(1))); return {}; }

// (rr, status): the report's lines name their order lines by sequence.
INV_PROCEDURE(sp_Inv_UpdatePurchasedItemStatus_Multiple) { markReportLines(db, args.integer(0), reportLines(args.text(1))); return {}; }

// (rr, status, key): a key "MULTIPLE..." marks every line the report
// holds; any other key is an item id and marks that item's line.
INV_PROCEDURE(sp_Inv_UpdatePurchasedItemStatusMultiplePO)
{
    if (isMultipleKey(args.text(2)))
        markReportLines(db, args.integer(0), reportLines(args.text(1)));
    else
        markOrderLine(db, args.integer(0), lineMark(args.text(1)), args.text(2).trimmed());
    return {};
}

// (item, loc, rr, packs, list cost, cost of one piece, user)
INV_PROCEDURE(sp_inv_InsertTransfer)
{
    recordTransferConversion(db, qint64(inv::Val(args.text(2))), args.text(0), args.text(1), args.number(3), args.number(4),
                             args.number(5), args.text(6));
    return {};
}

// (item, loc, rr, packs, list cost, user, invoice no.)
INV_PROCEDURE(sp_inv_InsertKitConvert)
{
    recordKitBreakdown(db, args.integer(2), args.text(0), args.text(1), args.number(3), args.number(4), args.text(5), args.text(6));
    return {};
}

// (rr, loc)
INV_PROCEDURE(sp_Update_tbinvMaster_RR_New) { updateMasterCosts(db, args.integer(0), args.text(1)); return {}; }

// (rr)
INV_PROCEDURE(sp_Inv_UpdateRRAverageCost) { updateLocationCosts(db, args.integer(0)); return {}; }

// (rr, loc, code)
INV_PROCEDURE(sp_Inv_UpdateRRNumber) { takeReportNumber(db, args.integer(0), args.text(1)); return {}; }

// (rr): the report's pending conversions into transfer codes.
INV_READ_PROCEDURE(sp_Inv_GetTransDetails) { return conversionRows(db, qint64(inv::Val(args.text(0)))); }

// (source, receiving, loc, doc, date, qtyT, qtyR, aveSrc, aveRec, listSrc, listRec, user)
INV_PROCEDURE(sp_Inv_Update_ItemToItemWithdrawal_Auto)
{
    convertIntoTransferCode(db, {args.text(0), args.text(1), args.text(2), args.text(3), args.text(11), args.number(5),
                                 args.number(7), args.number(8)});
    return {};
}

// (rr)
INV_PROCEDURE(sp_Inv_Update_ItemtoKitConversion_Auto) { breakKitsIntoItems(db, qint64(inv::Val(args.text(0)))); return {}; }

// (rr)
INV_PROCEDURE(sp_Inv_Update_Item_Convert) { spreadKitCosts(db, qint64(inv::Val(args.text(0)))); return {}; }
