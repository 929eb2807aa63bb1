// Average consumption of an item at a location, for ordering.

#include "platform/procedures/consumption.h"
#include "platform/procedures/procedures.h"

using namespace inv;

int inv::monthsIn(const QDate &first, const QDate &last)
{
    // The last day counts in full: 1 January to 31 March ends at 1 April, giving 3 months where 31
    // March would give 2.
    const QDate end = last.addDays(1);
    int months = (end.year() - first.year()) * 12 + end.month() - first.month();
    // The final month is incomplete: 15 January to 10 March ends at 11 March, and 11 < 15 turns 2
    // into 1.
    if (end.day() < first.day())
        --months;
    // Also keeps the divisor in averageRows above zero.
    return std::max(months, 1);
}

namespace {

Rows averageRows(Db &db, const QString &itemId, const QString &locationId, const QString &code, const QDate &first,
                 const QDate &last)
{
    const DayRange days = dayRange(QStringLiteral("TransDate"), first, last);
    // Arguments follow the order of the placeholders: the month count first, the day range last.
    // The count is a double so that 10 over 4 months gives 2.5. With no matching lines the sum is
    // NULL, which COALESCE makes 0.
    return db.query(QStringLiteral("SELECT COALESCE(SUM(Quantity), 0) / ? AS AverageConsumption FROM tbInvStockCard "
                                   "WHERE LocationID = ? AND SummaryCode = ? AND ItemID = ? AND ") + days.sql,
                    Args{double(monthsIn(first, last)), locationId, code, itemId} + days.args);
}

}  // namespace

double inv::averageConsumptionPerMonth(Db &db, const QString &itemId, const QString &locationId, const QString &code,
                                       const QDate &first, const QDate &last)
{
    const Rows rows = averageRows(db, itemId, locationId, code, first, last);
    return rows.isEmpty() ? 0 : rows.first().number(QStringLiteral("AverageConsumption"));
}

// Item, location, movement code, first day, last day.
INV_READ_PROCEDURE(sp_Inv_AverageConsumptionPerMonth)
{
    return averageRows(db, args.text(0), args.text(1), args.text(2), args.requiredDate(3), args.requiredDate(4));
}
