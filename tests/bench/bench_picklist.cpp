// The product search showing its first rows: from the dialog's load (the
// search it runs) to the first rows painted, medians of 15 runs, over a
// generated product master of 20,000 active products (and a tenth as many
// inactive ones), all kept at one location. SQLite always; PostgreSQL too
// when INVENTORY_TEST_PG names a server. The search (the load up to its rows
// in the list, before the paint) is set against the least its statement
// costs: the first batch of the dialog's own search statement (the rows the
// list shows first, LIMIT-ed, so that neither engine plans for the rest),
// read straight through the client library (testbench::FirstBatch: sqlite3
// on the program's own connection, libpq on one of its own, prepared once
// as a user's repeated search finds the program's statement prepared; every
// value read as text, none converted) (target: within 1.5x). The paint is a
// cost of its own, from 0.2 ms for one row to 3-4 ms for a screenful. The
// statement reads the case-blind name index for a prefix, the name order's
// index with no pattern for a blank text (every named product), and the
// key for a code (with no ORDER BY: one row at most), the best plans either
// engine has for them; the bare side reads the same statement.
//
// The bare statement is timed twice: 15 runs in a row, and one run in
// each round just after the dialog is shown, as the load runs it (the
// program has waited for the window, its memory is out of the caches).
// The load's search is the first work after the window was shown, so its
// ratio to the bare side run in a row is mostly the caches: the same
// search run again in the open dialog is within 1.2x of the bare side run
// in a row for 1,000 rows (SQLite 1.19 / 0.98 ms, load 20), and the load's
// search within 1.2-1.3x of the bare side run as the load. Small searches
// differ most: one row on SQLite takes 10-15 us in a row, 60-150 us run as
// the load (load 20-35), and the load's search 0.1-0.4 ms. A search whose
// columns are those shown (every search of an opening after the first)
// replaces the list's rows in place instead of resetting the view, and puts
// the current cell at the start without the view laying its rows out
// before the paint (the paint lays them out once); SQLite's rows are copied
// into their batch with one allocation a row. The statement is prepared
// once, its text made once, and a code is told from a name without the
// number expression. Where a one-row load search goes (instructions counted
// with callgrind, one load of a late round, SQLite): 144,000 before the
// in-place rows and current cell, 88,000 after; of these the statement
// itself about 21,000 (as the bare side), the form's load clearing the
// focus it left (the search box's focus-out) about 23,000, the stream's
// set-up (the prepared statement found by its text, its column names made,
// its values bound) about 12,000, the model's rows and the view's signals
// about 12,000, the rest the dialog's boxes. So a one-row search cannot
// come within 1.5x of a 10 us statement: its floor is about 4x of the
// statement's instructions, 0.04-0.05 ms on a quiet machine (the same
// 5x-10x of the bare side run in a row measured under load 30-50), near 2-3x
// of it run as the load. On PostgreSQL a search by code is planned once; a list read
// through a cursor is planned at each search (a cursor's declaration is
// planned when it runs: 0.15-0.25 ms on the server, of a 3-5 ms search of
// every product), while the bare side's blank statement, with no values,
// keeps its one plan.
//   bench_picklist [--products N]

#include "app/frmItemLookup.h"
#include "app/modInventory.h"
#include "common/signedin.h"
#include "common/bareread.h"
#include "common/benchdata.h"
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

const char *Stems[] = {"AMOXICILLIN", "PARACETAMOL", "CEFUROXIME", "METRONIDAZOLE", "Losartan", "AMLODIPINE",
                       "omeprazole", "SALBUTAMOL", "GAUZE", "SYRINGE", "CATHETER", "DEXTROSE", "Ibuprofen",
                       "METFORMIN", "CIPROFLOXACIN", "ASPIRIN", "INSULIN", "Cotton Balls", "GLOVES", "HEPARIN"};
const char *Forms[] = {"TAB", "CAP", "SYR", "AMP", "VIAL", "PC", "BOX", "SACHET"};

// `count` active products and count / 10 inactive ones, each kept at
// location 19 (active there when active in the master).
void seed(Db &db, int count)
{
    Transaction tx(db);
    for (int s = 1; s <= 40; ++s)
        db.exec(QStringLiteral("INSERT INTO tbInvSupplier (SupplierID, SupplierName, Status) VALUES (?, ?, 'A')"),
                {QStringLiteral("%1").arg(s, 4, 10, QLatin1Char('0')), QStringLiteral("SUPPLIER %1 INC.").arg(s)});
    for (int c = 1; c <= 12; ++c)
        db.exec(QStringLiteral("INSERT INTO tbInvClassification (ItemClassificationID, ItemClassificationName) "
                               "VALUES (?, ?)"),
                {QStringLiteral("C%1").arg(c), QStringLiteral("CLASS %1").arg(c)});
    const int total = count + count / 10;
    for (int start = 0; start < total; start += 400) {
        QStringList master, invent;
        Args masterArgs, inventArgs;
        for (int n = start; n < std::min(total, start + 400); ++n) {
            const int inactive = n >= count ? 1 : 0;
            const QString id = QStringLiteral("%1").arg(n + 1, 6, 10, QLatin1Char('0'));
            master << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            masterArgs << id
                       << QStringLiteral("%1 %2").arg(QLatin1String(Stems[n % 20])).arg(n / 20 + 1)
                       << QStringLiteral("%1MG %2").arg((n % 9 + 1) * 50).arg(QLatin1String(Forms[n % 8]))
                       << QStringLiteral("%1").arg(n % 40 + 1, 4, 10, QLatin1Char('0')) << 60 << 5
                       << 10.0 + n % 500 / 4.0 << (n % 5 == 0 ? 100 : 1) << QStringLiteral("C%1").arg(n % 12 + 1)
                       << inactive;
            invent << QStringLiteral("(?, ?, ?, ?, ?, ?)");
            inventArgs << QStringLiteral("19") << id << 30 << 3 << inactive << double(n % 300);
        }
        db.exec(QStringLiteral("INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, SupplierID, MarkupIn, MarkupOut, "
                               "ListCost, Packing, ItemClassificationID, ItemStatus) VALUES ")
                    + master.join(QLatin1Char(',')), masterArgs);
        db.exec(QStringLiteral("INSERT INTO tbInvent (LocationID, ItemID, Markup_In, Markup_Out, ItemStatus, OnHand) "
                               "VALUES ") + invent.join(QLatin1Char(',')), inventArgs);
    }
    tx.commit();
    db.exec(QStringLiteral("ANALYZE"));
}

