// The monthly consumption procedures of the item profile and the order line.

#include "fororder/consumptionmonths.h"

#include "platform/procedures/procedures.h"

#include <QHash>
#include <QLocale>
#include <QSqlField>
#include <QSqlRecord>

using namespace inv;

namespace fororder {

namespace {

// Numbers months in one unbroken run, so a loop can step over a year's end: December 2023 is 24287
// and January 2024 is 24288. The number from db.monthNumber must follow the same count, since the
// two are matched below.
int monthOf(const QDate &d) { return d.year() * 12 + d.month() - 1; }

// Serves both per-month procedures. labelFirst decides only the column order; the values are set
// by column name, so the loop is the same for either layout.
Rows consumptionRows(Db &db, const ProcArgs &args, bool labelFirst)
{
    const QList<MonthConsumption> months = consumptionPerMonth(db, args.text(0), args.text(1), args.text(2),
                                                               args.requiredDate(3), args.requiredDate(4));
    QSqlRecord record;
    const QSqlField label(QStringLiteral("MonthLabel"), QMetaType(QMetaType::QString));
    const QSqlField quantity(QStringLiteral("Qty"), QMetaType(QMetaType::Double));
    record.append(labelFirst ? label : quantity);
    record.append(labelFirst ? quantity : label);
    Rows rows;
    for (const MonthConsumption &m : months) {
        record.setValue(QStringLiteral("MonthLabel"), m.label);
        record.setValue(QStringLiteral("Qty"), m.quantity);
        rows.append(Row(record));
    }
    return rows;
}

}  // namespace

QList<MonthConsumption> consumptionPerMonth(Db &db, const QString &itemId, const QString &locationId,
                                            const QString &code, const QDate &start, const QDate &end)
{
    QList<MonthConsumption> months;
    // A missing or reversed period gives an empty list without a query, which callers see as no
    // rows or a total of 0.
    if (!start.isValid() || !end.isValid() || start > end)
        return months;
    const DayRange days = dayRange(QStringLiteral("TransDate"), start, end);
    QHash<int, double> used;
    const QString month = db.monthNumber(QStringLiteral("TransDate"));
    // The values are bound in the order of the question marks, location before item, unlike this
    // function's parameters; the day range's own values come last because its condition does.
    for (const Row &r : db.query(QStringLiteral("SELECT %1 AS MonthNumber, ROUND(SUM(Quantity), 4) AS Qty FROM tbInvStockCard "
                                                "WHERE LocationID = ? AND ItemID = ? AND SummaryCode = ? AND %2 GROUP BY %1")
                                         .arg(month, days.sql),
                                 Args{locationId, itemId, code} + days.args))
        used.insert(int(r.number(QStringLiteral("MonthNumber"))), r.number(QStringLiteral("Qty")));
    // The C locale keeps the month names English whatever the machine's language.
    const QLocale c = QLocale::c();
    // Walks the calendar rather than the query's result, so a month without movements still gets
    // its entry, with 0. Division and remainder undo monthOf: 24287 gives year 2023 and month 11 +
    // 1 = 12. From 15 January to 10 March there are three entries, the outer two holding only the
    // days inside the period.
    for (int m = monthOf(start); m <= monthOf(end); ++m)
        months.append({c.toString(QDate(m / 12, m % 12 + 1, 1), QStringLiteral("MMM yyyy")), used.value(m)});
    return months;
}

}  // namespace fororder

// Item: its id, name, generic name and account code.
INV_READ_PROCEDURE(sp_Inv_ForOrder_Item_Info)
{
    // The left join keeps an item that has no generic, with an empty text for its name; an unknown
    // item gives no row.
    return db.query(QStringLiteral("SELECT M.ItemID, COALESCE(M.ItemName, '') AS \"Item Name\", "
                                   "COALESCE(G.GenericName, '') AS Generic, COALESCE(M.GLCode, '') AS GLCode "
                                   "FROM tbInvMaster M LEFT JOIN tbforGeneric G ON G.GenericID = M.GenericID "
                                   "WHERE M.ItemID = ?"),
                    {args.text(0)});
}

// Item, location, movement code, first and last day: Qty and MonthLabel of
// every month of the period, in order.
INV_READ_PROCEDURE(sp_Inv_ConsumptionPerMonth)
{
    return fororder::consumptionRows(db, args, false);
}

// The same with the label first.
INV_READ_PROCEDURE(sp_Inv_ConsumptionPerMonth_Two)
{
    return fororder::consumptionRows(db, args, true);
}

// Item, location, first and last day: the period's withdrawals (Qty).
INV_READ_PROCEDURE(Fn_Inventory_Item_Consumption)
{
    double total = 0;
    for (const fororder::MonthConsumption &m :
         fororder::consumptionPerMonth(db, args.text(0), args.text(1), QStringLiteral("WD"), args.requiredDate(2),
                                       args.requiredDate(3)))
        total += m.quantity;
    // Adds up the monthly figures, each already rounded to four places, so the total agrees with
    // the months charted. The bare SELECT turns the number into the single row a procedure
    // returns.
    return db.query(QStringLiteral("SELECT ? AS Qty"), {roundToScale(total, QtyScale)});
}
