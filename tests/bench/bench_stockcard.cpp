// The stock card at hospital scale, on SQLite and (when INVENTORY_TEST_PG
// names a server) PostgreSQL, on the shared data set with a year of lines
// for every item of location "100" and 50,000 more for its first item:
//  1. the busy item's card over the year as the screen reads it (a stream
//     of the list statement, each row kept as the database gave it): its
//     first rows (target: under 100 ms) and all of it against the bare
//     query of its lines read through the C API (target: within 2x); every
//     value of every line made and finished is printed beside it (a grid
//     makes them only for the lines it shows or code reads);
//  2. the recompute of "100" against one set-based bare statement reading
//     every item's card balance (target: within 2x);
//  3. the busy item's summary of the year against its bare aggregate, the
//     sums of its lines by code (target: within 2x);
//  4. the balance update of "100", item by item, against the least that
//     brings every card of the location right, through the C API in one
//     transaction: the location's lines read once in one statement with
//     their running and stored balances, and the lines that differ updated
//     only when there are any; and the same statements run item by item,
//     which SQLite runs faster than one window over the location's million
//     lines (target: within 1.5x of the lesser of the two);
//  5. the stock card screen on the busy item's year: from a click on OK to
//     its first rows painted (target: under 100 ms) beside the first batch
//     of the bare query, and to every line read into its grid, and to its
//     last line shown after Ctrl+End, against the bare query read whole
//     through the C API (target: within 2x);
//  6. the busy item's year printed (rptStockCard, 50,052 lines on 771 pages):
//     the template opened and laid out to its last page, against its own
//     statement read bare through the C API (target: within 2x). On
//     --lines 250000 with the machine shared (load average 41 to 65), before
//     (rows through the driver, every text of every row looked up for
//     sharing) SQLite 353.7 vs 165.2 ms, 2.14 (other runs 2.92 to 3.52);
//     after SQLite 273.3 vs 187.5 ms, 1.46, PostgreSQL 242.7 vs 104.0 ms,
//     2.33. PostgreSQL's rows then came through the Qt driver, one result a
//     row, each date-time made a QDateTime (7 percent of the road); they
//     now come through the client library as SQLite's do (a RowStream, the
//     result whole in one round trip, numbers as numbers, dates as their
//     texts), which prints the same texts on both engines (the report
//     engine's test prints every field kind on both). --lines 250000,
//     PostgreSQL: before 266.6 vs 120.5 ms, 2.21 (load average 10); after
//     148.3 vs 71.5 ms, 2.07 (load 10), 268.8 vs 149.0 ms, 1.80 (load 28),
//     176.6 vs 112.9 ms, 1.56 (load 35 to 45); SQLite 145.9 vs 80.6 ms,
//     1.81 (load 10). A cursor read in batches, as the lists read, is
//     planned for its first rows and came out slower than the driver.
//     With the machine loaded (32 busy processes on 8 cores, load 31 to
//     34) PostgreSQL's print took 752 vs 291 ms, 2.58, against 345 vs
//     198 ms, 1.74, quiet (--lines 250000, one commit, one day). Taken
//     apart by the process's own processor time (quiet, three runs, the
//     third): the print 179 ms, of which 100 ms the program's processor
//     (50,052 rows made values and laid out on 771 pages) and the rest
//     waiting on the server; the bare read 133 ms, of which 27 ms its
//     processor (each value read as text, none kept) and 106 ms waiting on
//     the server. On SQLite both sides are processor time (154 vs 87 ms,
//     1.75). A loaded machine gives the process a share of a core, which
//     stretches processor time, the print's most; what a plan could save is
//     on the server's side, where the print already waits less than the
//     bare read. Under that load only fewer instructions a row in the
//     layout would bring the print below 2. Counted with callgrind
//     (PostgreSQL, --lines 250000, 50,412 lines, seven fills against seven
//     bare reads), a fill took 570 million instructions of the program's
//     processor against the bare read's 149 million: libpq taking the
//     result in 117 against 97 million, then the 756,180 values made
//     (numbers parsed, texts made UTF-16 once for each text a column
//     repeats) about 280 million and the layout of 777 pages 101 million,
//     where the bare read touches each value's text and makes nothing.
//     Asking a result's column types once, not for every value, and
//     whether a value is Null only when its text is empty, brought the fill
//     to 542 million (the values 264 million).
//     Loaded tables have given it 1.42, 2.58 and 2.59 (112 to 291 ms for
//     the bare read); quiet 1.19 to 1.45.
//
//   bench_stockcard [--lines N] [--keep FOLDER]
// Each side is timed 7 times, the two sides in turn, and the medians are
// compared; the machine's load average is printed beside them. The lines'
// clerk is in the employee list (as a hospital's clerks are), so the card
// joins a name a line as it does there.
// The bare sides are each the best plan their engine has for the work
// (checked with EXPLAIN on both): the (LocationID, ItemID, TransDate,
// StockCardID) index in card order, read backward without a sort, for the
// card, and read for the period's range for the summary and the update;
// for the recompute each item's lines through the same index from its last
// count (see benchRecompute). The card's bare side is the least a program
// can do to read its lines: the C API, each value read as text and none
// kept (testbench::BareRead; on PostgreSQL the result read whole, one round
// trip, which its row-by-row mode does not beat).
//
// The balance update on PostgreSQL is the one case of the full-size runs
// over its target: 1.00 to 1.41 in earlier runs and 1.77 in the last quiet
// one (3,254 against 1,843 ms), where its bare side alone moved from 3,145
// to 1,843 ms and the program's update by 130 ms. Each run writes some
// 20,000 rows and their lines' balances, and leaves as many dead rows for
// the server to clean up; the bare side's swing between runs is larger
// than the gap, so this one figure says little until the loaded runs
// repeat it.

