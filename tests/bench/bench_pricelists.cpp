// The price lists' and the formulary dialog's OK roads without their
// viewer: the fill in its transaction (where the report has one), the
// template opened with its values and laid out to the last page, at the
// for-order pharmacy that keeps every item (tests/common/benchdata.h), and
// the undelivered orders over a month and a year. Each is set against its
// bare query read to the last row straight through the client library
// (testbench::BareRead; target: within 2x):
// - the price list, the checklist: the location's active items joined to
//   their master and class rows;
// - the formulary lists: one hand-written statement of the rows they print,
//   in their order, read through the C API every value as text: each
//   generic's class found once (SQLite: its nodes by the covering key,
//   the class by the unique Node_Key, kept in a covering index it makes;
//   PostgreSQL: the nodes and classes hashed), the location's active items
//   by ix_tbInvent_LocationStatus (PostgreSQL: the key of tbInvent), their
//   master and generic rows by key (PostgreSQL: hashed), and one sort;
// - the for-order reports: the chart's own statement of the location's
//   for-order figures (fororder::forOrderStatement), read raw: the best
//   plan for their rows, as an item's packs need all of its figures and
//   every item's must be computed to know which have packs to order (the
//   statement also gives the item's class, which the report rows keep);
// - the requisition and order reports: their template's query read raw.
// A filled report is also set against its own statements, bare: its fill's
// INSERT ... SELECT (modInventory::worktables::priceListInsert and
// formularyInsert) in a transaction of its own (testbench::refillBare),
// then its template's query read raw; the for-order rows, which the road
// computes from the chart's figures, are written by one INSERT ... SELECT
// of the rows the road computed, after the chart's statement is read. The
// work tables are the reports' design: every workstation's fill is kept
// apart by its session key. SQLite's log is written back before each side
// that writes is timed (testbench::settleLog).
//
// Why the filled reports stay above 1.5x of the least query (full size,
// quiet: the price lists 2.2 to 2.6, the formulary lists 2.8 to 4.6, the
// for-order reports 3.5 to 5.1): each writes its rows into its work table,
// in a transaction, before its template reads them back and sorts them,
// which the report's design asks (the templates read the work tables, and
// each workstation's rows are kept apart there); the least query only reads
// and sorts. Against the least work of that design, the fill's own
// INSERT ... SELECT and the template's query run bare, the roads are 0.84
// to 1.11 for the price and formulary lists and 1.45 to 1.57 for the
// for-order reports, whose rows the road computes in the program from the
// chart's figures before it writes them (the bare side writes the rows the
// road computed, one statement). With the bare queries read through the C
// API instead of the Qt driver (--lines 250000, quiet, one run), the least
// queries take half as long or less and the ratios read: price lists 6.05
// and 6.41 on SQLite, 4.29 and 4.25 on PostgreSQL; formulary lists 5.02 and
// 5.37, 5.42 and 4.69; for-order reports 4.93 and 5.43, 5.08 and 6.91;
// against the fill's and template's statements bare 0.98 to 1.10 (price and
// formulary lists on SQLite), 1.01 to 1.47 (on PostgreSQL) and 1.50 to 1.81
// (for-order). The undelivered orders (one page of ten
// rows, 0.1 ms on SQLite) are the road's fixed cost of a fill, opening the
// template and laying out its page, against a read of 0.1 ms: 1.4 to 1.9.
//
//   bench_pricelists [--lines N] [--keep FOLDER] [--only sqlite|postgres]

#include "app/fillers.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/bareread.h"
#include "common/benchdata.h"
#include "common/benchreports.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "fororder/forordercore.h"
#include "platform/msgbox.h"
#include "platform/report/report.h"
#include "reports/frmFormulary.h"
#include "reports/frmPriceList.h"

#include <QApplication>
#include <cstdio>

using namespace inv;
using testbench::BenchData;
using testbench::timedMs;

