#pragma once
// The demo database: a small hospital with an administrator and a
// pharmacist, its code tables, suppliers and locations, about 300 products
// with their generics, kits and card discounts, and a year of stock cards
// posted through the stock-movement service, so that every balance is the
// sum of its card. The same hospital every time (fixed seed); the history
// ends on the day of seeding.

#include "platform/db/db.h"

namespace demo {

inline const char *AdminUser = "ADMIN";
inline const char *AdminPassword = "admin123";

// Fills an empty database; a database that has users is left alone.
// Returns true when it seeded. The rows and users are one transaction, the
// history one more per month.
bool seedDemoData(inv::Db &db);

}  // namespace demo
