// The control reports' OK road without its viewer: the template opened
// with its values and laid out to the last page, for one month, set
// against its bare query read to the last row in the same run (target:
// within 2x). Each template is measured where it is heaviest: the
// inventory monitoring (plain, per cabinet, and the inventory report) at
// the for-order pharmacy keeping all 20,000 items; the cost centers, the
// corrections, the expiring stock, the yearly issuances and the MRIS at
// the data set's first location.
//
// The bare side is a statement written by hand for the same rows (values
// bound, nothing of the template's parameters' generality), read through
// the C API every value as text (bareread::Reader); the template's own
// statement as a printing runs it (Report::runQuery) is printed beside it,
// so a ratio over the target says whether the SQL or the pages cost it. A
// case of a few milliseconds is timed more rounds (testbench::roundsFor).
// Plans, seen with EXPLAIN on both engines: the monitoring reads the
// location's card lines up to the end of the month from the covering
// ix_tbInvStockCard_LocItemDate (LocationID, ItemID, TransDate,
// StockCardID) in the order its first window needs, without a sort, and
// joins the per-item figures to the location's items (see monitoringFigures
// for each engine's way); the transfer reports read the location's
// documents of the month from ix_tbInvWithdrawHeader_LocationDate and
// their lines by RecordNumber; the corrections the location's adjustments
// by ix_tbInvAdjustment_LocationItem; the MRIS its document by TransNum.
// The expiring stock from purchases, and its bare side, take the lesser of
// two roads: the location's receipts by ix_tbInvRRHeader_LocationDate and
// their lines by RecordNumber, or the lines expiring in the period by
// ix_tbInvRRDetails_Expiration (ExpirationDate, RecordNumber) and their
// receipts by key. The first location here holds 1 receipt in 50 against
// 1 line in 24 expiring in a month, so both engines keep the first road and
// its figures stayed as they were with the index (250,000 lines, load 28-33:
// SQLite 0.2 ms against 0.1 ms before, 0.1 ms against 0.0 ms after;
// PostgreSQL 1.4-3.2 ms against 1.0-1.3 ms before, 1.5-2.3 ms against
// 1.5-1.7 ms after). Where one location holds most receipts (nine in ten,
// tried on a copy of the set) both take the second: without the index
// PostgreSQL read every received line (a sequential scan), SQLite every
// line of the location's receipts.
//
// The three monitoring templates take their figures from the rule token
// {cardMovements} (platform/db/cardbalances.h, cardMovementsSql), which
// gives each engine the plan of monitoringFigures: on SQLite one window
// and the sums by run (three windows over the card's lines had cost 1.9 to
// 2.3 times the bare query), on PostgreSQL the three windows, its plan
// node for node the one it had before (EXPLAIN). At --lines 250000, SQLite,
// load 50, medians of three runs, ratio before -> after: monitoring 1.89 ->
// 1.42, per cabinet 1.91 -> 1.28, inventory report 2.16 -> 1.19, a ward
// 2.34 -> 1.40; the template's statement now within 1.3 of the bare one.
// PostgreSQL's bare plan equals the template's node for node at that size
// (EXPLAIN), so its bare side is kept; the full-size figures are to be
// taken again.
//
// Per cabinet on PostgreSQL at full size (5,000,000 lines, our own set
// made afresh, load 5 to 6): road / bare / template's statement 430 / 403
// / 439 ms (1.07), against 400 / 424 / 422 (0.94) without cabinets. Its
// plan (EXPLAIN ANALYZE) is the plain one's node for node with a hash join
// to tbInvCabinet on the cast above the figures (0.01 ms: no cabinets in
// the data set) and the extra leading sort key, the sort of the 20,000
// rows taking 74 ms of 769 under EXPLAIN ANALYZE; the bare side joins and
// sorts the same. The 1.81 measured on the shared full-size server did not
// come back on a fresh set, nor does the program's session compile the
// statement (jit is off, as for the bare side). No plan is less: the
// statement is left as it is.
// At 250,000 lines, PostgreSQL, the three monitoring templates read 1.57
// to 1.63 in two quiet tables: their statement took 36 to 41 ms there and
// 28 to 29 ms in the others, the bare one 25 to 27 in all. Run alone three
// times (quiet), per cabinet was 1.13 to 1.14 and the other two 1.05 to
// 1.17; in the loaded table 1.10 to 1.12. The same statement and plan, so
// the 1.6 is the server's scatter, not the template.
//
// The small cases. At --lines 250000 (quiet, SQLite) the cost centers,
// the corrections, the expiring stock from the count, the yearly issuances
// and the MRIS read 9 to 215 rows in 0.1 to 1.3 ms, and stay above the
// target: 2.07, 4.32, 1.96, 3.60 and 2.94. Their roads take 0.4 to 2.7 ms,
// of which some 0.3 ms is the same for every report whatever its rows (the
// template opened with its values, its request, the page set-up, the
// first page started) and the rest the template's statement, printed
// beside each (0.2 to 1.9 ms). The yearly issuances' statement builds its
// six months in SQL from the year and half typed (a list of months joined
// by range), where the bare side binds the six dates: 1.2 against 0.7 ms,
// the same plan over the location's documents. At full size (5,000,000
// lines) every case is within 1.5 on SQLite and all but the one named
// above on PostgreSQL.
// At --lines 250000, quiet, SQLite's cost centers (1,197 rows) and yearly
// issuances (1,631) read 1.62 and 1.61 to 1.73. Counted with callgrind (the
// extra rounds of a run of four against a run of one), a fill of the cost
// centers took 46.8 million instructions against the bare read's 31.6, of
// which stepping the statement 30.1 either way: the layout looked each
// formula's field up by its name without regard to case on every row (2.9
// million), told its operators apart by their names, and grew every row's
// list for its formula. A name asked for again is now found by its
// characters' address, an operator is told apart when it is parsed, and a
// row is read into a list with room for the layout's values: 42.6 million
// (1.35). The issuances' cross-tab turned each month's place into text
// through 'g' formatting and looked up its key columns by name on every
// row: 63.6 -> 48.4 million instructions (bare 41.1). Timed after, three
// runs each: cost centers 1.45 to 1.50, yearly issuances 1.30 to 1.40.
// The stock expiring from purchases on SQLite (1,687 rows, 57 pages) reads
// 1.46 to 1.69 in five quiet tables (6.7 against 4.3 ms in the last): the
// same statement as the bare side's (its own printed beside it), and the
// rest the layout of each row, some 1.4 microseconds a row of measuring,
// wrapping and writing out its values, which no read of the rows does.
//
//   bench_monitoring [--lines N] [--keep FOLDER] [--only sqlite|postgres]
// The data set is the shared one (tests/common/benchdata.h); a small one
// (--lines 250000) builds in seconds, the full 5,000,000 lines in an hour.

