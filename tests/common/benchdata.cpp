/*
 * Fills an inventory database on SQLite or PostgreSQL with repeatable data, mostly by SQL that
 * works out each row from its number, and runs benchmarks on it. runOnBenchData opens the database
 * of each engine asked for, has the base set made if it is not there yet, and hands the database
 * to the benchmark. The functions that add further data build on the same rules for item numbers,
 * location numbers and where an item is kept, so a formula changed in one place must be changed in
 * the others. Several look for a row of their own first, so they can be called again on a kept
 * database. The other helpers open a bare libpq connection, run statements straight through the
 * driver, and measure time and memory.
 */
#include "benchdata.h"

#include <optional>
#include <tuple>

#include "platform/db/schema.h"
#include "platform/db/placeholders.h"
#include "platform/db/transaction.h"
#include <libpq-fe.h>
#include <sched.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <cstdio>

using namespace inv;

namespace testbench {

// The item count follows the size asked for between 10 and 20,000; beyond either end the number of
// lines per pair changes instead. The divisions round down, so the set can come out a little
// smaller than asked.
BenchData BenchData::forLines(qint64 lines)
{
    BenchData d;
    // Small runs keep the shape (25 lines per item and location) with fewer items.
    d.items = int(qBound(qint64(10), lines / (d.locationsPerItem * d.linesPerPair), qint64(20000)));
    // Worked out after items is set, because the number of pairs depends on it. The minimum of 1
    // also covers a request for 0 lines: create() divides by linesPerPair.
    d.linesPerPair = int(qMax<qint64>(1, lines / d.pairs()));
    return d;
}

// Item numbers count from 0 in the code and from 1 in the database: 0 is "00001" and 41 is
// "00042". The SQL texts below build the same five digits on their own, and the two must agree for
// bound ids to find their rows.
QString BenchData::itemId(int n) { return QStringLiteral("%1").arg(n + 1, 5, 10, QLatin1Char('0')); }
// Starting at 101 keeps these locations clear of '97', '98' and '100', which the added sets use
// for locations of their own.
QString BenchData::locationId(int n) { return QString::number(101 + n); }

// Spreads an item's locations evenly. With 50 locations and 10 per item, for instance, step is 5,
// and item 7 with k = 3 gives 2 + 15 = 17, which is location "118". create() has the same formula
// in SQL, and the documents rely on it to pick items that their location keeps.
int BenchData::locationOf(int item, int k) const
{
    const int step = locations / locationsPerItem;
    return (item % step) + step * k;
}

// Compares counts only: the first lines() stock-card numbers must all be in use outside the added
// locations, and tbInvent must hold exactly one row per pair there. Changed values in those rows,
// such as the ones addIssuanceMonth() writes, do not make the set count as absent.
bool BenchData::isPresent(Db &db) const
{
    try {
        // The locations added to the set (addFullLocation, addForOrderData) are not part of the count,
        // nor are lines benchmarks posted after the set's own (numbered 1 .. lines(), made first).
        Args added{fullLocationId()};
        // Each location that an added set brings must be in this list, or its tbInvent rows would
        // be counted with the base set's and a kept database would look incomplete.
        for (const ForOrderPharmacy &p : forOrderPharmacies(*this))
            added << p.locationId;
        // Gives one question mark per location: the first stands in the text and the rest are
        // repeated, so four ids give "?, ?, ?, ?". In the first count the line limit is bound
        // before them, in the order in which the marks appear.
        const QString notAdded = QStringLiteral(" AND LocationID NOT IN (?%1)").arg(QStringLiteral(", ?").repeated(added.size() - 1));
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE StockCardID <= ?") + notAdded,
                         Args{lines()} + added)
                       .toLongLong() == lines()
               && db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvent WHERE 1 = 1") + notAdded, added).toLongLong() == pairs();
    } catch (const AppError &) {
        // A new database has no tables yet, so an error in either count is taken as "not there",
        // and prepare() goes on to make the set.
        return false;
    }
}

