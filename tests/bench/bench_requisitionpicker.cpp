// The requisition query and the requisition-line picker at size, on the
// document set (50,000 requisitions and orders of 10 lines at location
// "101"): sp_Inv_PRQuery over the location's month of June 2025 beside the
// best plan for its rows run bare and the same lines read without their
// order figures, and the picker's lines of a
// requisition of 500 lines under 50 generics filled into its grid and
// painted, beside the least for the same rows and cells: its statements
// (the lines, and the brands of all its generics in one statement) read
// whole, the same cells (texts, colours, pictures, row heights, as the
// picker left them) written into a plain line grid with Redraw off, and
// those shown drawn bare (testbench::barePaintMs) (target: within 1.5x).
// SQLite always; PostgreSQL too when INVENTORY_TEST_PG names a server. The
// picker runs those same two statements through the same calls; what it
// costs beyond is working the cells out of the rows, the rows' locks, and
// the grid's own drawing (styled cells, headings, scroll bars). Measured
// (medians of 15 rounds): SQLite 9.4 ms shown against 7.1 ms (1.34) at a
// load of 6, 18.3 against 14.4 (1.28) at 30; PostgreSQL 8.9 against 6.9
// (1.29) at 18.
//   bench_requisitionpicker [--documents N] [--only sqlite|postgres]

#include "app/modInventory.h"
#include "common/benchdata.h"
#include "common/benchpaint.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "platform/db/schema.h"
#include "platform/kit/gridentry.h"
#include "platform/procedures/procedures.h"
#include "requisitions/frmListRIV.h"
#include "requisitions/genericbrands.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTest>
#include <cstdio>

using namespace inv;

namespace {

const QDate June(2025, 6, 1);

// The query's lines alone: the location's requisition lines of the month.
const QString PlainLinesSql = QStringLiteral(
    "SELECT h.RIVNumber, h.RIVDate, d.ItemID, d.Description, d.Qty, h.Requisitioner "
    "FROM tbInvRIVHeader h JOIN tbInvRIVDetails d ON d.RecordNumber = h.RecordNumber "
    "WHERE h.LocationID = ? AND h.RIVDate >= ? AND h.RIVDate < ? "
    "ORDER BY h.RIVDate, h.RIVNumber, d.SequenceNumber");

// The query's rows written by hand with the best plan found on both engines
// (testbench::bestOrderFiguresSql): the lines read through the
// location-and-date index, their order figures found in one pass and
// joined. Measured against it on this data set: the figures looked up line
// by line (nine sub-queries a line) took 1.5-3 times as long on SQLite and
// 2-5 times on PostgreSQL; the lines copied once (MATERIALIZED) and read
// from the copy, twice as long on SQLite; nested loops forced on
// PostgreSQL, 20 times. "RR #" asks for receipts only for a wholly ordered
// line whose linked lines are all received, none in this data set.
QString bestPlanSql()
{
    return QStringLiteral(
    "WITH t AS NOT MATERIALIZED (SELECT h.RIVNumber, h.RIVDate, h.Requisitioner, d.RecordNumber, d.SequenceNumber, "
    "d.ItemID, d.Generic, d.Description, d.Qty, CASE WHEN d.Packing > 0 THEN d.Packing ELSE 1 END AS Pack "
    "FROM tbInvRIVHeader h JOIN tbInvRIVDetails d ON d.RecordNumber = h.RecordNumber "
    "WHERE h.LocationID = ? AND h.RIVDate >= ? AND h.RIVDate < ?), ") + testbench::bestOrderFiguresSql() + QStringLiteral(
    "SELECT t.RIVNumber, t.RIVDate, t.ItemID, t.Description, t.Qty, f.PONumber, "
    "(SELECT MAX(ph.OrderDate) FROM tbInvPOHeader ph WHERE ph.PONumber = f.PONumber) AS PODate, "
    "CASE WHEN f.PONumber IS NULL THEN NULL ELSE f.POQty END AS POQty, "
    "CASE WHEN f.PONumber IS NOT NULL AND f.POQty >= COALESCE(t.Qty, 0) AND f.OpenLines = 0 THEN "
    "(SELECT MAX(rh.RRNumber) FROM tbInvRRHeader rh JOIN tbInvRRDetails rd ON rd.RecordNumber = rh.RecordNumber "
    "JOIN tbInvPODetails o ON o.RecordNumber = rd.PORecordNumber AND o.ItemID = rd.ItemID "
    "WHERE o.RIVRecordNumber = t.RecordNumber) END AS RRNumber, t.Requisitioner "
    "FROM t LEFT JOIN f ON f.RecordNumber = t.RecordNumber AND f.SequenceNumber = t.SequenceNumber "
    "ORDER BY t.RIVDate, t.RIVNumber, t.SequenceNumber");
}

template <class Work>
double medianOf(int rounds, Work &&work)
{
    QVector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        times << clock.nsecsElapsed() / 1e6;
    }
    return testbench::median(times);
}

