// The For Order Chart at hospital scale, at the pharmacy that keeps all
// 20,000 items (tests/common/benchdata.h), on SQLite and (when
// INVENTORY_TEST_PG names a server) PostgreSQL:
//  1. the AMC recompute (sp_InvRecomputeGLCode, one transaction) against its
//     own statement run bare (target: within 2x; the bare aggregate of the
//     same withdrawals is shown too), once with every item's figure changed
//     and once again with none changed;
//  2. the listing (sp_Inv_ListForOrder_By_GLCode) at pharmacies of 2,000,
//     5,000 and 20,000 items and at a ward of the data set against its own
//     statement read raw, every value of every row straight through the
//     driver: the least the listing can take, its rows built and sorted on
//     top of it (target: within 2x);
//  3. the chart's rows built from the listing's records: rows written,
//     folders closed and summed (target: under 1 s), with the number of
//     progress-bar steps taken meanwhile.
//
// The aggregate printed beside the recompute reads the same withdrawals but
// writes nothing: it is no bound for a recompute that writes 20,000 figures
// (2.7 to 5.5 times it), only for one that changes nothing (1.2 to 1.6).
// The bound for the writes is the recompute's own statement run bare, one
// set-based UPDATE: 1.00 to 1.11 on SQLite over the full-size runs, 1.00 to
// 1.50 on PostgreSQL, where each round leaves 20,000 dead rows twice and
// the writes' times swing with the server's clean-up between rounds.
//
//   bench_fororder [--lines N] [--keep FOLDER]

#include "app/modInventory.h"
#include "common/benchdata.h"
#include "fororder/chartrows.h"
#include "fororder/forordercore.h"
#include "platform/db/transaction.h"
#include "platform/kit/listgrid.h"
#include "platform/procedures/procedures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

using namespace inv;
using testbench::BenchData;
using testbench::median;

