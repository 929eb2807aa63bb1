/*
 * Fills a database that has no users yet with a made-up hospital whose tables agree with one
 * another. seedDemoData runs it all in one transaction: it draws the catalogue and the holdings in
 * memory, inserts code tables, products and empty stock rows, then plans a year of movements and
 * posts them month by month. The later steps build receipts, returns, counts, price changes and
 * orders on what is already there, so their order matters. One random stream serves the whole run.
 * The constant tables refer to one another by position or by exact name.
 */
#include "demo/demodata.h"

#include "app/formulas.h"
#include "fororder/forordercore.h"
#include "platform/db/keys.h"
#include "platform/db/stockmovement.h"
#include "platform/db/transaction.h"
#include "platform/signin/passwordhash.h"
#include "platform/signin/rightcolumns.h"
#include "platform/vocabulary.h"
#include "products/productdept.h"
#include "products/productsave.h"
#include "purchasing/purchaseorder.h"
#include "receiving/rrposting.h"
#include "receiving/returnsave.h"
#include "receiving/rrsave.h"
#include "requisitions/requisition.h"

#include <QHash>
#include <QSet>
#include <QRandomGenerator>
#include <cmath>
#include <vector>

namespace demo {

namespace {

// Every run makes the same hospital: the numbers come from this seed, the
// dates count back from the day of seeding.
constexpr quint32 Seed = 20110310;
// Whole months before the current one. planHistory counts from 0 to 12 inclusive, so a seeding on
// 15 March 2024 plans thirteen months, from March 2023 to the part of March 2024 that has passed.
constexpr int HistoryMonths = 12;
// The hospital's VAT, percent; its selling prices are based on the list cost.
constexpr double Vat = 12;
// Every stock row's mark-ups: in-patient and out-patient.
constexpr double InPatientMarkup = 60, OutPatientMarkup = 5;

const QString Warehouse = QStringLiteral("19");
const QString MainPharmacy = QStringLiteral("20");
const QString EmergencyRoom = QStringLiteral("21");
const QString CentralSupply = QStringLiteral("22");
const QString OperatingRoom = QStringLiteral("23");
const QString Laboratory = QStringLiteral("24");
const QString NursingOffice = QStringLiteral("25");

// The seed's only source of chance. Each draw moves the one generator on, so adding, dropping or
// reordering a draw changes the catalogue, holdings or history drawn after it; a change that
// should leave the demo data alone must leave the sequence of draws alone too.
class Dice {
public:
    // Both ends count: bounded leaves out its upper end, hence the + 1, so between(0, 8) can give
    // 8. The low end may be negative, as in the day shift of -2 to 2, but must not exceed the high
    // one.
    int between(int low, int high) { return int(gen.bounded(low, high + 1)); }
    double factor(double low, double high) { return low + (high - low) * gen.generateDouble(); }
    // bounded(100) gives 0 to 99, so chance(35) is true for 35 of the 100 values. It uses up a
    // draw whatever the answer.
    bool chance(int percent) { return int(gen.bounded(100)) < percent; }

private:
    QRandomGenerator gen{Seed};
};

// Runs one statement for a small table of rows. The values of a row must stand in the order of the
// statement's question marks; when a row fails, the transaction around the seed takes back the
// ones before it.
void insertRows(inv::Db &db, const QString &sql, const QVector<inv::Args> &rows)
{
    for (const inv::Args &row : rows)
        db.exec(sql, row);
}

QString latin(const char *text) { return QString::fromLatin1(text); }

// ---------------------------------------------------------------- people

void seedUsers(inv::Db &db)
{
    db.exec(QStringLiteral("INSERT INTO Password.tbPasswordMain "
                           "(EmployeeId, Password, DepartmentID, Right_Code1, Right_Code2, EmployeeName) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {latin(AdminUser), inv::hashSecret(latin(AdminPassword)), QStringLiteral("00"), QStringLiteral("A"),
             QStringLiteral("S"), QStringLiteral("DELA CRUZ, MARIA SANTOS")});
    db.exec(QStringLiteral("INSERT INTO Password.tbPasswordMain "
                           "(EmployeeId, Password, DepartmentID, EmployeeName) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("PHARM1"), inv::hashSecret(QStringLiteral("pharm123")), QStringLiteral("4"),
             QStringLiteral("REYES, JOSE LUIS")});

    // The administrator's rights come from this one call, while the pharmacist's rows below name
    // single rights; a right not named there keeps its column's default.
    inv::grantEveryRight(db, latin(AdminUser));
    // The pharmacist receives and withdraws but keeps no master files.
    db.exec(QStringLiteral("INSERT INTO tbInvUserSettings (UserID, isPU, isWD, isRT, isRIV) "
                           "VALUES (?, 1, 1, 1, 1)"), {QStringLiteral("PHARM1")});
    db.exec(QStringLiteral("INSERT INTO tbInvUserSettingsReport (UserID, isStockCard, isPriceList) "
                           "VALUES (?, 1, 1)"), {QStringLiteral("PHARM1")});
    // The administrator works everywhere: an entry takes only the user's own locations.
    for (const QString &loc :
         {Warehouse, MainPharmacy, EmergencyRoom, CentralSupply, OperatingRoom, Laboratory, NursingOffice})
        db.exec(QStringLiteral("INSERT INTO tbInvUserLocation (UserID, LocationID) VALUES (?, ?)"),
                {latin(AdminUser), loc});
    // The main pharmacy must be among these: planHistory enters the use of stock there under this
    // user.
    for (const QString &loc : {Warehouse, MainPharmacy})
        db.exec(QStringLiteral("INSERT INTO tbInvUserLocation (UserID, LocationID) VALUES (?, ?)"),
                {QStringLiteral("PHARM1"), loc});
}

void seedHospital(inv::Db &db)
{
    // VAT is bound from the constant that sellingPrice uses, and isListCost is 1 because that
    // function starts from the list cost; changing either setting here alone would leave the stock
    // rows priced by other rules than the hospital's.
    db.exec(QStringLiteral(
        "INSERT INTO tbHospitalInfo (Company, Address1, POMonthsToDeliver, MinimumOrAverage, "
        "isPOEntered, isWDNumberEntered, SSL, VAT, ClientName, isWDPerLocation, isPORePrint, "
        "isListCost, IsCanConvert) VALUES (?, ?, 1, 1, 0, 0, 1, ?, '', 0, 0, 1, 0)"),
        {QStringLiteral("ST. RAPHAEL GENERAL HOSPITAL"),
         QStringLiteral("1200 Magsaysay Avenue, San Isidro City"), Vat});

    insertRows(db, QStringLiteral("INSERT INTO tbInvEmployee (EmployeeID, LastName, FirstName, "
                                  "MiddleName, isInventoryStaff, Status) VALUES (?, ?, ?, ?, ?, 'A')"),
               {{QStringLiteral("ADMIN"), QStringLiteral("DELA CRUZ"), QStringLiteral("MARIA"), QStringLiteral("SANTOS"), 1},
                {QStringLiteral("PHARM1"), QStringLiteral("REYES"), QStringLiteral("JOSE"), QStringLiteral("LUIS"), 1},
                {QStringLiteral("E0103"), QStringLiteral("GARCIA"), QStringLiteral("ANA"), QStringLiteral("MARIE"), 1},
                {QStringLiteral("E0104"), QStringLiteral("MENDOZA"), QStringLiteral("CARLO"), QStringLiteral("B."), 0},
                {QStringLiteral("E0105"), QStringLiteral("O'BRIEN"), QStringLiteral("PATRICK"), QStringLiteral(""), 1},
                {QStringLiteral("E0106"), QStringLiteral("VILLANUEVA"), QStringLiteral("ROSARIO"), QStringLiteral("P."), 1},
                {QStringLiteral("E0107"), QStringLiteral("BAUTISTA"), QStringLiteral("MIGUEL"), QStringLiteral("A."), 0},
                {QStringLiteral("E0108"), QStringLiteral("AQUINO"), QStringLiteral("TERESA"), QStringLiteral("L."), 1}});
    insertRows(db, QStringLiteral("INSERT INTO tbInvSignatory (SignatoryType, EmployeeID) VALUES (?, ?)"),
               {{1, QStringLiteral("E0103")}, {2, QStringLiteral("PHARM1")}});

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

// ---------------------------------------------------------------- code tables

void seedCodeTables(inv::Db &db)
{
    // A unit's id is its place in the list, counted from 1: VIAL is 3, KIT is 14. The forms, the
    // supply lines and the kits store these numbers, so a new unit belongs at the end; one put in
    // the middle would change the units of existing products.
    const QString uom = QStringLiteral("INSERT INTO tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES (?, ?, 'A')");
    int id = 1;
    for (const char *u : {"TABLET", "CAPSULE", "VIAL", "AMPULE", "BOTTLE", "BOX", "PIECE", "PACK", "ROLL", "SACHET",
                          "NEBULE", "TUBE", "PAIR", "KIT", "REAM"})
        db.exec(uom, {id++, latin(u)});
    insertRows(db, QStringLiteral("INSERT INTO tbInvClassification (ItemClassificationID, ItemClassificationName, "
                                  "Status, ClassificationType, isFixedAsset, Starter) VALUES (?, ?, 'A', ?, 0, ?)"),
               {{QStringLiteral("1"), QStringLiteral("MEDICINES"), QStringLiteral("D"), 1},
                {QStringLiteral("2"), QStringLiteral("MEDICAL SUPPLIES"), QStringLiteral("N"), 0},
                {QStringLiteral("3"), QStringLiteral("LABORATORY REAGENTS"), QStringLiteral("N"), 0},
                {QStringLiteral("4"), QStringLiteral("OFFICE SUPPLIES"), QStringLiteral("N"), 0}});
    id = 1;
    const QString category = QStringLiteral("INSERT INTO tbInvCategory (CategoryID, Category, Active) VALUES (?, ?, 'A')");
    for (const char *c : {"ORAL SOLIDS", "INJECTABLES", "ORAL LIQUIDS", "DRESSINGS", "SYRINGES AND NEEDLES",
                          "INHALATIONS", "TOPICALS", "IV FLUIDS", "CATHETERS AND TUBES", "SURGICAL SUPPLIES",
                          "LABORATORY", "OFFICE"})
        db.exec(category, {QString::number(id++), latin(c)});
    id = 1;
    // The order must follow therapeuticClasses further down, because a medicine's sub-class number
    // is worked out from its class letter and not looked up: C is the third class there and
    // CARDIOVASCULAR the third entry here.
    const QString subClass = QStringLiteral("INSERT INTO tbInvSubClass (SubClassID, SubClassDesc, Status) VALUES (?, ?, 'A')");
    for (const char *s : {"ANALGESICS", "ANTI-INFECTIVES", "CARDIOVASCULAR", "ANTIDIABETICS", "GASTROINTESTINAL",
                          "RESPIRATORY", "NEUROLOGICALS", "VITAMINS", "IV FLUIDS", "ANTIHISTAMINES", "HORMONES",
                          "TOPICALS", "ANESTHETICS"})
        db.exec(subClass, {QString::number(id++), latin(s)});
    insertRows(db, QStringLiteral("INSERT INTO tbInvGroupType (GroupCode, GroupDescription, Status) VALUES (?, ?, 'A')"),
               {{1, QStringLiteral("PHARMACY")}, {2, QStringLiteral("CENTRAL SUPPLY")}, {3, QStringLiteral("LABORATORY")},
                {4, QStringLiteral("GENERAL SERVICES")}});
    id = 1;
    const QString antibiotic = QStringLiteral("INSERT INTO tbInvAntibioticClass (AntibioticClassID, AntibioticClass, Status) VALUES (?, ?, 'A')");
    for (const char *a : {"PENICILLINS", "CEPHALOSPORINS", "MACROLIDES", "QUINOLONES", "AMINOGLYCOSIDES",
                          "CARBAPENEMS", "OTHER ANTI-INFECTIVES"})
        db.exec(antibiotic, {QString::number(id++), latin(a)});
    insertRows(db, QStringLiteral("INSERT INTO tbInvPrescriptionInMaster (PrescriptionID, Prescription, Status) VALUES (?, ?, 'A')"),
               {{QStringLiteral("1"), QStringLiteral("OVER THE COUNTER")}, {QStringLiteral("2"), QStringLiteral("PRESCRIPTION")},
                {QStringLiteral("3"), QStringLiteral("DANGEROUS DRUG")}});
    // These ids, not the names, tie a kit product to its type: the NORMAL DELIVERY KIT of kitLines
    // belongs to the DELIVERY KIT, 2.
    insertRows(db, QStringLiteral("INSERT INTO tbInvKit (KitID, Kit, Active) VALUES (?, ?, 'A')"),
               {{QStringLiteral("1"), QStringLiteral("IV INSERTION KIT")}, {QStringLiteral("2"), QStringLiteral("DELIVERY KIT")},
                {QStringLiteral("3"), QStringLiteral("MINOR SURGERY KIT")}});
    insertRows(db, QStringLiteral("INSERT INTO tbPharmaCardType (CardTypeID, CardTypeName, Status) VALUES (?, ?, 'A')"),
               {{1, QStringLiteral("SENIOR CITIZEN")}, {2, QStringLiteral("EMPLOYEE")},
                {3, QStringLiteral("PERSON WITH DISABILITY")}});
    // Types 1 to 5 come with every database; the demo adds the two the
    // ledgers of opening stock and replacements list.
    insertRows(db, QStringLiteral("INSERT INTO tbInvPurchaseType (PU_ID, PU_Name, NeedsPO, isEP, isTransaction) VALUES (?, ?, 0, 0, 1)"),
               {{6, QStringLiteral("INITIAL STOCKS")}, {7, QStringLiteral("REPLACEMENTS")}});
}

// ---------------------------------------------------------------- suppliers and locations

void seedSuppliersAndLocations(inv::Db &db)
{
    insertRows(db, QStringLiteral("INSERT INTO tbInvTerms (TermsID, Terms, NoDays, Status) VALUES (?, ?, ?, 'A')"),
               {{1, QStringLiteral("CASH ON DELIVERY"), 0}, {2, QStringLiteral("30 DAYS"), 30},
                {3, QStringLiteral("60 DAYS"), 60}, {4, QStringLiteral("90 DAYS"), 90}});
    // makeCatalogue spreads the products over these ids: medicines over 1, 3, 5, 6 and 10,
    // supplies over 2, 4 and 7, reagents to 8 and office goods to 9. Supplier 1 also carries the
    // receipts of seedReceiving, which are built from its products.
    insertRows(db, QStringLiteral("INSERT INTO tbInvSupplier (SupplierID, SupplierName, Status, SupplierType, Address1, "
                                  "Address2, TermsID, TelNum, FreeGoods, isVAT, ContactPerson, SSL, POMonthsToDeliver) "
                                  "VALUES (?, ?, 'A', ?, ?, ?, ?, ?, ?, 1, ?, 1, ?)"),
               {{QStringLiteral("1"), QStringLiteral("MERIDIAN PHARMA DISTRIBUTORS INC."), QStringLiteral("R"),
                 QStringLiteral("45 Rizal Street"), QStringLiteral("San Isidro City"), 2, QStringLiteral("(02) 8123-4567"), 1,
                 QStringLiteral("LIZA TAN"), 0.5},
                {QStringLiteral("2"), QStringLiteral("NORTHSTAR MEDICAL SUPPLY"), QStringLiteral("R"),
                 QStringLiteral("12 Quezon Avenue"), QStringLiteral("Dagupan"), 3, QStringLiteral("(075) 522-1100"), 0,
                 QStringLiteral("RAMON CRUZ"), 1},
                {QStringLiteral("3"), QStringLiteral("GOLDEN GATE DRUG TRADING"), QStringLiteral("R"),
                 QStringLiteral("8 Bonifacio Drive"), QStringLiteral("Cebu City"), 1, QStringLiteral("(032) 255-0909"), 0,
                 QStringLiteral("GRACE LIM"), 1},
                {QStringLiteral("4"), QStringLiteral("O'HARA SURGICAL & LAB"), QStringLiteral("R"),
                 QStringLiteral("3 Mabini Street"), QStringLiteral("Iloilo City"), 2, QStringLiteral("(033) 337-4411"), 0,
                 QStringLiteral("SEAN O'HARA"), 1},
                {QStringLiteral("5"), QStringLiteral("PACIFIC LIFESCIENCES CORP."), QStringLiteral("R"),
                 QStringLiteral("220 Shaw Boulevard"), QStringLiteral("Mandaluyong"), 2, QStringLiteral("(02) 8631-2200"), 1,
                 QStringLiteral("ANTON REYES"), 1},
                {QStringLiteral("6"), QStringLiteral("SUNRISE GENERICS INC."), QStringLiteral("R"),
                 QStringLiteral("15 Taft Avenue"), QStringLiteral("Pasay"), 4, QStringLiteral("(02) 8551-7788"), 0,
                 QStringLiteral("CELIA GO"), 2},
                {QStringLiteral("7"), QStringLiteral("VISAYAS HOSPITAL SUPPLIES"), QStringLiteral("R"),
                 QStringLiteral("77 Osmena Boulevard"), QStringLiteral("Cebu City"), 2, QStringLiteral("(032) 412-3030"), 0,
                 QStringLiteral("NOEL YAP"), 1},
                {QStringLiteral("8"), QStringLiteral("CLEARVIEW DIAGNOSTICS"), QStringLiteral("R"),
                 QStringLiteral("5 Katipunan Road"), QStringLiteral("Quezon City"), 3, QStringLiteral("(02) 8929-4545"), 0,
                 QStringLiteral("DIANA SY"), 1.5},
                {QStringLiteral("9"), QStringLiteral("METRO OFFICE DEPOT"), QStringLiteral("M"),
                 QStringLiteral("90 Aurora Boulevard"), QStringLiteral("San Juan"), 1, QStringLiteral("(02) 8722-1000"), 0,
                 QStringLiteral("PAOLO LIM"), 0.5},
                {QStringLiteral("10"), QStringLiteral("BAYSIDE PHARMACEUTICALS"), QStringLiteral("O"),
                 QStringLiteral("2 Roxas Boulevard"), QStringLiteral("Manila"), 2, QStringLiteral("(02) 8524-6161"), 1,
                 QStringLiteral("JUDY ONG"), 1}});

    insertRows(db, QStringLiteral("INSERT INTO tbInvLocationType (LocationTypeID, LocationType, Status) VALUES (?, ?, ?)"),
               {{QStringLiteral("1"), QStringLiteral("WAREHOUSE"), QStringLiteral("A")},
                {QStringLiteral("2"), QStringLiteral("DISPENSING AREA"), QStringLiteral("A")},
                {QStringLiteral("3"), QStringLiteral("SPECIAL AREA"), QStringLiteral("A")},
                {QStringLiteral("4"), QStringLiteral("ANCILLARY"), QStringLiteral("A")},
                {QStringLiteral("5"), QStringLiteral("NURSING STATION"), QStringLiteral("I")}});
    insertRows(db, QStringLiteral("INSERT INTO tbInvBusinessType (BusinessTypeID, BusinessType, Status) VALUES (?, ?, ?)"),
               {{QStringLiteral("1"), QStringLiteral("HOSPITAL PHARMACY"), QStringLiteral("A")},
                {QStringLiteral("2"), QStringLiteral("CENTRAL SUPPLY"), QStringLiteral("A")},
                {QStringLiteral("3"), QStringLiteral("CLINICAL SERVICE"), QStringLiteral("A")},
                {QStringLiteral("4"), QStringLiteral("ADMINISTRATION"), QStringLiteral("A")},
                {QStringLiteral("5"), QStringLiteral("RETAIL OUTLET"), QStringLiteral("I")}});
    insertRows(db, QStringLiteral("INSERT INTO tbInvDivision (DivisionID, DivisionName, Status) VALUES (?, ?, ?)"),
               {{QStringLiteral("1"), QStringLiteral("PHARMACY SERVICES"), QStringLiteral("A")},
                {QStringLiteral("2"), QStringLiteral("NURSING SERVICES"), QStringLiteral("A")},
                {QStringLiteral("3"), QStringLiteral("ANCILLARY SERVICES"), QStringLiteral("A")},
                {QStringLiteral("4"), QStringLiteral("ADMINISTRATIVE SERVICES"), QStringLiteral("A")}});

    // IsWareHouse and isDispensingArea are inverted: 0 means yes.
    struct Location {
        const QString &id;
        const char *name;
        int isWarehouse, isDispensing, allowOrder;
        const char *rr, *po, *wd;
        int markUp;
        const char *type, *business, *division;
    };
    // With the two flags inverted, 0, 1 reads as a warehouse that does not dispense, 1, 0 as a
    // dispensing area and 1, 1 as neither. The central supply room is a warehouse too, in line
    // with makeHoldings, which restocks other locations from it.
    const Location locations[] = {
        {Warehouse, "PHARMACY WAREHOUSE", 0, 1, 1, "RR", "PO", "WH", 0, "1", "1", "1"},
        {MainPharmacy, "MAIN PHARMACY", 1, 0, 1, "RP", "PM", "MP", 20, "2", "1", "1"},
        {EmergencyRoom, "EMERGENCY ROOM PHARMACY", 1, 0, 0, "RE", "PE", "ER", 25, "3", "1", "2"},
        {CentralSupply, "CENTRAL SUPPLY ROOM", 0, 1, 1, "RC", "PC", "CS", 15, "1", "2", "2"},
        {OperatingRoom, "OPERATING ROOM", 1, 1, 0, "RO", "OR", "OR", 0, "3", "3", "2"},
        {Laboratory, "LABORATORY", 1, 1, 0, "RL", "PL", "LB", 0, "4", "3", "3"},
        {NursingOffice, "NURSING SERVICE OFFICE", 1, 1, 0, "RN", "PN", "NS", 0, "4", "4", "4"},
    };
    const QString sql = QStringLiteral(
        "INSERT INTO tbInvLocation (LocationID, Location, Status, IsWareHouse, isDispensingArea, AllowOrder, "
        "RRPrefix, POPrefix, WDPrefix, WDCounter, MarkUp, ExcludePriceUpdate, InventoryType, LocationTypeID, "
        "BusinessTypeID, DivisionID) VALUES (?, ?, 'A', ?, ?, ?, ?, ?, ?, 0, ?, 0, '', ?, ?, ?)");
    for (const Location &l : locations)
        db.exec(sql, {l.id, latin(l.name), l.isWarehouse, l.isDispensing, l.allowOrder, latin(l.rr), latin(l.po),
                      latin(l.wd), l.markUp, latin(l.type), latin(l.business), latin(l.division)});
}

// ---------------------------------------------------------------- products

enum class Kind { Medicine, Supply, Reagent, Office, Kit };

// One catalogue item, kept in memory because later steps need its costs, supplier and packing
// again. The unit, group and code fields hold ids of the code tables; an empty optional code means
// none and is stored as null. packing must be at least 1, since unitCost divides by it.
struct Product {
    QString id, name, desc, brand, supplier, generic;
    Kind kind = Kind::Medicine;
    int uom = 1, packing = 1, group = 1;
    QString classification, category, subClass, antibiotic, prescription, kit;
    bool injectable = false;
    double listCost = 0;  // one pack
    double unitCost() const { return listCost / packing; }
};

// The dosage forms of a medicine: "500MG TAB" is strength "500MG", form TAB.
struct Form {
    const char *code, *name;
    int uom, packing;
    const char *category;
    double lowCost, highCost;  // one base unit
    bool injectable;
};
const Form forms[] = {
    {"TAB", "TABLET", 1, 100, "1", 1.5, 28, false},
    {"CAP", "CAPSULE", 2, 100, "1", 2.5, 35, false},
    {"VIAL", "VIAL", 3, 1, "2", 45, 950, true},
    {"AMP", "AMPULE", 4, 10, "2", 12, 160, true},
    {"SYR", "SYRUP 60ML", 5, 1, "3", 45, 240, false},
    {"SUSP", "SUSPENSION 60ML", 5, 1, "3", 80, 420, false},
    {"NEB", "NEBULE", 11, 30, "6", 14, 60, false},
    {"CRM", "CREAM 15G", 12, 1, "7", 65, 380, false},
    {"DROP", "DROPS 5ML", 5, 1, "7", 90, 320, false},
    {"IVF", "", 5, 12, "8", 38, 95, true},
    {"SACH", "SACHET", 10, 25, "1", 6, 22, false},
};

// Looks the form up by its exact code and hands back the table's own entry. An unknown code is a
// typing mistake in the generics table: qFatal ends the program there, so it shows at the first
// seeding and no product is made with a wrong form.
const Form &formOf(const QString &code)
{
    for (const Form &f : forms)
        if (code == QLatin1String(f.code))
            return f;
    qFatal("demo: unknown dosage form %s", qPrintable(code));
}

// Therapeutic classes of the formulary: id, tree key and name; their
// sub-class in the item master has the same number.
struct TherapeuticClass {
    const char *id, *name;
};
// The letters must run from A without a gap, because makeCatalogue counts instead of searching:
// 'D' - 'A' is 3, and 3 + 1 gives sub-class 4, ANTIDIABETICS. seedFormulary uses the letter both
// as the class id and as its tree key.
const TherapeuticClass therapeuticClasses[] = {
    {"A", "ANALGESICS AND ANTIPYRETICS"}, {"B", "ANTI-INFECTIVES"}, {"C", "CARDIOVASCULAR DRUGS"},
    {"D", "ANTIDIABETIC AGENTS"}, {"E", "GASTROINTESTINAL DRUGS"}, {"F", "RESPIRATORY DRUGS"},
    {"G", "CENTRAL NERVOUS SYSTEM DRUGS"}, {"H", "VITAMINS AND MINERALS"}, {"I", "FLUIDS AND ELECTROLYTES"},
    {"J", "ANTIHISTAMINES"}, {"K", "HORMONES AND STEROIDS"}, {"L", "DERMATOLOGICALS AND OPHTHALMICS"},
    {"M", "ANESTHETICS"},
};

// A generic: its class, antibiotic class ("" none), prescription type
// (1 over the counter, 2 prescription, 3 dangerous drug) and its products.
struct Generic {
    // variants lists the products, parted by |, each a strength and a form code: the word after
    // the last blank is the form. One without a blank is a form alone, as in "SYR", and gives a
    // product without a strength.
    const char *name, *therapeuticClass, *antibiotic, *prescription, *variants;
};
// A generic's place gives its id, G0001 for the first, and the products take their item ids in
// this order. A line added in the middle renumbers what follows and shifts the random draws; even
// one added at the end renumbers the supplies and kits.
const Generic generics[] = {
    {"PARACETAMOL", "A", "", "1", "500MG TAB|325MG TAB|120MG/5ML SYR|250MG/5ML SYR|300MG/2ML AMP"},
    {"IBUPROFEN", "A", "", "1", "200MG TAB|400MG TAB|100MG/5ML SUSP"},
    {"MEFENAMIC ACID", "A", "", "1", "250MG CAP|500MG TAB"},
    {"TRAMADOL", "A", "", "3", "50MG CAP|50MG/ML AMP"},
    {"KETOROLAC", "A", "", "2", "10MG TAB|30MG/ML AMP"},
    {"CELECOXIB", "A", "", "2", "200MG CAP"},
    {"MORPHINE SULFATE", "A", "", "3", "10MG/ML AMP"},
    {"NALBUPHINE", "A", "", "2", "10MG/ML AMP"},
    {"DICLOFENAC", "A", "", "2", "50MG TAB|75MG/3ML AMP"},
    {"AMOXICILLIN", "B", "1", "2", "250MG CAP|500MG CAP|125MG/5ML SUSP|250MG/5ML SUSP"},
    {"CO-AMOXICLAV", "B", "1", "2", "625MG TAB|1G TAB|312.5MG/5ML SUSP"},
    {"AMPICILLIN", "B", "1", "2", "500MG VIAL|1G VIAL"},
    {"CLOXACILLIN", "B", "1", "2", "500MG CAP"},
    {"PIPERACILLIN-TAZOBACTAM", "B", "1", "2", "4.5G VIAL"},
    {"CEFALEXIN", "B", "2", "2", "500MG CAP|250MG/5ML SUSP"},
    {"CEFUROXIME", "B", "2", "2", "500MG TAB|750MG VIAL|1.5G VIAL"},
    {"CEFTRIAXONE", "B", "2", "2", "1G VIAL|2G VIAL"},
    {"CEFAZOLIN", "B", "2", "2", "1G VIAL"},
    {"CEFIXIME", "B", "2", "2", "200MG CAP|100MG/5ML SUSP"},
    {"AZITHROMYCIN", "B", "3", "2", "500MG TAB|200MG/5ML SUSP"},
    {"CLARITHROMYCIN", "B", "3", "2", "500MG TAB"},
    {"CIPROFLOXACIN", "B", "4", "2", "500MG TAB|200MG/100ML VIAL"},
    {"GENTAMICIN", "B", "5", "2", "80MG/2ML AMP"},
    {"MEROPENEM", "B", "6", "2", "1G VIAL"},
    {"METRONIDAZOLE", "B", "7", "2", "500MG TAB|500MG/100ML VIAL"},
    {"COTRIMOXAZOLE", "B", "7", "2", "800/160MG TAB|200/40MG/5ML SUSP"},
    {"VANCOMYCIN", "B", "7", "2", "500MG VIAL"},
    {"FLUCONAZOLE", "B", "7", "2", "150MG CAP"},
    {"AMIKACIN", "B", "5", "2", "250MG/ML VIAL"},
    {"CLINDAMYCIN", "B", "7", "2", "300MG CAP|150MG/ML AMP"},
    {"DOXYCYCLINE", "B", "7", "2", "100MG CAP"},
    {"NITROFURANTOIN", "B", "7", "2", "100MG CAP"},
    {"ALBENDAZOLE", "B", "7", "1", "400MG TAB"},
    {"ACICLOVIR", "B", "7", "2", "400MG TAB"},
    {"AMLODIPINE", "C", "", "2", "5MG TAB|10MG TAB"},
    {"LOSARTAN", "C", "", "2", "50MG TAB|100MG TAB"},
    {"METOPROLOL", "C", "", "2", "50MG TAB|100MG TAB"},
    {"CARVEDILOL", "C", "", "2", "6.25MG TAB|25MG TAB"},
    {"CAPTOPRIL", "C", "", "2", "25MG TAB"},
    {"ENALAPRIL", "C", "", "2", "5MG TAB|10MG TAB"},
    {"ATORVASTATIN", "C", "", "2", "20MG TAB|40MG TAB"},
    {"SIMVASTATIN", "C", "", "2", "20MG TAB"},
    {"CLOPIDOGREL", "C", "", "2", "75MG TAB"},
    {"ASPIRIN", "C", "", "1", "80MG TAB"},
    {"FUROSEMIDE", "C", "", "2", "40MG TAB|20MG/2ML AMP"},
    {"SPIRONOLACTONE", "C", "", "2", "25MG TAB"},
    {"ISOSORBIDE MONONITRATE", "C", "", "2", "30MG TAB"},
    {"DIGOXIN", "C", "", "2", "250MCG TAB"},
    {"NICARDIPINE", "C", "", "2", "10MG/10ML AMP"},
    {"NIFEDIPINE", "C", "", "2", "30MG TAB"},
    {"HYDRALAZINE", "C", "", "2", "20MG/ML AMP"},
    {"PROPRANOLOL", "C", "", "2", "10MG TAB"},
    {"CLONIDINE", "C", "", "2", "75MCG TAB"},
    {"TRANEXAMIC ACID", "C", "", "2", "500MG CAP|100MG/ML AMP"},
    {"PHYTOMENADIONE", "C", "", "2", "10MG/ML AMP"},
    {"HEPARIN SODIUM", "C", "", "2", "5000IU/ML VIAL"},
    {"ENOXAPARIN", "C", "", "2", "40MG/0.4ML AMP"},
    {"METFORMIN", "D", "", "2", "500MG TAB|850MG TAB"},
    {"GLICLAZIDE", "D", "", "2", "30MG TAB|80MG TAB"},
    {"SITAGLIPTIN", "D", "", "2", "100MG TAB"},
    {"INSULIN HUMAN REGULAR", "D", "", "2", "100IU/ML VIAL"},
    {"INSULIN HUMAN NPH", "D", "", "2", "100IU/ML VIAL"},
    {"INSULIN GLARGINE", "D", "", "2", "100IU/ML VIAL"},
    {"OMEPRAZOLE", "E", "", "2", "20MG CAP|40MG CAP|40MG VIAL"},
    {"PANTOPRAZOLE", "E", "", "2", "40MG TAB|40MG VIAL"},
    {"FAMOTIDINE", "E", "", "1", "20MG TAB"},
    {"METOCLOPRAMIDE", "E", "", "2", "10MG TAB|10MG/2ML AMP"},
    {"ONDANSETRON", "E", "", "2", "8MG TAB|4MG/2ML AMP"},
    {"LOPERAMIDE", "E", "", "1", "2MG CAP"},
    {"LANSOPRAZOLE", "E", "", "2", "30MG CAP"},
    {"DOMPERIDONE", "E", "", "2", "10MG TAB"},
    {"MECLIZINE", "E", "", "1", "25MG TAB"},
    {"ORAL REHYDRATION SALTS", "E", "", "1", "20.5G SACH"},
    {"ALUMINUM + MAGNESIUM HYDROXIDE", "E", "", "1", "SUSP"},
    {"LACTULOSE", "E", "", "1", "3.3G/5ML SYR"},
    {"HYOSCINE N-BUTYLBROMIDE", "E", "", "2", "10MG TAB|20MG/ML AMP"},
    {"BISACODYL", "E", "", "1", "5MG TAB"},
    {"SALBUTAMOL", "F", "", "2", "2MG TAB|2MG/5ML SYR|2.5MG/2.5ML NEB"},
    {"IPRATROPIUM + SALBUTAMOL", "F", "", "2", "0.5MG/2.5MG NEB"},
    {"BUDESONIDE", "F", "", "2", "500MCG/2ML NEB"},
    {"AMBROXOL", "F", "", "1", "30MG TAB|15MG/5ML SYR"},
    {"CARBOCISTEINE", "F", "", "1", "500MG CAP|250MG/5ML SYR"},
    {"MONTELUKAST", "F", "", "2", "10MG TAB"},
    {"ACETYLCYSTEINE", "F", "", "1", "600MG SACH"},
    {"DIAZEPAM", "G", "", "3", "5MG TAB|10MG/2ML AMP"},
    {"PHENYTOIN", "G", "", "2", "100MG CAP|50MG/ML VIAL"},
    {"LEVETIRACETAM", "G", "", "2", "500MG TAB"},
    {"CITICOLINE", "G", "", "2", "500MG TAB|1G/4ML AMP"},
    {"HALOPERIDOL", "G", "", "2", "5MG TAB"},
    {"SERTRALINE", "G", "", "2", "50MG TAB"},
    {"GABAPENTIN", "G", "", "2", "300MG CAP"},
    {"ASCORBIC ACID", "H", "", "1", "500MG TAB|100MG/5ML SYR"},
    {"FERROUS SULFATE", "H", "", "1", "325MG TAB"},
    {"FOLIC ACID", "H", "", "1", "5MG TAB"},
    {"VITAMIN B COMPLEX", "H", "", "1", "TAB|AMP"},
    {"CALCIUM CARBONATE", "H", "", "1", "500MG TAB"},
    {"MULTIVITAMINS", "H", "", "1", "SYR"},
    {"ZINC SULFATE", "H", "", "1", "20MG/5ML SYR"},
    {"SODIUM CHLORIDE 0.9%", "I", "", "2", "1L IVF|500ML IVF"},
    {"D5 LACTATED RINGER'S", "I", "", "2", "1L IVF"},
    {"LACTATED RINGER'S", "I", "", "2", "1L IVF"},
    {"D5 0.3% SODIUM CHLORIDE", "I", "", "2", "500ML IVF"},
    {"D5 WATER", "I", "", "2", "1L IVF"},
    {"POTASSIUM CHLORIDE", "I", "", "2", "40MEQ/20ML VIAL"},
    {"SODIUM BICARBONATE", "I", "", "2", "50MEQ/50ML VIAL"},
    {"CALCIUM GLUCONATE", "I", "", "2", "10% 10ML AMP"},
    {"MAGNESIUM SULFATE", "I", "", "2", "50% 2ML AMP"},
    {"DEXTROSE 50%", "I", "", "2", "50ML VIAL"},
    {"CETIRIZINE", "J", "", "1", "10MG TAB|5MG/5ML SYR"},
    {"LORATADINE", "J", "", "1", "10MG TAB"},
    {"DIPHENHYDRAMINE", "J", "", "2", "50MG CAP|50MG/ML AMP"},
    {"CHLORPHENAMINE", "J", "", "1", "4MG TAB"},
    {"PREDNISONE", "K", "", "2", "5MG TAB|20MG TAB"},
    {"DEXAMETHASONE", "K", "", "2", "4MG/ML AMP"},
    {"HYDROCORTISONE", "K", "", "2", "100MG VIAL"},
    {"METHYLPREDNISOLONE", "K", "", "2", "16MG TAB|500MG VIAL"},
    {"OXYTOCIN", "K", "", "2", "10IU/ML AMP"},
    {"LEVOTHYROXINE", "K", "", "2", "50MCG TAB"},
    {"MUPIROCIN", "L", "", "2", "2% CRM"},
    {"BETAMETHASONE", "L", "", "2", "0.1% CRM"},
    {"SILVER SULFADIAZINE", "L", "", "2", "1% CRM"},
    {"CLOTRIMAZOLE", "L", "", "1", "1% CRM"},
    {"TOBRAMYCIN", "L", "", "2", "0.3% DROP"},
    {"LIDOCAINE", "M", "", "2", "2% 50ML VIAL"},
    {"BUPIVACAINE", "M", "", "2", "0.5% HEAVY AMP"},
    {"PROPOFOL", "M", "", "2", "1% 20ML AMP"},
    {"KETAMINE", "M", "", "3", "50MG/ML VIAL"},
    {"MIDAZOLAM", "M", "", "3", "5MG/ML AMP"},
    {"ATROPINE SULFATE", "M", "", "2", "1MG/ML AMP"},
    {"EPINEPHRINE", "M", "", "2", "1MG/ML AMP"},
    {"NEOSTIGMINE", "M", "", "2", "0.5MG/ML AMP"},
};

// Supplies: a name, the sizes it comes in ("" when one), unit, packing,
// category, cost of one base unit, kind and group.
struct SupplyLine {
    const char *name, *sizes;
    int uom, packing;
    const char *category;
    double lowCost, highCost;
    Kind kind;
};
// Each size becomes its own product and draws its own cost from the line's range, so a larger size
// may come out cheaper than a smaller one. For the syringes, 3.5 to 22 a piece at 100 a pack gives
// list costs from 350 to 2200.
const SupplyLine supplyLines[] = {
    {"DISPOSABLE SYRINGE", "1CC|3CC|5CC|10CC|20CC|50CC", 7, 100, "5", 3.5, 22, Kind::Supply},
    {"HYPODERMIC NEEDLE", "G18|G21|G23|G25", 7, 100, "5", 1.5, 4, Kind::Supply},
    {"IV CANNULA", "G16|G18|G20|G22|G24", 7, 50, "5", 18, 45, Kind::Supply},
    {"IV ADMINISTRATION SET", "MACRODRIP|MICRODRIP", 7, 1, "9", 28, 45, Kind::Supply},
    {"GAUZE PAD STERILE", "2X2|4X4", 8, 50, "4", 2.5, 6, Kind::Supply},
    {"GAUZE ROLL", "", 9, 1, "4", 180, 260, Kind::Supply},
    {"COTTON BALLS", "100S", 8, 1, "4", 45, 60, Kind::Supply},
    {"ELASTIC BANDAGE", "2 INCHES|3 INCHES|4 INCHES|6 INCHES", 9, 12, "4", 28, 75, Kind::Supply},
    {"MICROPORE TAPE", "1/2 INCH|1 INCH|2 INCHES", 9, 12, "4", 25, 70, Kind::Supply},
    {"TRANSPARENT DRESSING", "6X7CM|10X12CM", 7, 50, "4", 22, 48, Kind::Supply},
    {"SURGICAL GLOVES STERILE", "SIZE 6|SIZE 6.5|SIZE 7|SIZE 7.5|SIZE 8", 13, 50, "10", 18, 26, Kind::Supply},
    {"EXAMINATION GLOVES", "SMALL|MEDIUM|LARGE", 13, 50, "10", 4, 7, Kind::Supply},
    {"SURGICAL FACE MASK", "", 7, 50, "10", 2, 4, Kind::Supply},
    {"N95 RESPIRATOR", "", 7, 20, "10", 45, 80, Kind::Supply},
    {"FOLEY CATHETER 2-WAY", "FR 8|FR 10|FR 12|FR 14|FR 16|FR 18", 7, 10, "9", 45, 90, Kind::Supply},
    {"NASOGASTRIC TUBE", "FR 8|FR 10|FR 12|FR 14|FR 16", 7, 10, "9", 22, 45, Kind::Supply},
    {"SUCTION CATHETER", "FR 8|FR 10|FR 12|FR 14", 7, 50, "9", 12, 20, Kind::Supply},
    {"ENDOTRACHEAL TUBE CUFFED", "3.0|4.0|5.0|6.0|7.0|7.5|8.0", 7, 10, "9", 85, 160, Kind::Supply},
    {"URINE BAG", "ADULT|PEDIA", 7, 10, "9", 30, 55, Kind::Supply},
    {"SURGICAL BLADE", "NO. 10|NO. 11|NO. 15|NO. 20|NO. 22", 7, 100, "10", 6, 9, Kind::Supply},
    {"SUTURE CHROMIC", "2-0|3-0|4-0", 7, 12, "10", 120, 190, Kind::Supply},
    {"SUTURE SILK", "2-0|3-0|4-0", 7, 12, "10", 95, 150, Kind::Supply},
    {"SUTURE NYLON", "3-0|4-0|5-0", 7, 12, "10", 110, 170, Kind::Supply},
    {"ISOPROPYL ALCOHOL 70%", "500ML|1 LITER", 5, 1, "7", 55, 120, Kind::Supply},
    {"POVIDONE IODINE 10%", "120ML|1 LITER", 5, 1, "7", 85, 420, Kind::Supply},
    {"ALCOHOL SWAB", "", 7, 100, "4", 0.8, 1.5, Kind::Supply},
    {"BLOOD LANCET", "", 7, 100, "5", 1.2, 2.5, Kind::Supply},
    {"TONGUE DEPRESSOR", "", 7, 100, "10", 0.6, 1.2, Kind::Supply},
    {"DIGITAL THERMOMETER", "", 7, 1, "10", 120, 180, Kind::Supply},
    {"NASAL OXYGEN CANNULA", "ADULT|PEDIA", 7, 1, "9", 35, 55, Kind::Supply},
    {"NEBULIZER KIT", "ADULT|PEDIA", 14, 1, "9", 95, 140, Kind::Supply},
    {"OXYGEN FACE MASK", "ADULT|PEDIA", 7, 1, "9", 55, 85, Kind::Supply},
    {"UNDERPAD", "60X90CM", 7, 10, "10", 14, 22, Kind::Supply},
    {"ADULT DIAPER", "MEDIUM|LARGE", 7, 10, "10", 18, 26, Kind::Supply},
    {"SPECIMEN CUP STERILE", "", 7, 100, "11", 4, 7, Kind::Supply},
    {"BLOOD COLLECTION TUBE", "EDTA|PLAIN|CITRATE", 7, 100, "11", 6, 11, Kind::Supply},
    {"GLUCOSE REAGENT KIT", "", 14, 1, "11", 1800, 2600, Kind::Reagent},
    {"CREATININE REAGENT KIT", "", 14, 1, "11", 2200, 3100, Kind::Reagent},
    {"CHOLESTEROL REAGENT KIT", "", 14, 1, "11", 1900, 2700, Kind::Reagent},
    {"BLOOD UREA NITROGEN REAGENT KIT", "", 14, 1, "11", 2100, 2900, Kind::Reagent},
    {"HBA1C REAGENT KIT", "", 14, 1, "11", 5200, 6800, Kind::Reagent},
    {"CBC DILUENT 20L", "", 5, 1, "11", 3800, 4600, Kind::Reagent},
    {"BOND PAPER", "A4|LONG", 15, 1, "12", 220, 290, Kind::Office},
    {"BALLPEN", "BLACK|BLUE", 6, 50, "12", 6, 9, Kind::Office},
    {"STOCK CARD FORM", "", 8, 100, "12", 1.5, 2.5, Kind::Office},
    {"EXPANDING FOLDER", "LONG", 7, 10, "12", 18, 28, Kind::Office},
};

// The kits: name, kit type, and members with their base units in one kit.
struct KitLine {
    const char *name, *kitId;
    double lowCost, highCost;
    // Names must match the catalogue's to the letter, as makeCatalogue builds them: the size after
    // the name for supplies, and the form's printed name for medicines, so AMPULE and not AMP. The
    // list only points at its values, which live as long as kitLines itself.
    std::initializer_list<std::pair<const char *, int>> members;
};
const KitLine kitLines[] = {
    {"IV INSERTION KIT", "1", 120, 160,
     {{"IV CANNULA G22", 1}, {"IV ADMINISTRATION SET MACRODRIP", 1}, {"ALCOHOL SWAB", 2},
      {"TRANSPARENT DRESSING 6X7CM", 1}, {"EXAMINATION GLOVES MEDIUM", 2}}},
    {"NORMAL DELIVERY KIT", "2", 850, 1100,
     {{"SURGICAL GLOVES STERILE SIZE 7", 2}, {"GAUZE PAD STERILE 4X4", 10}, {"SUTURE CHROMIC 2-0", 1},
      {"OXYTOCIN 10IU/ML AMPULE", 1}, {"DISPOSABLE SYRINGE 3CC", 2}, {"UNDERPAD 60X90CM", 2}}},
    {"MINOR SURGERY KIT", "3", 620, 780,
     {{"SURGICAL BLADE NO. 15", 1}, {"SUTURE NYLON 4-0", 1}, {"LIDOCAINE 2% 50ML VIAL", 1},
      {"GAUZE PAD STERILE 4X4", 5}, {"SURGICAL GLOVES STERILE SIZE 7.5", 1}, {"POVIDONE IODINE 10% 120ML", 1}}},
};

// Makes a brand from the first word of the name, or its first five letters when it has no blank,
// without hyphens and cut to four, plus an ending chosen by n. Five letters leave four after one
// hyphen: CO-AMOXICLAV gives CO-AM, then COAM. With n = 0 PARACETAMOL becomes PARAMED. n must not
// be negative, as it picks the array entry.
QString brandOf(const QString &generic, int n)
{
    static const char *endings[] = {"MED", "GEN", "CARE", "VITA", "LAB", "PHAR"};
    QString stem = generic.left(generic.indexOf(QLatin1Char(' ')) > 0 ? generic.indexOf(QLatin1Char(' ')) : 5);
    stem.remove(QLatin1Char('-'));
    return stem.left(4) + latin(endings[n % 6]);
}

double roundCents(double value) { return std::round(value * 100) / 100; }

// Builds the catalogue in three passes: medicines, supplies with reagents and office goods, then
// kits. The running count decides a product's id and also steers its brand and, outside the fixed
// cases, its supplier, so the order of the passes is part of the result.
std::vector<Product> makeCatalogue(Dice &dice)
{
    std::vector<Product> products;
    // Works on its own copy of the product and gives it the next id, five digits from 00001, so
    // the vector index is the id less one. The cost drawn for a base unit is multiplied by the
    // packing and rounded to cents: 2.345 for a tablet makes 234.50 for a pack of 100.
    auto add = [&](Product p, double lowCost, double highCost) {
        p.id = QStringLiteral("%1").arg(products.size() + 1, 5, 10, QLatin1Char('0'));
        p.listCost = roundCents(dice.factor(lowCost, highCost) * p.packing);
        products.push_back(p);
    };
    // Medicines go to the pharmaceutical suppliers by class.
    const char *medicineSuppliers[] = {"1", "3", "5", "6", "10"};
    int genericNumber = 0;
    for (const Generic &g : generics) {
        ++genericNumber;
        // Must be numbered and padded as in seedFormulary, which counts the same table again;
        // otherwise the products would point at other generics.
        const QString genericId = QStringLiteral("G%1").arg(genericNumber, 4, 10, QLatin1Char('0'));
        const int cls = g.therapeuticClass[0] - 'A';
        for (const QString &variant : latin(g.variants).split(QLatin1Char('|'))) {
            // Splits at the last blank, since a strength may hold blanks itself: "10% 10ML AMP"
            // gives "10% 10ML" and AMP. With no blank lastIndexOf gives -1, the strength stays
            // empty and the whole text is the form.
            const int blank = variant.lastIndexOf(QLatin1Char(' '));
            const QString strength = blank > 0 ? variant.left(blank) : QString();
            const Form &f = formOf(blank > 0 ? variant.mid(blank + 1) : variant);
            Product p;
            p.kind = Kind::Medicine;
            p.generic = genericId;
            QStringList words{latin(g.name)};
            if (!strength.isEmpty())
                words << strength;
            if (*f.name)
                words << latin(f.name);
            p.name = words.join(QLatin1Char(' '));
            p.desc = (latin(g.name) + QLatin1Char(' ') + strength).trimmed().left(50);
            p.brand = brandOf(latin(g.name), int(products.size()));
            // The running count moves the choice on by one each time within a class, so
            // neighbouring products come from different suppliers. The first medicine, class 0 and
            // count 0, gets "1"; the third, count 2, gets "5".
            p.supplier = latin(medicineSuppliers[(cls + int(products.size())) % 5]);
            p.uom = f.uom;
            p.packing = f.packing;
            p.group = 1;
            p.classification = QStringLiteral("1");
            p.category = latin(f.category);
            p.subClass = QString::number(cls + 1);
            p.antibiotic = latin(g.antibiotic);
            p.prescription = latin(g.prescription);
            p.injectable = f.injectable;
            add(p, f.lowCost, f.highCost);
        }
    }
    for (const SupplyLine &s : supplyLines) {
        // Splitting an empty text still gives one empty entry, so a line with a single size makes
        // one product; trimmed then drops the blank after its name.
        const QStringList sizes = QString::fromLatin1(s.sizes).split(QLatin1Char('|'));
        for (const QString &size : sizes) {
            Product p;
            p.kind = s.kind;
            p.name = (latin(s.name) + QLatin1Char(' ') + size).trimmed();
            p.desc = p.name.left(50);
            p.brand = brandOf(latin(s.name), int(products.size()));
            // Reagents and office goods have one supplier each. Other supplies go by the count so
            // far: not divisible by 3 gives "2", else odd gives "4" and even "7". A count of 151
            // gives "2", 153 gives "4" and 150 gives "7".
            p.supplier = s.kind == Kind::Reagent ? QStringLiteral("8")
                         : s.kind == Kind::Office ? QStringLiteral("9")
                         : latin(products.size() % 3 ? "2" : products.size() % 2 ? "4" : "7");
            p.uom = s.uom;
            p.packing = s.packing;
            p.group = s.kind == Kind::Reagent ? 3 : s.kind == Kind::Office ? 4 : 2;
            p.classification = s.kind == Kind::Reagent ? QStringLiteral("3")
                               : s.kind == Kind::Office ? QStringLiteral("4") : QStringLiteral("2");
            p.category = latin(s.category);
            add(p, s.lowCost, s.highCost);
        }
    }
    // A kit is a stock item of its own: its cost comes from its own range and is not the sum of
    // its members, which seedKitAndCardItems writes later. Unit 14 is KIT, and only these products
    // set a kit type.
    for (const KitLine &k : kitLines) {
        Product p;
        p.kind = Kind::Kit;
        p.name = latin(k.name);
        p.desc = p.name;
        p.brand = QStringLiteral("HOSPITAL KIT");
        p.supplier = QStringLiteral("4");
        p.uom = 14;
        p.packing = 1;
        p.group = 2;
        p.classification = QStringLiteral("2");
        p.category = QStringLiteral("10");
        p.kit = latin(k.kitId);
        add(p, k.lowCost, k.highCost);
    }
    return products;
}

// Finds a product by its full name, case and blanks included. The reference points into the
// vector, so it holds only while no product is added. A name that is not there ends the program,
// which catches a kit member whose name or size was changed in the supply table alone.
const Product &productNamed(const std::vector<Product> &products, const QString &name)
{
    for (const Product &p : products)
        if (p.name == name)
            return p;
    qFatal("demo: no product %s", qPrintable(name));
}

// Writes the formulary tree: the classes, then the generics numbered within their class. An id
// counts through the whole table while a key starts again in each class, so AMOXICILLIN, tenth in
// the table and first of class B, is G0010 with the key B.001.
void seedFormulary(inv::Db &db)
{
    for (const TherapeuticClass &c : therapeuticClasses)
        db.exec(QStringLiteral("INSERT INTO tbforClassification (ClassificationID, Node_Key, ClassificationName) "
                               "VALUES (?, ?, ?)"),
                {latin(c.id), latin(c.id), latin(c.name)});
    int n = 0;
    QHash<QChar, int> inClass;
    for (const Generic &g : generics) {
        const QString id = QStringLiteral("G%1").arg(++n, 4, 10, QLatin1Char('0'));
        const QChar cls = QLatin1Char(g.therapeuticClass[0]);
        db.exec(QStringLiteral("INSERT INTO tbforGeneric (GenericID, GenericName, ClassificationID) VALUES (?, ?, ?)"),
                {id, latin(g.name), QString(cls)});
        db.exec(QStringLiteral("INSERT INTO tbForNodes (Node_ID, Node_Type, Node_Key) VALUES (?, 2, ?)"),
                {id, QStringLiteral("%1.%2").arg(cls).arg(++inClass[cls], 3, 10, QLatin1Char('0'))});
    }
}

void seedProducts(inv::Db &db, const std::vector<Product> &products, const QSet<QString> &seniorItems)
{
    // The mark-ups 60 and 5 are written out here and must equal InPatientMarkup and
    // OutPatientMarkup, by which the stock rows are priced. The values bound below follow the
    // order of these columns.
    const QString master = QStringLiteral(
        "INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, SupplierID, ManufacturerID, MarkupIn, MarkupOut, "
        "DownTime, ListCost, NetCost, AverageCost, Packing, ItemClassificationID, ItemStatus, UnitOfMeasureID, "
        "GroupCode, ItemCategory, SubClass, AntibioticClassID, KitID, PrescriptionID, GenericID, barcode, "
        "OldItemID, BrandName, OralInject, ItemClass, IncludeInStatement, IsSeniorDiscounted, DOHCode) "
        "VALUES (?, ?, ?, ?, ?, 60, 5, 1, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, 'X', ?, 1, ?, ?)");
    auto nullIfEmpty = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    for (const Product &p : products) {
        const double unitCost = p.unitCost();
        // The supplier is bound twice, as supplier and as manufacturer. NetCost keeps the full
        // unit cost while AverageCost is rounded to the money scale, the same value seedStockRows
        // gives each stock row. The barcode is 480 and the id in ten digits: item 00042 becomes
        // 4800000000042.
        db.exec(master, {p.id, p.name, p.desc, p.supplier, p.supplier, p.listCost, unitCost,
                         inv::roundToScale(unitCost, inv::MoneyScale), p.packing,
                         p.classification, p.uom, p.group, p.category, nullIfEmpty(p.subClass),
                         nullIfEmpty(p.antibiotic), nullIfEmpty(p.kit), nullIfEmpty(p.prescription),
                         nullIfEmpty(p.generic), QStringLiteral("480%1").arg(p.id.toInt(), 10, 10, QLatin1Char('0')),
                         p.brand, p.kind == Kind::Medicine ? QStringLiteral("E") : QStringLiteral("N"),
                         seniorItems.contains(p.id) ? 1 : 0,
                         // The health department's code of each medicine, which its report lists by.
                         p.kind == Kind::Medicine ? QVariant(QStringLiteral("DOH-%1").arg(p.id)) : QVariant()});
    }
}

// Kit members, and the items that pharmacy cards discount.
void seedKitAndCardItems(inv::Db &db, const std::vector<Product> &products, const QSet<QString> &seniorItems)
{
    for (const KitLine &k : kitLines)
        for (const auto &[name, quantity] : k.members) {
            // Needs the finished catalogue, as members are found by name. The cost stored is that
            // of one base unit in cents, and the quantity counts base units too, so the two
            // multiply directly: 2 swabs at 1.10 make 2.20 of the kit.
            const Product &member = productNamed(products, latin(name));
            db.exec(QStringLiteral("INSERT INTO tbInvKitItem (KitID, ItemID, Quantity, ListCost, ItemStatus) "
                                   "VALUES (?, ?, ?, ?, 0)"),
                    {latin(k.kitId), member.id, quantity, roundCents(member.unitCost())});
        }
    const QString card = QStringLiteral("INSERT INTO tbInvCardDiscountedItem (CardTypeID, ItemID, TimePeriod, "
                                        "FDiscount, SDiscount, Quantity, ItemStatus) VALUES (?, ?, ?, ?, ?, ?, ?)");
    // Counts the staff rows only, so that the fourth gets status 1, inactive: items 00009, 00018
    // and 00027 stay active and 00036 is the retired one.
    int n = 0;
    for (const Product &p : products) {
        if (seniorItems.contains(p.id)) {
            db.exec(card, {1, p.id, 1, 20, 20, 3 * p.packing, 0});
            db.exec(card, {3, p.id, 1, 20, 20, 3 * p.packing, 0});
        }
        // Staff get a smaller discount on a part of the medicines; one row retired.
        if (p.kind == Kind::Medicine && p.id.toInt() % 9 == 0)
            db.exec(card, {2, p.id, 3, 10, 5, 2 * p.packing, ++n == 4 ? 1 : 0});
    }
}

// ---------------------------------------------------------------- stock and its history

// An item kept at a location: where it is restocked from (a supplier for
// the warehouse) and what leaves it each month to patients or departments.
struct Holding {
    // Index into the catalogue, not an item id; parent is in the same way an index into the
    // holdings. Neither vector may be reordered or shortened once the holdings are made.
    int product;
    QString location;
    int parent = -1;           // holding it is restocked from; -1: bought from the supplier
    double monthlyUse = 0;     // base units used up here each month
    inv::MovementCode useCode = inv::movement::SalePH;
    QString useTarget;         // department a withdrawal goes to
    double demand = 0;         // monthly use here and at the holdings it restocks
    // The plan's own running stock, starting at zero. The balances in the database come from
    // posting the same movements, so a planned step must change both the plan and this number.
    double balance = 0;        // during the simulation
};

// Decides which locations keep which product, as a tree for each product with the warehouse at its
// root. Medicines branch straight from it and supplies by way of the central supply room, while
// reagents and office goods are used at the warehouse itself. Parents are added before their
// children, which the demand sum at the end relies on.
std::vector<Holding> makeHoldings(const std::vector<Product> &products, Dice &dice)
{
    std::vector<Holding> holdings;
    QHash<QString, int> at;  // "location/product" -> holding
    // Adds a holding and returns its index, which the caller passes on as the parent of later
    // ones. An index stays good when the vector grows and moves its elements; a reference would
    // not.
    auto keep = [&](int product, const QString &location, int parent, double use, inv::MovementCode code,
                    const QString &target = {}) {
        Holding h;
        h.product = product;
        h.location = location;
        h.parent = parent;
        h.monthlyUse = use;
        h.useCode = code;
        h.useTarget = target;
        at.insert(location + QLatin1Char('/') + QString::number(product), int(holdings.size()));
        holdings.push_back(h);
        return int(holdings.size()) - 1;
    };
    for (int i = 0; i < int(products.size()); ++i) {
        const Product &p = products[size_t(i)];
        // use, below, multiplies the drawn factor by this pack size, but by no less than 12. For
        // tablets packed by 100, use(1.5, 6) gives 150 to 600 a month; for single vials it gives
        // 18 to 72, where the bare packing would give 2 to 6.
        const double pack = p.packing;
        // A month's use: a few packs of bulk items, a few dozen pieces of single ones.
        auto use = [&](double low, double high) { return std::round(dice.factor(low, high) * std::max(pack, 12.0)); };
        switch (p.kind) {
        case Kind::Medicine: {
            const int wh = keep(i, Warehouse, -1, 0, inv::movement::SalePH);
            keep(i, MainPharmacy, wh, use(1.5, 6), inv::movement::SalePH);
            // An injectable is kept here without a draw, as || stops at the first true operand.
            // Changing a form's injectable flag therefore also changes which numbers the later
            // draws get.
            if (p.injectable || dice.chance(35))
                keep(i, EmergencyRoom, wh, use(0.5, 2.5), inv::movement::SalePH);
            // Injectables of sub-class 13, ANESTHETICS, and 9, IV FLUIDS, are kept in the
            // operating room; other injectables only by a one in four chance, and other medicines
            // not at all. Use here is posted as a cash sale, unlike at the two pharmacies.
            if (p.injectable && (p.subClass == QLatin1String("13") || p.subClass == QLatin1String("9")
                                 || dice.chance(25)))
                keep(i, OperatingRoom, wh, use(0.5, 2), inv::movement::SaleCS);
            break;
        }
        case Kind::Supply:
        case Kind::Kit: {
            const int wh = keep(i, Warehouse, -1, 0, inv::movement::SaleCS);
            // The emergency and operating rooms get supplies from this holding and not from the
            // warehouse, so its demand includes theirs and it must be stocked before them.
            const int cs = keep(i, CentralSupply, wh, use(1, 4), inv::movement::SaleCS);
            if (dice.chance(40))
                keep(i, EmergencyRoom, cs, use(0.3, 1.5), inv::movement::SaleCS);
            if (dice.chance(45))
                keep(i, OperatingRoom, cs, use(0.3, 1.5), inv::movement::SaleCS);
            break;
        }
        case Kind::Reagent:
            // Reagents are counted singly, 1 to 3 a month; use() would give at least a dozen for
            // each unit of its factor. They leave as withdrawals to the laboratory, with no sale
            // amount.
            keep(i, Warehouse, -1, std::round(dice.factor(1, 3)), inv::movement::Withdrawal, Laboratory);
            break;
        case Kind::Office:
            keep(i, Warehouse, -1, use(0.5, 2), inv::movement::Withdrawal, NursingOffice);
            break;
        }
    }
    // A holding's demand is its own use and that of the holdings it restocks
    // (children come after their parents, so add from the end).
    for (Holding &h : holdings)
        h.demand = h.monthlyUse;
    // Going backwards, a holding has collected its children's demand before it adds its own to its
    // parent. With 50 and 30 in the two rooms and 200 in central supply, central supply comes to
    // 280 and the warehouse, with none of its own, to 280 as well.
    for (int i = int(holdings.size()) - 1; i >= 0; --i)
        if (holdings[size_t(i)].parent >= 0)
            holdings[size_t(holdings[size_t(i)].parent)].demand += holdings[size_t(i)].demand;
    return holdings;
}

// A selling price with VAT as the hospital's settings make it: the list cost
// of the pack (isListCost is on) plus the mark-up, plus VAT.
double sellingPrice(const Product &p, double markup)
{
    // The price is for a whole pack. A marked-up price of 160.00 becomes 12 / 100 * 160 + 160 =
    // 179.20.
    const double markedUp = modInventory::SellingPriceFromCost(p.listCost, markup, 0, false, false);
    return modInventory::Round2(Vat / 100 * markedUp + markedUp);
}

// What a patient pays for `quantity` base units: the pack's selling price
// per unit, in-patient for a pharmacy charge ("PH"), out-patient for a cash
// sale ("CS"), as the stock rows below price them.
double saleAmount(const Product &p, const inv::MovementCode &code, double quantity)
{
    // A code that is not a pharmacy charge is priced as out-patient. Rounding comes only after the
    // division by the packing: 30 units from a pack of 100 at 179.20 cost 53.76, while a unit
    // price rounded first to 1.79 would give 53.70.
    const double packPrice = sellingPrice(p, code.kind == inv::DocumentKind::SalePH ? InPatientMarkup : OutPatientMarkup);
    return roundCents(quantity * packPrice / p.packing);
}

// The rows start empty: the history's movements bring the balances, and
// the AMC is computed from them afterwards. Each row's average is the
// master's, as the product save copies it; its company list cost (the one
// a KRTA hospital types per location, which its inventory report prints) is
// the master's list cost of one piece.
void seedStockRows(inv::Db &db, const std::vector<Product> &products, const std::vector<Holding> &holdings)
{
    const QString invent = QStringLiteral(
        "INSERT INTO tbInvent (LocationID, ItemID, Markup_In, Markup_Out, SellingPriceIn, SellingPriceOut, "
        "AverageCost, ListCost, MinStockLevel, AveConsumption, ItemStatus, OnHand, ADSStock, WithVAT, PriceStatusIn, "
        "PriceStatusOut) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 1, '', '')");
    for (const Holding &h : holdings) {
        const Product &p = products[size_t(h.product)];
        // The two prices are for a pack, the two costs for one piece. The minimum stock level is
        // one month's demand, rounded up, including that of the locations restocked from here.
        db.exec(invent, {h.location, p.id, InPatientMarkup, OutPatientMarkup, sellingPrice(p, InPatientMarkup),
                         sellingPrice(p, OutPatientMarkup), inv::roundToScale(p.unitCost(), inv::MoneyScale), p.unitCost(),
                         std::ceil(h.demand)});
    }
}

// One movement to post, and the document it belongs to.
struct Planned {
    inv::StockMovement movement;
    QString transferKey;  // lines of one transfer document share it; "" for others
};

// A year of deliveries, transfers and use, month by month: the warehouse
// buys when it runs low, each location is restocked from its parent at the
// start of the month, and patients and departments use stock twice a month.
// Nothing is planned after `now`, and nothing more leaves than is there.
std::vector<std::vector<Planned>> planHistory(const std::vector<Product> &products, std::vector<Holding> &holdings,
                                              Dice &dice, const QDateTime &now)
{
    const QDate first = QDate(now.date().year(), now.date().month(), 1).addMonths(-HistoryMonths);
    std::vector<std::vector<Planned>> months;
    // Both counters run through all the months, so invoice and ticket numbers do not repeat. The
    // invoice number grows by 3 to 40 at a time, the ticket by 1.
    int invoice = 10234, ticket = 1;
    for (int m = 0; m <= HistoryMonths; ++m) {
        const QDate start = first.addMonths(m);
        // Filled in the order of the calendar: deliveries on days 1 to 4, transfers on days 5 to
        // 9, use from day 10. The balances change as the plan is written, so a step moved to other
        // days must keep this order, or the cards would show stock leaving before it came.
        std::vector<Planned> plan;
        // Turns a day of the month, counted from 1 and cut to the month's last day, into a time
        // from 8:00 to 16:59. Each call draws a new time, so lines that should bear the same time
        // must share one call.
        auto at = [&](int day) {
            return QDateTime(start.addDays(std::min(day, start.daysInMonth()) - 1),
                             QTime(8 + dice.between(0, 8), dice.between(0, 59)));
        };
        auto movement = [&](const Holding &h, inv::MovementCode code, double quantity, const QDateTime &when,
                            const QString &ref, const QString &target, const QString &user) {
            const Product &p = products[size_t(h.product)];
            inv::StockMovement mv;
            mv.locationId = h.location;
            mv.itemId = p.id;
            mv.code = code;
            mv.quantity = quantity;
            mv.transDate = when;
            mv.refNum = ref;
            mv.userId = user;
            mv.targetLocationId = target;
            mv.netCost = roundCents(p.unitCost());
            return mv;
        };

        // Deliveries at the warehouse: one invoice per supplier and month.
        QHash<QString, QString> invoices;
        // One time for the month's deliveries, so the lines of an invoice agree. If it is still to
        // come, the whole round is skipped.
        const QDateTime delivered = at(dice.between(1, 4));
        for (Holding &h : holdings) {
            if (h.parent >= 0 || delivered > now)
                continue;
            // In the first month the stock is zero and the warehouse buys everything; after that
            // only what has less than a month and a half left: with a demand of 200, below 300.
            if (m > 0 && h.balance >= 1.5 * h.demand)
                continue;
            const Product &p = products[size_t(h.product)];
            // A few suppliers could not deliver in the last two months: out of stock.
            if (m >= HistoryMonths - 1 && p.id.toInt() % 17 == 0)
                continue;
            // Buys up to three and a half months of demand, in whole packs and never less than
            // one. With a demand of 280, 130 left and packs of 100, 980 - 130 = 850 becomes 9
            // packs, 900 units.
            const double quantity = std::ceil(std::max(3.5 * h.demand - h.balance, 1.0) / p.packing) * p.packing;
            // operator[] adds an empty entry at a supplier's first line of the month, and the
            // number is written through the reference, so later lines of that supplier find it. It
            // is padded to six digits: 10250 gives SI-010250.
            QString &ref = invoices[p.supplier];
            if (ref.isEmpty())
                ref = QStringLiteral("SI-%1").arg(invoice += dice.between(3, 40), 6, 10, QLatin1Char('0'));
            inv::StockMovement mv = movement(h, inv::movement::Receipt, quantity, delivered, ref, p.supplier,
                                             latin(AdminUser));
            mv.amount = roundCents(quantity * p.unitCost());
            mv.packing = p.packing;
            // The lot is made of year, month and the id's last three digits: item 00042 delivered
            // in March 2024 gets L2403042.
            mv.lotNumber = QStringLiteral("L%1%2").arg(start.toString(QStringLiteral("yyMM")), p.id.right(3));
            mv.expiryDate = start.addMonths(dice.between(14, 36));
            plan.push_back({mv, {}});
            h.balance += quantity;
        }

        // Transfers: the warehouse restocks first, then the central supply room.
        for (int level = 0; level < 2; ++level) {
            // The warehouse gives out on day 5 or 6 and the central supply room on day 8 or 9,
            // after its own supply has come. The transfers of one level share the time.
            const QDateTime moved = at(5 + 3 * level + dice.between(0, 1));
            for (Holding &h : holdings) {
                if (h.parent < 0 || moved > now)
                    continue;
                Holding &from = holdings[size_t(h.parent)];
                if ((from.parent >= 0) != (level == 1))
                    continue;
                // Tops up to two months of demand, but gives no more than the parent has. With a
                // demand of 80 and 50 left, 110 are asked for; a parent with 60 gives 60. Earlier
                // holdings are served first, and a result below 1, as when the location is full,
                // plans nothing.
                const double quantity = std::min(std::round(2 * h.demand - h.balance), from.balance);
                if (quantity < 1)
                    continue;
                // A transfer is two movements with the same quantity, time and key: the issue at
                // the parent and the receipt at the child. The key, such as "19>20", is the same
                // for the month's lines between the two, so postMonth gives them one document
                // number; the reference is empty until then.
                const QString key = from.location + QLatin1Char('>') + h.location;
                plan.push_back({movement(from, inv::movement::Withdrawal, quantity, moved, {}, h.location,
                                         latin(AdminUser)), key});
                plan.push_back({movement(h, inv::movement::TransferIn, quantity, moved, {}, from.location,
                                         latin(AdminUser)), key});
                from.balance -= quantity;
                h.balance += quantity;
            }
        }

        // Use: two rounds a month.
        for (int round : {0, 1}) {
            for (Holding &h : holdings) {
                if (h.monthlyUse <= 0)
                    continue;
                // Drawn for each holding, so the lines spread over days 10 to 14 in the first
                // round and 23 to 27 in the second. In the current month a use that falls after
                // now is left out.
                const QDateTime used = at(12 + 13 * round + dice.between(-2, 2));
                if (used > now)
                    continue;
                // Half the monthly use, varied by up to 40 percent either way and held to the
                // stock: 300 a month gives 90 to 210 a round. When the stock has run out, nothing
                // is planned.
                const double quantity = std::min(std::round(h.monthlyUse / 2 * dice.factor(0.6, 1.4)), h.balance);
                if (quantity < 1)
                    continue;
                const bool toDepartment = !h.useTarget.isEmpty();
                // Withdrawals to a department wait for a document number from postMonth; sales to
                // patients take a ticket number at once, such as PH-000001.
                const QString ref = toDepartment ? QString()
                                    : QStringLiteral("%1-%2").arg(QLatin1String(h.useCode.code)).arg(ticket++, 6, 10,
                                                                                                       QLatin1Char('0'));
                inv::StockMovement use = movement(h, h.useCode, quantity, used, ref, h.useTarget,
                                                  h.location == MainPharmacy ? QStringLiteral("PHARM1") : latin(AdminUser));
                if (!toDepartment)
                    use.amount = saleAmount(products[size_t(h.product)], h.useCode, quantity);
                // The round at the end of the key, as in "19>24#0", gives the two rounds of a
                // month separate documents. The issuing location still stands before the >, where
                // postMonth looks for it.
                plan.push_back({use, toDepartment ? QStringLiteral("%1>%2#%3").arg(h.location, h.useTarget).arg(round)
                                                  : QString()});
                h.balance -= quantity;
            }
        }
        months.push_back(std::move(plan));
    }
    return months;
}

// Posts a month's plan through the stock-movement service, within the
// seed's transaction; each transfer document takes its number there.
void postMonth(inv::Db &db, const std::vector<Planned> &plan, const QHash<QString, QString> &wdPrefix)
{
    // Lives for one month's plan, so the same pair of locations gets a new number in the next
    // month.
    QHash<QString, QString> documents;
    QVector<inv::StockMovement> lines;
    lines.reserve(qsizetype(plan.size()));
    for (const Planned &p : plan) {
        inv::StockMovement mv = p.movement;
        if (!p.transferKey.isEmpty()) {
            QString &doc = documents[p.transferKey];
            // The first line of a document takes the next number, under the prefix of the location
            // that issues: "19>20" gives 19, the warehouse, with WH. The following lines with that
            // key, the receiving side included, reuse it through the reference.
            if (doc.isEmpty())
                doc = inv::formatDocNumber(wdPrefix.value(p.transferKey.section(QLatin1Char('>'), 0, 0)),
                                           inv::nextDocNumber(db, QStringLiteral("WD")));
            mv.refNum = doc;
        }
        lines << mv;
    }
    inv::postMovements(db, lines);
}

// Deliveries at the warehouse through the receiving save and posting: one
// posted, one still pending, from the same supplier's items.
void seedReceiving(inv::Db &db, const std::vector<Product> &products, const QDateTime &now)
{
    const QString supplier = QStringLiteral("1");
    // Pointers into the catalogue, good only while it does not grow. At most six are taken: the
    // first delivery uses 0 to 2, the second 3 to 5. With fewer products the line loops stop
    // early.
    std::vector<const Product *> supplied;
    for (const Product &p : products)
        if (p.supplier == supplier && supplied.size() < 6)
            supplied.push_back(&p);
    // Saves a delivery of up to three products and returns its record number. It does not post, so
    // the caller decides whether the delivery stays pending.
    const auto delivery = [&](const QString &invoice, int from, int daysAgo) {
        receiving::Receipt r;
        r.locationId = Warehouse;
        r.supplierCode = supplier;
        r.docNum = invoice;
        r.termsId = 2;  // 30 days
        r.transDate = now.addDays(-daysAgo);
        r.invoiceDate = r.transDate.date();
        r.remarks = QStringLiteral("Regular delivery");
        for (int i = from; i < from + 3 && i < int(supplied.size()); ++i) {
            const Product &p = *supplied[std::size_t(i)];
            // Quantity is counted in packs, so the total uses the list cost of the pack, while
            // netCost is for one base unit. The first delivery has 2, 3 and 4 packs, the second 5,
            // 6 and 7.
            const int packs = 2 + i;
            receiving::ReceiptLine l;
            l.itemId = p.id;
            l.itemName = p.name;
            l.listCost = inv::roundToScale(p.listCost, 2);
            l.packing = p.packing;
            l.quantity = packs;
            l.totalCost = inv::roundToScale(packs * p.listCost, 2);
            l.netCost = inv::roundToScale(p.unitCost(), 5);
            l.expiry = r.transDate.date().addYears(2);
            l.lotNumber = QStringLiteral("LT%1").arg(4100 + i);
            r.lines << l;
        }
        receiving::saveReceipt(db, r, {latin(AdminUser)});
        return r.recordNumber;
    };
    const qint32 delivered = delivery(QStringLiteral("SI-20451"), 0, 3);
    receiving::postDocument(db, delivered, {latin(AdminUser)});
    // Its correction, posted: the packs of its second line were never
    // delivered, so the ledgers show a negative amount.
    const inv::Row wrong = db.queryRow(QStringLiteral(
        "SELECT ItemID, ListCost, Packing, Quantity, TotalNetCost, NetCost, LotNumber, ExpirationDate FROM tbInvRRDetails "
        "WHERE RecordNumber = ? ORDER BY LineNumber LIMIT 1 OFFSET 1"), {delivered});
    // Repeats the posted line's own values, read back from the table, so the two agree to the last
    // digit. The quantity stays positive here; the correction flag and the number of the corrected
    // record are what tell it from a delivery.
    receiving::Receipt correction;
    correction.correction = true;
    correction.correctedRecordNumber = delivered;
    correction.locationId = Warehouse;
    correction.supplierCode = supplier;
    correction.docNum = QStringLiteral("SI-20451");
    correction.termsId = 2;
    correction.invoiceDate = now.addDays(-3).date();
    correction.remarks = QStringLiteral("Correction: short delivery");
    receiving::ReceiptLine back;
    back.itemId = wrong.text(QStringLiteral("ItemID"));
    back.listCost = wrong.number(QStringLiteral("ListCost"));
    back.packing = wrong.number(QStringLiteral("Packing"));
    back.quantity = wrong.number(QStringLiteral("Quantity"));
    back.totalCost = wrong.number(QStringLiteral("TotalNetCost"));
    back.netCost = wrong.number(QStringLiteral("NetCost"));
    back.expiry = wrong.date(QStringLiteral("ExpirationDate"));
    back.lotNumber = wrong.text(QStringLiteral("LotNumber"));
    correction.lines << back;
    receiving::saveReceipt(db, correction, {latin(AdminUser)});
    receiving::postDocument(db, correction.recordNumber, {latin(AdminUser)});
    delivery(QStringLiteral("SI-20517"), 3, 0);

    // A posted delivery of every other purchase type, for the purchase
    // ledgers, each with a free-goods line.
    for (int type = 2; type <= 7; ++type) {
        receiving::Receipt r;
        r.locationId = Warehouse;
        r.supplierCode = supplier;
        r.docNum = QStringLiteral("SI-2060%1").arg(type);
        r.termsId = 2;
        // Types 6 and 7 are added by seedCodeTables, which must have run. The type also sets the
        // day: type 2 came six days ago, type 7 eleven.
        r.puId = type;
        r.transDate = now.addDays(-4 - type);
        r.invoiceDate = r.transDate.date();
        r.remarks = QStringLiteral("Delivery");
        for (int i = 0; i < 2 && i < int(supplied.size()); ++i) {
            // Picks two neighbouring products, wrapping round the list: with six of them, type 5
            // takes the sixth and the first. An empty list never gets here, so the remainder is
            // not taken by zero.
            const Product &p = *supplied[std::size_t((type + i) % supplied.size())];
            receiving::ReceiptLine l;
            l.itemId = p.id;
            l.itemName = p.name;
            l.packing = p.packing;
            l.quantity = 1 + type % 3;
            // Free goods come near their expiry: the expired-purchases report
            // has lines within the coming months.
            l.expiry = i == 1 ? r.transDate.date().addMonths(type) : r.transDate.date().addYears(2);
            l.lotNumber = QStringLiteral("LT%1").arg(4200 + type * 10 + i);
            if (i == 1) {
                l.kind = inv::LineKind::Free;
            } else {
                l.listCost = inv::roundToScale(p.listCost, 2);
                l.totalCost = inv::roundToScale(l.quantity * p.listCost, 2);
                l.netCost = inv::roundToScale(p.unitCost(), 5);
            }
            r.lines << l;
        }
        receiving::saveReceipt(db, r, {latin(AdminUser)});
        receiving::postDocument(db, r.recordNumber, {latin(AdminUser)});
    }
}

// A pending return of damaged pieces against the posted delivery.
void seedReturn(inv::Db &db, const QDateTime &now)
{
    // The correction carries the same invoice number, so CorrectionEntry = 0 is needed to find the
    // delivery itself. The first line is taken; the correction concerned the second, so these
    // packs did arrive.
    const inv::Row line = db.queryRow(QStringLiteral(
        "SELECT d.ItemID, d.NetCost, d.LotNumber, d.ExpirationDate FROM tbInvRRDetails d JOIN tbInvRRHeader h "
        "ON h.RecordNumber = d.RecordNumber WHERE h.TransNum = 'SI-20451' AND h.Status = %1 AND h.CorrectionEntry = 0 "
        "ORDER BY d.LineNumber LIMIT 1").arg(inv::quoted(inv::PostingState::Posted)));
    if (!line.has(QStringLiteral("ItemID")))
        return;
    receiving::Return r;
    r.locationId = Warehouse;
    r.supplierCode = QStringLiteral("1");
    r.cmNo = QStringLiteral("CM-0101");
    r.invoiceNo = QStringLiteral("SI-20451");
    r.transDate = now;
    r.remarks = QStringLiteral("Damaged boxes");
    r.userId = latin(AdminUser);
    const double cost = line.number(QStringLiteral("NetCost"));
    receiving::ReturnLine damaged;
    damaged.itemId = line.text(QStringLiteral("ItemID"));
    damaged.unitCost = inv::roundToScale(cost, 4);
    damaged.quantity = 2;
    // Pieces, not packs, as NetCost is for one base unit. The total is rounded from the full cost
    // and not from the rounded one: at 2.34567, 2 pieces make 4.6913, where twice 2.3457 would be
    // 4.6914.
    damaged.totalCost = inv::roundToScale(2 * cost, 4);
    damaged.expiry = line.date(QStringLiteral("ExpirationDate"));
    damaged.lot = line.text(QStringLiteral("LotNumber"));
    r.lines << damaged;
    receiving::saveReturn(db, r);
}

// The history's transfers as the documents the control and issuance reports
// read: one posted document per number, its lines from the card's issues
// (every third for retail), each with an expiry from three months to two
// years after it. Then this morning's count at the warehouse of every
// seventh item kept there: a little shrinkage on the card, the correction
// recorded, and the expiry counted.
void seedTransferDocumentsAndCounts(inv::Db &db, const QDateTime &now)
{
    // Groups the issues on the stock cards back into documents: a header for each number and pair
    // of locations. Record numbers are counted from 1 in date order, which supposes an empty
    // header table. MIN picks a single date because the lines of a department withdrawal may have
    // different times.
    db.exec(QStringLiteral(
        "INSERT INTO tbInvWithdrawHeader (RecordNumber, LocationID, TargetLocationID, TransDate, TransNum, CorrectionEntry, "
        "Status, Approvedby, ApprovedDate) SELECT ROW_NUMBER() OVER (ORDER BY MIN(TransDate), RefNum), LocationID, "
        "TargetLocationID, MIN(TransDate), RefNum, 0, %1, ?, MIN(TransDate) FROM tbInvStockCard "
        "WHERE SummaryCode = 'WD' AND RefNum <> '' GROUP BY LocationID, TargetLocationID, RefNum").arg(inv::quoted(inv::PostingState::Posted)),
            {latin(AdminUser)});
    // Runs after the headers, since it finds a line's header by number and both locations. The
    // expiry comes from the card's id, without a random draw: for id 10, 90 + 370 % 640 gives 460
    // days; the longest is 729.
    db.exec(QStringLiteral("INSERT INTO tbInvWithdrawDetails (RecordNumber, ItemID, Quantity, UnitCost, ForRetail, isADS, "
                           "ExpiryDate, isTrans) SELECT h.RecordNumber, s.ItemID, s.Quantity, COALESCE(s.NetCost, 0), "
                           "CASE WHEN s.StockCardID % 3 = 0 THEN 'Y' ELSE 'N' END, 0, %1, 0 "
                           "FROM tbInvStockCard s JOIN tbInvWithdrawHeader h ON h.TransNum = s.RefNum "
                           "AND h.LocationID = s.LocationID AND h.TargetLocationID = s.TargetLocationID "
                           "WHERE s.SummaryCode = 'WD' ORDER BY h.RecordNumber, s.StockCardID")
                .arg(db.addDays(QStringLiteral("s.TransDate"), QStringLiteral("90 + (s.StockCardID * 37) % 640"))));

    // The count comes after every line posted so far, as a count taken today does.
    const QDateTime counted = now.addSecs(-3600);
    // The ids are text with leading zeros, so they are cast before the remainder: 00007, 00014 and
    // so on are counted.
    const inv::Rows items = db.query(QStringLiteral("SELECT i.ItemID, COALESCE(i.AverageCost, 0) AS AverageCost FROM tbInvent i "
                                                    "WHERE i.LocationID = ? AND CAST(i.ItemID AS INTEGER) % 7 = 0 ORDER BY i.ItemID"),
                                     {Warehouse});
    // Gives the balance of the card's last line before the count; between lines of the same time
    // the higher StockCardID wins.
    const QString before = QStringLiteral("SELECT RunningBalance FROM (")
                           + inv::runningBalanceSql(QStringLiteral("S.LocationID = ? AND S.ItemID = ? AND S.TransDate < ?"))
                           + QStringLiteral(") B ORDER BY TransDate DESC, StockCardID DESC LIMIT 1");
    int number = 0;
    for (const inv::Row &item : items) {
        const QString id = item.text(QStringLiteral("ItemID"));
        const double old = db.scalar(before, {Warehouse, id, counted}).toDouble();
        // The shrinkage is the id's remainder by 3, and the result stops at zero: item 00007 with
        // 120 is found with 119, while item 00021 loses nothing and gets the plain purpose text.
        const double found = std::max(0.0, old - id.toInt() % 3);
        inv::StockMovement count;
        count.locationId = Warehouse;
        count.itemId = id;
        count.code = inv::movement::Count;
        // A count movement carries the balance found, not the difference; the adjustment record
        // below keeps old and new side by side.
        count.quantity = found;
        count.transDate = counted;
        count.refNum = QStringLiteral("PC-%1").arg(++number, 4, 10, QLatin1Char('0'));
        count.userId = latin(AdminUser);
        inv::postMovement(db, count);
        db.exec(QStringLiteral("INSERT INTO tbInvAdjustment (LocationID, ItemID, TransNum, TransDate, OldBalance, NewBalance, "
                               "AverageCost, CorrectionDate, UserID, ExpiryDate, Purpose) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {Warehouse, id, count.refNum, counted, old, found, item.number(QStringLiteral("AverageCost")), counted,
                 latin(AdminUser), counted.date().addDays(20 + id.toInt() % 400),
                 found < old ? QStringLiteral("MONTHLY COUNT - SHORTAGE") : QStringLiteral("MONTHLY COUNT")});
        // The stock row takes the same expiry as the adjustment, so the two expressions must stay
        // alike: item 00042 gets 20 + 42 = 62 days.
        db.exec(QStringLiteral("UPDATE tbInvent SET ExpiryDate = ? WHERE LocationID = ? AND ItemID = ?"),
                {counted.date().addDays(20 + id.toInt() % 400), Warehouse, id});
    }
}

// Selling-price changes for the proof lists, by two of their roads: a
// master change of three products, ten days ago, sent to every location
// that takes price updates; and a location's own save at the main pharmacy,
// today.
void seedPriceChanges(inv::Db &db, const QDateTime &now)
{
    const QString user = latin(AdminUser);
    const inv::Rows changed = db.query(
        QStringLiteral("SELECT i.ItemID, i.SellingPriceIn, i.SellingPriceOut, i.Markup_In, i.Markup_Out, i.AverageCost, "
                       "m.Packing FROM tbInvent i JOIN tbInvMaster m ON m.ItemID = i.ItemID WHERE i.LocationID = ? "
                       "ORDER BY i.ItemID LIMIT 3"),
        {Warehouse});
    for (const inv::Row &row : changed) {
        // Mark-ups go up by 5 points and prices by 5 percent, each from the stored value: 60
        // becomes 65 and 179.20 becomes 188.16. The rows were read at the warehouse, but the
        // change goes by item id and names no location.
        products::MasterPriceChange change{.itemId = row.text(QStringLiteral("ItemID")),
                                           .markupOut = row.number(QStringLiteral("Markup_Out")) + 5,
                                           .markupIn = row.number(QStringLiteral("Markup_In")) + 5,
                                           .packing = row.number(QStringLiteral("Packing")),
                                           .priceOut = inv::roundToScale(row.number(QStringLiteral("SellingPriceOut")) * 1.05, 2),
                                           .priceIn = inv::roundToScale(row.number(QStringLiteral("SellingPriceIn")) * 1.05, 2),
                                           .averageCost = row.number(QStringLiteral("AverageCost"))};
        // Logged first, while the stock rows still hold the old prices, and dated ten days back;
        // applying it then writes the new ones.
        products::logMasterPriceChange(db, change, now.addDays(-10), user);
        products::applyMasterPriceChange(db, change);
    }
    // Read only after the master change, so the new prices build on it where it reached the main
    // pharmacy: 188.16 times 1.1 gives 206.98.
    const inv::Rows kept = db.query(QStringLiteral("SELECT i.ItemID, i.SellingPriceIn, i.SellingPriceOut, i.Markup_In, "
                                                   "i.Markup_Out, i.AverageCost, m.ListCost, m.Packing FROM tbInvent i "
                                                   "JOIN tbInvMaster m ON m.ItemID = i.ItemID WHERE i.LocationID = ? "
                                                   "ORDER BY i.ItemID LIMIT 4"),
                                    {MainPharmacy});
    for (const inv::Row &r : kept) {
        products::InventEntry e;
        e.LocationID = MainPharmacy;
        e.ItemID = r.text(QStringLiteral("ItemID"));
        e.ListCost = r.number(QStringLiteral("ListCost"));
        e.Packing = r.number(QStringLiteral("Packing"));
        e.AverageCost = r.number(QStringLiteral("AverageCost"));
        e.MarkupIn = r.number(QStringLiteral("Markup_In")) + 10;
        e.MarkupOut = r.number(QStringLiteral("Markup_Out")) + 10;
        e.PriceIn = inv::roundToScale(r.number(QStringLiteral("SellingPriceIn")) * 1.1, 2);
        e.PriceOut = inv::roundToScale(r.number(QStringLiteral("SellingPriceOut")) * 1.1, 2);
        e.UserID = user;
        products::logLocationPriceChange(db, e);
        db.exec(QStringLiteral("UPDATE tbInvent SET SellingPriceIn = ?, SellingPriceOut = ?, Markup_In = ?, Markup_Out = ? "
                               "WHERE LocationID = ? AND ItemID = ?"),
                {e.PriceIn, e.PriceOut, e.MarkupIn, e.MarkupOut, MainPharmacy, e.ItemID});
    }
}

// An open requisition at the warehouse, and the orders taken from it: its
// first line ordered whole, its second in part, its third (a generic) not
// yet; and an order of supplier 2 without a requisition, all unserved.
void seedOpenRequisitionsAndOrders(inv::Db &db, const std::vector<Product> &products, const QDateTime &now)
{
    // Two products of supplier 1 for the ordered lines, and the first product of another supplier
    // that has a generic. If the catalogue lacks them, no requisition or order is made.
    std::vector<const Product *> ofSupplier;
    const Product *generic = nullptr;
    for (const Product &p : products) {
        if (p.supplier == QLatin1String("1") && ofSupplier.size() < 2)
            ofSupplier.push_back(&p);
        if (!generic && !p.generic.isEmpty() && p.supplier != QLatin1String("1"))
            generic = &p;
    }
    if (ofSupplier.size() < 2 || !generic)
        return;
    requisitions::Requisition r;
    r.date = now.addDays(-6);
    r.locationId = Warehouse;
    r.purpose = QStringLiteral("MONTHLY REPLENISHMENT");
    r.requisitionerId = latin(AdminUser);
    const auto requisitionLine = [](const QString &itemId, const QString &description, int packing, double quantity,
                                    double listCost, bool generic) {
        requisitions::RequisitionLine line;
        line.itemId = itemId;
        line.description = description;
        line.packing = packing;
        line.quantity = quantity;
        line.price1 = inv::roundToScale(listCost, 2);
        line.generic = generic;
        return line;
    };
    // These two lines come first and the generic last; the orders below refer to the requisition's
    // lines by that place, 1 and 2.
    for (const Product *p : ofSupplier)
        r.lines.append(requisitionLine(p->id, p->name, p->packing, 10, p->listCost, false));
    r.lines.append(requisitionLine(generic->generic, generic->name, generic->packing, 5, generic->listCost, true));
    requisitions::RequisitionSave save;
    save.userId = latin(AdminUser);
    const qint32 riv = requisitions::saveRequisition(db, r, save);
    const QString rivNumber = db.scalar(QStringLiteral("SELECT RIVNumber FROM tbInvRIVHeader WHERE RecordNumber = ?"),
                                        {riv}).toString();

    // Builds and saves an order from product, units and requisition line. A line number above 0
    // ties the order line to that requisition line, and one such line is enough to put the
    // requisition's number and date on the header; 0 means ordered without a requisition.
    const auto order = [&](const QString &supplier, const QList<std::tuple<const Product *, double, int>> &lines, int daysAgo) {
        purchasing::PurchaseOrder o;
        o.supplierCode = supplier;
        o.orderDate = now.date().addDays(-daysAgo);
        o.locationId = Warehouse;
        o.requisitioner = latin(AdminUser);
        o.termsId = 2;
        o.enteredBy = latin(AdminUser);
        bool fromRequisition = false;
        for (const auto &[p, units, sequence] : lines) {
            purchasing::OrderLine l{.itemId = p->id, .units = units, .packing = double(p->packing),
                                    .cost = inv::roundToScale(p->listCost, 2)};
            if (sequence > 0) {
                fromRequisition = true;
                l.rivNumber = rivNumber;
                l.rivRecord = riv;
                l.rivSequence = sequence;
            }
            purchasing::fillLineAmounts(l);
            o.totalCost += l.net;
            o.lines.push_back(l);
        }
        if (fromRequisition) {
            o.rivNumber = rivNumber;
            o.rivDate = r.date.date();
        }
        purchasing::savePurchaseOrder(db, o);
    };
    // Against 10 requested on each, the first line is ordered in full and the second with 4,
    // leaving 6 open.
    order(QStringLiteral("1"), {{ofSupplier[0], 10, 1}, {ofSupplier[1], 4, 2}}, 5);
    order(QStringLiteral("2"), {{generic, 3, 0}}, 2);
}

}  // namespace

// The two pharmacy special areas that "Master Inventory List" can print
// together, and the warehouse's list of last month, posted.
void seedSpecialAreasAndPostedList(inv::Db &db, const QDateTime &now)
{
    db.exec(QStringLiteral("UPDATE tbInvLocation SET ConsolidatedArea = 1 WHERE LocationID IN (?, ?)"),
            {EmergencyRoom, OperatingRoom});
    // The posted list covers the whole previous month: a seeding on 15 March 2024 gives 1 to 29
    // February, as stepping back a day from the first of March finds the month's length by itself.
    const QDate thisMonth(now.date().year(), now.date().month(), 1);
    db.exec(QStringLiteral("INSERT INTO tbInvPostedMasterInventoryList (LocationID, StartDate, EndDate) VALUES (?, ?, ?)"),
            {Warehouse, thisMonth.addMonths(-1), thisMonth.addDays(-1)});
}

// Returns true when it seeded and false when users were already there, in which case nothing is
// touched.
bool seedDemoData(inv::Db &db)
{
    // One transaction, the history's months included: a seed that fails
    // leaves nothing, and the next start seeds again.
    return inv::runInTransaction(db, [&] {
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Password.tbPasswordMain")).toInt() > 0)
            return false;
        Dice dice;  // made here: a second try of the work draws the same hospital
        std::vector<Product> products = makeCatalogue(dice);
        std::vector<Holding> holdings = makeHoldings(products, dice);
        // Senior citizens' discounts: the maintenance medicines (heart and diabetes).
        QSet<QString> seniorItems;
        // Sub-classes 3 and 4 are the class letters C and D. The set feeds both the master's
        // senior flag and the card discounts, so the two cannot disagree.
        for (const Product &p : products)
            if (p.kind == Kind::Medicine && (p.subClass == QLatin1String("3") || p.subClass == QLatin1String("4")))
                seniorItems.insert(p.id);
        // Taken from the database's clock, not the computer's, and passed to the later steps, so
        // they count their dates from one moment.
        const QDateTime now = inv::toDateTime(db.scalar(QStringLiteral("SELECT {now}")));
        seedUsers(db);
        seedHospital(db);
        seedCodeTables(db);
        seedSuppliersAndLocations(db);
        seedFormulary(db);
        seedProducts(db, products, seniorItems);
        seedKitAndCardItems(db, products, seniorItems);
        seedStockRows(db, products, holdings);

        QHash<QString, QString> wdPrefix;
        for (const inv::Row &r : db.query(QStringLiteral("SELECT LocationID, WDPrefix FROM tbInvLocation")))
            wdPrefix.insert(r.text(QStringLiteral("LocationID")), r.text(QStringLiteral("WDPrefix")));
        // The whole history is planned before the first month is posted, as the plan keeps its
        // balances in memory. The stock rows must be in place by now, since the movements bring
        // their balances.
        for (const std::vector<Planned> &month : planHistory(products, holdings, dice, now))
            postMonth(db, month, wdPrefix);
        // Each location's AMC from its stock cards, as "Recompute AMC" makes it.
        for (const inv::Row &r : db.query(QStringLiteral("SELECT DISTINCT LocationID FROM tbInvent")))
            fororder::recomputeConsumption(db, r.text(QStringLiteral("LocationID")), fororder::Site::Other);
        // From here on the steps build on what the earlier ones left: the return needs the posted
        // delivery, the transfer documents need the history's stock cards, and the price changes
        // need the stock rows.
        seedReceiving(db, products, now);
        seedReturn(db, now);
        seedSpecialAreasAndPostedList(db, now);
        seedTransferDocumentsAndCounts(db, now);
        seedPriceChanges(db, now);
        seedOpenRequisitionsAndOrders(db, products, now);
        return true;
    });
}

}  // namespace demo
