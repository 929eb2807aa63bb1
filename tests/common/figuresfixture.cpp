/*
 * Fills a database with one small hospital whose master data, stock card, documents and price
 * history agree, then signs a user in and sets the shared modInventory values. Master rows go in
 * first, because what follows names their locations, items and suppliers by id. Only postStock
 * posts movements; receipts and transfers are inserted beside it. A posted document agrees with
 * the stock card only because number, place, item, quantity and minute are typed the same in both
 * places, so a change to one needs the same change in the other.
 */
#include "common/figuresfixture.h"

#include "app/modInventory.h"
#include "common/commandrights.h"
#include "common/reportsfixture.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "platform/db/stockmovement.h"
#include "platform/db/transaction.h"

#include <QDateTime>

namespace figuresfixture {

namespace {

using testdb::insertRow;

QDateTime at(const char *when)
{
    // The text has to match this pattern exactly, or the result is an invalid QDateTime with no
    // error raised. Seconds come out as zero, so "2024-02-29 23:59" means 23:59:00.
    return QDateTime::fromString(QString::fromLatin1(when), QStringLiteral("yyyy-MM-dd HH:mm"));
}

void seedMasterData(inv::Db &db)
{
    // Warehouse with flags 0, 1 is a warehouse and not a dispensing area, and MainPharmacy with 1,
    // 0 is the reverse. Laboratory and Dispensary carry 1, 1 and count as neither.
    struct Loc { const char *id, *name; int warehouse, dispensing; };
    // Both flags are stored inverted: 0 means yes.
    for (const Loc &l : {Loc{Warehouse, "PHARMACY WAREHOUSE", 0, 1}, Loc{MainPharmacy, "MAIN PHARMACY", 1, 0},
                         Loc{Laboratory, "LABORATORY", 1, 1}, Loc{Dispensary, DispensaryName, 1, 1}})
        insertRow(db, "tbInvLocation", {{"LocationID", l.id}, {"Location", l.name}, {"Status", "A"},
                                        {"IsWareHouse", l.warehouse}, {"isDispensingArea", l.dispensing}});
    for (const auto &[id, name] : {std::pair{"1", "ALPHA DRUG"}, std::pair{"2", "BETA PHARMA"}, std::pair{"3", "GAMMA MEDICAL"},
                                   std::pair{LongSupplierId, LongSupplierName}})
        insertRow(db, "tbInvSupplier", {{"SupplierID", id}, {"SupplierName", name}, {"Status", "A"}});
    for (const auto &[id, name] : {std::pair{1, "CAP"}, std::pair{2, "TAB"}})
        insertRow(db, "tbInvUnitOfMeasure", {{"UnitOfMeasureID", id}, {"UnitOfMeasure", name}, {"Status", "A"}});
    insertRow(db, "tbInvPurchaseType", {{"PU_ID", 6}, {"PU_Name", "INITIAL STOCKS"}, {"isTransaction", 1}});
    reportsfixture::seedFormulary(db);

    struct Item { const char *id, *name, *desc, *supplier; int unit; const char *generic; double cost; };
    for (const Item &i : {Item{"A001", "AMOXICILLIN", "500MG CAP", "1", 1, "G1", 2.5},
                          Item{"A002", "PARACETAMOL", "500MG TAB", "2", 2, "G2", 1.0},
                          Item{"A003", "GAUZE", "4X4", "1", 0, "", 10.0},
                          Item{"A004", "SWAB STICK", "", "", 2, "", 4.0},
                          Item{"A005", "OLD SYRUP", "60ML", "2", 2, "", 30.0},
                          Item{LongItemId, LongItemName, LongItemDesc, LongSupplierId, 0, "", 7.25}}) {
        QVariantMap row{{"ItemID", i.id}, {"ItemName", i.name}, {"ItemDesc", i.desc}, {"AverageCost", i.cost},
                        {"ItemStatus", 0}, {"Packing", 1}};
        // An empty supplier or generic and a unit of 0 stand for none. Such a column is left out
        // of the row, so that the item does not carry an empty text or 0 that reads as an id. A004
        // gets a unit but neither supplier nor generic.
        if (*i.supplier)
            row.insert("SupplierID", i.supplier);
        if (i.unit)
            row.insert("UnitOfMeasureID", i.unit);
        if (*i.generic)
            row.insert("GenericID", i.generic);
        insertRow(db, "tbInvMaster", row);
    }
    // One row for each item a location keeps. The laboratory has none, and the transfer to it
    // accordingly has no incoming line in postStock. OnHand starts at 0 here, since the quantities
    // come from the movements posted afterwards.
    struct Kept { const char *location, *item; int status; double priceIn, priceOut; };
    for (const Kept &k : {Kept{Warehouse, "A001", 0, 5, 4}, Kept{Warehouse, "A002", 0, 2, 1.5},
                          Kept{Warehouse, "A003", 0, 15, 12}, Kept{Warehouse, "A004", 0, 6, 5},
                          Kept{Warehouse, "A005", 1, 40, 35}, Kept{MainPharmacy, "A001", 0, 6, 5},
                          Kept{MainPharmacy, "A002", 0, 3, 2}, Kept{Warehouse, LongItemId, 0, 9, 8},
                          Kept{Dispensary, LongItemId, 0, 9.5, 8.5}})
        insertRow(db, "tbInvent", {{"LocationID", k.location}, {"ItemID", k.item}, {"OnHand", 0},
                                   {"ItemStatus", k.status}, {"SellingPriceIn", k.priceIn},
                                   {"SellingPriceOut", k.priceOut}});
}

void postStock(inv::Db &db)
{
    namespace mv = inv::movement;
    struct Line { const char *location, *item; inv::MovementCode code; double quantity; const char *when, *ref; };
    // The lines stand in time order and are posted in that order, since each balance builds on the
    // one before it for the same location and item. A new line belongs at its date, or the
    // balances listed in the header no longer hold. A transfer between two stock-keeping locations
    // takes two lines: WD-0001 takes 20 of A001 out of the warehouse and brings 20 into the main
    // pharmacy at the same minute.
    const Line lines[] = {
        {Warehouse, "A005", mv::Count, 3, "2024-01-05 08:00", "CNT-1"},
        {Warehouse, "A004", mv::Count, 12, "2024-01-10 08:00", "CNT-1"},
        {Warehouse, "A001", mv::Count, 170, "2024-01-15 08:00", "CNT-1"},
        {Warehouse, "A001", mv::SalePH, 7, "2024-01-31 23:58", "PH-1"},
        {Warehouse, "A001", mv::Receipt, 30, "2024-01-31 23:59", "RR-7"},
        {Warehouse, "A001", mv::Receipt, 10, "2024-02-01 00:00", "RR-1"},
        {Warehouse, "A002", mv::Receipt, 12, "2024-02-01 00:00", "RR-1"},
        {Warehouse, "A001", mv::TransferIn, 10, "2024-02-03 08:00", "RT-1"},
        {Warehouse, "A001", mv::CreditPC, 3, "2024-02-05 08:00", "PC-1"},
        {Warehouse, "A001", mv::CreditCC, 1, "2024-02-06 08:00", "CC-1"},
        {MainPharmacy, "A002", mv::Receipt, 70, "2024-02-10 08:00", "RR-8"},
        {Warehouse, "A003", mv::Receipt, 6, "2024-02-10 09:00", "RR-3"},
        {Warehouse, "A001", mv::Withdrawal, 20, "2024-02-10 10:00", "WD-0001"},
        {MainPharmacy, "A001", mv::TransferIn, 20, "2024-02-10 10:00", "WD-0001"},
        {Warehouse, "A001", mv::Withdrawal, 2, "2024-02-11 07:00", "WD-0001"},
        {MainPharmacy, "A001", mv::TransferIn, 2, "2024-02-11 07:00", "WD-0001"},
        {Warehouse, "A001", mv::ReturnToSupplier, 4, "2024-02-11 08:00", "RS-1"},
        {Warehouse, "A001", mv::SalePH, 10, "2024-02-12 08:00", "PH-2"},
        {MainPharmacy, "A002", mv::Withdrawal, 5, "2024-02-12 08:00", "WD-0001"},
        {Warehouse, "A002", mv::TransferIn, 5, "2024-02-12 08:00", "WD-0001"},
        {Warehouse, "A002", mv::SalePH, 52, "2024-02-14 08:00", "PH-3"},
        {MainPharmacy, "A001", mv::SalePH, 7, "2024-02-15 08:00", "PH-4"},
        {Warehouse, "A004", mv::Receipt, 5, "2024-02-15 09:00", "RR-5"},
        {Warehouse, "A003", mv::Withdrawal, 2, "2024-02-16 09:00", "WD-0002"},
        {Warehouse, "A001", mv::Count, 180, "2024-02-20 08:00", "CNT-2"},
        {Warehouse, LongItemId, mv::ReturnToSupplier, 4, "2024-02-20 09:00", "RS-2"},
        {Warehouse, "A001", mv::CreditMemo, 5, "2024-02-25 08:00", "CM-1"},
        {Warehouse, "A001", mv::SaleCS, 5, "2024-02-29 23:59", "CS-1"},
        {Warehouse, "A002", mv::Receipt, 30, "2024-02-29 23:59", "RR-2"},
        {Warehouse, "A001", mv::SalePH, 100, "2024-03-01 00:00", "PH-5"},
        {Warehouse, "A001", mv::Receipt, 50, "2024-03-01 00:00", "RR-6"},
        {Warehouse, "A001", mv::Withdrawal, 10, "2024-03-01 00:00", "WD-0003"},
        {MainPharmacy, "A001", mv::TransferIn, 10, "2024-03-01 00:00", "WD-0003"},
    };
    inv::runInTransaction(db, [&] {
        for (const Line &l : lines) {
            inv::StockMovement m;
            m.locationId = QString::fromLatin1(l.location);
            m.itemId = QString::fromLatin1(l.item);
            m.code = l.code;
            m.quantity = l.quantity;
            m.transDate = at(l.when);
            m.refNum = QString::fromLatin1(l.ref);
            m.userId = QStringLiteral("U1");
            // A code with sign 0 neither adds nor takes away: its quantity is the counted balance
            // itself. The A001 count of 180 on 02/20 follows a balance of 181 and sets it to 180,
            // where adding it would give 361.
            if (l.code.sign == 0)
                inv::postRecordedBalance(db, m);
            else
                inv::postMovement(db, m);
        }
    });
}

// Headers and details are tied by record number alone. The RR number would not do, as the pending
// receipt carries "New" in its place.
void seedReceipts(inv::Db &db)
{
    struct Receipt { int record; const char *rr, *location, *supplier, *when, *invoice; int type; const char *status; };
    const Receipt receipts[] = {
        {1, "RR-1", Warehouse, "1", "2024-02-01 00:00", "INV-A", 1, "P"},
        {2, "RR-2", Warehouse, "2", "2024-02-29 23:59", "INV-B", 6, "P"},
        {3, "RR-3", Warehouse, "3", "2024-02-10 09:00", "INV-C", 3, "P"},
        {4, "New", Warehouse, "1", "2024-02-20 08:00", "INV-E", 1, ""},  // pending
        {5, "RR-5", Warehouse, "1", "2024-02-15 09:00", "INV-D", 1, "P"},
        {6, "RR-6", Warehouse, "1", "2024-03-01 00:00", "INV-F", 1, "P"},
        {7, "RR-7", Warehouse, "1", "2024-01-31 23:59", "INV-G", 1, "P"},
        {8, "RR-8", MainPharmacy, "2", "2024-02-10 08:00", "INV-H", 1, "P"},
    };
    for (const Receipt &r : receipts) {
        QVariantMap row{{"RecordNumber", r.record}, {"SummaryCode", "PU"}, {"RRNumber", r.rr},
                        {"LocationID", r.location}, {"SupplierID", r.supplier}, {"TransDate", at(r.when)},
                        {"TransNum", r.invoice}, {"InvoiceDate", at(r.when).date()}, {"PONumber", "PO-1"},
                        {"PU_ID", r.type}};
        // A pending receipt is one whose Status is left out; the others hold "P". Record 4 is the
        // only such row, and postStock has no receipt movement for its 100 pieces.
        if (*r.status)
            row.insert("Status", r.status);
        insertRow(db, "tbInvRRHeader", row);
    }
    struct Line {
        int record;
        const char *item;
        double quantity, listCost, discount, deal1, deal2, vat;
        const char *vatInclusive;
        double netCost, total;
    };
    const Line lines[] = {
        {1, "A001", 10, 5, 10, 0, 0, 12, "N", 5.04, 50.4},
        {1, "A002", 12, 2, 0, 10, 2, 0, "N", 20.0 / 12, 20},
        {2, "A002", 30, 1, 0, 0, 0, 0, "N", 1, 30},
        {3, "A003", 6, 10, 0, 0, 0, 12, "Y", 10, 60},
        {4, "A001", 100, 10, 0, 0, 0, 0, "N", 10, 1000},
        {5, "A004", 5, 4, 0, 0, 0, 12, "N", 4.48, 22.4},
        {6, "A001", 50, 10, 0, 0, 0, 0, "N", 10, 500},
        {7, "A001", 30, 10, 0, 0, 0, 0, "N", 10, 300},
        {8, "A002", 70, 1, 0, 0, 0, 0, "N", 1, 70},
    };
    int lineNumber = 0;
    for (const Line &l : lines)
        insertRow(db, "tbInvRRDetails",
                  {{"LineNumber", ++lineNumber}, {"RecordNumber", l.record}, {"ItemID", l.item},
                   {"Quantity", l.quantity}, {"ListCost", l.listCost}, {"Discount", l.discount},
                   {"Deal1", l.deal1}, {"Deal2", l.deal2}, {"VAT", l.vat}, {"VatInclusive", l.vatInclusive},
                   {"Packing", 1}, {"NetCost", l.netCost}, {"TotalNetCost", l.total}, {"LotNumber", "L1"}});
}

void seedTransfers(inv::Db &db)
{
    // Records 1, 3 and 6 share the number WD-0001, so a transfer is identified by its record and
    // not by its number. Records 1 and 6 even agree in source and target; the correction flag and
    // the time tell them apart.
    struct Transfer { int record; const char *number, *source, *target, *when; const char *status; int correction; };
    for (const Transfer &t : {Transfer{1, "WD-0001", Warehouse, MainPharmacy, "2024-02-10 10:00", "P", 0},
                              Transfer{2, "WD-0002", Warehouse, Laboratory, "2024-02-16 09:00", "P", 0},
                              Transfer{3, "WD-0001", MainPharmacy, Warehouse, "2024-02-12 08:00", "P", 0},
                              Transfer{4, "WD-0003", Warehouse, MainPharmacy, "2024-03-01 00:00", "P", 0},
                              Transfer{5, "WD-0004", Warehouse, MainPharmacy, "2024-02-20 08:00", "", 0},
                              Transfer{6, "WD-0001", Warehouse, MainPharmacy, "2024-02-11 07:00", "P", 1}}) {
        QVariantMap row{{"RecordNumber", t.record}, {"TransNum", t.number}, {"LocationID", t.source},
                        {"TargetLocationID", t.target}, {"TransDate", at(t.when)}, {"CorrectionEntry", t.correction}};
        if (*t.status)
            row.insert("Status", t.status);
        insertRow(db, "tbInvWithdrawHeader", row);
    }
    // The cost repeats the item's AverageCost from seedMasterData, 2.5 for A001, 10 for A003 and 1
    // for A002, and has to follow it.
    struct Line { int record; const char *item; double quantity, cost; const char *retail; };
    int lineNumber = 0;
    for (const Line &l : {Line{1, "A001", 20, 2.5, "Y"}, Line{2, "A003", 2, 10, "N"}, Line{3, "A002", 5, 1, "N"},
                          Line{4, "A001", 10, 2.5, "Y"}, Line{5, "A002", 3, 1, "N"}, Line{6, "A001", 2, 2.5, "Y"}})
        insertRow(db, "tbInvWithdrawDetails", {{"LineNumber", ++lineNumber}, {"RecordNumber", l.record},
                                               {"ItemID", l.item}, {"Quantity", l.quantity},
                                               {"UnitCost", l.cost}, {"ForRetail", l.retail}});
}

void seedPriceChanges(inv::Db &db)
{
    // Kind "B" changes both prices, "I" the in-patient price and "O" the out-patient price; the
    // side left alone holds zeros. In the first row an average of 2.50 with a markup of 100% gives
    // 5.00, and with 60% gives 4.00. Inserting these rows leaves tbInvent as it is: A001 stays at
    // 5.00 / 4.00 there although its March row goes on to 9.00 / 8.00.
    struct Change {
        const char *location, *item, *kind, *when;
        double average, markupIn, markupOut, oldIn, newIn, oldOut, newOut;
    };
    for (const Change &c : {Change{Warehouse, "A001", "B", "2024-02-01 00:00", 2.5, 100, 60, 4.5, 5, 3.5, 4},
                            Change{Warehouse, "A002", "I", "2024-02-29 23:59", 1, 100, 0, 2.2, 2, 0, 0},
                            Change{Warehouse, "A003", "O", "2024-02-14 08:00", 10, 0, 20, 0, 0, 11, 12},
                            Change{Warehouse, "A001", "B", "2024-03-01 00:00", 2.5, 100, 60, 5, 9, 4, 8},
                            Change{Warehouse, "A004", "B", "2024-01-31 23:59", 4, 50, 25, 5, 6, 4, 5},
                            Change{MainPharmacy, "A001", "B", "2024-02-10 08:00", 2.5, 140, 100, 5, 6, 4, 5}})
        insertRow(db, "tbInvChangePrice",
                  {{"LocationID", c.location}, {"ItemID", c.item}, {"PriceKind", c.kind}, {"ChangeDate", at(c.when)},
                   {"UserID", "U1"}, {"Source", "M"}, {"AverageCost", c.average}, {"MarkupIn", c.markupIn},
                   {"MarkupOut", c.markupOut}, {"OldPriceIn", c.oldIn}, {"NewPriceIn", c.newIn},
                   {"OldPriceOut", c.oldOut}, {"NewPriceOut", c.newOut}});
}

}  // namespace

bool seed(inv::Db &db)
{
    seedMasterData(db);
    postStock(db);
    seedReceipts(db);
    seedTransfers(db);
    seedPriceChanges(db);
    // A failed sign-in returns with the rows already inserted, but before the rights and
    // modInventory values below are set.
    if (!signedin::signInTestUser(db))
        return false;
    commandrights::hold({"isMILByLoc", "isPrintPC", "isPSL", "isPrintMRIS"});
    // These values are shared state and stay set after the return, so a later test in the same
    // process sees them until something assigns them again.
    modInventory::InventoryTypeAccess = QStringLiteral("A");
    modInventory::DefaultLocation = QString::fromLatin1(Warehouse);
    modInventory::HospitalName = QStringLiteral("GENERAL HOSPITAL");
    modInventory::HospitalAddress = QStringLiteral("1 MAIN STREET");
    return true;
}

}  // namespace figuresfixture
