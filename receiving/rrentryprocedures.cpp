// Procedures the receiving entry screen reads: the purchase type, the order
// line of an item, and the item's transfer code and kit (a saved report and
// its orders: receiptload.h).

#include "platform/procedures/procedures.h"
#include "platform/db/quotient.h"
#include "platform/vocabulary.h"
#include "purchasing/orderlists.h"

using namespace inv;

namespace {

// What receiving may still take of an open order line, in packs: a
// back-ordered line its back order, at the share of the line's amount that
// it is, without the free goods that came with the first delivery; an
// unserved line all of it.
QString openFreeSql()
{
    return QStringLiteral("CASE WHEN d.OrderStatus = %1 THEN 0 ELSE COALESCE(d.Free, 0) END").arg(quoted(OrderStatus::BackOrder));
}

QString openTotalSql()
{
    return QStringLiteral("CASE WHEN d.OrderStatus <> %1 THEN COALESCE(d.Amount, 0) WHEN COALESCE(d.Quantity, 0) = 0 THEN 0 "
                          "ELSE %2 END")
        .arg(quoted(OrderStatus::BackOrder),
             inv::quotientSql(QStringLiteral("COALESCE(d.Amount, 0) * COALESCE(d.BackOrder, 0)"), QStringLiteral("d.Quantity")));
}

// The order-line columns the item code check reads: the line as it is still
// open (its quantity and free goods the deal), what was ordered; VAT is the
// hospital's rate on a line priced with VAT.
QString orderLineColumns()
{
    return QStringLiteral(
               "d.ItemID AS \"ItemID\", COALESCE(d.Packing, 0) AS \"Packing\", %1 AS \"Quantity\", %2 AS \"Free\", "
               "COALESCE(d.Quantity, 0) + COALESCE(d.Free, 0) AS \"QuantityOrdered\", COALESCE(d.Discount, 0) AS \"Discount\", "
               "CASE WHEN d.WithVAT = 'Y' THEN COALESCE((SELECT VAT FROM tbHospitalInfo LIMIT 1), 0) ELSE 0 END AS \"VAT\", "
               "COALESCE(d.AddDiscount, 0) AS \"addDiscount\", d.PONumber AS \"PONumber\", %3 AS \"Total\", "
               "COALESCE(d.ListCost, 0) AS \"ListCost\", d.SequenceNumber AS \"SequenceNumber\" ")
        .arg(purchasing::openQuantitySql(QStringLiteral("d")), openFreeSql(), openTotalSql());
}

// The item's open line on the order of that number at the location; with a
// sequence number, that line only.
Rows openOrderLine(Db &db, const ProcArgs &args, bool bySequence)
{
    Args values{args.text(0).trimmed(), args.text(1).trimmed(), args.text(2).trimmed()};
    QString sequence;
    if (bySequence) {
        sequence = QStringLiteral(" AND d.SequenceNumber = ?");
        values << args.integer(3);
    }
    return db.query(QStringLiteral("SELECT %1FROM tbInvPODetails d JOIN tbInvPOHeader h ON h.RecordNumber = d.RecordNumber "
                                   "WHERE h.PONumber = ? AND h.LocationID = ? AND d.ItemID = ?%2 AND %3 "
                                   "ORDER BY d.SequenceNumber")
                        .arg(orderLineColumns(), sequence,
                             purchasing::openForReceivingSql(QStringLiteral("d"), QStringLiteral("h"))),
                    values);
}

}  // namespace

// (type id): whether the purchase type is received against an order and is an emergency purchase.
INV_READ_PROCEDURE(sp_Inv_Get_PUType)
{
    return db.query(QStringLiteral("SELECT NeedsPO AS \"NeedsPO\", isEP AS \"isEP\" FROM tbInvPurchaseType WHERE PU_ID = ?"),
                    {args.integer(0)});
}

// (PO number, location, item): the item's open line on the order.
INV_READ_PROCEDURE(sp_Inv_ListPOItemOnly)
{
    return openOrderLine(db, args, false);
}

