// The statements of the purchase-order save (headers new, under a typed
// number or edited; lines new or written again in place; free goods), each
// a typed function the save calls, with its registry name a one-line
// adapter; and the procedures that read a saved order's lines and free
// goods back.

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

const QString OrderHeaderColumns = QStringLiteral(
    "SupplierID, OrderDate, LocationID, Requisitioner, RIVNumber, RIVDate, TotalCost, Remarks, TermsID, CancelDate, "
    "Footer, isVAT, isAccredited, isDelivered, ProcurementID, CurrencyID, Discount, isEP, InvoiceNumber");

// Remarks are stored with the apostrophe as a backtick, trimmed.
QString storedRemarks(const QString &remarks) { return QString(remarks).replace(QLatin1Char('\''), QLatin1Char('`')).trimmed(); }

// The header's columns of OrderHeaderColumns as stored, with the discount given.
Args orderHeaderValues(const purchasing::PurchaseOrder &o, const QVariant &discount)
{
    return {o.supplierCode.trimmed(), dateTimeOf(o.orderDate), o.locationId, o.requisitioner.trimmed(), o.rivNumber.trimmed(),
            dateTimeOf(o.rivDate), money(o.totalCost), storedRemarks(o.remarks), o.termsId, o.cancelDate, o.footer,
            o.vat ? 1 : 0, o.accredited ? 1 : 0, o.delivered ? 1 : 0, o.procurementId, o.currencyId, discount,
            o.emergency ? 1 : 0, o.invoiceNumber.trimmed()};
}

// The columns of an order line the order's save owns (receiving owns
// OrderStatus and BackOrder).
const QStringList LineColumns{
    QStringLiteral("PONumber"), QStringLiteral("ItemID"), QStringLiteral("Quantity"), QStringLiteral("Packing"),
    QStringLiteral("DownTime"), QStringLiteral("MinStock"), QStringLiteral("AvgCons"), QStringLiteral("OnHand"),
    QStringLiteral("StartDate"), QStringLiteral("EndDate"), QStringLiteral("ListCost"), QStringLiteral("Amount"),
    QStringLiteral("MinimumOrAverage"), QStringLiteral("LocationID"), QStringLiteral("Free"), QStringLiteral("RIVNumber"),
    QStringLiteral("UnitOfMeasureID"), QStringLiteral("RIVRecordNumber"), QStringLiteral("OrigItemID"),
    QStringLiteral("Discount"), QStringLiteral("NetAmount"), QStringLiteral("WithVAT"), QStringLiteral("AddDiscount"),
    QStringLiteral("RIVSequenceNumber")};

Args orderLineValues(const purchasing::SavedOrder &on, const QString &locationId, const purchasing::OrderLine &l)
{
    return {on.poNumber, l.itemId.trimmed(), qty(l.units), l.packing, l.deliveryTime, qty(l.minStock), qty(l.avgCons),
            qty(l.onHand), l.startDate, l.endDate, l.cost, money(l.total), l.fromMinimum ? 1 : 0, locationId, qty(l.free),
            l.rivNumber, l.uomId > 0 ? QVariant(l.uomId) : QVariant(), l.rivRecord, l.origItemId, l.discount,
            money(l.net), l.withVat ? QStringLiteral("Y") : QString(), money(l.addDiscount), l.rivSequence};
}

}  // namespace

