// The batch selling-price update on the benchmark data set, at the location
// keeping all 20,000 items with every row waiting for a new price: the
// computation of the proposals against one aggregate statement reading the
// same rows; the screen's list load to its first row's colour; and an update
// of every line against its bare statements in one transaction, straight
// through the C API (testbench::BareRead: set-based statements, the marks
// in one statement, each text prepared once; nothing of the program's
// layer; the prices set by one UPDATE ... FROM the marks joined to their
// proposals). The two updates run in turn, each first in every other run,
// as each leaves dead rows the next one meets. Medians of five
// computations, lists and updates of each side. SQLite always; PostgreSQL
// too when INVENTORY_TEST_PG names a server.
//
// Neither aggregate produces the computation's rows: the first reads its
// inputs and compares nothing; the second ("with the proposals compared")
// also meets each earlier proposal, as the computation does to write only
// the changed ones, and is the side to hold it against. Neither works out
// the new prices and rounds them to the cent, half to the even cent, which
// the computation must: on SQLite its statement runs 1.42 times the second
// aggregate's instructions (valgrind's count of one run, 757 against 534
// million), the price expressions being the difference. Working the cents
// out as ROUND(x * 100) / 100.0 away from a half, instead of ROUND(x, 2),
// counted 5% more, not less. The first aggregate's ratio, about 2.5, is
// that comparison and those expressions, not a slower plan.
//   bench_priceupdate

#include "app/modInventory.h"
#include "common/bareread.h"
#include "common/benchdata.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "platform/db/columnarrays.h"
#include "platform/db/schema.h"
#include "platform/db/transaction.h"
#include "platform/kit/listgrid.h"
#include "platform/procedures/procedures.h"
#include "products/frmUpdateSellingPrice.h"
#include "products/priceupdate.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace inv;
using testbench::BenchData;
using testbench::median;

