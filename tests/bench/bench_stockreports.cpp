// The stock-level and date-range reports at hospital scale, on SQLite and
// (when INVENTORY_TEST_PG names a server) PostgreSQL, on the shared data set
// with location "100" keeping all 20,000 items and a year (2025) of their
// stock-card lines (receipts, transfers out, sales, counts): each template
// filled to its pages (the OK road without its viewer) over a month and
// over the year, set against its bare statement read to the last row in
// the same run (target: within 1.5x), medians of the rounds, the template
// opened afresh each time. The template's own statement (its rule tokens
// expanded, read through the program's driver) is printed beside, so a
// ratio over the target says whether the SQL or the pages cost it, and a
// bare side that finds other rows than the template says so.
//
// The bare side is a statement written by hand for each report's rows
// (values bound, nothing of the template's parameters' generality, the
// columns it prints in its order), read through the C API every value as
// text (bareread::Reader). Plans, seen with EXPLAIN on both engines:
// - the card's balances (the tax bureau's list, the slow-moving drugs, the
//   monitoring and its summary by class, the DOH reports): each item's
//   last count or credit memo before the moment from
//   ix_tbInvStockCard_LocCodeDate (the two codes alone, a sort for the
//   ROW_NUMBER), and the lines before the end read once (SQLite: from
//   ix_tbInvStockCard_LocItemDate, probing an automatic index of those;
//   PostgreSQL: a bitmap read by ix_tbInvStockCard_LocDate, hash-joined to
//   them), summed per item with start, end and the period's sums together;
//   then the item tables (SQLite: probes by key; PostgreSQL: hash joins)
//   and one sort in the report's order. The DOH reports take the drugs'
//   lines at every location (SQLite: ix_tbInvStockCard_LocItemDate
//   skipping through the locations for each drug; PostgreSQL: a parallel
//   read of the card, hash semi-joined to the drugs, their counts by
//   ix_tbInvStockCard_CodeDate), the balances summed per item; their
//   templates' {hospitalCardPeriod} (hospitalCardPeriodSql) is the same
//   single pass, with the same plan on both engines.
// - the fast-moving rankings: the period's lines of the five codes from
//   the covering ix_tbInvStockCard_LocCodeDate, grouped per item, then the
//   drug classes, the rank and one sort.
// - the minimum-stock reports: the location's rows by
//   ix_tbInvent_LocationStatus, the location's open order lines by
//   ix_tbInvPOHeader_LocationDate and RecordNumber; the warehouses' stock a
//   probe by ix_tbInvent_ItemID for each listed item.
// - the RR reports and the list of created reports: the period's headers by
//   ix_tbInvRRHeader_LocationDate (all locations: ix_tbInvRRHeader_PostedDate),
//   their lines by ix_tbInvRRDetails_RecordNumber, grouped by the header's
//   key with its columns before the names are joined (see below); the list
//   of created orders: the headers by ix_tbInvPOHeader_LocationDate, their
//   lines by key.
//
// Figures (--lines 250000, 1,000 items; the machine shared, load average
// 27 to 40; medians of 5 rounds, 41 under 5 ms), road / bare / template's
// statement in ms:
//   SQLite: the tax bureau's list 73 / 66 / 69 (1.11) month, 72 / 77 / 69
//   year; slow-moving 63 / 63 / 67 and 179 / 211 / 222; monitoring 193 /
//   214 / 174 and 371 / 330 / 391; by class 155 / 202 / 160 and 344 / 369
//   / 346; fast-moving by quantity 9.3 / 7.1 / 9.1 (1.32) and 68 / 56 / 72
//   (1.20), by unit cost 1.55 and 1.32, by total cost 1.35 and 1.29; DOH
//   (see below) 81 to 141 / 81 to 136 / 78 to 135 (1.00 to 1.04) and 88
//   to 152 / 100 to 176 / 89 to 160 (0.87 to 0.93), the upload 0.92 to
//   0.98 and 0.86 to 0.90; minimum stock 2.2 / 1.1 / 1.7 (2.06), with the
//   warehouses 1.36.
//   PostgreSQL: the tax bureau's list 0.73 and 0.79; slow-moving 0.91 and
//   0.91; monitoring 0.67 and 1.10; by class 0.64 and 1.56; fast-moving
//   0.45 to 1.01; DOH 198 to 264 / 246 to 287 / 211 to 233 (0.69 to
//   1.07) and 104 to 143 / 98 to 137 / 114 to 158 (1.02 to 1.42), the
//   upload 0.91 to 1.46 and 0.80 to 1.12; minimum stock 4.9 / 2.6 / 3.6
//   (1.87).
//   The reports of a few rows: 1.0 to 5.2 on SQLite, 1.0 to 4.8 on
//   PostgreSQL. A second run at load average 60 gave the same picture.
// The DOH figures were measured again (three runs, load average 16 to 21)
// after the templates' statement was made one pass: their two joined
// hospital balances and the separate sum of receipts read every location's
// card for every item three times; {hospitalCardPeriod} reads the drugs'
// lines before the end once for both balances and the receipts, as the
// bare side does. Before it (one run, load average 6): SQLite 154 / 74 / 154
// (2.09) and 176 / 89 / 178 (1.99), the upload 2.12 and 1.92; PostgreSQL
// 276 / 114 / 268 (2.42) and 283 / 83 / 297 (3.40), the upload 2.74 and
// 3.24. Grouped by location and item first (each location's balance
// rounded, then summed) PostgreSQL sorted the year's lines for the
// grouping, 1.9x; by item alone it hashes them as the bare side does.
// In six earlier runs at load average 4 to 6 the DOH ratios were 0.63 to
// 1.17 (SQLite 0.86 to 1.03) but for PostgreSQL's upload over the year,
// 1.68, 1.52 and 1.72 in three of them (the bare side 74 to 85 ms, the
// statement 112 to 149, in the same plan; 1.00 to 1.06 in the others):
// the bare side's own figure for it moves from 74 to 180 ms between runs,
// the parallel read of the card taking what it finds.
// Where a ratio stays above 1.5x, and why:
// - the reports of a few rows (the list of created orders, none in the
//   period, and the minimum-stock report: 0.02 to 3 ms of SQL):
//   the road's fixed cost, opening the template, preparing its statement
//   through the driver and laying out its one page (0.1 ms on SQLite,
//   about 1 ms on PostgreSQL), which no plan removes; their template's own
//   statement takes about what the bare side takes.
// - elsewhere the bare side is no faster than the template's own statement
//   (a ratio under 1 says so): the templates' plans, the balances from
//   the last recorded line, are the least found, and a single pass over
//   the card with a window to the last recorded line (tried, one read
//   instead of three) ran two to eight times slower on both engines. The
//   fast-moving rankings' bare statement is the template's own shape with
//   the movement's sign written for the five codes alone.
//
// The two monitoring templates (with the cost of sales, and by class) took
// each balance from {cardBalances}, the location's lines before the start
// and again before the end, and the period's sums from a third read of
// the period's lines: at the full size's year (5,000,000 lines, 20,000
// items, the location's year about 1,090,000 lines) that cost 3.3 to 3.9
// times the bare side on both engines. They now read the lines once
// through {cardLines} (platform/db/stockmovement.h, cardLinesSql), each
// line joined to its item's last count before the end and before the
// start: the bare side's plan (EXPLAIN on both engines), the same figures.
// Full size on our own set, medians, road / bare / template's statement
// in ms, before -> after:
//   SQLite (load 4 to 6 before, 17 to 26 after): with the cost of sales,
//   year 9,410 / 2,394 / 9,475 (3.93) -> 3,639 / 3,696 / 3,691 (0.98);
//   month 1.08 -> 0.72; by class, year 7,113 / 2,062 / 8,638 (3.45) ->
//   1,421 / 2,110 / 1,431 (0.67); month 1.03 -> 0.84.
//   PostgreSQL (load 4 to 17 before, 17 to 26 after): with the cost of
//   sales, year 3,919 / 3,125 / 4,470 (1.25) -> 3,768 / 3,590 / 3,644
//   (1.05); by class, year 4,780 / 1,442 / 4,771 (3.31) -> 1,449 / 1,078 /
//   1,622 (1.34); the months 1.14 and 0.98 -> 0.82 and 1.27 (the by-class
//   month, five rows, under a load of 20: its statement is the bare
//   side's plan).
//   At 250,000 lines (the busy item's 50,000 lines half the year, so the
//   three reads cost little there), month and year ratios before -> after:
//   SQLite with the cost of sales 0.94, 0.98 -> 1.03, 0.97, by class 0.86,
//   0.89 -> 0.89, 0.69 (load 2 to 4 before, 17 after); PostgreSQL 0.77,
//   0.75 -> 0.85, 0.88 and 0.77, 1.22 -> 0.70, 0.97.
// The slow-moving drugs through {cardLines} as well (tried) read every
// line with both counts joined, where the template reads its balance's
// lines and the five codes' lines of ix_tbInvStockCard_LocCodeDate: on
// SQLite at full size month 1.10 and year 1.21 against 1.07 and 0.98
// before, so it keeps its statement (at 250,000 lines on PostgreSQL 0.82
// and 0.82, not tried at full size there). Kept, on our full set it is
// 0.99 (month) and 1.22 (year) on PostgreSQL at load 5, the year 2.00 at
// load 20: its two reads of the lines against the bare side's one, which
// a rule for one read with a single count's join would mend. The
// fast-moving rankings on PostgreSQL (month 1.77, 1.75 and 1.05 in one
// run) have the bare side's plan node for node (EXPLAIN ANALYZE: the
// covering ix_tbInvStockCard_LocCodeDate, a hash aggregate of the 20,000
// items that spills in five batches at the default work_mem for both,
// the same sort); timed alone in psql the template's statement and the
// bare one both take 86 to 136 ms, so the ratio is the driver reading
// 12,000 rows and the machine's load, not a plan. At 250,000 lines, quiet,
// they were 0.90 to 2.33 in one table and 1.55 to 2.31 in the next (the
// year 54 to 68 ms against 29 to 32): the same plan, but the template turns
// each line's sign by the card's rule for every code (two lists of four,
// then a negation) where the bare side names the two credits among the five
// codes it reads; EXPLAIN ANALYZE gave the template's statement 82 to 118
// ms against 56 to 84. Negating each sum once instead of each line (tried)
// changed nothing measurable (the year 43 to 44 ms against 45 to 47).
// The rankings (and the slow-moving drugs, which read the same five codes)
// now take {signedQuantityAmong(S, ('WD', 'PH', 'CS', 'PC', 'CC'))}: the
// card's rule written for the codes the statement reads, the bare side's
// one test of the two credits, and each sum negated once. In psql, the
// year, medians of twelve alternations: 44.4 ms general, 34.7 reduced and
// negated on each line, 33.0 reduced and each sum negated, 31.1 bare. Here,
// quiet, month and year: PostgreSQL 1.12 to 1.23 and 1.10 to 1.11, SQLite
// 1.26 to 1.28 and 1.06 to 1.07 (were 1.55 to 2.31 and 1.43 to 1.46).
// The lists of receiving reports: the RR reports summed each report's lines
// apart and joined its header again, and the list of created reports grouped
// the joined lines by every printed column. Each was the lesser form on one
// engine only: the first read every header for the join on PostgreSQL (a
// ward's year, 8,001 reports: RRReport_Location 267 ms, the created reports'
// list 59 ms), the second sorted the lines by their texts on SQLite (the
// created reports' year 59 ms, the bare side of the first form 32). All three
// now group each header's own columns and its lines' net by the header's key,
// then join the names, which is as fast as the lesser form on each engine;
// the bare sides have the same shape. Quiet, road / bare in ms, before ->
// after: SQLite the created reports' month 4.6 / 2.3 (1.99) -> 2.5 / 1.9
// (1.33), year 58.9 / 32.0 (1.84) -> 34.4 / 28.0 (1.23), the RR reports'
// months 1.61 and 1.56 -> 1.38 and 1.38; PostgreSQL RRReport_Location's year
// 267 -> 94 ms, the RR reports' year 457 -> 300 ms, the created reports' year
// 1.23 against a bare side that now is their least (it was 257 ms, 0.23).
//
// The template's own statement is timed after the road's and the bare
// side's rounds. Timed between the road's, PostgreSQL's RR reports over the
// year (42,474 rows) read 1.70 to 1.87, the road 400 ms against the bare
// side's 213 to 230, with the same plan node for node (EXPLAIN ANALYZE: 226
// ms for either statement when each runs alone). The cost is the server
// process's: in psql, quiet, twenty runs of one statement took 214 to 235
// ms each after the first, the two statements run by turns in one session
// 301 to 357 (16,768 against 29,944 page faults of the server process in
// the twenty runs), and the program's connection ran its two by turns while the bare
// side's ran its one. Timed apart, the year reads 1.21 and 1.27, and the
// monitoring with the cost of sales over June (1.68 and 1.74 in two quiet
// tables, its statement 114 against 67 ms) 1.02 and 1.03.
// Measured again on another day, the turns came out the other way round
// (twenty runs by turns 200 to 219 ms, of one statement 285 to 342), and
// the cause is the core, not the turns: the statement repeated in a
// server process put on each of the eight cores in turn took 200 to 245
// ms on five of them and 300 to 355 on the other three, and a process
// keeps its core while the machine is quiet. The fast-moving rankings'
// 1.56 to 2.02 on PostgreSQL in one quiet table (the year 57 ms against
// 30.5) were the two sessions on cores of different speeds. The program's
// server process and the bare side's now run on one core
// (testbench::bareConnection), and the rankings read 1.10 to 1.36, the
// DOH reports 0.98 to 1.04 (1.53 in that table), in three runs.
//
// The minimum stock level report for order (143 rows) sits at 1.36 to 1.54
// across the quiet tables at 250,000 lines; its road is its template's
// statement (own ms), which takes 1.0 to 2.3 ms against the bare side's 0.7
// to 1.4 with the bare side's plan (EXPLAIN ANALYZE on PostgreSQL: the
// location's items by the key, the master hashed, the open orders summed
// apart), the same rules written by the template's tokens. In psql its
// planning takes 0.5 to 0.6 ms of a 1.3 ms run, but the bare side plans
// each run too (custom plans), so planning alone does not explain the gap;
// it was not taken further.
//
//   bench_stockreports [--lines N] [--keep FOLDER] [--only sqlite|postgres]
// The data set is the shared one (tests/common/benchdata.h); a small one
// (--lines 250000) builds in seconds, the full 5,000,000 lines in an hour.

