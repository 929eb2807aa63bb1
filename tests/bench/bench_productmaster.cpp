// The product master list showing its first rows: LoadProductList (the
// listing procedure and the grid bound: its first rows read, then painted)
// over the 20,000 products of the benchmark data set, in both sorts, with
// and without a search, against the first batch of the listing statement
// read straight through the client library (the least any list can do,
// testbench::FirstBatch) and its cells drawn bare (FirstRowsTiming in
// common/benchpaint.h); medians of seven runs (41 for a list that
// reads in under 5 ms: testbench::roundsFor). Painted, most of the grid's
// time goes to shaping each cell's text once and drawing its glyphs, as the
// bare drawing does; the rest is what the table view does for each cell
// before the grid's cell painter (a copy of its style option and the
// style's row panel), the numbers formatted as the columns show them (read
// before the clock on the bare side), the current cell's frame and the
// scroll area around the cells (frame, heading row, scroll bars from their
// kept pictures), which the bare side does not draw. On PostgreSQL the
// figure above 1.5 is the first rows read (the statement on the list
// reader), not the painting: a search's first rows 1.6 to 2.4 ms against
// the bare batch's 0.65 to 0.85 (on SQLite 0.25 to 0.33 against 0.20 to
// 0.23). The list plans its cursor for each search's text, so that a name
// prefix can use ix_tbInvMaster_ItemName; the bare statement, run again
// prepared, soon gets the server's generic plan and skips the planning,
// which EXPLAIN ANALYZE shows as long as the statement's own work here.
// The generic plan reads every product: at 20,000 products (the small
// set's copied twenty times, in psql, the machine busy) a search planned
// for its text took 5.0 to 6.6 ms and the generic plan 7.5 to 10.4 ms, so
// the list's choice is the lesser at a hospital's size; only the small
// set's 1,000 products (--lines 250000) favour the bare side. The whole
// list by code (no search text) reads 1.2 to 1.8 on PostgreSQL across the
// quiet tables (4.7 against 3.1 ms in the last): its cursor too is
// planned at each opening, where the bare statement keeps its plan.
//   bench_productmaster [--lines N] [--keep FOLDER] [--only sqlite|postgres]

#include "common/bareread.h"
#include "common/benchdata.h"
#include "common/benchpaint.h"
#include "common/signedin.h"
#include "platform/forms/form.h"
#include "platform/kit/listgrid.h"
#include "platform/procedures/procedures.h"
#include "products/frmBuildProduct.h"
#include "products/itemmasterlist.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <cstdio>

using namespace inv;

namespace {

void bench(const char *label, Db &db, const testbench::BenchData &)
{
    // A kept data set has the test user from an earlier run.
    if (!signedin::signIn(db, QStringLiteral("U1"), QStringLiteral("pw")) && !signedin::signInTestUser(db)) {
        std::printf("%s: sign-in failed\n", label);
        return;
    }
    auto *form = static_cast<frmBuildProduct *>(inv::form(QStringLiteral("frmBuildProduct")));
    form->ActiveConnection = &db;
    inv::openForm(form, inv::ShowAs::Separate);
    if (!QTest::qWaitForWindowExposed(form)) {
        std::printf("%s: the product master was not shown\n", label);
        return;
    }
    auto *grid = form->findChild<ListGrid *>(QStringLiteral("grdListing"));
    auto *search = form->findChild<QLineEdit *>(QStringLiteral("txtSearch"));
    struct Case {
        const char *name;
        bool byCode;
        const char *text;
    };
    const Case cases[] = {{"by name, all", false, ""}, {"by code, all", true, ""},
                          {"by name, search ITEM 1", false, "ITEM 1"}, {"by code, search ITEM 1", true, "ITEM 1"}};
    std::printf("%s: %lld products\n", label, db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvMaster")).toLongLong());
    for (const Case &c : cases) {
        form->findChild<QRadioButton *>(c.byCode ? QStringLiteral("optSorting_0") : QStringLiteral("optSorting_1"))
            ->setChecked(true);
        QVector<double> read, screen, bare;
        int rows = 0;
        // The least any list can do: the first batch of the listing
        // statement read straight through the client library, prepared
        // once, as the list keeps its statement prepared.
        const auto q = products::itemMasterListQuery(false, c.byCode, false, QString::fromLatin1(c.text));
        testbench::FirstBatch first(db, q.sql, ListGridModel::Batch);
        const int rounds = testbench::roundsFor(first.run(q.args), 7);
        for (int run = 0; run < rounds; ++run) {
            QCoreApplication::processEvents();  // idle between two searches, as a user's program is
            QElapsedTimer t;
            t.start();
            first.run(q.args);
            bare << t.nsecsElapsed() / 1e6;
            search->setText(QString::fromLatin1(c.text));
            t.restart();
            QTest::keyClick(search, Qt::Key_Return);
            read << t.nsecsElapsed() / 1e6;
            grid->viewport()->repaint();
            screen << t.nsecsElapsed() / 1e6;
        }
        rows = grid->rows() - 1;  // reads the list to its end
        testbench::FirstRowsTiming f;
        f.read = testbench::median(read), f.shown = testbench::median(screen), f.bare = testbench::median(bare);
        f.drawn = testbench::barePaintMs(*grid);
        std::printf("  %-24s %6d rows: %s\n", c.name, rows, qPrintable(testbench::firstRowsFigures(f)));
    }
    form->close();
    signedin::signOut();
}

}  // namespace

const char *const Usage =
    "bench_productmaster [--lines N] [--keep FOLDER] [--only sqlite|postgres]\n  the product master list to its first rows against the bare listing procedure\n";

int main(int argc, char **argv)
{
    if (testbench::helpAsked(argc, argv, Usage, true))
        return 0;
    QApplication app(argc, argv);
    return testbench::runOnBenchData(argc, argv, bench);
}