namespace {

const QString Location = BenchData::fullLocationId();
constexpr int UpdateRuns = 5;  // timings of each side's update

// Every row of the location waits for a new price of both kinds.
void markAllReceived(Db &db)
{
    db.exec(QStringLiteral("UPDATE tbInvent SET PriceStatusIn = 'N', PriceStatusOut = 'N' WHERE LocationID = ?"), {Location});
}

template <class Work>
double timed(Work &&work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

// The rows the computation reads, summed in one statement: its inputs, and
// with `proposals` also the earlier proposals it compares them with.
void aggregate(Db &db, bool proposals)
{
    const QString earlier = proposals ? QStringLiteral(
                                            "LEFT JOIN tbInvPriceProposal p ON p.LocationID = e.LocationID "
                                            "AND p.ItemID = e.ItemID AND p.PriceKind = k.PriceKind ")
                                      : QString();
    db.queryRow(QStringLiteral(
                    "SELECT COUNT(*), SUM(CASE WHEN COALESCE(e.AverageCost, 0) <> 0 THEN e.AverageCost ELSE m.ListCost END "
                    "* (1 + COALESCE(CASE WHEN k.PriceKind = 'I' THEN e.Markup_In ELSE e.Markup_Out END, 0) / 100.0)), "
                    "MAX(l.isXantebPrice), MAX(e.WithVAT)%1 "
                    "FROM tbInvent e JOIN (SELECT 'I' AS PriceKind UNION ALL SELECT 'O') k "
                    "ON (CASE WHEN k.PriceKind = 'I' THEN e.PriceStatusIn ELSE e.PriceStatusOut END) = 'N' "
                    "LEFT JOIN tbInvLocation l ON l.LocationID = e.LocationID "
                    "LEFT JOIN tbInvMaster m ON m.ItemID = e.ItemID %2WHERE e.LocationID = ?")
                    .arg(proposals ? QStringLiteral(", MAX(p.NewPrice)") : QString(), earlier),
                {Location});
}

QVector<products::PriceMark> everyLine(Db &db)
{
    QVector<products::PriceMark> marks;
    for (const Row &r : db.query(QStringLiteral("SELECT ItemID FROM tbInvPriceProposal WHERE LocationID = ? AND PriceKind = 'I'"),
                                 {Location}))
        marks.append({Location, r.text(QStringLiteral("ItemID")), QStringLiteral("Y")});
    return marks;
}

// The marks written bare in one statement, the best plan of each engine:
// on PostgreSQL one array a column, on SQLite one JSON text of the rows.
void insertMarksBare(Db &db, testbench::BareRead &bare, const QVector<products::PriceMark> &marks)
{
    const QString insert = QStringLiteral("INSERT INTO tbInvUpdatePrice (UserID, LocationID, ItemID, UpdateType) ");
    if (db.engine() == Engine::PostgreSQL) {
        ColumnArrays rows({"TEXT", "TEXT", "TEXT"});
        for (const products::PriceMark &m : marks)
            rows.add({m.LocationID, m.ItemID, m.Mark});
        bare.run(insert + QStringLiteral("SELECT 'BENCH', l, i, t FROM ") + rows.unnest() + QStringLiteral(" AS v(l, i, t)"),
                 rows.args());
    } else {
        JsonRows rows(db, {"l", "i", "t"});
        for (const products::PriceMark &m : marks)
            rows.add({m.LocationID, m.ItemID, m.Mark});
        bare.run(insert + QStringLiteral("SELECT 'BENCH', l, i, t FROM ") + rows.source(), rows.args());
    }
}

// The update's statements written out bare, in one transaction, the marks
// in one statement.
void bareUpdate(Db &db, testbench::BareRead &bare, const QVector<products::PriceMark> &marks)
{
    bare.exec(db.engine() == Engine::SQLite ? "BEGIN IMMEDIATE" : "BEGIN");
    bare.run(QStringLiteral("DELETE FROM tbInvUpdatePrice WHERE UserID = ?"), {QStringLiteral("BENCH")});
    insertMarksBare(db, bare, marks);
    bare.run(QStringLiteral("INSERT INTO tbInvChangePrice (ChangeDate, UserID, Source, PriceKind, LocationID, ItemID, "
                            "ListCost, Packing, AverageCost, MarkupIn, MarkupOut, OldPriceIn, NewPriceIn, OldPriceOut, "
                            "NewPriceOut) SELECT {now}, u.UserID, 'B', 'I', u.LocationID, u.ItemID, m.ListCost, m.Packing, "
                            "e.AverageCost, e.Markup_In, e.Markup_Out, e.SellingPriceIn, p.NewPrice, e.SellingPriceOut, "
                            "e.SellingPriceOut FROM tbInvUpdatePrice u JOIN tbInvPriceProposal p ON p.LocationID = u.LocationID "
                            "AND p.ItemID = u.ItemID AND p.PriceKind = 'I' JOIN tbInvent e ON e.LocationID = u.LocationID "
                            "AND e.ItemID = u.ItemID LEFT JOIN tbInvMaster m ON m.ItemID = u.ItemID "
                            "WHERE u.UserID = ? AND u.UpdateType = 'Y'"), {QStringLiteral("BENCH")});
    // The marked rows joined to their proposals once, as a set, and the
    // prices set from the join: no subquery a row.
    bare.run(QStringLiteral("UPDATE tbInvent SET SellingPriceIn = p.NewPrice, PriceStatusIn = NULL "
                            "FROM tbInvUpdatePrice u JOIN tbInvPriceProposal p ON p.LocationID = u.LocationID "
                            "AND p.ItemID = u.ItemID AND p.PriceKind = 'I' WHERE u.UserID = ? AND u.UpdateType = 'Y' "
                            "AND tbInvent.LocationID = u.LocationID AND tbInvent.ItemID = u.ItemID"), {QStringLiteral("BENCH")});
    bare.run(QStringLiteral("DELETE FROM tbInvPriceProposal WHERE PriceKind = 'I' AND EXISTS (SELECT 1 FROM tbInvUpdatePrice u "
                            "WHERE u.UserID = ? AND u.LocationID = tbInvPriceProposal.LocationID "
                            "AND u.ItemID = tbInvPriceProposal.ItemID)"), {QStringLiteral("BENCH")});
    bare.exec("COMMIT");
}

void bench(const char *label, Db &db, const BenchData &data)
{
    data.addFullLocation(db);
    markAllReceived(db);
    const int rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvent WHERE LocationID = ?"), {Location}).toInt();
    std::printf("%s: location %s keeps %d items, every one waiting for both prices\n", label, qPrintable(Location), rows);

    QVector<double> computes, aggregates, withProposals;
    for (int run = 0; run < 5; ++run) {
        computes << timed([&] { callProcedure(db, QStringLiteral("sp_Inv_ComputeSellingPrice"), {Location}); });
        aggregates << timed([&] { aggregate(db, false); });
        withProposals << timed([&] { aggregate(db, true); });
    }
    const int proposals = db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvPriceProposal WHERE LocationID = ?"), {Location}).toInt();
    std::printf("  compute (%d proposals): %.1f ms, one aggregate statement %.1f ms, ratio %.2f; "
                "with the proposals compared %.1f ms, ratio %.2f\n",
                proposals, median(computes), median(aggregates), median(computes) / median(aggregates),
                median(withProposals), median(computes) / median(withProposals));

    {
        // The screen's own list load, the proposals already computed.
        if (!signedin::signInTestUser(db))
            throw AppError(1, QStringLiteral("bench"), QStringLiteral("sign-in failed"));
        modInventory::InventoryTypeAccess = QStringLiteral("A");
        modInventory::DefaultLocation = Location;
        db.exec(QStringLiteral("INSERT INTO tbInvUserLocation (UserID, LocationID) VALUES ('U1', ?), ('U1', '101')"), {Location});
        const testdb::MessageLog messages;
        ProcedureOverride computed(QStringLiteral("sp_Inv_ComputeSellingPrice"), [](Db &, const ProcArgs &) { return Rows{}; });
        auto *screen = qobject_cast<frmUpdateSellingPrice *>(inv::form(QStringLiteral("frmUpdateSellingPrice"), QStringLiteral("IN")));
        openForm<frmUpdateSellingPrice>(screen, ShowAs::Separate, [](frmUpdateSellingPrice &f) { f.UpdateInOut = QStringLiteral("IN"); });
        const QString name = screen->cboLocation->currentText();
        const QString other = db.scalar(QStringLiteral("SELECT Location FROM tbInvLocation WHERE LocationID = '101'")).toString();
        QVector<double> lists;
        for (int run = 0; run < 5; ++run) {
            screen->cboLocation->setCurrentText(other);
            lists << timed([&] {
                screen->cboLocation->setCurrentText(name);
                (void)screen->grdItems->cellBackColor(1, 1);
            });
        }
        std::printf("  list to its first row's colour: %.1f ms (%d rows listed)\n", median(lists), screen->grdItems->rows() - 1);
        if (!messages.shown.isEmpty())
            std::printf("  messages: %s\n", qPrintable(messages.texts().join(QStringLiteral("; "))));
        signedin::signOut();
    }

    QVector<double> updates, bares;
    testbench::BareRead bare(db);
    // The sides in turn, each first in every other run, so that neither
    // always meets the other's dead rows.
    for (int run = 0; run < 2 * UpdateRuns; ++run) {
        markAllReceived(db);
        callProcedure(db, QStringLiteral("sp_Inv_ComputeSellingPrice"), {Location});
        const QVector<products::PriceMark> marks = everyLine(db);
        if ((run + run / 2) % 2 == 0)
            updates << timed([&] { products::postPriceMarks(db, QStringLiteral("BENCH"), products::PriceKind::In, marks); });
        else
            bares << timed([&] { bareUpdate(db, bare, marks); });
    }
    std::printf("  update of every line: %.1f ms, bare statements (C API) %.1f ms, ratio %.2f\n", median(updates), median(bares),
                median(updates) / median(bares));
}

}  // namespace

const char *const Usage =
    "bench_priceupdate\n"
    "  The batch selling-price update on the benchmark data set, at the location\n"
    "  keeping all 20,000 items with every row waiting for a new price: the\n"
    "  computation of the proposals against one aggregate statement reading the\n"
    "  same rows; the screen's list load to its first row's colour; and an update\n"
    "  of every line against its bare statements in one transaction. Medians of\n"
    "  five computations, lists and updates of each side. SQLite always;\n"
    "  PostgreSQL too when INVENTORY_TEST_PG names a server.\n";

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (testbench::helpAsked(argc, argv, Usage))
        return 0;
    QApplication app(argc, argv);
    BenchData data;
    data.linesPerPair = 1;  // no stock card is read
    auto run = [&](const char *label, Db &db) {
        upgradeSchema(db);
        if (!data.isPresent(db))
            data.create(db);
        bench(label, db, data);
        std::fflush(stdout);
    };
    try {
        testdb::forEachBenchEngine([&](const char *label, const ConnectionSpec &spec) {
            Db db = Db::open(spec);
            run(label, db);
        });
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
