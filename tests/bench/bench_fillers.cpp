// The report work-table fills at hospital scale, on SQLite and (when
// INVENTORY_TEST_PG names a server) PostgreSQL: the master inventory list and
// the issuance report of one location for one month, each against the bare
// query it is built on, read to the last row (target: within 1.5x). The fill
// also clears the session's earlier rows and writes its own in a
// transaction, with the rows of other workstations in the table.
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
    double fill, bare;
    qint64 rows;
};

// Times `fill` and the bare query for a different location each round, the
// order alternating between rounds.
Measured measure(Db &db, const BenchData &data, const std::function<void(const QString &location)> &fill,
                 const QString &bareSql, const std::function<Args(const QString &location)> &bareArgs)
{
    QSqlQuery q(db.handle());
    q.setForwardOnly(true);
    q.prepare(db.expand(bareSql));
    QVector<double> filled, bare;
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
            const Args args = bareArgs(location);
            for (int i = 0; i < args.size(); ++i)
                q.bindValue(i, args[i]);
            if (!q.exec())
                throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("bench"), q.lastError().text());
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
        auto viaFill = [&] { filled << timed([&] { fill(location); }); };
        auto viaBare = [&] { bare << timed([&] { rows += readBare(); }); };
        if (round % 2) {
            viaBare();
            viaFill();
        } else {
            viaFill();
            viaBare();
        }
    }
    return {median(filled), median(bare), rows / Rounds};
}

void report(const char *what, const Measured &m, qint64 written)
{
    std::printf("  %s: fill %.1f ms (%lld rows written), bare query %.1f ms (%lld rows read), ratio %.2f\n", what, m.fill,
                static_cast<long long>(written), m.bare, static_cast<long long>(m.rows), m.fill / m.bare);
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