double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Case {
    const char *label;
    const char *text;
    const char *location;
    bool markup;
};

constexpr int Rounds = 15;

const Case Cases[] = {
    {"every product", "", "", true},
    {"every item at a location", "", "19", true},
    {"every product, no mark-up right", "", "", false},
    {"name prefix \"amox\"", "amox", "", true},
    {"name prefix \"amox\" at a location", "amox", "19", true},
    {"name prefix \"cotton balls 1\"", "cotton balls 1", "", true},
    {"code \"012345\"", "012345", "", true},
    {"code \"012345\" at a location", "012345", "19", true},
};

// The search's statement run bare: its first batch of rows (the rows the
// list shows first) read straight through the client library, prepared
// once as the program's statement is, the lower bound for
// the search (see testbench::FirstBatch).
class BareSearch {
public:
    BareSearch(Db &db, const Case &c)
        : search(frmItemLookup::productSearch(QLatin1String(c.text), QLatin1String(c.location), c.markup)),
          first(db, search.sql, ListGridModel::Batch)
    {
    }

    double run() { return first.run(search.args); }

private:
    const PickList::Query search;
    testbench::FirstBatch first;
};

void run(const char *engine, const ConnectionSpec &spec, int products)
{
    {
        Db db = Db::open(spec);
        upgradeSchema(db);
        seed(db, products);
        testdb::createUser(db, QStringLiteral("BENCH"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("B"));
    }
    {
        Db db = Db::open(spec);
        if (!signedin::signIn(db, QStringLiteral("BENCH"), QStringLiteral("pw")))
            throw AppError(0, QStringLiteral("bench"), QStringLiteral("The bench user could not sign in."));
    }
    auto *f = static_cast<frmItemLookup *>(inv::form(QStringLiteral("frmItemLookup")));
    auto *grid = f->findChild<ListGrid *>(QStringLiteral("grdLookup"));
    f->show();
    if (!QTest::qWaitForWindowExposed(f))
        throw AppError(0, QStringLiteral("bench"), QStringLiteral("The dialog was not shown."));

    // Closes the dialog (unloading it: the next round loads again) and shows
    // it again, so that the next round's paint draws.
    const auto reopen = [f] {
        f->reject();
        f->show();
        if (!QTest::qWaitForWindowExposed(f))
            throw AppError(0, QStringLiteral("bench"), QStringLiteral("The dialog was not shown again."));
    };
    for (const Case &c : Cases) {
        modInventory::Rights.isViewMarkup = c.markup;
        BareSearch bareSearch(modInventory::Conn(), c);
        QVector<double> bare, bareInPlace, times, searched;
        for (int round = 0; round < Rounds; ++round)
            bare << bareSearch.run();
        int shown = 0;
        for (int round = 0; round < Rounds; ++round) {
            bareInPlace << bareSearch.run();  // just after the dialog was shown, as the load below
            reopen();
            f->SearchString = QLatin1String(c.text);
            f->LocationCode = QLatin1String(c.location);
            QElapsedTimer clock;
            clock.start();
            f->ensureLoaded();  // the load's search
            searched << clock.nsecsElapsed() / 1e6;
            grid->viewport()->repaint();
            times << clock.nsecsElapsed() / 1e6;
            shown = grid->rows() - grid->fixedRows();
            reopen();
        }
        std::printf("%-10s %-38s %6d rows  search %7.3f ms, bare statement %7.3f ms, ratio %.2f (run as the load: "
                    "%7.3f ms, ratio %.2f); first rows shown in %6.1f ms\n",
                    engine, c.label, shown, median(searched), median(bare), median(searched) / median(bare),
                    median(bareInPlace), median(searched) / median(bareInPlace), median(times));
    }
    signedin::signOut();
}

}  // namespace

const char *const Usage =
    "bench_picklist [--products N] [--only sqlite|postgres]\n  the product search to its first rows painted over N active products (default 20,000)\nPostgreSQL is measured when INVENTORY_TEST_PG names a server.\n";

int main(int argc, char **argv)
{
    if (testbench::helpAsked(argc, argv, Usage))
        return 0;
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = int(args.indexOf(QStringLiteral("--products")));
    const int products = at > 0 ? args.value(at + 1).toInt() : 20000;
    try {
        testdb::forEachBenchEngine([&](const char *label, const ConnectionSpec &spec) { run(label, spec, products); });
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
