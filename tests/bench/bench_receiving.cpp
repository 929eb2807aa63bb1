// Receiving at size, on the shared data set: a 100-line report saved and
// posted beside its bare statements in one transaction (header and line
// inserts, then the balance updates and card lines); eight workstations
// posting reports of shared items at once (postings per second); the
// pending list beside 200,000 posted reports (time to the first rows).
//   bench_receiving [--lines N] [--keep FOLDER]

#include "app/modInventory.h"
#include "common/benchdata.h"
#include "common/concurrent.h"
#include "platform/db/transaction.h"
#include "platform/kit/listgrid.h"
#include "receiving/frmRRHeader.h"
#include "receiving/rrposting.h"
#include "receiving/rrsave.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace inv;
namespace col = receiving::col;

namespace {

const char *Usage = "bench_receiving [--lines N] [--keep FOLDER]";
constexpr int Lines = 100;
constexpr int PostedReports = 200000;
const receiving::PostingContext Ctx{QStringLiteral("BENCH"), QStringLiteral("KRTA")};

// A report of `lines` items kept at the data set's first location.
receiving::ReceivingReport report(const testbench::BenchData &data, int lines, int firstItem)
{
    receiving::ReceivingReport r;
    r.locationId = testbench::BenchData::locationId(0);
    r.supplierCode = QStringLiteral("S1001");
    r.docNum = QStringLiteral("BENCH-INV");
    r.transDate = QDateTime::currentDateTime();
    for (int n = 0, item = firstItem; n < lines; ++item)
        if (data.locationOf(item % data.items, 0) == 0 || data.locationOf(item % data.items, 1) == 0) {
            QStringList c(col::Count);
            c[col::Item] = testbench::BenchData::itemId(item % data.items);
            c[col::ListCost] = QStringLiteral("25");
            c[col::Packing] = QStringLiteral("10");
            c[col::Quantity] = QStringLiteral("2");
            c[col::TotalCost] = QStringLiteral("50");
            c[col::NetCost] = QStringLiteral("2.5");
            c[col::Lot] = QStringLiteral("L%1").arg(n);
            c[col::VatInclusive] = QStringLiteral("N");
            r.lines << c;
            ++n;
        }
    return r;
}

// The same report's rows written and posted by plain statements.
void bare(Db &db, const receiving::ReceivingReport &r)
{
    runInTransaction(db, [&] {
        const qint64 rec = db.scalar(QStringLiteral("SELECT COALESCE(MAX(RecordNumber), 0) + 1 FROM tbInvRRHeader")).toLongLong();
        db.exec(QStringLiteral("INSERT INTO tbInvRRHeader (RecordNumber, SummaryCode, RRNumber, LocationID, SupplierID, TransDate, "
                               "TransNum, Status) VALUES (?, 'PU', 'New', ?, ?, ?, ?, 'P')"),
                {rec, r.locationId, r.supplierCode, r.transDate, r.docNum});
        for (const QStringList &c : r.lines) {
            db.exec(QStringLiteral("INSERT INTO tbInvRRDetails (RecordNumber, ItemID, Quantity, ListCost, Packing, LotNumber, "
                                   "NetCost, TotalNetCost) VALUES (?, ?, 2, 25, 10, ?, 2.5, 50)"),
                    {rec, c[col::Item], c[col::Lot]});
            db.exec(QStringLiteral("UPDATE tbInvent SET OnHand = ROUND(OnHand + 20, 4) WHERE LocationID = ? AND ItemID = ?"),
                    {r.locationId, c[col::Item]});
            db.exec(QStringLiteral("INSERT INTO tbInvStockCard (LocationID, ItemID, TransDate, Quantity, RefNum, ItemType, "
                                   "SummaryCode, NetCost, RRecordNumber) VALUES (?, ?, {now}, 20, ?, 'P', 'PU', 2.5, ?)"),
                    {r.locationId, c[col::Item], r.docNum, rec});
        }
    });
}

double median7(const std::function<void()> &run)
{
    QVector<double> times;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer clock;
        clock.start();
        run();
        times << clock.nsecsElapsed() / 1e6;
    }
    return testbench::median(times);
}

