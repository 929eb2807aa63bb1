// Opens one of the purchase-order pickers on a demo database, for looking at
// it under a real X server:
//
//   shot_purchasing --data-dir /tmp/demo-purchasing --dialog cost|suppliers|orders
//
// The demo is made when the folder is empty; it gets, once, four posted
// receipts of one item, requisitions of this month with lines of three
// suppliers' items, and two open orders of one supplier.

#include "common/demoshot.h"
#include "demo/demodata.h"
#include "app/modInventory.h"
#include "common/signedin.h"
#include "platform/apperror.h"
#include "platform/db/schema.h"
#include "platform/db/transaction.h"
#include "purchasing/frmCost.h"
#include "purchasing/frmListMultiPO.h"
#include "purchasing/frmPRSuppliers.h"

#include <QApplication>
#include <cstdio>

using namespace inv;

namespace {

// The receipts, requisitions and orders are in separate tables and all count from this number:
// receipts use 880001 to 880004, the other two kinds 880001 and 880002. shot_poentry.cpp has the
// same constant to find the orders, so the two must change together.
constexpr int First = 880001;  // record numbers of the added documents

// Adds the documents the pickers need, or does nothing when they are already there.
void addDocuments(Db &db, const QString &location)
{
    // The first order stands for the whole set. This works because everything is inserted in one
    // transaction: if the order exists, so do the receipts and requisitions.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvPOHeader WHERE RecordNumber = ?"), {First}).toInt() > 0)
        return;
    // Sorting by supplier first puts one supplier's items together at the front, so items.first()
    // gives both the supplier of the orders and the item of the receipts.
    const Rows items = db.query(QStringLiteral(
        "SELECT M.ItemID, M.SupplierID FROM tbInvMaster M JOIN tbInvent E ON E.ItemID = M.ItemID AND E.LocationID = ? "
        "WHERE M.SupplierID IN (SELECT SupplierID FROM tbInvSupplier ORDER BY SupplierID LIMIT 3) "
        "ORDER BY M.SupplierID, M.ItemID"), {location});
    if (items.size() < 8)
        throw AppError(0, "shot", "The demo has too few items at the location.");
    const QString supplier = items.first().text("SupplierID");
    const QDateTime now = QDateTime::currentDateTime();
    runInTransaction(db, [&] {
        // The four receipts go back 3, 6, 9 and 12 months, and the cost falls with age: 118.5,
        // 116.25, 114 and 111.75. Each row of the cost picker can thus be told apart.
        for (int i = 0; i < 4; ++i) {
            db.exec(QStringLiteral("INSERT INTO tbInvRRHeader (RecordNumber, SummaryCode, RRNumber, LocationID, SupplierID, "
                                   "TransDate, Status) VALUES (?, 'PU', ?, ?, ?, ?, 'P')"),
                    {First + i, QStringLiteral("RR-2026-%1").arg(101 + i), location, supplier, now.addMonths(-3 * (i + 1))});
            db.exec(QStringLiteral("INSERT INTO tbInvRRDetails (RecordNumber, ItemID, Quantity, ListCost, Packing) "
                                   "VALUES (?, ?, 10, ?, 10)"),
                    {First + i, items.first().text("ItemID"), 118.5 - 2.25 * i});
        }
        // Declared outside the loop, so the sequence numbers run on from the first requisition
        // into the second.
        int line = 0;
        for (int riv = 0; riv < 2; ++riv) {
            db.exec(QStringLiteral("INSERT INTO tbInvRIVHeader (RecordNumber, RIVNumber, RIVDate, LocationID, isEP) "
                                   "VALUES (?, ?, ?, ?, 0)"),
                    {First + riv, QStringLiteral("RIV-SHOT-%1").arg(riv + 1), now.addSecs(-3600 * (riv + 1)), location});
            for (int k = riv; k < items.size(); k += 3)
                db.exec(QStringLiteral("INSERT INTO tbInvRIVDetails (RecordNumber, SequenceNumber, ItemID, Qty, Packing) "
                                       "VALUES (?, ?, ?, 5, 10)"),
                        {First + riv, ++line, items[k].text("ItemID")});
        }
        for (int po = 0; po < 2; ++po) {
            db.exec(QStringLiteral("INSERT INTO tbInvPOHeader (RecordNumber, PONumber, SupplierID, OrderDate, LocationID, "
                                   "RIVNumber, RIVDate, TotalCost, InvoiceNumber, Remarks, OrderStatus, isEP) "
                                   "VALUES (?, ?, ?, ?, ?, 'RIV-SHOT-1', ?, ?, '', 'FOR DELIVERY', 'U', 0)"),
                    {First + po, QStringLiteral("PO-2026-%1").arg(501 + po), supplier, now.addDays(-10 + po), location,
                     now.addDays(-12), po == 0 ? 4512.5 : 1320.0});
            int seq = 0;
            for (const Row &item : items) {
                // Keeps to the one supplier and stops adding at 5 lines for the first order and 3
                // for the second, or sooner if the supplier has fewer items. seq still holds the
                // number of lines added so far, so the test must come before the increment. Both
                // orders start from the same items.
                if (item.text("SupplierID") != supplier || seq == (po == 0 ? 5 : 3))
                    continue;
                ++seq;
                db.exec(QStringLiteral("INSERT INTO tbInvPODetails (RecordNumber, SequenceNumber, PONumber, ItemID, Quantity, "
                                       "Packing, ListCost, Amount, Discount, AddDiscount, NetAmount, Free, WithVAT, "
                                       "OrderStatus, LocationID) VALUES (?, ?, ?, ?, ?, 10, 112.5, ?, 5, 0, ?, ?, 'Y', 'U', ?)"),
                        {First + po, seq, QStringLiteral("PO-2026-%1").arg(501 + po), item.text("ItemID"), 2 * seq,
                         225.0 * seq, 213.75 * seq, seq % 2, location});
            }
        }
    });
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto option = [&](const char *name, const QString &fallback) { return demoshot::option(args, name, fallback); };
    try {
        Db db = demoshot::openDemo(args, QStringLiteral("/tmp/demo-purchasing"));
        // Takes the lowest location that has stock rows, so that the item query in addDocuments,
        // which joins on stock, has something to find.
        const QString location = db.scalar(QStringLiteral("SELECT MIN(LocationID) FROM tbInvent")).toString();
        addDocuments(db, location);
        if (!demoshot::signInAdmin(db))
            return 1;
        const QString dialog = option("--dialog", QStringLiteral("cost"));
        if (dialog == "cost") {
            // Reads the item back from the first receipt, because addDocuments returns early on
            // later runs and hands nothing over. After it there is a receipt line under this
            // number, so first() has a row.
            const Row item = db.query(QStringLiteral("SELECT M.ItemID, M.ItemName FROM tbInvRRDetails D JOIN tbInvMaster M "
                                                     "ON M.ItemID = D.ItemID WHERE D.RecordNumber = ?"), {First}).first();
            // The form is modal, so the captured locals are still alive while it is open. A
            // negative result from openForm becomes exit code 1.
            return openForm<frmCost>(static_cast<frmCost *>(inv::form("frmCost")), ShowAs::Modal, [&](frmCost &f) {
                f.ItemID = item.text("ItemID");
                f.Description = item.text("ItemName");
            }) >= 0 ? 0 : 1;
        }
        if (dialog == "suppliers")
            return openForm<frmPRSuppliers>(static_cast<frmPRSuppliers *>(inv::form("frmPRSuppliers")), ShowAs::Modal,
                                            [&](frmPRSuppliers &f) {
                                                f.LocationID = location;
                                                f.EP = false;
                                            }) >= 0 ? 0 : 1;
        modInventory::UseMultiplePO = true;  // off in the program; on here to look at the picker
        // The supplier is taken from the stored order, since both orders share it and the picker
        // is opened for that supplier. This part is reached for any dialog name other than "cost"
        // and "suppliers", not just for "orders".
        const QString supplier = db.scalar(QStringLiteral("SELECT SupplierID FROM tbInvPOHeader WHERE RecordNumber = ?"),
                                           {First}).toString();
        return openForm<frmListMultiPO>(static_cast<frmListMultiPO *>(inv::form("frmListMultiPO")), ShowAs::Modal,
                                        [&](frmListMultiPO &f) {
                                            f.LocationID = location;
                                            f.SupplierID = supplier;
                                        }) >= 0 ? 0 : 1;
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
