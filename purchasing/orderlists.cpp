// The lists the purchasing pickers and receiving read: earlier costs of an
// item, suppliers with requisition lines to order, orders open for
// receiving and their open lines.

#include "purchasing/orderlists.h"

#include "platform/kit/likeprefix.h"
#include "platform/procedures/procedures.h"
#include "platform/report/reportrules.h"
#include "platform/vocabulary.h"
#include "requisitions/orderedlines.h"

namespace purchasing {

// A null status counts as unserved. The column has no alias, so the text fits only statements
// where OrderStatus is unambiguous.
QString unservedSql() { return QStringLiteral("COALESCE(OrderStatus, %1) = %1").arg(inv::quoted(inv::OrderStatus::Unserved)); }

// `line` is the alias of the order lines in the caller's statement, and it is pasted in as SQL,
// not bound as a value. A null RePONumber and a 0 both mean that no re-order has taken the line
// over.
QString awaitingReOrderSql(const QString &line)
{
    return QStringLiteral("(%1.OrderStatus = %2 AND COALESCE(%1.RePONumber, 0) = 0)").arg(line, inv::quoted(inv::OrderStatus::BackOrder));
}

// The outer brackets matter: callers join this text with AND, which binds tighter than OR, so
// without them a caller's other conditions would cover only one of the two cases. A line with a
// null status is not open, unlike in unservedSql.
QString openLineSql(const QString &line)
{
    return QStringLiteral("(%1.OrderStatus = %2 OR %3)").arg(line, inv::quoted(inv::OrderStatus::Unserved), awaitingReOrderSql(line));
}

QString openOrderSql(const QString &header)
{
    using inv::OrderStatus;
    // The COALESCE keeps orders with a null status open. In SQL, null NOT IN (...) is neither true
    // nor false, and WHERE would drop the row.
    return QStringLiteral("COALESCE(%1.OrderStatus, '') NOT IN (%2, %3)")
        .arg(header, inv::quoted(OrderStatus::Cancelled), inv::quoted(OrderStatus::Processed));
}

// Both levels must agree: a line that still waits is not open once its order is cancelled or
// processed.
QString openForReceivingSql(const QString &line, const QString &header)
{
    return QStringLiteral("(%1 AND %2)").arg(openOrderSql(header), openLineSql(line));
}

// A line of 10 with 4 in BackOrder counts 4 while its status is back order, and 10 in any other
// status, null included.
QString openQuantitySql(const QString &line)
{
    return QStringLiteral("CASE WHEN %1.OrderStatus = %2 THEN COALESCE(%1.BackOrder, 0) ELSE COALESCE(%1.Quantity, 0) END")
        .arg(line, inv::quoted(inv::OrderStatus::BackOrder));
}

namespace {
// Report templates name the rules as {openForReceiving(line, header)} and
// {openQuantity(line)}.
const bool openForReceivingToken = inv::report::registerRuleToken(
    QStringLiteral("openForReceiving"), 2, [](const QStringList &a) { return openForReceivingSql(a[0], a[1]); });
// The call sits in an initialiser so that it runs at program start. The declared count of 1 must
// match the indexes the lambda reads.
const bool openQuantityToken = inv::report::registerRuleToken(
    QStringLiteral("openQuantity"), 1, [](const QStringList &a) { return openQuantitySql(a[0]); });
}  // namespace

namespace {

// Posted receipts of the item, newest first; the cost is the list cost of
// one pack as received. Corrections, free goods and donations bought nothing.
inv::Rows listCost(inv::Db &db, const QString &item)
{
    // The sort uses the stored date, not the shown text, which would put months before years. The
    // left join keeps receipts whose supplier is no longer found, with an empty name.
    return db.query(
        QStringLiteral("SELECT %1 AS \"Date Received\", COALESCE(s.SupplierName, '') AS \"Supplier\", "
                       "h.RRNumber AS \"RR #\", %2 AS \"Unit Cost\" "
                       "FROM tbInvRRDetails d JOIN tbInvRRHeader h ON h.RecordNumber = d.RecordNumber "
                       "LEFT JOIN tbInvSupplier s ON s.SupplierID = h.SupplierID "
                       "WHERE d.ItemID = ? AND h.SummaryCode = 'PU' AND h.Status = %3 AND h.CorrectionEntry = 0 "
                       "AND d.FreeGoods = 0 AND d.Donation = 0 "
                       "ORDER BY h.TransDate DESC, h.RecordNumber DESC, d.LineNumber")
            .arg(db.mdyText(QStringLiteral("h.TransDate")),
                 db.decimalText(QStringLiteral("COALESCE(d.ListCost, 0)"), 4), inv::quoted(inv::PostingState::Posted)),
        {item});
}

// Suppliers (the items' own) with unordered requisition lines in the month
// of `month` at the location, and how many items those lines hold.
inv::Rows rivSuppliers(inv::Db &db, const inv::ProcArgs &args, bool emergency)
{
    // Returns one row per supplier, sorted by name and then code. An item on two requisitions
    // counts once because of the DISTINCT. Items without a supplier, or missing from the product
    // master, drop out in the first part of the statement.
    const QDate month = args.requiredDate(0);
    const QDate first(month.year(), month.month(), 1);
    // The range runs from the first to the last day of the month, so any day in April gives 1 to
    // 30 April. Its condition stands after the location and isEP in the SQL, which is why its
    // arguments are appended after those two values.
    const inv::DayRange days = inv::dayRange(QStringLiteral("r.RIVDate"), first, first.addMonths(1).addDays(-1));
    // The month's lines are many: their order figures are found in one pass
    // (requisitions/orderedlines.h), the lines read where they are used.
    return db.query(
        QStringLiteral("WITH t AS NOT MATERIALIZED (SELECT d.RecordNumber, d.SequenceNumber, d.ItemID, d.Generic, d.Packing, "
                       "d.Qty, m.SupplierID FROM tbInvRIVHeader r JOIN tbInvRIVDetails d ON d.RecordNumber = r.RecordNumber "
                       "JOIN tbInvMaster m ON m.ItemID = d.ItemID "
                       "WHERE r.LocationID = ? AND r.isEP = ? AND COALESCE(m.SupplierID, '') <> '' AND %1), f AS (%2) "
                       "SELECT t.SupplierID AS \"Code\", MAX(COALESCE(s.SupplierName, '')) AS \"Supplier\", "
                       "COUNT(DISTINCT t.ItemID) AS \"# of Items\" FROM t "
                       "LEFT JOIN f ON f.RecordNumber = t.RecordNumber AND f.SequenceNumber = t.SequenceNumber "
                       "LEFT JOIN tbInvSupplier s ON s.SupplierID = t.SupplierID "
                       "WHERE %3 GROUP BY t.SupplierID ORDER BY 2, 1")
            .arg(days.sql, requisitions::orderedFiguresSql(QStringLiteral("t")),
                 requisitions::unorderedByFiguresSql(QStringLiteral("t"), QStringLiteral("f"))),
        inv::Args{args.text(1), emergency ? 1 : 0} + days.args);
}

}  // namespace

// Meant for a list already found empty. It tries the causes from the broadest to the narrowest and
// returns the first that fits; it does not look at the ordered quantities itself.
QString whyNoRequisitionSuppliers(inv::Db &db, const QDate &month, const QString &locationId, bool emergency)
{
    // A location of blanks counts as none, and the database is not asked.
    if (locationId.trimmed().isEmpty())
        return QStringLiteral("Choose the order's location first.");
    const QString shownMonth = month.toString(QStringLiteral("MM/yyyy"));
    const QDate first(month.year(), month.month(), 1);
    // The same month range, location and isEP test as in rivSuppliers, so the reason speaks of the
    // same requisitions as the list. A change to one filter belongs in the other as well.
    const inv::DayRange days = inv::dayRange(QStringLiteral("r.RIVDate"), first, first.addMonths(1).addDays(-1));
    // The left join keeps lines whose item is not in the product master: they count in Lines but
    // not in Supplied. Five lines without any supplier give 5 and 0. The outer COALESCE is there
    // because SUM over no rows is null.
    const inv::Row counts = db.queryRow(
        QStringLiteral("SELECT COUNT(*) AS Lines, COALESCE(SUM(CASE WHEN COALESCE(m.SupplierID, '') <> '' THEN 1 ELSE 0 END), 0) "
                       "AS Supplied FROM tbInvRIVHeader r JOIN tbInvRIVDetails d ON d.RecordNumber = r.RecordNumber "
                       "LEFT JOIN tbInvMaster m ON m.ItemID = d.ItemID WHERE r.LocationID = ? AND r.isEP = ? AND %1")
            .arg(days.sql),
        inv::Args{locationId, emergency ? 1 : 0} + days.args);
    const QString kind = emergency ? QStringLiteral("emergency") : QStringLiteral("regular");
    if (counts.integer(QStringLiteral("Lines")) == 0)
        return QStringLiteral("No %1 requisition at this location in %2.").arg(kind, shownMonth);
    if (counts.integer(QStringLiteral("Supplied")) == 0)
        return QStringLiteral("The items requisitioned in %1 have no supplier in the product master.").arg(shownMonth);
    // Reached by elimination: there are lines and at least one has a supplier, so an empty list
    // leaves this cause.
    return QStringLiteral("Every item requisitioned in %1 is ordered already.").arg(shownMonth);
}

namespace {

// Orders open for receiving that meet `condition` (over the header h), in
// the columns of the order pickers: the dates and the total as texts, or
// as stored for a list grid that formats what it shows.
QString openOrdersSql(const inv::Db &db, const QString &condition, bool asText)
{
    // Null totals become 0 here, before the choice between text and stored number, so both forms
    // agree.
    const QString total = QStringLiteral("COALESCE(h.TotalCost, 0)");
    // `condition` brings its own placeholders, and the other inserted rules add none, so the
    // caller's values match `condition` alone. An order appears once however many open lines it
    // has, and not at all without one. The oldest come first, sorted by the stored date even when
    // it is shown as text.
    return QStringLiteral("SELECT h.PONumber AS \"P.O. #\", %1 AS \"P.O. Date\", %2 AS \"Total\", "
                          "h.RIVNumber AS \"R.I.V #\", %3 AS \"R.I.V Date\", h.RecordNumber AS \"RecordNumber\", "
                          "h.InvoiceNumber AS \"Invoice #\", h.Remarks AS \"Remarks\" "
                          "FROM tbInvPOHeader h "
                          "WHERE %4 "
                          "AND EXISTS (SELECT 1 FROM tbInvPODetails d WHERE d.RecordNumber = h.RecordNumber AND %5) "
                          "ORDER BY h.OrderDate, h.RecordNumber")
        .arg(asText ? db.mdyText(QStringLiteral("h.OrderDate")) : QStringLiteral("h.OrderDate"),
             asText ? db.decimalText(total, 2) : total,
             asText ? db.mdyText(QStringLiteral("h.RIVDate")) : QStringLiteral("h.RIVDate"), condition,
             openForReceivingSql(QStringLiteral("d"), QStringLiteral("h")));
}

OrderListStatement openOrders(const inv::Db &db, const QString &supplierId, const QString &locationId,
                              const QString &number, bool emergency, bool asText)
{
    // The values stand in the order of the placeholders below; the optional number comes last in
    // both.
    inv::Args values{supplierId, locationId, emergency ? 1 : 0};
    QString condition = QStringLiteral("h.SupplierID = ? AND h.LocationID = ? AND h.isEP = ?");
    // A blank number lists all open orders of the supplier and location. Otherwise the match is
    // exact after trimming: " 1024 " finds order "1024" but not "10245".
    if (!number.trimmed().isEmpty()) {
        condition += QStringLiteral(" AND h.PONumber = ?");
        values << number.trimmed();
    }
    return {openOrdersSql(db, condition, asText), values};
}

// Searches by part of the number across suppliers and locations, regular and emergency orders
// alike. The text passes through LikeContains, which goes with the escape clause added to the SQL.
OrderListStatement ordersNumbered(const inv::Db &db, const QString &text, bool asText)
{
    return {openOrdersSql(db, QStringLiteral("h.PONumber {ilike} ?") + inv::LikeEscape, asText), {inv::LikeContains(text)}};
}

// The procedure's arguments are supplier, location and order number, in that order. The emergency
// flag comes from the procedure chosen, not from an argument.
inv::Rows listOrders(inv::Db &db, const inv::ProcArgs &args, bool emergency)
{
    const OrderListStatement s = openOrders(db, args.text(0), args.text(1), args.text(2), emergency, true);
    return db.query(s.sql, s.args);
}

// Needs one argument, the text to look for, and returns the same columns as listOrders.
inv::Rows searchOrders(inv::Db &db, const inv::ProcArgs &args)
{
    const OrderListStatement s = ordersNumbered(db, args.text(0), true);
    return db.query(s.sql, s.args);
}

}  // namespace

OrderListStatement openOrdersList(const inv::Db &db, const QString &supplierId, const QString &locationId,
                                  const QString &number, bool emergency)
{
    // False leaves dates and total as stored values, so a grid can format and sort them itself;
    // the procedures pass true and return texts.
    return openOrders(db, supplierId, locationId, number, emergency, false);
}

OrderListStatement openOrdersNumbered(const inv::Db &db, const QString &text) { return ordersNumbered(db, text, false); }

// Gives the open lines of one order in their sequence. No lines come back if the order is
// cancelled or processed, or if its isEP differs from `emergency`, even when the lines themselves
// are open. The VAT column holds the rate from tbHospitalInfo for lines marked 'Y' and 0 for the
// rest. The record number is bound twice, for the lines and for the check of the header, followed
// by the flag.
OrderListStatement openOrderLines(qint64 record, bool emergency)
{
    // The order is checked once, not joined to each line: the statement is
    // planned at every call, and a join costs more to plan than the read.
    return {QStringLiteral("SELECT COALESCE((SELECT m.ItemName FROM tbInvMaster m WHERE m.ItemID = d.ItemID), '') "
                           "AS \"Product Name\", COALESCE(d.Quantity, 0) AS \"Qty.\", "
                           "COALESCE(d.Amount, 0) AS \"Amount\", d.ItemID AS \"Code\", COALESCE(d.Packing, 0) AS \"Packing\", "
                           "d.SequenceNumber AS \"SequenceNumber\", COALESCE(d.Quantity, 0) AS \"OrigQty\", "
                           "COALESCE(d.Free, 0) AS \"Free\", "
                           "CASE WHEN d.WithVAT = 'Y' THEN COALESCE((SELECT VAT FROM tbHospitalInfo LIMIT 1), 0) "
                           "ELSE 0 END AS \"VAT\", "
                           "COALESCE(d.Discount, 0) AS \"Discount\", COALESCE(d.AddDiscount, 0) AS \"addDiscount\", "
                           "COALESCE(d.NetAmount, 0) AS \"Net Cost\" "
                           "FROM tbInvPODetails d "
                           "WHERE d.RecordNumber = ? AND %1 "
                           "AND EXISTS (SELECT 1 FROM tbInvPOHeader h WHERE h.RecordNumber = ? AND h.isEP = ? AND %2) "
                           "ORDER BY d.SequenceNumber")
                .arg(openLineSql(QStringLiteral("d")), openOrderSql(QStringLiteral("h"))),
            {record, record, emergency ? 1 : 0}};
}

namespace {

// The one argument is the order's record number, not its PO number.
inv::Rows listOrderLines(inv::Db &db, const inv::ProcArgs &args, bool emergency)
{
    const OrderListStatement s = openOrderLines(args.integer(0), emergency);
    return db.query(s.sql, s.args);
}

}  // namespace

}  // namespace purchasing

