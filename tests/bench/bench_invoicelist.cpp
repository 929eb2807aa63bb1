// The supplier document picker over a supplier's 20,000 posted documents
// (and 2,000 returns) on the shared data set, by receiving reports ("PU")
// and by invoices and returns ("RS"): the time from the opening to its
// first rows read (the documents' first batch and the lines of the first
// one) and on to both grids painted, beside the least plan for the same
// rows (FirstRowsTiming in common/benchpaint.h): the picker's own two
// statements, the documents' first batch (FirstBatch: their statement with
// LIMIT, read through sqlite3 or libpq) and the first document's lines
// (BareRead), and the cells of both grids drawn bare (barePaintMs). No
// plan reads these rows for less: the statements are the picker's own,
// the batch is what its list reads before it shows, and either engine
// walks the supplier's documents newest first by ix_tbInvRRHeader_SupplierDate
// (or, for receiving reports alone, ix_tbInvRRHeader_PostedDate) and
// stops at the batch, each amount summed by its record's index as its row
// is read, so no engine sorts or reads the other 19,000 (EXPLAIN ANALYZE
// on both engines). Target: within 1.5x.
// Measured at --lines 250000 (medians of 7, three runs, load 6-16 on 8
// cores): PostgreSQL first rows read 7-10 ms against 6-7 ms bare (ratio
// 1.1-1.6; 31-48 ms before the list statement was one walk of the index),
// SQLite 4.8-7.6 ms against 3.0-4.7 ms (1.6); shown against the batch and
// its cells drawn bare 1.5-2.2 on both. What stays above the target is the
// grids' own work, not the plan: SQLite makes each of the batch's rows into
// the grid's lines as it reads them, and the first paint of both grids
// takes 2-4 ms against 0.2-0.3 ms of their cells drawn bare.
// Taken apart (callgrind, instructions, the window's first paint after the
// load, which the display then shows; quiet, SQLite, 2026-12-17): 6.5
// million, of which the grids' 258 cells 2.6 million (some 10,000 a cell:
// laying out its text 3,000, drawing its glyphs 4,300, its look 1,300,
// which is how Qt draws any cell's text in a style), the two grids'
// headers 1.0 million, and the window's frames, group boxes and buttons
// 1.9 million (the same when the window alone is painted again). The
// bare side draws the cell texts alone into an image, the texts read
// before its clock starts, the same texts seven times. The grids' viewports
// painted again take 0.40 ms against those 0.22 ms; their first paint
// after a load about twice that (new texts laid out and their glyphs
// drawn for the first time), so what is left is Qt's own text drawing and
// the window around the lists, not a plan of this program.
//   bench_invoicelist [--lines N] [--keep FOLDER]

#include "app/modInventory.h"
#include "common/bareread.h"
#include "common/benchdata.h"
#include "common/benchpaint.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "platform/kit/listgrid.h"
#include "receiving/frmInvoiceList.h"
#include "receiving/invoicelists.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>

using namespace inv;

namespace {

const char *Usage = "bench_invoicelist [--lines N] [--keep FOLDER]\n"
                    "  the document picker over a supplier's 20,000 posted documents: its first rows read and shown,\n"
                    "  beside its statements' first batch read through the client library and its cells drawn bare\n";

void run(const char *label, Db &db, const testbench::BenchData &data)
{
    testbench::addSupplierInvoices(db, data);
    if (!db.queryRow(QStringLiteral("SELECT 1 AS Found FROM Password.tbPasswordMain WHERE EmployeeId = 'BENCH'")).has(QStringLiteral("Found")))
        testdb::createUser(db, QStringLiteral("BENCH"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("BENCH USER"));
    if (!signedin::signIn(db, QStringLiteral("BENCH"), QStringLiteral("pw")))
        throw AppError(0, "bench", "The bench user could not sign in.");
    const QString supplier = QStringLiteral("S2001"), location = testbench::BenchData::locationId(0);
    frmInvoiceList picker;
    auto *documents = picker.findChild<ListGrid *>(QStringLiteral("flexMSHInvoice"));
    auto *lines = picker.findChild<ListGrid *>(QStringLiteral("flexInvDetails"));
    for (const char *kind : {"PU", "RS"}) {
        const QString summaryCode = QString::fromLatin1(kind);
        const receiving::InvoiceStatement list = receiving::invoiceList(modInventory::Conn(), {supplier, location, {}, summaryCode, {}, {}, {}});
        testbench::FirstBatch bareList(modInventory::Conn(), list.sql, ListGridModel::Batch);
        testbench::BareRead bareLines(modInventory::Conn());
        QString first;
        QVector<double> read, shown, bare;
        for (int round = 0; round < 7; ++round) {
            picker.show();
            if (!QTest::qWaitForWindowExposed(&picker))
                throw AppError(0, "bench", "The picker was not shown.");
            picker.SupplierID = supplier;
            picker.LocationID = location;
            picker.InvoiceNum.clear();
            picker.SummaryCode = summaryCode;
            QElapsedTimer clock;
            clock.start();
            picker.ensureLoaded();
            read << clock.nsecsElapsed() / 1e6;
            documents->viewport()->repaint();
            lines->viewport()->repaint();
            shown << clock.nsecsElapsed() / 1e6;
            first = documents->text(1, 0);
            if (documents->model()->rowCount() != ListGridModel::Batch || lines->model()->rowCount() < 1)
                throw AppError(0, "bench", "The picker did not show a batch of documents and the first one's lines.");
            // The bare side: the documents' first batch, then the lines of
            // the first of them, its number taken from the batch.
            clock.restart();
            bareList.run(list.args);
            const receiving::InvoiceStatement firstLines = receiving::invoiceLines(modInventory::Conn(), supplier, location, first, summaryCode);
            bareLines.run(firstLines.sql, firstLines.args);
            bare << clock.nsecsElapsed() / 1e6;
            if (bareList.rowsRead() != ListGridModel::Batch)
                throw AppError(0, "bench", "The bare side did not read a batch of documents.");
            if (round < 6)
                picker.accept();
        }
        testbench::FirstRowsTiming t;
        t.read = testbench::median(read);
        t.shown = testbench::median(shown);
        t.bare = testbench::median(bare);
        t.drawn = testbench::barePaintMs(*documents) + testbench::barePaintMs(*lines);
        picker.accept();
        std::printf("%s: picker over 20,000 documents, kind %s (first %s): %s\n", label, kind, qPrintable(first),
                    qPrintable(testbench::firstRowsFigures(t)));
        std::fflush(stdout);
    }
    signedin::signOut();
}

}  // namespace

int main(int argc, char **argv)
{
    if (testbench::helpAsked(argc, argv, Usage, true))
        return 0;
    QApplication app(argc, argv);
    return testbench::runOnBenchData(argc, argv, run);
}
