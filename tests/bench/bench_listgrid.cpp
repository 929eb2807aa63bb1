// The list grid showing the first rows of a location's stock card (20,000
// lines, or a location's 100,000 of the benchmark data set with --lines):
// from running the statement to the first rows read into the grid and on
// to them painted (medians of 15 runs), through the grid's own statement
// and through rows read by Db::query. The rows read are set against the
// first batch of the statement read bare (target: within 1.5x); the rows
// painted against that batch and the least drawing of the same cells
// (testbench::barePaintMs), the columns as wide as their texts. SQLite
// always; PostgreSQL too when INVENTORY_TEST_PG names a server.
//   bench_listgrid [--rows N]
//   bench_listgrid --lines 5000000 --keep FOLDER

#include "common/bareread.h"
#include "common/benchdata.h"
#include "common/benchpaint.h"
#include "common/testdb.h"
#include "platform/db/schema.h"
#include "platform/kit/listgrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>

using namespace inv;

namespace {

const char *Codes[] = {"PU", "WD", "RT", "RS", "AD"};

// Stock-card lines of 100 items at one location.
void seed(Db &db, int lines)
{
    Transaction tx(db);
    for (int start = 0; start < lines; start += 500) {
        QStringList rows;
        Args args;
        for (int n = start; n < std::min(lines, start + 500); ++n) {
            rows << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            args << QStringLiteral("19") << QStringLiteral("%1").arg(n % 100 + 1, 5, 10, QLatin1Char('0'))
                 << QDateTime(QDate(2024, 1, 1).addDays(n / 60), QTime(8, 0).addSecs(n % 60 * 60))
                 << double(n % 37 + 1) << QStringLiteral("RR-%1").arg(n / 5 + 1, 6, 10, QLatin1Char('0'))
                 << QStringLiteral("P") << QLatin1String(Codes[n % 5]) << 12.5 + n % 91
                 << double(n % 500) << QStringLiteral("LOT%1").arg(n % 240);
        }
        db.exec(QStringLiteral("INSERT INTO tbInvStockCard (LocationID, ItemID, TransDate, Quantity, RefNum, ItemType, "
                               "SummaryCode, NetCost, Balance, LotNumber) VALUES ")
                    + rows.join(QLatin1Char(',')), args);
    }
    tx.commit();
}

double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

const QString Statement = QStringLiteral(
    "SELECT ItemID, TransDate, RefNum, SummaryCode, Quantity, Balance, NetCost, LotNumber "
    "FROM tbInvStockCard WHERE LocationID = ? ORDER BY TransDate, StockCardID");

struct Timing {
    QVector<double> fill, paint, total;
};

constexpr int Rounds = 15;

// A location with no lines: the grid shows the statement's columns (at the
// widths they were given) and no row, so that the next list is all new.
const Args NoLines{QStringLiteral("(none)")};

// From running the statement to the first rows painted, once.
template <class Fill>
void measureOnce(Db &db, ListGrid &grid, Fill fill, Timing &t)
{
    grid.bindQuery(db, Statement, NoLines);
    QElapsedTimer clock;
    clock.start();
    fill();
    const qint64 filled = clock.nsecsElapsed();
    grid.viewport()->repaint();
    const qint64 painted = clock.nsecsElapsed();
    t.fill << filled / 1e6;
    t.paint << (painted - filled) / 1e6;
    t.total << painted / 1e6;
}

template <class Fill>
Timing measure(Db &db, ListGrid &grid, Fill fill)
{
    Timing t;
    for (int round = 0; round < Rounds; ++round)
        measureOnce(db, grid, fill, t);
    return t;
}

// The stock card of `location`, from its statement to its first rows painted.
void measureList(const char *label, Db &db, const QString &location)
{
    ListGrid grid;
    grid.resize(900, 600);
    grid.show();
    if (!QTest::qWaitForWindowExposed(&grid))
        throw AppError(0, QStringLiteral("bench"), QStringLiteral("The grid was not shown."));

    const Args args{location};
    // A grid's first list opens its read connection (SQLite) or the
    // connection's list reader (PostgreSQL, once per connection).
    QElapsedTimer opening;
    opening.start();
    grid.bindQuery(db, Statement, args);
    const double firstList = opening.nsecsElapsed() / 1e6;
    // Each column as wide as its texts, as a screen's column table makes
    // them: no text is cut short.
    grid.resizeColumnsToContents();
    // The least any list can do: the first batch of its statement's rows
    // (what the grid shows first) read straight through the client library,
    // prepared once (testbench::FirstBatch). It takes turns with the grid, first one then
    // the other, so that neither finds the pages or the processor warmer
    // than the other does.
    testbench::FirstBatch first(db, Statement, ListGridModel::Batch);
    const auto runBare = [&] { return first.run(args); };
    QVector<double> bare;
    Timing streamed;
    const auto runGrid = [&] { measureOnce(db, grid, [&] { grid.bindQuery(db, Statement, args); }, streamed); };
    for (int round = 0; round < Rounds; ++round) {
        if (round % 2 == 0) {
            bare << runBare();
            runGrid();
        } else {
            runGrid();
            bare << runBare();
        }
    }
    QElapsedTimer rest;
    rest.start();
    grid.text(grid.rows() - 1, 0);  // every row read
    const double restMs = rest.nsecsElapsed() / 1e6;
    const int shown = grid.rows() - 1;
    const Timing fromRows = measure(db, grid, [&] { grid.bind(db.query(Statement, args)); });

    std::printf("%-10s %6d rows  bindQuery: statement + first batch %6.1f ms, first paint %5.1f ms, total %6.1f ms"
                " (remaining rows read later in %5.1f ms)\n",
                label, shown, median(streamed.fill), median(streamed.paint), median(streamed.total), restMs);
    std::printf("%-10s a new grid's first list, its read connection opened: %6.1f ms\n", label, firstList);
    std::printf("%-10s %6d rows  bind(Db::query): %6.1f ms, first paint %5.1f ms, total %6.1f ms\n", label, shown,
                median(fromRows.fill), median(fromRows.paint), median(fromRows.total));
    testbench::FirstRowsTiming t;
    t.read = median(streamed.fill);
    t.shown = median(streamed.total);
    t.bare = median(bare);
    t.drawn = testbench::barePaintMs(grid);
    std::printf("%-10s bindQuery: %s\n", label, qPrintable(testbench::firstRowsFigures(t)));
}

void run(const char *label, const ConnectionSpec &spec, int lines)
{
    Db db = Db::open(spec);
    upgradeSchema(db);
    seed(db, lines);
    testbench::refreshStatistics(db);  // as the program's maintenance leaves them
    measureList(label, db, QStringLiteral("19"));
}

}  // namespace

const char *const Usage =
    "bench_listgrid [--rows N] [--only sqlite|postgres]\n  the list grid to its first rows painted over a result of N rows (default 20,000), against reading the first batch bare\n"
    "bench_listgrid --lines N [--keep FOLDER] [--only sqlite|postgres]\n  the same over the stock card of a location of the benchmark data set (100,000 lines at 5,000,000)\n"
    "PostgreSQL is measured when INVENTORY_TEST_PG names a server.\n";

int main(int argc, char **argv)
{
    if (testbench::helpAsked(argc, argv, Usage))
        return 0;
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.contains(QStringLiteral("--lines")))
        return testbench::runOnBenchData(argc, argv, [](const char *label, Db &db, const testbench::BenchData &) {
            measureList(label, db, testbench::BenchData::locationId(0));
        });
    const int rowsAt = int(args.indexOf(QStringLiteral("--rows")));
    const int lines = rowsAt > 0 ? args.value(rowsAt + 1).toInt() : 20000;
    try {
        testdb::forEachBenchEngine([&](const char *label, const ConnectionSpec &spec) { run(label, spec, lines); });
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
