#pragma once
// A realistic data set for benchmarks: 20,000 items at 50 locations (each
// item kept at 10 of them), and stock-card lines spread over two years whose
// balances agree with tbInvent.OnHand. Made on the server in a few
// statements, so that 5,000,000 lines take minutes and 100,000 seconds.
//
//   BenchData data = BenchData::forLines(5'000'000);
//   if (!data.isPresent(db)) data.create(db);   // reused when already there
//   // item ids are data.itemId(n), location ids data.locationId(n)

#include "platform/db/db.h"

#include <QSqlQuery>
#include <functional>

struct pg_conn;

namespace testbench {

struct BenchData {
    int items = 20000;
    int locations = 50;
    int locationsPerItem = 10;
    int linesPerPair = 25;  // stock-card lines of one item at one location

    static BenchData forLines(qint64 lines);
    qint64 pairs() const { return qint64(items) * locationsPerItem; }
    qint64 lines() const { return pairs() * linesPerPair; }

    static QString itemId(int n);      // "00001" ...
    static QString locationId(int n);  // "101" ...
    // The location of the k-th place (0 .. locationsPerItem-1) that keeps item n.
    int locationOf(int item, int k) const;

    bool isPresent(inv::Db &db) const;  // schema made and lines all there
    void create(inv::Db &db) const;     // on an empty, upgraded database

    // Location "100" ("MAIN PHARMACY") keeping every item with mark-ups,
    // prices and stock levels; the items' suppliers (ten) and classes (five),
    // and two purchase orders a year apart for every fourth item. Made once.
    static QString fullLocationId() { return QStringLiteral("100"); }
    void addFullLocation(inv::Db &db) const;
    // A year (2025) of stock-card lines for every item of location "100"
    // (weekly receipts, transfers out, sales with patient columns, cash
    // sales, quarterly counts, ADS receipts) and 50,000 more that year for
    // its first item. Made once, after addFullLocation.
    static constexpr int BusyItemLines = 50000;
    void addStockCardYear(inv::Db &db) const;
    // June 2025 as a hospital's issuances and sales: the month's "WD" lines
    // of each location grouped into a posted transfer document a day, to a
    // target that changes with the day over the other locations (a third of
    // the lines retail), the lines' RefNum and TargetLocationID the
    // document's; and at every item's place a charge, a cash sale and their
    // credits, which leave the balances as they were. Made once.
    static QDate issuanceMonth() { return QDate(2025, 6, 1); }
    void addIssuanceMonth(inv::Db &db) const;
};

// The hospital's documents beside its stock cards, in the proportions of a
// hospital of the data set's size (items / 4 orders of ten lines at the 50
// locations over the two years, nine in ten of them received on a receiving
// report a week later, the rest open; items / 2 requisitions of ten lines;
// 200 suppliers; a generic to eight items, every fifth item a brand without
// one). Numbers are "BPO.." / "BRR.." / "BRIV.." with record numbers from 1,
// and supplier codes "S1001" .., so the documents programs number stay free.
// BenchData::create adds them.
void addHospitalDocuments(inv::Db &db, const BenchData &data);

// Statistics for the planner after a benchmark changed the data set and
// undid it (on PostgreSQL with the visibility map, for index-only reads).
void refreshStatistics(inv::Db &db);

// The main of a benchmark on the data set. Reads `--lines N` (default
// 5,000,000) and `--keep FOLDER`; makes the data set on SQLite and, when
// INVENTORY_TEST_PG names a server, on PostgreSQL (database bench_N), or
// with --keep reuses the one kept there; brings its schema up to date and
// runs `bench` on each. Returns the program's exit code.
//   int main(int argc, char **argv) { return testbench::runOnBenchData(argc, argv, bench); }
int runOnBenchData(int argc, char **argv,
                   const std::function<void(const char *label, inv::Db &db, const BenchData &data)> &bench);

// Documents of one user for the requisition and order benchmarks:
// `documents` requisitions and as many purchase orders, each with
// `linesPerDocument` lines, every order with one free-goods line. Record
// numbers 1 .. documents; the lines name items "00001" .. and location "101".
struct DocumentSet {
    int documents = 50000;
    int linesPerDocument = 10;
    QString userId = QStringLiteral("BENCH");