// (order record, location): every line of the order still open for
// receiving, in packs, as the item code check takes one.
INV_READ_PROCEDURE(sp_Inv_ListPOItems)
{
    return db.query(
        QStringLiteral(
            "SELECT d.ItemID AS \"ItemID\", TRIM(COALESCE(m.ItemName, '')) || ' ' || COALESCE(m.ItemDesc, '') AS \"Description\", "
            "COALESCE(d.ListCost, 0) AS \"ListCost\", COALESCE(d.Packing, 0) AS \"Packing\", %1 AS \"Quantity\", "
            "%2 AS \"Total\", %1 AS \"OrigQty\", %3 AS \"Free\", d.SequenceNumber AS \"SequenceNumber\" "
            "FROM tbInvPODetails d JOIN tbInvPOHeader h ON h.RecordNumber = d.RecordNumber "
            "LEFT JOIN tbInvMaster m ON m.ItemID = d.ItemID "
            "WHERE d.RecordNumber = ? AND h.LocationID = ? AND %4 ORDER BY d.SequenceNumber")
            .arg(purchasing::openQuantitySql(QStringLiteral("d")), openTotalSql(), openFreeSql(),
                 purchasing::openForReceivingSql(QStringLiteral("d"), QStringLiteral("h"))),
        {args.integer(0), args.text(1).trimmed()});
}

// (PO number, location, item, sequence): site NAFU, the one line of that sequence.
INV_READ_PROCEDURE(sp_Inv_ListPOItemOnly_MultipleEntry)
{
    return openOrderLine(db, args, true);
}

// (PO number, location, item): the item's line as the latest posted report
// of the order received it, with the order line's terms.
INV_READ_PROCEDURE(sp_Inv_ListPOItemOnlyCorrection)
{
    return db.query(
        QStringLiteral(
            "SELECT r.ItemID AS \"ItemID\", COALESCE(r.Packing, 0) AS \"Packing\", ABS(COALESCE(r.Quantity, 0)) AS \"Quantity\", "
            "0 AS \"Free\", COALESCE(r.QtyOrdered, 0) AS \"QuantityOrdered\", COALESCE(r.Discount, 0) AS \"Discount\", "
            "COALESCE(r.VAT, 0) AS \"VAT\", COALESCE(r.AddDiscount, 0) AS \"addDiscount\", COALESCE(r.PONumber, h.PONumber) AS \"PONumber\", "
            "ABS(COALESCE(r.TotalNetCost, 0)) AS \"Total\", COALESCE(r.ListCost, 0) AS \"ListCost\", "
            "COALESCE(r.POSequenceNumber, 0) AS \"SequenceNumber\" "
            "FROM tbInvRRDetails r JOIN tbInvRRHeader h ON h.RecordNumber = r.RecordNumber "
            "WHERE h.RecordNumber = (SELECT x.RecordNumber FROM tbInvRRHeader x WHERE x.PONumber = ? AND x.LocationID = ? "
            "AND x.SummaryCode = 'PU' AND x.Status = %1 ORDER BY x.TransDate DESC, x.RecordNumber DESC LIMIT 1) "
            "AND r.ItemID = ? ORDER BY r.LineNumber")
            .arg(quoted(PostingState::Posted)),
        {args.text(0).trimmed(), args.text(1).trimmed(), args.text(2).trimmed()});
}

// (item, location): the code the item is transferred into at the location, and that item's name.
INV_READ_PROCEDURE(sp_Inv_GetTransCode)
{
    return db.query(QStringLiteral("SELECT i.TransCode AS \"TransCode\", COALESCE(m.ItemName, '') AS \"Item\" FROM tbInvent i "
                                   "LEFT JOIN tbInvMaster m ON m.ItemID = i.TransCode "
                                   "WHERE i.ItemID = ? AND i.LocationID = ? AND COALESCE(i.TransCode, '') <> ''"),
                    {args.text(0).trimmed(), args.text(1).trimmed()});
}

// (item): the name of the kit type the item is; no row when it is none.
INV_READ_PROCEDURE(sp_Inv_KitCode)
{
    return db.query(QStringLiteral("SELECT COALESCE(k.Kit, '') AS \"Kit\" FROM tbInvMaster m JOIN tbInvKit k ON k.KitID = m.KitID "
                                   "WHERE m.ItemID = ?"),
                    {args.text(0).trimmed()});
}
