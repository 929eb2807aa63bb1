// The issuance summaries and the consolidated reports over a month (June
// 2025 of the shared data set, its transfers grouped into posted documents
// a day, and a month of sales): each OK road without its viewer (the fill in
// its transaction, the template laid out to its last page) against its bare
// side read to the last row straight through the client library
// (testbench::BareRead) (target: within 2x; the issuance summaries, the
// expired form and the issuance fill within 1.5), and the target list
// (target: under 100 ms). Heaviest: the consolidated master list of all 50
// locations.
//
// The bare queries are the best plans either engine has, checked with
// EXPLAIN on both: a location's documents of the month from the header's
// (LocationID, TransDate) index and their lines by record number; a
// location's card lines of the month from (LocationID, SummaryCode,
// TransDate); the work rows of a session from (SessionKey); the target list
// from (LocationID, TargetLocationID, SummaryCode) alone; the month's sales
// of the ticked locations, named in the statement, from (LocationID,
// SummaryCode, TransDate) location by location, summed per location (or
// item) before being named. A template with a sub-report runs two
// statements, so its bare side reads both: the issuance summaries' rows and
// their totals per target. A bare side reads what its template prints,
// named and in its order: the summaries' items with their descriptions
// (classes, the target's name) sorted by name, the targets' documents
// without the corrections. The expired form prints the work rows its fill
// writes (each workstation its own; a fill the database refuses opens no
// report), so its bare side writes them the least way too: the session's
// rows deleted and one INSERT ... SELECT (worktables::issuanceInsert) in a
// transaction of its own (on SQLite testbench::refillBare; on PostgreSQL
// the two one statement through libpq, as the fill runs them), then what
// the template prints read from them; the fill alone is set against the same insert, its
// query read alone shown beside them. SQLite's log is written back before
// each side is timed (testbench::settleLog), so that neither pays at its
// commit for what the other wrote. A case of a few milliseconds is timed
// more rounds (testbench::roundsFor).
//
// What stays between a report and its bare side is the report's own work
// for the same rows: opening the template and laying the rows out to pages
// (one page to one target: the template's two statements take 0.15 ms of
// its 0.5 ms on 250,000 lines, SQLite). The expired form's fill itself runs
// as its bare side does (61 rounds in turn on 250,000 lines, load 27-30:
// SQLite 7.7 ms against 8.0, PostgreSQL 4.0-4.2 ms against 4.4-4.9); on
// PostgreSQL the road also waits for the server once more than its bare
// side, at the commit (the transaction runner asks for the transaction's id
// first), which on a loaded machine weighs more than the work itself.
// Read through the Qt driver, as they were before, the bare sides cost 1.5
// to 2 times the C API's read, and the summaries of a location's month read
// 1.0 to 1.7. Against the C API (quiet, --lines 250000, two runs) they
// read on SQLite: detailed 2.2 to 3.0 ms against 0.6 to 0.9 (2.4 to 4.7),
// by item 1.2 to 2.2 against 0.6 to 0.8, by class 1.8 to 2.3 against 0.8
// to 1.1, by target 0.3 against 0.1; on PostgreSQL 1.1 to 1.8. A read of a
// few hundred rows takes under a millisecond on SQLite, and the road's work
// beside it is fixed (the template opened with its values and names, page
// set-up, headings, the sub-report's statement and its lines: the one-page
// report of eight rows costs 0.2 ms more than its read) plus the layout of
// each row (its texts measured and wrapped to the column, its numbers and
// dates written out, its groups' totals): about 4 microseconds a row, which
// no read of the rows does. The expired form (its fill, then 443 rows on
// nine pages) reads 1.44 to 1.62 for the same layout of its rows; the
// heavier reports (the sales and the consolidated master list) stay within
// 1.1 to 1.6.
//
//   bench_issuances [--lines N] [--keep FOLDER] [--only sqlite|postgres]

#include "app/fillers.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/bareread.h"
#include "common/benchdata.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "platform/db/transaction.h"
#include "platform/msgbox.h"
#include "platform/report/report.h"
#include "reports/frmConsolidated.h"
#include "reports/frmIssuance.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>
#include <optional>

using namespace inv;
using testbench::BenchData;
using testbench::timedMs;

