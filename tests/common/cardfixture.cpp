/*
 * Fills a test database with a few locations, items and one employee, then adds stock-card lines
 * one at a time. The lines use the ids that seeding inserts, so seeding comes first. Adding a line
 * writes the card alone: the on-hand quantities stay at the 0 they were seeded with, and a balance
 * is whatever the test passes.
 */
#include "common/cardfixture.h"

#include "common/testdb.h"

namespace cardfixture {

void seed(inv::Db &db)
{
    testdb::insertRow(db, "tbInvLocation", {{"LocationID", Loc}, {"Location", "PHARMACY"}, {"IsWareHouse", 0},
                                            {"isDispensingArea", 1}, {"InventoryType", ""}});
    testdb::insertRow(db, "tbInvLocation", {{"LocationID", OtherLoc}, {"Location", "CENTRAL SUPPLY"}, {"IsWareHouse", 1},
                                            {"isDispensingArea", 0}, {"InventoryType", ""}});
    const struct {
        QString id;
        const char *name;
        double cost;
    } items[] = {{Item, "PARACETAMOL", 2.5}, {OtherItem, "AMOXICILLIN", 4}, {Quiet, "GAUZE", 1.25}};
    // The list cost is one above the average cost, 3.5 for the item at 2.5, so a test can tell
    // which of the two was read.
    for (const auto &i : items) {
        testdb::insertRow(db, "tbInvMaster", {{"ItemID", i.id}, {"ItemName", i.name}, {"ItemDesc", "500MG"},
                                              {"AverageCost", i.cost}, {"ListCost", i.cost + 1}, {"Packing", 10}});
        testdb::insertRow(db, "tbInvent", {{"LocationID", Loc}, {"ItemID", i.id}, {"OnHand", 0}});
    }
    testdb::insertRow(db, "tbInvent", {{"LocationID", OtherLoc}, {"ItemID", Item}, {"OnHand", 0}});
    testdb::insertRow(db, "tbInvEmployee", {{"EmployeeID", Clerk}, {"LastName", "SANTOS"}, {"FirstName", "ANA"}});
}

void line(inv::Db &db, const Line &l)
{
    // Item type 'P' and the clerk are the same on every line. An empty account or target is passed
    // as a null value, not as empty text.
    db.exec(QStringLiteral("INSERT INTO tbInvStockCard (LocationID, ItemID, TransDate, Quantity, RefNum, ItemType, "
                           "SummaryCode, NetCost, UserID, Balance, Amount, AccountNo, isADS, TargetLocationID) "
                           "VALUES (?, ?, ?, ?, ?, 'P', ?, ?, ?, ?, ?, ?, ?, ?)"),
            {l.location, l.item, l.at, l.quantity, l.refNum, QString::fromLatin1(l.code), l.netCost, Clerk, l.balance,
             l.amount, l.account.isEmpty() ? QVariant() : QVariant(l.account), int(l.ads),
             l.target.isEmpty() ? QVariant() : QVariant(l.target)});
}

}  // namespace cardfixture
