// The procedures of the purchase-order save and load: headers (new, typed
// number, edited), lines (new, and kept lines of an edited order written in
// place), free goods, and the lines and free goods of a saved order read
// back.

#include "app/siteprofile.h"
#include "platform/db/keys.h"
#include "platform/db/quotient.h"
#include "platform/db/transaction.h"
#include "platform/kit/values.h"
#include "platform/procedures/procedures.h"
#include "platform/vocabulary.h"
#include "purchasing/orderlists.h"
#include "purchasing/purchaseorder.h"

#include <QRegularExpression>

namespace {

using inv::Args;
using inv::Db;
using inv::ProcArgs;
using inv::Rows;

const inv::CodeColumn OrderRecordNumber{QStringLiteral("tbInvPOHeader"), QStringLiteral("RecordNumber"), 10, false, true};

QVariant money(double v) { return inv::roundToScale(v, inv::MoneyScale); }
QVariant qty(double v) { return inv::roundToScale(v, inv::QtyScale); }
QVariant dateTimeOf(const QDate &d) { return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant(); }

// A new order's number: at a site numbering orders by year the year, "-"
// and the next ponumnew serial; elsewhere (and there without a ponumnew row)
// the location's prefix and the hospital-wide 'PO' counter, so two
// locations of one prefix never meet.
QString newOrderNumber(Db &db, const QString &locationId)
{
    if (site().numbersOrdersByYear) {
        const inv::Row serial = db.queryRow(QStringLiteral(
            "UPDATE ponumnew SET PONumber = COALESCE(PONumber, 0) + 1 RETURNING POYear, PONumber"));
        if (serial.columnCount() > 0)
            return QStringLiteral("%1-%2").arg(serial.integer("POYear")).arg(serial.integer("PONumber"), 5, 10, QLatin1Char('0'));
    }
    const QString prefix =
        db.scalar(QStringLiteral("SELECT POPrefix FROM tbInvLocation WHERE LocationID = ?"), {locationId}).toString().trimmed();
    return inv::formatDocNumber(prefix, inv::nextDocNumber(db, QStringLiteral("PO")));
}

// Where orders are numbered by year the entry shows ponumnew's next number
// and saves it as typed: a saved number of ponumnew's year ("2026-00042")
// moves its serial on to it, so the next preview, and the next number given
// here, come after it.
void followYearSerial(Db &db, const QString &number)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,4})-(\\d{1,9})$"));
    const QRegularExpressionMatch m = form.match(number);
    if (!m.hasMatch() || !site().numbersOrdersByYear)
        return;
    const int serial = m.captured(2).toInt();
    db.exec(QStringLiteral("UPDATE ponumnew SET PONumber = ? WHERE POYear = ? AND COALESCE(PONumber, 0) < ?"),
            {serial, m.captured(1).toInt(), serial});
}

// Arguments 2 to 20 of both new-order procedures (after the two outputs),
// as they are stored.
Args headerValues(const ProcArgs &a)
{
    return {a.text(2).trimmed(), dateTimeOf(a.date(3)), a.text(4), a.text(5).trimmed(), a.text(6).trimmed(),
            dateTimeOf(a.date(7)), money(a.number(8)), a.text(9), a.integer(10), a.date(11), a.text(12),
            a.integer(13), a.integer(14), a.integer(15), a.integer(16), a.integer(17), a.number(18),
            a.flag(19) ? 1 : 0, a.text(20).trimmed()};
}

const QString OrderHeaderColumns = QStringLiteral(
    "SupplierID, OrderDate, LocationID, Requisitioner, RIVNumber, RIVDate, TotalCost, Remarks, TermsID, CancelDate, "
    "Footer, isVAT, isAccredited, isDelivered, ProcurementID, CurrencyID, Discount, isEP, InvoiceNumber");

Rows insertHeader(Db &db, const QString &poNumber, const Args &values, const QVariant &employee, double fixedDiscount)
{
    const int record = inv::nextCode(db, OrderRecordNumber).toInt();
    db.exec(QStringLiteral("INSERT INTO tbInvPOHeader (RecordNumber, PONumber, %1, EmployeeID, FixedDiscount, OrderStatus, isPrinted) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, %2, 0)")
                .arg(OrderHeaderColumns, inv::quoted(inv::OrderStatus::Unserved)),
            Args{record, poNumber} + values + Args{employee, money(fixedDiscount)});
    return db.query(QStringLiteral("SELECT ? AS \"@intRecordNumber\", ? AS \"@tempPONumber\""), {record, poNumber});
}

}  // namespace