namespace {

constexpr int Rounds = 7;

QString location(int round) { return BenchData::locationId(round % 50); }

reports::ReportRequest issuanceRequest(int round, const char *option = "optAll", bool expired = false)
{
    const QDate first = BenchData::issuanceMonth();
    reports::ReportRequest r;
    r.locationId = location(round);
    r.locationName = QStringLiteral("WARD ") + r.locationId;
    r.dates = {{QStringLiteral("dtpPeriod_0"), first}, {QStringLiteral("dtpPeriod_1"), first.addMonths(1).addDays(-1)},
               {QStringLiteral("dpStart"), first}, {QStringLiteral("dpEnd"), first.addMonths(1).addDays(-1)},
               {QStringLiteral("dtpReportDate"), first}};
    r.options.insert(QString::fromLatin1(option), true);
    r.options.insert(QStringLiteral("chkExpired"), expired);
    // The day-one target of the location (see BenchData::addIssuanceMonth).
    r.options.insert(reports::TargetOption, QString::number(101 + (r.locationId.toInt() - 100 + 1) % 50));
    QStringList all;
    for (int i = 0; i < 50; ++i)
        all << BenchData::locationId(i);
    r.options.insert(reports::IdsOption, all);
    r.options.insert(reports::AsteriskIdsOption, QLatin1Char('*') + all.join(QStringLiteral("*,*")) + QLatin1Char('*'));
    r.options.insert(reports::NamesOption, QStringLiteral("ALL WARDS"));
    r.now = QDateTime(first.addMonths(2), QTime(9, 0));
    return r;
}

struct Sides {
    double road, bare;
    int pages;
    qint64 rows;
};

using Bare = std::function<qint64(int round)>;

Sides measure(Db &db, const reports::ReportVariant &variant,
              const std::function<reports::ReportRequest(int round)> &request, const Bare &bare)
{
    QVector<double> roads, bares;
    int pages = 0;
    qint64 rows = 0;
    const int rounds = testbench::roundsFor(timedMs([&] { bare(0); }), Rounds);
    for (int round = 0; round < rounds; ++round) {
        bare(round);
        auto road = [&] {
            testbench::settleLog(db);
            roads << timedMs([&] {
                if (reports::runReport(variant, request(round)) != reports::Outcome::Shown)
                    throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("bench"), QStringLiteral("no report"));
                pages = int(modInventory::CurrentReport->fill(db)->pages.size());
            });
        };
        auto plain = [&] {
            testbench::settleLog(db);
            bares << timedMs([&] { rows = bare(round); });
        };
        testbench::inTurn(round, road, plain);
        modInventory::ReleaseCurrentReport();
    }
    // A case over no rows measures nothing (its data never added).
    if (rows == 0)
        throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("bench"), QStringLiteral("a bare query read no rows"));
    return {testbench::median(roads), testbench::median(bares), pages, rows};
}

void report(const char *label, const char *what, const Sides &s)
{
    std::printf("%s: %s: OK road %.1f ms (%d pages), bare query %.1f ms (%lld rows), ratio %.2f\n", label, what,
                s.road, s.pages, s.bare, static_cast<long long>(s.rows), s.road / s.bare);
    std::fflush(stdout);
}

// A location's posted documents of the month with their lines, named and in
// the order the detailed summary prints them.
QString documentLinesSql()
{
    return QStringLiteral("SELECT T.Location, H.TargetLocationID, H.RecordNumber, H.TransNum, H.TransDate, D.ItemID, "
                          "M.ItemName, M.ItemDesc, D.Quantity, D.UnitCost, D.Quantity * D.UnitCost, D.ForRetail "
                          "FROM tbInvWithdrawHeader H JOIN tbInvWithdrawDetails D ON D.RecordNumber = H.RecordNumber "
                          "LEFT JOIN tbInvMaster M ON M.ItemID = D.ItemID "
                          "LEFT JOIN tbInvLocation T ON T.LocationID = H.TargetLocationID "
                          "WHERE H.LocationID = ? AND H.Status = 'P' AND H.TransDate >= ? AND H.TransDate < ? "
                          "ORDER BY T.Location, H.TargetLocationID, H.TransDate, H.TransNum, H.RecordNumber, D.LineNumber");
}

// A location's posted documents of the month summed per target, as the
// summaries' "SUMMARY" sub-report prints them: the target's name, its
// documents (corrections not counted) and amount, by name.
QString targetTotalsSql(const QString &extra = {})
{
    return QStringLiteral("SELECT COALESCE(T.Location, H.TargetLocationID) AS TargetName, "
                          "COUNT(DISTINCT CASE WHEN H.CorrectionEntry = 0 THEN H.RecordNumber END), "
                          "SUM(D.Quantity * D.UnitCost) "
                          "FROM tbInvWithdrawHeader H JOIN tbInvWithdrawDetails D ON D.RecordNumber = H.RecordNumber "
                          "LEFT JOIN tbInvLocation T ON T.LocationID = H.TargetLocationID "
                          "WHERE H.LocationID = ? AND H.Status = 'P' AND H.TransDate >= ? AND H.TransDate < ?")
        + extra + QStringLiteral(" GROUP BY COALESCE(T.Location, H.TargetLocationID) ORDER BY TargetName");
}

