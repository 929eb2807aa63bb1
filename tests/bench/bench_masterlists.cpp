// The master inventory list's OK road without its viewer: the fill in its
// transaction, the template opened with its values and laid out to the
// last page. One location for a month, and the special areas together
// with all 50 locations marked as special areas. Each is set against its
// bare query read to the last row (target: within 1.5x).
// The bare queries read the rows the list prints, by the best plans either
// engine has: the month's card lines of the location(s) from the
// per-location index, grouped by item, joined to the location's item rows
// (for the special areas, summed per item over the locations), then to each
// item's name, description, unit and average cost, in the list's order by
// name; checked with EXPLAIN on both engines. The bare query is read
// through the client library's C API on a connection of its own
// (tests/common/bareread.h), every value taken as text, with the fill's
// sort memory, after the statistics have seen the areas marked.
//
// Why one location's month stays above 1.5x on PostgreSQL: the road writes
// the list into its work table (tbInvRptMasterInvList, the session's rows
// that the list's other templates read too) in a transaction of its own
// and reads it back; those round trips and the writing are a few
// milliseconds whatever the rows, where the bare read of 800 rows takes 4.
// The special areas, whose grouping outweighs them, are within 1.1x.
// The work table cannot be left out: it is where the list's procedures
// (sp_Inv_InsertMasterInventoryList, sp_Inv_ConsolidateSpecialAreas,
// sp_Inv_MasterInventoryListFormulary, and FillMasterInventoryList and
// FillConsolidatedMasterList that callers name) leave the rows, and every
// template of the lists (the plain one, the filtered one, by supplier, the
// formulary, the consolidated ones) prints from it. So the road is the
// fill, whose grouping reads what the bare query reads (its statement
// written bare, bench_fillers, is no faster: 0.92), then the rows read back
// with their names and sorted as the bare query does, then the pages: at
// least the bare read twice. Measured on PostgreSQL (--lines 1000000, 800
// rows, load average 21, medians of 9 rounds, server statistics by
// statement): road 20.0 ms, the fill 16.6 of it (its insert 8.6 ms on the
// server, the delete of the session's rows 1.0, six round trips of a
// fraction of a millisecond each: the transaction, its two settings, the
// session's note, the transaction id, the commit), against the bare read's
// 6.2 ms.
//
// Figures (--lines 1000000, 4,000 items, 800 rows a location; the machine
// shared, load average 47 to 65; medians of 9 rounds):
//   before (bare side without the names and the order):
//     SQLite one location 13.1 ms (fill 7.6) vs 2.6 ms, 5.13; special areas 1.08
//     PostgreSQL one location 28.7 ms (fill 17.8) vs 7.0 ms, 4.08; special areas 0.82
//   after (bare side as above, SQLite rows stepped through the client library):
//     SQLite one location 17.4 ms (fill 4.2) vs 8.8 ms, 1.98; special areas 201.0 vs 192.3 ms, 1.05
//     PostgreSQL one location 24.5 ms (fill 8.0) vs 4.1 ms, 5.97; special areas 328.5 vs 442.6 ms, 0.74
//   The fill alone was timed in a transaction without the road's
//   workRowsOnlyTransaction, so its commit waited for PostgreSQL to flush
//   the rows to disk (the road's does not): that flush, not the fill, made
//   its 38 ms at full size against bench_fillers' 15. Timed as the road runs
//   it (--lines 250000, 200 rows a location, a server with fsync on, load
//   average 53 to 58, two runs each):
//     before: PostgreSQL one location, the fill 17.3 and 17.0 ms (road 14.6 and 11.0)
//     after:  PostgreSQL one location, the fill 5.8 and 5.7 ms (road 6.8 and 9.6),
//             bare query 2.2 to 3.0 ms; SQLite unchanged (the fill 0.8 ms)
//   The flushed commit also slowed the road timed after it.
//
//   bench_masterlists [--lines N] [--keep FOLDER] [--only sqlite|postgres]
// The data set is the shared one (tests/common/benchdata.h); a small one
// (--lines 250000) builds in seconds, the full 5,000,000 lines in an hour.

