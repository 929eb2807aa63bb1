#include "purchasing/purchaseorder.h"

#include "app/userlocations.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/db/transaction.h"
#include "platform/kit/values.h"
#include "platform/procedures/procedures.h"
#include "platform/vocabulary.h"
#include "purchasing/orderlinechecks.h"
#include "purchasing/orderlists.h"

#include <map>

namespace purchasing {

namespace {

const QString SaveSource = QStringLiteral("SavePurchaseOrder");

double round4(double v) { return inv::roundToScale(v, 4); }

}  // namespace

LineAmounts lineAmounts(double units, double cost, double discountPercent, double addDiscount)
{
    const double total = round4(units * cost);
    return {total, round4(total - round4(total * discountPercent / 100.0) - addDiscount)};
}

void fillLineAmounts(OrderLine &line)
{
    const LineAmounts a = lineAmounts(line.units, line.cost, line.discount, line.addDiscount);
    line.total = a.total;
    line.net = a.net;
}

namespace {

SavedOrder writeHeader(inv::Db &db, const PurchaseOrder &o)
{
    if (!o.edited())
        return addOrderHeader(db, o);
    updateOrderHeader(db, o);
    return {o.recordNumber, o.poNumber};
}

// An order line as stored, with the figures an edit save may not change
// once receiving holds or has received it.
struct StoredLine {
    QString item;
    inv::OrderStatus status;
    double units, packing, cost, discount, addDiscount, net, free;
    bool withVat;
};

// The stored lines of an edited order by sequence, locked to the commit
// (PostgreSQL; SQLite's writer holds the whole database), so that no
// receiving save holds one of them between this read and the writes.
std::map<int, StoredLine> storedLines(inv::Db &db, int record)
{
    std::map<int, StoredLine> lines;
    const QString lock = db.engine() == inv::Engine::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString();
    for (const inv::Row &r : db.query(QStringLiteral("SELECT SequenceNumber, ItemID, OrderStatus, Quantity, Packing, ListCost, "
                                                     "Discount, AddDiscount, NetAmount, Free, WithVAT "
                                                     "FROM tbInvPODetails WHERE RecordNumber = ?") + lock,
                                      {record}))
        lines[int(r.integer(QStringLiteral("SequenceNumber")))] = {
            r.text(QStringLiteral("ItemID")).trimmed(),
            inv::orderStatus(r.text(QStringLiteral("OrderStatus"))).value_or(inv::OrderStatus::Unserved),
            r.number(QStringLiteral("Quantity")), r.number(QStringLiteral("Packing")), r.number(QStringLiteral("ListCost")),
            r.number(QStringLiteral("Discount")), r.number(QStringLiteral("AddDiscount")), r.number(QStringLiteral("NetAmount")),
            r.number(QStringLiteral("Free")), r.text(QStringLiteral("WithVAT")).trimmed() == QLatin1String("Y")};
    return lines;
}

// The figures of a line as the entry showed them (units to 2 decimals, the
// rest to 4) against the stored ones.
bool unchanged(const OrderLine &l, const StoredLine &s)
{
    const auto same = [](double a, double b, int scale) { return inv::roundToScale(a, scale) == inv::roundToScale(b, scale); };
    return same(l.units, s.units, 2) && same(l.packing, s.packing, 4) && same(l.cost, s.cost, 4) &&
           same(l.discount, s.discount, 4) && same(l.addDiscount, s.addDiscount, 4) && same(l.net, s.net, 4) &&
           same(l.free, s.free, 4) && l.withVat == s.withVat;
}

[[noreturn]] void refuseProcessedLine()
{
    throw inv::AppError(inv::AppError::DatabaseErrorNumber, SaveSource, OrderProcessedText);
}

void writeLines(inv::Db &db, const PurchaseOrder &o, const SavedOrder &saved)
{
    // An edit save writes each kept line again in place under its own
    // number, a line receiving holds or has received only as it is (its
    // status is receiving's); a dropped line goes while unprocessed; new
    // lines take the numbers after the highest the order had.
    std::map<int, StoredLine> stored;
    if (o.edited())
        stored = storedLines(db, saved.recordNumber);
    int nextSequence = stored.empty() ? 1 : stored.rbegin()->first + 1;
    for (const OrderLine &l : o.lines) {
        const QString item = l.itemId.trimmed();
        const auto own = stored.find(l.sequence);
        const bool kept = own != stored.end() && own->second.item == item;
        if (kept && own->second.status != inv::OrderStatus::Unserved) {
            if (!unchanged(l, own->second))
                refuseProcessedLine();
            stored.erase(own);
            continue;
        }
        const int sequence = kept ? own->first : nextSequence++;
        if (kept)
            stored.erase(own);
        if (kept)
            rewriteOrderLine(db, saved, o.locationId, l, sequence);
        else
            addOrderLine(db, saved, o.locationId, l, sequence);
        if (o.rePO)
            db.exec(QStringLiteral("UPDATE tbInvPODetails SET RePONumber = ? WHERE PONumber = ? AND ItemID = ? AND OrderStatus = ") +
                        inv::quoted(inv::OrderStatus::BackOrder),
                    {saved.recordNumber, o.rePOFrom, item});
    }
    // The lines no longer on the order.
    for (const auto &[sequence, l] : stored) {
        if (l.status != inv::OrderStatus::Unserved)
            refuseProcessedLine();
        db.exec(QStringLiteral("DELETE FROM tbInvPODetails WHERE RecordNumber = ? AND SequenceNumber = ?"),
                {saved.recordNumber, sequence});
    }
}

void writeFreeGoods(inv::Db &db, const PurchaseOrder &o, const SavedOrder &saved)
{
    if (o.edited())  // a new order has none yet
        db.exec(QStringLiteral("DELETE FROM tbInvPOFree WHERE PORecordNumber = ?"), {saved.recordNumber});
    for (const FreeGood &f : o.freeGoods)
        addFreeGood(db, saved, f);
}

}  // namespace

void savePurchaseOrder(inv::Db &db, PurchaseOrder &order)
{
    inv::requireUserLocation(db, order.enteredBy, order.locationId);
    checkOrderLines(order);
    const SavedOrder saved = writeHeader(db, order);
    writeLines(db, order, saved);
    writeFreeGoods(db, order, saved);
    order.saved = saved;
}

namespace {

// The columns of orderLinesSql, in its order.
namespace col {
enum {
    PONumber, ItemID, Description, AvgCons, MinStock, OnHand, Quantity, Packing, ListCost, Discount, AddDiscount,
    NetAmount, DownTime, StartDate, EndDate, UnitOfMeasure, UnitOfMeasureID, BackOrder, MinimumOrAverage, Free,
    RIVNumber, GLCode, WithVAT, SequenceNumber, RIVRecordNumber, OrigItemID, RIVSequenceNumber, Count
};
}

// A stored date as a stream gives it ("yyyy-MM-dd", a time after it on
// SQLite), its digits read in place: none for Null, an empty text or
// anything else.
QDate storedDate(const QVariant &v)
{
    const QString text = v.toString();
    if (text.size() < 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return {};
    const auto number = [&text](int from, int digits) {
        int n = 0;
        for (int i = from; i < from + digits; ++i) {
            const int d = text[i].unicode() - '0';
            if (d < 0 || d > 9)
                return -1;
            n = n * 10 + d;
        }
        return n;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    return year < 0 || month < 0 || day < 0 ? QDate() : QDate(year, month, day);
}

bool isSet(const QVariant &v) { return !v.isNull() && v.toDouble() != 0.0; }

}  // namespace

QVector<OrderLine> loadOrderLines(inv::Db &db, int record, bool rePO, QString *poNumber)
{
    // Read whole by the order's key, each value by its position. PostgreSQL
    // reads it on the list reader, whose plan setting for such look-ups
    // leaves the connection's own statements alone; inside a transaction
    // the connection itself, which the stream refuses.
    inv::Db &reader = db.engine() == inv::Engine::PostgreSQL && !db.inTransaction() ? db.listReader() : db;
    // The text is the same on both engines: made once.
    static const QString statements[2] = {orderLinesSql(db, false, false), orderLinesSql(db, true, false)};
    inv::RowStream rows(reader, statements[rePO ? 1 : 0], {record}, inv::StatementPlan::Once);
    if (rows.columns().size() < col::Count)
        throw inv::AppError(0, QStringLiteral("loadOrderLines"), QStringLiteral("The order's lines lack columns."));
    QVector<OrderLine> lines;
    QVector<QVariant> v;
    while (rows.next(v)) {
        if (lines.isEmpty() && poNumber)
            *poNumber = v[col::PONumber].toString();
        OrderLine &l = lines.emplace_back();
        l.itemId = v[col::ItemID].toString();
        l.name = v[col::Description].toString();
        l.avgCons = v[col::AvgCons].toDouble();
        l.minStock = v[col::MinStock].toDouble();
        l.onHand = v[col::OnHand].toDouble();
        l.units = v[col::Quantity].toDouble();
        l.packing = v[col::Packing].toDouble();
        l.cost = v[col::ListCost].toDouble();
        // The units and cost as the entry shows them (2 and 4 decimals),
        // multiplied, to four decimals.
        l.total = round4(inv::roundToScale(l.units, 2) * round4(l.cost));
        l.discount = v[col::Discount].toDouble();
        l.addDiscount = v[col::AddDiscount].toDouble();
        l.net = v[col::NetAmount].toDouble();
        l.deliveryTime = v[col::DownTime].toDouble();
        l.startDate = storedDate(v[col::StartDate]);
        l.endDate = storedDate(v[col::EndDate]);
        l.uom = v[col::UnitOfMeasure].toString();
        l.uomId = int(v[col::UnitOfMeasureID].toDouble());
        l.backOrder = v[col::BackOrder].toDouble();
        l.fromMinimum = isSet(v[col::MinimumOrAverage]);
        l.free = v[col::Free].toDouble();
        l.rivNumber = v[col::RIVNumber].toString();
        l.glCode = v[col::GLCode].toString();
        l.withVat = QStringView(v[col::WithVAT].toString()).trimmed() == QLatin1String("Y");
        l.rivRecord = int(v[col::RIVRecordNumber].toDouble());
        l.origItemId = v[col::OrigItemID].toString();
        l.rivSequence = int(v[col::RIVSequenceNumber].toDouble());
        l.sequence = int(v[col::SequenceNumber].toDouble());
    }
    return lines;
}

QVector<FreeGood> loadFreeGoods(inv::Db &db, int record)
{
    QVector<FreeGood> goods;
    for (const inv::Row &r : inv::callProcedure(db, QStringLiteral("sp_Inv_ListFree"), {record}))
        goods.push_back({r.text(QStringLiteral("Code")), r.text(QStringLiteral("Description")), r.number(QStringLiteral("Qty")),
                         r.number(QStringLiteral("Total Cost"))});
    return goods;
}

void deleteUnprocessedOrder(inv::Db &db, qint32 recordNumber)
{
    // The header first, claimed while unprocessed (an order's header is
    // locked before its lines); then its lines: one that receiving holds,
    // has received or that is cancelled stays and refuses the whole delete.
    const QString unserved = unservedSql();
    if (db.exec(QStringLiteral("UPDATE tbInvPOHeader SET OrderStatus = OrderStatus WHERE RecordNumber = ? AND ") + unserved,
                {recordNumber}) == 0) {
        if (db.queryRow(QStringLiteral("SELECT 1 AS Kept FROM tbInvPOHeader WHERE RecordNumber = ?"), {recordNumber}).columnCount() > 0)
            throw OrderRefused(OrderNotCancelledText);
        return;
    }
    db.exec(QStringLiteral("DELETE FROM tbInvPODetails WHERE RecordNumber = ? AND ") + unserved, {recordNumber});
    if (db.queryRow(QStringLiteral("SELECT 1 AS Held FROM tbInvPODetails WHERE RecordNumber = ? LIMIT 1"), {recordNumber}).columnCount() > 0)
        throw OrderRefused(OrderNotCancelledText);
    db.exec(QStringLiteral("DELETE FROM tbInvPOHeader WHERE RecordNumber = ?"), {recordNumber});
    db.exec(QStringLiteral("DELETE FROM tbInvPOFree WHERE PORecordNumber = ?"), {recordNumber});
}

void cancelPurchaseOrder(inv::Db &db, qint32 recordNumber)
{
    const QString cancelled = inv::letter(inv::OrderStatus::Cancelled);
    // The header before its lines, as every writer of an order locks them.
    if (db.exec(QStringLiteral("UPDATE tbInvPOHeader SET OrderStatus = ? WHERE RecordNumber = ?"), {cancelled, recordNumber}) == 0)
        inv::refuseUnclaimed(db, QStringLiteral("tbInvPOHeader"), recordNumber, OrderNotCancelledText);
    db.exec(QStringLiteral("UPDATE tbInvPODetails SET OrderStatus = ? WHERE RecordNumber = ?"), {cancelled, recordNumber});
}

}  // namespace purchasing
