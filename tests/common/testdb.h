#pragma once
// Database fixtures: every database test runs once per engine. SQLite always;
// PostgreSQL on the server named by INVENTORY_TEST_PG (the test command
// starts a throwaway one). Under CI (INVENTORY_REQUIRE_PG) a missing server
// fails the test instead of skipping it.

#include "platform/db/db.h"

#include <QList>
#include <functional>
#include <QTest>

namespace testdb {

// Adds the column "engine" and one row per engine to a data-driven test.
void addEngineRows();

// For data-driven tests with more columns: the engines, and a new row
// "<engine> <name>" with its "engine" column (the first) filled.
//   for (const QString &engine : testdb::engines())
//       testdb::newEngineRow(engine, "no lines") << QStringLiteral("00009") << 0.0;
QStringList engines();
QTestData &newEngineRow(const QString &engine, const char *name);

// The engine of the current data row.
QString currentEngine();

// Gives `user` each of `locations` he has not got yet (rows of
// tbInvUserLocation): a user saves and posts only at his own locations.
void giveLocations(inv::Db &db, const QString &user, const QStringList &locations);

// Inserts one row of `table` with the given column values, bound.
//   testdb::insertRow(db, "tbInvMaster", {{"ItemID", "00001"}, {"Packing", 100}});
void insertRow(inv::Db &db, const QString &table, const QVariantMap &values);

// A new, empty place for a database of the engine: a temporary folder for
// SQLite, a new database on the test server for PostgreSQL. Skips or fails
// the test when PostgreSQL is asked for and not available.
inv::ConnectionSpec freshSpec(const QString &engine);

// A new database of the current row's engine with the schema created.
inv::Db freshDb();

// A database of the current row's engine kept for the whole program under
// `name`, `seed` run on it once when it is made; nullptr, with the skip or
// the failure recorded, when there is none or the seed failed. For cases
// that only read what the seed wrote, or put back first what they change:
// a fresh database per case is a copy of the template each time.
inv::Db *sharedDb(const QString &name, const std::function<void(inv::Db &)> &seed = {});

// Closes the shared databases and drops the PostgreSQL databases this
// program made (each fresh database is a copy of several megabytes); the
// test main calls it at the end.
void dropDatabasesMade();

// Makes the program's sign-in use `spec`, creates a user with a password and
// department, and gives it the named rights.
void createUser(inv::Db &db, const QString &id, const QString &password, const QString &dept,
                const QString &name, const QStringList &rights = {});

// Benchmarks: runs `run` on a fresh SQLite folder, then, when
// INVENTORY_TEST_PG names a server, on a new database there (dropped
// afterwards). `label` is "SQLite" or "PostgreSQL". A benchmark run with
// `--only sqlite` or `--only postgres` measures that engine alone.
void forEachBenchEngine(const std::function<void(const char *label, const inv::ConnectionSpec &spec)> &run);

}  // namespace testdb

// The screens' tests answer message boxes through testdb::MessageLog; a
// database test has no message box to answer.
#ifdef INV_SCREENS_TEST
#include "common/messagelog.h"
#endif

// Opens a fresh database of the row's engine. When there is none, the
// fixture has already recorded a skip (no PostgreSQL server given) or a
// failure, so the return below never counts as a pass.
#define TESTDB_OPEN(var) \
    inv::Db var = testdb::freshDb(); \
    if (!var.isOpen()) return;

// Likewise the database kept under `name` (testdb::sharedDb).
#define TESTDB_SHARED(var, name, seed) \
    inv::Db *var##Kept = testdb::sharedDb(name, seed); \
    if (!var##Kept) return; \
    inv::Db &var = *var##Kept;
