#include "platform/db/workrows.h"

#include "platform/db/transaction.h"

namespace inv {

const QStringList &workTables()
{
    static const QStringList tables{QStringLiteral("tbInvRptFormulary"), QStringLiteral("tbInvRptIssuance"),
                                    QStringLiteral("tbInvRptMasterInvList"), QStringLiteral("tbInvRptPriceList"),
                                    QStringLiteral("tbInvRptForOrder")};
    return tables;
}

void noteWorkRowsFill(Db &db, const QString &session)
{
    db.exec(QStringLiteral("INSERT INTO tbInvRptSession (SessionKey, LastFilled) VALUES (?, {now}) "
                           "ON CONFLICT (SessionKey) DO UPDATE SET LastFilled = excluded.LastFilled"),
            {session});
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
        const QString abandoned = QStringLiteral("SELECT SessionKey FROM tbInvRptSession WHERE LastFilled < ?");
        int removed = 0;
        for (const QString &table : workTables())
            removed += db.exec(QStringLiteral("DELETE FROM %1 WHERE SessionKey IN (%2)").arg(table, abandoned), {cutoff});
        db.exec(QStringLiteral("DELETE FROM tbInvRptSession WHERE LastFilled < ?"), {cutoff});
        return removed;
    });
}

}  // namespace inv
