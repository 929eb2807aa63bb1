/*
 * Fills a database with the locations, items, stock, requests and transfer documents that tests
 * refer to by fixed numbers. The seeds build on each other and must run in order: seed, then
 * seedEntry, which changes locations and stocks items of the first, then seedPosting, which
 * changes stock rows of the second. Documents are written straight into their tables, so the
 * posted ones move no stock. signIn sets up the user and the program's globals instead of
 * documents.
 */
#include "common/transferfixture.h"

#include "app/modInventory.h"
#include "platform/db/stockmovement.h"
#include "platform/db/transaction.h"
#include "common/commandrights.h"
#include "common/signedin.h"
#include "common/stockcards.h"
#include "common/testdb.h"

namespace transferfixture {

// Without a date the document is dated 12 December 2026 at 10 hours and as many minutes as its
// record number: record 3 gets 10:03. A number above 59 would make no valid time and needs a date
// of its own. An unposted document gets a NULL status.
void header(inv::Db &db, int record, const QString &source, const QString &target, const QString &number,
            const QList<Line> &lines, bool posted, const QDateTime &date, bool correction)
{
    testdb::insertRow(db, "tbInvWithdrawHeader",
                      {{"RecordNumber", record}, {"LocationID", source}, {"TargetLocationID", target}, {"TransNum", number},
                       {"TransDate", date.isValid() ? date : QDateTime(QDate(2026, 12, 12), QTime(10, record))},
                       {"CorrectionEntry", correction ? 1 : 0}, {"Status", posted ? QVariant("P") : QVariant()}});
    for (const Line &l : lines)
        testdb::insertRow(db, "tbInvWithdrawDetails",
                          {{"RecordNumber", record}, {"ItemID", l.item}, {"Quantity", l.quantity}, {"UnitCost", l.unitCost},
                           {"ForRetail", "N"}, {"isADS", 0}, {"isTrans", 0}});
}

void seed(inv::Db &db)
{
    const QList<QStringList> locations{{"10", "PHARMACY", "D"}, {"11", "CSR STORE", "S"}, {"12", "OR COMPLEX", "D"},
                                       {"20", "WARD 3", "W"},   {"21", "EMERGENCY ROOM", "W"}};
    for (const QStringList &l : locations)
        testdb::insertRow(db, "tbInvLocation", {{"LocationID", l[0]}, {"Location", l[1]}, {"InventoryType", l[2]}});
    const QList<QStringList> items{{"A1", "AMOXICILLIN", "500MG CAP"}, {"B2", "PARACETAMOL", "500MG TAB"}, {"C3", "GAUZE PAD", "4X4"}};
    for (const QStringList &i : items)
        testdb::insertRow(db, "tbInvMaster", {{"ItemID", i[0]}, {"ItemName", i[1]}, {"ItemDesc", i[2]}, {"Packing", 1}});

    // Unposted documents, some incomplete by design: item Z9 of record 2 has no tbInvMaster row,
    // target 99 of record 5 has no tbInvLocation row, and record 7 has no lines.
    header(db, 1, "10", "20", "WD-0001", {{"A1", 10, 2.5}, {"B2", 4, 1.25}});
    header(db, 2, "10", "21", "WD-0002", {{"A1", 2, 2.5}, {"Z9", 3, 7}});
    header(db, 3, "11", "20", "CS-0001", {{"C3", 1, 100}});
    header(db, 4, "12", "20", "OR-0001", {{"A1", 1, 2.5}});
    header(db, 5, "10", "99", "WD-0003", {{"A1", 1, 2.5}});
    header(db, 7, "10", "20", "WD-0005", {});
    // The same conversion twice, once open and once posted; the empty string stands for a NULL
    // status.
    for (const char *status : {"", "P"})
        testdb::insertRow(db, "tbinvWDItemTransfer",
                          {{"RecordNumber", 1}, {"SourceItem", "A1"}, {"ReceivingItem", "A1P"}, {"LocationID", "10"},
                           {"TargetLocationID", "20"}, {"Quantity", 10}, {"UserID", "U1"},
                           {"Status", *status ? QVariant(QString::fromLatin1(status)) : QVariant()}});

    // Three posted documents share the number WD-0004, so the number alone does not pick one.
    // Record 8 is a correction from the same source to the same target: 10 of A1 less 4 leaves 6.
    // Record 9 comes from another source.
    header(db, 6, "10", "20", "WD-0004", {{"A1", 10, 2.5}, {"B2", 5, 1.25}}, true, QDateTime(QDate(2026, 12, 1), QTime(8, 30)));
    header(db, 8, "10", "20", "WD-0004", {{"A1", -4, 2.5}}, true, QDateTime(QDate(2026, 12, 2), QTime(9, 15)), true);
    header(db, 9, "11", "20", "WD-0004", {{"C3", 2, 100}}, true, QDateTime(QDate(2026, 12, 3), QTime(11, 0)));
    header(db, 10, "10", "21", "WD-0006", {{"C3", 3, 100}}, true, QDateTime(QDate(2026, 12, 5), QTime(14, 0)));
    header(db, 11, "10", "20", "WD-0007", {{"B2", 2, 1.25}}, true, QDateTime(QDate(2026, 12, 6), QTime(7, 45)));

    const auto request = [&db](const QString &number, const QString &from, const QString &to, const QDate &day,
                               const QVariant &status) {
        testdb::insertRow(db, "tbInvWithDrawRequest",
                          {{"DocumentNumber", number}, {"RequestDate", QDateTime(day, QTime(9, 0))}, {"LocationID", from},
                           {"TargetLocationID", to}, {"RequestedBy", "NURSE1"}, {"Remarks", "for " + number}, {"Status", status}});
    };
    // The dates fall as the numbers rise, so sorting by date and sorting by number give different
    // lists. An empty status is stored as NULL, so the first three are open and R-004 is posted.
    request("R-001", "10", "20", QDate(2026, 12, 10), {});
    request("R-002", "10", "21", QDate(2026, 12, 9), {});
    request("R-003", "12", "20", QDate(2026, 12, 8), {});
    request("R-004", "10", "20", QDate(2026, 12, 7), "P");
    // R-001 is the one request with lines, one for retail and one not.
    testdb::insertRow(db, "tbInvWithDrawRequestDetails",
                      {{"DocumentNumber", "R-001"}, {"LineNumber", 1}, {"ItemID", "A1"}, {"Quantity", 5}, {"UnitCost", 2.5}, {"ForRetail", "N"}});
    testdb::insertRow(db, "tbInvWithDrawRequestDetails",
                      {{"DocumentNumber", "R-001"}, {"LineNumber", 2}, {"ItemID", "B2"}, {"Quantity", 3}, {"UnitCost", 1.25}, {"ForRetail", "Y"}});
}

void seedEntry(inv::Db &db)
{
    // After the three texts come list cost, packing, average cost, on hand, the ADS flag and the
    // ADS stock: 1003 costs 80 by list and 100 on average, with 20 on hand and 6 in ADS stock.
    // Item 1002 has a packing of 0.
    const QList<QVariantList> items{{"1001", "CEFALEXIN", "500MG CAP", 10, 10, 3.5, 50, 0, 0},
                                    {"1002", "DEXTROSE", "5% 1L", 2, 0, 1.1, 8, 0, 0},
                                    {"1003", "HEPARIN", "5000IU", 80, 1, 100, 20, 1, 6}};
    for (const QVariantList &i : items) {
        testdb::insertRow(db, "tbInvMaster", {{"ItemID", i[0]}, {"ItemName", i[1]}, {"ItemDesc", i[2]}, {"ListCost", i[3]},
                                              {"Packing", i[4]}, {"AverageCost", i[5]}});
        testdb::insertRow(db, "tbInvent", {{"LocationID", "10"}, {"ItemID", i[0]}, {"OnHand", i[6]}, {"AverageCost", i[5]},
                                           {"isADSStock", i[7]}, {"ADSStock", i[8]}});
    }
    for (const auto &[item, onHand] : {std::pair{"A1", 30}, std::pair{"B2", 12}})
        testdb::insertRow(db, "tbInvent", {{"LocationID", "10"}, {"ItemID", item}, {"OnHand", onHand}});
    // Location 11 has no stock row for 1002 at this stage; seedPosting adds one.
    for (const char *item : {"1001", "1003"})
        testdb::insertRow(db, "tbInvent", {{"LocationID", "11"}, {"ItemID", item}, {"OnHand", 0}});
    // The locations must exist already, as an UPDATE that matches no row changes nothing and
    // reports no error.
    db.exec("UPDATE tbInvLocation SET IsWareHouse = 0, MarkUp = 25 WHERE LocationID = '11'");
    db.exec("UPDATE tbInvLocation SET isXantebPrice = 1 WHERE LocationID = '21'");
    // These lines leave the balances above as they are: location 10 still has 50 of item 1001.
    header(db, 12, "10", "11", "WD-0011", {{"1001", 5, 3.5}, {"1003", 2, 100}}, true, QDateTime(QDate(2026, 12, 9), QTime(8, 0)));
    header(db, 13, "10", "21", "WD-0012", {{"1002", 4, 1.1}}, true, QDateTime(QDate(2026, 12, 8), QTime(8, 0)));
}

void seedPosting(inv::Db &db)
{
    db.exec("UPDATE tbInvLocation SET isDispensingArea = 0 WHERE LocationID IN ('10', '12')");
    // The piece that 1001 converts to, linked by TransCode below. Its average cost is that of 1001
    // divided by its packing: 3.5 / 10 = 0.35.
    testdb::insertRow(db, "tbInvMaster", {{"ItemID", "1001P"}, {"ItemName", "CEFALEXIN"}, {"ItemDesc", "PIECE"},
                                          {"ListCost", 1}, {"Packing", 1}, {"AverageCost", 0.35}});
    db.exec("UPDATE tbInvent SET TransCode = '1001P', ADSStock = 0 WHERE LocationID = '10' AND ItemID = '1001'");
    // Clears the 6 that seedEntry gave 1003 without a card line. The receipt at the end brings
    // them back with one, so that balance and card agree.
    db.exec("UPDATE tbInvent SET ADSStock = 0 WHERE LocationID = '10'");
    testdb::insertRow(db, "tbInvMaster", {{"ItemID", "1004"}, {"ItemName", "GLOVES"}, {"ItemDesc", "LATEX M"},
                                          {"ListCost", 4}, {"Packing", 1}, {"AverageCost", 4.2}});
    testdb::insertRow(db, "tbInvent", {{"LocationID", "10"}, {"ItemID", "1004"}, {"OnHand", 0}, {"AverageCost", 4.2}});
    // openingBalance needs the stock row to exist, so the rows come first.
    for (const auto &[loc, item] : {std::pair{"11", "A1"}, {"11", "B2"}, {"11", "1002"}, {"11", "1001P"}, {"12", "A1"}, {"12", "B2"}})
        testdb::insertRow(db, "tbInvent", {{"LocationID", loc}, {"ItemID", item}, {"OnHand", 0}});
    // For location 10 these repeat the quantities seedEntry wrote, now recorded on the cards; only
    // 1004 goes from 0 to 40. The zero balances are recorded too.
    const QList<std::tuple<const char *, const char *, double>> balances{
        {"10", "A1", 30}, {"10", "B2", 12}, {"10", "1001", 50}, {"10", "1002", 8}, {"10", "1003", 20}, {"10", "1004", 40}, {"11", "A1", 5},
        {"11", "B2", 0}, {"11", "1001", 0}, {"11", "1001P", 0}, {"11", "1003", 0}, {"12", "A1", 1}, {"12", "B2", 0}};
    for (const auto &[loc, item, quantity] : balances)
        stockcards::openingBalance(db, loc, item, quantity);
    inv::runInTransaction(db, [&] {
        inv::StockMovement ads;
        ads.locationId = "10";
        ads.itemId = "1003";
        ads.code = inv::movement::Receipt;
        ads.quantity = 6;
        ads.adsStock = true;
        // A day back puts the receipt before any document that a test dates today.
        ads.transDate = QDateTime::currentDateTime().addDays(-1);
        inv::postMovement(db, ads);
    });
}

// Gives up before touching locations, rights or globals when the sign-in fails, so the caller must
// check the result.
bool signIn(inv::Db &db, const QString &access)
{
    if (!signedin::signInTestUser(db))
        return false;
    // U1 gets 10 and 11 but not 12, so the seeded documents from 12 belong to a location he does
    // not have.
    for (const char *loc : {"10", "11"})
        testdb::insertRow(db, "tbInvUserLocation", {{"UserID", "U1"}, {"LocationID", loc}});
    commandrights::hold({"isWD"});
    // These belong to the program and not to the database, so they keep their values when a test
    // moves on to a fresh database.
    modInventory::InventoryTypeAccess = access;
    modInventory::DefaultLocation = QStringLiteral("10");
    return true;
}

}  // namespace transferfixture
