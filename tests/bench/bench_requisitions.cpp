// The requisition screens at size: the list of the user's 50,000
// requisitions (from the statement to its first rows read and on to them
// painted, opened and loaded again while half-read, beside the first batch
// of the same statement read bare: FirstRowsTiming in common/benchpaint.h;
// what it reads while idle; a one-statement save right
// after it showed) and a 200-line requisition saved through the
// save procedures in one transaction, beside the same writes by bare
// statements in one transaction. SQLite always; PostgreSQL too when
// INVENTORY_TEST_PG names a server.
//   bench_requisitions [--documents N]

#include "app/modInventory.h"
#include "common/bareread.h"
#include "common/benchdata.h"
#include "common/benchpaint.h"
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
    // The lower bound of the list's first rows: the first batch of the same
    // statement, read bare through the driver on the main connection.
    testbench::FirstBatch first(modInventory::Conn(), requisitions::requisitionListSql("sp_Inv_ListRIVHeader"),
                                ListGridModel::Batch);
    QVector<double> opened, openedShown, relisted, relistedShown, bare;
    for (int round = 0; round < 7; ++round) {
        list.grid()->bind({});  // a list that shows nothing: the next load opens it afresh
        QElapsedTimer clock;
        clock.start();
        list.loadList();
        opened << clock.nsecsElapsed() / 1e6;
        list.grid()->viewport()->repaint();
        openedShown << clock.nsecsElapsed() / 1e6;
        // The list loaded again while it is still half-read (a reload after
        // a save, an activation).
        clock.restart();
        list.loadList();
        relisted << clock.nsecsElapsed() / 1e6;
        list.grid()->viewport()->repaint();
        relistedShown << clock.nsecsElapsed() / 1e6;
        bare << first.run({set.userId});
    }
    testbench::FirstRowsTiming open, again;
    open.bare = again.bare = testbench::median(bare);
    open.drawn = again.drawn = testbench::barePaintMs(*list.grid());
    open.read = testbench::median(opened), open.shown = testbench::median(openedShown);
    again.read = testbench::median(relisted), again.shown = testbench::median(relistedShown);
    std::printf("%-10s list of %d requisitions: %s\n%-10s again while half-read: %s\n", label, list.grid()->rows() - 1,
                qPrintable(testbench::firstRowsFigures(open)), label, qPrintable(testbench::firstRowsFigures(again)));

    // What the list reads after its first rows while the program is idle:
    // every row read then is server time spent on each reload.
    list.loadList();
    QElapsedTimer idle;
    idle.start();
    qint64 wholeAfter = -1;
    while (idle.elapsed() < 3000 && wholeAfter < 0) {
        QCoreApplication::processEvents();
        if (list.grid()->gridModel()->readWhole())
            wholeAfter = idle.elapsed();
    }
    std::printf("%-10s after the first rows, 3 s idle: the list read %d rows in all%s\n", label,
                list.grid()->gridModel()->linesRead(),
                wholeAfter < 0 ? "" : qPrintable(QString(", every row, within %1 ms").arg(wholeAfter)));

    // A one-statement save on the main connection right after the list
    // showed its first rows, the list left half-read.
    QVector<double> saved;
    for (int round = 0; round < 7; ++round) {
        list.loadList();
        QElapsedTimer clock;
        clock.start();
        runInTransaction(modInventory::Conn(), [&] {
            modInventory::Conn().exec("UPDATE tbInvRIVHeader SET Purpose = Purpose WHERE RecordNumber = ?", {1});
        });
        saved << clock.nsecsElapsed() / 1e6;
    }
    std::printf("%-10s a one-statement save right after the list showed, the list half-read: %6.2f ms\n", label,
                testbench::median(saved));
    std::fflush(stdout);
    signedin::signOut();
}

