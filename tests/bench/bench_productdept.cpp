// The per-location product screen on the benchmark data set, at a location
// keeping all 20,000 items: for each sort, the screen's own list refresh to
// its first row's colour, against the same statement run bare, reading the
// first screenful of rows: the least any list can do. On SQLite a
// forward-only query stepped to its 40th row; on PostgreSQL straight through
// libpq (testbench::BareRead), a cursor declared in a read transaction from
// a statement prepared once and planned for its values, and its first 40
// rows fetched, as the list opens its own: the driver's query would read all
// 20,000 rows whole before handing on the first. And a save of one row
// against its bare statements in one transaction. Medians of seven lists and of 50 saves. SQLite always;
// PostgreSQL too when INVENTORY_TEST_PG names a server.
// On PostgreSQL both sides swing from run to run, more than any gap between
// them: over the full-size quiet runs the list by code took 28.5 to 65.8 ms
// and its bare side 37.4 to 109 ms (ratios 0.26 to 1.76); two runs in a row
// straight after the last of them gave 0.76, 0.96, 1.02, 1.02 and 0.44,
// 1.17, 0.52, 0.58 for the four sorts (load 2.5 to 3).
//   bench_productdept [--only sqlite|postgres]

#include "app/modInventory.h"
#include "common/bareread.h"
#include "common/benchdata.h"
#include "common/editordriver.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "platform/db/connectionconfig.h"
#include "platform/db/schema.h"
#include "platform/db/transaction.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "products/productdept.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>

using namespace inv;
using testbench::BenchData;
using testbench::median;

namespace {

const char *SortNames[] = {"Code", "Description", "Supplier", "Class"};

// The screen at the location keeping every item, for a user who may update
// location tables; false when it did not open or list anything.
bool openScreen(Db &db, EditorDriver &screen)
{
    if (!signedin::signInTestUser(db))
        return false;
    modInventory::InventoryTypeAccess = QStringLiteral("A");
    modInventory::DefaultLocation = BenchData::fullLocationId();
    modInventory::Rights.isUpdateLocationTable = true;
    if (!screen.open(db))
        return false;
    screen.child<QComboBox>(QStringLiteral("cboLocation"))->setCurrentText(QStringLiteral("MAIN PHARMACY"));
    return screen.grid()->gridModel()->rowCount() > 0;
}

// The screen's own list refresh in the given sort, timed to the first row's
// colour: what the user waits for.
double timeList(EditorDriver &screen, int sort)
{
    screen.option(QStringLiteral("optSorting_%1").arg(sort))->click();
    QVector<double> first;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer t;
        t.start();
        screen.form->RefreshList();
        (void)screen.grid()->cellBackColor(1, 0);
        first << t.nsecsElapsed() / 1e6;
    }
    return median(first);
}

// The same statement bare: prepared once, run, its first 40 rows read.
double timeBare(Db &db, const QString &sql, const Args &args)
{
    if (db.engine() == Engine::PostgreSQL) {
        testbench::BareRead bare(db);
        const QString declare = QStringLiteral("DECLARE bare_list NO SCROLL CURSOR FOR ") + sql;
        QVector<double> first;
        for (int run = 0; run < 7; ++run) {
            QElapsedTimer t;
            t.start();
            bare.exec("BEGIN ISOLATION LEVEL READ COMMITTED");
            bare.run(declare, args);
            bare.run(QStringLiteral("FETCH 40 FROM bare_list"));
            bare.exec("COMMIT");
            first << t.nsecsElapsed() / 1e6;
        }
        return median(first);
    }
    QSqlQuery q(db.handle());
    q.setForwardOnly(true);
    q.prepare(db.expand(sql));
    QVector<double> first;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < args.size(); ++i)
            q.bindValue(i, args.at(i));
        q.exec();
        for (int row = 0; row < 40 && q.next(); ++row)
            for (int c = 0; c < 14; ++c)
                (void)q.value(c);
        q.finish();
        first << t.nsecsElapsed() / 1e6;
    }
    return median(first);
}

products::InventEntry entry(int n)
{
    products::InventEntry e;
    e.LocationID = BenchData::fullLocationId();
    e.ItemID = BenchData::itemId(n);
    e.ListCost = 50;
    e.Packing = 10;
    e.AverageCost = 12.5;
    e.MarkupIn = 20 + n % 7;
    e.MarkupOut = 30;
    e.PriceIn = 15 + n % 7;
    e.PriceOut = 16.25;
    e.MinStockLevel = 5;
    e.AveConsumption = 2.5;
    e.UserID = QStringLiteral("BENCH");
    return e;
}