#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/bareread.h"
#include "common/benchdata.h"
#include "common/signedin.h"
#include "platform/db/cardbalances.h"
#include "platform/db/stockmovement.h"
#include "platform/db/transaction.h"
#include "platform/kit/listgrid.h"
#include "stock/frmStockCard.h"
#include "stock/stockcard.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

using namespace inv;
using testbench::BenchData;
using testbench::timedMs;
using testbench::median;

namespace {

const QString FullLocation = BenchData::fullLocationId();
constexpr int Runs = 7;  // timings of each side, in turn

// The median of `runs` timings of `work`.
double medianMs(int runs, const std::function<void()> &work)
{
    QVector<double> times;
    for (int i = 0; i < runs; ++i)
        times << timedMs(work);
    return median(times);
}

struct Pair {
    double road, bare;
};

// The medians of `runs` timings of each side, the sides taken in turn (the
// first one first in even rounds, the other in odd ones), so that a change
// of load on the shared machine weighs on both alike.
Pair medianPair(int runs, const std::function<void()> &road, const std::function<void()> &bare)
{
    QVector<double> roads, bares;
    for (int i = 0; i < runs; ++i) {
        if (i % 2) {
            bares << timedMs(bare);
            roads << timedMs(road);
        } else {
            roads << timedMs(road);
            bares << timedMs(bare);
        }
    }
    return {median(roads), median(bares)};
}

// The machine's load, printed beside the figures.
QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readLine()).section(QLatin1Char(' '), 0, 2) : QString();
}

// The employee list a hospital has, holding the clerks who posted the lines
// ("BENCH"), whose names the card shows. Made once.
void addEmployees(Db &db)
{
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvEmployee WHERE EmployeeID = 'BENCH'")).toInt() > 0)
        return;
    runInTransaction(db, [&] {
        db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 199) "
                               "INSERT INTO tbInvEmployee (EmployeeID, LastName, FirstName) SELECT CASE WHEN i = 0 "
                               "THEN 'BENCH' ELSE 'E' || CAST(i AS TEXT) END, 'LAST ' || CAST(i AS TEXT), "
                               "'FIRST ' || CAST(i AS TEXT) FROM n"));
    });
    db.exec(db.engine() == Engine::PostgreSQL ? QStringLiteral("ANALYZE tbInvEmployee") : QStringLiteral("ANALYZE"));
}

const stock::CardPeriod BusyYear{FullLocation, BenchData::itemId(0), QDate(2025, 1, 1), QDate(2025, 12, 31)};

