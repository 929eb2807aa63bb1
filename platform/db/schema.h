#pragma once
// Creates and upgrades the schema through numbered migrations.

#include "platform/db/db.h"

namespace inv {

// Applies every migration the database does not have yet, each in its own
// transaction. Safe to run at every start and from several workstations at
// once; a database that is up to date is left unchanged.
void upgradeSchema(Db &db);

// The highest migration number applied (0 for an empty database).
int schemaVersion(Db &db);

// The highest migration number the program knows.
int latestSchemaVersion();

}  // namespace inv
