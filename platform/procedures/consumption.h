#pragma once
// The consumption period arithmetic the averaging procedures share, and the
// average monthly consumption C++ asks for (sp_Inv_AverageConsumptionPerMonth
// is its name in the procedure registry).

#include "platform/db/db.h"

#include <QDate>

namespace inv {

// The whole months from the first day to the day after the last: 1 February
// to 31 July is 6, 15 February to 15 August also 6. A period shorter than a
// month counts as one, so the average of a few days is their total.
int monthsIn(const QDate &first, const QDate &last);

// The quantity of the item's stock-card lines with the movement code at the
// location from the first to the last day (whole days), per month of the
// period. Corrections (negative quantities) lower it.
double averageConsumptionPerMonth(Db &db, const QString &itemId, const QString &locationId, const QString &code,
                                  const QDate &first, const QDate &last);

}  // namespace inv
