/*
 * Fills a database that has no sign-in accounts with a small made-up hospital: accounts and
 * rights, staff, code tables, suppliers, locations and priced stock. seedDemoData runs the seeders
 * one after the other inside a single transaction and commits at the end. The seeders share no
 * variables; they are tied together by the literal ids they write. A product names its supplier,
 * unit, class and category by the ids given in other seeders, and users are given locations by id,
 * so an id changed in one place must be changed in the others.
 */
#include "app/demodata.h"

#include "app/rights.h"
#include "platform/signin/passwordhash.h"

namespace demo {

namespace {

// Runs one statement once for each row. A row must hold as many values as the statement has
// question marks, in the same order; columns that are equal for all rows are written into the
// statement as literals. An empty list runs nothing.
void insertRows(inv::Db &db, const QString &sql, const QVector<inv::Args> &rows)
{
    for (const inv::Args &row : rows)
        db.exec(sql, row);
}

void seedUsers(inv::Db &db)
{
    // The password column takes the result of hashSecret, not the password itself, in both account
    // rows.
    db.exec(QStringLiteral("INSERT INTO Password.tbPasswordMain "
                           "(EmployeeId, Password, DepartmentID, Right_Code1, Right_Code2, EmployeeName) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(AdminUser), inv::hashSecret(QString::fromLatin1(AdminPassword)),
             QStringLiteral("00"), QStringLiteral("A"), QStringLiteral("S"),
             QStringLiteral("DELA CRUZ, MARIA SANTOS")});
    db.exec(QStringLiteral("INSERT INTO Password.tbPasswordMain "
                           "(EmployeeId, Password, DepartmentID, EmployeeName) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("PHARM1"), inv::hashSecret(QStringLiteral("pharm123")), QStringLiteral("4"),
             QStringLiteral("REYES, JOSE LUIS")});

    // The administrator holds every right.
    const QStringList rights = inv::UserRights::transactionRightNames() << QStringLiteral("isApproveRIV");
    // One "1" for each right name, so that the column list and the value list have the same length
    // whatever number of rights the program defines. isApproveRIV is appended by hand and must not
    // also be in transactionRightNames, since an INSERT may name a column only once.
    QStringList marks(rights.size(), QStringLiteral("1"));
    // Column names cannot be bound as parameters, so the names from UserRights are joined into the
    // statement. They must therefore be the exact column names of the table. The user's ID is
    // still bound.
    db.exec(QStringLiteral("INSERT INTO tbInvUserSettings (UserID, %1) VALUES (?, %2)")
                .arg(rights.join(QLatin1String(", ")), marks.join(QLatin1String(", "))),
            {QString::fromLatin1(AdminUser)});
    const QStringList reports = inv::UserRights::reportRightNames();
    // Sized again for the report rights, which are a different list with its own table.
    marks = QStringList(reports.size(), QStringLiteral("1"));
    db.exec(QStringLiteral("INSERT INTO tbInvUserSettingsReport (UserID, %1) VALUES (?, %2)")
                .arg(reports.join(QLatin1String(", ")), marks.join(QLatin1String(", "))),
            {QString::fromLatin1(AdminUser)});
    // The pharmacist receives and withdraws but keeps no master files.
    db.exec(QStringLiteral("INSERT INTO tbInvUserSettings (UserID, isPU, isWD, isRT, isRIV) "
                           "VALUES (?, 1, 1, 1, 1)"), {QStringLiteral("PHARM1")});
    db.exec(QStringLiteral("INSERT INTO tbInvUserSettingsReport (UserID, isStockCard, isPriceList) "
                           "VALUES (?, 1, 1)"), {QStringLiteral("PHARM1")});
    // The administrator gets three of the five locations: 22 and 23 are given to nobody, which
    // leaves something to refuse when access is checked. The ids are those that
    // seedSuppliersAndLocations writes later in the same transaction.
    for (const char *loc : {"19", "20", "21"})
        db.exec(QStringLiteral("INSERT INTO tbInvUserLocation (UserID, LocationID) VALUES (?, ?)"),
                {QString::fromLatin1(AdminUser), QString::fromLatin1(loc)});
    // The pharmacist works in the warehouse, 19, alone.
    db.exec(QStringLiteral("INSERT INTO tbInvUserLocation (UserID, LocationID) VALUES (?, ?)"),
            {QStringLiteral("PHARM1"), QStringLiteral("19")});
}

void seedHospital(inv::Db &db)
{
    // The VAT of 12 is the rate behind the factor 1.12 in seedProducts; change both together, or
    // the seeded selling prices will no longer agree with the setting.
    db.exec(QStringLiteral(
        "INSERT INTO tbHospitalInfo (Company, Address1, POMonthsToDeliver, MinimumOrAverage, "
        "isPOEntered, isWDNumberEntered, SSL, VAT, ClientName, isWDPerLocation, isPORePrint, "
        "isListCost, IsCanConvert) VALUES (?, ?, 1, 1, 0, 0, 1, 12, '', 0, 0, 1, 0)"),
        {QStringLiteral("ST. RAPHAEL GENERAL HOSPITAL"),
         QStringLiteral("1200 Magsaysay Avenue, San Isidro City")});

    // The last bound value is isInventoryStaff. MENDOZA is the one employee with 0, so there is
    // somebody on file who is not inventory staff. PHARM1 is also the ID of a sign-in account and
    // must stay the same in both places. Bound values let a name such as O'BRIEN through without
    // any quoting.
    insertRows(db, QStringLiteral("INSERT INTO tbInvEmployee (EmployeeID, LastName, FirstName, "
                                  "MiddleName, isInventoryStaff, Status) VALUES (?, ?, ?, ?, ?, 'A')"),
               {{QStringLiteral("ADMIN"), QStringLiteral("DELA CRUZ"), QStringLiteral("MARIA"), QStringLiteral("SANTOS"), 1},
                {QStringLiteral("PHARM1"), QStringLiteral("REYES"), QStringLiteral("JOSE"), QStringLiteral("LUIS"), 1},
                {QStringLiteral("E0103"), QStringLiteral("GARCIA"), QStringLiteral("ANA"), QStringLiteral("MARIE"), 1},
                {QStringLiteral("E0104"), QStringLiteral("MENDOZA"), QStringLiteral("CARLO"), QStringLiteral("B."), 0},
                {QStringLiteral("E0105"), QStringLiteral("O'BRIEN"), QStringLiteral("PATRICK"), QStringLiteral(""), 1}});
    // The types 1 and 2 are the same two numbers that clsEmployee::GetDefaultEmployee passes to
    // its procedure. Both employees named here are inserted just above.
    insertRows(db, QStringLiteral("INSERT INTO tbInvSignatory (SignatoryType, EmployeeID) VALUES (?, ?)"),
               {{1, QStringLiteral("E0103")}, {2, QStringLiteral("PHARM1")}});

    // DayOfYear is NULL in each row, so no saying is tied to a day.
    insertRows(db, QStringLiteral("INSERT INTO tbInvSaying (SayingID, DayOfYear, Saying, Saying2, Verse) "
                                  "VALUES (?, NULL, ?, ?, ?)"),
               {{1, QStringLiteral("Count twice, dispense once."),
                 QStringLiteral("A clean stock card is a quiet audit."),
                 QStringLiteral("Whatever you do, work at it with all your heart.")},
                {2, QStringLiteral("The right drug, the right dose, the right patient."),
                 QStringLiteral("Expired stock helps no one: first to expire, first out."),
                 QStringLiteral("Let all things be done decently and in order.")},
                {3, QStringLiteral("Every unit on the shelf was paid for by someone."),
                 QStringLiteral("Order what is used, use what is ordered."),
                 QStringLiteral("A faithful steward is trusted with much.")},
                {4, QStringLiteral("Good records today spare a search tomorrow."),
                 QStringLiteral("Care is in the details."),
                 QStringLiteral("Be kind to one another.")}});
}


// Writes the small lookup tables. Their ids are fixed by hand because other rows refer to them,
// and some are bound as text and others as numbers. The column that marks a row as active differs
// too: it is Status in some tables and Active in others.
void seedCodeTables(inv::Db &db)
{
    const QString uom = QStringLiteral("INSERT INTO tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES (?, ?, 'A')");
    // Units are numbered by their place in the list, from 1 for TABLET to 10 for SACHET. Products
    // refer to these numbers, so a new unit belongs at the end; one put in the middle would shift
    // the units of the products after it.
    int id = 1;
    for (const char *u : {"TABLET", "CAPSULE", "VIAL", "AMPULE", "BOTTLE", "BOX", "PIECE", "PACK", "ROLL", "SACHET"})
        db.exec(uom, {id++, QString::fromLatin1(u)});
    // MEDICINES is the only row with Starter 1, and LoadItemClass chooses the entry marked that
    // way. Its id "1" is also what seedProducts tests to tell medicines from supplies.
    insertRows(db, QStringLiteral("INSERT INTO tbInvClassification (ItemClassificationID, ItemClassificationName, "
                                  "Status, ClassificationType, isFixedAsset, Starter) VALUES (?, ?, 'A', ?, 0, ?)"),
               {{QStringLiteral("1"), QStringLiteral("MEDICINES"), QStringLiteral("D"), 1},
                {QStringLiteral("2"), QStringLiteral("MEDICAL SUPPLIES"), QStringLiteral("N"), 0},
                {QStringLiteral("3"), QStringLiteral("LABORATORY REAGENTS"), QStringLiteral("N"), 0},
                {QStringLiteral("4"), QStringLiteral("OFFICE SUPPLIES"), QStringLiteral("N"), 0}});
    insertRows(db, QStringLiteral("INSERT INTO tbInvCategory (CategoryID, Category, Active) VALUES (?, ?, 'A')"),
               {{QStringLiteral("1"), QStringLiteral("ORAL SOLIDS")}, {QStringLiteral("2"), QStringLiteral("INJECTABLES")},
                {QStringLiteral("3"), QStringLiteral("ORAL LIQUIDS")}, {QStringLiteral("4"), QStringLiteral("DRESSINGS")},
                {QStringLiteral("5"), QStringLiteral("SYRINGES AND NEEDLES")}});
    insertRows(db, QStringLiteral("INSERT INTO tbInvSubClass (SubClassID, SubClassDesc, Status) VALUES (?, ?, 'A')"),
               {{QStringLiteral("1"), QStringLiteral("ANALGESICS")}, {QStringLiteral("2"), QStringLiteral("ANTI-INFECTIVES")},
                {QStringLiteral("3"), QStringLiteral("CARDIOVASCULAR")}, {QStringLiteral("4"), QStringLiteral("IV FLUIDS")}});
    // Products use groups 1 and 2 of these, chosen by their classification; no seeded product is
    // in group 3.
    insertRows(db, QStringLiteral("INSERT INTO tbInvGroupType (GroupCode, GroupDescription, Status) VALUES (?, ?, 'A')"),
               {{1, QStringLiteral("PHARMACY")}, {2, QStringLiteral("CENTRAL SUPPLY")}, {3, QStringLiteral("LABORATORY")}});
    insertRows(db, QStringLiteral("INSERT INTO tbInvAntibioticClass (AntibioticClassID, AntibioticClass, Status) VALUES (?, ?, 'A')"),
               {{QStringLiteral("1"), QStringLiteral("PENICILLINS")}, {QStringLiteral("2"), QStringLiteral("CEPHALOSPORINS")},
                {QStringLiteral("3"), QStringLiteral("MACROLIDES")}});
    insertRows(db, QStringLiteral("INSERT INTO tbInvPrescriptionInMaster (PrescriptionID, Prescription, Status) VALUES (?, ?, 'A')"),
               {{QStringLiteral("1"), QStringLiteral("OVER THE COUNTER")}, {QStringLiteral("2"), QStringLiteral("PRESCRIPTION")},
                {QStringLiteral("3"), QStringLiteral("DANGEROUS DRUG")}});
    insertRows(db, QStringLiteral("INSERT INTO tbInvKit (KitID, Kit, Active) VALUES (?, ?, 'A')"),
               {{QStringLiteral("1"), QStringLiteral("IV INSERTION KIT")}, {QStringLiteral("2"), QStringLiteral("DELIVERY KIT")}});
    insertRows(db, QStringLiteral("INSERT INTO tbPharmaCardType (CardTypeID, CardTypeName, Status) VALUES (?, ?, 'A')"),
               {{1, QStringLiteral("SENIOR CITIZEN")}, {2, QStringLiteral("EMPLOYEE")}});
    // The two numbers after the name are NeedsPO and isEP. The regular and emergency purchases
    // both need a purchase order, and only the emergency one has isEP set; free goods, donations
    // and consignment have neither.
    insertRows(db, QStringLiteral("INSERT INTO tbInvPurchaseType (PU_ID, PU_Name, NeedsPO, isEP, isTransaction) VALUES (?, ?, ?, ?, 1)"),
               {{1, QStringLiteral("REGULAR PURCHASE"), 1, 0}, {2, QStringLiteral("EMERGENCY PURCHASE"), 1, 1},
                {3, QStringLiteral("FREE GOODS"), 0, 0}, {4, QStringLiteral("DONATIONS"), 0, 0},
                {5, QStringLiteral("CONSIGNMENT"), 0, 0}});
}

// Writes payment terms, suppliers and the five locations. Between them the locations cover the
// cases the location lists tell apart: 19 and 22 are warehouses, 20 and 21 dispensing areas, and
// 23 is neither. 21 and 23 do not allow orders, the other three do.
void seedSuppliersAndLocations(inv::Db &db)
{
    // The third value is the number of days. Suppliers point to these rows by TermsID: supplier 1
    // has 2, which is 30 days.
    insertRows(db, QStringLiteral("INSERT INTO tbInvTerms (TermsID, Terms, NoDays, Status) VALUES (?, ?, ?, 'A')"),
               {{1, QStringLiteral("CASH ON DELIVERY"), 0}, {2, QStringLiteral("30 DAYS"), 30},
                {3, QStringLiteral("60 DAYS"), 60}});
    // Two names here contain an apostrophe, which is harmless because the values are bound. The
    // last value, the months to deliver, may be a fraction: 0.5 for supplier 1.
    insertRows(db, QStringLiteral("INSERT INTO tbInvSupplier (SupplierID, SupplierName, Status, SupplierType, Address1, "
                                  "Address2, TermsID, TelNum, FreeGoods, isVAT, ContactPerson, SSL, POMonthsToDeliver) "
                                  "VALUES (?, ?, 'A', 'R', ?, ?, ?, ?, ?, 1, ?, 1, ?)"),
               {{QStringLiteral("1"), QStringLiteral("MERIDIAN PHARMA DISTRIBUTORS INC."), QStringLiteral("45 Rizal Street"),
                 QStringLiteral("San Isidro City"), 2, QStringLiteral("(02) 8123-4567"), 1, QStringLiteral("LIZA TAN"), 0.5},
                {QStringLiteral("2"), QStringLiteral("NORTHSTAR MEDICAL SUPPLY"), QStringLiteral("12 Quezon Avenue"),
                 QStringLiteral("Dagupan"), 3, QStringLiteral("(075) 522-1100"), 0, QStringLiteral("RAMON CRUZ"), 1},
                {QStringLiteral("3"), QStringLiteral("GOLDEN GATE DRUG TRADING"), QStringLiteral("8 Bonifacio Drive"),
                 QStringLiteral("Cebu City"), 1, QStringLiteral("(032) 255-0909"), 0, QStringLiteral("GRACE LIM"), 1},
                {QStringLiteral("4"), QStringLiteral("O'HARA SURGICAL & LAB"), QStringLiteral("3 Mabini Street"),
                 QStringLiteral("Iloilo City"), 2, QStringLiteral("(033) 337-4411"), 0, QStringLiteral("SEAN O'HARA"), 1}});
    // IsWareHouse and isDispensingArea are inverted: 0 means yes.
    insertRows(db, QStringLiteral("INSERT INTO tbInvLocation (LocationID, Location, Status, IsWareHouse, isDispensingArea, "
                                  "AllowOrder, RRPrefix, POPrefix, WDPrefix, WDCounter, MarkUp, ExcludePriceUpdate, "
                                  "InventoryType, DivisionID) VALUES (?, ?, 'A', ?, ?, ?, ?, ?, ?, 0, ?, 0, '', '0')"),
               {{QStringLiteral("19"), QStringLiteral("PHARMACY WAREHOUSE"), 0, 1, 1, QStringLiteral("RR"), QStringLiteral("PO"), QStringLiteral("WH"), 0},
                {QStringLiteral("20"), QStringLiteral("MAIN PHARMACY"), 1, 0, 1, QStringLiteral("RP"), QStringLiteral("PM"), QStringLiteral("MP"), 20},
                {QStringLiteral("21"), QStringLiteral("EMERGENCY ROOM PHARMACY"), 1, 0, 0, QStringLiteral("RE"), QStringLiteral("PE"), QStringLiteral("ER"), 25},
                {QStringLiteral("22"), QStringLiteral("CENTRAL SUPPLY ROOM"), 0, 1, 1, QStringLiteral("RC"), QStringLiteral("PC"), QStringLiteral("CS"), 15},
                {QStringLiteral("23"), QStringLiteral("OPERATING ROOM"), 1, 1, 0, QStringLiteral("RO"), QStringLiteral("OR"), QStringLiteral("OR"), 0}});
}

// Writes each product once to the master table and once for each location that stocks it. Costs,
// prices and quantities are worked out from the list cost and the packing, so a new product needs
// just one more line in the table. Ten medicines in three locations and five supplies in one make
// 35 stock rows.
void seedProducts(inv::Db &db)
{
    struct Product {
        // `desc` is written as the brand name as well, and `supplier` as the manufacturer too.
        const char *id, *name, *desc, *supplier;
        // `uom` is a unit's number from seedCodeTables. `packing` is the number of units in a
        // pack; it must be at least 1, because the unit cost is divided by it.
        int uom, packing;
        // Ids from seedCodeTables. The supplies, class "2", have an empty subclass.
        const char *cls, *category, *subclass;
        double listCost;  // one pack
    };
    const Product products[] = {
        {"00001", "PARACETAMOL 500MG TABLET", "BIOGESIC", "1", 1, 100, "1", "1", "1", 150.00},
        {"00002", "AMOXICILLIN 500MG CAPSULE", "AMOXIL", "1", 2, 100, "1", "1", "2", 520.00},
        {"00003", "CEFTRIAXONE 1G VIAL", "ROCEPHIN", "3", 3, 1, "1", "2", "2", 85.50},
        {"00004", "AMLODIPINE 5MG TABLET", "NORVASC", "1", 1, 30, "1", "1", "3", 210.00},
        {"00005", "LOSARTAN 50MG TABLET", "COZAAR", "3", 1, 30, "1", "1", "3", 180.00},
        {"00006", "SODIUM CHLORIDE 0.9% 1L", "PNSS 1L", "2", 5, 12, "1", "2", "4", 540.00},
        {"00007", "D5 LACTATED RINGER'S 1L", "D5LR 1L", "2", 5, 12, "1", "2", "4", 600.00},
        {"00008", "SALBUTAMOL 2MG/5ML SYRUP 60ML", "VENTOLIN", "3", 5, 1, "1", "3", "1", 95.00},
        {"00009", "DISPOSABLE SYRINGE 3CC", "TERUMO 3CC", "2", 7, 100, "2", "5", "", 450.00},
        {"00010", "GAUZE PAD 4X4 STERILE", "4X4 GAUZE", "4", 8, 50, "2", "4", "", 275.00},
        {"00011", "SURGICAL GLOVES SIZE 7", "GLOVES 7", "4", 6, 50, "2", "4", "", 980.00},
        {"00012", "IV CANNULA G22", "IV CATH 22", "2", 7, 50, "2", "5", "", 1250.00},
        {"00013", "OMEPRAZOLE 40MG VIAL", "LOSEC IV", "3", 3, 1, "1", "2", "1", 120.00},
        {"00014", "METFORMIN 500MG TABLET", "GLUCOPHAGE", "1", 1, 100, "1", "1", "3", 190.00},
        {"00015", "MICROPORE TAPE 1 INCH", "MICROPORE 1\"", "4", 9, 12, "2", "4", "", 360.00},
    };
    // The question marks follow the order of the columns, not that of the Product fields: the
    // class, for example, is bound before the unit. The literals 60 and 5 are the markups in
    // percent that the selling prices below are built on.
    const QString master = QStringLiteral(
        "INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, SupplierID, ManufacturerID, MarkupIn, MarkupOut, "
        "DownTime, ListCost, NetCost, AverageCost, Packing, ItemClassificationID, ItemStatus, UnitOfMeasureID, "
        "GroupCode, ItemCategory, SubClass, barcode, OldItemID, BrandName, OralInject, ItemClass, IncludeInStatement) "
        "VALUES (?, ?, ?, ?, ?, 60, 5, 1, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, '', ?, 'X', 'E', 1)");
    // The markups are repeated here for each location and must agree with those of the master row.
    const QString invent = QStringLiteral(
        "INSERT INTO tbInvent (LocationID, ItemID, Markup_In, Markup_Out, SellingPriceIn, SellingPriceOut, "
        "AverageCost, MinStockLevel, AveConsumption, ItemStatus, OnHand, ADSStock, WithVAT, PriceStatusIn, PriceStatusOut) "
        "VALUES (?, ?, 60, 5, ?, ?, ?, ?, ?, 0, ?, 0, 1, '', '')");
    // Counts the products from 0 and varies the stock from one to the next, so that the quantities
    // differ but are the same in each new database.
    int n = 0;
    for (const Product &p : products) {
        // Turns the cost of a pack into the cost of one unit: 150.00 for 100 tablets gives 1.50.
        const double unitCost = p.listCost / p.packing;
        const QString id = QString::fromLatin1(p.id);
        // The net and average cost both start as the unit cost. Class "1" goes to group 1 and
        // everything else to group 2. The barcode is 48000 followed by the id, so 00001 gets
        // 4800000001, and it stays unique as long as the ids do.
        db.exec(master, {id, QString::fromLatin1(p.name), QString::fromLatin1(p.desc), QString::fromLatin1(p.supplier),
                         QString::fromLatin1(p.supplier), p.listCost, unitCost, unitCost, p.packing,
                         QString::fromLatin1(p.cls), p.uom, QString::fromLatin1(p.cls)[0] == QLatin1Char('1') ? 1 : 2,
                         QString::fromLatin1(p.category), QString::fromLatin1(p.subclass),
                         QStringLiteral("48000%1").arg(p.id), QString::fromLatin1(p.desc)});
        // The warehouse keeps every item; the dispensing areas the medicines.
        const double priceIn = qRound(unitCost * 1.6 * 1.12 * 20) / 20.0;
        // Cost plus 5 percent markup and 12 percent VAT, rounded to the nearest 0.05 by rounding
        // twentieths. For a unit cost of 1.50 this is 1.764, times 20 is 35.28, rounded 35, so
        // 1.75. The price above works the same way with 60 percent: 2.688 becomes 2.70.
        const double priceOut = qRound(unitCost * 1.05 * 1.12 * 20) / 20.0;
        for (const char *loc : {"19", "20", "21"}) {
            if (QLatin1String(loc) != QLatin1String("19") && QLatin1String(p.cls) != QLatin1String("1"))
                continue;
            // The warehouse gets 10, 20 or 30 packs in turn and a dispensing area 2, 4 or 6,
            // counted in units. The first product, with 100 to a pack, has 1000 units in the
            // warehouse and 200 in each dispensing area.
            const double onHand = (QLatin1String(loc) == QLatin1String("19") ? 40 : 8) * p.packing * ((n % 3) + 1) / 4.0;
            // The minimum level is two packs and the average consumption three, in units. Every
            // fifth product (00005, 00010 and 00015) gets no stock at all, so that items that have
            // run out are there to be seen.
            db.exec(invent, {QString::fromLatin1(loc), id, priceIn, priceOut, unitCost, p.packing * 2.0,
                             p.packing * 3.0, n % 5 == 4 ? 0.0 : onHand});
        }
        // Counted once for each product, outside the location loop, so all locations of a product
        // share the same step of the pattern.
        ++n;
    }
}

}  // namespace

// Returns true when the data was written, and false when the database already had accounts and was
// left as it was.
bool seedDemoData(inv::Db &db)
{
    // Opened before the check, so that the check and all the inserts belong to one transaction.
    inv::Transaction t(db);
    // A single account is enough to stop here. The test looks at the accounts alone, so rows in
    // other tables do not prevent seeding.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Password.tbPasswordMain")).toInt() > 0)
        return false;
    seedUsers(db);
    seedHospital(db);
    seedCodeTables(db);
    seedSuppliersAndLocations(db);
    seedProducts(db);
    // Reached only when all five seeders have returned; an exception from one of them leaves the
    // function before anything is committed.
    t.commit();
    return true;
}

}  // namespace demo