    void create(inv::Db &db) const;  // on an empty, upgraded database
};

// The pharmacies of the for-order chart: one keeping every item, and two
// keeping the first 2,000 and 5,000 items (fewer in a smaller set), each
// with its items' consumption, six months of withdrawals and a receipt
// each, open order lines for every third item and a requisition of 20 lines
// to 40 items; generics (eight items to one, every fifth item a brand) and
// ten suppliers for all. Added once; the data set's own counts leave them
// out. Locations of their own, beside addFullLocation's, so one kept data
// set can hold them all.
inline const QString ForOrderLocation = QStringLiteral("99");
struct ForOrderPharmacy {
    QString locationId;
    int items;
    int recordBase;  // its orders' and requisitions' record numbers apart from the others'
};
QVector<ForOrderPharmacy> forOrderPharmacies(const BenchData &data);
void addForOrderData(inv::Db &db, const BenchData &data);

// True, after printing `usage` (and with `dataSetOptions` the options of
// runOnBenchData), when the command line holds --help or -h; the benchmark
// then ends at once, before making any data.
//   if (testbench::helpAsked(argc, argv, "bench_x [--rows N]\n  what it measures\n")) return 0;
bool helpAsked(int argc, char **argv, const char *usage, bool dataSetOptions = false);

// A requisition of `generics` x `brandsPerGeneric` lines at the document
// set's location "101" for the picker: generics "PG001" .., each with its
// brands (items "PB001001" ..) of the supplier PickerSupplier held at "101",
// the lines one per brand, a generic's lines together; every tenth line on an
// order. Record number PickerRequisition, dated 2025-06-15.
inline const QString PickerSupplier = QStringLiteral("PS1");
constexpr int PickerRequisition = 900001;
void addPickerRequisition(inv::Db &db, int generics = 50, int brandsPerGeneric = 10);

// The document set's items "00001" .. "00060" in the item master, each
// delivered by one of ten suppliers "DS01" .. "DS10", for the lists that read
// a requisition line's supplier.
void addDocumentItems(inv::Db &db);

// Items "00001" .. up to `items` kept at the document set's location "101"
// for an order's item look-ups: in the item master (those not yet there)
// with a unit of measure, at the location with a minimum stock and stock on
// hand, and six months of withdrawals each on the stock card up to the
// current month, for the average consumption. Added once.
void addOrderingItems(inv::Db &db, int items = 200);

// Written by hand for the bare statements, the best plan found on both
// engines for requisition lines' order figures: the CTEs k and f over the
// lines of a CTE t (RecordNumber, SequenceNumber, ItemID, Generic and Pack,
// the packing or 1). Each line's linked order lines are found by one probe
// per kind of link (naming the line; holding its item without a sequence;
// holding another brand of its generic, from the generic's brands) in the
// index on (RIVRecordNumber, RIVSequenceNumber, ItemID), gathered once and
// summed per line: f holds RecordNumber, SequenceNumber, POQty, PONumber and
// OpenLines of the lines with linked order lines. Put after "WITH t AS
// NOT MATERIALIZED (...), ", so each probe reaches the lines through their
// own indexes.
QString bestOrderFiguresSql();

// Supplier "S2001" with `documents` posted receiving reports of two lines
// each at the data set's first location (invoices "BINV1" ..), and a posted
// return against every tenth (CM No. "BCM1" ..), for the supplier document
// picker. Added once.
void addSupplierInvoices(inv::Db &db, const BenchData &data, int documents = 20000);

// A libpq connection to the database of `db` for a bare side, with the
// program's session settings (search path, jit) and plans made for the
// values bound, as its lists have. Its server process and that of `db` are
// put on one core when the server runs here (see benchdata.cpp). Throws
// AppError when it cannot connect; close with PQfinish.
pg_conn *bareConnection(inv::Db &db);

// The middle of a set of timings.
double median(QVector<double> times);

// How many rounds a case is timed: `rounds`, or for a case whose first run
// took under 5 ms, 41. A run that short is decided by what its first runs
// leave warm (code, caches, the allocator), and five of them give a median
// of warm-up rather than of the work.
int roundsFor(double firstRunMs, int rounds);

// Runs the two sides of a round in turn, the one going first changing with
// the round, so that neither always finds the caches as the other left them.
template <typename First, typename Second>
void inTurn(int round, First &&first, Second &&second)
{
    if (round % 2) {
        first();
        second();
    } else {
        second();
        first();
    }
}

// How long `work` took, in milliseconds.
double timedMs(const std::function<void()> &work);

// SQLite's log written back into the database, so that the next side timed
// does not pay at its commit for what an earlier one wrote (SQLite does it
// at the commit that finds the log grown past its limit). Nothing on
// PostgreSQL, whose server does it on its own.
void settleLog(inv::Db &db);

// A report's work rows replaced by bare statements through the driver, as
// the best plan for a fill: in one transaction (on PostgreSQL committing
// without waiting for the disk, as work rows may), the session's rows
// deleted and `insertSql` run; the rows it wrote.
qint64 refillBare(inv::Db &db, const QString &table, const QString &session, const QString &insertSql,
                  const inv::Args &args);

// The most memory this process has held so far, and holds now, in KiB.
long peakMemoryKiB();
long currentMemoryKiB();

}  // namespace testbench

namespace testbench {

// The control reports' documents beside the data set, added once: posted
// transfers between the data set's locations over its two years
// (items / 4 documents of ten lines, record numbers from 700001, "BWD.."
// numbers, every 50th a correction of its neighbour, between the same places under
// its number, with negative lines)
// with expiries over the following two years; a count correction
// (tbInvAdjustment) of every pair in one month of the two years; the
// receipts' lines and every item at a location given an expiry.
constexpr int MonitoringTransferBase = 700000;
void addMonitoringDocuments(inv::Db &db, const BenchData &data);

}  // namespace testbench

namespace testbench {

// The transfer list's history beside the data set, added once: posted
// transfers in proportion to the data set (200,000 on the full set of
// 5,000,000 lines, at least 1,000), record numbers from TransferHistoryBase,
// "BTW.." numbers, five lines each, with their "WD" card lines at the source
// and "RT" card lines at the target (the items' first two places, turn about,
// each odd document taking back what the even one before it moved, so the
// balances stay as they were); and PendingTransfers pending transfers of
// five lines for the list, record numbers after the posted ones, out of the
// locations of TransferUser ("101" .. "105").
constexpr int TransferHistoryBase = 2000000;
constexpr int PendingTransfers = 40;
inline const QString TransferUser = QStringLiteral("BENCHWD");
int postedTransfers(const BenchData &data);
void addPostedTransfers(inv::Db &db, const BenchData &data);
void addPendingTransfers(inv::Db &db, const BenchData &data);

}  // namespace testbench
