// The purchase-order save and load at size, on the document set: a new
// order of 200 lines with 20 free goods saved through the entry (header
// procedure, terms, lines and free goods in one transaction) beside its bare
// statements in one transaction (one header, 200 line and 20 free-goods
// inserts), and its lines listed into the grid beside the bare query of the
// same rows with their product and unit names and their cells written into
// a grid bare; and 200 requisition lines
// handed back by the requisition-line picker taken into a new order on the
// entry screen (each with its item and consumption look-ups and the order's
// amounts) beside those look-ups' statements run bare for the same items.
// SQLite always; PostgreSQL too when INVENTORY_TEST_PG names a server.
// The save on SQLite read 1.43 to 1.65 of its bare statements. Counted with
// callgrind (21 rounds), the save's statements took what the bare ones take
// (26.9 against 26.3 million instructions a round); the rest was reading
// the grid into the order (13.7 million), where each number cell was
// matched against a regular expression. The number is now scanned by hand
// (the same grammar, tst_values): 1.38 and 1.46 in two runs.
//   bench_purchaseorder [--documents N]

#include "app/modInventory.h"
#include "common/bareread.h"
#include "common/benchdata.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "platform/db/schema.h"
#include "platform/db/transaction.h"
#include "platform/kit/gridentry.h"
#include "platform/msgbox.h"
#include "common/modal.h"
#include "platform/procedures/procedures.h"
#include "purchasing/frmPODetails.h"
#include "purchasing/pocolumns.h"
#include "purchasing/purchaseorderentry.h"
#include "requisitions/clsForOrderCollection.h"
#include "requisitions/frmListRIV.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <cstdio>
#include <functional>

using namespace inv;
namespace line = purchasing::line;
namespace freegoods = purchasing::freegoods;