void run(const char *label, Db &db, const testbench::BenchData &data)
{
    db.exec(QStringLiteral("INSERT INTO tbInvSupplier (SupplierID, SupplierName) SELECT 'S1001', 'BENCH' WHERE NOT EXISTS "
                           "(SELECT 1 FROM tbInvSupplier WHERE SupplierID = 'S1001')"));
    const double ours = median7([&] {
        receiving::ReceivingReport r = report(data, Lines, 0);
        receiving::saveReceivingReport(db, r, Ctx);
        receiving::postDocument(db, r.recordNumber, Ctx);
    });
    const double plain = median7([&] { bare(db, report(data, Lines, 0)); });
    std::printf("%s: save and post %d lines %.1f ms, bare statements %.1f ms (%.2f)\n", label, Lines, ours, plain, ours / plain);

    // Eight workstations, each posting five 20-line reports of shared items.
    QVector<QVector<qint32>> records(8);
    for (int w = 0; w < 8; ++w)
        for (int k = 0; k < 5; ++k) {
            receiving::ReceivingReport r = report(data, 20, (w * 7 + k) % 40);
            receiving::saveReceivingReport(db, r, Ctx);
            records[w] << r.recordNumber;
        }
    QElapsedTimer clock;
    clock.start();
    const QStringList errors = testconcurrent::runAtOnce(8, [&](int w) {
        Db mine = Db::open(db.spec());
        for (qint32 rec : records[w])
            receiving::postDocument(mine, rec, Ctx);
    });
    std::printf("%s: 8 workstations, 40 postings of 20 lines: %.1f postings/s%s\n", label, 40 / (clock.nsecsElapsed() / 1e9),
                errors.isEmpty() ? "" : qPrintable(QStringLiteral(" ERRORS ") + errors.join(QStringLiteral(" / "))));

    // The pending list among many posted reports.
    const qint64 base = db.scalar(QStringLiteral("SELECT COALESCE(MAX(RecordNumber), 0) FROM tbInvRRHeader")).toLongLong();
    runInTransaction(db, [&] {
        db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "INSERT INTO tbInvRRHeader (RecordNumber, SummaryCode, RRNumber, LocationID, SupplierID, TransDate, "
                               "TransNum, Status) SELECT ? + i, 'PU', 'X', ?, 'S1001', {now}, 'P-DOC', 'P' FROM n")
                    .arg(PostedReports),
                {base, testbench::BenchData::locationId(0)});
        db.exec(QStringLiteral("INSERT INTO tbInvRRDetails (RecordNumber, ItemID, Quantity, TotalNetCost) "
                               "SELECT RecordNumber, '00001', 1, 10 FROM tbInvRRHeader WHERE RecordNumber > ?"),
                {base});
        for (int k = 0; k < 10; ++k) {
            receiving::ReceivingReport r = report(data, 10, k);
            receiving::saveReceivingReport(db, r, Ctx);
        }
        db.exec(QStringLiteral("INSERT INTO tbInvUserLocation (UserID, LocationID) SELECT 'BENCH', ? WHERE NOT EXISTS "
                               "(SELECT 1 FROM tbInvUserLocation WHERE UserID = 'BENCH' AND LocationID = ?)"),
                {testbench::BenchData::locationId(0), testbench::BenchData::locationId(0)});
    });
    testbench::refreshStatistics(db);
    modInventory::InventoryTypeAccess = QStringLiteral("A");
    const double list = median7([&] {
        ListGrid grid;
        const ListStatement st = frmRRHeader::pendingList(QStringLiteral("PU"), QStringLiteral("BENCH"));
        grid.bindQuery(db, st.sql, st.args);
    });
    std::printf("%s: pending list beside %d posted reports: %.1f ms\n", label, PostedReports, list);
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (testbench::helpAsked(argc, argv, Usage, true))
        return 0;
    return testbench::runOnBenchData(argc, argv, run);
}