namespace {

constexpr int Rounds = 5;

double timed(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

void bench(const char *label, Db &db, const BenchData &data)
{
    QElapsedTimer made;
    made.start();
    testbench::addForOrderData(db, data);
    std::printf("  for-order pharmacies ready in %.1f s\n", made.elapsed() / 1000.0);
    const QString location = testbench::ForOrderLocation;
    modInventory::ROPScheme = 2;

    // The six full months before this one, as the recompute takes them.
    const QDate today = QDate::currentDate();
    const QDate thisMonth(today.year(), today.month(), 1);
    const DayRange days = dayRange(QStringLiteral("TransDate"), thisMonth.addMonths(-6), thisMonth.addDays(-1));
    QVector<double> recompute, unchanged, aggregate, bareUpdate, bareUnchanged, rowsBuilt;
    // The recompute's own statement run bare through the driver, in one
    // transaction: the least a recompute that writes every row can take.
    const fororder::Statement update = fororder::recomputeStatement(db, location, fororder::Site::Other);
    QSqlQuery bare(db.handle());
    bare.prepare(db.expand(update.sql));
    qint64 check = 0;
    int steps = 0;
    for (int round = 0; round < Rounds; ++round) {
        // Every item's figure changes, as on the first recompute of a month.
        db.exec(QStringLiteral("UPDATE tbInvent SET AveConsumption = -1 WHERE LocationID = ?"), {location});
        recompute << timed([&] {
            runInTransaction(db, [&] { callProcedure(db, QStringLiteral("sp_InvRecomputeGLCode"), {location}); });
        });
        db.exec(QStringLiteral("UPDATE tbInvent SET AveConsumption = -1 WHERE LocationID = ?"), {location});
        const auto runBare = [&] {
            db.handle().transaction();
            for (int i = 0; i < update.args.size(); ++i) {
                const QVariant &v = update.args.at(i);
                bare.bindValue(i, v.typeId() == QMetaType::QDate ? QVariant(v.toDate().toString(Qt::ISODate)) : v);
            }
            bare.exec();
            db.handle().commit();
        };
        bareUpdate << timed(runBare);
        // The same statement again finds every figure standing: the least a
        // recompute that changes nothing can take.
        bareUnchanged << timed(runBare);
        // Again: nothing changes, nothing is written.
        unchanged << timed([&] {
            runInTransaction(db, [&] { callProcedure(db, QStringLiteral("sp_InvRecomputeGLCode"), {location}); });
        });
        aggregate << timed([&] {
            check += db.query(QStringLiteral("SELECT ItemID, SUM(Quantity) AS Qty FROM tbInvStockCard WHERE LocationID = ? "
                                             "AND SummaryCode = 'WD' AND ") + days.sql + QStringLiteral(" GROUP BY ItemID"),
                              Args{location} + days.args).size();
        });
        const Rows rows = callProcedure(db, QStringLiteral("sp_Inv_ListForOrder_By_GLCode"), {location});
        ListGrid grid;
        grid.resize(1000, 600);
        fororder::layOutChart(grid, 315);
        steps = 0;
        rowsBuilt << timed([&] {
            grid.setUpdatesEnabled(false);
            fororder::writeForOrderRows(grid, rows, [&](int done) {
                if (done % 250 == 0)
                    ++steps;
            });
            fororder::OpenAllFolders(grid, false);
            fororder::FillFolderForOrder(grid);
            grid.setUpdatesEnabled(true);
        });
    }
    std::printf("%-10s recompute %8.1f ms (all rows written), %8.1f ms (none changed), its aggregate %8.1f ms "
                "(%.2fx, %.2fx), its statement run bare %8.1f ms (%.2fx), %8.1f ms with none changed (%.2fx)\n",
                label, median(recompute), median(unchanged), median(aggregate), median(recompute) / median(aggregate),
                median(unchanged) / median(aggregate), median(bareUpdate), median(recompute) / median(bareUpdate),
                median(bareUnchanged), median(unchanged) / median(bareUnchanged));
    std::printf("%-10s chart rows built in %8.1f ms, %d progress steps (check %lld)\n", label, median(rowsBuilt), steps,
                static_cast<long long>(check));

    // The pharmacies, and a ward of the data set (4,000 items at 5,000,000
    // lines) with the hospital's own requisitions.
    QStringList locations;
    for (const testbench::ForOrderPharmacy &p : testbench::forOrderPharmacies(data))
        locations << p.locationId;
    locations << BenchData::locationId(0);
    for (const QString &at : locations) {
        fororder::ForOrderScope scope;
        scope.locationId = at;
        const fororder::Statement statement = fororder::forOrderStatement(db, scope);
        QSqlQuery raw(db.handle());
        raw.setForwardOnly(true);
        raw.prepare(db.expand(statement.sql));
        QVector<double> listing, bareListing;
        int listed = 0, read = 0;
        for (int round = 0; round < Rounds; ++round) {
            listing << timed([&] { listed = int(callProcedure(db, QStringLiteral("sp_Inv_ListForOrder_By_GLCode"), {at}).size()); });
            bareListing << timed([&] {
                for (int i = 0; i < statement.args.size(); ++i)
                    raw.bindValue(i, statement.args.at(i));
                raw.exec();
                const int columns = raw.record().count();
                for (read = 0; raw.next(); ++read)
                    for (int c = 0; c < columns; ++c)
                        (void)raw.value(c);
                raw.finish();
            });
        }
        std::printf("%-10s listing at %-3s of %5d items %8.1f ms, its statement read raw %8.1f ms (%d rows), ratio %.2f\n",
                    label, qPrintable(at), listed, median(listing), median(bareListing), read, median(listing) / median(bareListing));
    }
}

}  // namespace

const char *const Usage =
    "bench_fororder [--lines N] [--keep FOLDER] [--only sqlite|postgres]\n  the for-order recompute, listing and chart at the pharmacy keeping every item\n";

int main(int argc, char **argv)
{
    if (testbench::helpAsked(argc, argv, Usage, true))
        return 0;
    QApplication app(argc, argv);
    return testbench::runOnBenchData(argc, argv, bench);
}