namespace {

constexpr int Lines = 200;
constexpr int FreeGoods = 20;

// The least a read of the same rows can cost: the columns the entry takes
// from each line (loadOrderLines) with the product and unit names, nothing
// formatted. Its plan is the best one for them on both engines: the lines
// come by the order's key (SQLite: a search of the key's index in sequence
// order, each line's product and unit found by their keys; PostgreSQL, with
// fresh statistics: an index scan of the key, the set's 200-product master
// hashed once, the 200 lines sorted in memory, 0.4 ms in all). No other
// index narrows these rows further.
const QString BareLines = QStringLiteral(
    "SELECT d.PONumber, d.ItemID, m.ItemName, m.ItemDesc, d.AvgCons, d.MinStock, d.OnHand, d.Quantity, d.Packing, "
    "d.ListCost, d.Discount, d.AddDiscount, d.NetAmount, d.DownTime, d.StartDate, d.EndDate, u.UnitOfMeasure, "
    "d.UnitOfMeasureID, d.BackOrder, d.MinimumOrAverage, d.Free, d.RIVNumber, m.GLCode, d.WithVAT, d.SequenceNumber, "
    "d.RIVRecordNumber, d.OrigItemID, d.RIVSequenceNumber "
    "FROM tbInvPODetails d LEFT JOIN tbInvMaster m ON m.ItemID = d.ItemID "
    "LEFT JOIN tbInvUnitOfMeasure u ON u.UnitOfMeasureID = d.UnitOfMeasureID "
    "WHERE d.RecordNumber = ? ORDER BY d.SequenceNumber");

// The bare side of the grid's load: BareLines read through the client
// library (BareRead, prepared once) and each line's 33 cells written as they
// came into a line grid of the entry's columns with Redraw off, as the entry
// writes them: the marker's picture, the "N" and "*" marks and the 28
// values read in the other 30 cells (two of them twice, as the entry's
// total and order number repeat what it read). Nothing is formatted or
// checked. Measured beside it (200 lines, medians of 51 rounds, load
// 13-35 from other builds): the entry's load 1.23-2.16 ms against
// 0.78-1.42 ms bare on SQLite (ratio 1.44-1.57 over eight runs: 1.44 and
// 1.45 at a load of 7, 1.54 at 18), 6.9 ms against 6.8 ms on PostgreSQL (1.01). The lines come
// through the row stream (inv::RowStream, each value read by its position
// in place from the statement, the statement's text made once): it makes
// every value a QVariant and each text a QString, which the bare side
// hands on as read; about half the entry's time. The rest is the 33 cells:
// 30 made from the line's typed values through the order's column table
// (numbers at their decimals, dates "mm/dd/yyyy", marks; no QVariant on
// the way), text the bare side takes as it came. No plan is less: the bare
// statement is a key look-up of 200 rows.
int loadBare(testbench::BareRead &bare, GridEntry &grid, int record)
{
    QList<QStringList> read;
    bare.eachRow(BareLines, {record}, [&read](const QStringList &values) { read << values; });
    grid.setRedraw(false);
    grid.setRows(1 + int(read.size()));
    const QPixmap ticked = GridEntry::tickedBoxPicture();
    int row = 1;
    for (const QStringList &v : read) {
        int next = 0;
        for (int c = 0; c < line::Count; ++c) {
            if (c == line::Marker)
                grid.setCellPicture(row, c, ticked);
            else if (c == line::New)
                grid.setTextMatrix(row, c, QStringLiteral("N"));
            else if (c == line::Mark)
                grid.setTextMatrix(row, c, QStringLiteral("*"));
            else
                grid.setTextMatrix(row, c, v[next++ % v.size()]);
        }
        ++row;
    }
    grid.setRedraw(true);
    return int(read.size());
}

// The medians of `rounds` runs of the program's work and of its bare
// statements, taken in turn, so that drift (the write-ahead log growing, a
// checkpoint, another process's writes) falls on both alike; many rounds,
// since single runs of a few milliseconds vary by more than the difference
// measured.
std::pair<double, double> timedInTurn(const std::function<void()> &ours, const std::function<void()> &bare, int rounds)
{
    QVector<double> oursTimes, bareTimes;
    for (int round = 0; round < rounds; ++round)
        for (auto [run, times] : {std::pair{&ours, &oursTimes}, std::pair{&bare, &bareTimes}}) {
            QElapsedTimer clock;
            clock.start();
            (*run)();
            *times << clock.nsecsElapsed() / 1e6;
        }
    return {testbench::median(oursTimes), testbench::median(bareTimes)};
}

void fill(GridEntry &lines, GridEntry &free)
{
    lines.setFormatString(purchasing::PurchaseOrderEntry::lineFormatString(false));
    lines.setCols(line::Count);
    lines.setRows(Lines + 1);
    for (int row = 1; row <= Lines; ++row) {
        lines.setTextMatrix(row, line::Marker, QStringLiteral("+"));
        lines.setTextMatrix(row, line::Code, testbench::BenchData::itemId(row));
        lines.setTextMatrix(row, line::Units, QStringLiteral("3"));
        lines.setTextMatrix(row, line::Packing, QStringLiteral("10"));
        lines.setTextMatrix(row, line::Cost, QStringLiteral("12.5000"));
        lines.setTextMatrix(row, line::Total, QStringLiteral("37.5000"));
        lines.setTextMatrix(row, line::NetTotal, QStringLiteral("37.5000"));
        lines.setTextMatrix(row, line::StartDate, QStringLiteral("01/01/2026"));
        lines.setTextMatrix(row, line::EndDate, QStringLiteral("06/30/2026"));
        lines.setTextMatrix(row, line::RIVRecord, QString::number(row));
        lines.setTextMatrix(row, line::RIVSequence, QStringLiteral("1"));
    }
    free.setCols(freegoods::Count);
    free.setRows(FreeGoods + 1);
    for (int row = 1; row <= FreeGoods; ++row) {
        free.setTextMatrix(row, freegoods::Code, testbench::BenchData::itemId(Lines + row));
        free.setTextMatrix(row, freegoods::Description, QStringLiteral("FREE ITEM"));
        free.setTextMatrix(row, freegoods::Quantity, QStringLiteral("2"));
        free.setTextMatrix(row, freegoods::TotalCost, QStringLiteral("5.0000"));
    }
}

// The least the same writes can cost: one transaction, one statement each
// prepared once and bound per row, the record number from the highest (no
// counter row to lock, no number look-up), nothing deleted or read back.
void bareSave(Db &db)
{
    runInTransaction(db, [&] {
        const int record = db.scalar(QStringLiteral("SELECT COALESCE(MAX(RecordNumber), 0) + 1 FROM tbInvPOHeader")).toInt();
        const QString number = QStringLiteral("BARE%1").arg(record);
        db.exec(QStringLiteral("INSERT INTO tbInvPOHeader (RecordNumber, PONumber, SupplierID, OrderDate, LocationID, TotalCost, "
                               "TermsID, OrderStatus) VALUES (?, ?, '0001', ?, '101', 7500, 0, 'U')"),
                {record, number, QDateTime(QDate(2026, 3, 2), QTime(0, 0))});
        for (int n = 1; n <= Lines; ++n)
            db.exec(QStringLiteral(
                        "INSERT INTO tbInvPODetails (RecordNumber, SequenceNumber, PONumber, ItemID, Quantity, Packing, DownTime, "
                        "MinStock, AvgCons, OnHand, StartDate, EndDate, ListCost, Amount, MinimumOrAverage, LocationID, Free, "
                        "RIVNumber, UnitOfMeasureID, RIVRecordNumber, OrigItemID, Discount, NetAmount, WithVAT, AddDiscount, "
                        "RIVSequenceNumber, OrderStatus) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'U')"),
                    {record, n, number, testbench::BenchData::itemId(n), 3, 10, 0, 0, 0, 0, QDate(2026, 1, 1),
                     QDate(2026, 6, 30), 12.5, 37.5, 0, QStringLiteral("101"), 0, QString(), QVariant(), n, QString(), 0,
                     37.5, QString(), 0, 1});
        for (int n = 1; n <= FreeGoods; ++n)
            db.exec(QStringLiteral("INSERT INTO tbInvPOFree (PORecordNumber, ItemID, Quantity, PONumber, TotalCost) VALUES (?, ?, ?, ?, ?)"),
                    {record, testbench::BenchData::itemId(Lines + n), 2, number, 5});
    });
}


// The lines the picker hands back on OK: one per item "00001" .. of the
// document set's requisition 1, as its OK fills them.
void pickerHandsBack(frmListRIV *picker)
{
    requisitions::clsForOrderCollection &lines = requisitions::RIVLinesForPO();
    lines.RemoveAll();
    const QDateTime now = QDateTime::currentDateTime();
    for (int n = 1; n <= Lines; ++n) {
        const QString item = testbench::BenchData::itemId(n - 1);
        lines.Add(QStringLiteral("ITEM ") + item, {}, {}, item, now, now, 10, 0, 0, 0, 0, 0, 3, 0, 0, {}, 1, item, {},
                  12.5, n);
    }
    picker->RIVNumber = QStringLiteral("RIV1");
    picker->RecordNumber = 1;
    picker->TheresEntry = true;
    picker->accept();
}

// "&Add Item" from the picker's close to the last line filled, on a new
// order each round; beside it the look-ups' statements for the same items:
// the item at the location, its master row and its average consumption.
void benchTakeLines(const char *label, Db &db)
{
    testbench::addOrderingItems(db, Lines);
    modInventory::DefaultLocation = QStringLiteral("101");
    modInventory::InventoryTypeAccess = QStringLiteral("A");
    modInventory::ServerDate = QDateTime::currentDateTime();
    QVector<double> taken, bare;
    for (int round = 0; round < 7; ++round) {
        auto *picker = static_cast<frmListRIV *>(inv::form(QStringLiteral("frmListRIV")));
        auto *entry = static_cast<frmPODetails *>(inv::form(QStringLiteral("frmPODetails")));
        entry->OrderStatus = QStringLiteral("U");
        entry->RePO = false;
        entry->setRecordNumber(0);
        entry->ensureLoaded();
        entry->show();
        entry->optAutomatic->click();
        entry->txtSupplierCode->setText(QStringLiteral("0001"));
        entry->lblSupplierName->setText(QStringLiteral("BENCH SUPPLIER"));
        QElapsedTimer clock;
        {
            const auto steps = testmodal::whenShown(picker, [&] {
                pickerHandsBack(picker);
                clock.start();
            });
            entry->AddItem();
            if (!steps.ran())
                throw AppError(0, "bench", "The requisition-line picker was not shown.");
        }
        taken << clock.nsecsElapsed() / 1e6;
        GridEntry *g = entry->grid();
        if (g->Rows() != Lines + 1 || g->TextMatrix(Lines, line::Name).isEmpty() || g->TextMatrix(Lines, line::UOM).isEmpty())
            throw AppError(0, "bench", QStringLiteral("The order took %1 lines.").arg(g->Rows() - 1));
        inv::releaseForms();

        Db &conn = modInventory::Conn();
        QElapsedTimer lookups;
        lookups.start();
        for (int n = 1; n <= Lines; ++n) {
            const QString item = testbench::BenchData::itemId(n - 1);
            const Row at = callProcedure(conn, QStringLiteral("sp_Inv_SearchItem_In_Invent"), {item, QStringLiteral("101")}).first();
            conn.queryRow(QStringLiteral("SELECT * FROM tbInvMaster WHERE ItemID = ?"), {item});
            callProcedure(conn, QStringLiteral("sp_Inv_AverageConsumptionPerMonth"),
                          {item, QStringLiteral("101"), QStringLiteral("WD"), at.date(QStringLiteral("StartDate")),
                           at.date(QStringLiteral("EndDate"))});
        }
        bare << lookups.nsecsElapsed() / 1e6;
    }
    const double take = testbench::median(taken), look = testbench::median(bare);
    std::printf("%-10s %d requisition lines taken into an order: %7.2f ms; their look-ups bare %7.2f ms (ratio %.2f)\n",
                label, Lines, take, look, take / look);
}

}  // namespace

