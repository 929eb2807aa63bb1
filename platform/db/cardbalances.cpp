#include "platform/db/cardbalances.h"

#include "platform/db/stockmovement.h"

#include <QStringList>

namespace inv {

namespace {

// "(X.SummaryCode || '') IN ('AD', 'CM')": the line records a balance.
QString recordsBalanceSql(const QString &alias)
{
    return QStringLiteral("(%1.SummaryCode || '') IN (%2)").arg(alias, balanceRecordingCodesSql());
}

// The StockCardID of the item's last line (X.LocationID = `location`,
// X.ItemID = `item`) recording a balance that `where` keeps, read backward.
QString lastRecordingSql(const QString &location, const QString &item, const QString &where)
{
    return QStringLiteral("(SELECT X.StockCardID FROM tbInvStockCard X WHERE X.LocationID = %1 AND X.ItemID = %2 AND %3%4 "
                          "ORDER BY X.TransDate DESC, X.StockCardID DESC LIMIT 1)")
        .arg(location, item, recordsBalanceSql(QStringLiteral("X")), where);
}

// The StockCardID of the item's first line that `where` keeps.
QString firstLineSql(const QString &location, const QString &item, const QString &where)
{
    return QStringLiteral("(SELECT X.StockCardID FROM tbInvStockCard X WHERE X.LocationID = %1 AND X.ItemID = %2%3 "
                          "ORDER BY X.TransDate, X.StockCardID LIMIT 1)")
        .arg(location, item, where);
}

// The sum of the balance quantities of the item's lines from line B on
// (B itself too: a line recording a balance adds 0) that `where` keeps.
QString sumFromSql(const QString &b, const QString &where)
{
    return QStringLiteral("COALESCE((SELECT SUM(%1) FROM tbInvStockCard S WHERE S.LocationID = %2.LocationID "
                          "AND S.ItemID = %2.ItemID AND S.TransDate >= %2.TransDate AND (S.TransDate > %2.TransDate "
                          "OR S.StockCardID >= %2.StockCardID)%3), 0)")
        .arg(balanceQuantitySql(QStringLiteral("S")), b, where);
}

}  // namespace

QString locationCardBalancesSql()
{
    // B starts the item's last run: its last line recording a balance, or
    // without one its first line. The run sums to the balance: B's recorded
    // balance (or 0) plus the quantities of B's and the later lines.
    static const QString sql =
        QStringLiteral("(SELECT W.ItemID AS ItemID, CASE WHEN B.StockCardID IS NULL THEN 0 ELSE ROUND(CASE WHEN %1 "
                       "THEN COALESCE(B.Balance, 0) ELSE 0 END + %2, 4) END AS Balance FROM (SELECT T.LocationID, T.ItemID, "
                       "COALESCE(%3, %4) AS RunStart FROM tbInvent T WHERE T.LocationID = ?) W "
                       "LEFT JOIN tbInvStockCard B ON B.StockCardID = W.RunStart)")
            .arg(recordsBalanceSql(QStringLiteral("B")), sumFromSql(QStringLiteral("B"), QString()),
                 lastRecordingSql(QStringLiteral("T.LocationID"), QStringLiteral("T.ItemID"), QString()),
                 firstLineSql(QStringLiteral("T.LocationID"), QStringLiteral("T.ItemID"), QString()));
    return sql;
}

QString balanceChangesJoinsSql()
{
    // N: the stretch's last line recording a balance. Z: the last one
    // before the stretch or, without one, the item's first line before it
    // (whose balance quantity then counts, and no recorded balance).
    static const QString sql =
        QStringLiteral(" LEFT JOIN tbInvStockCard N ON N.StockCardID = %1 LEFT JOIN tbInvStockCard Z ON Z.StockCardID = "
                       "COALESCE(%2, %3)")
            .arg(lastRecordingSql(QStringLiteral("?"), QStringLiteral("?"), QStringLiteral(" AND X.TransDate >= ? AND X.TransDate < ?")),
                 lastRecordingSql(QStringLiteral("?"), QStringLiteral("?"), QStringLiteral(" AND X.TransDate < ?")),
                 firstLineSql(QStringLiteral("?"), QStringLiteral("?"), QStringLiteral(" AND X.TransDate < ?")));
    return sql;
}

QString balanceChangesGivenSql(const QString &periodSum)
{
    // N's balance less the running balance before the stretch's first
    // recording line: Z's balance, the lines from Z to the stretch, and
    // the stretch's lines before N (all of them less those after N).
    static const QString sql =
        QStringLiteral("CASE WHEN N.StockCardID IS NULL THEN 0 ELSE ROUND(COALESCE(N.Balance, 0) - CASE WHEN %1 THEN "
                       "COALESCE(Z.Balance, 0) ELSE 0 END - %2 - (COALESCE(%5, 0) - %3), 4) END")
            .arg(recordsBalanceSql(QStringLiteral("Z")), sumFromSql(QStringLiteral("Z"), QStringLiteral(" AND S.TransDate < ?")),
                 sumFromSql(QStringLiteral("N"), QStringLiteral(" AND S.TransDate < ?")));
    return QString(sql).replace(QLatin1String("%5"), periodSum);
}

QString cardMovementsSql(Engine engine, const QString &location, const QString &start, const QString &next)
{
    QStringList codes;
    for (const MovementCode &c : movement::All)
        if (c.sign != 0)
            codes << QLatin1String(c.code);
    const QString recording = balanceRecordingCodesSql();
    const QString lines = QStringLiteral(
        "(WITH L AS (SELECT S.ItemID, S.TransDate, S.StockCardID, S.SummaryCode, "
        "CASE WHEN S.TransDate >= %1 THEN 1 ELSE 0 END AS InPeriod, "
        "SUM(CASE WHEN S.SummaryCode IN (%4) THEN 1 ELSE 0 END) OVER (PARTITION BY S.ItemID "
        "ORDER BY S.TransDate, S.StockCardID ROWS UNBOUNDED PRECEDING) AS Run, "
        "CASE WHEN S.SummaryCode IN (%4) THEN COALESCE(S.Balance, 0) ELSE 0 END AS Recorded, %5 AS Step "
        "FROM tbInvStockCard S WHERE S.LocationID = %2 AND S.TransDate < %3), ")
                              .arg(start, location, next, recording, balanceQuantitySql(QStringLiteral("S")));
    if (engine == Engine::SQLite) {
        // A run's balance is its count's recorded balance (0 for the first
        // run) plus its steps; an item's balances are those of its last run
        // before the start and of its last run.
        QString runSums, itemSums, rounded;
        for (const QString &code : codes) {
            runSums += QStringLiteral("SUM(CASE WHEN InPeriod = 1 AND SummaryCode = '%1' THEN Step ELSE 0 END) AS Period%1, ")
                           .arg(code);
            itemSums += QStringLiteral("SUM(Period%1) AS Period%1, ").arg(code);
            rounded += QStringLiteral(", ROUND(Period%1, 4) AS Period%1").arg(code);
        }
        return lines + QStringLiteral(
                           "G AS (SELECT ItemID, Run, SUM(Recorded) + SUM(CASE WHEN InPeriod = 0 THEN Step ELSE 0 END) AS AtStart, "
                           "SUM(Recorded) + SUM(Step) AS AtEnd, MAX(Run) OVER (PARTITION BY ItemID) AS LastRun, "
                           "MAX(CASE WHEN MIN(InPeriod) = 0 THEN Run END) OVER (PARTITION BY ItemID) AS RunAtStart, "
                           "SUM(CASE WHEN InPeriod = 1 THEN Step ELSE 0 END) AS Steps, %1SUM(InPeriod) AS Lines "
                           "FROM L GROUP BY ItemID, Run), "
                           "F AS (SELECT ItemID, SUM(CASE WHEN Run = RunAtStart THEN AtStart ELSE 0 END) AS AtStart, "
                           "SUM(CASE WHEN Run = LastRun THEN AtEnd ELSE 0 END) AS AtEnd, SUM(Steps) AS Steps, "
                           "%2SUM(Lines) AS LinesInPeriod FROM G GROUP BY ItemID) "
                           "SELECT ItemID, ROUND(AtStart, 4) AS BalanceBefore, ROUND(AtEnd, 4) AS BalanceEnd, LinesInPeriod, "
                           "ROUND(AtEnd - AtStart - Steps, 4) AS CountChanges%3 FROM F)")
                           .arg(runSums, itemSums, rounded);
    }
    // Each line's balance within its run, rounded as the card rounds it, and
    // its change: the balance less the line's before it.
    QString sums;
    for (const QString &code : codes)
        sums += QStringLiteral(", ROUND(SUM(CASE WHEN InPeriod = 1 AND SummaryCode = '%1' THEN Delta ELSE 0 END), 4) AS Period%1")
                    .arg(code);
    return lines + QStringLiteral(
                       "B AS (SELECT L.*, ROUND(SUM(Recorded + Step) OVER (PARTITION BY ItemID, Run ORDER BY TransDate, "
                       "StockCardID ROWS UNBOUNDED PRECEDING), 4) AS Bal FROM L), "
                       "D AS (SELECT ItemID, InPeriod, SummaryCode, Bal - COALESCE(LAG(Bal) OVER (PARTITION BY ItemID "
                       "ORDER BY TransDate, StockCardID), 0) AS Delta FROM B) "
                       "SELECT ItemID, ROUND(SUM(CASE WHEN InPeriod = 0 THEN Delta ELSE 0 END), 4) AS BalanceBefore, "
                       "ROUND(SUM(Delta), 4) AS BalanceEnd, SUM(InPeriod) AS LinesInPeriod, "
                       "ROUND(SUM(CASE WHEN InPeriod = 1 AND SummaryCode IN (%1) THEN Delta ELSE 0 END), 4) AS CountChanges%2 "
                       "FROM D GROUP BY ItemID)")
        .arg(recording, sums);
}

}  // namespace inv
