// The purchase ledgers' OK roads without their viewer: each template opened
// with its values and laid out to its last page (with its invoice summary
// where it has one), for a month and a location (every location for the
// consolidated ledgers), each set against its bare query read to the last
// row (target: within 1.5x).
//
// The data set's "PU" stock-card lines are given posted receiving reports
// where they have none (one report per card line, named by its
// RRecordNumber, of purchase types 1 to 7, every eleventh line free goods),
// so a location's month holds about a thousand reports and the whole
// hospital's some fifty thousand.
//
// The bare queries are the best plans either engine has for the rows a
// template prints: the month's headers of the location from
// ix_tbInvRRHeader_LocationDate (of every location, the headers of the
// month read in one pass), their lines by ix_tbInvRRDetails_RecordNumber,
// summed per report where the template prints one line a report (its
// gross, discount, VAT and net, the line's figures by the receiving
// report's own rule, beside the invoice's date and number; then the
// supplier's, the purchase type's and the location's names looked up once a
// report, and the reports sorted as the ledger prints them), with the
// item's name (and, for one supplier's ledger, the names its headings
// print) and in the ledger's order where it prints a line a line;
// checked with EXPLAIN on both engines. The bare query is read through the
// client library's C API on a connection of its own (tests/common/bareread.h),
// every value taken as text and nothing converted, prepared on each run; a
// template's statement is prepared once on SQLite (the connection keeps it)
// and on each fill on PostgreSQL, as the program runs it.
//
// Why some stay above 1.5x: a location's month of a ledger is a few
// hundred rows read in about a millisecond, where the road's fixed costs
// (the template opened with its values, its request, the page set-up, the
// invoice summary gathered from the printed rows and laid out after them)
// weigh as much as the rows; the invoice summary of the consolidated ledger
// prints some three thousand more lines that no bare query reads. The
// summary of PO and PR finds no rows in its period here, so its figure is
// those fixed costs alone (0.1 ms on SQLite, 1 to 1.6 ms on PostgreSQL)
// against an empty read (0.02 ms and 0.5 to 0.7 ms).
// Profiled (perf, the consolidated ledger every location, --lines 250000,
// load average 30 to 60): on SQLite the road's processor time is 1.55x the
// bare read's; of the road, stepping the statement and making the values
// takes half, laying out the rows (sharing texts, fitting and wrapping the
// five wrapped columns, the items of wrapped rows) three tenths, the
// invoice summary (8,893 rows gathered into some 3,000 lines, sorted by
// supplier and invoice) a sixth, starting pages 4 percent. On PostgreSQL
// the rows come through the Qt driver (one result a row, each date-time
// parsed into a QDateTime: 7 percent of the road) and the invoice summary
// takes a third; a third of both is spent in malloc, the heap left
// fragmented by the report freed before.
//
// Figures (--lines 250000, the machine shared by eight developers' builds):
//   before (load average 58; bare sides without names or order):
//     SQLite every location 99.6 vs 25.8 ms, 3.86; a location's month 3.81;
//     by supplier 1.72; RRReport_Supplier 1.23; Sum 1.24
//     PostgreSQL every location 124.1 vs 152.2 ms, 0.82; a location's month
//     2.54; by supplier 1.59; Sum 0.68
//   after (load average 35, the bare sides as above):
//     SQLite every location 79.0 vs 38.3 ms, 2.06; a location's month 6.6 vs
//     1.1 ms, 6.21; by supplier 1.51; RRReport_Supplier 1.06; all types 1.88;
//     per location 1.81; Sum 1.47
//     PostgreSQL every location 138.0 vs 49.1 ms, 2.81; a location's month
//     0.79; by supplier 12.9 vs 2.8 ms, 4.62; RRReport_Supplier 0.57; all
//     types 0.62; per location 1.85; Sum 0.99
//   A single run varies by a factor of two on either side on this machine.
//   The report's rows then came to PostgreSQL's road through the client
//   library as SQLite's do (the result whole, no QDateTime made a value):
//   before (load average 9, one run) PostgreSQL every location 98.2 vs
//   55.7 ms, 1.76, by supplier 5.8 vs 3.8 ms, 1.52; after (load average 9,
//   three runs) every location 94.5, 112.9, 96.7 ms (ratios 2.27, 2.76,
//   1.62), by supplier 5.4, 6.2, 5.1 ms (2.21, 3.74, 2.18); SQLite every
//   location 2.13, 2.00, 1.98. The road's own times did not move; the
//   ratios swing with the bare side's few milliseconds. The layout's
//   allocations were not cut yet, and those ratios stay above 1.5 for the
//   reasons above. (A cursor read in
//   batches, tried first, was slower: planned for its first rows.)
//   Then the layout's own costs were cut: a wrapped row (most rows of the
//   consolidated ledger, whose RR # takes two lines) is kept as its values
//   like any other and measured for its lines only, its items made when the
//   page is drawn; and the invoice summary finds its lines by their keys
//   where they lie in the rows and sorts them on the keys' characters. The
//   pages print the same item for item and pixel for pixel. Profiled
//   (perf, processor time, the consolidated ledger every location on
//   SQLite, --lines 1000000, the library before and after run back to back
//   at load average 47 to 55): the road took 2.00x the bare read's samples
//   before and 1.36x after. Before, reading the rows (stepping the
//   statement and making the values) was 48 percent of the road, laying out
//   the rows 31 (wrapped rows' items and a cache of their texts), the
//   invoice summary 24 (its sort 8); after, reading is 70 percent, about
//   0.95x the bare read on its own, and the layout and the invoice summary
//   together about 0.4x the bare read (a third of what they took). What
//   stays above 1.5x in wall time is that reading into values, which the
//   bare read does not do (the rows' texts made UTF-16 strings, a list of
//   values a row, on either engine: platform/db's RowStream, not the
//   layout), and on a location's month the road's fixed costs. Wall times,
//   medians of three runs alternating the library before and after: at
//   --lines 1000000, every location (load average 28 to 37), SQLite 2.09 ->
//   1.65, PostgreSQL 2.07 -> 1.52; at --lines 250000 (load average 28 to
//   32) SQLite every location 1.82 -> 1.79, a location's month 10.21 ->
//   3.31, by supplier 1.85 -> 2.12, all types 2.01 -> 2.01; PostgreSQL
//   every location 2.34 -> 2.16, a location's month 1.99 -> 2.15, by
//   supplier 2.01 -> 2.70. At this load one case's ratio swings by a factor
//   of two from run to run either way (single runs from 1.1 to 3.0), wider
//   than the change: the processor-time profile is the measured effect.
//
// Each case also prints its template's own statement, timed after the
// road's rounds as a printing runs it. RRReport_Supplier grouped the joined
// lines by every printed name, and its statement alone took 6.9-7.4 ms on
// PostgreSQL (a location's month, 178 reports) against the bare query's
// 3.5-4.1; it now sums each report's lines by its key and names the reports
// after, as the receiving reports by date and by location do: quiet, three
// runs, road 7.0 -> 3.1-4.7 ms, ratio 1.54-1.78 -> 0.86-1.18.
//
//   bench_ledgers [--lines N] [--keep FOLDER] [--only sqlite|postgres]
// (CASE_ONLY=TEXT in the environment runs only the cases whose name holds
// TEXT.)
// The data set is the shared one (tests/common/benchdata.h); a small one
// (--lines 250000) builds in seconds, the full 5,000,000 lines in an hour.

