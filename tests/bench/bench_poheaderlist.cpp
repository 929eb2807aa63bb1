// The purchase-order list and picker at size: the list of the user's 50,000
// orders (from the statement to its first rows read, and on to them
// painted, beside the first batch of its statement: FirstRowsTiming in
// common/benchpaint.h), and the picker's list of one supplier's orders at
// one location (its first batch) with the lines of the first (half of the
// orders received), beside the bare statements read through the client
// library (target within 1.5x). SQLite always; PostgreSQL too when
// INVENTORY_TEST_PG names a server.
// The picker's PostgreSQL ratio moves from run to run by more than its gap:
// 1.02 and 1.55 in the full-size quiet runs, then 1.60, 0.98 and 1.31 in
// three runs in a row (5 to 10 ms either side; load 3).
//   bench_poheaderlist [--documents N]

#include "app/modInventory.h"
#include "common/bareread.h"
#include "common/listbench.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "platform/kit/listgrid.h"
#include "purchasing/frmListPO.h"
#include "purchasing/frmPOHeader.h"
#include "purchasing/orderheaderlists.h"
#include "purchasing/orderlists.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>

using namespace inv;

namespace {

void report(const char *label, const char *what, double shown, double bare, int rows)
{
    std::printf("%-10s %s (%d rows): %6.1f ms; bare %6.1f ms (ratio %.2f)\n", label, what, rows, shown, bare, shown / bare);
    std::fflush(stdout);
}

void benchList(const char *label, const testbench::DocumentSet &set)
{
    frmPOHeader list;
    list.ensureLoaded();
    list.show();
    if (!QTest::qWaitForWindowExposed(&list))
        throw AppError(0, "bench", "The list was not shown.");
    // The bare side is the least the list can do: the first batch of the
    // same statement, read through the client library.
    const QString bareSql = purchasing::orderListSql(modInventory::Conn(), "sp_Inv_ListPOHeaderUnProcessed");
    testbench::FirstBatch first(modInventory::Conn(), bareSql, inv::ListGridModel::Batch);
    const auto t = testbench::timeListWindow(list, [&] { first.run({set.userId}); });
    std::printf("%-10s order list (%d rows): %s\n", label, t.rows, qPrintable(testbench::firstRowsFigures(t)));
}

void benchPicker(const char *label)
{
    auto *pick = static_cast<frmListPO *>(inv::form("frmListPO"));
    pick->EP = false;
    pick->PONumber.clear();
    pick->SupplierID = "0001";
    pick->LocationID = "101";
    const QString bareLines = QStringLiteral(
        "SELECT m.ItemName, d.Quantity, d.Amount, d.ItemID, d.Packing, d.SequenceNumber FROM tbInvPODetails d "
        "LEFT JOIN tbInvMaster m ON m.ItemID = d.ItemID WHERE d.RecordNumber = ? AND %1 ORDER BY d.SequenceNumber")
        .arg(purchasing::openLineSql(QStringLiteral("d")));
    // The bare side: the two statements through the client library
    // (BareRead, each prepared once), the first order's record number taken
    // from the orders read as the lines' value. The picker reads its orders
    // as the user scrolls, a batch at a time (ListGrid::bindQuery), so the
    // same rows are the orders' first batch: their statement with LIMIT,
    // which either engine plans for those rows alone (SQLite sorts the
    // supplier's orders keeping only the top ones, as the picker's read
    // does; no index gives them in date order for a supplier and location).
    testbench::BareRead bareRead(modInventory::Conn());
    const QString columns = QStringLiteral("SELECT h.PONumber, h.OrderDate, h.TotalCost, h.RIVNumber, h.RIVDate, h.RecordNumber, ");
    QString bareOrders = testbench::bareOpenOrdersSql();
    if (!bareOrders.startsWith(columns))
        throw AppError(0, "bench", "The open orders' statement no longer starts with its columns.");
    bareOrders.replace(0, columns.size(),
                       QStringLiteral("SELECT h.RecordNumber, h.PONumber, h.OrderDate, h.TotalCost, h.RIVNumber, h.RIVDate, "));
    bareOrders += QStringLiteral(" LIMIT %1").arg(inv::ListGridModel::Batch);
    QVector<double> shown, bare;
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer clock;
        clock.start();
        pick->LoadPOList();
        shown << clock.nsecsElapsed() / 1e6;
        clock.restart();
        const QString firstOrder = bareRead.first(bareOrders, {QString("0001"), QString("101")});
        bareRead.run(bareLines, {firstOrder.toLongLong()});
        bare << clock.nsecsElapsed() / 1e6;
    }
    report(label, "picker, one supplier's open orders at a location and the first one's lines",
           testbench::median(shown), testbench::median(bare), pick->flexMSHList->rows() - 1);
}

}  // namespace

const char *const Usage =
    "bench_poheaderlist [--documents N]\n"
    "  The purchase-order list and picker at size: the list of the user's 50,000\n"
    "  orders (from the statement to its first rows read, and on to them\n"
    "  painted, beside the first batch of its statement), and the picker's list of one supplier's orders at\n"
    "  one location (its first batch) with the lines of the first (half of the\n"
    "  orders received), beside the bare statements (target within 1.5x).\n"
    "  SQLite always; PostgreSQL too when INVENTORY_TEST_PG names a server.\n";

int main(int argc, char **argv)
{
    if (testbench::helpAsked(argc, argv, Usage))
        return 0;
    QApplication app(argc, argv);
    return testbench::runOnDocumentSet([](const char *label, Db &db, const testbench::DocumentSet &set) {
        db.exec("INSERT INTO tbInvUserLocation (UserID, LocationID) VALUES (?, '101')", {set.userId});
        testdb::createUser(db, set.userId, "pw", "4", "BENCH USER");
        if (!signedin::signIn(db, set.userId, "pw"))
            throw AppError(0, "bench", "The bench user could not sign in.");
        // Statistics as a site's server keeps them (autovacuum), the user's
        // locations counted.
        testbench::refreshStatistics(db);
        benchList(label, set);
        // Half the orders were received already: their lines are no longer open.
        db.exec("UPDATE tbInvPODetails SET OrderStatus = 'P' WHERE RecordNumber % 2 = 0");
        testbench::refreshStatistics(db);
        benchPicker(label);
        signedin::signOut();
    });
}
