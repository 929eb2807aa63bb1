#pragma once
// Creates and upgrades the schema through numbered migrations.

#include "platform/db/db.h"

namespace inv {

// Applies every migration the database does not have yet, each in its own
// transaction. Safe to run at every start and from several workstations at
// once; a database that is up to date is left unchanged. On SQLite it then
// makes sure every table refuses, as PostgreSQL does and with its words, a
// text longer than its varchar(n), a number beyond its numeric(p, s) and an
// integer beyond 32 bits (column constraints made from the declared types).
void upgradeSchema(Db &db);

// The highest migration number applied (0 for an empty database).
int schemaVersion(Db &db);

// The highest migration number the program knows.
int latestSchemaVersion();

// How many migrations the program knows (their numbers may leave gaps).
int knownMigrationCount();

}  // namespace inv