namespace purchasing {

SavedOrder addOrderHeader(Db &db, const PurchaseOrder &order)
{
    const bool numbered = order.poNumber == QLatin1String("New");
    QString number = order.poNumber.trimmed();
    if (numbered) {
        number = newOrderNumber(db, order.locationId);
    } else {
        if (db.queryRow(QStringLiteral("SELECT 1 AS Taken FROM tbInvPOHeader WHERE PONumber = ?"), {number}).columnCount() > 0)
            throw inv::AppError(inv::AppError::DatabaseErrorNumber, QStringLiteral("sp_Inv_SavePOHeader_POEntered"),
                                QStringLiteral("P.O. # %1 is already in use.").arg(number));
        followYearSerial(db, number);
    }
    const int record = inv::nextCode(db, OrderRecordNumber).toInt();
    // A new order's discount is kept whole (halves to even), as it always was.
    db.exec(QStringLiteral("INSERT INTO tbInvPOHeader (RecordNumber, PONumber, %1, EmployeeID, FixedDiscount, OrderStatus, isPrinted) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, %2, 0)")
                .arg(OrderHeaderColumns, inv::quoted(inv::OrderStatus::Unserved)),
            Args{record, number} + orderHeaderValues(order, double(inv::CLng(order.discount)))
                + Args{numbered ? QVariant(order.enteredBy.trimmed()) : QVariant(), money(order.fixedDiscount)});
    return {record, number};
}

void updateOrderHeader(Db &db, const PurchaseOrder &order)
{
    static const QString update =
        QStringLiteral("UPDATE tbInvPOHeader SET PONumber = ?, %1 = ?, FixedDiscount = ? WHERE RecordNumber = ? AND %2")
            .arg(QString(OrderHeaderColumns).replace(QLatin1String(", "), QLatin1String(" = ?, ")), unservedSql());
    if (db.exec(update, Args{order.poNumber} + orderHeaderValues(order, order.discount)
                            + Args{money(order.fixedDiscount), order.recordNumber})
        == 0)
        inv::refuseUnclaimed(db, QStringLiteral("tbInvPOHeader"), order.recordNumber, OrderProcessedText);
}

void addOrderLine(Db &db, const SavedOrder &on, const QString &locationId, const OrderLine &line, int sequence)
{
    qint64 number = sequence;
    if (number <= 0)
        number = db.scalar(QStringLiteral("SELECT COALESCE(MAX(SequenceNumber), 0) + 1 FROM tbInvPODetails WHERE RecordNumber = ?"),
                           {on.recordNumber})
                     .toLongLong();
    static const QString insert =
        QStringLiteral("INSERT INTO tbInvPODetails (RecordNumber, SequenceNumber, %1, OrderStatus) VALUES (?, ?, %2%3)")
            .arg(LineColumns.join(QLatin1String(", ")), QStringLiteral("?, ").repeated(LineColumns.size()),
                 inv::quoted(inv::OrderStatus::Unserved));
    db.exec(insert, Args{on.recordNumber, number} + orderLineValues(on, locationId, line));
}

void rewriteOrderLine(Db &db, const SavedOrder &on, const QString &locationId, const OrderLine &line, int sequence)
{
    static const QString update = QStringLiteral("UPDATE tbInvPODetails SET %1 = ? WHERE RecordNumber = ? AND SequenceNumber = ? AND %2")
                                      .arg(LineColumns.join(QLatin1String(" = ?, ")), unservedSql());
    if (db.exec(update, orderLineValues(on, locationId, line) + Args{on.recordNumber, sequence}) == 0)
        inv::refuseUnclaimed(db, QStringLiteral("tbInvPOHeader"), on.recordNumber, OrderProcessedText);
}

void addFreeGood(Db &db, const SavedOrder &on, const FreeGood &good)
{
    db.exec(QStringLiteral("INSERT INTO tbInvPOFree (PORecordNumber, ItemID, Quantity, PONumber, TotalCost) VALUES (?, ?, ?, ?, ?)"),
            {on.recordNumber, good.itemId.trimmed(), qty(good.quantity), on.poNumber, money(good.totalCost)});
}

}  // namespace purchasing

// ---- The registry's names ---------------------------------------------------