const char *const Usage =
    "bench_purchaseorder [--documents N]\n"
    "  The purchase-order save and load at size, on the document set: a new\n"
    "  order of 200 lines with 20 free goods saved through the entry (header\n"
    "  procedure, terms, lines and free goods in one transaction) beside its bare\n"
    "  statements in one transaction (one header, 200 line and 20 free-goods\n"
    "  inserts), and its lines listed into the grid beside the bare query of the\n"
    "  same rows with their product and unit names and their cells written into\n"
    "  a grid bare; and 200 requisition lines\n"
    "  handed back by the requisition-line picker taken into a new order on the\n"
    "  entry screen (each with its item and consumption look-ups and the order's\n"
    "  amounts) beside those look-ups' statements run bare for the same items.\n"
    "  SQLite always; PostgreSQL too when INVENTORY_TEST_PG names a server.\n";

int main(int argc, char **argv)
{
    if (testbench::helpAsked(argc, argv, Usage))
        return 0;
    QApplication app(argc, argv);
    testbench::DocumentSet set;
    const QStringList args = app.arguments();
    const int at = int(args.indexOf("--documents"));
    if (at > 0)
        set.documents = args.value(at + 1).toInt();
    inv::setMessageInterceptor([](const ShownMessage &m) {
        if (!m.text.startsWith(QLatin1String("Do you want to print")))
            std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        return QMessageBox::No;
    });
    try {
        testdb::forEachBenchEngine([&](const char *label, const ConnectionSpec &spec) {
            Db db = Db::open(spec);
            upgradeSchema(db);
            set.create(db);
            db.exec(QStringLiteral("INSERT INTO tbInvLocation (LocationID, Location, POPrefix) VALUES ('101', 'WARD', 'PW') "
                                   "ON CONFLICT (LocationID) DO UPDATE SET POPrefix = excluded.POPrefix"));
            testdb::createUser(db, set.userId, "pw", "4", "BENCH USER");
            // The order's location is the user's: a save at a location not
            // his is refused.
            db.exec(QStringLiteral("INSERT INTO tbInvUserLocation (UserID, LocationID) VALUES (?, '101') ON CONFLICT DO NOTHING"),
                    {set.userId});
            if (!signedin::signIn(db, set.userId, "pw"))
                throw AppError(0, "bench", "The bench user could not sign in.");
            // The order's items are in the product master, as a saved order's
            // are, so the load finds each line's name and unit.
            testbench::addOrderingItems(db, Lines);
            GridEntry lines, free;
            fill(lines, free);
            purchasing::PurchaseOrderEntry po(&lines, &free);
            po.header.supplierCode = QStringLiteral("0001");
            po.header.orderDate = QDate(2026, 3, 2);
            po.header.locationId = QStringLiteral("101");
            po.RefreshLineTotals();
            // As the entry's Save road: the order collected, then saved in one transaction.
            purchasing::SavedOrder saved;
            const auto [save, bare] = timedInTurn(
                [&] {
                    purchasing::PurchaseOrder order = po.collectOrder();
                    runInTransaction(modInventory::Conn(), [&] { purchasing::savePurchaseOrder(modInventory::Conn(), order); });
                    saved = order.saved;
                },
                [&] { bareSave(modInventory::Conn()); }, 21);
            std::printf("%-10s save of %d lines and %d free goods: %7.2f ms; bare statements %7.2f ms (ratio %.2f)\n", label,
                        Lines, FreeGoods, save, bare, save / bare);

            testbench::refreshStatistics(db);  // as the server's own statistics would know the saved orders by now
            GridEntry listed, listedFree;
            purchasing::PurchaseOrderEntry loaded(&listed, &listedFree);
            loaded.RecordNumber = saved.recordNumber;
            listed.setFormatString(purchasing::PurchaseOrderEntry::lineFormatString(false));
            listed.setCols(line::Count);
            int rows = 0;
            int bareRows = 0;
            testbench::BareRead bareRead(modInventory::Conn());
            GridEntry bareGrid;
            bareGrid.setCols(line::Count);
            const auto [load, bareLoad] = timedInTurn(
                [&] {
                    listed.setRows(2);
                    loaded.ListForOrders();
                    rows = listed.Rows() - 1;
                },
                [&] { bareRows = loadBare(bareRead, bareGrid, saved.recordNumber); }, 51);
            std::printf("%-10s load of %d lines into the grid: %7.2f ms; bare query %d rows and their cells written "
                        "%7.2f ms (ratio %.2f)\n", label, rows,
                        load, bareRows, bareLoad, load / bareLoad);
            std::fflush(stdout);
            benchTakeLines(label, db);
            std::fflush(stdout);
            signedin::signOut();
        });
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
