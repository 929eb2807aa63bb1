/*
 * Seeds a small hospital for report tests, signs a user in and sets the names and location the
 * reports run under. signInWithHospital does this in one call, using seedFormulary for the drug
 * classes and cardLine for the stock movements. endReportTest undoes the report hooks and the
 * sign-in afterwards. The quantities and dates are chosen so that a wrong period, location or
 * movement code changes a total.
 */
#include "common/reportsfixture.h"

#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/commandrights.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "reports/reportdialog.h"

namespace reportsfixture {

// The node keys carry the tree: 1.1 places G1 under the class with key 1, and 2.1 places G2 under
// key 2. Each node's Node_ID is the GenericID it stands for.
void seedFormulary(inv::Db &db)
{
    using testdb::insertRow;
    insertRow(db, "tbforClassification", {{"ClassificationID", "C1"}, {"Node_Key", "1"}, {"ClassificationName", "ANTI-INFECTIVES"}});
    insertRow(db, "tbforClassification", {{"ClassificationID", "C2"}, {"Node_Key", "2"}, {"ClassificationName", "ANALGESICS"}});
    insertRow(db, "tbforGeneric", {{"GenericID", "G1"}, {"GenericName", "AMOXICILLIN"}});
    insertRow(db, "tbforGeneric", {{"GenericID", "G2"}, {"GenericName", "PARACETAMOL"}});
    insertRow(db, "tbForNodes", {{"Node_ID", "G1"}, {"Node_Type", 2}, {"Node_Key", "1.1"}});
    insertRow(db, "tbForNodes", {{"Node_ID", "G2"}, {"Node_Type", 2}, {"Node_Key", "2.1"}});
}

namespace {

void seedReportsHospital(inv::Db &db)
{
    using testdb::insertRow;
    struct Loc { const char *id, *name; int warehouse, dispensing, special; };
    // Going by the flags, the location named Warehouse is a dispensing area and not IsWareHouse,
    // while the pharmacies are the reverse; Laboratory is both. Only the emergency and operating
    // rooms are consolidated areas.
    for (const Loc &l : {Loc{Warehouse, WarehouseName, 0, 1, 0}, Loc{MainPharmacy, MainPharmacyName, 1, 0, 0},
                         Loc{EmergencyRoom, "EMERGENCY ROOM PHARMACY", 1, 0, 1},
                         Loc{OperatingRoom, "OPERATING ROOM", 1, 0, 1}, Loc{Laboratory, LaboratoryName, 1, 1, 0}})
        insertRow(db, "tbInvLocation", {{"LocationID", l.id}, {"Location", l.name}, {"Status", "A"},
                                        {"IsWareHouse", l.warehouse}, {"isDispensingArea", l.dispensing},
                                        {"ConsolidatedArea", l.special}});
    for (const auto &[id, name] : {std::pair{"1", "ALPHA DRUG"}, std::pair{"2", "BETA PHARMA"}, std::pair{"3", "GAMMA MEDICAL"}})
        insertRow(db, "tbInvSupplier", {{"SupplierID", id}, {"SupplierName", name}, {"Status", "A"}});
    for (const auto &[id, name] : {std::pair{1, "CAP"}, std::pair{2, "TAB"}, std::pair{3, "PC"}})
        insertRow(db, "tbInvUnitOfMeasure", {{"UnitOfMeasureID", id}, {"UnitOfMeasure", name}, {"Status", "A"}});
    seedFormulary(db);

    struct Item { const char *id, *name, *desc, *supplier; int unit; const char *generic; double cost; };
    // GAUZE and OLD SYRUP have no generic, so they belong to no formulary class.
    for (const Item &i : {Item{"A001", "AMOXICILLIN", "500MG CAP", "1", 1, "G1", 2.5},
                          Item{"A002", "PARACETAMOL", "500MG TAB", "2", 2, "G2", 1.0},
                          Item{"A003", "GAUZE", "4X4", "1", 3, "", 10.0},
                          Item{"A004", "OLD SYRUP", "60ML", "2", 2, "", 30.0}}) {
        // PARACETAMOL's master status was never set: Null counts active.
        QVariantMap row{{"ItemID", i.id}, {"ItemName", i.name}, {"ItemDesc", i.desc}, {"SupplierID", i.supplier},
                        {"UnitOfMeasureID", i.unit}, {"AverageCost", i.cost},
                        {"ItemStatus", QString::fromLatin1(i.id) == "A002" ? QVariant() : QVariant(0)}};
        // Without a generic the column is left out of the insert, rather than stored as an empty
        // text.
        if (*i.generic)
            row.insert("GenericID", i.generic);
        insertRow(db, "tbInvMaster", row);
    }
    // A status of -1 is stored Null (never set: active), as at the
    // warehouse's GAUZE.
    struct Stock { const char *location, *item; double onHand; int status; double priceIn, priceOut; };
    // The Warehouse rows cover the stock cases: positive (100), negative (-5), zero, and an item
    // with status 1 that still has 7 on hand. Laboratory gets no stock at all, and the same item
    // has different prices at different locations.
    for (const Stock &s : {Stock{Warehouse, "A001", 100, 0, 5, 4}, Stock{Warehouse, "A002", -5, 0, 2, 1.5},
                           Stock{Warehouse, "A003", 0, -1, 15, 12}, Stock{Warehouse, "A004", 7, 1, 40, 35},
                           Stock{MainPharmacy, "A001", 40, 0, 6, 5}, Stock{MainPharmacy, "A002", 30, 0, 3, 2},
                           Stock{EmergencyRoom, "A001", 10, 0, 6, 5}, Stock{EmergencyRoom, "A002", 4, 0, 3, 2},
                           Stock{OperatingRoom, "A001", 6, 0, 6, 5}, Stock{OperatingRoom, "A003", 2, 0, 16, 13}})
        insertRow(db, "tbInvent", {{"LocationID", s.location}, {"ItemID", s.item}, {"OnHand", s.onHand},
                                   {"ItemStatus", s.status < 0 ? QVariant() : QVariant(s.status)}, {"SellingPriceIn", s.priceIn},
                                   {"SellingPriceOut", s.priceOut}});

    // February 2024 and its neighbours.
    cardLine(db, Warehouse, "A001", "PH", 50, "2024-01-31 23:59:00");
    // Exactly the first moment of February, so it counts, while the 50 a minute earlier does not.
    cardLine(db, Warehouse, "A001", "PH", 10, "2024-02-01 00:00:00");
    cardLine(db, Warehouse, "A001", "WD", 20, "2024-02-10 09:00:00");
    cardLine(db, Warehouse, "A001", "PC", 3, "2024-02-15 10:00:00");
    cardLine(db, Warehouse, "A001", "CC", 1, "2024-02-20 10:00:00");
    // The last minute of the leap day: a period ending on the 28th, or at midnight as the 29th
    // begins, would miss these 5.
    cardLine(db, Warehouse, "A001", "CS", 5, "2024-02-29 23:59:00");
    // Large enough to stand out: the other February lines of A001 here add up to 10 + 20 + 3 + 1 +
    // 5 = 39, and with this one to 539.
    cardLine(db, Warehouse, "A001", "PU", 500, "2024-02-12 08:00:00");
    // The first moment of March, just outside; an end bound that includes it adds 100.
    cardLine(db, Warehouse, "A001", "PH", 100, "2024-03-01 00:00:00");
    cardLine(db, Warehouse, "A002", "AD", 5, "2024-02-05 08:00:00");
    cardLine(db, Warehouse, "A004", "PH", 2, "2024-02-05 08:00:00");
    // The same month at other locations, in small quantities, so that a report mixing locations
    // shows a different sum.
    cardLine(db, MainPharmacy, "A001", "PH", 7, "2024-02-07 08:00:00");
    cardLine(db, EmergencyRoom, "A001", "WD", 2, "2024-02-08 08:00:00");
    cardLine(db, OperatingRoom, "A001", "CS", 3, "2024-02-09 08:00:00");
    cardLine(db, OperatingRoom, "A003", "PH", 1, "2024-02-09 08:00:00");
}

}  // namespace

// The time must be written as yyyy-MM-dd HH:mm:ss; any other form parses to an invalid date. Only
// the stock card line is added, and the item's OnHand stays as seeded.
void cardLine(inv::Db &db, const char *location, const char *item, const char *code, double quantity,
              const char *when)
{
    testdb::insertRow(db, "tbInvStockCard", {{"LocationID", location}, {"ItemID", item}, {"SummaryCode", code},
                                             {"Quantity", quantity},
                                             {"TransDate", QDateTime::fromString(QString::fromLatin1(when), "yyyy-MM-dd HH:mm:ss")}});
}

bool signInWithHospital(inv::Db &db)
{
    seedReportsHospital(db);
    // On failure the hospital rows are already in the database, but the rights and settings below
    // are not set.
    if (!signedin::signInTestUser(db))
        return false;
    commandrights::hold({"isMILByLoc", "isPrintPC"});
    modInventory::InventoryTypeAccess = QStringLiteral("A");
    // Makes Warehouse the workstation's location, the one with the most varied stock and
    // movements.
    modInventory::DefaultLocation = QString::fromLatin1(Warehouse);
    modInventory::HospitalName = QStringLiteral("GENERAL HOSPITAL");
    modInventory::HospitalAddress = QStringLiteral("1 MAIN STREET");
    return true;
}

void endReportTest()
{
    // Empty functions remove the viewer opener and the clock a test may have installed, so neither
    // reaches the next test.
    reports::setViewerOpener({});
    reports::setClock({});
    // Releases the current report before the sign-out, while the session it was opened under still
    // exists.
    modInventory::ReleaseCurrentReport();
    signedin::signOut();
}

}  // namespace reportsfixture
