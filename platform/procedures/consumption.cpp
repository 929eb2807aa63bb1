// Average consumption of an item at a location, for ordering.

#include "platform/procedures/consumption.h"
#include "platform/procedures/procedures.h"

using namespace inv;

int inv::monthsIn(const QDate &first, const QDate &last)
{
    const QDate end = last.addDays(1);
    int months = (end.year() - first.year()) * 12 + end.month() - first.month();
    if (end.day() < first.day())
        --months;
    return std::max(months, 1);
}

// Item, location, movement code, first day, last day (whole days): the
// quantity of the code's stock-card lines in the period per month of it.
// Corrections (negative quantities) lower it.
INV_READ_PROCEDURE(sp_Inv_AverageConsumptionPerMonth)
{
    const QDate first = args.requiredDate(3), last = args.requiredDate(4);
    const DayRange days = dayRange(QStringLiteral("TransDate"), first, last);
    return db.query(QStringLiteral("SELECT COALESCE(SUM(Quantity), 0) / ? AS AverageConsumption FROM tbInvStockCard "
                                   "WHERE LocationID = ? AND SummaryCode = ? AND ItemID = ? AND ") + days.sql,
                    Args{double(monthsIn(first, last)), args.text(1), args.text(2), args.text(0)} + days.args);
}