#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/bareread.h"
#include "common/benchdata.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "platform/db/transaction.h"
#include "platform/procedures/masterinventorylist.h"
#include "platform/msgbox.h"
#include "platform/report/report.h"
#include "reports/frmMasterInvList.h"
#include "reports/reportdialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

using namespace inv;
using testbench::BenchData;
using testbench::timedMs;

namespace {

constexpr int Rounds = 9;
const QDate Month(2025, 6, 1);

// The month's quantity out per location and item, for the locations `in`.
QString movedSql(const QString &in)
{
    return QStringLiteral("SELECT LocationID, ItemID, ") + masterListQuantityOut
        + QStringLiteral(" AS QuantityOut FROM tbInvStockCard WHERE LocationID %1 AND TransDate >= ? AND TransDate < ? "
                         "AND SummaryCode IN ('PH', 'PC', 'CS', 'CC', 'WD') GROUP BY LocationID, ItemID")
              .arg(in);
}

// The names a row of the list prints, for the items of `rows`, and the
// list's order by them.
QString names(const QString &rows)
{
    return QStringLiteral("JOIN tbInvMaster M ON M.ItemID = %1.ItemID "
                          "LEFT JOIN tbInvUnitOfMeasure U ON U.UnitOfMeasureID = M.UnitOfMeasureID ").arg(rows);
}

QString nameOrder(const QString &rows) { return QStringLiteral("ORDER BY M.ItemName, M.ItemDesc, %1.ItemID").arg(rows); }

// The bare side's connection, with the fill's sort memory on PostgreSQL.
std::unique_ptr<bareread::Reader> bareReader(Db &db)
{
    auto bare = std::make_unique<bareread::Reader>(db);
    if (db.engine() == Engine::PostgreSQL)
        bare->read(QStringLiteral("SET work_mem = '%1MB'").arg(masterListSortMemory));
    return bare;
}

reports::ReportRequest requestFor(const QString &location, bool specialAreas)
{
    reports::ReportRequest r;
    r.locationId = location;
    r.locationName = location;
    r.dates = {{QStringLiteral("dtpPeriod_0"), Month}, {QStringLiteral("dtpPeriod_1"), Month}};
    r.options.insert(QStringLiteral("chkSpecialAreas"), specialAreas);
    r.now = QDateTime::currentDateTime();
    return r;
}

struct Sides {
    double road, bare, fill;
    int pages;
    qint64 rows;
};

Sides measure(Db &db, const std::function<reports::ReportRequest(int round)> &request,
              const std::function<qint64(int round)> &bare)
{
    QVector<double> roads, bares, fills;
    int pages = 0;
    qint64 rows = 0;
    for (int round = 0; round < Rounds; ++round) {
        bare(round);  // the pages are read once first, so neither side pays for the first touch
        auto road = [&] {
            roads << timedMs([&] {
                if (reports::runReport(reports::masterListVariant(), request(round)) != reports::Outcome::Shown)
                    throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("bench"), QStringLiteral("no report"));
                pages = int(modInventory::CurrentReport->fill(db)->pages.size());
            });
        };
        auto plain = [&] { bares << timedMs([&] { rows = bare(round); }); };
        // The fill alone, for the share of the road it takes: in a
        // transaction of work rows only, as the road runs it (without it the
        // commit waits for PostgreSQL to flush the rows to disk, which the
        // road does not).
        fills << timedMs([&] {
            runInTransaction(modInventory::Conn(), [&] {
                workRowsOnlyTransaction(modInventory::Conn());
                reports::masterListVariant().fill(modInventory::Conn(), report::sessionKey(), request(round));
            });
        });
        testbench::inTurn(round, road, plain);
    }
    return {testbench::median(roads), testbench::median(bares), testbench::median(fills), pages, rows};
}

void report(const char *label, const char *what, const Sides &s)
{
    std::printf("%s: %s: OK road %.1f ms (%d pages; the fill %.1f ms), bare query %.1f ms (%lld rows), ratio %.2f\n",
                label, what, s.road, s.pages, s.fill, s.bare, static_cast<long long>(s.rows), s.road / s.bare);
}