// A new order (also a re-order) numbered here: (@intRecordNumber OUT,
// @tempPONumber OUT, @SupplierID, ... @InvoiceNumber, @EmployeeID
// [, @FixedDiscount]); gives back both outputs.
INV_PROCEDURE(sp_Inv_SavePOHeader)
{
    const QString number = newOrderNumber(db, args.text(4));
    return insertHeader(db, number, headerValues(args), args.text(21).trimmed(), args.number(22, 0));
}

// A new order under a typed number: the same without @EmployeeID
// [, @FixedDiscount]; a number already in use is refused.
INV_PROCEDURE(sp_Inv_SavePOHeader_POEntered)
{
    const QString number = args.text(1).trimmed();
    if (db.queryRow(QStringLiteral("SELECT 1 AS Taken FROM tbInvPOHeader WHERE PONumber = ?"), {number}).columnCount() > 0)
        throw inv::AppError(inv::AppError::DatabaseErrorNumber, QStringLiteral("sp_Inv_SavePOHeader_POEntered"),
                            QStringLiteral("P.O. # %1 is already in use.").arg(number));
    followYearSerial(db, number);
    return insertHeader(db, number, headerValues(args), QVariant(), args.number(21, 0));
}

// (rec, PONumber, supplier, orderDate, loc, requisitioner, RIVNumber,
// RIVDate, total, remarks, termsId, cancelDate, footer, isVAT, isAccredited,
// isDelivered, procurementId, currencyId, discount, isEP, invoiceNo,
// fixedDiscount text: its leading number is stored). The edit save's
// claim: the header is written only while the order is unprocessed ('U'),
// and its row stays locked to the commit, so a receipt posting against the
// order waits; an order processed or deleted since is refused.
INV_PROCEDURE(sp_Inv_SaveEditedPOHeader)
{
    if (db.exec(QStringLiteral(
                    "UPDATE tbInvPOHeader SET PONumber = ?, SupplierID = ?, OrderDate = ?, LocationID = ?, Requisitioner = ?, "
                    "RIVNumber = ?, RIVDate = ?, TotalCost = ?, Remarks = ?, TermsID = ?, CancelDate = ?, Footer = ?, isVAT = ?, "
                    "isAccredited = ?, isDelivered = ?, ProcurementID = ?, CurrencyID = ?, Discount = ?, isEP = ?, "
                    "InvoiceNumber = ?, FixedDiscount = ? WHERE RecordNumber = ? AND ") + purchasing::unservedSql(),
                {args.text(1), args.text(2).trimmed(), dateTimeOf(args.date(3)), args.text(4), args.text(5).trimmed(),
                 args.text(6).trimmed(), dateTimeOf(args.date(7)), money(args.number(8)), args.text(9), args.integer(10),
                 args.date(11), args.text(12), args.integer(13), args.integer(14), args.integer(15), args.integer(16),
                 args.integer(17), args.number(18), args.flag(19) ? 1 : 0, args.text(20).trimmed(),
                 money(inv::Val(args.text(21))), args.integer(0)})
        == 0)
        inv::refuseUnclaimed(db, QStringLiteral("tbInvPOHeader"), args.integer(0), purchasing::OrderProcessedText);
    return {};
}

