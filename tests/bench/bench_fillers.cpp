// The report work-table fills at hospital scale, on SQLite and (when
// INVENTORY_TEST_PG names a server) PostgreSQL: the master inventory list and
// the issuance report of one location for one month (target: within 1.5x).
// A fill clears the session's earlier rows and writes its own in a
// transaction, with the rows of other workstations in the table; its lower
// bound is therefore not the query read to the last row but the same work
// done bare: in one transaction, the DELETE of the session's earlier rows
// and one INSERT ... SELECT of the bare query into the work table (under a
// session of its own). The ratio is against that; the bare read is shown
// beside it.
// The bare queries are the best plans either engine has for these facts:
// the issuance lines are read from the covering per-location index alone
// (no table rows), the master list's item rows on SQLite from the covering
// index of tbInvent; checked with EXPLAIN on both engines.
//
//   bench_fillers [--lines N] [--keep FOLDER]
// as bench_stock: --lines sets the size of the data set (default 5,000,000),
// --keep keeps and reuses it.

#include "app/fillers.h"
#include "common/benchdata.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <functional>

using namespace inv;
using testbench::BenchData;
using testbench::median;

namespace {

constexpr int Rounds = 15;
constexpr int OtherWorkstations = 20;
const QDate First(2025, 6, 1), Last(2025, 6, 30);

struct Measured {
    double fill, bareWrite, bareRead;
    qint64 rows;
};

// A prepared statement run with `args`; throws when it fails.
void run(QSqlQuery &q, const Args &args)
{
    for (int i = 0; i < args.size(); ++i)
        q.bindValue(i, args[i]);
    if (!q.exec())
        throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("bench"), q.lastError().text());
}

// Times `fill`, the bare fill (`bareSql` inserted into `table`) and the bare
// query read to its last row, for a different location each round, the
// order changing between rounds.
Measured measure(Db &db, const BenchData &data, const std::function<void(const QString &location)> &fill,
                 const char *table, const QString &columns, const QString &bareSql,
                 const std::function<Args(const QString &location)> &bareArgs)
{
    QSqlQuery q(db.handle()), clear(db.handle()), insert(db.handle());
    q.setForwardOnly(true);
    q.prepare(db.expand(bareSql));
    const QString bareSession = QStringLiteral("BENCH-BARE");
    clear.prepare(QStringLiteral("DELETE FROM %1 WHERE SessionKey = ?").arg(QLatin1String(table)));
    insert.prepare(db.expand(QStringLiteral("INSERT INTO %1 (SessionKey, %2) SELECT ?, ").arg(QLatin1String(table), columns)
                             + bareSql.mid(QStringLiteral("SELECT ").size())));
    QVector<double> filled, bareWrite, bare;
    qint64 rows = 0;
    auto timed = [](const std::function<void()> &f) {
        QElapsedTimer t;
        t.start();
        f();
        return t.nsecsElapsed() / 1e6;
    };
    for (int round = 0; round < Rounds; ++round) {
        const QString location = BenchData::locationId(round % data.locations);
        auto readBare = [&] {
            run(q, bareArgs(location));
            const int columns = q.record().count();
            qint64 n = 0;
            while (q.next()) {
                for (int c = 0; c < columns; ++c)
                    q.value(c);
                ++n;
            }
            q.finish();
            return n;
        };
        readBare();  // the location's pages are read once first, so neither side pays for the first touch
        auto writeBare = [&] {
            db.handle().transaction();
            run(clear, {bareSession});
            run(insert, Args{bareSession} + bareArgs(location));
            if (!db.handle().commit())
                throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("bench"), db.handle().lastError().text());
        };
        const std::function<void()> sides[] = {[&] { filled << timed([&] { fill(location); }); },
                                               [&] { bareWrite << timed(writeBare); },
                                               [&] { bare << timed([&] { rows += readBare(); }); }};
        for (int n = 0; n < 3; ++n)
            sides[(round + n) % 3]();
    }
    run(clear, {bareSession});
    return {median(filled), median(bareWrite), median(bare), rows / Rounds};
}