void bench(const char *label, Db &db, const BenchData &data)
{
    if (!db.queryRow(QStringLiteral("SELECT 1 AS Found FROM Password.tbPasswordMain WHERE EmployeeId = 'BENCH'"))
             .has(QStringLiteral("Found")))
        testdb::createUser(db, QStringLiteral("BENCH"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("BENCH USER"));
    if (!signedin::signIn(db, QStringLiteral("BENCH"), QStringLiteral("pw")))
        throw AppError(0, "bench", "The bench user could not sign in.");
    setMessageInterceptor([](const ShownMessage &) { return QMessageBox::No; });
    reports::setViewerOpener([](bool, const QString &) {});
    const Args month{Month, Month.addMonths(1)};
    const auto bare = bareReader(db);
    const auto readBare = [&](Db &, const QString &sql, const Args &args) { return bare->read(sql, args).rows; };

    const Sides one = measure(
        db, [](int round) { return requestFor(BenchData::locationId(round % 50), false); },
        [&](int round) {
            const QString location = BenchData::locationId(round % 50);
            return readBare(db,
                           QStringLiteral("SELECT A.ItemID, M.ItemName, M.ItemDesc, U.UnitOfMeasure, C.QuantityOut, A.OnHand, "
                                          "M.AverageCost FROM tbInvent A LEFT JOIN (")
                               + movedSql(QStringLiteral("= ?"))
                               + QStringLiteral(") C ON A.LocationID = C.LocationID AND A.ItemID = C.ItemID ")
                               + names(QStringLiteral("A"))
                               + QStringLiteral("WHERE A.LocationID = ? AND (A.ItemStatus = 0 OR A.ItemStatus IS NULL) ")
                               + nameOrder(QStringLiteral("A")),
                           Args{location} + month + Args{location});
        });
    report(label, "one location, one month", one);

    db.exec(QStringLiteral("UPDATE tbInvLocation SET ConsolidatedArea = 1"));
    testbench::refreshStatistics(db);
    const QString areas = QStringLiteral("IN (SELECT LocationID FROM tbInvLocation WHERE ConsolidatedArea = 1)");
    const Sides special = measure(
        db, [](int) { return requestFor(QString(), true); },
        [&](int) {
            return readBare(db,
                           QStringLiteral("SELECT S.ItemID, M.ItemName, M.ItemDesc, U.UnitOfMeasure, S.QuantityOut, S.OnHand, "
                                          "M.AverageCost FROM (SELECT A.ItemID, SUM(C.QuantityOut) AS QuantityOut, "
                                          "SUM(A.OnHand) AS OnHand FROM tbInvent A LEFT JOIN (") + movedSql(areas)
                               + QStringLiteral(") C ON A.LocationID = C.LocationID AND A.ItemID = C.ItemID WHERE A.LocationID ")
                               + areas + QStringLiteral(" AND (A.ItemStatus = 0 OR A.ItemStatus IS NULL) GROUP BY A.ItemID) S ")
                               + names(QStringLiteral("S")) + nameOrder(QStringLiteral("S")),
                           month);
        });
    report(label, "special areas, all 50 locations", special);

    db.exec(QStringLiteral("UPDATE tbInvLocation SET ConsolidatedArea = 0"));
    db.exec(QStringLiteral("DELETE FROM tbInvRptMasterInvList WHERE SessionKey = ?"), {report::sessionKey()});
    reports::setViewerOpener({});
    setMessageInterceptor({});
    modInventory::ReleaseCurrentReport();
    signedin::signOut();
    testbench::refreshStatistics(db);
    (void)data;
}

}  // namespace

const char *const Usage =
    "bench_masterlists [--lines N] [--keep FOLDER] [--only sqlite|postgres]\n"
    "  the master inventory list's OK road (fill, template to pages) against its bare aggregate query\n";

int main(int argc, char **argv)
{
    if (testbench::helpAsked(argc, argv, Usage, true))
        return 0;
    QApplication app(argc, argv);  // the road's wait cursor
    return testbench::runOnBenchData(argc, argv, bench);
}
