#pragma once
// What the programs that open one screen for a look share: their options
// and their database.
//
//   const QString site = shots::option("--site", {});
//   inv::Db db = shots::openDatabase("/tmp/demo-fororder");   // --data-dir, or this folder

#include "platform/db/db.h"

namespace shots {

// The value after `name` on the command line, or `fallback`.
QString option(const char *name, const QString &fallback);

// The SQLite database of the folder --data-dir names (else `defaultFolder`),
// its schema brought up to date.
inv::Db openDatabase(const QString &defaultFolder);

}  // namespace shots
