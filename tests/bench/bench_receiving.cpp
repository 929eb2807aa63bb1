// Receiving at size, on the shared data set: reports of 10, 100 and 1,000
// lines of an order saved and posted beside the same work by hand in its two
// transactions (see bare()); eight workstations posting reports of shared
// items at once (postings per second); the pending list beside 200,000
// posted reports (time to the first rows). Every run starts from the same
// state (see undoEarlierRuns), and so does each size, so that its figures
// do not grow with the runs before.
//   bench_receiving [--lines N] [--keep FOLDER]

#include "app/siteprofile.h"
#include "app/modInventory.h"
#include "common/bareread.h"
#include "common/benchdata.h"
#include "common/concurrent.h"
#include "platform/db/keys.h"
#include "platform/db/transaction.h"
#include "platform/kit/listgrid.h"
#include "receiving/frmRRHeader.h"
#include "receiving/rrposting.h"
#include "receiving/rrsave.h"

#include <QApplication>
#include <QElapsedTimer>
#include <memory>
#include <cstdio>

using namespace inv;

namespace {

const char *Usage = "bench_receiving [--lines N] [--keep FOLDER] [--only sqlite|postgres]\n"
                    "  Save and post of reports of 10, 100 and 1,000 lines against their bare statements, eight\n"
                    "  workstations posting at once, and the pending list beside 200,000 posted reports.\n";
constexpr int PostedReports = 200000;
const receiving::PostingContext Ctx{QStringLiteral("BENCH"), SiteProfile::of(QStringLiteral("KRTA")).marksOrderLinesBySequence};

// A report of `lines` items kept at the data set's first location.
receiving::Receipt report(const testbench::BenchData &data, int lines, int firstItem)
{
    receiving::Receipt r;
    r.locationId = testbench::BenchData::locationId(0);
    r.supplierCode = QStringLiteral("S1001");
    r.docNum = QStringLiteral("BENCH-INV");
    r.transDate = QDateTime::currentDateTime();
    for (int n = 0, item = firstItem; n < lines; ++item)
        if (data.locationOf(item % data.items, 0) == 0 || data.locationOf(item % data.items, 1) == 0) {
            receiving::ReceiptLine l;
            l.itemId = testbench::BenchData::itemId(item % data.items);
            l.listCost = 25;
            l.packing = 10;
            l.quantity = 2;
            l.totalCost = 50;
            l.netCost = 2.5;
            l.lotNumber = QStringLiteral("L%1").arg(n);
            r.lines << l;
            ++n;
        }
    return r;
}

// An order of the report's lines, 3 packs of each (2 arrive, so each line
// stays open with a back order), which the report then receives.
receiving::Receipt ordered(Db &db, receiving::Receipt r)
{
    runInTransaction(db, [&] {
        r.poRecordNumber = db.scalar(QStringLiteral("SELECT COALESCE(MAX(RecordNumber), 0) + 1 FROM tbInvPOHeader")).toInt();
        r.poNumber = QStringLiteral("BENCH-PO%1").arg(r.poRecordNumber);
        db.exec(QStringLiteral("INSERT INTO tbInvPOHeader (RecordNumber, PONumber, SupplierID, OrderDate, LocationID, OrderStatus) "
                               "VALUES (?, ?, ?, {now}, ?, 'U')"),
                {r.poRecordNumber, r.poNumber, r.supplierCode, r.locationId});
        QStringList rows;
        Args args;
        for (int k = 0; k < r.lines.size(); ++k) {
            receiving::ReceiptLine &l = r.lines[k];
            l.poRecordNumber = r.poRecordNumber;
            l.poSequence = k + 1;
            l.poNumber = r.poNumber;
            l.qtyOrdered = 3;
            rows << QStringLiteral("(?, ?, ?, ?, 3, 10, ?, 'U')");
            args << r.poRecordNumber << k + 1 << r.poNumber << l.itemId << r.locationId;
        }
        db.exec(QStringLiteral("INSERT INTO tbInvPODetails (RecordNumber, SequenceNumber, PONumber, ItemID, Quantity, Packing, "
                               "LocationID, OrderStatus) VALUES ") + rows.join(QLatin1String(", ")),
                args);
    });
    return r;
}

// The same report written and posted by hand, doing the program's work row
// for row, in two transactions as the program saves a report and posts it
// (a saved report stands, posted or not): the header numbered, with the
// values the save gives its columns, the lines,
// the holds on their order lines; then the claim, the master rows locked in
// item order, the master costs and the average over each item's lines, the
// new average at every location that keeps the item (as the program writes
// it), one stock-card line per line carrying the balance after it, the
// receiving location's balances and price statuses, the order lines received and
// the report's number from the hospital-wide counter, straight through the
// C API (testbench::BareRead: SQLite on the program's own connection,
// libpq on one of its own, each text prepared once, values bound).
// Why no save and post can take less: it writes the same rows with the
// same values and commits as often, and does nothing else; the Qt driver
// is left out (on PostgreSQL it sends a statement's values written into
// its text, which for 1,000 lines of 27 values took 3 times the program's
// whole save and post). Every step is
// one set-based statement over the stored lines (the lines themselves in
// one insert), each item-at-location row is written once (its balance,
// average and price statuses together), the card lines' balances come
// from a window over the lines, each text is prepared once and its values
// bound as given. It leaves out what the program does besides (the checks
// that find nothing here: the user's location, items not kept, a list cost
// below 0; the steps kept apart for other kinds of reports; its layer of
// checked values and rows read by name): the program's time over it is
// what those cost. It is not the least under every rule: it writes every
// location's rows of the items in one update, in whatever order the server
// finds them, where the program, whose costs write the same rows, first
// locks them in (location, item) order so that two postings never wait on
// each other in a circle; that lock is left out here, not added, and is
// part of what the program's figure pays over this one.
//
// Round trips of a save and post on PostgreSQL (counted with the
// statement observer, BEGIN and COMMIT included): the bare side 18 (6 and
// 12); the program 25 (9 and 16) before the save and the posting were cut
// down, 21 (8 and 13) since. What went: the user's location read on its own
// at the save and at the posting (now answered by the header's statement
// and by the claim), and the items not kept and the costs below 0 read
// apart from the master and stock locks (now one statement, which counts
// the locked rows so that the server takes them all). The master and the
// location costs stay two statements: written as one (the location rows
// taking the averages the master's update returns), the server planned
// the join of the items to the returned rows as a loop over them for any
// number of lines (10 lines: 90 rows compared; 1,000: a million), and the
// 1,000-line report took longer. What is
// left over the bare side: the record number's advisory lock (the key
// function queues two saves there, where the bare side would run into the
// unique key and try again), and the transaction's id read before each
// commit (kept to ask after a commit whose answer is lost), each a round
// trip that a few lines cannot hide; and the work of the key-order lock
// above, which grows with the locations that keep the items.
//
// What made the longer reports slower, read from the server's plans of
// each statement with its values bound (auto_explain, --lines 1000000: a
// 1,000-line report names 800 items kept at 10 locations each): the lock
// of the items' rows at every location found them as location-item pairs
// and joined the pairs back to the table (8,000 index probes and a second
// sort: 50 ms of its 52, the lock itself 5), and the location costs read
// the master's average once a row (8,000 probes where 800 do). Both now
// read each row once. The order-line hold is planned for one line (its
// report's lines are counted as one: every other report has one or ten)
// but takes the same index path as the bare side's hold and costs what it
// costs (38 against 54 ms in that run); planning after the fifth run of
// a statement on a connection is the server's generic plan, so the rounds
// timed plan only the lines' insert (its arrays' lengths, 0.1 ms). What remains over the bare side at 1,000 lines: the
// key-order lock (its sort and the row locks, 20 ms of 34 at load 30, the
// rows found in the other 14), and the receiving
// location's rows written twice (the costs' statuses, then the balance
// through the stock-movement service, which changes stock alone).
// Figures (--lines 1000000, PostgreSQL, median of each run's 21 round
// ratios, 10 / 100 / 1,000 lines; the machine shared by other builds):
//   before: 1.60 / 1.30 / 1.30 (load 9), 1.61 / 1.40 / 1.36 (load 22)
//   after:  1.20 / 0.99 / 1.14 (load 16), 1.09 / 1.13 / 1.18 (load 59),
//           1.71 / 0.96 / 0.97 (load 49)
//   SQLite after: 1.23 / 1.14 / 1.14, 1.65 / 1.16 / 1.07 (load 49 to 59)
// With 20 round trips in place of 25 (the costs then in one statement;
// --lines 250000, the same server,
// the program before and after run in turns, three runs each, medians of
// the runs' ratios, load 45 to 55, where one program's ratio moved by 0.5
// from run to run):
//   PostgreSQL before: 1.89 / 1.07 / 1.05; after: 1.62 / 0.98 / 1.18
//   SQLite before:     1.14 / 1.10 / 1.39; after: 1.40 / 1.18 / 1.29
// With 21 (the costs in two statements again), PostgreSQL, load 14, one
// run each in turn: before 1.44 / 0.81 / 1.03; after 1.51 / 0.86 / 1.11 and
// 1.54 / 0.87 / 1.00. At these loads the four round trips saved (0.2 to
// 0.5 ms) are smaller than a run's spread; on a quiet machine they are a
// twentieth of a 10-line report's 5 ms.
// The 10-line report stays above 1.5 on PostgreSQL for the two commits'
// reads of the transaction's id and the record number's advisory lock
// (three round trips of 21, each 0.05 to 0.3 ms at that load against a
// bare side of 5 to 7 ms), and for the key-order lock of its items' rows
// at every location (0.3 to 0.6 ms), none of which the bare side takes.
void bare(Db &db, testbench::BareRead &driver, const receiving::Receipt &r)
{
    const bool pg = db.engine() == Engine::PostgreSQL;
    const QByteArray begin = pg ? "BEGIN" : "BEGIN IMMEDIATE";  // SQLite: the write lock first, as the program takes it
    driver.exec(begin);
    const qint64 rec = driver.first(QStringLiteral("SELECT COALESCE(MAX(RecordNumber), 0) + 1 FROM tbInvRRHeader")).toLongLong();
    driver.run(QStringLiteral("INSERT INTO tbInvRRHeader (RecordNumber, SummaryCode, RRNumber, LocationID, SupplierID, TransDate, "
                              "TransNum, PONumber, PORecordNumber, CorrectionEntry, PU_ID, TermsID, OldRecordNumber, MultiPORecNum) "
                              "VALUES (?, 'PU', 'New', ?, ?, ?, ?, ?, ?, 0, 1, 0, 0, NULL)"),
               {rec, r.locationId, r.supplierCode, r.transDate.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), r.docNum,
                r.poNumber, r.poRecordNumber});
    QStringList rows;
    Args args;
    for (const receiving::ReceiptLine &l : r.lines) {  // every column the save writes, bound as it binds them
        rows << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        args << rec << l.itemId << 2.0 << 25.0 << 10 << l.lotNumber << 0.0 << 0.0 << 0.0 << QVariant(QMetaType(QMetaType::QDate))
             << 2.5 << 3.0 << 0.0 << 50.0 << 0.0 << 0 << 0 << 0 << l.poRecordNumber << 0 << 0 << QStringLiteral("N")
             << 0.0 << l.poSequence << 0.0
             << l.poNumber << 0;
    }
    driver.run(QStringLiteral("INSERT INTO tbInvRRDetails (RecordNumber, ItemID, Quantity, ListCost, Packing, LotNumber, Discount, "
                              "Deal1, Deal2, ExpirationDate, NetCost, QtyOrdered, BackOrder, TotalNetCost, VAT, FreeGoods, Donation, "
                              "Regular, PORecordNumber, isADS, isTrans, VatInclusive, AverageCost, POSequenceNumber, AddDiscount, "
                              "PONumber, isConvertKit) VALUES ") + rows.join(QLatin1String(", ")),
               args);
    driver.run(QStringLiteral("UPDATE tbInvPODetails SET OrderStatus = 'X' WHERE RecordNumber = (SELECT PORecordNumber FROM "
                              "tbInvRRHeader WHERE RecordNumber = ?) AND ItemID IN (SELECT ItemID FROM tbInvRRDetails WHERE "
                              "RecordNumber = ?) AND COALESCE(OrderStatus, 'U') IN ('U', 'B')"),
               {rec, rec});
    driver.exec("COMMIT");
    driver.exec(begin);
    driver.run(QStringLiteral("UPDATE tbInvRRHeader SET Status = 'P' WHERE RecordNumber = ? AND Status IS NULL"), {rec});
    if (pg)
        driver.run(QStringLiteral("SELECT ItemID FROM tbInvMaster WHERE ItemID IN (SELECT ItemID FROM tbInvRRDetails WHERE "
                                  "RecordNumber = ?) ORDER BY ItemID COLLATE \"C\" FOR UPDATE"),
                   {rec});
    driver.run(QStringLiteral("UPDATE tbInvMaster SET ListCost = d.ListCost, Packing = d.Packing, NetCost = d.NetCost, "
                              "AverageCost = ROUND(CASE WHEN g.OnHand <= 0 THEN g.Total / g.Pieces ELSE (g.OnHand * "
                              "tbInvMaster.AverageCost + g.Total) / (g.OnHand + g.Pieces) END, 4) "
                              "FROM (SELECT d.ItemID, SUM(d.Quantity * d.Packing) AS Pieces, SUM(d.TotalNetCost) AS Total, "
                              "MAX(d.LineNumber) AS LastLine, t.OnHand FROM tbInvRRDetails d JOIN tbInvent t ON t.ItemID = d.ItemID "
                              "AND t.LocationID = ? WHERE d.RecordNumber = ? GROUP BY d.ItemID, t.OnHand) g "
                              "JOIN tbInvRRDetails d ON d.LineNumber = g.LastLine WHERE tbInvMaster.ItemID = g.ItemID"),
               {r.locationId, rec});
    // The new average reaches the item's row at every location that keeps
    // it; the balance and the price statuses the receiving location's only.
    driver.run(QStringLiteral("UPDATE tbInvent SET OnHand = CASE WHEN tbInvent.LocationID = ? AND (LastInventoryCount IS NULL OR "
                              "LastInventoryCount <= {now}) THEN ROUND(OnHand + s.Pieces, 4) ELSE OnHand END, "
                              "AverageCost = m.AverageCost, PriceStatusIn = CASE WHEN tbInvent.LocationID = ? THEN 'N' ELSE "
                              "PriceStatusIn END, PriceStatusOut = CASE WHEN tbInvent.LocationID = ? THEN 'N' ELSE PriceStatusOut "
                              "END FROM (SELECT ItemID, SUM(Quantity * Packing) AS Pieces FROM tbInvRRDetails WHERE RecordNumber = ? "
                              "GROUP BY ItemID) s JOIN tbInvMaster m ON m.ItemID = s.ItemID WHERE tbInvent.ItemID = s.ItemID"),
               {r.locationId, r.locationId, r.locationId, rec});
    driver.run(QStringLiteral("INSERT INTO tbInvStockCard (LocationID, ItemID, TransDate, Quantity, RefNum, ItemType, SummaryCode, "
                              "NetCost, Consumption_Date, UserID, TargetLocationID, Balance, RRecordNumber, Amount, LotNumber) "
                              "SELECT t.LocationID, d.ItemID, {now}, d.Quantity * d.Packing, ?, 'P', 'PU', d.NetCost, "
                              "d.ExpirationDate, 'BENCH', ?, ROUND(t.OnHand - COALESCE(SUM(d.Quantity * d.Packing) OVER (PARTITION "
                              "BY d.ItemID ORDER BY d.LineNumber ROWS BETWEEN 1 FOLLOWING AND UNBOUNDED FOLLOWING), 0), 4), "
                              "d.RecordNumber, d.TotalNetCost, d.LotNumber FROM tbInvRRDetails d LEFT JOIN tbInvent t ON "
                              "t.LocationID = ? AND t.ItemID = d.ItemID WHERE d.RecordNumber = ? ORDER BY d.LineNumber"),
               {r.docNum, r.supplierCode, r.locationId, rec});
    if (pg)
        driver.run(QStringLiteral("SELECT RecordNumber FROM tbInvPOHeader WHERE RecordNumber = (SELECT PORecordNumber FROM "
                                  "tbInvRRHeader WHERE RecordNumber = ?) FOR UPDATE"),
                   {rec});
    driver.run(QStringLiteral("UPDATE tbInvPODetails SET OrderStatus = CASE WHEN s.Due > 0 THEN 'B' ELSE 'P' END, BackOrder = "
                              "CASE WHEN s.Due > 0 THEN s.Due ELSE 0 END FROM (SELECT p.RecordNumber, p.SequenceNumber, "
                              "ROUND(p.Quantity - SUM(d.Quantity), 4) AS Due FROM tbInvRRDetails r JOIN tbInvPODetails p ON "
                              "p.RecordNumber = r.PORecordNumber AND p.SequenceNumber = r.POSequenceNumber JOIN tbInvRRDetails d ON "
                              "d.PORecordNumber = p.RecordNumber AND d.POSequenceNumber = p.SequenceNumber JOIN tbInvRRHeader h ON "
                              "h.RecordNumber = d.RecordNumber AND h.SummaryCode = 'PU' AND h.Status = 'P' WHERE r.RecordNumber = ? "
                              "GROUP BY p.RecordNumber, p.SequenceNumber, p.Quantity) s WHERE tbInvPODetails.RecordNumber = "
                              "s.RecordNumber AND tbInvPODetails.SequenceNumber = s.SequenceNumber"),
               {rec});
    driver.run(QStringLiteral("UPDATE tbInvPOHeader SET OrderStatus = CASE WHEN NOT EXISTS (SELECT 1 FROM tbInvPODetails p WHERE "
                              "p.RecordNumber = tbInvPOHeader.RecordNumber AND COALESCE(p.OrderStatus, 'U') NOT IN ('P', 'C')) "
                              "THEN 'P' WHEN COALESCE(OrderStatus, 'U') = 'C' THEN 'C' WHEN EXISTS (SELECT 1 FROM tbInvPODetails p "
                              "WHERE p.RecordNumber = tbInvPOHeader.RecordNumber AND (p.OrderStatus IN ('P', 'B') OR "
                              "COALESCE(p.BackOrder, 0) > 0)) THEN 'B' ELSE 'U' END "
                              "WHERE RecordNumber = (SELECT PORecordNumber FROM tbInvRRHeader WHERE RecordNumber = ?)"),
               {rec});
    const QString number = driver.first(QStringLiteral(
        "INSERT INTO tbInvDocCounter (DocKind, LocationID, DocYear, LastNumber) VALUES ('RR', '', 0, 1) ON CONFLICT "
        "(DocKind, LocationID, DocYear) DO UPDATE SET LastNumber = tbInvDocCounter.LastNumber + 1 RETURNING LastNumber"));
    driver.run(QStringLiteral("UPDATE tbInvRRHeader SET RRNumber = (SELECT RRPrefix FROM tbInvLocation WHERE LocationID = ?) || "
                              "%1 WHERE RecordNumber = ?")
                   .arg(pg ? QStringLiteral("lpad(CAST(? AS TEXT), 5, '0')") : QStringLiteral("substr('00000' || ?, -5, 5)")),
               {r.locationId, number, rec});
    driver.exec("COMMIT");
}