// The bare card: the same 15 columns read from what they are made of: the
// stored values (the code for the description, the quantity for "In" and
// "Out") and the clerk's name from the employee list, by the best plan on
// both engines (EXPLAIN: the card index in card order read backward for the
// year, no sort; the name by the list's key).
struct BareCard {
    QString sql;
    Args args;
    BareCard()
    {
        const DayRange days = dayRange(QStringLiteral("S.TransDate"), BusyYear.start, BusyYear.end);
        sql = QStringLiteral("SELECT S.TransDate, S.AccountNo, S.EmpNo, S.PatientID, S.PatientName, S.RefNum, "
                             "S.SummaryCode, S.Quantity, S.UserID, S.Quantity, S.Quantity, S.Balance, S.NetCost, "
                             "S.Consumption_Date, COALESCE(TRIM(E.LastName || ', ' || E.FirstName), S.UserID) "
                             "FROM tbInvStockCard S LEFT JOIN tbInvEmployee E ON E.EmployeeID = S.UserID "
                             "WHERE S.LocationID = ? AND S.ItemID = ? AND ")
              + days.sql + QStringLiteral(" ORDER BY S.TransDate DESC, S.StockCardID DESC");
        args = Args{BusyYear.locationId, BusyYear.itemId} + days.args;
    }
};

// The bare card's reader (testbench::BareRead). On PostgreSQL its
// connection skips the sort: the planner, which counts a quarter of the
// busy item's lines, would read them by a bitmap and sort 50,000 rows on
// disk for a statement read whole (3 to 6 times the time), where the
// program's cursor is planned for its first rows and reads the index
// backward, in card order.
struct BareCardReader : testbench::BareRead {
    explicit BareCardReader(Db &db) : BareRead(db)
    {
        if (db.engine() == Engine::PostgreSQL)
            exec("SET enable_sort = off");
    }
};

// Reads a statement to its end (at most `limit` rows), each row given
// `shape` when there is one; the rows read.
int readRows(Db &db, const QString &sql, const Args &args, const RowShape &shape = {},
             int limit = std::numeric_limits<int>::max())
{
    RowStream s(db.listReader(), sql, args);
    QVector<QVariant> values;
    int rows = 0;
    while (rows < limit && s.next(values)) {
        if (shape)
            shape(values);
        ++rows;
    }
    return rows;
}

void benchCard(Db &db)
{
    const stock::CardPeriod year = BusyYear;
    const stock::Statement card = stock::stockCardLines(year, stock::CardOrder::LatestFirst);
    // The card is read as the screen reads it, each line finished by the
    // statement's shape.
    const BareCard bareCard;
    const QString &bare = bareCard.sql;
    const Args &bareArgs = bareCard.args;
    int rows = 0;
    auto readAll = [&](const QString &sql, const Args &args, const RowShape &shape) { rows = readRows(db, sql, args, shape); };
    const double first = medianMs(Runs, [&] {
        RowStream s(db.listReader(), card.sql, card.args);
        QVector<QVariant> values;
        s.next(values);
    });
    int cardRows = 0;
    BareCardReader direct(db);
    const Pair whole = medianPair(
        Runs,
        [&] {
            RowStream s(db.listReader(), card.sql, card.args);
            RowStream::HeldRow row;
            for (cardRows = 0; s.next(row); ++cardRows) {
            }
        },
        [&] { direct.run(bare, bareArgs); });
    const double made = medianMs(Runs, [&] { readAll(card.sql, card.args, card.shape); });
    std::printf("  card of the busy item over the year (%d lines): first rows %.1f ms (target < 100), "
                "all %.1f ms, bare (C API) %.1f ms, ratio %.2f (target 2); every value made and finished %.1f ms\n",
                cardRows, first, whole.road, whole.bare, whole.road / whole.bare, made);
}

