#pragma once
// The hospital's settings row as the system-settings dialog edits it (five
// columns of tbHospitalInfo), the two default officers of tbInvSignatory, and
// their save: both written in one transaction, or neither.
//
//   settings::HospitalSettings row;
//   row.deliveryMonths = settings::deliveryMonthsOf(txtDelivery->text());   // "2.345X" -> 2.35
//   row.floorCeiling = true;
//   if (!settings::saveHospitalSettings(db, row, {"E1", "E2"}))
//       ...;   // no settings row: nothing was written
//
// The officers are read back through clsEmployee::GetDefaultEmployee.

#include "platform/db/db.h"

#include <optional>

namespace settings {

struct HospitalSettings {
    double deliveryMonths = 0;   // POMonthsToDeliver: default delivery time of orders
    bool floorCeiling = false;   // MinimumOrAverage: on floor-ceiling, off min-stock computation
    double ceilingBuffer = 0;    // SSL, in months
    bool listCost = false;       // isListCost: price updates on list cost, else on average cost
    bool canConvert = false;     // IsCanConvert: individual/bulk pack conversion
};

// The settings row as it was read: a Null column is 0 or off, like the
// start-up reader counts it; nullopt when there is no row.
std::optional<HospitalSettings> readHospitalSettings(inv::Db &db);

// The ids of the default officers. An empty id removes that officer's tag
// (the program then keeps the officer it has); any other id is stored as
// given, unchecked.
struct DefaultOfficers {
    QString receivingID;    // SignatoryType 1
    QString validatingID;   // SignatoryType 2
};

// The delivery time a save stores from the typed text: its leading numeric
// part ("2.5 months" is 2.5, none is 0) rounded to two decimals.
double deliveryMonthsOf(const QString &typed);

// Writes the five columns of the settings row; false, with nothing changed,
// when there is no row.
bool updateHospitalInfo(inv::Db &db, const HospitalSettings &row);
// Tags the two default officers.
void tagSignatories(inv::Db &db, const DefaultOfficers &officers);

// The row and the officers in one transaction. False, with nothing written,
// when there is no settings row; a failure of either write throws AppError
// with the database's text and leaves both as they were.
bool saveHospitalSettings(inv::Db &db, const HospitalSettings &row, const DefaultOfficers &officers);

}  // namespace settings