double msOf(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e6;
}

// "median ms (fastest-slowest)" of a set of timings.
QString figures(QVector<double> times)
{
    std::sort(times.begin(), times.end());
    return QStringLiteral("%1 ms (%2-%3)").arg(testbench::median(times), 0, 'f', 1).arg(times.first(), 0, 'f', 1).arg(times.last(), 0, 'f', 1);
}

// SQLite copies its log into the database at the commit that finds it
// grown past its limit, a cost of all the writes before it landing on one
// side at random (a bare COMMIT took 1.8-24 ms): each side starts with the
// log emptied, so each pays for writing its own pages only.
void emptyLog(Db &db)
{
    if (db.engine() == Engine::SQLite)
        db.query(QStringLiteral("PRAGMA wal_checkpoint(RESTART)"));
}

// The program's save and post of reports of `lines` lines against the
// bare statements, round by round in turns (the two sides swap places every
// round), so that what drifts while they run (the log growing, checkpoints,
// the server's own work) hits both alike; each round works on an order of
// its own made beforehand, from the state undoEarlierRuns leaves.
void saveAndPost(const char *label, Db &db, const testbench::BenchData &data, int lines)
{
    constexpr int Rounds = 21;
    QVector<receiving::Receipt> mine, plainOnes;
    for (int i = 0; i < Rounds; ++i) {
        mine << ordered(db, report(data, lines, 0));
        plainOnes << ordered(db, report(data, lines, 0));
    }
    QVector<double> ours, plain, ratios;
    testbench::BareRead driver(db);
    // Each text planned once, as a save's statements may be: planning again
    // the insert of 1,000 lines of 27 values each costs more than writing them.
    if (db.engine() == Engine::PostgreSQL)
        driver.exec("SET plan_cache_mode = force_generic_plan");
    for (int i = 0; i < Rounds; ++i) {
        const auto program = [&] {
            emptyLog(db);
            return msOf([&] {
                receiving::saveReceipt(db, mine[i], Ctx);
                receiving::postDocument(db, mine[i].recordNumber, Ctx);
            });
        };
        const auto byHand = [&] {
            emptyLog(db);
            return msOf([&] { bare(db, driver, plainOnes[i]); });
        };
        double a = 0, b = 0;
        if (i % 2 == 0) {
            a = program();
            b = byHand();
        } else {
            b = byHand();
            a = program();
        }
        ours << a;
        plain << b;
        ratios << a / b;
    }
    std::printf("%s: save and post %d lines %s, bare statements %s; %.2f times (%d rounds, median of each round's ratio)\n",
                label, lines, qPrintable(figures(ours)), qPrintable(figures(plain)), testbench::median(ratios), Rounds);
    std::fflush(stdout);
}