namespace {

// Arguments 2 to 20 of the header procedures (after the outputs or the
// record and the number), as the order's fields.
purchasing::PurchaseOrder orderHeaderOf(const ProcArgs &a)
{
    purchasing::PurchaseOrder o;
    o.supplierCode = a.text(2);
    o.orderDate = a.date(3);
    o.locationId = a.text(4);
    o.requisitioner = a.text(5);
    o.rivNumber = a.text(6);
    o.rivDate = a.date(7);
    o.totalCost = a.number(8);
    o.remarks = a.text(9);
    o.termsId = int(a.integer(10));
    o.cancelDate = a.date(11);
    o.footer = a.text(12);
    o.vat = a.integer(13) != 0;
    o.accredited = a.integer(14) != 0;
    o.delivered = a.integer(15) != 0;
    o.procurementId = int(a.integer(16));
    o.currencyId = int(a.integer(17));
    o.discount = a.number(18);
    o.emergency = a.flag(19);
    o.invoiceNumber = a.text(20);
    return o;
}

Rows savedOrderRow(Db &db, const purchasing::SavedOrder &saved)
{
    return db.query(QStringLiteral("SELECT ? AS \"@intRecordNumber\", ? AS \"@tempPONumber\""), {saved.recordNumber, saved.poNumber});
}

// The 23 arguments of the entry's line save, then (ours) AddDiscount and
// RIVSequenceNumber, as a line.
purchasing::OrderLine orderLineOf(const ProcArgs &a)
{
    purchasing::OrderLine l;
    l.itemId = a.text(2);
    l.units = a.number(3);
    l.packing = a.number(4);
    l.deliveryTime = a.number(5);
    l.minStock = a.number(6);
    l.avgCons = a.number(7);
    l.onHand = a.number(8);
    l.startDate = a.date(9);
    l.endDate = a.date(10);
    l.cost = a.number(11);
    l.total = a.number(12);
    l.fromMinimum = a.integer(13) != 0;
    l.free = a.number(15);
    l.rivNumber = a.text(16);
    l.uomId = a.text(17).trimmed().isEmpty() ? 0 : int(a.integer(17));
    l.rivRecord = int(a.integer(18));
    l.origItemId = a.text(19);
    l.discount = a.number(20);
    l.net = a.number(21);
    l.withVat = a.yesMark(22);
    l.addDiscount = a.number(23, 0);
    l.rivSequence = int(a.integer(24, 0));
    return l;
}

purchasing::SavedOrder savedOrderOf(const ProcArgs &a) { return {int(a.integer(0)), a.text(1)}; }

}  // namespace

// A new order (also a re-order) numbered here: (@intRecordNumber OUT,
// @tempPONumber OUT, @SupplierID, ... @InvoiceNumber, @EmployeeID
// [, @FixedDiscount]); gives back both outputs.
INV_PROCEDURE(sp_Inv_SavePOHeader)
{
    purchasing::PurchaseOrder o = orderHeaderOf(args);
    o.enteredBy = args.text(21);
    o.fixedDiscount = args.number(22, 0);
    return savedOrderRow(db, purchasing::addOrderHeader(db, o));
}

// A new order under a typed number: the same without @EmployeeID
// [, @FixedDiscount]; a number already in use is refused.
INV_PROCEDURE(sp_Inv_SavePOHeader_POEntered)
{
    purchasing::PurchaseOrder o = orderHeaderOf(args);
    o.poNumber = args.text(1);
    o.fixedDiscount = args.number(21, 0);
    return savedOrderRow(db, purchasing::addOrderHeader(db, o));
}

// (rec, PONumber, supplier, ... invoiceNo, fixedDiscount text: its leading
// number is stored): updateOrderHeader.
INV_PROCEDURE(sp_Inv_SaveEditedPOHeader)
{
    purchasing::PurchaseOrder o = orderHeaderOf(args);
    o.recordNumber = int(args.integer(0));
    o.poNumber = args.text(1);
    o.fixedDiscount = inv::Val(args.text(21));
    purchasing::updateOrderHeader(db, o);
    return {};
}

// One order line from the 23 arguments of the entry's save, then (ours)
// AddDiscount, RIVSequenceNumber and the line's SequenceNumber (0 or
// missing: the next of the order).
INV_PROCEDURE(sp_Inv_SavePODetails)
{
    purchasing::addOrderLine(db, savedOrderOf(args), args.text(14), orderLineOf(args), int(args.integer(25, 0)));
    return {};
}

// (ours) The same arguments, its SequenceNumber given: rewriteOrderLine.
INV_PROCEDURE(sp_Inv_SaveEditedPODetails)
{
    purchasing::rewriteOrderLine(db, savedOrderOf(args), args.text(14), orderLineOf(args), int(args.integer(25)));
    return {};
}