namespace {

constexpr int Rounds = 5;
const QDate MonthStart(2025, 6, 1);

reports::ReportRequest requestAt(const QString &location, const QDate &start, const QDate &end)
{
    reports::ReportRequest r;
    r.locationId = location;
    r.locationName = location;
    r.dates = {{QStringLiteral("dtpReportDate"), start}, {QStringLiteral("dtEndDate"), end}};
    r.options = {{QStringLiteral("optSorting_0"), true}};
    r.now = QDateTime::currentDateTime();
    return r;
}

struct Sides {
    double road, bare;
    int pages;
    qint64 rows;
    double statements = 0;  // a filled report's own statements run bare (0: not measured)
};

using Bare = std::function<qint64()>;

Sides measure(Db &db, const reports::ReportVariant &v, const reports::ReportRequest &r, const Bare &bare,
              const Bare &statements = {})
{
    QVector<double> roads, bares, statementTimes;
    int pages = 0;
    qint64 rows = 0;
    for (int round = 0; round < Rounds; ++round) {
        const auto road = [&] {
            testbench::settleLog(db);
            roads << timedMs([&] {
                if (reports::runReport(v, r) != reports::Outcome::Shown)
                    throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("bench"), v.templateFor(r) + " did not open");
                pages = int(modInventory::CurrentReport->fill(db)->pages.size());
            });
        };
        const auto plain = [&] {
            bares << timedMs([&] { rows = bare(); });
            if (statements) {
                testbench::settleLog(db);
                statementTimes << timedMs([&] { statements(); });
            }
        };
        testbench::inTurn(round, road, plain);
    }
    return {testbench::median(roads), testbench::median(bares), pages, rows,
            statementTimes.isEmpty() ? 0 : testbench::median(statementTimes)};
}

void report(const char *label, const QString &what, const Sides &s)
{
    std::printf("%s: %s: OK road %.1f ms (%d pages), bare query %.1f ms (%lld rows), ratio %.2f", label,
                qPrintable(what), s.road, s.pages, s.bare, static_cast<long long>(s.rows), s.road / s.bare);
    if (s.statements > 0)
        std::printf("; its fill and template statements bare %.1f ms, ratio %.2f", s.statements, s.road / s.statements);
    std::printf("\n");
    std::fflush(stdout);
}

// Five therapeutic classes and a node for every generic, once.
void addFormularyNodes(Db &db)
{
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbForNodes")).toInt() > 0)
        return;
    for (int c = 1; c <= 5; ++c)
        db.exec(QStringLiteral("INSERT INTO tbforClassification (ClassificationID, Node_Key, ClassificationName) VALUES (?, ?, ?)"),
                {QString::number(c), QString::number(c), QStringLiteral("CLASS %1").arg(c)});
    db.exec(QStringLiteral("INSERT INTO tbForNodes (Node_ID, Node_Type, Node_Key) SELECT GenericID, 2, "
                           "CAST(LENGTH(GenericID) % 5 + 1 AS varchar(2)) || '.' || GenericID FROM tbforGeneric"));
}

const QString ActiveItems = QStringLiteral(
    "FROM tbInvent A LEFT JOIN tbInvMaster B ON A.ItemID = B.ItemID "
    "WHERE A.LocationID = ? AND (A.ItemStatus = 0 OR A.ItemStatus IS NULL)");