// What earlier runs left behind: their orders (each line with a back order,
// which the save's holds would otherwise find more of on every run), their
// posted reports with the stock-card lines and the balances those added.
// So every run starts from the same state: the data set as made, with the
// pending list's documents, which are made once and kept.
void undoEarlierRuns(Db &db)
{
    runInTransaction(db, [&] {
        db.exec(QStringLiteral("UPDATE tbInvent SET OnHand = ROUND(tbInvent.OnHand - s.Quantity, 4) FROM (SELECT LocationID, "
                               "ItemID, SUM(Quantity) AS Quantity FROM tbInvStockCard WHERE RefNum = 'BENCH-INV' GROUP BY LocationID, "
                               "ItemID) s WHERE tbInvent.LocationID = s.LocationID AND tbInvent.ItemID = s.ItemID"));
        db.exec(QStringLiteral("DELETE FROM tbInvStockCard WHERE RefNum = 'BENCH-INV'"));
        const QString posted = QStringLiteral("SELECT RecordNumber FROM tbInvRRHeader WHERE TransNum = 'BENCH-INV' AND Status = 'P'");
        db.exec(QStringLiteral("DELETE FROM tbInvRRDetails WHERE RecordNumber IN (%1)").arg(posted));
        db.exec(QStringLiteral("DELETE FROM tbInvRRHeader WHERE RecordNumber IN (%1)").arg(posted));
        const QString orders = QStringLiteral("SELECT RecordNumber FROM tbInvPOHeader WHERE PONumber LIKE 'BENCH-PO%'");
        db.exec(QStringLiteral("DELETE FROM tbInvPODetails WHERE RecordNumber IN (%1)").arg(orders));
        db.exec(QStringLiteral("DELETE FROM tbInvPOHeader WHERE RecordNumber IN (%1)").arg(orders));
    });
    testbench::refreshStatistics(db);
}