void benchRecompute(Db &db)
{
    // The bare side reads every item's card balance in one set-based
    // statement, without lock, write or transaction: each item's card index
    // read backward to its last count and forward from it, the best plan
    // found on both engines (EXPLAIN: one index range an item, no sort).
    // The window over every line of the location in card order, the other
    // set-based way, reads every line and is printed beside it.
    const QString bare = QStringLiteral("SELECT COUNT(*), SUM(Balance) FROM ") + locationCardBalancesSql() + QStringLiteral(" K");
    const QString window = QStringLiteral("SELECT COUNT(*), SUM(B) FROM (SELECT SUM(%1) OVER (PARTITION BY ItemID "
                                          "ORDER BY TransDate, StockCardID ROWS UNBOUNDED PRECEDING) AS B "
                                          "FROM tbInvStockCard S WHERE S.LocationID = ?) R")
                               .arg(balanceQuantitySql(QStringLiteral("S")));
    stock::recomputeBalance(db, FullLocation);  // brings OnHand to the cards once
    const Pair t = medianPair(
        Runs, [&] { stock::recomputeBalance(db, FullLocation); }, [&] { db.scalar(bare, {FullLocation}); });
    const double windowMs = medianMs(3, [&] { db.scalar(window, {FullLocation}); });
    const int lines = db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE LocationID = ?"), {FullLocation}).toInt();
    std::printf("  recompute of \"100\" (%d lines): %.1f ms, bare %.1f ms, ratio %.2f (target 2); "
                "the window over every line %.1f ms\n",
                lines, t.road, t.bare, t.road / t.bare, windowMs);
}

void benchSummary(Db &db)
{
    const stock::CardPeriod year{FullLocation, BenchData::itemId(0), QDate(2025, 1, 1), QDate(2025, 12, 31)};
    const DayRange days = dayRange(QStringLiteral("TransDate"), year.start, year.end);
    const QString bare = QStringLiteral("SELECT SummaryCode, SUM(Quantity), SUM(Quantity * NetCost), SUM(Amount) "
                                        "FROM tbInvStockCard WHERE LocationID = ? AND ItemID = ? AND ")
                         + days.sql + QStringLiteral(" GROUP BY SummaryCode");
    const Pair t = medianPair(
        Runs, [&] { stock::stockCardSummary(db, year); },
        [&] { db.query(bare, Args{year.locationId, year.itemId} + days.args); });
    std::printf("  summary of the busy item over the year: %.1f ms, bare %.1f ms, ratio %.2f (target 2)\n", t.road, t.bare,
                t.road / t.bare);
}

void benchUpdate(Db &db)
{
    const QVector<stock::ItemAtLocation> items = stock::itemsAtLocation(db, FullLocation);
    // The bare side: the location's lines read once in card order through
    // the card index, the running balance beside the stored one (no line
    // looked up again), and the lines that differ written in one update,
    // only when there are any: an update that finds nothing to write costs
    // more than the read (it joins every line again), and the timed runs
    // find the cards right, as an update run again does. The program stays
    // over it by what running item by item costs (a statement an item, 400
    // here): the screen shows each item's progress, and a run stopped by a
    // failure keeps the items before it and names the one it stopped at.
    const auto differing = [](const QString &where) {
        return QStringLiteral("SELECT StockCardID FROM (") + runningBalanceSql(where)
               + QStringLiteral(") R WHERE StoredBalance IS NULL OR StoredBalance <> RunningBalance");
    };
    const QString itemDiffers = differing(QStringLiteral("S.LocationID = ? AND S.ItemID = ?"));
    const QString locationDiffers = differing(QStringLiteral("S.LocationID = ?"));
    const auto update = [](const QString &where) {
        return QStringLiteral("UPDATE tbInvStockCard SET Balance = R.RunningBalance FROM (") + runningBalanceSql(where)
               + QStringLiteral(") R WHERE tbInvStockCard.StockCardID = R.StockCardID AND "
                                "(tbInvStockCard.Balance IS NULL OR tbInvStockCard.Balance <> R.RunningBalance)");
    };
    testbench::BareRead direct(db);
    const QByteArray begin = db.engine() == Engine::SQLite ? "BEGIN IMMEDIATE" : "BEGIN";
    // Statements planned once (item by item: the key is one range of the
    // card index whatever the item, and planning the windows again for
    // every item costs more than reading a small card).
    if (db.engine() == Engine::PostgreSQL)
        direct.exec("SET plan_cache_mode = force_generic_plan");
    // The first run writes the balances; the timed ones find them right, as
    // an update run again does.
    for (const stock::ItemAtLocation &i : items)
        stock::updateBalance(db, i.code, i.locationId);
    const Pair t = medianPair(
        Runs,
        [&] {
            for (const stock::ItemAtLocation &i : items)
                stock::updateBalance(db, i.code, i.locationId);
        },
        [&] {
            direct.exec(begin);
            if (direct.run(locationDiffers, {FullLocation}) > 0)
                direct.run(update(QStringLiteral("S.LocationID = ?")), {FullLocation});
            direct.exec("COMMIT");
        });
    const double itemByItem = medianMs(3, [&] {
        direct.exec(begin);
        for (const stock::ItemAtLocation &i : items)
            if (direct.run(itemDiffers, {i.locationId, i.code}) > 0)
                direct.run(update(QStringLiteral("S.LocationID = ? AND S.ItemID = ?")), {i.locationId, i.code});
        direct.exec("COMMIT");
    });
    // Either bare road may be the least: SQLite runs a small window an item
    // faster than one over the location's million lines.
    const double least = std::min(t.bare, itemByItem);
    std::printf("  balance update of \"100\" (%d items): %.1f ms, bare (C API) %.1f ms, the same statements item by item "
                "%.1f ms; ratio to the lesser %.2f (target 1.5)\n",
                int(items.size()), t.road, t.bare, itemByItem, t.road / least);
}