// A location's posted documents of the month summed per item, named,
// described and in the order the summaries print them: by name, or by
// classification then name (`byClass`); to one target (`toTarget`), whose
// name heads the page.
QString documentItemsSql(bool byClass, bool toTarget)
{
    const QString head = byClass ? QStringLiteral("COALESCE(C.ItemClassificationName, 'UNCLASSIFIED') AS ClassName, ")
                         : toTarget ? QStringLiteral("MAX(COALESCE(T.Location, H.TargetLocationID)), ")
                                    : QString();
    const QString joins = byClass ? QStringLiteral("LEFT JOIN tbInvClassification C ON C.ItemClassificationID = M.ItemClassificationID ")
                          : toTarget ? QStringLiteral("LEFT JOIN tbInvLocation T ON T.LocationID = H.TargetLocationID ")
                                     : QString();
    return QStringLiteral("SELECT ") + head
        + QStringLiteral("D.ItemID, COALESCE(M.ItemName, '') AS ItemName, COALESCE(M.ItemDesc, ''), SUM(D.Quantity), "
                         "SUM(D.Quantity * D.UnitCost) "
                         "FROM tbInvWithdrawHeader H JOIN tbInvWithdrawDetails D ON D.RecordNumber = H.RecordNumber "
                         "LEFT JOIN tbInvMaster M ON M.ItemID = D.ItemID ")
        + joins
        + QStringLiteral("WHERE H.LocationID = ? AND H.Status = 'P' AND H.TransDate >= ? AND H.TransDate < ?")
        + (toTarget ? QStringLiteral(" AND H.TargetLocationID = ?") : QString())
        + QStringLiteral(" GROUP BY ") + (byClass ? QStringLiteral("ClassName, ") : QString())
        + QStringLiteral("D.ItemID, COALESCE(M.ItemName, ''), COALESCE(M.ItemDesc, '') ORDER BY ")
        + (byClass ? QStringLiteral("ClassName, ") : QString()) + QStringLiteral("ItemName, D.ItemID");
}

