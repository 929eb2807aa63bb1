// The control reports' OK road without its viewer: the template opened
// with its values and laid out to the last page, for one month, set
// against its bare query read to the last row in the same run (target:
// within 2x). Each template is measured where it is heaviest: the
// inventory monitoring (plain, per cabinet, and the inventory report) at
// the for-order pharmacy keeping all 20,000 items; the cost centers, the
// corrections, the expiring stock, the yearly issuances and the MRIS at
// the data set's first location.
//
// The bare query is the template's own statement run alone
// (Report::runQuery), as a printing runs it (the connection's kept statement
// on SQLite, planned for its values at each run on PostgreSQL), so the ratio
// is what the engine adds: binding, grouping, totals and pages. A case of a
// few milliseconds is timed more rounds (testbench::roundsFor). Its plans,
// seen with EXPLAIN on both engines: the monitoring reads the location's
// card lines up to the end of the month from ix_tbInvStockCard_LocItemDate
// (LocationID, ItemID, TransDate, StockCardID), in the order its window
// functions need, so they run without a sort, and joins the per-item sums
// to the location's items by key; the transfer reports read the location's
// documents of the month from ix_tbInvWithdrawHeader_LocationDate and their
// lines by RecordNumber; the corrections the location's adjustments by
// ix_tbInvAdjustment_LocationItem.
//
//   bench_monitoring [--lines N] [--keep FOLDER] [--only sqlite|postgres]
// The data set is the shared one (tests/common/benchdata.h); a small one
// (--lines 250000) builds in seconds, the full 5,000,000 lines in an hour.

#include "app/modInventory.h"
#include "app/reportopener.h"
#include "app/siteprofile.h"
#include "common/benchdata.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "platform/msgbox.h"
#include "platform/report/report.h"
#include "reports/frmExpiringDrugs.h"
#include "reports/frmIssuancesTabular.h"
#include "reports/frmMonitor.h"
#include "reports/frmPrintMRIS.h"
#include "reports/reportdialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace inv;
using testbench::BenchData;
using testbench::timedMs;

namespace {

constexpr int Rounds = 5;

struct Case {
    const char *what;
    reports::ReportVariant variant;
    reports::ReportRequest request;
};

reports::ReportRequest monthAt(const QString &location, const QDate &month, const QString &siteCode = {})
{
    reports::ReportRequest r;
    r.locationId = location;
    r.locationName = QStringLiteral("LOCATION ") + location;
    const QDate last = month.addMonths(1).addDays(-1);
    r.dates = {{QStringLiteral("dtpPeriod_0"), month}, {QStringLiteral("dtpPeriod_1"), last},
               {QStringLiteral("dpStart"), month}, {QStringLiteral("dpEnd"), last},
               {QStringLiteral("dpYear"), month}};
    r.options.insert(QStringLiteral("chkExclude"), false);
    r.siteProfile = SiteProfile::of(siteCode);
    r.hospitalName = QStringLiteral("BENCH HOSPITAL");
    r.hospitalAddress = QStringLiteral("1 BENCH STREET");
    r.now = QDateTime::currentDateTime();
    return r;
}

void measure(const char *label, Db &db, const Case &c)
{
    QVector<double> roads, bares;
    int pages = 0;
    qint64 rows = 0;
    const auto runRoad = [&] {
        roads << timedMs([&] {
            if (reports::runReport(c.variant, c.request) != reports::Outcome::Shown)
                throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("bench"), QStringLiteral("no report"));
            pages = int(modInventory::CurrentReport->fill(db)->pages.size());
        });
    };
    const auto bare = [&] {
        const auto report = modInventory::CurrentReport;
        bares << timedMs([&] { rows = qint64(report->runQuery(db).size()); });
    };
    runRoad();  // opens the report the bare query runs from, and touches the pages first
    const int rounds = testbench::roundsFor(roads.takeLast(), Rounds);
    for (int round = 0; round < rounds; ++round) {
        if (round % 2) {
            runRoad();
            bare();
        } else {
            bare();
            runRoad();
        }
    }
    const double road = testbench::median(roads), bareMs = testbench::median(bares);
    std::printf("%s: %s (%s): OK road %.1f ms (%d pages), bare query %.1f ms (%lld rows), ratio %.2f\n", label, c.what,
                qPrintable(c.variant.templateFor(c.request)), road, pages, bareMs, static_cast<long long>(rows),
                road / bareMs);
    std::fflush(stdout);
}