// Needs the schema in place and no earlier base set, as it does not look for one itself. Master
// rows and stock balances are committed first, then the stock-card lines in one transaction per
// line number, then the documents.
void BenchData::create(Db &db) const
{
    const bool lite = db.engine() == Engine::SQLite;
    // The distance between two locations of one item, as in locationOf().
    const int step = locations / locationsPerItem;
    // Numbers 0 .. n-1 on both engines.
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    // Pair p: item p / locationsPerItem at location (item % step) + step * (p % locationsPerItem).
    const QString item = QStringLiteral("(p.i / %1)").arg(locationsPerItem);
    // The blank after a percent sign matters in these texts: "% 4" stays SQL's remainder, while
    // "%4" would be taken by QString::arg as a place to fill in. Both engines divide whole numbers
    // without a fraction, which the pair arithmetic depends on.
    const QString loc = QStringLiteral("((p.i / %1) % %2 + %2 * (p.i % %1))").arg(locationsPerItem).arg(step);
    // SQLite cuts the last five characters from a zero-filled text, and PostgreSQL pads to five.
    // Both give the text that itemId() gives.
    const QString pad5 = lite ? QStringLiteral("substr('00000' || (%1 + 1), -5, 5)").arg(item)
                              : QStringLiteral("lpad(CAST(%1 + 1 AS TEXT), 5, '0')").arg(item);
    const QString locId = QStringLiteral("CAST(101 + %1 AS TEXT)").arg(loc);
    // Line k of a pair: a receipt of 100 every fourth line, withdrawals of 20
    // between, so the balance after line k is 100 + 120 * (k / 4) - 20 * k.
    const QString balanceAfter = QStringLiteral("(100 + 120 * (%1 / 4) - 20 * %1)");
    // Line k of every pair falls in the k-th stretch of two years, each pair
    // at its own day and hour of it, so a month holds lines of every day.
    const qint64 stretch = 63072000 / linesPerPair;
    const QString seconds = QStringLiteral("(k.i * %1 + (p.i * 7919) % %1)").arg(stretch);
    const QString when = lite ? QStringLiteral("datetime('2025-01-01', '+' || %1 || ' seconds')").arg(seconds)
                              : QStringLiteral("(TIMESTAMP '2025-01-01' + %1 * INTERVAL '1 second')").arg(seconds);

    runInTransaction(db, [&] {
        db.exec(numbers.arg(locations - 1) + QStringLiteral(
                    "INSERT INTO tbInvLocation (LocationID, Location, Status) SELECT CAST(101 + i AS TEXT), "
                    "'WARD ' || CAST(101 + i AS TEXT), 'A' FROM n"));
        // tbInvMaster gets its supplier and generic later, from addHospitalDocuments() and again
        // from some of the added sets, which overwrite them.
        db.exec(numbers.arg(items - 1) + QStringLiteral(
                    "INSERT INTO tbInvMaster (ItemID, ItemName, Packing, ItemStatus) SELECT %1, 'ITEM ' || CAST(i AS TEXT), "
                    "10, 0 FROM n").arg(lite ? QStringLiteral("substr('00000' || (i + 1), -5, 5)")
                                             : QStringLiteral("lpad(CAST(i + 1 AS TEXT), 5, '0')")));
        // OnHand is the balance after the pair's last line, so it agrees with the stock card. For
        // 25 lines the last k is 24, and 100 + 120 * 6 - 20 * 24 gives 340.
        db.exec(numbers.arg(pairs() - 1) + QStringLiteral(
                    "INSERT INTO tbInvent (LocationID, ItemID, OnHand, AverageCost) SELECT %1, %2, %3, 12.5 FROM n AS p")
                    .arg(locId, pad5, balanceAfter.arg(linesPerPair - 1)));
    }, 1);
    // Lines posted in time order across items, as a hospital posts them, so
    // one stock card's lines lie on as many pages as they do there; a stretch
    // of lines (every pair's k-th) to a transaction.
    for (int line = 0; line < linesPerPair; ++line) {
        // Each pass inserts one line for every pair, ordered by time within the pass. As the
        // stretches follow each other, the stock-card numbers also rise with the date across the
        // passes.
        runInTransaction(db, [&] {
            db.exec(QStringLiteral(
                        "WITH RECURSIVE p(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM p WHERE i < %2), "
                        "k(i) AS (SELECT %1 AS i) "
                        "INSERT INTO tbInvStockCard (LocationID, ItemID, TransDate, Quantity, RefNum, ItemType, "
                        "SummaryCode, NetCost, UserID, TargetLocationID, Balance, RRecordNumber) "
                        "SELECT %4, %5, %6, CASE WHEN k.i % 4 = 0 THEN 100 ELSE 20 END, "
                        "CASE WHEN k.i % 4 = 0 THEN 'INV' ELSE 'WD' END || CAST(p.i * 100 + k.i AS TEXT), 'P', "
                        "CASE WHEN k.i % 4 = 0 THEN 'PU' ELSE 'WD' END, 12.5, 'BENCH', "
                        "CASE WHEN k.i % 4 = 0 THEN '0001' ELSE '101' END, %7, "
                        "CASE WHEN k.i % 4 = 0 THEN CAST(p.i * 100 + k.i AS INTEGER) END "
                        "FROM p CROSS JOIN k ORDER BY %8")
                        .arg(line).arg(pairs() - 1)
                        .arg(locId, pad5, when, balanceAfter.arg(QStringLiteral("k.i")), seconds));
        }, 1);
    }
    // Comes after the items exist, because it updates their supplier and generic. It opens a
    // transaction of its own.
    addHospitalDocuments(db, *this);
    // Statistics for the planner; on PostgreSQL also the visibility map, so
    // that covering indexes are read without the table.
    db.exec(db.engine() == Engine::PostgreSQL ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"));
}

// Turns one month of the base set's withdrawals into transfer documents, one per location and day,
// and adds sales and their credits in the same month. The 'BIS' headers show that it has run; they
// are written in the same transaction as the rest, so finding one means that all of it is there.
void BenchData::addIssuanceMonth(Db &db) const
{
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvWithdrawHeader WHERE TransNum LIKE 'BIS%'")).toInt() > 0)
        return;
    const bool lite = db.engine() == Engine::SQLite;
    const QDate first = issuanceMonth();
    // The month runs from its first day up to, but not including, the first day of the next, so
    // lines late on the last day are still caught.
    const Args month{first, first.addMonths(1)};
    const QString day = lite ? QStringLiteral("CAST(strftime('%d', %1) AS INTEGER)")
                             : QStringLiteral("CAST(EXTRACT(DAY FROM %1) AS INTEGER)");
    // The data set's own transfer lines ("WD.." numbers) alone: another
    // benchmark's transfers keep their documents.
    const QString wd = QStringLiteral("SummaryCode = 'WD' AND RefNum LIKE 'WD%' AND TransDate >= ? AND TransDate < ?");
    // The order of these statements matters. Targets are set first, because the headers copy them;
    // headers come before the details that join to them; and the lines' RefNum is changed after
    // both, because it replaces the 'WD' prefix by which the earlier statements find the lines.
    // The new target depends only on location and day: location 101 on the 5th, with 50 locations,
    // goes to 101 + (1 + 5) % 50 = 107.
    runInTransaction(db, [&] {
        // The day's target: another location, moving on with the day.
        db.exec(QStringLiteral("UPDATE tbInvStockCard SET TargetLocationID = CAST(101 + (CAST(LocationID AS INTEGER) - 100 + %1 % 49) % %2 AS TEXT) "
                               "WHERE ").arg(day.arg(QStringLiteral("TransDate"))).arg(locations) + wd, month);
        // One header per location and day. The lines of such a group have just been given the same
        // target, so MAX only picks that one value, and MIN gives the time of the day's first
        // line. Both ROW_NUMBER calls use the same order, so header 5000001 is 'BIS1', 5000002 is
        // 'BIS2' and so on.
        db.exec(QStringLiteral("INSERT INTO tbInvWithdrawHeader (RecordNumber, LocationID, TargetLocationID, TransDate, TransNum, "
                               "CorrectionEntry, Status) "
                               "SELECT 5000000 + ROW_NUMBER() OVER (ORDER BY LocationID, D), LocationID, T, W, "
                               "'BIS' || CAST(ROW_NUMBER() OVER (ORDER BY LocationID, D) AS TEXT), 0, 'P' FROM ("
                               "SELECT LocationID, %1 AS D, MAX(TargetLocationID) AS T, MIN(TransDate) AS W "
                               "FROM tbInvStockCard WHERE ").arg(day.arg(QStringLiteral("TransDate")))
                    + wd + QStringLiteral(" GROUP BY LocationID, %1) G").arg(day.arg(QStringLiteral("TransDate"))),
                month);
        // A line finds its header by location and day of the month, which is enough because both
        // sides are limited to the one month. With a single header per location and day, each line
        // gives exactly one detail row. The month is bound twice, first for the header's dates and
        // then for the line's.
        db.exec(QStringLiteral("INSERT INTO tbInvWithdrawDetails (RecordNumber, ItemID, Quantity, UnitCost, ForRetail, isADS, isTrans) "
                               "SELECT H.RecordNumber, S.ItemID, S.Quantity, S.NetCost, "
                               "CASE WHEN S.StockCardID % 3 = 0 THEN 'Y' ELSE 'N' END, 0, 0 "
                               "FROM tbInvStockCard S JOIN tbInvWithdrawHeader H ON H.LocationID = S.LocationID "
                               "AND H.TransDate >= ? AND H.TransDate < ? AND H.TransNum LIKE 'BIS%' AND %1 = %2 "
                               "WHERE S.SummaryCode = 'WD' AND S.RefNum LIKE 'WD%' AND S.TransDate >= ? AND S.TransDate < ? "
                               "ORDER BY S.StockCardID")
                    .arg(day.arg(QStringLiteral("H.TransDate")), day.arg(QStringLiteral("S.TransDate"))),
                month + month);
        // Each line's header among the location's headers of the month alone
        // (its (LocationID, TransDate) index): the transfers of other
        // benchmarks can give a location thousands of headers, which a look-up
        // by the day of the month alone would read for every line.
        db.exec(QStringLiteral("UPDATE tbInvStockCard SET RefNum = (SELECT H.TransNum FROM tbInvWithdrawHeader H "
                               "WHERE H.LocationID = tbInvStockCard.LocationID AND H.TransDate >= ? AND H.TransDate < ? "
                               "AND H.TransNum LIKE 'BIS%' AND %1 = %2) WHERE ")
                    .arg(day.arg(QStringLiteral("H.TransDate")), day.arg(QStringLiteral("tbInvStockCard.TransDate")))
                + wd, month + month);
        // A charge of 2 and a cash sale of 1 at 15.00, credited again at
        // 14.00, on the item's own day of the month.
        const QString when = lite ? QStringLiteral("datetime(?, '+' || (CAST(ItemID AS INTEGER) * 7919 % 2505600) || ' seconds')")
                                  : QStringLiteral("(CAST(? AS TIMESTAMP) + (CAST(ItemID AS INTEGER) * 7919 % 2505600) * INTERVAL '1 second')");
        // Each stock row outside location '100' gets four lines through the cross join, with
        // amounts of 30, 15, 28 and 14. The 2,505,600 seconds are 29 days, so in a month of at
        // least 29 days the lines stay inside it. Item 00010 falls 79,190 seconds into the month,
        // at 21:59:50 on the first day.
        db.exec(QStringLiteral("INSERT INTO tbInvStockCard (LocationID, ItemID, TransDate, Quantity, RefNum, ItemType, SummaryCode, "
                               "NetCost, UserID, Amount) "
                               "SELECT A.LocationID, A.ItemID, %1, C.Q, 'BSALE', 'P', C.Code, 12.5, 'BENCH', C.Q * C.Price "
                               "FROM tbInvent A CROSS JOIN (SELECT 'PH' AS Code, 2 AS Q, 15 AS Price UNION ALL SELECT 'CS', 1, 15 "
                               "UNION ALL SELECT 'PC', 2, 14 UNION ALL SELECT 'CC', 1, 14) C WHERE A.LocationID <> '100'")
                    .arg(when),
                {first});
    }, 1);
    // Runs after the transaction has ended, since PostgreSQL refuses VACUUM inside one.
    db.exec(db.engine() == Engine::PostgreSQL ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"));
}

// Makes one requisition and one purchase order per document number, joined by 'RIV' plus that
// number, first all headers and then the lines in slices. It does not look for earlier rows, and
// the record numbers start at 1, as those of addHospitalDocuments() do, so it needs a database
// without that set.
void DocumentSet::create(Db &db) const
{
    const bool lite = db.engine() == Engine::SQLite;
    // The recursion's first row comes without a test of the limit, so documents must be at least
    // 1: a count of 0 would still make document 1. The same holds for the other number tables
    // built this way.
    const QString docs = QStringLiteral("WITH RECURSIVE d(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM d WHERE i < %1) ")
                             .arg(documents);
    // The first two places take a slice's first and last document and the third the number of
    // lines. The inserts cross the two tables, so each document of the slice gets each line
    // number.
    const QString docLines = QStringLiteral("WITH RECURSIVE d(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM d WHERE i < %2), "
                                            "k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < %3) ");
    const QString item = lite ? QStringLiteral("substr('00000' || (k.i + d.i % 50), -5, 5)")
                              : QStringLiteral("lpad(CAST(k.i + d.i % 50 AS TEXT), 5, '0')");
    // Documents are ten minutes apart, so number 144 falls exactly one day after the start. The
    // column i has no table name here, which works only in statements that read d alone.
    const QString when = lite ? QStringLiteral("datetime('2025-01-01', '+' || (i * 600) || ' seconds')")
                              : QStringLiteral("(TIMESTAMP '2025-01-01' + i * INTERVAL '600 seconds')");
    runInTransaction(db, [&] {
        db.exec(docs + QStringLiteral("INSERT INTO tbInvRIVHeader (RecordNumber, RIVNumber, RIVDate, LocationID, Purpose, "
                                      "Requisitioner, UserID, isEP) SELECT i, 'RIV' || CAST(i AS TEXT), %1, '101', "
                                      "'BENCH', ?, ?, 0 FROM d").arg(when),
                {userId, userId});
        // The total agrees with the order's lines, which come to 125 each: 10 at 12.5.
        db.exec(docs + QStringLiteral("INSERT INTO tbInvPOHeader (RecordNumber, PONumber, SupplierID, OrderDate, LocationID, "
                                      "Requisitioner, RIVNumber, TotalCost, EmployeeID, OrderStatus) SELECT i, "
                                      "'PO' || CAST(i AS TEXT), '0001', %1, '101', ?, 'RIV' || CAST(i AS TEXT), %2, ?, 'U' "
                                      "FROM d").arg(when).arg(125.0 * linesPerDocument),
                {userId, userId});
        // This free item belongs to the order's first line, the one line marked Free = 1 in
        // tbInvPODetails below.
        db.exec(docs + QStringLiteral("INSERT INTO tbInvPOFree (PORecordNumber, ItemID, Quantity, PONumber, TotalCost) "
                                      "SELECT i, '00001', 1, 'PO' || CAST(i AS TEXT), 0 FROM d"));
    }, 1);
    // Lines in slices of documents, so each transaction stays a moderate size.
    const int slice = std::max(1, 100000 / linesPerDocument);
    // With 30 lines to a document a slice is 3,333 documents: 1 to 3333, then 3334 to 6666. A
    // slice is at least 1, or the loop would never move on for documents of more than 100,000
    // lines. The last slice is cut off at the final document.
    for (int first = 1; first <= documents; first += slice) {
        const QString range = docLines.arg(first).arg(std::min(documents, first + slice - 1)).arg(linesPerDocument);
        runInTransaction(db, [&] {
            db.exec(range + QStringLiteral("INSERT INTO tbInvRIVDetails (RecordNumber, SequenceNumber, ItemID, Description, "
                                           "Qty, Packing, UOM, UnitCost, BOH, AMC) SELECT d.i, k.i, %1, 'ITEM ' || %1, "
                                           "10, 10, 1, 12.5, 0, 0 FROM d CROSS JOIN k").arg(item));
            db.exec(range + QStringLiteral("INSERT INTO tbInvPODetails (RecordNumber, SequenceNumber, PONumber, ItemID, "
                                           "Quantity, Packing, ListCost, Amount, Discount, NetAmount, LocationID, RIVNumber, "
                                           "RIVRecordNumber, OrderStatus, Free) SELECT d.i, k.i, 'PO' || CAST(d.i AS TEXT), "
                                           "%1, 10, 10, 12.5, 125, 0, 125, '101', 'RIV' || CAST(d.i AS TEXT), d.i, 'U', "
                                           "CASE WHEN k.i = 1 THEN 1 ELSE 0 END FROM d CROSS JOIN k").arg(item));
        }, 1);
    }
    db.exec(lite ? QStringLiteral("ANALYZE") : QStringLiteral("VACUUM ANALYZE"));
}

// Adds location '100', which stocks every item, together with suppliers, classes and a purchase
// order for every fourth item. The location's row is committed together with the rest, so finding
// it is enough to know that the work is done.
void BenchData::addFullLocation(Db &db) const
{
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvLocation WHERE LocationID = ?"), {fullLocationId()}).toInt() > 0)
        return;
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    runInTransaction(db, [&] {
        db.exec(QStringLiteral("INSERT INTO tbInvLocation (LocationID, Location, Status, IsWareHouse, isDispensingArea) "
                               "VALUES (?, 'MAIN PHARMACY', 'A', 1, 0)"),
                {fullLocationId()});
        db.exec(numbers.arg(9) + QStringLiteral("INSERT INTO tbInvSupplier (SupplierID, SupplierName, Status) "
                                                "SELECT CAST(9000 + i AS TEXT), 'SUPPLIER ' || CAST(i AS TEXT), 'A' FROM n"));
        db.exec(numbers.arg(4) + QStringLiteral("INSERT INTO tbInvClassification (ItemClassificationID, ItemClassificationName) "
                                                "SELECT 'B' || CAST(i AS TEXT), 'CLASS ' || CAST(i AS TEXT) FROM n"));
        // Each value comes from the item number: item 00042 gets supplier 9002, class B2 and a
        // list price of 52. The supplier given by an earlier set is replaced. The casts need item
        // ids made of digits alone, since PostgreSQL stops with an error at any other text.
        db.exec(QStringLiteral("UPDATE tbInvMaster SET SupplierID = CAST(9000 + CAST(ItemID AS INTEGER) % 10 AS TEXT), "
                               "ItemClassificationID = 'B' || CAST(CAST(ItemID AS INTEGER) % 5 AS TEXT), "
                               "ListCost = 10 + CAST(ItemID AS INTEGER) % 90, AverageCost = 12.5 "
                               "WHERE ItemClassificationID IS NULL"));
        // Stock and minimum repeat at different lengths, so some items lie below their minimum and
        // others do not: item 45 has 5 in stock against a minimum of 45, while item 10 has 10 of
        // each.
        db.exec(QStringLiteral("INSERT INTO tbInvent (LocationID, ItemID, Markup_In, Markup_Out, SellingPriceIn, SellingPriceOut, "
                               "MinStockLevel, OnHand, ItemStatus) SELECT ?, ItemID, 20, 30, 15, 16.25, "
                               "CAST(ItemID AS INTEGER) % 50, CAST(ItemID AS INTEGER) % 40, 0 FROM tbInvMaster"),
                {fullLocationId()});
        // The record numbers start at 900000, above those of the base set's orders, which number a
        // quarter of the items. The dates alternate between a day before and a day after the turn
        // of the year.
        db.exec(numbers.arg(items / 4 - 1) + QStringLiteral(
                    "INSERT INTO tbInvPOHeader (RecordNumber, OrderDate) SELECT 900000 + i, "
                    "CAST(CASE WHEN i % 2 = 0 THEN '2024-12-15 00:00:00' ELSE '2025-01-10 00:00:00' END AS {datetime}) FROM n"));
        // Order i has one line, for item 4 * i + 1, so items 1, 5, 9 and so on have an order and
        // the others have none from here.
        db.exec(numbers.arg(items / 4 - 1) + QStringLiteral(
                    "INSERT INTO tbInvPODetails (RecordNumber, SequenceNumber, ItemID) "
                    "SELECT 900000 + i, 1, M.ItemID FROM n JOIN tbInvMaster M ON CAST(M.ItemID AS INTEGER) = 4 * i + 1"));
    }, 1);
    db.exec(db.engine() == Engine::PostgreSQL ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"));
}

// Needs the items, and fits the location that addFullLocation() makes. The insert names that
// location as the literal '100' while the check asks for fullLocationId(), so the two must stay
// equal for a second call to find the first one's lines.
void BenchData::addStockCardYear(Db &db) const
{
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE LocationID = ? AND RefNum LIKE 'YR%'"),
                  {fullLocationId()}).toInt() > 0)
        return;
    const bool lite = db.engine() == Engine::SQLite;
    auto at = [&](const QString &seconds) {
        return lite ? QStringLiteral("datetime('2025-01-01', '+' || (%1) || ' seconds')").arg(seconds)
                    : QStringLiteral("(TIMESTAMP '2025-01-01' + (%1) * INTERVAL '1 second')").arg(seconds);
    };
    const QString pad5 = lite ? QStringLiteral("substr('00000' || (p.i + 1), -5, 5)")
                              : QStringLiteral("lpad(CAST(p.i + 1 AS TEXT), 5, '0')");
    // Line k of the year: every 13th a count, every 10th an ADS receipt,
    // else by k % 4 a receipt, a transfer out, a charge with its patient or a
    // cash sale.
    const QString code = QStringLiteral("CASE WHEN k.i % 13 = 12 THEN 'AD' WHEN k.i % 10 = 5 THEN 'PU' WHEN k.i % 4 = 0 THEN 'PU' "
                                        "WHEN k.i % 4 = 1 THEN 'WD' WHEN k.i % 4 = 2 THEN 'PH' ELSE 'CS' END");
    const QString insert = QStringLiteral(
        "INSERT INTO tbInvStockCard (LocationID, ItemID, TransDate, Quantity, RefNum, ItemType, SummaryCode, NetCost, "
        "UserID, TargetLocationID, Balance, Amount, AccountNo, EmpNo, PatientID, PatientName, isADS) "
        "SELECT '100', %1, %2, CASE WHEN k.i % 13 = 12 THEN 50 WHEN k.i % 4 = 0 OR k.i % 10 = 5 THEN 100 ELSE 5 END, "
        "'YR' || CAST(k.i AS TEXT), 'P', %3, 12.5, 'BENCH', '101', CASE WHEN k.i % 13 = 12 THEN 50 END, 62.5, "
        "CASE WHEN k.i % 4 = 2 THEN 'A' || CAST(k.i AS TEXT) END, CASE WHEN k.i % 4 = 2 THEN 'E1' END, "
        "CASE WHEN k.i % 4 = 2 THEN 'P' || CAST(p.i AS TEXT) END, CASE WHEN k.i % 4 = 2 THEN 'PATIENT ' || CAST(k.i AS TEXT) END, "
        "CASE WHEN k.i % 10 = 5 THEN 1 ELSE 0 END FROM p CROSS JOIN k");
    // The weekly lines reach at most 51 weeks plus one day, so they stay inside the year. The
    // second insert has a p table with the single row 0, so the busy item is 00001, and its lines
    // come on top of the 52 that it shares with the others.
    runInTransaction(db, [&] {
        // 52 lines a week apart for every item.
        db.exec(QStringLiteral("WITH RECURSIVE p(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM p WHERE i < %1), "
                               "k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < 51) ")
                    .arg(items - 1)
                + insert.arg(pad5, at(QStringLiteral("k.i * 604800 + (p.i * 7919) % 86400")), code));
        // The busy item: a line every 630 seconds of the year.
        db.exec(QStringLiteral("WITH RECURSIVE p(i) AS (SELECT 0), "
                               "k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < %1) ")
                    .arg(BusyItemLines - 1)
                + insert.arg(pad5, at(QStringLiteral("k.i * 630")), code));
    }, 1);
    // Only the stock card has changed, so PostgreSQL is asked to go over that table alone.
    db.exec(db.engine() == Engine::PostgreSQL ? QStringLiteral("VACUUM ANALYZE tbInvStockCard") : QStringLiteral("ANALYZE"));
}

// The last number keeps the pharmacies' documents apart. addForOrderData() starts orders at
// 800000, 800100 and 800200 and requisitions at 900000, 901000 and 902000. At 20,000 items the
// first pharmacy uses 7 order numbers and 500 requisition numbers, well within its range.
// isPresent() reads the same list for the locations to leave out.
QVector<ForOrderPharmacy> forOrderPharmacies(const BenchData &data)
{
    // Record numbers of each one's open orders (800000 ..) and requisitions (900000 ..) of its own.
    return {{ForOrderLocation, data.items, 0}, {QStringLiteral("98"), std::min(data.items, 2000), 100},
            {QStringLiteral("97"), std::min(data.items, 5000), 200}};
}

// Adds the pharmacies of forOrderPharmacies(), each only if its location is not there yet. Dates
// are counted back from the current month and not from 2025, so in a kept database the lines grow
// older with each month that passes.
void addForOrderData(Db &db, const BenchData &data)
{
    const bool lite = db.engine() == Engine::SQLite;
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    const QString itemOf = lite ? QStringLiteral("substr('00000' || (%1 + 1), -5, 5)")
                                : QStringLiteral("lpad(CAST(%1 + 1 AS TEXT), 5, '0')");
    // The first day of the month `k` months back, plus `d` days.
    const QString monthsBack = lite ? QStringLiteral("datetime('now', 'start of month', '-' || %1 || ' months', '+' || %2 || ' days')")
                                    : QStringLiteral("(date_trunc('month', LOCALTIMESTAMP) - %1 * INTERVAL '1 month' + %2 * INTERVAL '1 day')");
    const auto present = [&](const QString &location) {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvLocation WHERE LocationID = ?"), {location}).toInt() > 0;
    };
    bool added = false;
    // Suppliers and generics serve all the pharmacies and are made once, before the first
    // pharmacy. This has to be asked ahead of the loop, which adds that location itself.
    if (!present(ForOrderLocation))
        runInTransaction(db, [&] {
            db.exec(numbers.arg(9) + QStringLiteral("INSERT INTO tbInvSupplier (SupplierID, SupplierName, Status, "
                                                    "POMonthsToDeliver, SSL) SELECT CAST(i + 1 AS TEXT), 'SUPPLIER ' || "
                                                    "CAST(i + 1 AS TEXT), 'A', 1 + i % 3, i % 2 FROM n"));
            // Eight items to a generic; every fifth item is a brand without one.
            db.exec(numbers.arg(data.items / 8) + QStringLiteral("INSERT INTO tbforGeneric (GenericID, GenericName) "
                                                                 "SELECT 'G' || CAST(i AS TEXT), 'GENERIC ' || CAST(i AS TEXT) FROM n"));
            // Item 17 gets supplier 8 and generic G2, and item 20 gets no generic. This covers the
            // whole item table, so suppliers and generics from addHospitalDocuments() are
            // replaced. The highest number used is items / 8, which is why that many generics plus
            // one are made.
            db.exec(QStringLiteral("UPDATE tbInvMaster SET SupplierID = CAST(CAST(ItemID AS INTEGER) % 10 + 1 AS TEXT), "
                                   "GenericID = CASE WHEN CAST(ItemID AS INTEGER) % 5 = 0 THEN NULL "
                                   "ELSE 'G' || CAST(CAST(ItemID AS INTEGER) / 8 AS TEXT) END"));
        }, 1);
    for (const ForOrderPharmacy &p : forOrderPharmacies(data)) {
        if (present(p.locationId))
            continue;
        added = true;
        // The requisitions' base is multiplied by 10 because a pharmacy has more requisitions than
        // order numbers; an order number here holds up to 1,000 lines.
        const int orders = 800000 + p.recordBase, requisitions = 900000 + p.recordBase * 10;
        // The location is written in the same transaction as its data, so present() finds it only
        // when the rest is there too. In the stock-card insert i / 7 is the item and i % 7 both
        // the month and the kind of line: 0 to 5 are withdrawals that many months back and 6 is
        // the receipt. Row 20 is item 00003, a receipt of 200 on the first day of the sixth month
        // back. At most 19 days are added, so a line never slips into the next month.
        runInTransaction(db, [&] {
            db.exec(QStringLiteral("INSERT INTO tbInvLocation (LocationID, Location, Status) VALUES (?, ?, 'A')"),
                    {p.locationId, QStringLiteral("PHARMACY %1").arg(p.locationId)});
            db.exec(numbers.arg(p.items - 1) + QStringLiteral("INSERT INTO tbInvent (LocationID, ItemID, OnHand, "
                                                              "AveConsumption, AverageCost) SELECT ?, %1, i % 300, "
                                                              "i % 97, 12.5 FROM n").arg(itemOf.arg("i")),
                    {p.locationId});
            // Six months of withdrawals and a receipt for every item.
            db.exec(numbers.arg(p.items * 7 - 1) + QStringLiteral(
                        "INSERT INTO tbInvStockCard (LocationID, ItemID, TransDate, Quantity, RefNum, ItemType, SummaryCode, "
                        "NetCost, UserID, Balance) SELECT ?, %1, %2, CASE WHEN i % 7 = 6 THEN 200 ELSE 5 + i % 40 END, "
                        "'FO' || CAST(i AS TEXT), 'P', CASE WHEN i % 7 = 6 THEN 'PU' ELSE 'WD' END, 12.5, 'BENCH', 0 FROM n")
                        .arg(itemOf.arg(QStringLiteral("(i / 7)")), monthsBack.arg(QStringLiteral("(i % 7)"), QStringLiteral("(i % 20)"))),
                    {p.locationId});
            // Open order lines for every third item, and a requisition of 20 lines to 40 items (500 at 20,000).
            db.exec(numbers.arg(p.items / 3 - 1) + QStringLiteral(
                        "INSERT INTO tbInvPODetails (RecordNumber, SequenceNumber, ItemID, Quantity, Packing, OrderStatus, "
                        "LocationID) SELECT %2 + i / 1000, i % 1000 + 1, %1, 1 + i % 5, 10, 'U', ? FROM n")
                        .arg(itemOf.arg(QStringLiteral("(i * 3)"))).arg(orders),
                    {p.locationId});
            // A run of 10 items would give 10 / 40 = 0 requisitions, so at least one is made.
            const int riv = std::max(1, p.items / 40);
            db.exec(numbers.arg(riv - 1) + QStringLiteral("INSERT INTO tbInvRIVHeader (RecordNumber, RIVNumber, RIVDate, LocationID) "
                                                          "SELECT %2 + i, 'FO' || ? || '-' || CAST(i AS TEXT), %1, ? FROM n")
                                               .arg(monthsBack.arg(QStringLiteral("(i % 6)"), QStringLiteral("(i % 25)"))).arg(requisitions),
                    {p.locationId, p.locationId});
            db.exec(numbers.arg(riv * 20 - 1) + QStringLiteral("INSERT INTO tbInvRIVDetails (RecordNumber, SequenceNumber, ItemID, Qty) "
                                                               "SELECT %2 + i / 20, i % 20 + 1, %1, 1 + i % 9 FROM n")
                                                    .arg(itemOf.arg(QStringLiteral("((i * 7) % %1)").arg(p.items))).arg(requisitions));
        }, 1);
    }
    // A full VACUUM takes long on a large set, so it is left out when nothing was added.
    if (added)
        db.exec(db.engine() == Engine::PostgreSQL ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"));
}

// Returns true when help was printed, and the caller should then stop without measuring. The first
// argument is skipped, as it is the program's own name.
bool helpAsked(int argc, char **argv, const char *usage, bool dataSetOptions)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--help") == 0 || qstrcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            if (dataSetOptions)
                std::fputs("  --lines N      size of the data set in stock-card lines (default 5,000,000;\n"
                           "                 100,000 runs in seconds)\n"
                           "  --keep FOLDER  keep the SQLite data set in FOLDER/sqlite_N and the PostgreSQL\n"
                           "                 one in database bench_N, and reuse them on the next run\n"
                           "  --only sqlite|postgres  measure on one engine only\n"
                           "PostgreSQL is measured when INVENTORY_TEST_PG names a server.\n",
                           stdout);
            return true;
        }
    return false;
}