#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/bareread.h"
#include "common/benchdata.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "platform/db/transaction.h"
#include "platform/msgbox.h"
#include "platform/report/report.h"
#include "receiving/linecost.h"
#include "reports/frmDateRange.h"
#include "reports/frmIssuanceTransType.h"
#include "reports/frmPurchaseLedger.h"
#include "reports/frmPurchaseLedger_Item.h"
#include "reports/frmPurchaseLedger_Supplier.h"
#include "reports/frmSumofPoandPr.h"
#include "reports/reportdialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

using namespace inv;
using testbench::BenchData;
using testbench::timedMs;

namespace {

constexpr int Rounds = 5;
// May 2025: the month of the data set's fifth stretch of lines, its receipts.
const QDate First(2025, 5, 1), Last(2025, 5, 31);

// Posted receiving reports for the "PU" card lines that name none.
void addLedgerReceipts(Db &db)
{
    if (db.queryRow(QStringLiteral("SELECT 1 AS Found FROM tbInvRRHeader WHERE RRNumber = 'LRR-DONE'")).has(QStringLiteral("Found")))
        return;
    runInTransaction(db, [&] {
        db.exec(QStringLiteral(
            "INSERT INTO tbInvRRHeader (RecordNumber, SummaryCode, RRNumber, LocationID, SupplierID, TransDate, TransNum, "
            "InvoiceDate, PONumber, PU_ID, Status) "
            "SELECT c.RRecordNumber, 'PU', 'LRR' || CAST(c.RRecordNumber AS varchar(12)), c.LocationID, "
            "'S' || CAST(1001 + c.RRecordNumber % 200 AS varchar(8)), c.TransDate, "
            "'LINV' || CAST(c.RRecordNumber / 3 AS varchar(12)), c.TransDate, 'LPO' || CAST(c.RRecordNumber AS varchar(12)), "
            "1 + c.RRecordNumber % 7, 'P' FROM tbInvStockCard c "
            "WHERE c.SummaryCode = 'PU' AND c.RRecordNumber IS NOT NULL "
            "AND NOT EXISTS (SELECT 1 FROM tbInvRRHeader h WHERE h.RecordNumber = c.RRecordNumber)"));
        db.exec(QStringLiteral(
            "INSERT INTO tbInvRRDetails (RecordNumber, ItemID, Quantity, ListCost, Packing, Discount, NetCost, TotalNetCost, "
            "FreeGoods, LotNumber, VAT) "
            "SELECT c.RRecordNumber, c.ItemID, c.Quantity / 10, 125, 10, 0, 12.5, c.Quantity * 12.5, "
            "CASE WHEN c.RRecordNumber % 11 = 0 THEN 1 ELSE 0 END, 'BL1', 0 FROM tbInvStockCard c "
            "JOIN tbInvRRHeader h ON h.RecordNumber = c.RRecordNumber AND h.RRNumber LIKE 'LRR%' "
            "WHERE c.SummaryCode = 'PU'"));
        db.exec(QStringLiteral("INSERT INTO tbInvRRHeader (RecordNumber, SummaryCode, RRNumber, Status) "
                               "VALUES (-1, 'XX', 'LRR-DONE', 'X')"));
        for (int id = 1; id <= 7; ++id)
            db.exec(QStringLiteral("INSERT INTO tbInvPurchaseType (PU_ID, PU_Name, isTransaction) SELECT ?, ?, 1 "
                                   "WHERE NOT EXISTS (SELECT 1 FROM tbInvPurchaseType WHERE PU_ID = ?)"),
                    {id, QStringLiteral("TYPE %1").arg(id), id});
    }, 1);
    testbench::refreshStatistics(db);
}

struct Case {
    const char *what;
    reports::ReportVariant variant;
    std::function<reports::ReportRequest()> request;
    QString bare;
    Args args;
};

struct Sides {
    double road, bare, own;
    int pages;
    qint64 rows;
};

Sides measure(Db &db, bareread::Reader &bare, const Case &c, const QString &lastMessage)
{
    const QString bareSql = db.expand(c.bare);
    QVector<double> roads, bares;
    int pages = 0;
    qint64 rows = 0;
    std::shared_ptr<inv::report::Report> last;
    // The pages read once first; a short case is timed more rounds.
    const int rounds = testbench::roundsFor(bare.read(bareSql, c.args).ms, Rounds);
    for (int round = 0; round < rounds; ++round) {
        auto road = [&] {
            roads << timedMs([&] {
                if (reports::runReport(c.variant, c.request()) != reports::Outcome::Shown)
                    throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("bench"),
                                   QStringLiteral("%1: no report: %2").arg(QLatin1String(c.what), lastMessage));
                pages = int(modInventory::CurrentReport->fill(db)->pages.size());
            });
            last = modInventory::CurrentReport;
            modInventory::ReleaseCurrentReport();
        };
        auto plain = [&] {
            const bareread::Read r = bare.read(bareSql, c.args);
            bares << r.ms;
            rows = r.rows;
        };
        testbench::inTurn(round, road, plain);
    }
    // The template's own statement as a printing runs it, after the road's
    // rounds, which it leaves as they were timed before.
    QVector<double> owns;
    for (int round = 0; round < rounds; ++round)
        owns << timedMs([&] { last->runQuery(db); });
    return {testbench::median(roads), testbench::median(bares), testbench::median(owns), pages, rows};
}

