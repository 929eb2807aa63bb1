#pragma once
// An item's consumption at a location month by month over a period: one
// entry for every calendar month from the start's to the end's (0 for a month
// without movements), from one aggregate of its stock-card lines of the
// movement code within the period's whole days. The item profile's and the
// order line's charts, and the total beside them, read it.

#include "platform/db/db.h"

namespace fororder {

struct MonthConsumption {
    QString label;  // "Jan 2024"
    double quantity = 0;
};

QList<MonthConsumption> consumptionPerMonth(inv::Db &db, const QString &itemId, const QString &locationId,
                                            const QString &code, const QDate &start, const QDate &end);

}  // namespace fororder