// (item, order record, quantity, PONumber, total cost).
INV_PROCEDURE(sp_Inv_SaveFreeGoods)
{
    purchasing::addFreeGood(db, {int(args.integer(1)), args.text(3, QString())},
                            {args.text(0), QString(), args.number(2, 0), args.number(4, 0)});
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

QString purchasing::orderLinesSql(const Db &db, bool rePO, bool datesAsText)
{
    // A line's packs, its share of the fixed discount and its net: as
    // stored, or on a re-order those of the packs still due (their total
    // less the line's discount per cent, less the part of the line's
    // fixed-discount share that falls on them).
    QString quantity = QStringLiteral("COALESCE(d.Quantity, 0)"), addDiscount = QStringLiteral("COALESCE(d.AddDiscount, 0)"),
            net = QStringLiteral("COALESCE(d.NetAmount, 0)"), which;
    if (rePO) {
        quantity = QStringLiteral("COALESCE(d.BackOrder, 0)");
        const QString total = QStringLiteral("ROUND(%1 * COALESCE(d.ListCost, 0), 4)").arg(quantity);
        addDiscount = QStringLiteral("CASE WHEN COALESCE(d.Quantity, 0) = 0 THEN 0 "
                                     "ELSE ROUND(COALESCE(d.AddDiscount, 0) * 1.0 * %1 / d.Quantity, 4) END")
                          .arg(quantity);
        net = QStringLiteral("ROUND(ROUND(%1 - %1 * COALESCE(d.Discount, 0) / 100.0, 4) - %2, 4)").arg(total, addDiscount);
        which = QStringLiteral(" AND ") + awaitingReOrderSql(QStringLiteral("d"));
    }
    const auto date = [&](const char *column) {
        const QString stored = QStringLiteral("d.") + QLatin1String(column);
        return datesAsText ? QStringLiteral("COALESCE(%1, '')").arg(db.mdyText(stored)) : stored;
    };
    return QStringLiteral(
               "SELECT d.PONumber AS \"PO #\", d.ItemID, "
               "TRIM(COALESCE(m.ItemName, '')) || ' ' || COALESCE(m.ItemDesc, '') AS Description, "
               "COALESCE(d.AvgCons, 0) AS AvgCons, COALESCE(d.MinStock, 0) AS MinStock, COALESCE(d.OnHand, 0) AS OnHand, "
               "%1 AS Quantity, COALESCE(d.Packing, 0) AS Packing, COALESCE(d.ListCost, 0) AS ListCost, "
               "COALESCE(d.Discount, 0) AS Discount, %2 AS \"Add Discount\", "
               "%3 AS NetAmount, COALESCE(d.DownTime, 0) AS DownTime, "
               "%4 AS StartDate, %5 AS EndDate, COALESCE(u.UnitOfMeasure, '') AS UnitOfMeasure, "
               "COALESCE(d.UnitOfMeasureID, 0) AS UnitOfMeasureID, COALESCE(d.BackOrder, 0) AS BackOrder, "
               "d.MinimumOrAverage, COALESCE(d.Free, 0) AS Free, COALESCE(d.RIVNumber, '') AS RIVNumber, "
               "COALESCE(m.GLCode, '') AS GLCode, COALESCE(d.WithVAT, '') AS WithVAT, "
               "d.SequenceNumber, COALESCE(d.RIVRecordNumber, 0) AS RIVRecordNumber, COALESCE(d.OrigItemID, '') AS OrigItemID, "
               "d.RIVSequenceNumber, COALESCE(d.OrderStatus, '') AS OrderStatus "
               "FROM tbInvPODetails d LEFT JOIN tbInvMaster m ON m.ItemID = d.ItemID "
               "LEFT JOIN tbInvUnitOfMeasure u ON u.UnitOfMeasureID = d.UnitOfMeasureID "
               "WHERE d.RecordNumber = ?%6 ORDER BY d.SequenceNumber")
        .arg(quantity, addDiscount, net, date("StartDate"), date("EndDate"), which);
}

// The lines of an order in sequence, with the entry's named fields and
// (ours) each line's SequenceNumber, requisition link and status; the
// dates as "mm/dd/yyyy" texts.
INV_READ_PROCEDURE(sp_Inv_SearchPODetails)
{
    return db.query(purchasing::orderLinesSql(db, false, true), {args.integer(0)});
}

// The back orders of an old order not yet taken over by a re-order; the
// quantity is what is still due, and the figures are those of the packs
// due.
INV_READ_PROCEDURE(sp_Inv_SearchREPODetails)
{
    return db.query(purchasing::orderLinesSql(db, true, true), {args.integer(0)});
}
