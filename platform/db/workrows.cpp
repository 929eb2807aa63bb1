/*
 * Fills, clears and sweeps the report work tables, whose rows belong to a session through
 * SessionKey. A fill notes its time in tbInvRptSession in the same transaction as its rows, and
 * clearAbandonedWorkRows later picks the sessions to delete by that time.
 */
#include "platform/db/workrows.h"

#include "platform/db/transaction.h"

#include <cstdlib>

namespace inv {

const QStringList &workTables()
{
    // The sweep in clearAbandonedWorkRows visits these tables alone, so a work table left out of
    // the list would not be swept.
    static const QStringList tables{QStringLiteral("tbInvRptFormulary"), QStringLiteral("tbInvRptIssuance"),
                                    QStringLiteral("tbInvRptMasterInvList"), QStringLiteral("tbInvRptPriceList"),
                                    QStringLiteral("tbInvRptForOrder")};
    return tables;
}

namespace {

// The session's fill noted, its one value the session.
QString noteSql()
{
    // Keeps one record a session: a second fill meets the conflict and updates LastFilled instead
    // of adding a row.
    return QStringLiteral("INSERT INTO tbInvRptSession (SessionKey, LastFilled) VALUES (?, {now}) "
                          "ON CONFLICT (SessionKey) DO UPDATE SET LastFilled = excluded.LastFilled");
}

}  // namespace

void noteWorkRowsFill(Db &db, const QString &session) { db.exec(noteSql(), {session}); }

void refillWorkRows(Db &db, const QString &table, const QString &session, const QString &insertSql, const Args &args)
{
    if (db.engine() != Engine::PostgreSQL) {
        refillWorkRows(db, table, session, [&] { return db.exec(insertSql, args); });
        return;
    }
    // The values bind in the order of the text: the session for the note, the session for the
    // delete, then insertSql's own. RETURNING 1 is appended to insertSql, so it must not end in a
    // RETURNING clause or a semicolon.
    runInTransaction(db, [&] {
        workRowsOnlyTransaction(db);
        // Every part of one statement sees the table as it was before it, so
        // the removal takes the old rows only.
        const Row counts = db.queryRow(
            QStringLiteral("WITH noted AS (%1), removed AS (DELETE FROM %2 WHERE SessionKey = ? RETURNING 1), "
                           "added AS (%3 RETURNING 1) "
                           "SELECT (SELECT COUNT(*) FROM removed) AS Removed, (SELECT COUNT(*) FROM added) AS Added")
                .arg(noteSql(), table, insertSql),
            Args{session, session} + args);
        refreshStatistics(db, table, int(std::abs(counts.integer(QStringLiteral("Added")) -
                                                  counts.integer(QStringLiteral("Removed")))));
    });
}

void clearWorkRows(Db &db, const QString &session, const QStringList &tables)
{
    if (tables.isEmpty())
        return;
    runInTransaction(db, [&] {
        workRowsOnlyTransaction(db);
        for (const QString &table : tables)
            db.exec(QStringLiteral("DELETE FROM %1 WHERE SessionKey = ?").arg(table), {session});
    });
}

int clearAbandonedWorkRows(Db &db)
{
    return runInTransaction(db, [&] {
        workRowsOnlyTransaction(db);
        // One cut-off for every statement, so that the sessions whose rows go
        // are the sessions whose records go.
        const QDateTime cutoff = toDateTime(db.scalar(QStringLiteral("SELECT {now}"))).addDays(-1);
        // The test is strict: in a sweep at 10:00 on Tuesday, a session last filled on Monday at
        // 09:59 goes and one filled at exactly 10:00 stays.
        const QString abandoned = QStringLiteral("SELECT SessionKey FROM tbInvRptSession WHERE LastFilled < ?");
        // Declared inside the work, so a retry counts from 0 again.
        int removed = 0;
        // The rows must go before the session records, since the subquery finds the sessions
        // through those records.
        for (const QString &table : workTables())
            removed += db.exec(QStringLiteral("DELETE FROM %1 WHERE SessionKey IN (%2)").arg(table, abandoned), {cutoff});
        db.exec(QStringLiteral("DELETE FROM tbInvRptSession WHERE LastFilled < ?"), {cutoff});
        return removed;
    });
}

}  // namespace inv