void benchQuery(const char *label, Db &db)
{
    const QDate last = June.addMonths(1).addDays(-1);
    int plain = 0;
    Rows got, bareGot;
    // Taken in turns, so both meet the server's plans at the same stage (a
    // statement's first runs on PostgreSQL are planned for their values).
    const Args month{QStringLiteral("101"), June.startOfDay(), June.addMonths(1).startOfDay()};
    QVector<double> queryTimes, bareTimes;
    for (int round = 0; round < 7; ++round) {
        queryTimes << medianOf(1, [&] {
            got = callProcedure(db, QStringLiteral("sp_Inv_PRQuery"), {QStringLiteral("101"), June, last, QString()});
        });
        bareTimes << medianOf(1, [&] { bareGot = db.query(bestPlanSql(), month); });
    }
    const int rows = int(got.size());
    const double query = testbench::median(queryTimes), bare = testbench::median(bareTimes);
    const double lines = medianOf(7, [&] {
        plain = int(db.query(PlainLinesSql, month).size());
    });
    if (rows != plain || rows != int(bareGot.size()) || rows == 0)
        throw AppError(0, "bench", QStringLiteral("The query gave %1 lines, the plain statement %2.").arg(rows).arg(plain));
    for (int i = 0; i < rows; ++i)
        if (got[i].text(QStringLiteral("PO #")) != bareGot[i].text(QStringLiteral("PONumber"))
            || got[i].number(QStringLiteral("PO Qty")) != bareGot[i].number(QStringLiteral("POQty")))
            throw AppError(0, "bench", QStringLiteral("Line %1 differs from the best plan's.").arg(i + 1));
    std::printf("%-10s sp_Inv_PRQuery, one location's month (%d lines): %7.1f ms; the best plan bare %7.1f ms "
                "(ratio %.2f); the lines alone, without order figures, %7.1f ms\n",
                label, rows, query, bare, query / bare, lines);
}

// What the picker's grid holds after a showing: each row's texts, picture,
// colours and height, for the bare side to write as they are.
struct ShownCells {
    struct Line {
        QVector<std::pair<int, QString>> texts;
        QVector<std::pair<int, QColor>> colours;
        QPixmap picture;
        int height = 0;
    };
    QVector<Line> lines;
};

ShownCells shownCells(const GridEntry &grid)
{
    ShownCells shown;
    for (int row = 1; row < grid.Rows(); ++row) {
        ShownCells::Line &line = shown.lines.emplace_back();
        for (int col = 0; col < grid.Cols(); ++col) {
            if (!grid.TextMatrix(row, col).isEmpty())
                line.texts.append({col, grid.TextMatrix(row, col)});
            if (grid.cellBackColor(row, col).isValid())
                line.colours.append({col, grid.cellBackColor(row, col)});
        }
        line.picture = grid.cellPicture(row, frmListRIV::ColPicture);
        line.height = grid.RowHeight(row);
    }
    return shown;
}

// The least writing of the same cells: a plain line grid of the same
// columns with Redraw off, each cell that holds something written once,
// the rows' own heights set.
void writeBare(GridEntry &grid, const ShownCells &cells)
{
    grid.setRedraw(false);
    grid.setRows(1);
    grid.setRows(1 + int(cells.lines.size()));
    const int standard = grid.RowHeight(1);
    int row = 1;
    for (const ShownCells::Line &line : cells.lines) {
        for (const auto &[col, text] : line.texts)
            grid.setTextMatrix(row, col, text);
        for (const auto &[col, colour] : line.colours)
            grid.setCellBackColor(row, col, colour);
        if (!line.picture.isNull())
            grid.setCellPicture(row, frmListRIV::ColPicture, line.picture);
        if (line.height != standard)
            grid.setRowHeight(row, line.height);
        ++row;
    }
    grid.setRedraw(true);
}

