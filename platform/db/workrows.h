#pragma once
// The report work tables (tbInvRpt...): rows a report's fill writes under
// its session's key (one key per running program, see
// inv::report::sessionKey()) and its templates read at once. A session's rows
// go when its report windows close and when the program ends; rows of a
// session that has filled nothing for a day (a program that crashed) go at
// the next sign-in of any workstation.
//
//   refillWorkRows(db, "tbInvRptIssuance", session, insert);  // notes the fill
//   refillWorkRows(db, "tbInvRptIssuance", session, insertSql, args);
//   clearWorkRows(db, session, workTables());
//   clearAbandonedWorkRows(db);                              // at sign-in

#include "platform/db/db.h"

#include <QStringList>

namespace inv {

// Every report work table.
const QStringList &workTables();

// Records that `session` fills work rows now, in the caller's transaction.
void noteWorkRowsFill(Db &db, const QString &session);

// refillWorkRows (transaction.h) for a fill that is one INSERT ... SELECT
// (`insertSql` with its values): on PostgreSQL the note, the removal of the
// session's old rows and the insert are one statement, so the fill waits for
// the server once rather than three times; on SQLite, in the program's own
// process, they stay three.
void refillWorkRows(Db &db, const QString &table, const QString &session, const QString &insertSql, const Args &args);

// Removes the session's rows of `tables` (names from workTables()).
void clearWorkRows(Db &db, const QString &session, const QStringList &tables);

// Removes the rows of every session whose last fill is more than a day
// before the server's time, and those sessions' records; a session that is
// filling meanwhile keeps its new rows. Gives the number of rows removed.
int clearAbandonedWorkRows(Db &db);

}  // namespace inv
