#pragma once
// The demo database: a hospital, an administrator and a small, realistic
// set of locations, suppliers, code tables and products.

#include "platform/db/db.h"

namespace demo {

inline const char *AdminUser = "ADMIN";
inline const char *AdminPassword = "admin123";

// Fills an empty database; a database that has users is left alone.
// Returns true when it seeded.
bool seedDemoData(inv::Db &db);

}  // namespace demo
