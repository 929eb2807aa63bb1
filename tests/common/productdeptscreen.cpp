/*
 * Prepares a test of the per-location product screen: rows in the database, program-wide settings
 * in modInventory, then the opened screen. openScreen runs the steps in a fixed order, seeding
 * first, then the sign-in, then setUp, then the opening. A failed sign-in ends it before the
 * settings are touched. rowColours stands apart and reads back what the list shows.
 */
#include "common/productdeptscreen.h"

#include "app/modInventory.h"
#include "common/signedin.h"
#include "platform/kit/listgrid.h"

using namespace inv;

namespace productdeptscreen {

// Plain INSERTs with fixed keys, so this expects a database that does not hold these rows yet.
void seed(Db &db)
{
    db.exec(QStringLiteral("INSERT INTO tbInvSupplier (SupplierID, SupplierName, Status) VALUES "
                           "('0001', 'ZENITH PHARMA', 'A'), ('0002', 'MAKER & SONS', 'A')"));
    db.exec(QStringLiteral("INSERT INTO tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES (1, 'TABLET', 'A')"));
    db.exec(QStringLiteral("INSERT INTO tbInvClassification (ItemClassificationID, ItemClassificationName) VALUES "
                           "('C1', 'ANTIBIOTICS'), ('C2', 'ANALGESICS')"));
    // 20 and 30 are warehouses only, 40 and 50 dispensing areas only, 60 is both; 40 alone has
    // isXantebPrice set.
    db.exec(QStringLiteral("INSERT INTO tbInvLocation (LocationID, Location, Status, IsWareHouse, isDispensingArea, isXantebPrice) "
                           "VALUES ('20', 'PHARMACY', 'A', 1, 0, 0), ('30', 'WARD', 'A', 1, 0, 0), "
                           "('40', 'SUPPLY ROOM', 'A', 0, 1, 1), ('50', 'OFFICE', 'A', 0, 1, 0), ('60', 'CLINIC', 'A', 1, 1, 0)"));
    db.exec(QStringLiteral("INSERT INTO tbInvUserLocation (UserID, LocationID) VALUES ('U1', '20'), ('U1', '30'), ('U1', '40')"));
    // The rows differ on purpose-relevant points: 00003 has Null for every reference, 00003 and
    // 00005 have ItemStatus 1, and 00002's average cost is its list cost per piece (8 / 10 = 0.8).
    db.exec(QStringLiteral(
        "INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, SupplierID, ManufacturerID, UnitOfMeasureID, "
        "ItemClassificationID, Packing, ListCost, AverageCost, MarkupIn, MarkupOut, FixedPrice, FixedCharge, FixedEmp, "
        "barcode, ItemStatus) VALUES "
        "('00001', 'AMOXICILLIN', '500MG CAP', '0001', '0002', 1, 'C1', 100, 80, 0, 20, 30, 1.23456, 0, 0, '4800001', 0), "
        "('00002', 'PARACETAMOL', '500MG TAB', '0001', NULL, 1, 'C2', 10, 8, 0.8, 0, 0, 0, 0, 0, '4800002', 0), "
        "('00003', 'GAUZE PAD', '4X4', NULL, NULL, NULL, NULL, 1, 2.25, 2.25, 0, 0, 0, 0, 0, '', 1), "
        "('00004', 'BETADINE', '60ML', '0002', NULL, NULL, NULL, 1, 50, 50, 0, 0, 0, 0, 0, '', 0), "
        "('00005', 'CEFALEXIN', '250MG CAP', '0002', NULL, 1, 'C1', 1, 5, 5, 0, 0, 0, 0, 0, '', 1), "
        "('00006', 'ZINC SULFATE', '20MG TAB', '0002', NULL, 1, 'C1', 30, 1250, 1250, 15, 25, 10, 11, 12, '4800006', 0)"));
    // At 20, the prices of 00001 follow from the master's list cost and the markups (80 x 1.20 =
    // 96, 80 x 1.30 = 104), while those of 00002 do not (8 x 1.25 = 10, stored 9.5). 00002 and
    // 00005 are below their minimum stock of 10. 00004 and 00005 have a status here opposite to
    // the master's, and 00006 is kept at no location.
    db.exec(QStringLiteral(
        "INSERT INTO tbInvent (LocationID, ItemID, Markup_In, Markup_Out, SellingPriceIn, SellingPriceOut, ItemStatus, "
        "MinStockLevel, OnHand, WithVAT, isFloor, Floor, isCeiling, Ceiling, GLCode, isADSStock, ADSStock, isConvenience, "
        "CabinetID, ListCost) VALUES "
        "('20', '00001', 20, 30, 96, 104, 0, 10, 50, 0, 1, 5, 1, 50, 'GL1', 1, 3, 1, '2', 7), "
        "('20', '00002', 25, 50, 9.5, 9.9, NULL, 10, 2, 1, 0, 0, 0, 0, '', 0, 0, 0, '', NULL), "
        "('20', '00003', 0, 0, 0, 0, 0, 1, 5, 0, 0, 0, 0, 0, '', 0, 0, 0, '', NULL), "
        "('20', '00004', 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, '', NULL), "
        "('20', '00005', 0, 0, 0, 0, 0, 10, 1, 0, 0, 0, 0, 0, '', 0, 0, 0, '', NULL), "
        "('30', '00001', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, '', NULL)"));
    // Orders of 00001 on either side of a year end.
    db.exec(QStringLiteral("INSERT INTO tbInvPOHeader (RecordNumber, OrderDate) VALUES (1, '2024-12-15 00:00:00'), "
                           "(2, '2025-01-10 00:00:00')"));
    db.exec(QStringLiteral("INSERT INTO tbInvPODetails (RecordNumber, SequenceNumber, ItemID) VALUES (1, 1, '00001'), "
                           "(2, 1, '00001')"));
    db.exec(QStringLiteral("INSERT INTO tbInvCabinet (CabinetID, CabinetName, Status) VALUES "
                           "(1, 'SHELF A', 'A'), (2, 'DRAWER B', 'A'), (3, 'OLD SHELF', 'I')"));
}

void setUp(const QString &site)
{
    modInventory::InventoryTypeAccess = QStringLiteral("A");
    modInventory::DefaultLocation = QStringLiteral("20");
    modInventory::ClientName = site;
    modInventory::HospitalVAT = 12;
    modInventory::isListCost = false;
    UserRights &r = modInventory::Rights;
    // Sets these five rights only; the others keep the value they had before the call.
    r.isUpdateLocationTable = r.isLocationIPM = r.isLocationOPM = r.isLocationIPP = r.isLocationOPP = true;
}


bool openScreen(Db &db, Screen &s, const QString &site)
{
    seed(db);
    if (!signedin::signInTestUser(db))
        return false;
    // Comes after the sign-in, so these values stand over anything the sign-in put in the same
    // settings.
    setUp(site);
    return s.open(db);
}

QStringList rowColours(const ListGrid *grid, int row)
{
    QStringList colours;
    // Starts at column 0, so fixed columns count too. A uniformly yellow row gives the single
    // entry #ffffc0.
    for (int c = 0; c < grid->cols(); ++c)
        colours << grid->cellBackColor(row, c).name();
    colours.removeDuplicates();
    return colours;
}

}  // namespace productdeptscreen
