// The master inventory list's OK road without its viewer: the fill in its
// transaction, the template opened with its values and laid out to the
// last page. One location for a month, and the special areas together
// with all 50 locations marked as special areas. Each is set against its
// bare aggregate query read to the last row (target: within 2x).
// The bare queries are the best plans either engine has: the month's card
// lines of the location(s) from the per-location index, grouped by item,
// joined to the location's item rows (for the special areas, summed per
// item over the locations); checked with EXPLAIN on both engines. The bare
// query is read through the client library's C API on a connection of its
// own (tests/common/bareread.h), every value taken as text, with the fill's
// sort memory, after the statistics have seen the areas marked.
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
        // The fill alone, for the share of the road it takes.
        fills << timedMs([&] {
            runInTransaction(modInventory::Conn(), [&] {
                reports::masterListVariant().fill(modInventory::Conn(), report::sessionKey(), request(round));
            });
        });
        if (round % 2) {
            road();
            plain();
        } else {
            plain();
            road();
        }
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
                           QStringLiteral("SELECT A.ItemID, C.QuantityOut, COALESCE(A.OnHand, 0) FROM tbInvent A LEFT JOIN (")
                               + movedSql(QStringLiteral("= ?"))
                               + QStringLiteral(") C ON A.LocationID = C.LocationID AND A.ItemID = C.ItemID "
                                                "WHERE A.LocationID = ? AND (A.ItemStatus = 0 OR A.ItemStatus IS NULL)"),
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
                           QStringLiteral("SELECT A.ItemID, SUM(C.QuantityOut), SUM(COALESCE(A.OnHand, 0)) FROM tbInvent A "
                                          "LEFT JOIN (") + movedSql(areas)
                               + QStringLiteral(") C ON A.LocationID = C.LocationID AND A.ItemID = C.ItemID WHERE A.LocationID ")
                               + areas + QStringLiteral(" AND (A.ItemStatus = 0 OR A.ItemStatus IS NULL) GROUP BY A.ItemID"),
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