void bench(const char *label, Db &db, const BenchData &data)
{
    data.addIssuanceMonth(db);
    if (!db.queryRow(QStringLiteral("SELECT 1 AS Found FROM Password.tbPasswordMain WHERE EmployeeId = 'BENCH'"))
             .has(QStringLiteral("Found")))
        testdb::createUser(db, QStringLiteral("BENCH"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("BENCH USER"));
    if (!signedin::signIn(db, QStringLiteral("BENCH"), QStringLiteral("pw")))
        throw AppError(0, "bench", "The bench user could not sign in.");
    setMessageInterceptor([](const ShownMessage &) { return QMessageBox::No; });
    reports::setViewerOpener([](bool, const QString &) {});
    const QDate first = BenchData::issuanceMonth();
    const Args month{first, first.addMonths(1)};

    // The target list.
    {
        QVector<double> times;
        qint64 rows = 0;
        for (int round = 0; round < Rounds; ++round)
            times << timedMs([&] { rows = reports::targetLocations(db, location(round)).size(); });
        std::printf("%s: target list: %.1f ms (%lld targets; target under 100 ms)\n", label, testbench::median(times),
                    static_cast<long long>(rows));
    }

    // The statements read in turn, each to its last row, straight through
    // the client library.
    testbench::BareRead bare(db);
    const auto lines = [&](const QStringList &statements, bool withTarget) {
        return [&bare, &month, statements, withTarget](int round) {
            Args args = Args{location(round)} + month;
            if (withTarget)
                args << issuanceRequest(round).text(reports::TargetOption);
            qint64 rows = 0;
            for (const QString &sql : statements)
                rows += bare.run(sql, args);
            return rows;
        };
    };
    const QString toTarget = QStringLiteral(" AND H.TargetLocationID = ?");
    report(label, "detailed, one location",
           measure(db, reports::issuanceDetailedVariant(), [](int r) { return issuanceRequest(r); },
                   lines({documentLinesSql(), targetTotalsSql()}, false)));
    report(label, "by item, one location",
           measure(db, reports::issuanceByItemVariant(), [](int r) { return issuanceRequest(r); },
                   lines({documentItemsSql(false, false), targetTotalsSql()}, false)));
    report(label, "by classification, one location",
           measure(db, reports::issuanceByClassVariant(), [](int r) { return issuanceRequest(r); },
                   lines({documentItemsSql(true, false), targetTotalsSql()}, false)));
    report(label, "by target location, one location",
           measure(db, reports::issuanceByTargetVariant(), [](int r) { return issuanceRequest(r); },
                   lines({documentItemsSql(false, true), targetTotalsSql(toTarget)}, true)));
    // The expired form prints the work rows its fill writes (another
    // workstation's stay apart, a refused fill opens no report), so its bare
    // side writes them the least way too: the session's rows deleted and one
    // INSERT ... SELECT (worktables::issuanceInsert) in a transaction of its
    // own, then what the template prints read from them, its lines and their
    // totals per receiving location.
    // PostgreSQL takes the removal and the insert as one statement, on a
    // libpq connection of its own; SQLite, with no removal inside a WITH,
    // the two in turn.
    std::optional<testbench::BareRead> pgBare;
    if (db.engine() == Engine::PostgreSQL)
        pgBare.emplace(db);
    const auto fillBare = [&](int round) -> qint64 {
        const modInventory::worktables::Insert insert = modInventory::worktables::issuanceInsert(
            report::sessionKey(), location(round), first, first.addMonths(1));
        if (!pgBare)
            return testbench::refillBare(db, QStringLiteral("tbInvRptIssuance"), report::sessionKey(), insert.sql,
                                         insert.args);
        pgBare->exec("BEGIN");
        pgBare->exec("SET LOCAL synchronous_commit = off");
        const qint64 written =
            pgBare->run(QStringLiteral("WITH removed AS (DELETE FROM tbInvRptIssuance WHERE SessionKey = ?) ") + insert.sql,
                        Args{report::sessionKey()} + insert.args);
        pgBare->exec("COMMIT");
        return written;
    };
    const QStringList expiredReads{
        QStringLiteral("SELECT R.LocationID, COALESCE(T.Location, R.LocationID) AS TargetName, R.TransDate, R.TransNum, "
                       "R.ItemID, COALESCE(M.ItemName, '') AS ItemName, R.Quantity, R.AverageCost, R.Quantity * R.AverageCost "
                       "FROM tbInvRptIssuance R LEFT JOIN tbInvMaster M ON M.ItemID = R.ItemID "
                       "LEFT JOIN tbInvLocation T ON T.LocationID = R.LocationID WHERE R.SessionKey = ? "
                       "ORDER BY TargetName, R.LocationID, R.TransDate, R.TransNum, ItemName"),
        QStringLiteral("SELECT COALESCE(T.Location, R.LocationID) AS TargetName, SUM(R.Quantity), "
                       "SUM(R.Quantity * R.AverageCost) FROM tbInvRptIssuance R "
                       "LEFT JOIN tbInvLocation T ON T.LocationID = R.LocationID WHERE R.SessionKey = ? "
                       "GROUP BY COALESCE(T.Location, R.LocationID) ORDER BY TargetName")};
    report(label, "expired form (fill and template), one location",
           measure(db, reports::issuanceDetailedVariant(), [](int r) { return issuanceRequest(r, "optAll", true); },
                   [&](int round) {
                       fillBare(round);
                       qint64 rows = 0;
                       for (const QString &sql : expiredReads)
                           rows += bare.run(sql, {report::sessionKey()});
                       return rows;
                   }));
    // The fill alone against its insert bare; the insert's query read alone
    // is shown beside them, for what writing the rows costs.
    {
        QVector<double> fills, inserts, reads;
        qint64 rows = 0;
        const int rounds = testbench::roundsFor(timedMs([&] { fillBare(0); }), Rounds);
        for (int round = 0; round < rounds; ++round) {
            testbench::inTurn(
                round,
                [&] {
                    testbench::settleLog(db);
                    fills << timedMs([&] {
                        modInventory::worktables::issuance(db, report::sessionKey(), location(round), first,
                                                           first.addMonths(1));
                    });
                },
                [&] {
                    testbench::settleLog(db);
                    inserts << timedMs([&] { rows = fillBare(round); });
                });
            reads << timedMs([&] {
                bare.run(QStringLiteral("SELECT TargetLocationID, ItemID, NetCost, Quantity, RefNum, TransDate "
                                        "FROM tbInvStockCard WHERE LocationID = ? AND SummaryCode = 'WD' "
                                        "AND TransDate >= ? AND TransDate < ?"),
                         Args{location(round)} + month);
            });
        }
        if (rows == 0)
            throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("bench"), QStringLiteral("the fill wrote no rows"));
        std::printf("%s: issuance fill alone: %.1f ms, its insert bare %.1f ms (%lld rows), ratio %.2f; "
                    "the insert's query read alone %.1f ms\n",
                    label, testbench::median(fills), testbench::median(inserts), static_cast<long long>(rows),
                    testbench::median(fills) / testbench::median(inserts), testbench::median(reads));
    }
    // The ticked locations named in the statement: SQLite then reads each
    // one's sales from (LocationID, SummaryCode, TransDate), where without
    // them it skips through that index location by location (EXPLAIN: "ANY(LocationID)"),
    // twice the work for the same rows.
    QStringList ticked;
    for (int i = 0; i < 50; ++i)
        ticked << BenchData::locationId(i);
    const InList tickedIds = inList(QStringLiteral("LocationID"), ticked);
    const Args monthAtTicked = month + tickedIds.args;
    const QString sales = QStringLiteral("SELECT LocationID, SUM(CASE WHEN SummaryCode IN ('PC', 'CC') THEN -Quantity ELSE Quantity END), "
                                         "SUM(CASE WHEN SummaryCode IN ('PC', 'CC') THEN -Quantity ELSE Quantity END * NetCost), "
                                         "SUM(CASE WHEN SummaryCode IN ('PC', 'CC') THEN -Amount ELSE Amount END) "
                                         "FROM tbInvStockCard WHERE SummaryCode IN ('PH', 'CS', 'PC', 'CC') "
                                         "AND TransDate >= ? AND TransDate < ? AND ")
        + tickedIds.sql + QStringLiteral(" GROUP BY LocationID");
    report(label, "sales of all 50 ticked locations",
           measure(db, reports::salesByLocationVariant(), [](int r) { return issuanceRequest(r); },
                   [&](int) { return bare.run(sales, monthAtTicked); }));
    const QString salesByItem = QString(sales).replace(QStringLiteral("SELECT LocationID"), QStringLiteral("SELECT ItemID"))
                                    .replace(QStringLiteral("GROUP BY LocationID"), QStringLiteral("GROUP BY ItemID"));
    report(label, "summary report of sales, all 50 ticked",
           measure(db, reports::salesSummaryVariant(), [](int r) { return issuanceRequest(r); },
                   [&](int) { return bare.run(salesByItem, monthAtTicked); }));
    const QString ids = QStringLiteral("IN (SELECT LocationID FROM tbInvLocation WHERE LocationID <> '100')");
    report(label, "consolidated master list, all 50 locations",
           measure(db, reports::masterConsolidatedVariant(), [](int r) { return issuanceRequest(r); },
                   [&](int) {
                       return bare.run(
                           QStringLiteral("SELECT A.ItemID, SUM(C.QuantityOut), SUM(COALESCE(A.OnHand, 0)) FROM tbInvent A "
                                          "LEFT JOIN (SELECT LocationID, ItemID, SUM(CASE WHEN SummaryCode IN ('PC', 'CC') "
                                          "THEN -Quantity ELSE Quantity END) AS QuantityOut FROM tbInvStockCard "
                                          "WHERE LocationID ") + ids
                               + QStringLiteral(" AND TransDate >= ? AND TransDate < ? AND SummaryCode IN ('PH', 'PC', 'CS', 'CC', 'WD') "
                                                "GROUP BY LocationID, ItemID) C ON A.LocationID = C.LocationID AND A.ItemID = C.ItemID "
                                                "WHERE A.LocationID ") + ids
                               + QStringLiteral(" AND (A.ItemStatus = 0 OR A.ItemStatus IS NULL) GROUP BY A.ItemID"),
                           month);
                   }));

    modInventory::worktables::clear(db, report::sessionKey());
    reports::setViewerOpener({});
    setMessageInterceptor({});
    signedin::signOut();
}

}  // namespace

const char *const Usage =
    "bench_issuances [--lines N] [--keep FOLDER] [--only sqlite|postgres]\n"
    "  the issuance summaries' and consolidated reports' OK roads against their bare queries, and the target list\n";

int main(int argc, char **argv)
{
    if (testbench::helpAsked(argc, argv, Usage, true))
        return 0;
    QApplication app(argc, argv);
    return testbench::runOnBenchData(argc, argv, bench);
}