namespace {

// The columns of an order line the order's save owns (receiving owns
// OrderStatus and BackOrder), and their values from the 23 arguments of the
// entry's save and (ours) AddDiscount and RIVSequenceNumber.
const QStringList LineColumns{
    QStringLiteral("PONumber"), QStringLiteral("ItemID"), QStringLiteral("Quantity"), QStringLiteral("Packing"),
    QStringLiteral("DownTime"), QStringLiteral("MinStock"), QStringLiteral("AvgCons"), QStringLiteral("OnHand"),
    QStringLiteral("StartDate"), QStringLiteral("EndDate"), QStringLiteral("ListCost"), QStringLiteral("Amount"),
    QStringLiteral("MinimumOrAverage"), QStringLiteral("LocationID"), QStringLiteral("Free"), QStringLiteral("RIVNumber"),
    QStringLiteral("UnitOfMeasureID"), QStringLiteral("RIVRecordNumber"), QStringLiteral("OrigItemID"),
    QStringLiteral("Discount"), QStringLiteral("NetAmount"), QStringLiteral("WithVAT"), QStringLiteral("AddDiscount"),
    QStringLiteral("RIVSequenceNumber")};

Args lineValues(const ProcArgs &args)
{
    const QString uom = args.text(17).trimmed();
    return {args.text(1), args.text(2).trimmed(), qty(args.number(3)), args.number(4), args.number(5), qty(args.number(6)),
            qty(args.number(7)), qty(args.number(8)), args.date(9), args.date(10), args.number(11), money(args.number(12)),
            args.integer(13), args.text(14), qty(args.number(15)), args.text(16),
            uom.isEmpty() ? QVariant() : QVariant(args.integer(17)), args.integer(18), args.text(19), args.number(20),
            money(args.number(21)), args.text(22).trimmed(), money(args.number(23, 0)), args.integer(24, 0)};
}

}  // namespace

// One order line from the 23 arguments of the entry's save, then (ours)
// AddDiscount, RIVSequenceNumber and the line's SequenceNumber (0 or
// missing: the next of the order). Status 'U'.
INV_PROCEDURE(sp_Inv_SavePODetails)
{
    const qint64 record = args.integer(0);
    qint64 sequence = args.integer(25, 0);
    if (sequence <= 0)
        sequence = db.scalar(QStringLiteral("SELECT COALESCE(MAX(SequenceNumber), 0) + 1 FROM tbInvPODetails WHERE RecordNumber = ?"),
                             {record})
                       .toLongLong();
    static const QString insert =
        QStringLiteral("INSERT INTO tbInvPODetails (RecordNumber, SequenceNumber, %1, OrderStatus) VALUES (?, ?, %2%3)")
            .arg(LineColumns.join(QLatin1String(", ")), QStringLiteral("?, ").repeated(LineColumns.size()),
                 inv::quoted(inv::OrderStatus::Unserved));
    db.exec(insert, Args{record, sequence} + lineValues(args));
    return {};
}

// (ours) An order line the edit save keeps, written again in place from
// the same arguments as sp_Inv_SavePODetails (its SequenceNumber given):
// only the columns the order owns, and only while the line is unprocessed
// ('U'); a line receiving holds or has received is refused.
INV_PROCEDURE(sp_Inv_SaveEditedPODetails)
{
    static const QString update = QStringLiteral("UPDATE tbInvPODetails SET %1 = ? WHERE RecordNumber = ? AND SequenceNumber = ? AND %2")
                                      .arg(LineColumns.join(QLatin1String(" = ?, ")), purchasing::unservedSql());
    if (db.exec(update, lineValues(args) + Args{args.integer(0), args.integer(25)}) == 0)
        inv::refuseUnclaimed(db, QStringLiteral("tbInvPOHeader"), args.integer(0), purchasing::OrderProcessedText);
    return {};
}

// (item, order record [, quantity [, PONumber [, total cost]]]).
INV_PROCEDURE(sp_Inv_SaveFreeGoods)
{
    db.exec(QStringLiteral("INSERT INTO tbInvPOFree (PORecordNumber, ItemID, Quantity, PONumber, TotalCost) VALUES (?, ?, ?, ?, ?)"),
            {args.integer(1), args.text(0).trimmed(), qty(args.number(2, 0)),
             args.size() > 3 ? QVariant(args.text(3)) : QVariant(), args.size() > 4 ? money(args.number(4)) : QVariant()});
    return {};
}

INV_READ_PROCEDURE(sp_Inv_ListFree)
{
    const QString unitCost = inv::quotientSql(QStringLiteral("COALESCE(f.TotalCost, 0)"), QStringLiteral("f.Quantity"));
    return db.query(QStringLiteral("SELECT f.ItemID AS Code, TRIM(COALESCE(m.ItemName, '')) || ' ' || COALESCE(m.ItemDesc, '') "
                                   "AS Description, COALESCE(f.Quantity, 0) AS Qty, COALESCE(%1, 0) AS \"Unit Cost\", "
                                   "COALESCE(f.TotalCost, 0) AS \"Total Cost\" "
                                   "FROM tbInvPOFree f LEFT JOIN tbInvMaster m ON m.ItemID = f.ItemID "
                                   "WHERE f.PORecordNumber = ? ORDER BY f.FreeID")
                        .arg(unitCost),
                    {args.integer(0)});
}