// Takes the item's ID.
INV_READ_PROCEDURE(sp_Inv_ListCost)
{
    return purchasing::listCost(db, args.text(0));
}

// Takes a date within the wanted month and then the location. frmPRSuppliers calls it by this
// name, so the name and the argument order must stay in step with that form.
INV_READ_PROCEDURE(sp_Inv_List_RIV_Suppliers)
{
    return purchasing::rivSuppliers(db, args, false);
}

// Takes the same arguments and reads emergency requisitions instead; frmPRSuppliers picks it when
// EP is set.
INV_READ_PROCEDURE(sp_Inv_List_RIV_Suppliers_EP)
{
    return purchasing::rivSuppliers(db, args, true);
}

INV_READ_PROCEDURE(sp_Inv_ListPO)
{
    return purchasing::listOrders(db, args, false);
}

// Differs from sp_Inv_ListPO only in the isEP value, so a change in the shared statement reaches
// both.
INV_READ_PROCEDURE(sp_Inv_ListPO_EP)
{
    return purchasing::listOrders(db, args, true);
}

// Has no emergency twin, because its statement does not filter on isEP.
INV_READ_PROCEDURE(sp_Inv_ListPO_Search)
{
    return purchasing::searchOrders(db, args);
}

INV_READ_PROCEDURE(sp_Inv_ListPODetails)
{
    return purchasing::listOrderLines(db, args, false);
}

// For a regular order this returns no rows, as the header check compares isEP with 1.
INV_READ_PROCEDURE(sp_Inv_ListPODetails_EP)
{
    return purchasing::listOrderLines(db, args, true);
}