// The save's own statements, written out bare in one transaction.
void bareSave(Db &db, const products::InventEntry &e)
{
    runInTransaction(db, [&] {
        db.queryRow(QStringLiteral("SELECT FixedPrice, FixedCharge, FixedEmp FROM tbInvMaster WHERE ItemID = ?"), {e.ItemID});
        db.queryRow(QStringLiteral("SELECT ItemID FROM tbInvent WHERE LocationID = ? AND ItemID = ?"), {e.LocationID, e.ItemID});
        db.queryRow(QStringLiteral("SELECT SellingPriceIn, SellingPriceOut FROM tbInvent WHERE ItemID = ? AND LocationID = ?"),
                    {e.ItemID, e.LocationID});
        db.exec(QStringLiteral("INSERT INTO tbInvChangePrice (ChangeDate, UserID, Source, PriceKind, LocationID, ItemID, "
                               "ListCost, Packing, AverageCost, MarkupIn, MarkupOut, OldPriceIn, NewPriceIn, OldPriceOut, "
                               "NewPriceOut) VALUES ({now}, ?, 'L', 'B', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {e.UserID, e.LocationID, e.ItemID, e.ListCost, 10, e.AverageCost, e.MarkupIn, e.MarkupOut, 0.0, e.PriceIn,
                 0.0, e.PriceOut});
        db.exec(QStringLiteral("UPDATE tbInvent SET Markup_In = ?, Markup_Out = ?, SellingPriceIn = ?, SellingPriceOut = ?, "
                               "FixedPrice = ?, FixedCharge = ?, FixedEmp = ?, AverageCost = ?, MinStockLevel = ?, "
                               "AveConsumption = ?, ItemStatus = ?, GLCode = ?, isFloor = ?, isCeiling = ?, Floor = ?, "
                               "Ceiling = ?, isADSStock = ?, ADSStock = ?, TransCode = ?, isConvenience = ?, WithVAT = ? "
                               "WHERE LocationID = ? AND ItemID = ?"),
                {e.MarkupIn, e.MarkupOut, e.PriceIn, e.PriceOut, 0.0, 0.0, 0.0, e.AverageCost, e.MinStockLevel,
                 e.AveConsumption, 0, QString(), 0, 0, 0.0, 0.0, 0, 0.0, QString(), 0, 0, e.LocationID, e.ItemID});
        db.exec(QStringLiteral("DELETE FROM tbInvUpdatePrice WHERE ItemID = ? AND LocationID = ?"), {e.ItemID, e.LocationID});
        db.exec(QStringLiteral("INSERT INTO tbInvUpdatePrice (UserID, LocationID, ItemID, UpdateType) VALUES (?, ?, ?, 'Y')"),
                {e.UserID, e.LocationID, e.ItemID});
    });
}

void bench(const char *label, Db &db, const BenchData &data)
{
    data.addFullLocation(db);
    const int rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvent WHERE LocationID = ?"),
                               {BenchData::fullLocationId()}).toInt();
    std::printf("%s: location %s keeps %d items\n", label, qPrintable(BenchData::fullLocationId()), rows);
    {
        const testdb::MessageLog messages;
        EditorDriver screen{"frmBuildProductDept"};
        if (!openScreen(db, screen))
            throw AppError(1, QStringLiteral("bench"), QStringLiteral("The screen did not list the location: ") +
                                                           messages.texts().join(QStringLiteral("; ")));
        std::printf("  %-12s %12s %12s %8s\n", "sort", "list ms", "bare ms", "ratio");
        for (int sort = 0; sort < 4; ++sort) {
            const auto q = products::deptListQuery(db, BenchData::fullLocationId(), products::DeptSort(sort), QString(),
                                                   QString(), false);
            const double list = timeList(screen, sort), bare = timeBare(db, q.sql, q.args);
            std::printf("  %-12s %12.1f %12.1f %8.2f\n", SortNames[sort], list, bare, list / bare);
        }
        signedin::signOut();
    }
    QVector<double> saves, bares;
    for (int n = 0; n < 50; ++n) {
        QElapsedTimer t;
        t.start();
        products::saveInventEntry(db, entry(n * 37 % data.items), false, false);
        saves << t.nsecsElapsed() / 1e6;
        t.restart();
        bareSave(db, entry(n * 41 % data.items));
        bares << t.nsecsElapsed() / 1e6;
    }
    std::printf("  save: %.2f ms, bare statements %.2f ms, ratio %.2f (median of 50)\n", median(saves), median(bares),
                median(saves) / median(bares));
}

}  // namespace

const char *const Usage =
    "bench_productdept [--only sqlite|postgres]\n  the per-location product list and a save at a location keeping 20,000 items, against their bare statements\nPostgreSQL is measured when INVENTORY_TEST_PG names a server.\n";

int main(int argc, char **argv)
{
    if (testbench::helpAsked(argc, argv, Usage))
        return 0;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // 20,000 items at 50 locations with one stock-card line a pair: the list
    // and the save read no stock card.
    BenchData data;
    data.linesPerPair = 1;
    try {
        testdb::forEachBenchEngine([&](const char *label, const ConnectionSpec &spec) {
            Db db = Db::open(spec);
            upgradeSchema(db);
            if (!data.isPresent(db))
                data.create(db);
            bench(label, db, data);
            std::fflush(stdout);
        });
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
