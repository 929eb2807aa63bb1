// Opens the purchase-order list or the order picker on a demo database, for
// looking at it under a real X server:
//
//   shot_orderlist --data-dir /tmp/demo-orderlist --screen list|po|line [--site KRTA]
//
// The demo is made when the folder is empty; it gets, once, six orders of
// one supplier at one of the administrator's locations: unprocessed,
// complete, with a back order and cancelled ones, each with a few lines.

#include "app/modInventory.h"
#include "common/demoshot.h"
#include "platform/apperror.h"
#include "platform/db/transaction.h"
#include "purchasing/frmListPO.h"
#include "purchasing/frmPOHeader.h"

#include <QApplication>
#include <QCheckBox>
#include <cstdio>

using namespace inv;

namespace {

// Puts a small set of purchase orders into a demo database and opens either the order list or the
// order picker on them. The orders are added once, recognised later by the first record number,
// and stored at a location the signed-in administrator may use. Main therefore signs in first,
// finds that location, adds the orders and only then opens a screen. The picker takes its supplier
// from the stored orders, so a second run on the same database works as the first did.
constexpr int First = 870001;  // record numbers of the added orders

// Adds six orders of three lines each, or nothing if they are there already. Everything is written
// in one transaction, so finding the first record is enough to know that the whole set exists.
void addOrders(Db &db, const QString &location)
{
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvPOHeader WHERE RecordNumber = ?"), {First}).toInt() > 0)
        return;
    // Only items of the supplier with the lowest id that are stocked at the location, six at most,
    // as an order belongs to one supplier.
    const Rows items = db.query(QStringLiteral(
        "SELECT M.ItemID, M.SupplierID FROM tbInvMaster M JOIN tbInvent E ON E.ItemID = M.ItemID AND E.LocationID = ? "
        "WHERE M.SupplierID = (SELECT MIN(SupplierID) FROM tbInvSupplier) ORDER BY M.ItemID LIMIT 6"), {location});
    // Lines pick items by a running index that wraps around; with four or more rows, the three
    // lines of an order always land on different ones.
    if (items.size() < 4)
        throw AppError(0, "shot", "The demo has too few items at the location.");
    const QString supplier = items.first().text("SupplierID");
    const QDateTime now = QDateTime::currentDateTime();
    // One letter per order, read by index, so the string must stay as long as the loop below:
    // 870001 and 870002 get U, 870003 B, 870004 P, 870005 C and 870006 B.
    const char *const statuses = "UUBPCB";
    runInTransaction(db, [&] {
        for (int po = 0; po < 6; ++po) {
            // Gives PO-2026-601 to PO-2026-606. Main asks for 602 by its full number, so the two
            // places have to change together.
            const QString number = QStringLiteral("PO-2026-%1").arg(601 + po);
            const QString status = QString(QLatin1Char(statuses[po]));
            // Order dates run from 20 days ago to 5 days ago in steps of three, each two days
            // after its requisition.
            db.exec(QStringLiteral("INSERT INTO tbInvPOHeader (RecordNumber, PONumber, SupplierID, OrderDate, LocationID, "
                                   "RIVNumber, RIVDate, TotalCost, InvoiceNumber, Remarks, OrderStatus, isEP) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, 0)"),
                    {First + po, number, supplier, now.addDays(-20 + 3 * po), location,
                     QStringLiteral("RIV-2026-%1").arg(301 + po), now.addDays(-22 + 3 * po), 1250.0 * (po + 1),
                     po % 2 ? QStringLiteral("FOR DELIVERY") : QStringLiteral("RUSH ORDER"), status});
            for (int seq = 1; seq <= 3; ++seq) {
                // In an order with status B the first line gets P and the other two keep B, so the
                // order is a mix; in all others the lines follow the header.
                const QString lineStatus = status == QLatin1String("B") && seq == 1 ? QStringLiteral("P") : status;
                db.exec(QStringLiteral("INSERT INTO tbInvPODetails (RecordNumber, SequenceNumber, PONumber, ItemID, Quantity, "
                                       "Packing, ListCost, Amount, NetAmount, OrderStatus, LocationID) "
                                       "VALUES (?, ?, ?, ?, ?, 10, 112.5, ?, ?, ?, ?)"),
                        {First + po, seq, number, items[(po + seq) % items.size()].text("ItemID"), 2 * seq, 225.0 * seq,
                         225.0 * seq, lineStatus, location});
            }
        }
    });
}

}  // namespace

// Signs in, makes sure the orders exist, then opens the screen asked for. The list stays in the
// event loop; the picker is modal and its result decides the exit code.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        Db db = demoshot::openDemo(args, QStringLiteral("/tmp/demo-orderlist"));
        if (!demoshot::signInAdmin(db))
            return 1;
        // Takes the lowest location that is both assigned to the administrator and has inventory
        // rows, since the added orders need items there.
        const QString location = db.scalar(QStringLiteral("SELECT MIN(u.LocationID) FROM tbInvUserLocation u JOIN tbInvent e "
                                                          "ON e.LocationID = u.LocationID WHERE u.UserID = ?"),
                                           {modInventory::CurrentUser->EmployeeCode}).toString();
        addOrders(db, location);
        modInventory::ClientName = demoshot::option(args, "--site", modInventory::ClientName);
        const QString screen = demoshot::option(args, "--screen", QStringLiteral("list"));
        if (screen == "list") {
            auto *list = static_cast<frmPOHeader *>(inv::form("frmPOHeader"));
            openForm<frmPOHeader>(list, ShowAs::Separate);
            // The form is shown separately, so openForm has returned by now; a real click also
            // runs the box's handler, which setting its state directly might not.
            list->check("chkClear")->click();  // every status
            return app.exec();
        }
        // Read from the stored order, because addOrders returns early on later runs and hands
        // nothing back.
        const QString supplier = db.scalar(QStringLiteral("SELECT SupplierID FROM tbInvPOHeader WHERE RecordNumber = ?"),
                                           {First}).toString();
        // The fields are filled by the lambda passed to openForm. Only "line" names an order, 602;
        // any other value except "list" leaves the number empty and opens the picker for the
        // supplier as a whole.
        return openForm<frmListPO>(static_cast<frmListPO *>(inv::form("frmListPO")), ShowAs::Modal, [&](frmListPO &f) {
                   f.LocationID = location;
                   f.SupplierID = supplier;
                   f.PONumber = screen == "line" ? QStringLiteral("PO-2026-602") : QString();
               }) >= 0 ? 0 : 1;
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
