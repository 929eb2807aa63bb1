// The stock-level and date-range reports at hospital scale, on SQLite and
// (when INVENTORY_TEST_PG names a server) PostgreSQL, on the shared data set
// with location "100" keeping all 20,000 items and a year (2025) of their
// stock-card lines (receipts, transfers out, sales, counts): each template
// filled to its pages over a month and over the year, against its query
// alone (target: within 2x), the best of three runs of each, the template
// opened afresh in both. The query alone is the template's own
// statement, its rule tokens expanded, read to the last row: the best plan
// found for each, as the templates are written so that both planners take
// it (the card read once through (LocationID, TransDate, StockCardID) for
// the balances and the period's sums, hash joins to the item tables). The
// heaviest are the fast-moving ranking of the year at "100" and the
// essential-drugs report of the year, which reads every card line before
// its end.
//
//   bench_stockreports [--lines N] [--keep FOLDER]

#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/benchdata.h"
#include "platform/report/report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace inv;
using testbench::BenchData;
using testbench::timedMs;

namespace {

// Drug classes (three of the five), DOH codes on every other item: once.
// Every seventh item of the full location is kept ten above its stock, so
// the minimum-stock reports list some whatever the other benchmarks posted.
void addDrugFigures(Db &db)
{
    db.exec(QStringLiteral("UPDATE tbInvent SET MinStockLevel = COALESCE(OnHand, 0) + 10 WHERE LocationID = ? "
                           "AND CAST(ItemID AS INTEGER) % 7 = 0 AND COALESCE(MinStockLevel, 0) <= COALESCE(OnHand, 0)"),
            {BenchData::fullLocationId()});
    db.exec(QStringLiteral("UPDATE tbInvClassification SET ClassificationType = CASE WHEN ItemClassificationID IN ('B0', 'B1', 'B2') "
                           "THEN 'D' ELSE 'S' END WHERE ClassificationType IS NULL"));
    db.exec(QStringLiteral("UPDATE tbInvMaster SET DOHCode = 'DOH' || ItemID WHERE DOHCode IS NULL AND CAST(ItemID AS INTEGER) % 2 = 0"));
    db.exec(db.engine() == Engine::PostgreSQL ? QStringLiteral("ANALYZE tbInvMaster") : QStringLiteral("ANALYZE"));
}

struct Case {
    const char *report;
    QVariantList values;  // with the period's "S" and "E" in place
};

QVariantList periodValues(QVariantList values, const QString &start, const QString &end)
{
    for (QVariant &v : values) {
        if (v.toString() == QLatin1String("S"))
            v = start;
        else if (v.toString() == QLatin1String("E"))
            v = end;
        else if (v.toString() == QLatin1String("E+"))
            v = end + QStringLiteral(" 23:59:59.99");
    }
    return values;
}

void benchReports(Db &db)
{
    const QString loc = BenchData::fullLocationId(), h = QStringLiteral("BENCH HOSPITAL"), a = QStringLiteral("1 BENCH ROAD");
    const QList<Case> cases{
        {"ReportInventoryMasterListBIR.rpt", {loc, QStringLiteral("MAIN PHARMACY"), QStringLiteral("E")}},
        {"MinimumStockLevelReportForOrder.rpt", {loc}},
        {"MinimumStockLevelReportForOrder_WithWhouse.rpt", {loc}},
        {"SlowMovingDrugs.rpt", {h, a, loc, QStringLiteral("MAIN PHARMACY"), QStringLiteral("E")}},
        {"RRReport.rpt", {QStringLiteral("S"), QStringLiteral("E+"), h, a}},
        {"RRReport_Location.rpt", {QStringLiteral("S"), QStringLiteral("E+"), h, a, QStringLiteral("101")}},
        {"rptListofCreatedRecievingReports.rpt", {QStringLiteral("S"), QStringLiteral("E"), QStringLiteral("101"), h, a}},
        {"FastMovingDrugs.rpt", {QStringLiteral("S"), QStringLiteral("E+"), loc, h, a}},
        {"rptFastMovingDrugs_ByUnitCost.rpt", {QStringLiteral("S"), QStringLiteral("E+"), loc, h, a}},
        {"rptFastMovingDrugs_ByTotalCost.rpt", {QStringLiteral("S"), QStringLiteral("E+"), loc, h, a}},
        {"DOHReport.rpt", {QStringLiteral("S"), QStringLiteral("E"), h, a}},
        {"DOHReportUpload.rpt", {QStringLiteral("S"), QStringLiteral("E"), h, a}},
        {"rptInventoryMonitoringAndCostOfSales.rpt", {loc, QStringLiteral("S"), QStringLiteral("E"), h, a}},
        {"rptInventorMonitoring2.rpt", {QStringLiteral("S"), QStringLiteral("E"), loc, h, a}},
        {"rptListofCreatedPO.rpt", {QStringLiteral("S"), QStringLiteral("E"), QStringLiteral("101"), h, a}},
    };
    const struct {
        const char *name, *start, *end;
    } periods[] = {{"month", "06/01/2025", "06/30/2025"}, {"year", "01/01/2025", "12/31/2025"}};
    std::printf("  %-48s %-6s %7s %10s %10s %6s\n", "template", "period", "rows", "query ms", "pages ms", "ratio");
    double worst = 0;
    for (const Case &c : cases)
        for (const auto &p : periods) {
            const bool dated = c.values.contains(QStringLiteral("E")) || c.values.contains(QStringLiteral("E+"));
            if (!dated && QLatin1String(p.name) == QLatin1String("year"))
                continue;  // no period: once is enough
            const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/Reports/") + QLatin1String(c.report);
            const QVariantList values = periodValues(c.values, QLatin1String(p.start), QLatin1String(p.end));
            auto opened = [&] {
                auto r = report::Report::open(path);
                for (int i = 0; i < values.size(); ++i)
                    r->setParameterValue(i, values[i]);
                return r;
            };
            // The best of three runs each, the caches warm for both.
            qsizetype rows = 0;
            int pages = 0;
            double query = 1e12, filled = 1e12;
            for (int run = 0; run < 3; ++run) {
                query = std::min(query, timedMs([&] { rows = opened()->runQuery(db).size(); }));
                filled = std::min(filled, timedMs([&] { pages = int(opened()->fill(db)->pages.size()); }));
            }
            const double ratio = filled / std::max(query, 0.001);
            worst = std::max(worst, ratio);
            std::printf("  %-48s %-6s %7lld %10.1f %10.1f %5.2fx  (%d pages)%s\n", c.report, dated ? p.name : "-",
                        static_cast<long long>(rows), query, filled, ratio, pages, ratio > 2.0 ? "  OVER 2x" : "");
            std::fflush(stdout);
        }
    std::printf("  worst ratio %.2fx (target: within 2x)\n", worst);
}

}  // namespace

int main(int argc, char **argv)
{
    // Laying out measures text: a GUI application, on screen or not.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (testbench::helpAsked(argc, argv,
                             "bench_stockreports [--lines N] [--keep FOLDER]\n"
                             "  each stock-level and date-range template to pages against its query alone\n",
                             true))
        return 0;
    return testbench::runOnBenchData(argc, argv, [](const char *label, Db &db, const BenchData &data) {
        data.addFullLocation(db);
        data.addStockCardYear(db);
        addDrugFigures(db);
        std::printf("%s, %d items:\n", label, data.items);
        benchReports(db);
    });
}