// Adds orders, their receipts and requisitions that fit together by number: order n, receipt n and
// requisition n share a location and the same ten items. There are twice as many requisitions as
// orders, so the requisition an order names exists. The caller renews the statistics.
void addHospitalDocuments(Db &db, const BenchData &data)
{
    const bool lite = db.engine() == Engine::SQLite;
    const int step = data.locations / data.locationsPerItem;
    const int orders = std::max(1, data.items / 4), requisitions = std::max(1, data.items / 2);
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    const QString lines = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1), "
                                         "k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 10) ");
    auto itemText = [&](const QString &n) {
        return lite ? QStringLiteral("substr('00000' || (%1 + 1), -5, 5)").arg(n)
                    : QStringLiteral("lpad(CAST(%1 + 1 AS TEXT), 5, '0')").arg(n);
    };
    // Document i at its location (i % locations), dated over the two years.
    auto dated = [&](int count, int plusDays) {
        // Documents lie an even distance apart from 08:00 on the first day. With 5,000 orders that
        // is 12,614 seconds. A receipt uses the orders' count and 7 extra days, so it falls
        // exactly a week after its own order; with the count of receipts the distance would differ
        // and the two would drift apart.
        const QString s = QStringLiteral("(n.i * %1 + 28800 + %2 * 86400)").arg(63072000 / count).arg(plusDays);
        return lite ? QStringLiteral("datetime('2025-01-01', '+' || %1 || ' seconds')").arg(s)
                    : QStringLiteral("(TIMESTAMP '2025-01-01' + %1 * INTERVAL '1 second')").arg(s);
    };
    const QString location = QStringLiteral("CAST(101 + n.i % %1 AS TEXT)").arg(data.locations);
    // Line k of document i: an item kept at the document's location.
    const QString lineItem = itemText(QStringLiteral("((((n.i * 10 + k.i) * 7) % %1) * %2 + (n.i % %3) % %2)")
                                          .arg(data.items / step).arg(step).arg(data.locations));
    const QString supplier = QStringLiteral("'S' || CAST(1001 + n.i % 200 AS TEXT)");
    // A condition in SQL: the first nine tenths of the orders are received and the newest tenth is
    // open. It must use the same limit as the count of receipts below, or a received order would
    // lack its receipt.
    const QString received = QStringLiteral("n.i < %1").arg(orders - orders / 10);
    runInTransaction(db, [&] {
        db.exec(numbers.arg(199) + QStringLiteral("INSERT INTO tbInvSupplier (SupplierID, SupplierName, Status, TermsID) "
                                                  "SELECT 'S' || CAST(1001 + i AS TEXT), 'SUPPLIER ' || CAST(1001 + i AS TEXT), "
                                                  "'A', 30 FROM n"));
        db.exec(numbers.arg(data.items / 8) + QStringLiteral("INSERT INTO tbforGeneric (GenericID, GenericName) "
                                                             "SELECT 'BG' || CAST(i AS TEXT), 'GENERIC B' || CAST(i AS TEXT) FROM n"));
        // Item 00042 gets supplier S1043 and generic BG5; item 00045 gets no generic, as 45
        // divides by 5.
        db.exec(QStringLiteral("UPDATE tbInvMaster SET SupplierID = 'S' || CAST(1001 + CAST(ItemID AS INTEGER) % 200 AS TEXT), "
                               "GenericID = CASE WHEN CAST(ItemID AS INTEGER) % 5 = 0 THEN NULL "
                               "ELSE 'BG' || CAST(CAST(ItemID AS INTEGER) / 8 AS TEXT) END"));
        // The total of 1250 is the sum of the ten lines at 125 each.
        db.exec(numbers.arg(orders - 1) + QStringLiteral(
                    "INSERT INTO tbInvPOHeader (RecordNumber, PONumber, SupplierID, OrderDate, LocationID, Requisitioner, "
                    "RIVNumber, TotalCost, EmployeeID, OrderStatus) SELECT n.i + 1, 'BPO' || CAST(n.i + 1 AS TEXT), %1, %2, "
                    "%3, 'BENCH', 'BRIV' || CAST(n.i + 1 AS TEXT), 1250, 'BENCH', CASE WHEN %4 THEN 'P' ELSE 'U' END FROM n")
                    .arg(supplier, dated(orders, 0), location, received));
        db.exec(lines.arg(orders - 1) + QStringLiteral(
                    "INSERT INTO tbInvPODetails (RecordNumber, SequenceNumber, PONumber, ItemID, Quantity, Packing, ListCost, "
                    "Amount, Discount, NetAmount, LocationID, RIVNumber, RIVRecordNumber, OrderStatus, Free) "
                    "SELECT n.i + 1, k.i, 'BPO' || CAST(n.i + 1 AS TEXT), %1, 10, 10, 12.5, 125, 0, 125, %2, "
                    "'BRIV' || CAST(n.i + 1 AS TEXT), n.i + 1, CASE WHEN %3 THEN 'P' ELSE 'U' END, 0 FROM n CROSS JOIN k")
                    .arg(lineItem, location, received));
        db.exec(numbers.arg(orders - orders / 10 - 1) + QStringLiteral(
                    "INSERT INTO tbInvRRHeader (RecordNumber, SummaryCode, RRNumber, LocationID, SupplierID, TransDate, "
                    "TransNum, PONumber, PORecordNumber, Status) SELECT n.i + 1, 'PU', 'BRR' || CAST(n.i + 1 AS TEXT), %1, "
                    "%2, %3, 'BINV' || CAST(n.i + 1 AS TEXT), 'BPO' || CAST(n.i + 1 AS TEXT), n.i + 1, 'P' FROM n")
                    .arg(location, supplier, dated(orders, 7)));
        // Uses the same item expression as the order lines, so line k of the receipt holds the
        // item of line k of the order that POSequenceNumber points to.
        db.exec(lines.arg(orders - orders / 10 - 1) + QStringLiteral(
                    "INSERT INTO tbInvRRDetails (RecordNumber, ItemID, Quantity, ListCost, Packing, Discount, NetCost, "
                    "TotalNetCost, QtyOrdered, BackOrder, PORecordNumber, POSequenceNumber, PONumber) "
                    "SELECT n.i + 1, %1, 10, 12.5, 10, 0, 12.5, 125, 10, 0, n.i + 1, k.i, 'BPO' || CAST(n.i + 1 AS TEXT) "
                    "FROM n CROSS JOIN k").arg(lineItem));
        // The requisitions are spread over the same two years in twice the number, so requisition
        // n is dated no later than order n.
        db.exec(numbers.arg(requisitions - 1) + QStringLiteral(
                    "INSERT INTO tbInvRIVHeader (RecordNumber, RIVNumber, RIVDate, LocationID, Purpose, Requisitioner, "
                    "UserID, isEP) SELECT n.i + 1, 'BRIV' || CAST(n.i + 1 AS TEXT), %1, %2, 'WARD STOCK', 'BENCH', "
                    "'BENCH', 0 FROM n").arg(dated(requisitions, 0), location));
        db.exec(lines.arg(requisitions - 1) + QStringLiteral(
                    "INSERT INTO tbInvRIVDetails (RecordNumber, SequenceNumber, ItemID, Qty, Packing, UOM, UnitCost, BOH, AMC) "
                    "SELECT n.i + 1, k.i, %1, 10, 10, 1, 12.5, 0, 0 FROM n CROSS JOIN k").arg(lineItem));
    }, 1);
}