// The busy item's year printed (rptStockCard, as "&Print Stock Card" opens
// it): the template opened with its values and laid out to its last page,
// against its statement read bare through the C API.
void benchPrint(Db &db)
{
    const DayRange days = dayRange(QStringLiteral("s.TransDate"), BusyYear.start, BusyYear.end);
    // The template's statement as it is bound: its rows are those it prints.
    const QString bare = QStringLiteral(
        "SELECT s.TransDate, s.RefNum, s.SummaryCode, "
        "CASE WHEN s.SummaryCode IN ('PU', 'RT', 'PC', 'CC') THEN s.Quantity END, "
        "CASE WHEN s.SummaryCode IN ('WD', 'RS', 'PH', 'CS') THEN s.Quantity END, s.Balance, s.UserID, "
        "SUBSTR(CAST(s.TransDate AS VARCHAR(19)), 1, 7), m.ItemName, m.ItemDesc, m.Packing, m.AverageCost, "
        "t.LastInventoryCount, t.OnHand, l.Location FROM tbInvStockCard s "
        "LEFT JOIN tbInvMaster m ON m.ItemID = s.ItemID "
        "LEFT JOIN tbInvent t ON t.LocationID = s.LocationID AND t.ItemID = s.ItemID "
        "LEFT JOIN tbInvLocation l ON l.LocationID = s.LocationID "
        "WHERE s.LocationID = ? AND s.ItemID = ? AND ") + days.sql + QStringLiteral(" ORDER BY s.TransDate, s.StockCardID");
    const Args bareArgs = Args{BusyYear.locationId, BusyYear.itemId} + days.args;
    testbench::BareRead direct(db);
    int pages = 0;
    qint64 rows = 0;
    const Pair t = medianPair(
        Runs,
        [&] {
            modInventory::OpenReport(QCoreApplication::applicationDirPath() + QStringLiteral("/Reports/rptStockCard.rpt"),
                                     {BusyYear.locationId, BusyYear.start, BusyYear.end, BusyYear.itemId});
            pages = int(modInventory::CurrentReport->fill(db)->pages.size());
            modInventory::ReleaseCurrentReport();
        },
        [&] { rows = direct.run(bare, bareArgs); });
    std::printf("  card print of the busy item over the year (%lld lines, %d pages): %.1f ms, its statement bare "
                "(C API) %.1f ms, ratio %.2f (target 2)\n",
                static_cast<long long>(rows), pages, t.road, t.bare, t.road / t.bare);
}