// Line i of the benchmark's requisition, as the screen sends it: every
// line's values differ, as a real requisition's do.
Args benchLine(qint64 record, int i)
{
    return {record, QString("%1").arg(i, 5, 10, QChar('0')), 10 + i, i, 3, 2.5 + i, "03/15/2026", 40, 1.25 + i / 100.0,
            i % 7 == 0 ? 1 : 0, QString("ITEM %1 500MG TAB").arg(i), 1, 1, 10, 0, 0, 0, QString("REMARK %1").arg(i)};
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
                callProcedure(db, "sp_Inv_SaveRIVDetails", benchLine(rec, i));
        });
        saved << clock.nsecsElapsed() / 1e6;
        // The same writes by the shortest road to them: one transaction; the
        // two keys as the save must take them (highest record plus one under
        // the lock, the year's counter row); the header; the delete of the
        // lines; then per line one INSERT prepared once, its sequence number
        // counted here instead of read from the table, every value bound (a
        // requisition's lines differ, so no value can be written into the
        // text). The lines stay one statement each because the save writes
        // one line per procedure call: a many-row INSERT would measure
        // another save, not the cost of this one.
        clock.restart();
        runInTransaction(db, [&] {
            if (db.engine() == Engine::PostgreSQL)
                db.scalar("SELECT pg_advisory_xact_lock(hashtext(?))", {QString("bench")});
            const qint64 rec = db.scalar("SELECT MAX(RecordNumber) FROM tbInvRIVHeader").toLongLong() + 1;
            const int counter = db.scalar("INSERT INTO tbInvDocCounter (DocKind, LocationID, DocYear, LastNumber) "
                                          "VALUES ('RIV', '', ?, 1) ON CONFLICT (DocKind, LocationID, DocYear) "
                                          "DO UPDATE SET LastNumber = tbInvDocCounter.LastNumber + 1 RETURNING LastNumber",
                                          {QDate::currentDate().year()}).toInt();
            db.exec("INSERT INTO tbInvRIVHeader (RecordNumber, RIVNumber, RIVDate, LocationID, Purpose, Requisitioner, "
                    "UserID, isEP) VALUES (?, ?, ?, '101', ?, ?, ?, ?)",
                    {rec, QString("B-%1").arg(counter), QDateTime::currentDateTime(), "BENCH", "BENCH", "BENCH", 0});
            db.exec("DELETE FROM tbInvRIVDetails WHERE RecordNumber = ?", {rec});
            for (int i = 1; i <= lines; ++i) {
                const Args v = benchLine(rec, i);
                db.exec("INSERT INTO tbInvRIVDetails (RecordNumber, SequenceNumber, ItemID, BOH, Qty, UOM, AMC, DDate, "
                        "DQty, UnitCost, Generic, Description, DT, SSL, Packing, UnitCost1, UnitCost2, UnitCost3, Remarks) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        {rec, i, v[1], v[2], v[3], v[4], v[5], QDate(2026, 3, 15), v[7], v[8], v[9], v[10], v[11], v[12],
                         v[13], v[14], v[15], v[16], v[17]});
            }
        });
        bare << clock.nsecsElapsed() / 1e6;
    }
    const double s = testbench::median(saved), b = testbench::median(bare);
    std::printf("%-10s %d-line requisition saved in %6.1f ms; bare statements %6.1f ms (ratio %.2f)\n", label, lines, s,
                b, s / b);
    std::fflush(stdout);
}

}  // namespace

const char *const Usage =
    "bench_requisitions [--documents N]\n"
    "  The requisition screens at size: the list of the user's 50,000\n"
    "  requisitions (from the statement to the first rows painted, opened and\n"
    "  loaded again while half-read, beside the first batch of the same\n"
    "  statement read bare; what it reads while idle; a one-statement save\n"
    "  right after it showed) and a 200-line requisition saved through the\n"
    "  save procedures in one transaction, beside the same writes by bare\n"
    "  statements in one transaction. SQLite always; PostgreSQL too when\n"
    "  INVENTORY_TEST_PG names a server.\n";

int main(int argc, char **argv)
{
    if (testbench::helpAsked(argc, argv, Usage))
        return 0;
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
