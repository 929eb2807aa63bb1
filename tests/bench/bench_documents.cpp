// The document designs at size: the list over 50,000 requisition headers
// of one user (from the statement to the first rows painted, beside the
// first batch of the statement read bare (testbench::FirstBatch): the
// least any list showing its first rows can do; the load, before the
// paint, within 1.5x of it; the paint is a cost of its own, a few ms;
// medians of 41 rounds for a list under 5 ms, testbench::roundsFor),
// 1,000 lines typed into the line grid (the last hundred against the
// first hundred: a growth check, each hundred against the first in the
// same run, with no bare side: typing a line is a user's pace, and what
// it must not do is cost more as the grid grows), and 1,000 lines of 33
// cells written with Redraw off and painted, beside the same texts written
// into a plain grid (a vector of strings) and the cells shown drawn bare
// (the least any program does to show them; target within 1.5x).
// SQLite always; PostgreSQL too when INVENTORY_TEST_PG names a server.
//   bench_documents [--documents N]
//   bench_documents --show     the test screen's list and entry, for a look

#include "app/modInventory.h"
#include "common/bareread.h"
#include "common/benchdata.h"
#include "common/benchpaint.h"
#include "common/documentscreen.h"
#include "common/gridtyping.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "platform/db/schema.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/listgrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <cstdio>

using namespace inv;

namespace {

const QString ListStatementSql = QStringLiteral(
    "SELECT '' AS Marker, RecordNumber, LocationID, RIVNumber, RIVDate, Requisitioner, Purpose, "
    "CASE WHEN isEP = 0 THEN 'A' ELSE 'B' END AS RIVStatus FROM tbInvRIVHeader WHERE UserID = ? "
    "ORDER BY RecordNumber DESC");

DocumentListSpec requisitionList(const QString &user)
{
    DocumentListSpec spec = documentscreen::listSpec();
    spec.statement = [user](const ListState &) { return ListStatement{ListStatementSql, {user}}; };
    spec.formatString = "  |<Rec. # |<LocationID |<RIV # |<RIV Date |<Requisitioner |<Purpose |<Status";
    spec.widths = {350, 0, 1200, 1500, 1800, 1500, 2500, 0};
    spec.colourColumn = 7;
    return spec;
}

void benchList(const char *label, Db &db, const testbench::DocumentSet &set)
{
    testdb::createUser(db, set.userId, "pw", "4", "BENCH USER");
    if (!signedin::signIn(db, set.userId, "pw"))
        throw AppError(0, "bench", "The bench user could not sign in.");
    DocumentList list(requisitionList(set.userId));
    list.resize(1000, 700);
    list.ensureLoaded();
    list.show();
    if (!QTest::qWaitForWindowExposed(&list))
        throw AppError(0, "bench", "The list was not shown.");
    QVector<double> loaded, shown, bare;
    testbench::FirstBatch first(db, ListStatementSql, ListGridModel::Batch);
    const int rounds = testbench::roundsFor(first.run({set.userId}), 7);
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        list.loadList();
        loaded << clock.nsecsElapsed() / 1e6;
        list.grid()->viewport()->repaint();
        shown << clock.nsecsElapsed() / 1e6;
        bare << first.run({set.userId});
    }
    const double l = testbench::median(loaded), b = testbench::median(bare);
    std::printf("%-10s list of %d requisitions: loaded in %6.1f ms, bare statement and first %d rows read %6.1f ms "
                "(ratio %.2f); first rows shown in %6.1f ms\n",
                label, list.grid()->rows() - 1, l, int(ListGridModel::Batch), b, l / b, testbench::median(shown));
    signedin::signOut();
}

// One round: the time of each hundred lines typed.
QVector<double> typeThousandLines()
{
    DocumentEntry entry(documentscreen::entrySpec());
    entry.resize(900, 600);
    entry.show();
    if (!QTest::qWaitForWindowExposed(&entry))
        throw AppError(0, "bench", "The entry was not shown.");
    GridEntry *g = entry.grid();
    QVector<double> hundreds;
    QElapsedTimer clock;
    clock.start();
    for (int line = 1; line <= 1000; ++line) {
        gridtyping::typeIntoCell(g, line, 0, QString("C%1").arg(line));
        gridtyping::typeIntoCell(g, line, 2, QString::number(line % 97 + 1));
        gridtyping::typeIntoCell(g, line, 3, "12.5");
        if (line % 100 == 0) {
            hundreds << clock.nsecsElapsed() / 1e6;
            clock.restart();
        }
    }
    if (g->Rows() != 1002 || g->TextMatrix(1000, 0) != "C1000")
        throw AppError(0, "bench", "The typed lines did not arrive.");
    return hundreds;
}

void benchTyping(const char *label)
{
    QVector<double> first, last;
    QVector<QVector<double>> rounds;
    for (int round = 0; round < 5; ++round) {
        rounds << typeThousandLines();
        first << rounds.last().first();
        last << rounds.last().last();
    }
    QStringList medians;
    for (int h = 0; h < 10; ++h) {
        QVector<double> times;
        for (const QVector<double> &r : rounds)
            times << r[h];
        medians << QString::number(testbench::median(times), 'f', 1);
    }
    const double f = testbench::median(first), l = testbench::median(last);
    std::printf("%-10s 1,000 lines typed (medians of 5 rounds): first hundred %6.1f ms, last hundred %6.1f ms "
                "(ratio %.2f); each hundred: %s ms\n", label, f, l, l / f, qPrintable(medians.join(", ")));
}

