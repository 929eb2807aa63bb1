/*
 * Fills the purchasing tables with one fixed scenario of items, requisitions, orders and a
 * receipt. The local helpers write the repeated rows, and seed calls them so that locations,
 * suppliers and generics come before the items, and requisitions before the orders that name them.
 * The rows are tied by numbers written out by hand: an order line points to its requisition line
 * by RIVRecordNumber and RIVSequenceNumber, and the receipt line to its order line by
 * PORecordNumber and POSequenceNumber. Renumbering a line therefore means changing the rows that
 * point to it.
 */
#include "common/requisitionseed.h"

#include "common/testdb.h"

namespace requisitionseed {

namespace {

// Writes the master row and, when `held`, a zero balance at "10". The generic's ID also serves as
// the GLCode, so both are empty for plain items.
void item(inv::Db &db, const QString &id, const QString &name, const QString &generic, const QString &supplier,
          int packing, bool held = true)
{
    testdb::insertRow(db, QStringLiteral("tbInvMaster"),
                      {{"ItemID", id}, {"ItemName", name}, {"GenericID", generic}, {"SupplierID", supplier},
                       {"Packing", packing}, {"GLCode", generic}});
    if (held)
        testdb::insertRow(db, QStringLiteral("tbInvent"), {{"LocationID", "10"}, {"ItemID", id}, {"OnHand", 0}, {"ADSStock", 0}});
}

void requisition(inv::Db &db, int rec, const QString &number, const QDateTime &date, bool emergency)
{
    testdb::insertRow(db, QStringLiteral("tbInvRIVHeader"),
                      {{"RecordNumber", rec}, {"RIVNumber", number}, {"RIVDate", date}, {"LocationID", "10"},
                       {"isEP", emergency ? 1 : 0}, {"Requisitioner", "E1"}});
}

// For a generic line, `id` is a generic's ID and not an item's, as with "G1" in RIV-001. The unit
// cost is the same 12.5 on each line, so amounts differ only by quantity and packing.
void line(inv::Db &db, int rec, int seq, const QString &id, const QString &description, double qty, int packing,
          bool generic = false)
{
    testdb::insertRow(db, QStringLiteral("tbInvRIVDetails"),
                      {{"RecordNumber", rec}, {"SequenceNumber", seq}, {"ItemID", id}, {"Description", description},
                       {"Generic", generic ? 1 : 0}, {"Qty", qty}, {"Packing", packing}, {"UnitCost", 12.5}});
}

}  // namespace

// The IDs and record numbers are fixed, so a second call on the same database would write the same
// keys again.
void seed(inv::Db &db)
{
    db.exec(QStringLiteral("INSERT INTO tbInvLocation (LocationID, Location, Status, IsWareHouse, isDispensingArea) "
                           "VALUES ('10', 'PHARMACY', 'A', 1, 0), ('11', 'WARD', 'A', 1, 1)"));
    db.exec(QStringLiteral("INSERT INTO tbInvSupplier (SupplierID, SupplierName, Status) "
                           "VALUES ('S1', 'ALPHA SUPPLY', 'A'), ('S2', 'BETA TRADING', 'A')"));
    db.exec(QStringLiteral("INSERT INTO tbforGeneric (GenericID, GenericName) "
                           "VALUES ('G1', 'PARACETAMOL'), ('G2', 'AMOXICILLIN'), ('G3', 'CEFALEXIN')"));
    item(db, "PLAIN1", "GAUZE PAD", "", "S1", 10);
    item(db, "PLAIN2", "COTTON ROLL", "", "S1", 10);
    item(db, "B1A", "BIOGESIC 500MG", "G1", "S1", 10);
    item(db, "B1B", "CALPOL 250MG", "G1", "S1", 20);
    item(db, "B1C", "TEMPRA 500MG", "G1", "S2", 10);
    item(db, "B2A", "AMOXIL 500MG", "G2", "S1", 10);
    // `held` is false: B3 gets its master row but no tbInvent row, which is what leaves G3 without
    // a brand at "10".
    item(db, "B3", "KEFLEX 500MG", "G3", "S1", 10, false);
    item(db, "OTH", "SYRINGE 5ML", "", "S2", 100);

    // The dates follow the day of the run, so "today" and "yesterday" stay true whenever the tests
    // run. The clock time is fixed at nine, which may still lie ahead in an early run.
    const QDateTime today(QDate::currentDate(), QTime(9, 0));
    requisition(db, 1, "RIV-001", today, false);
    line(db, 1, 1, "PLAIN1", "GAUZE PAD", 5, 10);
    line(db, 1, 2, "B1A", "BIOGESIC 500MG", 4, 10);
    line(db, 1, 3, "B1B", "CALPOL 250MG", 2, 20);
    line(db, 1, 4, "B2A", "AMOXIL 500MG", 3, 10);
    line(db, 1, 5, "G1", "PARACETAMOL", 6, 10, true);
    line(db, 1, 6, "B3", "KEFLEX 500MG", 1, 10);
    line(db, 1, 7, "PLAIN2", "COTTON ROLL", 2, 10);
    line(db, 1, 8, "OTH", "SYRINGE 5ML", 7, 100);

    requisition(db, 2, "RIV-002", today, true);
    line(db, 2, 1, "PLAIN1", "GAUZE PAD", 1, 10);
    line(db, 2, 2, "B1C", "TEMPRA 500MG", 3, 10);

    requisition(db, 3, "RIV-003", today.addDays(-1), false);
    line(db, 3, 1, "PLAIN1", "GAUZE PAD", 1, 10);

    // The dates are bound in the order of the question marks: PO-001 gets today, PO-002 yesterday,
    // the same days as the requisitions they order from.
    db.exec(QStringLiteral("INSERT INTO tbInvPOHeader (RecordNumber, PONumber, SupplierID, OrderDate, LocationID) "
                           "VALUES (1, 'PO-001', 'S1', ?, '10'), (2, 'PO-002', 'S1', ?, '10')"),
            {today, today.addDays(-1)});
    testdb::insertRow(db, QStringLiteral("tbInvPODetails"),
                      {{"RecordNumber", 1}, {"SequenceNumber", 1}, {"PONumber", "PO-001"}, {"ItemID", "PLAIN2"},
                       {"Quantity", 2}, {"Packing", 10}, {"RIVRecordNumber", 1}, {"RIVSequenceNumber", 7},
                       {"OrderStatus", "U"}, {"LocationID", "10"}});
    // Orders the 1 pack that RIV-003 asks for, again the full quantity.
    testdb::insertRow(db, QStringLiteral("tbInvPODetails"),
                      {{"RecordNumber", 2}, {"SequenceNumber", 1}, {"PONumber", "PO-002"}, {"ItemID", "PLAIN1"},
                       {"Quantity", 1}, {"Packing", 10}, {"RIVRecordNumber", 3}, {"RIVSequenceNumber", 1},
                       {"OrderStatus", "P"}, {"LocationID", "10"}});
    testdb::insertRow(db, QStringLiteral("tbInvRRHeader"),
                      {{"RecordNumber", 1}, {"RRNumber", "RR-002"}, {"PONumber", "PO-002"}, {"PORecordNumber", 2}});
    testdb::insertRow(db, QStringLiteral("tbInvRRDetails"),
                      {{"RecordNumber", 1}, {"ItemID", "PLAIN1"}, {"PORecordNumber", 2}, {"POSequenceNumber", 1},
                       {"PONumber", "PO-002"}});
}

}  // namespace requisitionseed