#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/bareread.h"
#include "common/benchdata.h"
#include "platform/report/report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace inv;
using testbench::BenchData;
using testbench::timedMs;

namespace {

constexpr int Rounds = 5;

// A hand-written statement for the same rows as a template's, its values
// bound in the order of its text.
struct BareSql {
    QString sql;
    Args args;
    BareSql &add(const QString &text, const Args &values = {})
    {
        sql += text;
        args += values;
        return *this;
    }
};

// The period a case is measured over: its first day and the day after its last.
struct Period {
    QDate start, next;
};

// A card line's quantity with its movement's sign (0 for a count or a
// credit memo, which record a Balance instead).
const QString SignedQuantity = QStringLiteral(
    "CASE WHEN S.SummaryCode IN ('PU', 'RT', 'PC', 'CC') THEN S.Quantity "
    "WHEN S.SummaryCode IN ('WD', 'RS', 'PH', 'CS') THEN -S.Quantity ELSE 0 END");

// Each location's and item's last line recording a balance before
// `moment`, of the lines `where` keeps (over C, its values first).
BareSql lastRecorded(const QString &where, const Args &whereValues, const QDate &moment)
{
    return BareSql{}.add(QStringLiteral(
                             "(SELECT LocationID, ItemID, StockCardID, TransDate FROM (SELECT C.LocationID, C.ItemID, C.StockCardID, "
                             "C.TransDate, ROW_NUMBER() OVER (PARTITION BY C.LocationID, C.ItemID ORDER BY C.TransDate DESC, "
                             "C.StockCardID DESC) AS Latest FROM tbInvStockCard C WHERE %1 AND C.SummaryCode IN ('AD', 'CM') "
                             "AND C.TransDate < ?) K WHERE Latest = 1)")
                             .arg(QString(where).replace(QLatin1String("S."), QLatin1String("C."))),
                         whereValues + Args{moment});
}

// A line's part of the balance after the last line recording one (R): its
// step when it comes after R (or there is none), R's balance for R itself.
QString partOfBalance(const QString &r)
{
    return QStringLiteral("CASE WHEN %1.StockCardID IS NULL OR S.TransDate > %1.TransDate OR (S.TransDate = %1.TransDate "
                          "AND S.StockCardID > %1.StockCardID) THEN CASE WHEN S.isADS = 1 THEN 0 ELSE %2 END "
                          "WHEN S.StockCardID = %1.StockCardID THEN COALESCE(S.Balance, 0) ELSE 0 END")
        .arg(r, SignedQuantity);
}

// The card lines `where` keeps (over S, its values first) dated before the
// period's end, each with Signed, InPeriod and its part of the balance at
// the end (ToEnd) and, with `atStart`, at the start (ToStart): a balance is
// the last one recorded before the moment plus the steps of the lines
// after it, so the lines are read once, joined to each item's last
// recording line before the end (and the start), found among the counts
// and credit memos alone.
BareSql cardLines(const QString &where, const Args &whereValues, const Period &p, bool atStart)
{
    BareSql s;
    s.add(QStringLiteral("SELECT S.LocationID, S.ItemID, S.TransDate, S.SummaryCode, S.NetCost, %1 AS Signed, "
                         "CASE WHEN S.TransDate >= ? THEN 1 ELSE 0 END AS InPeriod, %2 AS ToEnd")
              .arg(SignedQuantity, partOfBalance(QStringLiteral("RE"))),
          {p.start});
    if (atStart)
        s.add(QStringLiteral(", CASE WHEN S.TransDate >= ? THEN 0 ELSE %1 END AS ToStart").arg(partOfBalance(QStringLiteral("RS"))),
              {p.start});
    const BareSql atEnd = lastRecorded(where, whereValues, p.next);
    s.add(QStringLiteral(" FROM tbInvStockCard S LEFT JOIN ") + atEnd.sql
              + QStringLiteral(" RE ON RE.LocationID = S.LocationID AND RE.ItemID = S.ItemID"),
          atEnd.args);
    if (atStart) {
        const BareSql before = lastRecorded(where, whereValues, p.start);
        s.add(QStringLiteral(" LEFT JOIN ") + before.sql + QStringLiteral(" RS ON RS.LocationID = S.LocationID AND RS.ItemID = S.ItemID"),
              before.args);
    }
    return s.add(QStringLiteral(" WHERE %1 AND S.TransDate < ?").arg(where), whereValues + Args{p.next});
}

const QString EndBalance = QStringLiteral("ROUND(SUM(ToEnd), 4)");
const QString StartBalance = QStringLiteral("ROUND(SUM(ToStart), 4)");

// One location's lines, by the covering ix_tbInvStockCard_LocItemDate.
BareSql locationLines(const QString &location, const Period &p, bool atStart)
{
    return cardLines(QStringLiteral("S.LocationID = ?"), {location}, p, atStart);
}

// `lines` as the statement's L, the rest to follow with ", ... SELECT".
BareSql withLines(const BareSql &lines)
{
    return BareSql{}.add(QStringLiteral("WITH L AS (") + lines.sql + QStringLiteral(")"), lines.args);
}

const QString ActiveItem = QStringLiteral(
    "(i.ItemStatus = 0 OR i.ItemStatus IS NULL) AND (m.ItemStatus = 0 OR m.ItemStatus IS NULL)");

// The master inventory list for the tax bureau: the balances at the end.
BareSql inventoryListBare(const QString &location, const Period &p)
{
    return withLines(locationLines(location, p, false))
        .add(QStringLiteral(
                     ", B AS (SELECT ItemID, %1 AS Balance FROM L GROUP BY ItemID) "
                     "SELECT COALESCE(c.ItemClassificationName, 'UNCLASSIFIED') AS Classification, i.ItemID, m.ItemName, "
                     "m.ItemDesc, COALESCE(u.UnitOfMeasure, '') AS Unit, COALESCE(B.Balance, 0) AS Balance, "
                     "COALESCE(m.AverageCost, 0) AS UnitCost FROM tbInvent i JOIN tbInvMaster m ON m.ItemID = i.ItemID "
                     "LEFT JOIN tbInvClassification c ON c.ItemClassificationID = m.ItemClassificationID "
                     "LEFT JOIN tbInvUnitOfMeasure u ON u.UnitOfMeasureID = m.UnitOfMeasureID LEFT JOIN B ON B.ItemID = i.ItemID "
                     "WHERE i.LocationID = ? AND %2 ORDER BY Classification, m.ItemName, m.ItemDesc, i.ItemID")
                     .arg(EndBalance, ActiveItem),
                 {location});
}

// The items below their minimum and what is in transit to the location:
// the location's open order lines by ix_tbInvPOHeader_LocationDate and
// their lines by RecordNumber; with `warehouses`, each listed item's stock
// at the other warehouses by ix_tbInvent_ItemID, a probe a row.
BareSql minimumStockBare(const QString &location, bool warehouses)
{
    BareSql s;
    s.add(QStringLiteral(
        "SELECT l.Location, i.ItemID, m.ItemName, m.ItemDesc, COALESCE(u.UnitOfMeasure, '') AS Unit, "
        "i.MinStockLevel AS Minimum, COALESCE(i.OnHand, 0) AS OnHand, COALESCE(t.InTransit, 0) AS InTransit, "
        "CASE WHEN m.Packing > 0 THEN m.Packing ELSE 1 END AS PackSize"));
    if (warehouses)
        s.add(QStringLiteral(", COALESCE((SELECT SUM(w.OnHand) FROM tbInvent w JOIN tbInvLocation wl ON wl.LocationID = w.LocationID "
                             "WHERE w.ItemID = i.ItemID AND wl.IsWareHouse = 0 AND w.LocationID <> i.LocationID), 0) AS Warehouses"));
    return s.add(QStringLiteral(
                     " FROM tbInvent i JOIN tbInvMaster m ON m.ItemID = i.ItemID JOIN tbInvLocation l ON l.LocationID = i.LocationID "
                     "LEFT JOIN tbInvUnitOfMeasure u ON u.UnitOfMeasureID = m.UnitOfMeasureID "
                     "LEFT JOIN (SELECT d.ItemID, SUM(CASE WHEN d.OrderStatus = 'B' THEN COALESCE(d.BackOrder, 0) "
                     "ELSE COALESCE(d.Quantity, 0) END * CASE WHEN d.Packing > 0 THEN d.Packing ELSE 1 END) AS InTransit "
                     "FROM tbInvPOHeader h JOIN tbInvPODetails d ON d.RecordNumber = h.RecordNumber "
                     "WHERE h.LocationID = ? AND COALESCE(h.OrderStatus, '') NOT IN ('C', 'P') "
                     "AND (d.OrderStatus = 'U' OR (d.OrderStatus = 'B' AND COALESCE(d.RePONumber, 0) = 0)) "
                     "GROUP BY d.ItemID) t ON t.ItemID = i.ItemID "
                     "WHERE i.LocationID = ? AND i.MinStockLevel > 0 AND COALESCE(i.OnHand, 0) < i.MinStockLevel AND %1 "
                     "ORDER BY m.ItemName, m.ItemDesc, i.ItemID")
                     .arg(ActiveItem),
                 {location, location});
}

// The drugs whose six months' out is below their balance at the end: the
// balance, the out and the last out in the same pass over the card.
BareSql slowMovingBare(const QString &location, const Period &p)
{
    BareSql s = withLines(locationLines(location, p, false));
    s.add(QStringLiteral(
              ", B AS (SELECT ItemID, %1 AS Balance, "
              "SUM(CASE WHEN TransDate >= ? AND SummaryCode IN ('WD', 'PH', 'CS', 'PC', 'CC') THEN -Signed ELSE 0 END) AS QtyOut, "
              "MAX(CASE WHEN SummaryCode IN ('WD', 'PH', 'CS') THEN TransDate END) AS LastOut FROM L GROUP BY ItemID) ")
              .arg(EndBalance),
          {p.next.addMonths(-6)});
    return s.add(QStringLiteral(
                     "SELECT i.ItemID, m.ItemName, m.ItemDesc, COALESCE(B.Balance, 0) AS OnHand, COALESCE(B.QtyOut, 0) AS QtyOut, "
                     "CASE WHEN B.QtyOut > 0 THEN COALESCE(B.Balance, 0) * 6.0 / B.QtyOut END AS MonthsOfStock, B.LastOut, "
                     "COALESCE(m.AverageCost, 0) AS UnitCost FROM tbInvent i JOIN tbInvMaster m ON m.ItemID = i.ItemID "
                     "JOIN tbInvClassification c ON c.ItemClassificationID = m.ItemClassificationID AND c.ClassificationType = 'D' "
                     "LEFT JOIN B ON B.ItemID = i.ItemID WHERE i.LocationID = ? AND %1 "
                     "AND COALESCE(B.QtyOut, 0) < COALESCE(B.Balance, 0) "
                     "ORDER BY CASE WHEN B.QtyOut > 0 THEN 1 ELSE 0 END, MonthsOfStock DESC, m.ItemName, i.ItemID")
                     .arg(ActiveItem),
                 {location});
}

// The receiving reports of the period at `location` (posted, or with
// `pending` also those waiting), each header's columns with its net from its
// lines, as `h`: the headers by ix_tbInvRRHeader_LocationDate (all
// locations: by ix_tbInvRRHeader_PostedDate), their lines by RecordNumber,
// grouped by the header's key before the names are joined. Summing the lines
// apart and joining the headers again took 1.6 to 1.9 times as long on
// PostgreSQL (every header read for the join, the sums made by each
// parallel worker), the same on SQLite.
QString reportNets(bool pending, bool atLocation)
{
    return QStringLiteral("(SELECT r.RecordNumber, r.LocationID, r.RRNumber, r.TransDate, r.SupplierID, r.TransNum, r.PONumber, "
                          "r.PU_ID, r.Status, SUM(d.TotalNetCost) AS NetAmount FROM tbInvRRHeader r %1 tbInvRRDetails d "
                          "ON d.RecordNumber = r.RecordNumber WHERE r.SummaryCode = 'PU' %2%3AND r.TransDate >= ? AND r.TransDate < ? "
                          "GROUP BY r.RecordNumber) h ")
        .arg(pending ? QStringLiteral("LEFT JOIN") : QStringLiteral("JOIN"),
             pending ? QString() : QStringLiteral("AND r.Status = 'P' "),
             atLocation ? QStringLiteral("AND r.LocationID = ? ") : QString());
}

BareSql receivingReportsBare(const Period &p, const QString &location)
{
    return {QStringLiteral("SELECT COALESCE(l.Location, h.LocationID) AS Location, h.RRNumber, h.TransDate, "
                           "COALESCE(s.SupplierName, h.SupplierID) AS SupplierName, h.TransNum, h.PONumber, "
                           "COALESCE(p.PU_Name, '') AS PurchaseType, h.NetAmount FROM ")
                + reportNets(false, !location.isEmpty())
                + QStringLiteral("LEFT JOIN tbInvSupplier s ON s.SupplierID = h.SupplierID "
                                 "LEFT JOIN tbInvLocation l ON l.LocationID = h.LocationID LEFT JOIN tbInvPurchaseType p ON p.PU_ID = h.PU_ID "
                                 "ORDER BY Location, h.TransDate, h.RRNumber, h.RecordNumber"),
            location.isEmpty() ? Args{p.start, p.next} : Args{location, p.start, p.next}};
}

BareSql createdReceivingReportsBare(const Period &p, const QString &location)
{
    return {QStringLiteral("SELECT h.RecordNumber, h.RRNumber, h.TransDate, COALESCE(s.SupplierName, h.SupplierID) AS SupplierName, "
                           "h.TransNum, h.PONumber, CASE WHEN h.Status = 'P' THEN '' ELSE 'PENDING' END AS StatusText, "
                           "COALESCE(h.NetAmount, 0) AS NetAmount, CASE WHEN h.Status = 'P' THEN 1 ELSE 0 END AS Posted, "
                           "CASE WHEN h.Status = 'P' THEN 0 ELSE 1 END AS Pending, "
                           "CASE WHEN h.Status = 'P' THEN COALESCE(h.NetAmount, 0) ELSE 0 END AS PostedNet, "
                           "CASE WHEN h.Status = 'P' THEN 0 ELSE COALESCE(h.NetAmount, 0) END AS PendingNet FROM ")
                + reportNets(true, true)
                + QStringLiteral("LEFT JOIN tbInvSupplier s ON s.SupplierID = h.SupplierID ORDER BY h.RecordNumber"),
            {location, p.start, p.next}};
}

// The location's drugs given out in the period ranked by `rank`: the
// period's lines of the five codes from ix_tbInvStockCard_LocCodeDate.
BareSql fastMovingBare(const QString &location, const Period &p, const QString &rank)
{
    return {QStringLiteral(
                "SELECT ROW_NUMBER() OVER (ORDER BY %1) AS ItemRank, o.ItemID, m.ItemName, m.ItemDesc, "
                "COALESCE(u.UnitOfMeasure, '') AS Unit, o.QtyOut, o.TotalNetCost * 1.0 / o.QtyOut AS UnitCost, o.TotalNetCost, "
                "l.Location FROM (SELECT S.ItemID, SUM(CASE WHEN S.SummaryCode IN ('PC', 'CC') THEN -S.Quantity ELSE S.Quantity END) "
                "AS QtyOut, SUM(CASE WHEN S.SummaryCode IN ('PC', 'CC') THEN -S.Quantity ELSE S.Quantity END "
                "* COALESCE(S.NetCost, 0)) AS TotalNetCost FROM tbInvStockCard S WHERE S.LocationID = ? "
                "AND S.SummaryCode IN ('WD', 'PH', 'CS', 'PC', 'CC') AND S.TransDate >= ? AND S.TransDate < ? GROUP BY S.ItemID) o "
                "JOIN tbInvMaster m ON m.ItemID = o.ItemID "
                "JOIN tbInvClassification c ON c.ItemClassificationID = m.ItemClassificationID AND c.ClassificationType = 'D' "
                "JOIN tbInvLocation l ON l.LocationID = ? LEFT JOIN tbInvUnitOfMeasure u ON u.UnitOfMeasureID = m.UnitOfMeasureID "
                "WHERE o.QtyOut > 0 ORDER BY %1").arg(rank),
            {location, p.start, p.next, location}};
}

// The hospital's drugs with a DOH code: every location's balances at the
// start and the end and the period's receipts, summed per item, from one
// pass over the card lines of those drugs before the end (a balance of a
// location and item is the sum of its lines' parts, so the item's over
// every location is their sum by item).
BareSql dohBare(const Period &p, bool upload)
{
    const QString drugs = QStringLiteral(
        "SELECT m.ItemID FROM tbInvMaster m JOIN tbInvClassification c ON c.ItemClassificationID = m.ItemClassificationID "
        "AND c.ClassificationType = 'D' WHERE m.DOHCode IS NOT NULL AND TRIM(m.DOHCode) <> ''");
    BareSql s = withLines(cardLines(QStringLiteral("S.ItemID IN (") + drugs + QStringLiteral(")"), {}, p, true));
    s.add(QStringLiteral(", B AS (SELECT ItemID, %1 AS StartBalance, %2 AS EndBalance, "
                         "SUM(CASE WHEN InPeriod = 1 AND SummaryCode IN ('PU', 'RS') THEN Signed ELSE 0 END) AS QtyIn "
                         "FROM L GROUP BY ItemID) ")
              .arg(StartBalance, EndBalance));
    // The upload names the period and leaves out the description and unit.
    if (upload)
        s.add(QStringLiteral("SELECT CAST(? AS VARCHAR(30)) AS PeriodStart, CAST(? AS VARCHAR(30)) AS PeriodEnd, m.DOHCode, m.ItemName, "),
              {p.start, p.next.addDays(-1)});
    else
        s.add(QStringLiteral("SELECT m.DOHCode, m.ItemName, m.ItemDesc, COALESCE(u.UnitOfMeasure, '') AS Unit, "));
    return s.add(QStringLiteral(
        "COALESCE(B.StartBalance, 0) AS StartBalance, COALESCE(B.QtyIn, 0) AS QtyIn, "
        "COALESCE(B.StartBalance, 0) + COALESCE(B.QtyIn, 0) - COALESCE(B.EndBalance, 0) AS Consumed, "
        "COALESCE(B.EndBalance, 0) AS EndBalance FROM tbInvMaster m "
        "JOIN tbInvClassification c ON c.ItemClassificationID = m.ItemClassificationID AND c.ClassificationType = 'D' %1"
        "LEFT JOIN B ON B.ItemID = m.ItemID WHERE m.DOHCode IS NOT NULL AND TRIM(m.DOHCode) <> '' ORDER BY m.DOHCode, m.ItemID")
                     .arg(upload ? QString() : QStringLiteral("LEFT JOIN tbInvUnitOfMeasure u ON u.UnitOfMeasureID = m.UnitOfMeasureID ")));
}

// The location's figures of the period per item: the balances at the start
// and the end and the period's sums by code, in one pass over its card.
BareSql monitoringFigures(const QString &location, const Period &p)
{
    return withLines(locationLines(location, p, true))
        .add(QStringLiteral(
        ", F AS (SELECT ItemID, %1 AS StartBalance, %2 AS EndBalance, "
        "SUM(CASE WHEN InPeriod = 1 AND SummaryCode IN ('PU', 'RS') THEN Signed ELSE 0 END) AS QtyIn, "
        "SUM(CASE WHEN InPeriod = 1 AND SummaryCode = 'RT' THEN Signed ELSE 0 END) AS TransfersIn, "
        "SUM(CASE WHEN InPeriod = 1 AND SummaryCode = 'WD' THEN -Signed ELSE 0 END) AS Issues, "
        "SUM(CASE WHEN InPeriod = 1 AND SummaryCode IN ('PH', 'CS', 'PC', 'CC') THEN -Signed ELSE 0 END) AS Sales, "
        "SUM(CASE WHEN InPeriod = 1 AND SummaryCode IN ('PH', 'CS', 'PC', 'CC') THEN -Signed * COALESCE(NetCost, 0) "
        "ELSE 0 END) AS CostOfSales FROM L GROUP BY ItemID) ")
                     .arg(StartBalance, EndBalance));
}

const QString MonitoredItems = QStringLiteral(
    " FROM tbInvent i JOIN tbInvMaster m ON m.ItemID = i.ItemID JOIN tbInvLocation l ON l.LocationID = i.LocationID "
    "LEFT JOIN tbInvClassification c ON c.ItemClassificationID = m.ItemClassificationID LEFT JOIN F ON F.ItemID = i.ItemID "
    "WHERE i.LocationID = ? AND ");

BareSql monitoringCostOfSalesBare(const QString &location, const Period &p)
{
    return monitoringFigures(location, p)
        .add(QStringLiteral(
                 "SELECT COALESCE(c.ItemClassificationName, 'UNCLASSIFIED') AS Classification, l.Location, i.ItemID, m.ItemName, "
                 "COALESCE(F.StartBalance, 0) AS StartBalance, COALESCE(F.QtyIn, 0) AS QtyIn, "
                 "COALESCE(F.TransfersIn, 0) AS TransfersIn, COALESCE(F.Issues, 0) AS Issues, COALESCE(F.Sales, 0) AS Sales, "
                 "COALESCE(F.EndBalance, 0) - COALESCE(F.StartBalance, 0) - COALESCE(F.QtyIn, 0) - COALESCE(F.TransfersIn, 0) "
                 "+ COALESCE(F.Issues, 0) + COALESCE(F.Sales, 0) AS CountChanges, COALESCE(F.EndBalance, 0) AS EndBalance, "
                 "COALESCE(m.AverageCost, 0) AS UnitCost, COALESCE(F.CostOfSales, 0) AS CostOfSales")
             + MonitoredItems + ActiveItem + QStringLiteral(" ORDER BY Classification, m.ItemName, i.ItemID"),
             {location});
}

BareSql monitoringByClassBare(const QString &location, const Period &p)
{
    return monitoringFigures(location, p)
        .add(QStringLiteral(
                 "SELECT COALESCE(c.ItemClassificationName, 'UNCLASSIFIED') AS Classification, MIN(l.Location) AS Location, "
                 "SUM(COALESCE(F.StartBalance, 0) * COALESCE(m.AverageCost, 0)) AS Opening, "
                 "SUM(COALESCE(F.QtyIn, 0) * COALESCE(m.AverageCost, 0)) AS Purchases, "
                 "SUM(COALESCE(F.TransfersIn, 0) * COALESCE(m.AverageCost, 0)) AS TransfersIn, "
                 "SUM(COALESCE(F.Issues, 0) * COALESCE(m.AverageCost, 0)) AS Issues, "
                 "SUM(COALESCE(F.EndBalance, 0) * COALESCE(m.AverageCost, 0)) AS Closing")
             + MonitoredItems + ActiveItem
             + QStringLiteral(" GROUP BY COALESCE(c.ItemClassificationName, 'UNCLASSIFIED') ORDER BY Classification"),
             {location});
}

// The location's orders of the period with their lines open for
// receiving, by ix_tbInvPOHeader_LocationDate and the lines by RecordNumber.
BareSql createdOrdersBare(const Period &p, const QString &location)
{
    return {QStringLiteral(
                "SELECT PONumber, OrderDate, SupplierName, Location, ItemID, ItemName, Ordered, Ordered - Due AS Received, Due, "
                "ListCost, Due * ListCost AS AmountDue FROM (SELECT h.PONumber, h.OrderDate, "
                "COALESCE(s.SupplierName, h.SupplierID) AS SupplierName, l.Location, d.ItemID, m.ItemName, "
                "COALESCE(d.Quantity, 0) AS Ordered, CASE WHEN d.OrderStatus = 'B' THEN COALESCE(d.BackOrder, 0) "
                "ELSE COALESCE(d.Quantity, 0) END AS Due, COALESCE(d.ListCost, 0) AS ListCost, d.SequenceNumber "
                "FROM tbInvPOHeader h JOIN tbInvPODetails d ON d.RecordNumber = h.RecordNumber "
                "JOIN tbInvLocation l ON l.LocationID = h.LocationID LEFT JOIN tbInvSupplier s ON s.SupplierID = h.SupplierID "
                "LEFT JOIN tbInvMaster m ON m.ItemID = d.ItemID WHERE h.LocationID = ? AND h.OrderDate >= ? AND h.OrderDate < ? "
                "AND COALESCE(h.OrderStatus, '') NOT IN ('C', 'P') "
                "AND (d.OrderStatus = 'U' OR (d.OrderStatus = 'B' AND COALESCE(d.RePONumber, 0) = 0))) o "
                "ORDER BY PONumber, SequenceNumber"),
            {location, p.start, p.next}};
}

// Drug classes (three of the five), DOH codes on every other item: once.
// Every seventh item of the full location is kept ten above its stock, so
// the minimum-stock reports list some whatever the other benchmarks posted.
void addDrugFigures(Db &db)
{
    db.exec(QStringLiteral("UPDATE tbInvent SET MinStockLevel = COALESCE(OnHand, 0) + 10 WHERE LocationID = ? "
                           "AND CAST(ItemID AS INTEGER) % 7 = 0 AND COALESCE(MinStockLevel, 0) <= COALESCE(OnHand, 0)"),
            {BenchData::fullLocationId()});
    db.exec(QStringLiteral("UPDATE tbInvClassification SET ClassificationType = CASE WHEN ItemClassificationID IN ('B0', 'B1', 'B2') "
                           "THEN 'D' ELSE 'S' END WHERE ClassificationType IS NULL"));
    db.exec(QStringLiteral("UPDATE tbInvMaster SET DOHCode = 'DOH' || ItemID WHERE DOHCode IS NULL AND CAST(ItemID AS INTEGER) % 2 = 0"));
    db.exec(db.engine() == Engine::PostgreSQL ? QStringLiteral("ANALYZE tbInvMaster") : QStringLiteral("ANALYZE"));
}

struct Case {
    const char *report;
    QVariantList values;  // with the period's "S" and "E" in place
    std::function<BareSql(const Period &)> bare;
};

QVariantList periodValues(QVariantList values, const QString &start, const QString &end)
{
    for (QVariant &v : values) {
        if (v.toString() == QLatin1String("S"))
            v = start;
        else if (v.toString() == QLatin1String("E"))
            v = end;
        else if (v.toString() == QLatin1String("E+"))
            v = end + QStringLiteral(" 23:59:59.99");
    }
    return values;
}

void benchReports(Db &db)
{
    const QString loc = BenchData::fullLocationId(), h = QStringLiteral("BENCH HOSPITAL"), a = QStringLiteral("1 BENCH ROAD");
    const QString ward = QStringLiteral("101");
    const QString byQuantity = QStringLiteral("o.QtyOut DESC, o.ItemID"),
                  byUnitCost = QStringLiteral("ROUND(o.TotalNetCost * 1.0 / o.QtyOut, 4) DESC, o.ItemID"),
                  byTotalCost = QStringLiteral("o.TotalNetCost DESC, o.ItemID");
    const QList<Case> cases{
        {"ReportInventoryMasterListBIR.rpt", {loc, QStringLiteral("MAIN PHARMACY"), QStringLiteral("E")},
         [&](const Period &p) { return inventoryListBare(loc, p); }},
        {"MinimumStockLevelReportForOrder.rpt", {loc}, [&](const Period &) { return minimumStockBare(loc, false); }},
        {"MinimumStockLevelReportForOrder_WithWhouse.rpt", {loc},
         [&](const Period &) { return minimumStockBare(loc, true); }},
        {"SlowMovingDrugs.rpt", {h, a, loc, QStringLiteral("MAIN PHARMACY"), QStringLiteral("E")},
         [&](const Period &p) { return slowMovingBare(loc, p); }},
        {"RRReport.rpt", {QStringLiteral("S"), QStringLiteral("E+"), h, a},
         [&](const Period &p) { return receivingReportsBare(p, {}); }},
        {"RRReport_Location.rpt", {QStringLiteral("S"), QStringLiteral("E+"), h, a, ward},
         [&](const Period &p) { return receivingReportsBare(p, ward); }},
        {"rptListofCreatedRecievingReports.rpt", {QStringLiteral("S"), QStringLiteral("E"), ward, h, a},
         [&](const Period &p) { return createdReceivingReportsBare(p, ward); }},
        {"FastMovingDrugs.rpt", {QStringLiteral("S"), QStringLiteral("E+"), loc, h, a},
         [&](const Period &p) { return fastMovingBare(loc, p, byQuantity); }},
        {"rptFastMovingDrugs_ByUnitCost.rpt", {QStringLiteral("S"), QStringLiteral("E+"), loc, h, a},
         [&](const Period &p) { return fastMovingBare(loc, p, byUnitCost); }},
        {"rptFastMovingDrugs_ByTotalCost.rpt", {QStringLiteral("S"), QStringLiteral("E+"), loc, h, a},
         [&](const Period &p) { return fastMovingBare(loc, p, byTotalCost); }},
        {"DOHReport.rpt", {QStringLiteral("S"), QStringLiteral("E"), h, a},
         [&](const Period &p) { return dohBare(p, false); }},
        {"DOHReportUpload.rpt", {QStringLiteral("S"), QStringLiteral("E"), h, a},
         [&](const Period &p) { return dohBare(p, true); }},
        {"rptInventoryMonitoringAndCostOfSales.rpt", {loc, QStringLiteral("S"), QStringLiteral("E"), h, a},
         [&](const Period &p) { return monitoringCostOfSalesBare(loc, p); }},
        {"rptInventorMonitoring2.rpt", {QStringLiteral("S"), QStringLiteral("E"), loc, h, a},
         [&](const Period &p) { return monitoringByClassBare(loc, p); }},
        {"rptListofCreatedPO.rpt", {QStringLiteral("S"), QStringLiteral("E"), ward, h, a},
         [&](const Period &p) { return createdOrdersBare(p, ward); }},
    };
    const struct {
        const char *name, *start, *end;
    } periods[] = {{"month", "06/01/2025", "06/30/2025"}, {"year", "01/01/2025", "12/31/2025"}};
    std::printf("  %-46s %-6s %9s %6s %9s %7s %6s %9s\n", "template", "period", "road ms", "pages", "bare ms", "rows", "ratio",
                "own ms");
    bareread::Reader reader(db);
    double worst = 0;
    QString worstCase;
    for (const Case &c : cases)
        for (const auto &p : periods) {
            const bool dated = c.values.contains(QStringLiteral("E")) || c.values.contains(QStringLiteral("E+"));
            if (!dated && QLatin1String(p.name) == QLatin1String("year"))
                continue;  // no period: once is enough
            const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/Reports/") + QLatin1String(c.report);
            const QVariantList values = periodValues(c.values, QLatin1String(p.start), QLatin1String(p.end));
            const QDate start = QDate::fromString(QLatin1String(p.start), QStringLiteral("MM/dd/yyyy")),
                        end = QDate::fromString(QLatin1String(p.end), QStringLiteral("MM/dd/yyyy"));
            const BareSql bare = c.bare({start, end.addDays(1)});
            auto opened = [&] {
                auto r = report::Report::open(path);
                for (int i = 0; i < values.size(); ++i)
                    r->setParameterValue(i, values[i]);
                return r;
            };
            // The template opened afresh each time; the sides taken in turn,
            // medians of the rounds, the pages touched once first.
            QVector<double> roads, bares, owns;
            int pages = 0;
            qint64 rows = 0, ownRows = 0;
            const auto road = [&] { roads << timedMs([&] { pages = int(opened()->fill(db)->pages.size()); }); };
            const auto plain = [&] {
                const bareread::Read r = reader.read(bare.sql, bare.args);
                bares << r.ms;
                rows = r.rows;
            };
            const auto own = [&] { owns << timedMs([&] { ownRows = opened()->runQuery(db).size(); }); };
            road();
            const int rounds = testbench::roundsFor(roads.takeLast(), Rounds);
            for (int round = 0; round < rounds; ++round)
                testbench::inTurn(round, road, plain);
            // After the road's rounds, which it leaves as they were timed
            // before (see the header).
            for (int round = 0; round < rounds; ++round)
                own();
            const double roadMs = testbench::median(roads), bareMs = testbench::median(bares);
            const double ratio = roadMs / std::max(bareMs, 0.001);
            if (ratio > worst) {
                worst = ratio;
                worstCase = QStringLiteral("%1 (%2)").arg(QLatin1String(c.report), QLatin1String(dated ? p.name : "-"));
            }
            std::printf("  %-46s %-6s %9.1f %6d %9.1f %7lld %5.2fx %9.1f%s%s\n", c.report, dated ? p.name : "-", roadMs, pages,
                        bareMs, static_cast<long long>(rows), ratio, testbench::median(owns),
                        ownRows != rows ? qPrintable(QStringLiteral("  ROWS DIFFER: the template's %1").arg(ownRows)) : "",
                        ratio > 1.5 ? "  OVER 1.5x" : "");
            std::fflush(stdout);
        }
    std::printf("  worst ratio %.2fx, %s (target: within 1.5x)\n", worst, qPrintable(worstCase));
}

}  // namespace

int main(int argc, char **argv)
{
    // Laying out measures text: a GUI application, on screen or not.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (testbench::helpAsked(argc, argv,
                             "bench_stockreports [--lines N] [--keep FOLDER] [--only sqlite|postgres]\n"
                             "  each stock-level and date-range template to pages against its bare statement\n",
                             true))
        return 0;
    return testbench::runOnBenchData(argc, argv, [](const char *label, Db &db, const BenchData &data) {
        data.addFullLocation(db);
        data.addStockCardYear(db);
        addDrugFigures(db);
        std::printf("%s, %d items:\n", label, data.items);
        benchReports(db);
    });
}