void report(const char *what, const Measured &m, qint64 written)
{
    std::printf("  %s: fill %.1f ms (%lld rows written), bare fill %.1f ms, ratio %.2f (bare query read %.1f ms, "
                "%lld rows)\n",
                what, m.fill, static_cast<long long>(written), m.bareWrite, m.fill / m.bareWrite, m.bareRead,
                static_cast<long long>(m.rows));
}

void bench(const char *, Db &db, const BenchData &data)
{
    const QString session = QStringLiteral("BENCH");
    QStringList others;
    for (int n = 0; n < OtherWorkstations; ++n)
        others << QStringLiteral("BENCH-OTHER-%1").arg(n);
    // Rows of other workstations, as a shared server holds them.
    for (int n = 0; n < OtherWorkstations; ++n) {
        const QString location = BenchData::locationId((n * 7) % data.locations);
        modInventory::worktables::masterInventoryList(db, others[n], location, First, Last);
        modInventory::worktables::issuance(db, others[n], location, First, Last.addDays(1));
    }
    auto written = [&](const char *table) {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SessionKey = ?").arg(QLatin1String(table)),
                         {session}).toLongLong();
    };

    const DayRange month = dayRange(QStringLiteral("TransDate"), First, Last);
    const Measured master = measure(
        db, data,
        [&](const QString &location) { modInventory::worktables::masterInventoryList(db, session, location, First, Last); },
        "tbInvRptMasterInvList", QStringLiteral("LocationID, ItemID, QuantityOut, OnHand"),
        QStringLiteral("SELECT A.LocationID, A.ItemID, C.Sales + C.Withdrawal - C.CreditMemo AS QuantityOut, "
                       "COALESCE(A.OnHand, 0) AS OnHand FROM tbInvent A LEFT JOIN ("
                       "SELECT LocationID, ItemID, SUM(CASE WHEN SummaryCode IN ('PH', 'CS') THEN Quantity ELSE 0 END) AS Sales, "
                       "SUM(CASE WHEN SummaryCode IN ('PC', 'CC') THEN Quantity ELSE 0 END) AS CreditMemo, "
                       "SUM(CASE WHEN SummaryCode = 'WD' THEN Quantity ELSE 0 END) AS Withdrawal "
                       "FROM tbInvStockCard WHERE LocationID = ? AND ") + month.sql + QStringLiteral(
                       " AND SummaryCode IN ('PH', 'PC', 'CS', 'CC', 'WD') GROUP BY LocationID, ItemID) C "
                       "ON A.LocationID = C.LocationID AND A.ItemID = C.ItemID "
                       "WHERE A.LocationID = ? AND (A.ItemStatus = 0 OR A.ItemStatus IS NULL)"),
        [&](const QString &location) { return Args{location} + month.args + Args{location}; });
    report("master inventory list, one location, one month", master, written("tbInvRptMasterInvList"));

    const Measured issuance = measure(
        db, data,
        [&](const QString &location) { modInventory::worktables::issuance(db, session, location, First, Last.addDays(1)); },
        "tbInvRptIssuance", QStringLiteral("LocationID, ItemID, AverageCost, Quantity, TransNum, TransDate"),
        QStringLiteral("SELECT TargetLocationID, ItemID, NetCost, Quantity, RefNum, TransDate FROM tbInvStockCard "
                       "WHERE LocationID = ? AND SummaryCode = 'WD' AND ") + month.sql,
        [&](const QString &location) { return Args{location} + month.args; });
    report("issuance report, one location, one month", issuance, written("tbInvRptIssuance"));

    // Leave the data set as it was, for the next run.
    for (const QString &s : others + QStringList{session})
        modInventory::worktables::clear(db, s);
    testbench::refreshStatistics(db);
}

}  // namespace

const char *const Usage =
    "bench_fillers [--lines N] [--keep FOLDER] [--only sqlite|postgres]\n  the master inventory list and issuance report fills against their bare queries\n";

int main(int argc, char **argv)
{
    if (testbench::helpAsked(argc, argv, Usage, true))
        return 0;
    return testbench::runOnBenchData(argc, argv, bench);
}