// The grid's writes with Redraw off, beside the least any program does to
// show the same cells: their texts written into a plain grid (one QString
// per cell in a vector, made as the grid's are) and the cells the grid
// shows drawn bare (barePaintMs, common/benchpaint.h). Target within 1.5x.
// Taken apart (a quiet machine, medians of 7): the grid wrote its cells in
// 4.6 ms and painted them in 7.4 ms, against 2.1 ms written plain and
// 2.0 ms drawn bare (ratio 2.95). The paint was the style's item painting,
// which lays each cell's text out three times or more: the grid now paints
// its cells as the lists do (platform/kit/cellpainter.h), 3.5 ms, and the
// line list grows geometrically where it was copied whole at each line
// added: 8.1 against 4.1 ms (ratio 1.96). What stays above 1.5x is the
// item view's: of the paint, 1.0 ms is the view's own frame, heading, grid
// lines and backgrounds with no cell drawn at all; of the writes, 1.1 ms
// is the view told of each line added, and the rest a cell's colour and
// picture kept beside its text. The lines added with Redraw off could be
// told at once when it comes back on, but until then a screen that moves
// to one of them, sizes or hides it would find no such row in the view:
// not done for a millisecond a thousand lines.
void benchRedrawOff(const char *label)
{
    GridEntry g;
    g.resize(900, 600);
    g.setCols(33);
    g.show();
    if (!QTest::qWaitForWindowExposed(&g))
        throw AppError(0, "bench", "The grid was not shown.");
    QVector<double> times, written;
    for (int round = 0; round < 7; ++round) {
        g.setRows(2);
        QElapsedTimer clock;
        clock.start();
        g.setRedraw(false);
        for (int line = 1; line <= 1000; ++line) {
            for (int col = 0; col < 33; ++col)
                g.setTextMatrix(line, col, QString::number(line * 33 + col));
            g.setRows(g.Rows() + 1);
        }
        g.setRedraw(true);
        g.viewport()->repaint();
        times << clock.nsecsElapsed() / 1e6;

        clock.restart();
        QVector<QString> plain(1001 * 33);
        for (int line = 1; line <= 1000; ++line)
            for (int col = 0; col < 33; ++col)
                plain[line * 33 + col] = QString::number(line * 33 + col);
        written << clock.nsecsElapsed() / 1e6;
        if (plain.last() != g.TextMatrix(1000, 32))
            throw AppError(0, "bench", "The plain grid does not hold the grid's cells.");
    }
    const double t = testbench::median(times), bare = testbench::median(written) + testbench::barePaintMs(g);
    std::printf("%-10s 1,000 lines of 33 cells written with Redraw off and painted: %6.1f ms; "
                "written into a plain grid and drawn bare %6.1f ms (ratio %.2f)\n",
                label, t, bare, t / bare);
}

// The test screen over a few documents, shown until closed.
int show()
{
    const ConnectionSpec spec = testdb::freshSpec("sqlite");
    Db db = Db::open(spec);
    upgradeSchema(db);
    testdb::createUser(db, "ADMIN", "admin123", "00", "ADMINISTRATOR");
    if (!signedin::signIn(db, "ADMIN", "admin123"))
        return 1;
    documentscreen::createTables(modInventory::Conn());
    documentscreen::addDocument(modInventory::Conn(), 1, "DOC00001", "A", 3);
    documentscreen::addDocument(modInventory::Conn(), 2, "DOC00002", "B", 2);
    documentscreen::addDocument(modInventory::Conn(), 3, "DOC00003", "A", 4);
    DocumentEntry *entry = nullptr;
    DocumentListSpec listSpec = documentscreen::listSpec();
    listSpec.editDocument = [&](DocumentList &l) {
        entry = new DocumentEntry(documentscreen::entrySpec());
        entry->setRecordNumber(l.recordNumber());
        entry->ensureLoaded();
        GridEntry *g = entry->grid();
        for (int r = 1; r < g->Rows() - 1; ++r) {
            g->setRow(r);
            g->setCol(0);
            g->setCellPicture(r % 2 ? GridEntry::tickedBoxPicture() : GridEntry::boxPicture());
        }
        g->setRow(1);
        entry->exec();
        delete entry;
    };
    DocumentList list(listSpec);
    list.ensureLoaded();
    list.move(20, 20);
    list.show();
    list.loadList();
    return qApp->exec();
}

}  // namespace

const char *const Usage =
    "bench_documents [--documents N] [--only sqlite|postgres]\nbench_documents --show\n  the requisition list of one user, typing into the line grid and writing its cells at size;\n  --show shows the test screen for a look\nPostgreSQL is measured when INVENTORY_TEST_PG names a server.\n";

int main(int argc, char **argv)
{
    if (testbench::helpAsked(argc, argv, Usage))
        return 0;
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.contains("--show"))
        return show();
    testbench::DocumentSet set;
    const int at = int(args.indexOf("--documents"));
    if (at > 0)
        set.documents = args.value(at + 1).toInt();
    try {
        benchTyping("grid");
        benchRedrawOff("grid");
        testdb::forEachBenchEngine([&](const char *label, const ConnectionSpec &spec) {
            Db db = Db::open(spec);
            upgradeSchema(db);
            QElapsedTimer made;
            made.start();
            set.create(db);
            std::printf("%-10s %d requisitions and %d orders of %d lines made in %.1f s\n", label, set.documents,
                        set.documents, set.linesPerDocument, made.elapsed() / 1000.0);
            std::fflush(stdout);
            benchList(label, db, set);
        });
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
