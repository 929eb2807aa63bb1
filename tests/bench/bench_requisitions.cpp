// The requisition screens at size: the list of the user's 50,000
// requisitions (from the statement to the first rows painted, beside the
// list statement read whole) and a 200-line requisition saved through the
// save procedures in one transaction, beside the same rows written by bare
// INSERT statements in one transaction. SQLite always; PostgreSQL too when
// INVENTORY_TEST_PG names a server.
//   bench_requisitions [--documents N]

#include "app/modInventory.h"
#include "common/benchdata.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "platform/db/schema.h"
#include "platform/db/transaction.h"
#include "platform/kit/listgrid.h"
#include "platform/procedures/procedures.h"
#include "requisitions/frmRIVHeader.h"
#include "requisitions/requisitionlists.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>

using namespace inv;

namespace {

void benchList(const char *label, Db &db, const testbench::DocumentSet &set)
{
    testdb::createUser(db, set.userId, "pw", "4", "BENCH USER");
    if (!signedin::signIn(db, set.userId, "pw"))
        throw AppError(0, "bench", "The bench user could not sign in.");
    frmRIVHeader list;
    list.ensureLoaded();
    list.show();
    if (!QTest::qWaitForWindowExposed(&list))
        throw AppError(0, "bench", "The list was not shown.");
    const QString bareSql = requisitions::requisitionListSql("sp_Inv_ListRIVHeader");
    QVector<double> shown, bare;
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer clock;
        clock.start();
        list.loadList();
        list.grid()->viewport()->repaint();
        shown << clock.nsecsElapsed() / 1e6;
        clock.restart();
        const Rows rows = modInventory::Conn().query(bareSql, {set.userId});
        bare << clock.nsecsElapsed() / 1e6;
    }
    const double s = testbench::median(shown), b = testbench::median(bare);
    std::printf("%-10s list of %d requisitions: first rows shown in %6.1f ms; list statement read whole %6.1f ms "
                "(ratio %.2f)\n", label, list.grid()->rows() - 1, s, b, s / b);
    std::fflush(stdout);
    signedin::signOut();
}

void benchSave(const char *label, Db &db)
{
    constexpr int lines = 200;
    QVector<double> saved, bare;
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer clock;
        clock.start();
        runInTransaction(db, [&] {
            const Rows made = callProcedure(db, "sp_Inv_SaveRIVHeader_New",
                                            {0, "NEW", QDateTime::currentDateTime(), "101", "BENCH", "BENCH", "BENCH", false});
            const qint64 rec = made.first().integer("intRecordNumber");
            db.exec("DELETE FROM tbInvRIVDetails WHERE RecordNumber = ?", {rec});
            for (int i = 1; i <= lines; ++i)
                callProcedure(db, "sp_Inv_SaveRIVDetails", {rec, QString("%1").arg(i, 5, 10, QChar('0')), 10, i, 3, 2.5,
                                                             "03/15/2026", 40, 1.25, 0, "ITEM", 1, 1, 10, 0, 0, 0, ""});
        });
        saved << clock.nsecsElapsed() / 1e6;
        clock.restart();
        runInTransaction(db, [&] {
            const qint64 rec = db.scalar("SELECT MAX(RecordNumber) FROM tbInvRIVHeader").toLongLong() + 1;
            db.exec("INSERT INTO tbInvRIVHeader (RecordNumber, RIVNumber, RIVDate, LocationID, UserID) VALUES (?, ?, ?, '101', 'BENCH')",
                    {rec, QString("BARE-%1").arg(rec), QDateTime::currentDateTime()});
            for (int i = 1; i <= lines; ++i)
                db.exec("INSERT INTO tbInvRIVDetails (RecordNumber, SequenceNumber, ItemID, BOH, Qty, UOM, AMC, DDate, DQty, "
                        "UnitCost, Generic, Description, DT, SSL, Packing, UnitCost1, UnitCost2, UnitCost3, Remarks) "
                        "VALUES (?, ?, ?, 10, ?, 3, 2.5, ?, 40, 1.25, 0, 'ITEM', 1, 1, 10, 0, 0, 0, '')",
                        {rec, i, QString("%1").arg(i, 5, 10, QChar('0')), i, QDate(2026, 3, 15)});
        });
        bare << clock.nsecsElapsed() / 1e6;
    }
    const double s = testbench::median(saved), b = testbench::median(bare);
    std::printf("%-10s %d-line requisition saved in %6.1f ms; bare statements %6.1f ms (ratio %.2f)\n", label, lines, s,
                b, s / b);
    std::fflush(stdout);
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
            set.create(db);
            benchList(label, db, set);
            Db saving = Db::open(spec, "saving");
            benchSave(label, saving);
        });
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