// The month's posted reports, of one location (`location` true) or of all.
QString headers(bool location)
{
    return QStringLiteral("FROM tbInvRRHeader h JOIN tbInvRRDetails d ON d.RecordNumber = h.RecordNumber "
                          "WHERE h.SummaryCode = 'PU' AND h.Status = 'P' %1 AND h.TransDate >= ? AND h.TransDate < ? ")
        .arg(location ? QStringLiteral("AND h.LocationID = ?") : QString());
}

// The same with each line's item, whose name a line of the ledger prints.
QString headersWithItems(bool location)
{
    return headers(location).replace(QStringLiteral(" WHERE "),
                                     QStringLiteral(" LEFT JOIN tbInvMaster m ON m.ItemID = d.ItemID WHERE "));
}

reports::ReportVariant variantNamed(const QList<reports::ReportVariant> &variants, const char *name)
{
    for (const reports::ReportVariant &v : variants)
        if (v.name == QLatin1String(name))
            return v;
    throw AppError(0, QStringLiteral("bench"), QStringLiteral("no variant"));
}

void bench(const char *label, Db &db, const BenchData &data)
{
    addLedgerReceipts(db);
    if (!db.queryRow(QStringLiteral("SELECT 1 AS Found FROM Password.tbPasswordMain WHERE EmployeeId = 'BENCH'"))
             .has(QStringLiteral("Found")))
        testdb::createUser(db, QStringLiteral("BENCH"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("BENCH USER"));
    if (!signedin::signIn(db, QStringLiteral("BENCH"), QStringLiteral("pw")))
        throw AppError(0, "bench", "The bench user could not sign in.");
    // The export offers answered No; a failing road's message is printed with it.
    QString lastMessage;
    setMessageInterceptor([&](const ShownMessage &m) {
        lastMessage = m.text;
        return QMessageBox::No;
    });
    reports::setViewerOpener([](bool, const QString &) {});

    const QString location = BenchData::locationId(7);
    const QDateTime end = QDateTime(Last.addDays(1), QTime(0, 0));
    const Args one{location, QDateTime(First, QTime(0, 0)), end};
    const Args all{QDateTime(First, QTime(0, 0)), end};
    const QString supplier = db.scalar(QStringLiteral("SELECT SupplierID FROM tbInvRRHeader WHERE LocationID = ? AND "
                                                      "TransDate >= ? AND TransDate < ? AND RRNumber LIKE 'LRR%' LIMIT 1"),
                                       {location, one[1], end}).toString();
    const QString item = db.scalar(QStringLiteral("SELECT d.ItemID FROM tbInvRRHeader h JOIN tbInvRRDetails d ON "
                                                  "d.RecordNumber = h.RecordNumber WHERE h.LocationID = ? AND h.TransDate >= ? "
                                                  "AND h.TransDate < ? LIMIT 1"),
                                   {location, one[1], end}).toString();
    auto request = [&](const QMap<QString, QVariant> &options = {}) {
        reports::ReportRequest r;
        r.locationId = location;
        r.locationName = location;
        for (const char *picker : {"dtpReportDate", "dtpPeriod_0", "dpStart"})
            r.dates.insert(QLatin1String(picker), First);
        for (const char *picker : {"dtpPeriod_1", "dpEnd"})
            r.dates.insert(QLatin1String(picker), Last);
        r.options = options;
        r.now = QDateTime(QDate(2025, 7, 1), QTime(9, 0));
        return r;
    };
    // One line per report, its sums, with the names it prints (supplier,
    // purchase type, location) looked up once a report, in the order the
    // template prints it.
    // The gross, discount and VAT of a line are the receiving report's own
    // rule (deals, percent and added discounts, VAT-inclusive costs): the
    // same arithmetic whoever writes the statement.
    const QString perReport = QStringLiteral("SELECT h.RecordNumber, h.RRNumber, h.TransDate, h.SupplierID, h.TransNum, "
                                             "h.InvoiceDate, h.PONumber, h.PU_ID, h.LocationID, SUM(%1) AS Gross, "
                                             "SUM(%2) AS DiscountAmount, SUM(%3) AS VatAmount, "
                                             "SUM(d.TotalNetCost) AS NetAmount ")
                                  .arg(receiving::lineGrossSql(QStringLiteral("d")),
                                       receiving::lineDiscountSql(QStringLiteral("d")),
                                       receiving::lineVatSql(QStringLiteral("d")));
    const auto named = [](const QString &reports, const char *order) {
        return QStringLiteral("SELECT r.*, s.SupplierName, p.PU_Name, l.Location FROM (") + reports
            + QStringLiteral(") r LEFT JOIN tbInvSupplier s ON s.SupplierID = r.SupplierID LEFT JOIN tbInvPurchaseType p "
                             "ON p.PU_ID = r.PU_ID LEFT JOIN tbInvLocation l ON l.LocationID = r.LocationID ORDER BY ")
            + QLatin1String(order);
    };
    const char *bySupplierName = "s.SupplierName, r.TransDate, r.RRNumber, r.RecordNumber";
    const char *byRRNumber = "r.RRNumber, r.RecordNumber";
    // A line a line, with its item's name, in the ledger's order.
    const QString perLine = QStringLiteral("SELECT h.RRNumber, h.TransDate, h.SupplierID, d.ItemID, m.ItemName, d.Quantity, "
                                           "d.ListCost, d.TotalNetCost ");
    const QString lineOrder = QStringLiteral(" ORDER BY h.TransDate, h.RRNumber, h.RecordNumber, d.LineNumber");
    const QString grouped =
        QStringLiteral("GROUP BY h.RecordNumber, h.RRNumber, h.TransDate, h.SupplierID, h.TransNum, h.InvoiceDate, "
                       "h.PONumber, h.PU_ID, h.LocationID");
    const QList<reports::ReportVariant> ledgers = reports::purchaseLedgerVariants();
    const QList<reports::ReportVariant> bySupplier = reports::supplierLedgerVariants();
    const QVariantMap allTypes{{QStringLiteral("chkAll"), true}};

    const QList<Case> cases{
        {"rptSubsidiaryLedger, a location's month", variantNamed(ledgers, "subsidiaryLedger"), [&] { return request(); },
         named(perReport + headers(true) + grouped, bySupplierName), one},
        {"rptSubsidiaryLedger_2 (free goods, invoice summary)", variantNamed(ledgers, "freeGoods"), [&] { return request(); },
         perLine + headersWithItems(true) + QStringLiteral("AND (d.FreeGoods = 1 OR h.PU_ID = 3)") + lineOrder, one},
        {"rptSubsidiaryLedger_3 (initial stocks, invoice summary)", variantNamed(ledgers, "initialStocks"),
         [&] { return request(); },
         named(perReport + headers(true) + QStringLiteral("AND h.PU_ID = 6 ") + grouped, bySupplierName), one},
        {"rptSubsidiaryLedger_4 (replacements)", variantNamed(ledgers, "replacements"), [&] { return request(); },
         named(perReport + headers(true) + QStringLiteral("AND h.PU_ID = 7 ") + grouped, bySupplierName), one},
        {"rptSubsidiaryLedger_Per_Supplier (invoice summary)", variantNamed(bySupplier, "bySupplier"),
         [&] { return request({{QStringLiteral("txtSupplierCode"), supplier}}); },
         // Every field its lines and report headings print.
         QStringLiteral("SELECT s.SupplierName, l.Location, h.RecordNumber, h.RRNumber, h.TransDate, h.TransNum, "
                        "h.InvoiceDate, h.PONumber, p.PU_Name, d.ItemID, m.ItemName, d.LotNumber, d.ExpirationDate, "
                        "d.Quantity, d.Packing, d.ListCost, d.Discount, d.VAT, d.TotalNetCost ")
             + headersWithItems(true).replace(
                 QStringLiteral(" WHERE "),
                 QStringLiteral(" LEFT JOIN tbInvSupplier s ON s.SupplierID = h.SupplierID LEFT JOIN tbInvLocation l ON "
                                "l.LocationID = h.LocationID LEFT JOIN tbInvPurchaseType p ON p.PU_ID = h.PU_ID WHERE "))
             + QStringLiteral("AND h.SupplierID = ?") + lineOrder,
         one + Args{supplier}},
        {"RRReport_Supplier", variantNamed(bySupplier, "receivingBySupplier"),
         [&] { return request({{QStringLiteral("txtSupplierCode"), supplier}}); },
         named(perReport + headers(true) + QStringLiteral("AND h.SupplierID = ? ") + grouped,
               "r.TransDate, r.RRNumber, r.RecordNumber"),
         one + Args{supplier}},
        {"rptSubsidiaryLedger_All_items", reports::itemLedgerVariant(),
         [&] { return request({{QStringLiteral("txtItemCode"), item}}); },
         // An item's lines with the names it shows, in date order.
         QStringLiteral("SELECT h.RRNumber, h.TransDate, s.SupplierName, d.ItemID, m.ItemName, l.Location, d.Quantity, "
                        "d.ListCost, d.TotalNetCost FROM tbInvRRHeader h JOIN tbInvRRDetails d ON d.RecordNumber = "
                        "h.RecordNumber LEFT JOIN tbInvSupplier s ON s.SupplierID = h.SupplierID LEFT JOIN tbInvMaster m "
                        "ON m.ItemID = d.ItemID LEFT JOIN tbInvLocation l ON l.LocationID = h.LocationID "
                        "WHERE h.SummaryCode = 'PU' AND h.Status = 'P' AND h.LocationID = ? AND h.TransDate >= ? "
                        "AND h.TransDate < ? AND d.ItemID = ? ORDER BY h.TransDate, h.RRNumber, h.RecordNumber, d.LineNumber"),
         one + Args{item}},
        {"rptSubsidiaryLedger_New (all types, invoice summary)", reports::allSuppliersVariant(),
         [&] { return request(allTypes); }, named(perReport + headers(true) + grouped, bySupplierName), one},
        {"rptSubsidiaryLedger_New_RRSort, all types, every location, invoice summary",
         reports::consolidatedLedgerVariant(), [&] { return request(allTypes); },
         named(perReport + headers(false) + grouped, byRRNumber), all},
        {"rptSubsidiaryLedger_New_RRSort_Per_Location", reports::consolidatedLedgerVariant(),
         [&] { return request({{QStringLiteral("chkAll"), true}, {QStringLiteral("chkLocInclude"), true}}); },
         named(perReport + headers(true) + grouped, byRRNumber), one},
        {"rptSubsidiaryLedger_New_RRSort_Sum, every location", reports::consolidatedLedgerVariant(),
         [&] { return request({{QStringLiteral("chkSum"), true}}); },
         // Summed per type and supplier, named and in the printed order.
         QStringLiteral("SELECT r.PU_ID, p.PU_Name, s.SupplierName, r.Reports, r.NetAmount FROM (SELECT h.PU_ID, "
                        "h.SupplierID, COUNT(DISTINCT h.RecordNumber) AS Reports, SUM(d.TotalNetCost) AS NetAmount ")
             + headers(false)
             + QStringLiteral("GROUP BY h.PU_ID, h.SupplierID) r LEFT JOIN tbInvSupplier s ON s.SupplierID = r.SupplierID "
                              "LEFT JOIN tbInvPurchaseType p ON p.PU_ID = r.PU_ID ORDER BY r.PU_ID, s.SupplierName"),
         all},
        {"PoandPRreport", reports::ordersAndRequisitionsVariant(), [&] { return request(); },
         // What the report shows: each requisition's lines and those on order,
         // each order's supplier, status, lines and cost, in date order.
         QStringLiteral("SELECT 1, r.RIVNumber, r.RIVDate, r.Requisitioner, NULL, (SELECT COUNT(*) FROM tbInvRIVDetails d "
                        "WHERE d.RecordNumber = r.RecordNumber), (SELECT COUNT(*) FROM tbInvRIVDetails d WHERE "
                        "d.RecordNumber = r.RecordNumber AND EXISTS (SELECT 1 FROM tbInvPODetails o WHERE "
                        "o.RIVRecordNumber = d.RecordNumber AND o.RIVSequenceNumber = d.SequenceNumber)), NULL "
                        "FROM tbInvRIVHeader r WHERE r.LocationID = ? AND r.RIVDate >= ? AND r.RIVDate < ? "
                        "UNION ALL SELECT 2, h.PONumber, h.OrderDate, s.SupplierName, h.OrderStatus, (SELECT COUNT(*) "
                        "FROM tbInvPODetails d WHERE d.RecordNumber = h.RecordNumber), NULL, h.TotalCost "
                        "FROM tbInvPOHeader h LEFT JOIN tbInvSupplier s ON s.SupplierID = h.SupplierID "
                        "WHERE h.LocationID = ? AND h.OrderDate >= ? AND h.OrderDate < ? ORDER BY 1, 3, 2"),
         one + one},
    };
    bareread::Reader bare(db);
    for (const Case &c : cases) {
        if (qEnvironmentVariableIsSet("CASE_ONLY") && !QByteArray(c.what).contains(qgetenv("CASE_ONLY")))
            continue;
        const Sides s = measure(db, bare, c, lastMessage);
        std::printf("%s: %s: OK road %.1f ms (%d pages), bare query %.1f ms (%lld rows), ratio %.2f; its template's "
                    "statement %.1f ms\n", label, c.what, s.road, s.pages, s.bare, static_cast<long long>(s.rows),
                    s.road / s.bare, s.own);
        std::fflush(stdout);
    }

    reports::setViewerOpener({});
    setMessageInterceptor({});
    modInventory::ReleaseCurrentReport();
    signedin::signOut();
    (void)data;
}

}  // namespace

const char *const Usage =
    "bench_ledgers [--lines N] [--keep FOLDER] [--only sqlite|postgres]\n"
    "  each purchase ledger's OK road (template to pages) against its bare query\n";

int main(int argc, char **argv)
{
    if (testbench::helpAsked(argc, argv, Usage, true))
        return 0;
    QApplication app(argc, argv);  // the road's wait cursor
    return testbench::runOnBenchData(argc, argv, bench);
}