void bench(const char *label, Db &db, const BenchData &data)
{
    data.addFullLocation(db);
    testbench::addForOrderData(db, data);
    testbench::addMonitoringDocuments(db, data);
    if (!db.queryRow(QStringLiteral("SELECT 1 AS Found FROM Password.tbPasswordMain WHERE EmployeeId = 'BENCH'"))
             .has(QStringLiteral("Found")))
        testdb::createUser(db, QStringLiteral("BENCH"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("BENCH USER"));
    if (!signedin::signIn(db, QStringLiteral("BENCH"), QStringLiteral("pw")))
        throw AppError(0, "bench", "The bench user could not sign in.");
    setMessageInterceptor([](const ShownMessage &) { return QMessageBox::No; });
    reports::setViewerOpener([](bool, const QString &) {});

    // The for-order pharmacy's lines are the six months before this one.
    const QDate today = QDate::currentDate();
    const QDate recent = QDate(today.year(), today.month(), 1).addMonths(-2);
    const QDate june(2025, 6, 1);
    const QString first = BenchData::locationId(0);
    // "BWD49" and its correction go from the 49th location to the 50th.
    reports::ReportRequest mris = monthAt(BenchData::locationId(49 % data.locations), june);
    mris.options.insert(QStringLiteral("txtDocNum"), QStringLiteral("BWD49"));
    reports::ReportRequest yearly = monthAt(first, june);
    yearly.listTexts.insert(QStringLiteral("cboClass"), QStringLiteral("CLASS 1") + QString(100, QLatin1Char(' ')) + QStringLiteral("B1"));
    yearly.options.insert(QStringLiteral("optFirst"), true);

    const Case cases[] = {
        {"inventory monitoring, 20,000 items", reports::monitoringVariant(), monthAt(testbench::ForOrderLocation, recent)},
        {"per cabinet, 20,000 items", reports::monitoringVariant(), monthAt(testbench::ForOrderLocation, recent, QStringLiteral("SUVA"))},
        {"inventory report, 20,000 items", reports::monitoringVariant(), monthAt(testbench::ForOrderLocation, recent, QStringLiteral("KRTA"))},
        {"inventory monitoring, a ward", reports::monitoringVariant(), monthAt(first, june)},
        {"cost centers", reports::costCenterVariant(), monthAt(first, june)},
        {"corrections", reports::correctionsVariant(), monthAt(first, june)},
        {"expiring from purchases", reports::expiringPurchasesVariant(), monthAt(BenchData::locationId(0), june)},
        // The second location receives every 50th document, none a correction.
        {"expiring from transfers", reports::expiringTransfersVariant(), monthAt(BenchData::locationId(1), june)},
        {"expiring from the count", reports::expiringInventoryVariant(), monthAt(first, june)},
        {"yearly issuances, first half", reports::yearlyIssuancesVariant(), yearly},
        {"MRIS", reports::mrisVariant(), mris},
    };
    for (const Case &c : cases)
        measure(label, db, c);
    modInventory::ReleaseCurrentReport();
    signedin::signOut();
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (testbench::helpAsked(argc, argv,
                             "bench_monitoring: the control reports' OK road for one month against each template's bare "
                             "query, on the benchmark data set.\n",
                             true))
        return 0;
    return testbench::runOnBenchData(argc, argv, bench);
}