// Must be called outside a transaction, as PostgreSQL does not allow VACUUM in one.
void refreshStatistics(Db &db)
{
    db.exec(db.engine() == Engine::PostgreSQL ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"));
}

namespace {

// The core a process last ran on (field 39 of /proc/PID/stat), or -1.
int lastCore(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The name may itself hold a bracket, so the text is cut at the last closing one. The cut also
    // drops the first two fields.
    const QByteArray text = stat.readAll();
    // The fields after the command's name, which is in brackets and may hold blanks.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    bool ok = false;
    // The list starts at field 3, so field 39 has the index 39 - 3 = 36. A short line or a text
    // that is no number gives -1, which the caller takes as "not known".
    const int core = fields.size() > 36 ? fields.at(36).toInt(&ok) : -1;
    return ok ? core : -1;
}

// A process number counts only on the machine that gave it. A server reached through a local
// address may still run elsewhere, and its number could belong to some other program here, so the
// process name is checked before anything is moved.
bool isLocalServerProcess(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("postgres");
}

// Puts the program's server process and the bare side's on one core, the
// one the program's last ran on. This machine's cores do not run alike: one
// statement repeated took 210 to 230 ms a run on some cores and 300 to 350
// on others, and a process keeps its core while the machine is quiet, so
// two sessions could each run at a speed of their own for a whole
// benchmark. A server on another machine, or one this user may not move,
// is not moved, and the output says so.
void putOnOneCore(Db &db, PGconn *bare)
{
    const ConnectionSpec spec = db.spec();
    // An empty host or one that starts with a slash means a Unix socket. Any other name counts as
    // remote, even if it is this machine's own.
    const bool local = spec.pgHost.isEmpty() || spec.pgHost.startsWith(QLatin1Char('/'))
        || spec.pgHost == QLatin1String("localhost") || spec.pgHost == QLatin1String("127.0.0.1");
    const qint64 program = db.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    const qint64 own = PQbackendPID(bare);
    // Both processes must pass the check before a core is looked up. The program's session has
    // just answered a query, so the core is a recent one.
    const int core = local && isLocalServerProcess(program) && isLocalServerProcess(own) ? lastCore(program) : -1;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (core >= 0)
        CPU_SET(core, &set);
    // The negative core is tested first, so the calls are not made with an empty set. Being unable
    // to move the processes is no error: the benchmark goes on after the printed note.
    if (core < 0 || sched_setaffinity(pid_t(program), sizeof set, &set) != 0
        || sched_setaffinity(pid_t(own), sizeof set, &set) != 0) {
        std::printf("# the server's processes could not both be put on one core\n");
        return;
    }
    std::printf("# the program's server process and the bare side's on core %d\n", core);
}

}  // namespace

// A libpq connection to the database of `db`, with its schema on the path.
PGconn *bareConnection(Db &db)
{
    // The caller owns the connection and must close it with PQfinish. On an error it is closed
    // here, before the exception leaves.
    const ConnectionSpec spec = db.spec();
    QStringList info;
    // Empty settings are left out, so that libpq falls back on its own defaults, such as the
    // service file or environment variables. Values stand in single quotes, which allows blanks in
    // them.
    const auto add = [&](const char *key, QString value) {
        if (value.isEmpty())
            return;
        // Backslashes are doubled before quotes are escaped; in the other order the backslash just
        // added before a quote would be doubled too and the quote would end the value. The text
        // a'b\c becomes a\'b\\c.
        value.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
        info << QStringLiteral("%1='%2'").arg(QLatin1String(key), value);
    };
    add("host", spec.pgHost);
    add("port", QString::number(spec.pgPort));
    add("dbname", spec.pgDatabase);
    add("user", spec.pgUser);
    add("password", spec.pgPassword);
    add("service", spec.pgService);
    add("passfile", spec.pgPassFile);
    PGconn *conn = PQconnectdb(info.join(QLatin1Char(' ')).toUtf8().constData());
    // The error text belongs to the connection, so it is copied into the message before PQfinish
    // frees it. This always throws, so the code after a call to it runs only on success.
    const auto fail = [&](const QString &text) {
        const QString message = text + QString::fromUtf8(PQerrorMessage(conn));
        PQfinish(conn);
        throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("bench"), message);
    };
    if (PQstatus(conn) != CONNECTION_OK)
        fail(QStringLiteral("The bare side's connection failed: "));
    // The program's session settings (its search path, no compiling of
    // statements), and plans for the values bound, as its lists have.
    const QByteArray settings = "SET search_path TO " + db.scalar(QStringLiteral("SHOW search_path")).toString().toUtf8()
        + "; SET jit = " + db.scalar(QStringLiteral("SHOW jit")).toString().toUtf8()
        + "; SET plan_cache_mode = force_custom_plan";
    // The three settings go as one text. PQexec gives back one result, that of the last statement
    // or of the first that failed, so one check covers them all. The result is cleared before a
    // failure is reported; the message stays with the connection.
    PGresult *r = PQexec(conn, settings.constData());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    if (!ok)
        fail(QStringLiteral("The bare side's settings failed: "));
    putOnOneCore(db, conn);
    return conn;
}