void bench(const char *label, Db &db, const BenchData &data)
{
    testbench::addForOrderData(db, data);
    addFormularyNodes(db);
    if (!db.queryRow(QStringLiteral("SELECT 1 AS Found FROM Password.tbPasswordMain WHERE EmployeeId = 'BENCH'"))
             .has(QStringLiteral("Found")))
        testdb::createUser(db, QStringLiteral("BENCH"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("BENCH USER"));
    if (!signedin::signIn(db, QStringLiteral("BENCH"), QStringLiteral("pw")))
        throw AppError(0, "bench", "The bench user could not sign in.");
    setMessageInterceptor([](const ShownMessage &) { return QMessageBox::No; });
    reports::setViewerOpener([](bool, const QString &) {});
    modInventory::ROPScheme = 2;
    const QString location = testbench::ForOrderLocation;
    const reports::ReportRequest here = requestAt(location, MonthStart, MonthStart.addMonths(1).addDays(-1));

    testbench::BareRead bare(db);
    const auto priceListBare = [&] {
        return bare.run(QStringLiteral("SELECT A.ItemID, B.ItemName, B.ItemDesc, A.OnHand, A.SellingPriceOut, "
                                       "A.SellingPriceIn, C.ItemClassificationName, B.ListCost, A.Markup_In, "
                                       "A.Markup_Out, B.Packing ") + ActiveItems.left(ActiveItems.indexOf(QStringLiteral("WHERE")))
                            + QStringLiteral("LEFT JOIN tbInvClassification C ON C.ItemClassificationID = B.ItemClassificationID ")
                            + ActiveItems.mid(ActiveItems.indexOf(QStringLiteral("WHERE"))),
                        {location});
    };
    // A filled report's own statements, bare: its fill's INSERT ... SELECT
    // in a transaction of its own, then its template's query.
    const QString session = report::sessionKey();
    const auto priceListFill = [&] {
        const modInventory::worktables::Insert insert = modInventory::worktables::priceListInsert(session, location);
        testbench::refillBare(db, QStringLiteral("tbInvRptPriceList"), session, insert.sql, insert.args);
    };
    const auto filledStatements = [&](const std::function<void()> &fill, const reports::ReportVariant &v,
                                      const reports::ReportRequest &r) {
        return [&db, fill, v, r] {
            fill();
            return testbench::templateQueries(db, v, r);
        };
    };
    report(label, QStringLiteral("price list by classification"),
           measure(db, reports::priceListVariant(), here, priceListBare,
                   filledStatements(priceListFill, reports::priceListVariant(), here)));
    reports::ReportRequest checklist = here;
    checklist.options.insert(QStringLiteral("chkPrint"), true);
    report(label, QStringLiteral("price checklist"),
           measure(db, reports::priceListVariant(), checklist, priceListBare,
                   filledStatements(priceListFill, reports::priceListVariant(), checklist)));

    // The formulary as one hand-written statement of the rows it prints,
    // in its order, read through the C API: a generic's class found once
    // (its type-2 nodes' keys up to the point, the greatest name), the
    // location's active items by the primary key of tbInvent, their master,
    // generic and class by key, then the one sort the report's groups need.
    bareread::Reader reader(db);
    const auto formularyBare = [&](short mode) {
        const QString amounts = mode == 1
            ? QStringLiteral("COALESCE(A.OnHand, 0), ROUND(COALESCE(B.AverageCost, 0), 2)")
            : QStringLiteral("COALESCE(B.Packing, 1), COALESCE(B.ListCost, 0), COALESCE(A.SellingPriceIn, 0), "
                             "COALESCE(A.SellingPriceOut, 0)");
        const QString sql = QStringLiteral(
            "WITH k AS (SELECT E.Node_ID AS GenericID, MAX(D.ClassificationName) AS ClassName FROM tbForNodes E "
            "JOIN tbforClassification D ON D.Node_Key = SUBSTR(E.Node_Key, 1, CASE WHEN {strpos}(E.Node_Key, '.') = 0 "
            "THEN 1 ELSE {strpos}(E.Node_Key, '.') - 1 END) WHERE E.Node_Type = 2 GROUP BY E.Node_ID) "
            "SELECT COALESCE(NULLIF(k.ClassName, ''), 'NO THERAPEUTIC CLASS') AS ClassName, G.GenericName, A.ItemID, "
            "COALESCE(B.ItemName, '') AS ItemName, COALESCE(B.ItemDesc, ''), %1 "
            "FROM tbInvent A JOIN tbInvMaster B ON B.ItemID = A.ItemID JOIN tbforGeneric G ON G.GenericID = B.GenericID "
            "LEFT JOIN k ON k.GenericID = G.GenericID "
            "WHERE A.LocationID = ? AND (A.ItemStatus = 0 OR A.ItemStatus IS NULL) AND G.GenericName <> '' "
            "ORDER BY ClassName, G.GenericName, ItemName, A.ItemID").arg(amounts);
        return [&reader, sql, &location] { return reader.read(sql, {location}).rows; };
    };
    // The formulary fill in stock (1) or price (2) mode.
    const auto formularyFill = [&](short mode) {
        return [&db, &session, &location, mode] {
            const modInventory::worktables::Insert insert =
                modInventory::worktables::formularyInsert(session, location, mode);
            testbench::refillBare(db, QStringLiteral("tbInvRptFormulary"), session, insert.sql, insert.args);
        };
    };
    report(label, QStringLiteral("formulary report"),
           measure(db, reports::formularyVariant(), here, formularyBare(1),
                   filledStatements(formularyFill(1), reports::formularyVariant(), here)));
    report(label, QStringLiteral("price list by formulary"),
           measure(db, reports::formularyPricesVariant(), here, formularyBare(2),
                   filledStatements(formularyFill(2), reports::formularyPricesVariant(), here)));

    // The for-order reports' statements, bare: the formulary fill, the
    // chart's statement read raw, and its rows written as one copy on the
    // server of the rows the road computed from it (fewer round trips than
    // any client can make), then the template's query.
    const fororder::Statement figures = fororder::forOrderStatement(db, {.locationId = location});
    const auto forOrderBare = [&] { return bare.run(figures.sql, figures.args); };
    if (reports::runReport(reports::forOrderByGenericVariant(), here) != reports::Outcome::Shown)
        throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("bench"), QStringLiteral("no for-order rows"));
    db.exec(QStringLiteral("CREATE TEMP TABLE bench_for_order_rows AS SELECT * FROM tbInvRptForOrder WHERE 1 = 0"));
    db.exec(QStringLiteral("INSERT INTO bench_for_order_rows SELECT * FROM tbInvRptForOrder WHERE SessionKey = ?"), {session});
    const auto forOrderFill = [&] {
        formularyFill(2)();
        forOrderBare();
        testbench::refillBare(db, QStringLiteral("tbInvRptForOrder"), session,
                              QStringLiteral("INSERT INTO tbInvRptForOrder SELECT * FROM bench_for_order_rows"), {});
    };
    report(label, QStringLiteral("for order by generic"),
           measure(db, reports::forOrderByGenericVariant(), here, forOrderBare,
                   filledStatements(forOrderFill, reports::forOrderByGenericVariant(), here)));
    report(label, QStringLiteral("for order by brand"),
           measure(db, reports::forOrderByBrandVariant(), here, forOrderBare,
                   filledStatements(forOrderFill, reports::forOrderByBrandVariant(), here)));
    db.exec(QStringLiteral("DROP TABLE bench_for_order_rows"));

    // The templates alone: their own query, read raw, is the bare side.
    const auto templateBare = [&](const reports::ReportVariant &v, const reports::ReportRequest &r) {
        return [&db, v, r] { return testbench::templateQueries(db, v, r); };
    };
    const QString busiest = db.scalar(QStringLiteral("SELECT LocationID FROM tbInvRIVHeader GROUP BY LocationID "
                                                     "ORDER BY COUNT(*) DESC LIMIT 1")).toString();
    const reports::ReportRequest requisitions = requestAt(busiest, MonthStart, MonthStart);
    report(label, QStringLiteral("unprocessed requisitions at ") + busiest,
           measure(db, reports::unprocessedRequisitionsVariant(), requisitions,
                   templateBare(reports::unprocessedRequisitionsVariant(), requisitions)));
    // The orders: at the location with the most lines open for receiving,
    // the month of its latest open order and the year up to it.
    const inv::Row open = db.queryRow(QStringLiteral(
        "SELECT h.LocationID, MAX(h.OrderDate) AS Latest FROM tbInvPOHeader h "
        "JOIN tbInvPODetails d ON d.RecordNumber = h.RecordNumber WHERE d.OrderStatus = 'U' "
        "GROUP BY h.LocationID ORDER BY COUNT(*) DESC, h.LocationID LIMIT 1"));
    const QString ordering = open.text(QStringLiteral("LocationID"));
    const QDate latest = open.date(QStringLiteral("Latest"));
    const QDate monthOf(latest.year(), latest.month(), 1);
    for (const auto &[what, start] : {std::pair{"month", monthOf}, std::pair{"year", monthOf.addMonths(-11)}}) {
        const reports::ReportRequest orders = requestAt(ordering, start, monthOf.addMonths(1).addDays(-1));
        report(label, QStringLiteral("undelivered orders, a %1 at %2").arg(QLatin1String(what), ordering),
               measure(db, reports::undeliveredOrdersVariant(), orders,
                       templateBare(reports::undeliveredOrdersVariant(), orders)));
    }

    for (const char *table : {"tbInvRptPriceList", "tbInvRptFormulary", "tbInvRptForOrder"})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE SessionKey = ?").arg(QLatin1String(table)), {report::sessionKey()});
    reports::setViewerOpener({});
    setMessageInterceptor({});
    modInventory::ReleaseCurrentReport();
    signedin::signOut();
    testbench::refreshStatistics(db);
}

}  // namespace

const char *const Usage =
    "bench_pricelists [--lines N] [--keep FOLDER] [--only sqlite|postgres]\n"
    "  the price lists' and the formulary reports' OK roads (fill, template to pages) against their bare queries\n";

int main(int argc, char **argv)
{
    if (testbench::helpAsked(argc, argv, Usage, true))
        return 0;
    QApplication app(argc, argv);  // the road's wait cursor
    return testbench::runOnBenchData(argc, argv, bench);
}