#include "app/modInventory.h"
#include "app/reportopener.h"
#include "app/siteprofile.h"
#include "common/bareread.h"
#include "common/benchdata.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "platform/msgbox.h"
#include "platform/report/report.h"
#include "reports/frmExpiringDrugs.h"
#include "reports/frmIssuancesTabular.h"
#include "reports/frmMonitor.h"
#include "reports/frmPrintMRIS.h"
#include "reports/reportdialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <cstdio>

using namespace inv;
using testbench::BenchData;
using testbench::timedMs;

namespace {

constexpr int Rounds = 5;

// A hand-written statement for the same rows as a report's, its values bound.
struct BareSql {
    QString sql;
    Args args;
};

struct Case {
    const char *what;
    reports::ReportVariant variant;
    reports::ReportRequest request;
    BareSql bare;
};

reports::ReportRequest monthAt(const QString &location, const QDate &month, const QString &siteCode = {})
{
    reports::ReportRequest r;
    r.locationId = location;
    r.locationName = QStringLiteral("LOCATION ") + location;
    const QDate last = month.addMonths(1).addDays(-1);
    r.dates = {{QStringLiteral("dtpPeriod_0"), month}, {QStringLiteral("dtpPeriod_1"), last},
               {QStringLiteral("dpStart"), month}, {QStringLiteral("dpEnd"), last},
               {QStringLiteral("dpYear"), month}};
    r.options.insert(QStringLiteral("chkExclude"), false);
    r.siteProfile = SiteProfile::of(siteCode);
    r.hospitalName = QStringLiteral("BENCH HOSPITAL");
    r.hospitalAddress = QStringLiteral("1 BENCH STREET");
    r.now = QDateTime::currentDateTime();
    return r;
}

// The monitoring's figures of every item of `location` from `start` to the
// day before `next` as F (BalanceBefore, BalanceEnd, Steps: the period's
// quantities less the counts', Lines: the period's, and `movements`), the
// best of two ways found on each engine. SQLite: one window over the
// location's lines up to the end, in the index's order (no sort), numbers
// the runs a count or credit memo starts; the lines are summed by run and
// each item's balances taken from its last run before the start and its
// last run (a run's balance is the one its count recorded, 0 for the
// first, plus its steps). PostgreSQL, where that plan hashes and sorts the
// runs, takes each line's running balance within its run and its change
// (the line's balance less the one before it) in three windows over the
// same index order, then sums the changes by code.
struct Movement {
    const char *name;
    const char *codes;
    bool out;  // printed as a positive quantity taken out
};

QString monitoringFigures(Engine engine, const QVector<Movement> &movements)
{
    const bool lite = engine == Engine::SQLite;
    const QString moved = lite ? QStringLiteral("Step") : QStringLiteral("Delta");
    QString sums, totals;
    for (const Movement &m : movements) {
        sums += QStringLiteral("%1SUM(CASE WHEN InPeriod = 1 AND SummaryCode IN (%2) THEN %4 ELSE 0 END) AS %3, ")
                    .arg(m.out ? QStringLiteral("-") : QString(), m.codes, m.name, moved);
        totals += QStringLiteral("SUM(%1) AS %1, ").arg(m.name);
    }
    const QString lines = QStringLiteral(
        "WITH L AS (SELECT S.ItemID, S.TransDate, S.StockCardID, S.SummaryCode, "
        "CASE WHEN S.TransDate >= ? THEN 1 ELSE 0 END AS InPeriod, "
        "SUM(CASE WHEN S.SummaryCode IN ('AD', 'CM') THEN 1 ELSE 0 END) OVER (PARTITION BY S.ItemID "
        "ORDER BY S.TransDate, S.StockCardID ROWS UNBOUNDED PRECEDING) AS Run, "
        "CASE WHEN S.SummaryCode IN ('AD', 'CM') THEN COALESCE(S.Balance, 0) ELSE 0 END AS Recorded, "
        "CASE WHEN S.isADS = 1 OR S.SummaryCode IN ('AD', 'CM') THEN 0 "
        "WHEN S.SummaryCode IN ('PU', 'RT', 'PC', 'CC') THEN S.Quantity "
        "WHEN S.SummaryCode IN ('WD', 'RS', 'PH', 'CS') THEN -S.Quantity ELSE 0 END AS Step "
        "FROM tbInvStockCard S WHERE S.LocationID = ? AND S.TransDate < ?), ");
    if (lite)
        return lines + QStringLiteral(
            "G AS (SELECT ItemID, Run, SUM(Recorded) + SUM(CASE WHEN InPeriod = 0 THEN Step ELSE 0 END) AS AtStart, "
            "SUM(Recorded) + SUM(Step) AS AtEnd, MAX(Run) OVER (PARTITION BY ItemID) AS LastRun, "
            "MAX(CASE WHEN MIN(InPeriod) = 0 THEN Run END) OVER (PARTITION BY ItemID) AS RunAtStart, "
            "%1SUM(CASE WHEN InPeriod = 1 THEN Step ELSE 0 END) AS Steps, SUM(InPeriod) AS Lines "
            "FROM L GROUP BY ItemID, Run), "
            "F AS (SELECT ItemID, SUM(CASE WHEN Run = RunAtStart THEN AtStart ELSE 0 END) AS BalanceBefore, "
            "SUM(CASE WHEN Run = LastRun THEN AtEnd ELSE 0 END) AS BalanceEnd, %2SUM(Steps) AS Steps, "
            "SUM(Lines) AS Lines FROM G GROUP BY ItemID) ").arg(sums, totals);
    return lines + QStringLiteral(
        "B AS (SELECT ItemID, TransDate, StockCardID, SummaryCode, InPeriod, SUM(Recorded + Step) OVER "
        "(PARTITION BY ItemID, Run ORDER BY TransDate, StockCardID ROWS UNBOUNDED PRECEDING) AS Bal FROM L), "
        "D AS (SELECT ItemID, InPeriod, SummaryCode, Bal - COALESCE(LAG(Bal) OVER (PARTITION BY ItemID "
        "ORDER BY TransDate, StockCardID), 0) AS Delta FROM B), "
        "F AS (SELECT ItemID, SUM(CASE WHEN InPeriod = 0 THEN Delta ELSE 0 END) AS BalanceBefore, "
        "SUM(Delta) AS BalanceEnd, %1SUM(CASE WHEN InPeriod = 1 AND SummaryCode NOT IN ('AD', 'CM') THEN Delta "
        "ELSE 0 END) AS Steps, SUM(InPeriod) AS Lines FROM D GROUP BY ItemID) ").arg(sums);
}

// The figures finished as each template prints them: `columns`, `joins`
// and `order` (F the figures, i the location's row, m the master).
BareSql monitoringBare(Engine engine, const QString &location, const QDate &start, const QDate &next,
                       const QVector<Movement> &movements, const QString &columns, const QString &joins, const QString &order)
{
    const QString sql = monitoringFigures(engine, movements) + QStringLiteral(
        "SELECT COALESCE(c.ItemClassificationName, 'NO CLASSIFICATION') AS ClassName, i.ItemID, "
        "COALESCE(m.ItemName, '') AS ItemName, COALESCE(m.ItemDesc, '') AS ItemDesc, "
        "COALESCE(i.AverageCost, m.AverageCost, 0) AS AverageCost, COALESCE(F.BalanceBefore, 0), %1, "
        "COALESCE(F.BalanceEnd, 0) - COALESCE(F.BalanceBefore, 0) - COALESCE(F.Steps, 0) AS CountChanges, "
        "COALESCE(F.BalanceEnd, 0), COALESCE(F.BalanceBefore, 0) * COALESCE(i.AverageCost, m.AverageCost, 0), "
        "COALESCE(F.BalanceEnd, 0) * COALESCE(i.AverageCost, m.AverageCost, 0) "
        "FROM tbInvent i JOIN tbInvMaster m ON m.ItemID = i.ItemID "
        "LEFT JOIN tbInvClassification c ON c.ItemClassificationID = m.ItemClassificationID "
        "LEFT JOIN F ON F.ItemID = i.ItemID %2"
        "WHERE i.LocationID = ? AND (i.ItemStatus = 0 OR i.ItemStatus IS NULL) ORDER BY %3");
    return {sql.arg(columns, joins, order), {start, location, next, location}};
}

BareSql monitoringBare(Engine engine, const reports::ReportRequest &r)
{
    const QDate start = r.date(QStringLiteral("dtpPeriod_0")), next = r.date(QStringLiteral("dtpPeriod_1")).addDays(1);
    const QVector<Movement> movements = {{"Receipts", "'PU', 'RS'", false},
                                         {"TransfersIn", "'RT'", false},
                                         {"Issues", "'WD'", true},
                                         {"Sales", "'PH', 'CS', 'PC', 'CC'", true}};
    const QString printed = QStringLiteral(
        "COALESCE(F.Receipts, 0), COALESCE(F.TransfersIn, 0), COALESCE(F.Issues, 0), COALESCE(F.Sales, 0)");
    if (r.site().monitorsStockByCabinet)
        return monitoringBare(engine, r.locationId, start, next, movements,
                              printed + QStringLiteral(", COALESCE(cb.CabinetName, 'NO CABINET') AS CabinetName"),
                              QStringLiteral("LEFT JOIN tbInvCabinet cb ON CAST(cb.CabinetID AS VARCHAR(10)) = i.CabinetID "),
                              QStringLiteral("CabinetName, ClassName, ItemName, i.ItemID"));
    if (r.site().monitorsStockWithInventoryReport)
        // Its columns: the quantities in and out, the list cost and the
        // location's name.
        return monitoringBare(engine, r.locationId, start, next,
                              {{"QtyIn", "'PU', 'RT', 'PC', 'CC'", false}, {"QtyOut", "'WD', 'RS', 'PH', 'CS'", true}},
                              QStringLiteral("COALESCE(i.ListCost, 0), COALESCE(F.QtyIn, 0), COALESCE(F.QtyOut, 0), "
                                             "COALESCE(F.BalanceEnd, 0) * COALESCE(i.ListCost, 0), COALESCE(l.Location, '')"),
                              QStringLiteral("LEFT JOIN tbInvLocation l ON l.LocationID = i.LocationID "),
                              QStringLiteral("ClassName, ItemName, i.ItemID"));
    return monitoringBare(engine, r.locationId, start, next, movements, printed, {}, QStringLiteral("ClassName, ItemName, i.ItemID"));
}

// The other reports' rows for a location and a period (its first day and
// the day after it), each by the index that finds them: the location's
// posted transfers of the month by ix_tbInvWithdrawHeader_LocationDate and
// their lines by RecordNumber; the adjustments by the location's index.
const QString CostCentersSql = QStringLiteral(
    "SELECT h.TargetLocationID, COALESCE(l.Location, h.TargetLocationID) AS CostCenter, d.ItemID, "
    "COALESCE(m.ItemName, '') AS ItemName, COALESCE(m.ItemDesc, ''), SUM(COALESCE(d.Quantity, 0)), "
    "SUM(COALESCE(d.Quantity, 0) * COALESCE(d.UnitCost, 0)) FROM tbInvWithdrawHeader h "
    "JOIN tbInvWithdrawDetails d ON d.RecordNumber = h.RecordNumber LEFT JOIN tbInvMaster m ON m.ItemID = d.ItemID "
    "LEFT JOIN tbInvLocation l ON l.LocationID = h.TargetLocationID "
    "WHERE h.LocationID = ? AND h.Status = 'P' AND h.TransDate >= ? AND h.TransDate < ? "
    "GROUP BY h.TargetLocationID, l.Location, d.ItemID, m.ItemName, m.ItemDesc "
    "ORDER BY CostCenter, h.TargetLocationID, ItemName, d.ItemID");

const QString CorrectionsSql = QStringLiteral(
    "SELECT a.TransDate, COALESCE(a.TransNum, '') AS TransNum, a.ItemID, COALESCE(m.ItemName, '') AS ItemName, "
    "COALESCE(a.OldBalance, 0), COALESCE(a.NewBalance, 0), COALESCE(a.NewBalance, 0) - COALESCE(a.OldBalance, 0), "
    "(COALESCE(a.NewBalance, 0) - COALESCE(a.OldBalance, 0)) * COALESCE(a.AverageCost, 0), "
    "COALESCE(a.UserID, ''), COALESCE(a.Purpose, ''), COALESCE(l.Location, '') FROM tbInvAdjustment a "
    "LEFT JOIN tbInvMaster m ON m.ItemID = a.ItemID LEFT JOIN tbInvLocation l ON l.LocationID = a.LocationID "
    "WHERE a.LocationID = ? AND a.TransDate >= ? AND a.TransDate < ? "
    "ORDER BY a.TransDate, TransNum, ItemName, a.AdjustmentID");

const QString ExpiringPurchasesSql = QStringLiteral(
    "SELECT d.ExpirationDate, d.ItemID, COALESCE(m.ItemName, '') AS ItemName, COALESCE(d.LotNumber, ''), "
    "COALESCE(d.Quantity, 0) * COALESCE(NULLIF(d.Packing, 0), 1), COALESCE(s.SupplierName, ''), "
    "COALESCE(h.RRNumber, ''), h.TransDate, COALESCE(d.TotalNetCost, 0) FROM tbInvRRHeader h "
    "JOIN tbInvRRDetails d ON d.RecordNumber = h.RecordNumber LEFT JOIN tbInvMaster m ON m.ItemID = d.ItemID "
    "LEFT JOIN tbInvSupplier s ON s.SupplierID = h.SupplierID "
    "WHERE h.SummaryCode = 'PU' AND h.Status = 'P' AND h.LocationID = ? "
    "AND d.ExpirationDate >= ? AND d.ExpirationDate < ? ORDER BY d.ExpirationDate, ItemName, d.ItemID, d.LineNumber");

const QString ExpiringTransfersSql = QStringLiteral(
    "SELECT d.ExpiryDate, d.ItemID, COALESCE(m.ItemName, '') AS ItemName, COALESCE(d.Quantity, 0), "
    "COALESCE(l.Location, ''), COALESCE(h.TransNum, ''), h.TransDate, "
    "COALESCE(d.Quantity, 0) * COALESCE(d.UnitCost, 0) FROM tbInvWithdrawHeader h "
    "JOIN tbInvWithdrawDetails d ON d.RecordNumber = h.RecordNumber LEFT JOIN tbInvMaster m ON m.ItemID = d.ItemID "
    "LEFT JOIN tbInvLocation l ON l.LocationID = h.LocationID "
    "WHERE h.Status = 'P' AND h.TargetLocationID = ? AND d.ExpiryDate >= ? AND d.ExpiryDate < ? "
    "ORDER BY d.ExpiryDate, ItemName, d.ItemID, d.LineNumber");

const QString ExpiringCountSql = QStringLiteral(
    "SELECT i.ExpiryDate, i.ItemID, COALESCE(m.ItemName, '') AS ItemName, COALESCE(i.OnHand, 0), "
    "i.LastInventoryCount, COALESCE(l.Location, ''), COALESCE(i.OnHand, 0) * COALESCE(i.AverageCost, m.AverageCost, 0) "
    "FROM tbInvent i LEFT JOIN tbInvMaster m ON m.ItemID = i.ItemID LEFT JOIN tbInvLocation l ON l.LocationID = i.LocationID "
    "WHERE i.LocationID = ? AND i.ExpiryDate >= ? AND i.ExpiryDate < ? ORDER BY i.ExpiryDate, ItemName, i.ItemID");

// A half year's issues of a class, a row a line with its month's place,
// and the six month rows that head the columns.
BareSql yearlyIssuancesBare(const QString &location, const QString &classId, const QDate &halfStart)
{
    QString months;
    for (int n = 0; n < 6; ++n)
        months += QStringLiteral("%1SELECT %2 AS MonthPos, '%3' AS MonthName, CAST('%4' AS {date}) AS MonthStart, "
                                    "CAST('%5' AS {date}) AS MonthEnd")
                      .arg(n ? QStringLiteral(" UNION ALL ") : QString())
                      .arg(n + 1)
                      .arg(QLocale::c().monthName(halfStart.addMonths(n).month()).toUpper(),
                           halfStart.addMonths(n).toString(Qt::ISODate), halfStart.addMonths(n + 1).toString(Qt::ISODate));
    return {QStringLiteral(
                "WITH hm AS (%1) SELECT d.ItemID AS ItemID, COALESCE(m.ItemName, '') AS ItemName, COALESCE(m.ItemDesc, ''), "
                "hm.MonthPos AS MonthPos, hm.MonthName, COALESCE(d.Quantity, 0) FROM tbInvWithdrawHeader h "
                "JOIN tbInvWithdrawDetails d ON d.RecordNumber = h.RecordNumber JOIN tbInvMaster m ON m.ItemID = d.ItemID "
                "JOIN hm ON h.TransDate >= hm.MonthStart AND h.TransDate < hm.MonthEnd "
                "WHERE h.LocationID = ? AND h.Status = 'P' AND m.ItemClassificationID = ? AND h.TransDate >= ? AND h.TransDate < ? "
                "UNION ALL SELECT NULL, '', '', MonthPos, MonthName, 0 FROM hm ORDER BY ItemName, ItemID, MonthPos")
                .arg(months),
            {location, classId, halfStart, halfStart.addMonths(6)}};
}

BareSql mrisBare(const QString &target, const QString &number)
{
    return {QStringLiteral(
                "SELECT h.RecordNumber, COALESCE(h.TransNum, ''), h.TransDate, COALESCE(s.Location, ''), COALESCE(t.Location, ''), "
                "CASE WHEN h.CorrectionEntry = 1 THEN 'CORRECTION' ELSE '' END, d.ItemID, "
                "TRIM(COALESCE(m.ItemName, '') || ' ' || COALESCE(m.ItemDesc, '')), COALESCE(d.Quantity, 0), "
                "COALESCE(d.UnitCost, 0), COALESCE(d.Quantity, 0) * COALESCE(d.UnitCost, 0), "
                "CASE WHEN d.ForRetail = 'Y' THEN 'Y' ELSE 'N' END, d.ExpiryDate FROM tbInvWithdrawHeader h "
                "JOIN tbInvWithdrawDetails d ON d.RecordNumber = h.RecordNumber LEFT JOIN tbInvMaster m ON m.ItemID = d.ItemID "
                "LEFT JOIN tbInvLocation s ON s.LocationID = h.LocationID LEFT JOIN tbInvLocation t ON t.LocationID = h.TargetLocationID "
                "WHERE h.TransNum = ? AND h.TargetLocationID = ? ORDER BY h.TransDate, h.RecordNumber, d.LineNumber"),
            {number, target}};
}

void measure(const char *label, Db &db, bareread::Reader &reader, const Case &c)
{
    QVector<double> roads, bares;
    int pages = 0;
    qint64 rows = 0;
    const auto runRoad = [&] {
        roads << timedMs([&] {
            if (reports::runReport(c.variant, c.request) != reports::Outcome::Shown)
                throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("bench"), QStringLiteral("no report: ") + QLatin1String(c.what));
            pages = int(modInventory::CurrentReport->fill(db)->pages.size());
        });
    };
    QVector<double> owns;
    const auto bare = [&] {
        const bareread::Read r = reader.read(c.bare.sql, c.bare.args);
        bares << r.ms;
        rows = r.rows;
    };
    runRoad();  // touches the pages first
    const int rounds = testbench::roundsFor(roads.takeLast(), Rounds);
    for (int round = 0; round < rounds; ++round)
        testbench::inTurn(round, runRoad, bare);
    // The template's own statement as a printing runs it, beside: what of
    // the road is its SQL and what the engine's pages. Its rounds come after
    // the road's, which it leaves as they were timed before.
    const auto report = modInventory::CurrentReport;
    for (int round = 0; round < rounds; ++round)
        owns << timedMs([&] { report->runQuery(db); });
    const double road = testbench::median(roads), bareMs = testbench::median(bares);
    std::printf("%s: %s (%s): OK road %.1f ms (%d pages), bare query %.1f ms (%lld rows), ratio %.2f; "
                "its template's statement %.1f ms\n", label, c.what, qPrintable(c.variant.templateFor(c.request)), road,
                pages, bareMs, static_cast<long long>(rows), road / bareMs, testbench::median(owns));
    std::fflush(stdout);
}

