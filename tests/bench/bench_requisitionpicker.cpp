// The requisition query and the requisition-line picker at size, on the
// document set (50,000 requisitions and orders of 10 lines at location
// "101"): sp_Inv_PRQuery over the location's month of June 2025 beside its
// statement run bare and the same lines read without their order figures,
// and the picker's lines of a
// requisition of 500 lines under 50 generics filled into its grid and
// painted, beside its statements (the lines and one brand list per generic)
// read whole. SQLite always; PostgreSQL too when INVENTORY_TEST_PG names a
// server.
//   bench_requisitions [--documents N] [--only sqlite|postgres]

#include "app/modInventory.h"
#include "common/benchdata.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "platform/db/schema.h"
#include "platform/kit/gridentry.h"
#include "platform/procedures/procedures.h"
#include "requisitions/frmListRIV.h"
#include "requisitions/prquery.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTest>
#include <cstdio>

using namespace inv;

namespace {

const QDate June(2025, 6, 1);

// The query's lines alone: the location's requisition lines of the month.
const QString PlainLinesSql = QStringLiteral(
    "SELECT h.RIVNumber, h.RIVDate, d.ItemID, d.Description, d.Qty, h.Requisitioner "
    "FROM tbInvRIVHeader h JOIN tbInvRIVDetails d ON d.RecordNumber = h.RecordNumber "
    "WHERE h.LocationID = ? AND h.RIVDate >= ? AND h.RIVDate < ? "
    "ORDER BY h.RIVDate, h.RIVNumber, d.SequenceNumber");

template <class Work>
double medianOf(int rounds, Work &&work)
{
    QVector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        times << clock.nsecsElapsed() / 1e6;
    }
    return testbench::median(times);
}

void benchQuery(const char *label, Db &db)
{
    const QDate last = June.addMonths(1).addDays(-1);
    int rows = 0, plain = 0;
    // Taken in turns, so both meet the server's plans at the same stage (a
    // statement's first runs on PostgreSQL are planned for their values).
    const requisitions::PRQueryStatement statement = requisitions::prQueryStatement(QStringLiteral("101"), June, last, {});
    int bareRows = 0;
    QVector<double> queryTimes, bareTimes;
    for (int round = 0; round < 7; ++round) {
        queryTimes << medianOf(1, [&] {
            rows = int(callProcedure(db, QStringLiteral("sp_Inv_PRQuery"), {QStringLiteral("101"), June, last, QString()}).size());
        });
        bareTimes << medianOf(1, [&] { bareRows = int(db.query(statement.sql, statement.args).size()); });
    }
    const double query = testbench::median(queryTimes), bare = testbench::median(bareTimes);
    const double lines = medianOf(7, [&] {
        plain = int(db.query(PlainLinesSql, {QStringLiteral("101"), June.startOfDay(), June.addMonths(1).startOfDay()}).size());
    });
    if (rows != plain || rows != bareRows || rows == 0)
        throw AppError(0, "bench", QStringLiteral("The query gave %1 lines, the plain statement %2.").arg(rows).arg(plain));
    std::printf("%-10s sp_Inv_PRQuery, one location's month (%d lines): %7.1f ms; its statement bare %7.1f ms "
                "(ratio %.2f); the lines alone, without order figures, %7.1f ms\n",
                label, rows, query, bare, query / bare, lines);
}

void benchPicker(const char *label, Db &db)
{
    testdb::createUser(db, QStringLiteral("BENCH"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("BENCH USER"));
    if (!signedin::signIn(db, QStringLiteral("BENCH"), QStringLiteral("pw")))
        throw AppError(0, "bench", "The bench user could not sign in.");
    auto *picker = static_cast<frmListRIV *>(inv::form(QStringLiteral("frmListRIV")));
    picker->LocationID = QStringLiteral("101");
    picker->SupplierID = testbench::PickerSupplier;
    picker->EP = false;
    picker->ensureLoaded();
    picker->show();
    if (!QTest::qWaitForWindowExposed(picker))
        throw AppError(0, "bench", "The picker was not shown.");
    const QString rec = QString::number(testbench::PickerRequisition);
    const double shown = medianOf(7, [&] {
        picker->LoadDetails(rec);
        picker->lines()->viewport()->repaint();
    });
    const int gridRows = picker->lines()->Rows() - 1;
    const double statements = medianOf(7, [&] {
        const Rows lines = callProcedure(modInventory::Conn(), QStringLiteral("sp_Inv_List_RIV_Details"),
                                         {rec, testbench::PickerSupplier, QStringLiteral("101")});
        QSet<QString> asked;
        for (const Row &l : lines) {
            const QString generic = l.text(QStringLiteral("GenericID"));
            if (!asked.contains(generic)) {
                asked.insert(generic);
                callProcedure(modInventory::Conn(), QStringLiteral("sp_Inv_List_RIV_Details_GLCode_Only"),
                              {generic, QStringLiteral("101"), testbench::PickerSupplier});
            }
        }
    });
    if (gridRows != 550)
        throw AppError(0, "bench", QStringLiteral("The picker showed %1 rows, not 550.").arg(gridRows));
    std::printf("%-10s picker, a requisition of 500 lines under 50 generics (%d rows): shown in %7.1f ms; its "
                "statements read whole %7.1f ms (ratio %.2f)\n", label, gridRows, shown, statements, shown / statements);
    signedin::signOut();
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    testbench::DocumentSet set;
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
            testbench::addPickerRequisition(db);
            std::printf("%-10s %d requisitions and orders of %d lines made in %.1f s\n", label, set.documents,
                        set.linesPerDocument, made.elapsed() / 1000.0);
            std::fflush(stdout);
            benchQuery(label, db);
            benchPicker(label, db);
        });
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