// Takes a copy, so the caller's times keep their order. For an even count it gives the upper of
// the two middle values: 4, 1, 3, 2 gives 3. The list must not be empty.
double median(QVector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Very short runs vary more, so they are repeated at least 41 times: 9 rounds asked for after a
// first run of 2 ms become 41, 100 stay 100, and after a first run of 12 ms the 9 stay 9.
int roundsFor(double firstRunMs, int rounds) { return firstRunMs < 5 ? std::max(rounds, 41) : rounds; }

double timedMs(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    // Only this call lies between start and reading, so preparation that should not count belongs
    // outside the function passed in. The time is wall-clock time, waiting included.
    work();
    return t.nsecsElapsed() / 1e6;
}

namespace {

// A statement run through the driver with its values bound.
QSqlQuery runBare(Db &db, const QString &sql, const Args &args)
{
    // Values are bound by position, so args must follow the order of the question marks. The query
    // is set to forward only before it runs, which lets the driver drop rows already read; callers
    // can go through the result once.
    QSqlQuery q(db.handle());
    q.setForwardOnly(true);
    q.prepare(db.expand(sql));
    // Dates go as the program's statements send them (Db::bindable): the
    // driver's own form ("2025-05-01T00:00:00") would shift a day range on
    // SQLite, whose stored dates read "2025-05-01 00:00:00".
    for (int i = 0; i < args.size(); ++i) {
        const QVariant &a = args[i];
        if (a.typeId() == QMetaType::QDateTime)
            q.bindValue(i, a.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        else if (a.typeId() == QMetaType::QDate)
            q.bindValue(i, a.toDate().toString(QStringLiteral("yyyy-MM-dd")));
        else
            q.bindValue(i, a);
    }
    if (!q.exec())
        throw inv::AppError(inv::AppError::DatabaseErrorNumber, QStringLiteral("bench"), q.lastError().text());
    return q;
}

// A statement without values, run as it is (PostgreSQL prepares no
// transaction control).
void runPlain(Db &db, const QString &sql)
{
    QSqlQuery q(db.handle());
    if (!q.exec(sql))
        throw inv::AppError(inv::AppError::DatabaseErrorNumber, QStringLiteral("bench"), q.lastError().text());
}

}  // namespace

// Moves SQLite's write-ahead log into the database file and empties it, so that a measurement does
// not pay for the writes made before it. On PostgreSQL it does nothing.
void settleLog(Db &db)
{
    if (db.engine() == Engine::SQLite)
        runPlain(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

// Replaces one session's rows in a table and returns how many the insert wrote. The table name is
// pasted into the text, since a name cannot be bound. It begins a transaction itself, so none may
// be open on this connection.
qint64 refillBare(Db &db, const QString &table, const QString &session, const QString &insertSql, const Args &args)
{
    runPlain(db, QStringLiteral("BEGIN"));
    try {
        // LOCAL limits the setting to this transaction, so it ends with the COMMIT or ROLLBACK.
        // The commit then does not wait for the log to reach the disk.
        if (db.engine() == Engine::PostgreSQL)
            runPlain(db, QStringLiteral("SET LOCAL synchronous_commit = off"));
        runBare(db, QStringLiteral("DELETE FROM %1 WHERE SessionKey = ?").arg(table), {session});
        const qint64 written = runBare(db, insertSql, args).numRowsAffected();
        runPlain(db, QStringLiteral("COMMIT"));
        return written;
    } catch (...) {
        // Without this the connection would stay inside the failed transaction, and PostgreSQL
        // would refuse each later statement on it. The error is passed on to the caller.
        runPlain(db, QStringLiteral("ROLLBACK"));
        throw;
    }
}

namespace {

void prepare(const char *label, Db &db, const BenchData &data)
{
    std::printf("%s: %d items, %d locations, %lld stock-card lines\n", label, data.items, data.locations,
                static_cast<long long>(data.lines()));
    // Asked before the schema is brought up to date, which is possible because missing tables
    // simply count as "not there". The upgrade then runs in both cases, so a kept set from an
    // earlier run gets the current schema as well.
    const bool present = data.isPresent(db);
    QElapsedTimer t;
    t.start();
    upgradeSchema(db);
    // The time printed includes the schema upgrade, as the clock started before it.
    if (!present) {
        data.create(db);
        std::printf("  data set made in %.1f s\n", t.elapsed() / 1000.0);
    }
    std::fflush(stdout);
}

}  // namespace

// Returns the program's exit code: 0 after a full run, after help, or when PostgreSQL has no
// server named, and 1 when an AppError ended the run.
int runOnBenchData(int argc, char **argv,
                   const std::function<void(const char *label, Db &db, const BenchData &data)> &bench)
{
    // A benchmark of screens makes its QApplication first.
    std::optional<QCoreApplication> app;
    // Qt allows one application object, so one the caller has made is used. Otherwise it is made
    // here and lives until the function returns.
    if (!QCoreApplication::instance())
        app.emplace(argc, argv);
    if (helpAsked(argc, argv, "A benchmark on the benchmark data set.\n", true))
        return 0;
    qint64 lines = 5000000;
    QString keep, only;
    const QStringList args = QCoreApplication::arguments();
    // Stops one short of the end, so an option given last without its value is ignored and its
    // default stays. If an option is given twice, the later value holds.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--lines")) lines = args[i + 1].toLongLong();
        if (args[i] == QLatin1String("--keep")) keep = args[i + 1];
        if (args[i] == QLatin1String("--only")) only = args[i + 1].toLower();
    }
    const BenchData data = BenchData::forLines(lines);
    // Both engines pass through the same steps, so the benchmark sees the same data on each. The
    // output is flushed so that results show before the next engine's long preparation.
    auto run = [&](const char *label, Db &db) {
        // Making the 5,000,000-line set's additions takes single statements of
        // minutes on PostgreSQL, past the program's time-out; a benchmark
        // prints its times, so a statement that would time out shows there.
        if (db.engine() == Engine::PostgreSQL)
            db.setCommandTimeout(0);
        prepare(label, db, data);
        bench(label, db, data);
        std::fflush(stdout);
    };
    try {
        // The folder is removed when this goes out of scope. The SQLite database below is opened
        // in an inner block and so is closed before that.
        QTemporaryDir temp;
        // The name holds the size the set really has and not the one asked for, so two requests
        // that round to the same set share a folder.
        const QString folder = keep.isEmpty() ? temp.path() : keep + QStringLiteral("/sqlite_%1").arg(data.lines());
        if (only.isEmpty() || only == QLatin1String("sqlite")) {
            Db db = Db::open(ConnectionSpec::parse(QStringLiteral("sqlite:") + folder));
            run("SQLite", db);
        }
        const QString server = qEnvironmentVariable("INVENTORY_TEST_PG");
        if (only == QLatin1String("sqlite"))
            return 0;
        if (server.isEmpty()) {
            std::printf("PostgreSQL: not measured (set INVENTORY_TEST_PG)\n");
            return 0;
        }
        ConnectionSpec spec = ConnectionSpec::parse(QStringLiteral("postgres:") + server);
        // The name is made of fixed letters and a number, so it can go into CREATE and DROP
        // DATABASE unquoted; those statements take no bound values.
        const QString name = QStringLiteral("bench_%1").arg(data.lines());
        {
            Db admin = Db::open(spec);
            const bool exists = admin.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {name}).toInt() > 0;
            // Without --keep, a database left by a run that broke off is dropped and made anew.
            // With --keep an existing one is used as it is, and a missing one is made. This
            // connection closes with the block, before the new database is opened.
            if (exists && keep.isEmpty())
                admin.exec(QStringLiteral("DROP DATABASE %1").arg(name));
            if (!exists || keep.isEmpty())
                admin.exec(QStringLiteral("CREATE DATABASE %1").arg(name));
        }
        spec.pgDatabase = name;
        {
            // The block ends the connection before the DROP below, which PostgreSQL refuses while
            // someone is connected.
            Db db = Db::open(spec);
            run("PostgreSQL", db);
        }
        if (keep.isEmpty()) {
            // Parsed again from the server's text, because spec now names the benchmark's database
            // and a session cannot drop the database it is in. If the benchmark threw an error
            // this is not reached, and the next run without --keep drops the leftover.
            Db admin = Db::open(ConnectionSpec::parse(QStringLiteral("postgres:") + server));
            admin.exec(QStringLiteral("DROP DATABASE %1").arg(name));
        }
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}

namespace {
// Reads one figure of this process from the kernel's status text; the key includes its colon. For
// "VmHWM:" and a line "VmHWM:   12345 kB" the blanks are trimmed and 12345 is returned. It is -1
// if the text cannot be read or has no such line.
long statusKiB(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLong();
    return -1;
}
}  // namespace

// The highest resident memory since the process began. It does not fall when memory is freed, so a
// later phase shows here only if it needs more than each one before it.
long peakMemoryKiB() { return statusKiB("VmHWM:"); }
long currentMemoryKiB() { return statusKiB("VmRSS:"); }

// Makes one requisition with a line for each brand of each generic, and an order line for every
// tenth. It does not look for earlier rows, so it is meant for one call per database. Item ids
// here begin with letters, so functions that cast ItemID to a number must not follow it on
// PostgreSQL.
void addPickerRequisition(Db &db, int generics, int brandsPerGeneric)
{
    const bool lite = db.engine() == Engine::SQLite;
    // Three digits each allow at most 999 generics and 999 brands; a longer number would be cut
    // and give the same id twice.
    const QString pad3 = lite ? QStringLiteral("substr('000' || %1, -3, 3)") : QStringLiteral("lpad(CAST(%1 AS TEXT), 3, '0')");
    const QString g = pad3.arg(QStringLiteral("g.i")), b = pad3.arg(QStringLiteral("b.i"));
    const QString pairs = QStringLiteral("WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < %1), "
                                         "b(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM b WHERE i < %2) ")
                              .arg(generics)
                              .arg(brandsPerGeneric);
    const QString seq = QStringLiteral("((g.i - 1) * %1 + b.i)").arg(brandsPerGeneric);
    runInTransaction(db, [&] {
        db.exec(QStringLiteral("INSERT INTO tbInvSupplier (SupplierID, SupplierName, Status) VALUES (?, 'PICKER SUPPLY', 'A')"),
                {PickerSupplier});
        // Only g is needed here, but the shared text also defines b. As b always holds the number
        // 1, the EXISTS test is true for each generic and leaves none out.
        db.exec(pairs + QStringLiteral("INSERT INTO tbforGeneric (GenericID, GenericName) "
                                       "SELECT 'PG' || %1, 'GENERIC ' || %1 FROM g WHERE EXISTS (SELECT 1 FROM b WHERE b.i = 1)")
                            .arg(g));
        db.exec(pairs + QStringLiteral("INSERT INTO tbInvMaster (ItemID, ItemName, GenericID, SupplierID, Packing) "
                                       "SELECT 'PB' || %1 || %2, 'BRAND ' || %1 || %2, 'PG' || %1, ?, 10 FROM g CROSS JOIN b")
                            .arg(g, b),
                {PickerSupplier});
        db.exec(pairs + QStringLiteral("INSERT INTO tbInvent (LocationID, ItemID, OnHand, ADSStock) "
                                       "SELECT '101', 'PB' || %1 || %2, 0, 0 FROM g CROSS JOIN b").arg(g, b));
        db.exec(QStringLiteral("INSERT INTO tbInvRIVHeader (RecordNumber, RIVNumber, RIVDate, LocationID, Purpose, isEP) "
                               "VALUES (?, 'RIV-PICKER', ?, '101', 'BENCH', 0)"),
                {PickerRequisition, QDateTime(QDate(2025, 6, 15), QTime(9, 0))});
        db.exec(pairs + QStringLiteral("INSERT INTO tbInvRIVDetails (RecordNumber, SequenceNumber, ItemID, Description, Qty, "
                                       "Packing, UnitCost) SELECT ?, %3, 'PB' || %1 || %2, 'BRAND ' || %1 || %2, 10, 10, 12.5 "
                                       "FROM g CROSS JOIN b").arg(g, b, seq),
                {PickerRequisition});
        db.exec(pairs + QStringLiteral("INSERT INTO tbInvPODetails (RecordNumber, SequenceNumber, PONumber, ItemID, Quantity, "
                                       "Packing, LocationID, RIVRecordNumber, RIVSequenceNumber, OrderStatus) "
                                       "SELECT ?, %3, 'PO-PICKER', 'PB' || %1 || %2, 5, 10, '101', ?, %3, 'U' "
                                       "FROM g CROSS JOIN b WHERE %3 % 10 = 0").arg(g, b, seq),
                {PickerRequisition, PickerRequisition});
    }, 1);
    // Statistics with the picker's items, as a server keeps them.
    refreshStatistics(db);
}

// Makes suppliers DS01 to DS10 and items 00001 to 00060 for tests of documents. The base set uses
// the same item numbers, so this is for a database without it.
void addDocumentItems(Db &db)
{
    const bool lite = db.engine() == Engine::SQLite;
    // The first place takes the number and the second the width, filled by two separate arg calls.
    // SQLite's form cuts from five zeros, so the width can be at most 5.
    const QString pad = lite ? QStringLiteral("substr('00000' || %1, -%2, %2)") : QStringLiteral("lpad(CAST(%1 AS TEXT), %2, '0')");
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    runInTransaction(db, [&] {
        db.exec(numbers.arg(10) + QStringLiteral("INSERT INTO tbInvSupplier (SupplierID, SupplierName, Status) "
                                                 "SELECT 'DS' || %1, 'DOCUMENT SUPPLIER ' || %1, 'A' FROM n")
                                      .arg(pad.arg(QStringLiteral("i")).arg(2)));
        // Item 7 gets DS08 and item 10 gets DS01, since 10 % 10 + 1 is 1.
        db.exec(numbers.arg(60) + QStringLiteral("INSERT INTO tbInvMaster (ItemID, ItemName, SupplierID, Packing) "
                                                 "SELECT %1, 'ITEM ' || %1, 'DS' || %2, 10 FROM n")
                                      .arg(pad.arg(QStringLiteral("i")).arg(5), pad.arg(QStringLiteral("(i % 10 + 1)")).arg(2)));
    }, 1);
    refreshStatistics(db);
}

// Gives location '101' stock and half a year of withdrawals. Any stock already at that location
// stops it, so on the base set it changes nothing.
void addOrderingItems(Db &db, int items)
{
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvent WHERE LocationID = '101'")).toInt() > 0)
        return;
    const bool lite = db.engine() == Engine::SQLite;
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    const QString itemOf = lite ? QStringLiteral("substr('00000' || (%1 + 1), -5, 5)")
                                : QStringLiteral("lpad(CAST(%1 + 1 AS TEXT), 5, '0')");
    const QString monthsBack = lite ? QStringLiteral("datetime('now', 'start of month', '-' || %1 || ' months', '+' || %2 || ' days')")
                                    : QStringLiteral("(date_trunc('month', LOCALTIMESTAMP) - %1 * INTERVAL '1 month' + %2 * INTERVAL '1 day')");
    runInTransaction(db, [&] {
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvUnitOfMeasure WHERE UnitOfMeasureID = 1")).toInt() == 0)
            db.exec(QStringLiteral("INSERT INTO tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure) VALUES (1, 'BOX')"));
        // Items that exist already are passed over, so this also works after addDocumentItems().
        // The update that follows gives those items the unit and, where it is missing, the
        // description that the new ones get here.
        db.exec(numbers.arg(items - 1) + QStringLiteral(
                    "INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, Packing, ListCost, UnitOfMeasureID) "
                    "SELECT %1, 'ITEM ' || %1, 'TABLET', 10, 12.5, 1 FROM n "
                    "WHERE NOT EXISTS (SELECT 1 FROM tbInvMaster m WHERE m.ItemID = %1)").arg(itemOf.arg("i")));
        db.exec(QStringLiteral("UPDATE tbInvMaster SET UnitOfMeasureID = 1, ItemDesc = COALESCE(ItemDesc, 'TABLET') "
                               "WHERE UnitOfMeasureID IS NULL"));
        db.exec(numbers.arg(items - 1) + QStringLiteral(
                    "INSERT INTO tbInvent (LocationID, ItemID, OnHand, MinStockLevel, AverageCost, ListCost) "
                    "SELECT '101', %1, i % 300, i % 50, 12.5, 12.5 FROM n").arg(itemOf.arg("i")));
        // Six lines per item, one in each of the six months before the current one, which gets
        // none. Row 13 is item 00003, two months back, on the 14th, with a quantity of 5 + 13 =
        // 18.
        db.exec(numbers.arg(items * 6 - 1) + QStringLiteral(
                    "INSERT INTO tbInvStockCard (LocationID, ItemID, TransDate, Quantity, RefNum, ItemType, SummaryCode, "
                    "NetCost, UserID, Balance) SELECT '101', %1, %2, 5 + i % 40, 'OI' || CAST(i AS TEXT), 'P', 'WD', 12.5, "
                    "'BENCH', 0 FROM n")
                    .arg(itemOf.arg(QStringLiteral("(i / 6)")), monthsBack.arg(QStringLiteral("(i % 6 + 1)"), QStringLiteral("(i % 20)"))));
    }, 1);
    refreshStatistics(db);
}

// Returns two named queries, k and f, to be placed between the caller's own query t and its main
// SELECT; the text starts without WITH and ends without a comma. From t it needs RecordNumber,
// SequenceNumber, ItemID, Generic and Pack, and Pack must not be 0, as f divides by it.
QString bestOrderFiguresSql()
{
    // Part 1 takes order lines tied to the requisition line by number, part 2 lines with number 0
    // for the same item, and part 3 lines with number 0 for another brand of the same generic. The
    // conditions on SequenceNumber and ItemID stop an order line from being counted in two parts.
    // Quantities are turned into requisition packs: 5 packs of 10 and 2 of 20 against a Pack of 10
    // give 90 / 10 = 9. Requisition lines without counted orders have no row in f, so join it with
    // LEFT JOIN.
    return QStringLiteral(
    "k AS (SELECT t.RecordNumber, t.SequenceNumber, t.Pack, 1 AS Part, o.Quantity, o.Packing, o.PONumber, o.OrderStatus "
    "FROM t JOIN tbInvPODetails o ON o.RIVRecordNumber = t.RecordNumber AND o.RIVSequenceNumber = t.SequenceNumber "
    "UNION ALL SELECT t.RecordNumber, t.SequenceNumber, t.Pack, 2, o.Quantity, o.Packing, o.PONumber, o.OrderStatus "
    "FROM t JOIN tbInvPODetails o ON o.RIVRecordNumber = t.RecordNumber AND o.RIVSequenceNumber = 0 "
    "AND o.ItemID = t.ItemID WHERE t.SequenceNumber <> 0 "
    "UNION ALL SELECT t.RecordNumber, t.SequenceNumber, t.Pack, 3, o.Quantity, o.Packing, o.PONumber, o.OrderStatus "
    "FROM t LEFT JOIN tbInvMaster lm ON lm.ItemID = t.ItemID CROSS JOIN tbInvMaster b CROSS JOIN tbInvPODetails o "
    "WHERE b.GenericID = CASE WHEN t.Generic = 1 THEN t.ItemID ELSE lm.GenericID END AND b.GenericID NOT IN ('', '0') "
    "AND o.RIVRecordNumber = t.RecordNumber AND o.RIVSequenceNumber = 0 AND o.ItemID = b.ItemID AND o.ItemID <> t.ItemID), "
    "f AS (SELECT RecordNumber, SequenceNumber, "
    "COALESCE(SUM(Quantity * 1.0 * CASE WHEN Packing > 0 THEN Packing ELSE Pack END), 0) / Pack AS POQty, "
    "COALESCE(MAX(CASE WHEN Part = 1 THEN PONumber END), MAX(CASE WHEN Part = 2 THEN PONumber END), "
    "MAX(CASE WHEN Part = 3 THEN PONumber END)) AS PONumber, "
    "SUM(CASE WHEN COALESCE(OrderStatus, '') <> 'P' THEN 1 ELSE 0 END) AS OpenLines "
    "FROM k WHERE COALESCE(OrderStatus, '') <> 'C' GROUP BY RecordNumber, SequenceNumber, Pack) ");
}

// Adds a supplier with invoices that end today, and a return for every tenth invoice. The
// supplier's row shows that it has run; its number lies outside the S1001 to S1200 of the base
// set. As the dates depend on the day it first ran, a kept database holds older ones.
void addSupplierInvoices(Db &db, const BenchData &data, int documents)
{
    if (db.queryRow(QStringLiteral("SELECT 1 AS Found FROM tbInvSupplier WHERE SupplierID = 'S2001'")).has(QStringLiteral("Found")))
        return;
    const QString location = BenchData::locationId(0);
    runInTransaction(db, [&] {
        db.exec(QStringLiteral("INSERT INTO tbInvSupplier (SupplierID, SupplierName) VALUES ('S2001', 'INVOICE SUPPLIER')"));
        // New receipts are numbered from the highest one in use, as the number depends on what has
        // been added before.
        const qint64 base = db.scalar(QStringLiteral("SELECT COALESCE(MAX(RecordNumber), 0) FROM tbInvRRHeader")).toLongLong();
        const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
        // Twenty invoices fall on each day. With 100 documents, numbers 81 to 100 are dated today,
        // because (81 - 100) / 20 rounds to 0, and numbers 1 to 20 four days ago.
        db.exec(numbers.arg(documents) +
                    QStringLiteral("INSERT INTO tbInvRRHeader (RecordNumber, SummaryCode, RRNumber, LocationID, SupplierID, TransDate, "
                                   "TransNum, PONumber, RIVNumber, PU_ID, Status) SELECT ? + i, 'PU', 'BRR' || i, ?, 'S2001', "
                                   "%1, 'BINV' || i, 'BPO' || i, '', 1, 'P' FROM n")
                        .arg(db.addDays(QStringLiteral("{today}"), QStringLiteral("(i - %1) / 20").arg(documents))),
                {base, location});
        // Each invoice gets two lines of 2 packs at 25, which is 50, or 2.5 for each of the 10
        // pieces in a pack. The remainder keeps the item within the set.
        for (int line = 0; line < 2; ++line)
            db.exec(QStringLiteral("INSERT INTO tbInvRRDetails (RecordNumber, ItemID, Quantity, ListCost, Packing, LotNumber, "
                                   "NetCost, TotalNetCost) SELECT RecordNumber, ?, 2, 25, 10, 'L' || RecordNumber, 2.5, 50 "
                                   "FROM tbInvRRHeader WHERE SupplierID = 'S2001' AND SummaryCode = 'PU'"),
                    {BenchData::itemId(line % data.items)});
        // Returns are numbered above the invoices just made. Invoice 10 gives record base +
        // documents + 10, named 'BCM10', with the invoice's own TransNum in PONumber and DocNum to
        // point back to it.
        const qint64 returns = base + documents;
        db.exec(QStringLiteral("INSERT INTO tbInvRRHeader (RecordNumber, SummaryCode, LocationID, SupplierID, TransDate, TransNum, "
                               "PONumber, DocNum, Status) SELECT ? + RecordNumber - ?, 'RS', LocationID, SupplierID, TransDate, "
                               "'BCM' || (RecordNumber - ?), TransNum, TransNum, 'P' FROM tbInvRRHeader "
                               "WHERE SupplierID = 'S2001' AND SummaryCode = 'PU' AND (RecordNumber - ?) % 10 = 0"),
                {returns, base, base, base});
        db.exec(QStringLiteral("INSERT INTO tbInvRRDetails (RecordNumber, ItemID, Quantity, NetCost, TotalNetCost) "
                               "SELECT RecordNumber, ?, 5, 2.5, 12.5 FROM tbInvRRHeader WHERE SupplierID = 'S2001' AND SummaryCode = 'RS'"),
                {BenchData::itemId(0)});
    });
    refreshStatistics(db);
}

}  // namespace testbench

namespace testbench {

// Adds transfers with corrections, stock adjustments and expiry dates on top of the base set. The
// check by first number works because everything is written in one transaction.
void addMonitoringDocuments(Db &db, const BenchData &data)
{
    // Known by their first document's number: a record number above the
    // base would also be another benchmark's transfer, and a number prefix
    // a transfer benchmark's own saves.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvWithdrawHeader WHERE TransNum = 'BWD1'")).toInt() > 0)
        return;
    const bool lite = db.engine() == Engine::SQLite;
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    const auto at = [&](const QString &seconds) {
        return lite ? QStringLiteral("datetime('2025-01-01', '+' || (%1) || ' seconds')").arg(seconds)
                    : QStringLiteral("(TIMESTAMP '2025-01-01' + (%1) * INTERVAL '1 second')").arg(seconds);
    };
    const auto pad5 = [&](const QString &n) {
        return lite ? QStringLiteral("substr('00000' || (%1 + 1), -5, 5)").arg(n)
                    : QStringLiteral("lpad(CAST(%1 + 1 AS TEXT), 5, '0')").arg(n);
    };
    const int documents = data.items / 4;
    const qint64 stretch = 63072000 / documents;
    runInTransaction(db, [&] {
        // In each 50 documents the last one corrects the one before it: for i = 49, j is 48, so
        // record base + 50 carries the same number BWD49 and the same locations as record base +
        // 49, with CorrectionEntry 1. Its date still comes from i and is therefore later. The
        // number BWD50 does not occur.
        db.exec(numbers.arg(documents - 1) + QStringLiteral(
                    "INSERT INTO tbInvWithdrawHeader (RecordNumber, LocationID, TargetLocationID, TransDate, TransNum, "
                    "CorrectionEntry, Status) SELECT %1 + i + 1, CAST(101 + j % %2 AS TEXT), CAST(101 + (j + 1) % %2 AS TEXT), "
                    "%3, 'BWD' || CAST(j + 1 AS TEXT), CASE WHEN i = j THEN 0 ELSE 1 END, 'P' "
                    "FROM (SELECT i, CASE WHEN i % 50 = 49 THEN i - 1 ELSE i END AS j FROM n) c")
                    .arg(MonitoringTransferBase).arg(data.locations).arg(at(QStringLiteral("i * %1").arg(stretch))));
        // Ten rows to a document, so i / 10 is the document. Rows of a correcting document have a
        // quantity of -1, the others 1 to 10. The expiry date is counted from the document's own
        // date, 30 to 729 days later.
        db.exec(numbers.arg(documents * 10 - 1) + QStringLiteral(
                    "INSERT INTO tbInvWithdrawDetails (RecordNumber, ItemID, Quantity, UnitCost, ForRetail, isADS, ExpiryDate, isTrans) "
                    "SELECT %1 + i / 10 + 1, %2, CASE WHEN (i / 10) % 50 = 49 THEN -1 ELSE 1 + i % 10 END, 12.5, 'N', 0, "
                    "%3, 0 FROM n")
                    .arg(MonitoringTransferBase).arg(pad5(QStringLiteral("(i * 7) % %1").arg(data.items)))
                    .arg(db.addDays(at(QStringLiteral("(i / 10) * %1").arg(stretch)), QStringLiteral("30 + i % 700"))));
        // One adjustment for each stocked item of the base locations; the added ones are left out
        // by name, so a new added location has to be put in this list too. The 24 steps of
        // 2,628,000 seconds cover two years. The new balance runs from 7 to 13 against an old one
        // of 10, so one in seven shows no difference.
        db.exec(QStringLiteral(
                    "INSERT INTO tbInvAdjustment (LocationID, ItemID, TransNum, TransDate, OldBalance, NewBalance, AverageCost, "
                    "CorrectionDate, UserID, Purpose) SELECT LocationID, ItemID, 'BADJ' || CAST(r AS TEXT), %1, 10, "
                    "10 + r % 7 - 3, 12.5, %1, 'BENCH', 'MONTHLY COUNT' FROM (SELECT LocationID, ItemID, "
                    "ROW_NUMBER() OVER (ORDER BY LocationID, ItemID) - 1 AS r FROM tbInvent "
                    "WHERE LocationID NOT IN ('100', '99', '98', '97')) i")
                    .arg(at(QStringLiteral("(r % 24) * 2628000 + (r * 7919) % 2592000"))));
        // Only rows without a date are filled, so dates set by others stay. The same goes for
        // tbInvent below, whose cast needs item ids made of digits.
        db.exec(QStringLiteral("UPDATE tbInvRRDetails SET ExpirationDate = %1 WHERE ExpirationDate IS NULL")
                    .arg(db.addDays(QStringLiteral("'2025-01-01'"), QStringLiteral("RecordNumber % 730"))));
        db.exec(QStringLiteral("UPDATE tbInvent SET ExpiryDate = %1 WHERE ExpiryDate IS NULL")
                    .arg(db.addDays(QStringLiteral("'2025-01-01'"), QStringLiteral("CAST(ItemID AS INTEGER) % 730"))));
    }, 1);
    db.exec(db.engine() == Engine::PostgreSQL ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"));
}

}  // namespace testbench

namespace testbench {

// One transfer for every 25 stock-card lines, at least 1,000: 5,000,000 lines give 200,000 and
// 100,000 give 4,000. Halving and doubling makes the count even, as transfers come in pairs, there
// and back. addPendingTransfers() counts on the same result for its record numbers.
int postedTransfers(const BenchData &data)
{
    return int(qMax<qint64>(1000, data.lines() * 200000 / 5000000)) / 2 * 2;
}

// Writes posted transfers as header, five details, and two stock-card lines per detail, one at
// each end. Documents 2n and 2n + 1 carry the same items and quantities in opposite directions, so
// each pair cancels out and the stock on hand needs no change.
void addPostedTransfers(Db &db, const BenchData &data)
{
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvWithdrawHeader WHERE TransNum = 'BTW1'")).toInt() > 0)
        return;
    const bool lite = db.engine() == Engine::SQLite;
    const int documents = postedTransfers(data);
    const int step = data.locations / data.locationsPerItem;
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    const auto at = [&](const QString &seconds) {
        return lite ? QStringLiteral("datetime('2024-01-01', '+' || (%1) || ' seconds')").arg(seconds)
                    : QStringLiteral("(TIMESTAMP '2024-01-01' + (%1) * INTERVAL '1 second')").arg(seconds);
    };
    const auto text = [&](const QString &n) { return QStringLiteral("CAST(%1 AS TEXT)").arg(n); };
    const auto pad5 = [&](const QString &n) {
        return lite ? QStringLiteral("substr('00000' || (%1 + 1), -5, 5)").arg(n)
                    : QStringLiteral("lpad(CAST(%1 + 1 AS TEXT), 5, '0')").arg(n);
    };
    // Document i: items ((i / 2) * 5 + j) % items, from place i % 2 to the other.
    const QString item = QStringLiteral("(((i / 5) / 2) * 5 + i % 5) % %1").arg(data.items);
    // Here i counts detail rows, five to a document. The place is worked out from the row's own
    // item, as locationOf() does with k = 0 or 1, so the item is kept at both ends; this needs at
    // least two locations per item. Row 23 is document 4, item 00014, leaving from k = 0, and row
    // 28 brings the same item back in document 5.
    const QString place = QStringLiteral("101 + (%1) % %2 + %2 * ((i / 5) % 2)").arg(item).arg(step);
    const QString other = QStringLiteral("101 + (%1) % %2 + %2 * (1 - (i / 5) % 2)").arg(item).arg(step);
    const qint64 stretch = 63072000 / documents;
    runInTransaction(db, [&] {
        db.exec(numbers.arg(documents - 1) + QStringLiteral(
                    "INSERT INTO tbInvWithdrawHeader (RecordNumber, LocationID, TargetLocationID, TransDate, TransNum, "
                    "CorrectionEntry, Status) SELECT %1 + i + 1, %2, %3, %4, 'BTW' || CAST(i + 1 AS TEXT), 0, 'P' FROM n")
                    .arg(TransferHistoryBase)
                    .arg(text(QStringLiteral("101 + (((i / 2) * 5) % %1) % %2 + %2 * (i % 2)").arg(data.items).arg(step)),
                         text(QStringLiteral("101 + (((i / 2) * 5) % %1) % %2 + %2 * (1 - i % 2)").arg(data.items).arg(step)),
                         at(QStringLiteral("i * %1").arg(stretch))));
        db.exec(numbers.arg(documents * 5 - 1) + QStringLiteral(
                    "INSERT INTO tbInvWithdrawDetails (RecordNumber, ItemID, Quantity, UnitCost, ForRetail, isADS, isTrans) "
                    "SELECT %1 + i / 5 + 1, %2, 1 + (i / 10) % 4, 12.5, 'N', 0, 0 FROM n")
                    .arg(TransferHistoryBase).arg(pad5(item)));
        // The same rows are written twice: 'WD' at the sending location with the receiver as
        // target, and 'RT' at the receiver with the sender as target. Quantity and RefNum are
        // worked out from the same row number as the details, so all three agree.
        for (const auto &[code, from, to] : {std::tuple(QStringLiteral("WD"), place, other),
                                             std::tuple(QStringLiteral("RT"), other, place)})
            db.exec(numbers.arg(documents * 5 - 1) + QStringLiteral(
                        "INSERT INTO tbInvStockCard (LocationID, ItemID, TransDate, Quantity, RefNum, ItemType, SummaryCode, "
                        "NetCost, UserID, TargetLocationID, Balance) SELECT %1, %2, %3, 1 + (i / 10) % 4, "
                        "'BTW' || CAST(i / 5 + 1 AS TEXT), 'P', '%4', 12.5, 'BENCH', %5, 0 FROM n")
                        .arg(text(from), pad5(item), at(QStringLiteral("(i / 5) * %1").arg(stretch)), code, text(to)));
    }, 1);
    db.exec(lite ? QStringLiteral("ANALYZE") : QStringLiteral("VACUUM ANALYZE"));
}

// Adds transfers without a Status, unlike the posted ones, which have 'P', and gives one user the
// five locations they leave from.
void addPendingTransfers(Db &db, const BenchData &data)
{
    // Posted transfers take the numbers from base + 1 to base + postedTransfers(), so these begin
    // right after, whether or not the posted ones have been added.
    const int first = TransferHistoryBase + postedTransfers(data) + 1;
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvWithdrawHeader WHERE TransNum = 'BTP1'")).toInt() > 0)
        return;
    runInTransaction(db, [&] {
        for (int l = 0; l < 5; ++l)
            db.exec(QStringLiteral("INSERT INTO tbInvUserLocation (UserID, LocationID) VALUES (?, ?)"),
                    {TransferUser, BenchData::locationId(l)});
        // Sources go round locations 101 to 105, each sending to the one five further on, ten
        // minutes apart. Document 7 is 'BTP8', from 103 to 108, dated 09:10.
        for (int d = 0; d < PendingTransfers; ++d) {
            const int source = d % 5, record = first + d;
            db.exec(QStringLiteral("INSERT INTO tbInvWithdrawHeader (RecordNumber, LocationID, TargetLocationID, TransDate, "
                                   "TransNum, CorrectionEntry) VALUES (?, ?, ?, ?, ?, 0)"),
                    {record, BenchData::locationId(source), BenchData::locationId(source + 5),
                     QDateTime(QDate(2026, 1, 1), QTime(8, 0)).addSecs(d * 600), QStringLiteral("BTP%1").arg(d + 1)});
            // The item number is the source plus a multiple of 5. Where the step of locationOf()
            // is 5 and the item count divides by 5, that makes it an item kept at both locations.
            // For document 7 and j = 1 it is 2 + 5 * 36 = 182, item 00183, with a quantity of 2.
            for (int j = 0; j < 5; ++j)
                db.exec(QStringLiteral("INSERT INTO tbInvWithdrawDetails (RecordNumber, ItemID, Quantity, UnitCost, ForRetail, "
                                       "isADS, isTrans) VALUES (?, ?, ?, 12.5, 'N', 0, 0)"),
                        {record, BenchData::itemId((source + 5 * (d * 5 + j)) % data.items), 1 + j});
        }
    }, 1);
}

}  // namespace testbench