void benchPicker(const char *label, Db &db)
{
    testdb::createUser(db, QStringLiteral("BENCH"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("BENCH USER"));
    if (!signedin::signIn(db, QStringLiteral("BENCH"), QStringLiteral("pw")))
        throw AppError(0, "bench", "The bench user could not sign in.");
    auto *picker = static_cast<frmListRIV *>(inv::form(QStringLiteral("frmListRIV")));
    picker->LocationID = QStringLiteral("101");
    picker->SupplierID = testbench::PickerSupplier;
    picker->EP = false;
    picker->ensureLoaded();
    picker->show();
    if (!QTest::qWaitForWindowExposed(picker))
        throw AppError(0, "bench", "The picker was not shown.");
    const QString rec = QString::number(testbench::PickerRequisition);
    auto show = [&] {
        picker->LoadDetails(rec);
        picker->lines()->viewport()->repaint();
    };
    int brandRows = 0;
    auto statements = [&] {
        const Rows lines = callProcedure(modInventory::Conn(), QStringLiteral("sp_Inv_List_RIV_Details"),
                                         {rec, testbench::PickerSupplier, QStringLiteral("101")});
        QStringList generics;
        QSet<QString> asked;
        for (const Row &l : lines) {
            const QString generic = l.text(QStringLiteral("GenericID"));
            if (!asked.contains(generic)) {
                asked.insert(generic);
                generics << generic;
            }
        }
        const requisitions::BrandsStatement brands =
                requisitions::brandsStatement(generics, QStringLiteral("101"), testbench::PickerSupplier, false);
        brandRows = int(modInventory::Conn().query(brands.sql, brands.args).size());
    };
    show();
    const ShownCells cells = shownCells(*picker->lines());
    GridEntry bareGrid;
    bareGrid.setCols(picker->lines()->Cols());
    auto bare = [&] {
        statements();
        writeBare(bareGrid, cells);
    };
    // Taken in turns, so that a change of the machine's load meets both.
    QVector<double> shownTimes, statementTimes, bareTimes;
    for (int round = 0; round < 15; ++round) {
        testbench::inTurn(round, [&] { shownTimes << testbench::timedMs(show); },
                          [&] { bareTimes << testbench::timedMs(bare); });
        statementTimes << testbench::timedMs(statements);
    }
    const double drawn = testbench::barePaintMs(*picker->lines());
    const double shown = testbench::median(shownTimes), read = testbench::median(statementTimes),
                 least = testbench::median(bareTimes) + drawn;
    const int gridRows = picker->lines()->Rows() - 1;
    if (gridRows != 550 || brandRows != 500 || bareGrid.Rows() != picker->lines()->Rows())
        throw AppError(0, "bench", QStringLiteral("The picker showed %1 rows, not 550 (%2 brands read, not 500).")
                                       .arg(gridRows)
                                       .arg(brandRows));
    std::printf("%-10s picker, a requisition of 500 lines under 50 generics (%d rows): shown in %7.1f ms; its "
                "statements read whole and the same cells written bare and drawn %7.1f ms (ratio %.2f; the "
                "statements alone %.1f ms, the drawing %.1f ms)\n",
                label, gridRows, shown, least, shown / least, read, drawn);
    signedin::signOut();
}

}  // namespace

const char *const Usage =
    "bench_requisitionpicker [--documents N] [--only sqlite|postgres]\n"
    "  The requisition query and the requisition-line picker at size, on the\n"
    "  document set (50,000 requisitions and orders of 10 lines at location\n"
    "  \"101\"): sp_Inv_PRQuery over the location's month of June 2025 beside the\n"
    "  best plan for its rows run bare and the same lines read without their\n"
    "  order figures, and the picker's lines of a\n"
    "  requisition of 500 lines under 50 generics filled into its grid and\n"
    "  painted, beside its statements (the lines, and the brands of all its\n"
    "  generics in one statement) read whole. SQLite always; PostgreSQL too when\n"
    "  INVENTORY_TEST_PG names a server.\n";

int main(int argc, char **argv)
{
    if (testbench::helpAsked(argc, argv, Usage))
        return 0;
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    testbench::DocumentSet set;
    const int at = int(args.indexOf("--documents"));
    if (at > 0)
        set.documents = args.value(at + 1).toInt();
    try {
        testdb::forEachBenchEngine([&](const char *label, const ConnectionSpec &spec) {
            Db db = Db::open(spec);
            upgradeSchema(db);
            QElapsedTimer made;
            made.start();
            set.create(db);
            testbench::addPickerRequisition(db);
            std::printf("%-10s %d requisitions and orders of %d lines made in %.1f s\n", label, set.documents,
                        set.linesPerDocument, made.elapsed() / 1000.0);
            std::fflush(stdout);
            benchQuery(label, db);
            benchPicker(label, db);
        });
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