// The pending list's documents among many posted reports, added once to a
// kept data set (recognised by their document number).
void addPendingListDocuments(Db &db, const testbench::BenchData &data)
{
    if (db.queryRow(QStringLiteral("SELECT 1 AS Found FROM tbInvRRHeader WHERE TransNum = 'P-DOC' LIMIT 1")).columnCount() > 0)
        return;
    runInTransaction(db, [&] {
        const qint64 base = db.scalar(QStringLiteral("SELECT COALESCE(MAX(RecordNumber), 0) FROM tbInvRRHeader")).toLongLong();
        db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "INSERT INTO tbInvRRHeader (RecordNumber, SummaryCode, RRNumber, LocationID, SupplierID, "
                               "TransDate, TransNum, Status) SELECT ? + i, 'PU', 'X', ?, 'S1001', {now}, 'P-DOC', 'P' FROM n")
                    .arg(PostedReports),
                {base, testbench::BenchData::locationId(0)});
        db.exec(QStringLiteral("INSERT INTO tbInvRRDetails (RecordNumber, ItemID, Quantity, TotalNetCost) "
                               "SELECT RecordNumber, '00001', 1, 10 FROM tbInvRRHeader WHERE RecordNumber > ?"),
                {base});
        db.exec(QStringLiteral("INSERT INTO tbInvUserLocation (UserID, LocationID) SELECT 'BENCH', ? WHERE NOT EXISTS "
                               "(SELECT 1 FROM tbInvUserLocation WHERE UserID = 'BENCH' AND LocationID = ?)"),
                {testbench::BenchData::locationId(0), testbench::BenchData::locationId(0)});
        for (int k = 0; k < 10; ++k) {
            receiving::Receipt r = report(data, 10, k);
            receiving::saveReceipt(db, r, Ctx);
        }
    });
}

