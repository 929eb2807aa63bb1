#pragma once
// What the programs that open one screen on a demo database share: their
// "--name value" options, and the demo database of --data-dir, made when the
// folder is empty, with its schema up to date.

#include "platform/db/db.h"

#include <QStringList>

namespace demoshot {

// The value after `name` in `args`, or `fallback`.
QString option(const QStringList &args, const char *name, const QString &fallback);
// Opens the SQLite database of --data-dir (else `fallbackDir`), or the
// database of "--connection sqlite:/folder" or "--connection postgres:...",
// its schema brought up to date.
inv::Db openDatabase(const QStringList &args, const QString &fallbackDir);
// Opens (and on first use seeds) the demo database of --data-dir.
inv::Db openDemo(const QStringList &args, const QString &fallbackDir);
// Signs the demo's administrator in and reads the hospital settings; says
// so on stderr and answers false when the sign-in fails.
bool signInAdmin(inv::Db &db);
// Fills the report last opened and writes its first maxPages pages as
// folder/name-1.png .., printing its page count and each file's name.
void renderCurrentReport(inv::Db &db, const QString &folder, const QString &name, int maxPages = 1000);

}  // namespace demoshot
