// The order lists receiving and the multiple-order picker read, at size: the
// orders of one supplier at one location open for receiving among 50,000
// orders, and the open lines of one of them, each beside its bare statement:
// the same rows (the open-line rule applied with a plain join, the lines
// with their product names), without the VAT rate or formatting (target
// within 1.5x); and the suppliers with requisition lines left to order in
// one location's month, beside the best plan for its rows.
// SQLite always; PostgreSQL too when INVENTORY_TEST_PG names a server.
//   bench_orderlists [--documents N]

#include "common/benchdata.h"
#include "common/listbench.h"
#include "common/testdb.h"
#include "platform/db/schema.h"
#include "platform/procedures/procedures.h"
#include "purchasing/orderlists.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>

using namespace inv;

namespace {

const QString BareOrders = testbench::bareOpenOrdersSql();
const QString BareLines = QStringLiteral(
    "SELECT m.ItemName, d.ItemID, d.Quantity, d.Amount, d.Packing, d.SequenceNumber, d.Free, d.WithVAT, d.Discount, "
    "d.AddDiscount, d.NetAmount FROM tbInvPODetails d JOIN tbInvPOHeader h ON h.RecordNumber = d.RecordNumber "
    "LEFT JOIN tbInvMaster m ON m.ItemID = d.ItemID "
    "WHERE d.RecordNumber = ? AND h.isEP = 0 AND %1 ORDER BY d.SequenceNumber")
    .arg(purchasing::openForReceivingSql(QStringLiteral("d"), QStringLiteral("h")));

// The suppliers' list written by hand: the month's lines with their items,
// their order figures found in one pass (testbench::bestOrderFiguresSql,
// which says why that is the best plan found), the unordered ones counted
// per supplier.
QString bestSuppliersSql()
{
    return QStringLiteral("WITH t AS NOT MATERIALIZED (SELECT d.RecordNumber, d.SequenceNumber, d.ItemID, d.Generic, "
                          "d.Qty, CASE WHEN d.Packing > 0 THEN d.Packing ELSE 1 END AS Pack, m.SupplierID "
                          "FROM tbInvRIVHeader r JOIN tbInvRIVDetails d ON d.RecordNumber = r.RecordNumber "
                          "JOIN tbInvMaster m ON m.ItemID = d.ItemID WHERE r.LocationID = ? AND r.isEP = 0 "
                          "AND r.RIVDate >= ? AND r.RIVDate < ? AND COALESCE(m.SupplierID, '') <> ''), ")
           + testbench::bestOrderFiguresSql()
           + QStringLiteral("SELECT t.SupplierID, MAX(COALESCE(s.SupplierName, '')), COUNT(DISTINCT t.ItemID) FROM t "
                            "LEFT JOIN f ON f.RecordNumber = t.RecordNumber AND f.SequenceNumber = t.SequenceNumber "
                            "LEFT JOIN tbInvSupplier s ON s.SupplierID = t.SupplierID "
                            "WHERE COALESCE(f.POQty, 0) < COALESCE(t.Qty, 0) GROUP BY t.SupplierID ORDER BY 2, 1");
}

// Median of 7 rounds, in milliseconds; `rows` gets the row count.
double timed(const std::function<Rows()> &run, int &rows)
{
    QVector<double> times;
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer clock;
        clock.start();
        rows = int(run().size());
        times << clock.nsecsElapsed() / 1e6;
    }
    return testbench::median(times);
}

void compare(const char *label, const char *what, const std::function<Rows()> &procedure,
             const std::function<Rows()> &bare)
{
    int listed = 0, all = 0;
    const double p = timed(procedure, listed), b = timed(bare, all);
    std::printf("%-10s %s: %d rows in %7.2f ms; bare statement %d rows in %7.2f ms (ratio %.2f)\n", label, what, listed,
                p, all, b, p / b);
}

}  // namespace

const char *const Usage =
    "bench_orderlists [--documents N]\n"
    "  The order lists receiving and the multiple-order picker read, at size: the\n"
    "  orders of one supplier at one location open for receiving among 50,000\n"
    "  orders, and the open lines of one of them, each beside its bare statement:\n"
    "  the same rows (the open-line rule applied with a plain join, the lines\n"
    "  with their product names), without the VAT rate or formatting (target\n"
    "  within 1.5x); and the suppliers with requisition lines left to order in\n"
    "  one location's month, beside the best plan for its rows.\n"
    "  SQLite always; PostgreSQL too when INVENTORY_TEST_PG names a server.\n";

int main(int argc, char **argv)
{
    if (testbench::helpAsked(argc, argv, Usage))
        return 0;
    QCoreApplication app(argc, argv);
    testbench::DocumentSet set;
    const QStringList args = app.arguments();
    const int at = int(args.indexOf("--documents"));
    if (at > 0)
        set.documents = args.value(at + 1).toInt();
    try {
        testdb::forEachBenchEngine([&](const char *label, const ConnectionSpec &spec) {
            Db db = Db::open(spec);
            upgradeSchema(db);
            QElapsedTimer made;
            made.start();
            set.create(db);
            // Half the orders were received already: their lines are no longer open.
            db.exec(QStringLiteral("UPDATE tbInvPODetails SET OrderStatus = 'P' WHERE RecordNumber % 2 = 0"));
            std::printf("%-10s %d orders of %d lines made in %.1f s\n", label, set.documents, set.linesPerDocument,
                        made.elapsed() / 1000.0);
            const Args supplierAt{QStringLiteral("0001"), QStringLiteral("101")};
            compare(label, "orders open for receiving",
                    [&] { return callProcedure(db, "sp_Inv_ListPO", supplierAt + Args{QString()}); },
                    [&] { return db.query(BareOrders, supplierAt); });
            const int order = set.documents / 2 + 1;
            compare(label, "open lines of one order",
                    [&] { return callProcedure(db, "sp_Inv_ListPODetails", {order}); },
                    [&] { return db.query(BareLines, {order}); });
            // Items with their suppliers, and a fifth of the order lines
            // cancelled, so lines of every supplier are left to order.
            testbench::addDocumentItems(db);
            db.exec(QStringLiteral("UPDATE tbInvPODetails SET OrderStatus = 'C' WHERE RecordNumber % 5 = SequenceNumber % 5"));
            testbench::refreshStatistics(db);
            const QDate june(2025, 6, 1);
            compare(label, "suppliers with lines to order in a month",
                    [&] { return callProcedure(db, "sp_Inv_List_RIV_Suppliers", {june, QStringLiteral("101")}); },
                    [&] {
                        return db.query(bestSuppliersSql(), {QStringLiteral("101"), june.startOfDay(),
                                                             june.addMonths(1).startOfDay()});
                    });
            std::fflush(stdout);
        });
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