// The stock card screen as a user lists the busy item's year: the item
// typed, the period set, latest first; each timing a click on OK.
void benchScreen(Db &db)
{
    // The test user is made on the data set's first run and kept with it.
    const bool made = db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbPasswordMain WHERE EmployeeId = 'U1'")).toInt() > 0;
    if (!(made ? signedin::signIn(db, QStringLiteral("U1"), QStringLiteral("pw")) : signedin::signInTestUser(db)))
        throw AppError(1, QStringLiteral("bench"), QStringLiteral("sign-in failed"));
    modInventory::InventoryTypeAccess = QStringLiteral("ALL");
    modInventory::DefaultLocation = FullLocation;
    modInventory::ServerDate = QDateTime(BusyYear.end, QTime(8, 0));
    auto *card = qobject_cast<frmStockCard *>(inv::form(QStringLiteral("frmStockCard")));
    openForm<frmStockCard>(card, ShowAs::Separate);
    card->txtProdCode->setFocus();
    QTest::keyClicks(card->txtProdCode, BusyYear.itemId);
    QTest::keyClick(card->txtProdCode, Qt::Key_Tab);
    card->txtStartDate->setDate(BusyYear.start);
    card->txtEndDate->setDate(BusyYear.end);
    ListGrid *grid = card->grdStock;
    // First rows: the click, then the grid painted.
    QVector<double> firstRows, bareFirst;
    for (int i = 0; i < Runs; ++i) {
        firstRows << timedMs([&] {
            QTest::mouseClick(card->cmdOK, Qt::LeftButton);
            grid->viewport()->repaint();
        });
        QCoreApplication::processEvents();
        bareFirst << timedMs([&] { readRows(db, BareCard().sql, BareCard().args, {}, ListGridModel::Batch); });
    }
    const int shownAtFirst = grid->gridModel()->linesRead();
    // Each side timed in turn, as medianPair does; between them the lines
    // of the card listed before go, as they do when the program is idle
    // between two clicks of a user.
    const BareCard bare;
    BareCardReader direct(db);
    QVector<double> roads, bares, ends, endBares;
    for (int i = 0; i < Runs; ++i) {
        roads << timedMs([&] {
            QTest::mouseClick(card->cmdOK, Qt::LeftButton);
            grid->gridModel()->readToEnd();
        });
        QCoreApplication::processEvents();
        bares << timedMs([&] { direct.run(bare.sql, bare.args); });
        // As a user goes to the card's last line: OK, then Ctrl+End in the
        // grid, the last line current and painted.
        ends << timedMs([&] {
            QTest::mouseClick(card->cmdOK, Qt::LeftButton);
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
            grid->viewport()->repaint();
        });
        QCoreApplication::processEvents();
        endBares << timedMs([&] { direct.run(bare.sql, bare.args); });
    }
    if (grid->row() != grid->rows() - 1)
        throw AppError(1, QStringLiteral("bench"), QStringLiteral("Ctrl+End did not reach the card's last line"));
    const Pair whole{median(roads), median(bares)};
    const Pair end{median(ends), median(endBares)};
    std::printf("  the screen, OK to the busy item's first rows painted: %.1f ms (target < 100; %d rows read), "
                "their batch read bare %.1f ms; OK to all %d lines in the grid %.1f ms, bare (C API) %.1f ms, "
                "ratio %.2f (target 2); OK and Ctrl+End to the last line painted %.1f ms, bare (C API) %.1f ms, "
                "ratio %.2f (target 2)\n",
                median(firstRows), shownAtFirst, median(bareFirst), grid->rows() - 1, whole.road, whole.bare,
                whole.road / whole.bare, end.road, end.bare, end.road / end.bare);
    card->close();
    signedin::signOut();
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return testbench::runOnBenchData(argc, argv, [](const char *label, Db &db, const BenchData &data) {
        data.addFullLocation(db);
        data.addStockCardYear(db);
        addEmployees(db);
        std::printf("%s, %d items, load average %s:\n", label, data.items, qPrintable(loadAverage()));
        benchCard(db);
        benchRecompute(db);
        benchSummary(db);
        benchUpdate(db);
        benchPrint(db);
        benchScreen(db);
        std::printf("  load average after: %s\n", qPrintable(loadAverage()));
        std::fflush(stdout);
    });
}