void run(const char *label, Db &db, const testbench::BenchData &data)
{
    db.exec(QStringLiteral("INSERT INTO tbInvSupplier (SupplierID, SupplierName) SELECT 'S1001', 'BENCH' WHERE NOT EXISTS "
                           "(SELECT 1 FROM tbInvSupplier WHERE SupplierID = 'S1001')"));
    addPendingListDocuments(db, data);
    for (int lines : {10, 100, 1000}) {
        undoEarlierRuns(db);
        saveAndPost(label, db, data, lines);
    }
    undoEarlierRuns(db);

    // Eight workstations, each posting five 20-line reports of shared items.
    QVector<QVector<qint32>> records(8);
    for (int w = 0; w < 8; ++w)
        for (int k = 0; k < 5; ++k) {
            receiving::Receipt r = report(data, 20, (w * 7 + k) % 40);
            receiving::saveReceipt(db, r, Ctx);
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

    testbench::refreshStatistics(db);
    modInventory::InventoryTypeAccess = QStringLiteral("A");
    const ListStatement st = frmRRHeader::pendingList(QStringLiteral("PU"), QStringLiteral("BENCH"));
    testbench::FirstBatch first(db, st.sql, ListGridModel::Batch);  // the least the list can take
    // One grid listed again each round, as the screen's one kept list is:
    // its first list opens the grid's read connection, which is not timed.
    ListGrid grid;
    grid.bindQuery(db, st.sql, st.args);
    QVector<double> list, bare;
    for (int i = 0; i < 7; ++i) {
        list << msOf([&] { grid.bindQuery(db, st.sql, st.args); });
        bare << first.run(st.args);
    }
    std::printf("%s: pending list beside %d posted reports: %s, its first batch read bare %s; ratio %.2f\n", label,
                PostedReports, qPrintable(figures(list)), qPrintable(figures(bare)),
                testbench::median(list) / testbench::median(bare));
}

}  // namespace

int main(int argc, char **argv)
{
    if (testbench::helpAsked(argc, argv, Usage, true))
        return 0;
    QApplication app(argc, argv);
    return testbench::runOnBenchData(argc, argv, run);
}