void bench(const char *label, Db &db, const BenchData &data)
{
    data.addFullLocation(db);
    testbench::addForOrderData(db, data);
    testbench::addMonitoringDocuments(db, data);
    if (!db.queryRow(QStringLiteral("SELECT 1 AS Found FROM Password.tbPasswordMain WHERE EmployeeId = 'BENCH'"))
             .has(QStringLiteral("Found")))
        testdb::createUser(db, QStringLiteral("BENCH"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("BENCH USER"));
    if (!signedin::signIn(db, QStringLiteral("BENCH"), QStringLiteral("pw")))
        throw AppError(0, "bench", "The bench user could not sign in.");
    setMessageInterceptor([](const ShownMessage &) { return QMessageBox::No; });
    reports::setViewerOpener([](bool, const QString &) {});

    // The for-order pharmacy's lines are the six months before this one.
    const QDate today = QDate::currentDate();
    const QDate recent = QDate(today.year(), today.month(), 1).addMonths(-2);
    const QDate june(2025, 6, 1);
    const QString first = BenchData::locationId(0);
    // "BWD49" and its correction go from the 49th location to the 50th.
    reports::ReportRequest mris = monthAt(BenchData::locationId(49 % data.locations), june);
    mris.options.insert(QStringLiteral("txtDocNum"), QStringLiteral("BWD49"));
    reports::ReportRequest yearly = monthAt(first, june);
    yearly.listTexts.insert(QStringLiteral("cboClass"), QStringLiteral("CLASS 1") + QString(100, QLatin1Char(' ')) + QStringLiteral("B1"));
    yearly.options.insert(QStringLiteral("optFirst"), true);

    const QDate julyFirst = june.addMonths(1);
    const QString second = BenchData::locationId(1);
    const auto forOrder = [&](const QString &site) { return monthAt(testbench::ForOrderLocation, recent, site); };
    const Case cases[] = {
        {"inventory monitoring, 20,000 items", reports::monitoringVariant(), forOrder({}), monitoringBare(db.engine(), forOrder({}))},
        {"per cabinet, 20,000 items", reports::monitoringVariant(), forOrder(QStringLiteral("SUVA")),
         monitoringBare(db.engine(), forOrder(QStringLiteral("SUVA")))},
        {"inventory report, 20,000 items", reports::monitoringVariant(), forOrder(QStringLiteral("KRTA")),
         monitoringBare(db.engine(), forOrder(QStringLiteral("KRTA")))},
        {"inventory monitoring, a ward", reports::monitoringVariant(), monthAt(first, june), monitoringBare(db.engine(), monthAt(first, june))},
        {"cost centers", reports::costCenterVariant(), monthAt(first, june), BareSql{CostCentersSql, {first, june, julyFirst}}},
        {"corrections", reports::correctionsVariant(), monthAt(first, june), BareSql{CorrectionsSql, {first, june, julyFirst}}},
        {"expiring from purchases", reports::expiringPurchasesVariant(), monthAt(first, june),
         BareSql{ExpiringPurchasesSql, {first, june, julyFirst}}},
        // The second location receives every 50th document, none a correction.
        {"expiring from transfers", reports::expiringTransfersVariant(), monthAt(second, june),
         BareSql{ExpiringTransfersSql, {second, june, julyFirst}}},
        {"expiring from the count", reports::expiringInventoryVariant(), monthAt(first, june),
         BareSql{ExpiringCountSql, {first, june, julyFirst}}},
        {"yearly issuances, first half", reports::yearlyIssuancesVariant(), yearly,
         yearlyIssuancesBare(first, QStringLiteral("B1"), QDate(2025, 1, 1))},
        {"MRIS", reports::mrisVariant(), mris, mrisBare(mris.locationId, QStringLiteral("BWD49"))},
    };
    bareread::Reader reader(db);
    for (const Case &c : cases)
        measure(label, db, reader, c);
    modInventory::ReleaseCurrentReport();
    signedin::signOut();
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (testbench::helpAsked(argc, argv,
                             "bench_monitoring: the control reports' OK road for one month against each template's bare "
                             "query, on the benchmark data set.\n",
                             true))
        return 0;
    return testbench::runOnBenchData(argc, argv, bench);
}