namespace {

// The figures of a line the order list reads: its packs, its share of the
// fixed discount and its net.
struct LineFigures {
    QString quantity, addDiscount, net;
};

// The lines of an order in sequence, with the entry's named fields and
// (ours) each line's SequenceNumber, requisition link and status.
Rows searchLines(Db &db, qint64 record, const LineFigures &figures, const QString &which)
{
    return db.query(
        QStringLiteral(
            "SELECT d.PONumber AS \"PO #\", d.ItemID, "
            "TRIM(COALESCE(m.ItemName, '')) || ' ' || COALESCE(m.ItemDesc, '') AS Description, "
            "COALESCE(d.AvgCons, 0) AS AvgCons, COALESCE(d.MinStock, 0) AS MinStock, COALESCE(d.OnHand, 0) AS OnHand, "
            "%1 AS Quantity, COALESCE(d.Packing, 0) AS Packing, COALESCE(d.ListCost, 0) AS ListCost, "
            "COALESCE(d.Discount, 0) AS Discount, %5 AS \"Add Discount\", "
            "%6 AS NetAmount, COALESCE(d.DownTime, 0) AS DownTime, "
            "COALESCE(%2, '') AS StartDate, COALESCE(%3, '') AS EndDate, COALESCE(u.UnitOfMeasure, '') AS UnitOfMeasure, "
            "COALESCE(d.UnitOfMeasureID, 0) AS UnitOfMeasureID, COALESCE(d.BackOrder, 0) AS BackOrder, "
            "d.MinimumOrAverage, COALESCE(d.Free, 0) AS Free, COALESCE(d.RIVNumber, '') AS RIVNumber, "
            "COALESCE(m.GLCode, '') AS GLCode, COALESCE(d.WithVAT, '') AS WithVAT, "
            "d.SequenceNumber, COALESCE(d.RIVRecordNumber, 0) AS RIVRecordNumber, COALESCE(d.OrigItemID, '') AS OrigItemID, "
            "d.RIVSequenceNumber, COALESCE(d.OrderStatus, '') AS OrderStatus "
            "FROM tbInvPODetails d LEFT JOIN tbInvMaster m ON m.ItemID = d.ItemID "
            "LEFT JOIN tbInvUnitOfMeasure u ON u.UnitOfMeasureID = d.UnitOfMeasureID "
            "WHERE d.RecordNumber = ?%4 ORDER BY d.SequenceNumber")
            .arg(figures.quantity, db.mdyText(QStringLiteral("d.StartDate")), db.mdyText(QStringLiteral("d.EndDate")), which,
                 figures.addDiscount, figures.net),
        {record});
}

}  // namespace

INV_READ_PROCEDURE(sp_Inv_SearchPODetails)
{
    return searchLines(db, args.integer(0),
                       {QStringLiteral("COALESCE(d.Quantity, 0)"), QStringLiteral("COALESCE(d.AddDiscount, 0)"),
                        QStringLiteral("COALESCE(d.NetAmount, 0)")},
                       QString());
}

// The back orders of an old order not yet taken over by a re-order; the
// quantity is what is still due, and the figures are those of the packs
// due: their total less the line's discount per cent, and less the part of
// the line's fixed-discount share that falls on them.
INV_READ_PROCEDURE(sp_Inv_SearchREPODetails)
{
    const QString due = QStringLiteral("COALESCE(d.BackOrder, 0)");
    const QString total = QStringLiteral("ROUND(%1 * COALESCE(d.ListCost, 0), 4)").arg(due);
    const QString share = QStringLiteral("CASE WHEN COALESCE(d.Quantity, 0) = 0 THEN 0 "
                                         "ELSE ROUND(COALESCE(d.AddDiscount, 0) * 1.0 * %1 / d.Quantity, 4) END")
                              .arg(due);
    return searchLines(db, args.integer(0),
                       {due, share,
                        QStringLiteral("ROUND(ROUND(%1 - %1 * COALESCE(d.Discount, 0) / 100.0, 4) - %2, 4)").arg(total, share)},
                       QStringLiteral(" AND ") + purchasing::awaitingReOrderSql(QStringLiteral("d")));
}
