// What the lists of items print, figure by figure: the for-order and
// minimum-stock lists, the BIR and health-department lists, the sales
// summaries, the formulary and price lists and the consolidated master
// lists, each opened as its dialog's OK opens it, on the figures hospital
// with the stock levels, orders, classes and sales below added. Every
// expected row was worked out by hand from figuresfixture.h and this seed,
// not read off a template.

#include "common/testmain.h"
#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/chartpacks.h"
#include "common/figurecases.h"
#include "common/commandrights.h"
#include "common/figuresfixture.h"
#include "common/reportsfixture.h"
#include "common/testdb.h"
#include "platform/db/stockmovement.h"
#include "platform/forms/form.h"
#include "reports/frmConsolidated.h"
#include "reports/frmFormulary.h"
#include "reports/frmMasterInvListBIR.h"
#include "reports/frmPriceList.h"
#include "reports/frmReportRangeDate.h"
#include "reports/reportdialog.h"

#include <QPushButton>

using namespace reports;
using figurecases::Case;
using figurecases::ticked;

namespace {

// On top of the figures hospital (balances there unchanged):
//   hospital lead time 1 month and safety stock 1 month; ALPHA DRUG 2 and 1,
//   BETA PHARMA none of its own (the hospital's).
//   Classes: D1 ANTIBIOTICS and D2 ANALGESICS (drugs), S1 MEDICAL SUPPLIES.
//   Item     class packing list cost  DOH code
//   A001     D1    10      20.00      DOH-AMOX
//   A002     D2    1       1.50       DOH-PARA
//   A003     S1    5       10.00      DOH-GAUZE (a supply: no drug)
//   A004     -     1       4.00       -
//   A005     D1    1       -          blank
//   A008-... D2    1       6.80       -  (its name sorts before A002's)
//   At the warehouse "19" (AMC, minimum, mark-up in / out):
//     A001 100, 200, 100 / 60; A002 20, 10, 100 / 50; A003 4, 12, 50 / 20;
//     A004 10, 10, none. At the main pharmacy "20": A001 minimum 40, A002 70.
//   Orders: PO-11 of "19" open: A001 3 packs of 10 unserved (30 pieces), 2
//   packs served, A003 back order 1 pack of 5 (5 pieces); PO-12 of "20"
//   open: A001 1 pack of 10.
//   At site KRTA the warehouse's lead time is 2 days, its buffer 3 and its
//   ceiling 10 days of the (daily) AMC.
//   Locations: the main pharmacy orders, marks up 12.50% and belongs to the
//   division PHARMACY; the laboratory is retired. The user U1 keeps the
//   warehouse and the main pharmacy.
//   Suppliers: ALPHA DRUG outside, 1 FIRST ST, MAKATI, 555-0101, 30 DAYS,
//   VAT; BETA PHARMA regular, only a second and third address line;
//   GAMMA MEDICAL miscellaneous and retired.
//   AMOXICILLIN's master mark-ups 100% / 60% and bar code 4800001.
//   Waiting for new prices (VAT 12%, average-cost based): at "19" A001 both
//   kinds (its average cost there 3.00), A002 in-patient priced with VAT (no
//   average cost there: its list cost), A003 out-patient (average 11.00);
//   at "20" A001 in-patient.
//   Sales lines (cost a piece, amount): 01/31 PH-1 2.50, 35.00; 02/05 PC-1 3
//   2.50, 15.00; 02/06 CC-1 1 2.50, 4.00; 02/12 PH-2 10 2.50, 50.00; 02/14
//   PH-3 52 1.00, 104.00; 02/15 PH-4 at "20" 7 2.50, 42.00; 02/29 CS-1 5
//   2.50, 20.00; 03/01 PH-5 100 2.50, 500.00.
void seedLists(inv::Db &db)
{
    using testdb::insertRow;
    db.exec(QStringLiteral("DELETE FROM tbHospitalInfo"));
    insertRow(db, "tbHospitalInfo", {{"Company", "GENERAL HOSPITAL"}, {"POMonthsToDeliver", 1}, {"SSL", 1}, {"VAT", 12},
                                     {"isListCost", 0}});
    db.exec(QStringLiteral("UPDATE tbInvSupplier SET POMonthsToDeliver = 2, SSL = 1 WHERE SupplierID = '1'"));
    for (const auto &[id, name, type] : {std::tuple{"D1", "ANTIBIOTICS", "D"}, std::tuple{"D2", "ANALGESICS", "D"},
                                         std::tuple{"S1", "MEDICAL SUPPLIES", "S"}})
        insertRow(db, "tbInvClassification", {{"ItemClassificationID", id}, {"ItemClassificationName", name},
                                               {"ClassificationType", type}, {"Status", "A"}});
    struct Master { const char *item; QVariant classId; int packing; QVariant listCost, doh; };
    for (const Master &m : {Master{"A001", "D1", 10, 20.0, "DOH-AMOX"}, Master{"A002", "D2", 1, 1.5, "DOH-PARA"},
                            Master{"A003", "S1", 5, 10.0, "DOH-GAUZE"}, Master{"A004", {}, 1, 4.0, {}},
                            Master{"A005", "D1", 1, {}, " "},
                            Master{figuresfixture::LongItemId, "D2", 1, 6.8, {}}})
        db.exec(QStringLiteral("UPDATE tbInvMaster SET ItemClassificationID = ?, Packing = ?, ListCost = ?, DOHCode = ? "
                               "WHERE ItemID = ?"),
                {m.classId, m.packing, m.listCost, m.doh, m.item});
    struct Kept { const char *location, *item; double amc, minimum; QVariant markupIn, markupOut; };
    for (const Kept &k : {Kept{"19", "A001", 100, 200, 100, 60}, Kept{"19", "A002", 20, 10, 100, 50},
                          Kept{"19", "A003", 4, 12, 50, 20}, Kept{"19", "A004", 10, 10, {}, {}},
                          Kept{"20", "A001", 0, 40, {}, {}}, Kept{"20", "A002", 0, 70, {}, {}}})
        db.exec(QStringLiteral("UPDATE tbInvent SET AveConsumption = ?, MinStockLevel = ?, Markup_In = ?, Markup_Out = ? "
                               "WHERE LocationID = ? AND ItemID = ?"),
                {k.amc, k.minimum, k.markupIn, k.markupOut, k.location, k.item});

    for (const auto &[record, number, location] : {std::tuple{1, "PO-11", "19"}, std::tuple{2, "PO-12", "20"}})
        insertRow(db, "tbInvPOHeader", {{"RecordNumber", record}, {"PONumber", number}, {"SupplierID", "1"},
                                        {"LocationID", location}, {"OrderStatus", "U"},
                                        {"OrderDate", QDateTime(QDate(2024, 2, 1), QTime(8, 0))}});
    struct OrderLine { int record, sequence; const char *item, *location; double quantity, backOrder; int packing; const char *status; };
    for (const OrderLine &l : {OrderLine{1, 1, "A001", "19", 3, 0, 10, "U"}, OrderLine{1, 2, "A001", "19", 2, 0, 10, "P"},
                               OrderLine{1, 3, "A003", "19", 4, 1, 5, "B"}, OrderLine{2, 1, "A001", "20", 1, 0, 10, "U"}})
        insertRow(db, "tbInvPODetails", {{"RecordNumber", l.record}, {"SequenceNumber", l.sequence}, {"ItemID", l.item},
                                         {"LocationID", l.location}, {"Quantity", l.quantity}, {"BackOrder", l.backOrder},
                                         {"Packing", l.packing}, {"OrderStatus", l.status}});

    db.exec(QStringLiteral("UPDATE tbInvLocation SET LTDay = 2, FloorDays = 3, CeilingDays = 10 WHERE LocationID = '19'"));
    insertRow(db, "tbInvDivision", {{"DivisionID", "1"}, {"DivisionName", "PHARMACY"}, {"Status", "A"}});
    db.exec(QStringLiteral("UPDATE tbInvLocation SET AllowOrder = 1, MarkUp = 12.5, DivisionID = '1' WHERE LocationID = '20'"));
    db.exec(QStringLiteral("UPDATE tbInvLocation SET Status = 'I' WHERE LocationID = '24'"));
    testdb::giveLocations(db, QStringLiteral("U1"), {QStringLiteral("19"), QStringLiteral("20")});
    insertRow(db, "tbInvTerms", {{"TermsID", 1}, {"Terms", "30 DAYS"}, {"NoDays", 30}, {"Status", "A"}});
    db.exec(QStringLiteral("UPDATE tbInvSupplier SET SupplierType = 'O', Address1 = '1 FIRST ST', Address2 = 'MAKATI', "
                           "TelNum = '555-0101', ContactPerson = 'ANA REYES', TermsID = 1, isVAT = 1 WHERE SupplierID = '1'"));
    db.exec(QStringLiteral("UPDATE tbInvSupplier SET Address2 = 'PASIG', Address3 = 'METRO MANILA' WHERE SupplierID = '2'"));
    db.exec(QStringLiteral("UPDATE tbInvSupplier SET SupplierType = 'M', Status = 'I' WHERE SupplierID = '3'"));
    db.exec(QStringLiteral("UPDATE tbInvMaster SET MarkupIn = 100, MarkupOut = 60, barcode = '4800001' WHERE ItemID = 'A001'"));

    struct Waiting { const char *location, *item, *in, *out; QVariant average; int withVat; };
    for (const Waiting &w : {Waiting{"19", "A001", "N", "N", 3.0, 0}, Waiting{"19", "A002", "N", "", {}, 1},
                             Waiting{"19", "A003", "", "N", 11.0, 0}, Waiting{"20", "A001", "N", "", {}, 0}})
        db.exec(QStringLiteral("UPDATE tbInvent SET PriceStatusIn = ?, PriceStatusOut = ?, AverageCost = ?, WithVAT = ? "
                               "WHERE LocationID = ? AND ItemID = ?"),
                {w.in, w.out, w.average, w.withVat, w.location, w.item});

    struct Sale { const char *ref; double cost, amount; };
    for (const Sale &s : {Sale{"PH-1", 2.5, 35}, Sale{"PC-1", 2.5, 15}, Sale{"CC-1", 2.5, 4}, Sale{"PH-2", 2.5, 50},
                          Sale{"PH-3", 1, 104}, Sale{"PH-4", 2.5, 42}, Sale{"CS-1", 2.5, 20}, Sale{"PH-5", 2.5, 500}})
        db.exec(QStringLiteral("UPDATE tbInvStockCard SET NetCost = ?, Amount = ? WHERE RefNum = ?"),
                {s.cost, s.amount, s.ref});
}

const QDate Feb1(2024, 2, 1);
const QDate Feb29(2024, 2, 29);

// The long names, printed whole.
const QString DispensaryName = QString::fromLatin1(figuresfixture::DispensaryName);
const QString Delta = QString::fromLatin1(figuresfixture::LongSupplierName);

// The middle of the signature line at the foot of the last page.
const char *const BirSignatures = "Checked by: ______________________";

// A menu item of the main window.
std::function<void(frmInvMain &)> menu(const char *item)
{
    return [item](frmInvMain &main) { main.RunCommand(QString::fromLatin1(item)); };
}

// A code table's print button, the table opened from its menu item.
std::function<void(frmInvMain &)> printed(const char *item, const char *screen)
{
    return [item, screen](frmInvMain &main) {
        main.RunCommand(QString::fromLatin1(item));
        if (inv::Form *table = inv::form(QString::fromLatin1(screen)))
            if (auto *print = table->findChild<QPushButton *>(QStringLiteral("cmdOptions_3")))
                print->click();
    };
}

// The selling-price update of one kind, opened from its menu item on the
// workstation's location, printed.
std::function<void(frmInvMain &)> priceUpdatePrinted(const char *item, const char *role)
{
    return [item, role](frmInvMain &main) {
        main.RunCommand(QString::fromLatin1(item));
        if (inv::Form *update = inv::form(QStringLiteral("frmUpdateSellingPrice"), QString::fromLatin1(role)))
            if (auto *print = update->findChild<QPushButton *>(QStringLiteral("cmdPrint")))
                print->click();
    };
}

const QList<Case> &cases()
{
    static const QList<Case> all{
        // ---- what to order at the warehouse, to the ceiling (scheme B):
        // ceiling = (lead time + safety months) x AMC, less the balance
        // (none below 0) and what is in transit, in whole packs.
        {"for order by brand", forOrderByBrandVariant, "19", {}, {},
         {"Code", "Supplier", "Packing", "On Hand", "AMC", "In Transit", "Floor", "Ceiling", "Packs", "List Cost", "Amount"},
         {"A001 | ALPHA DRUG | 10 | 120 | 100 | 30 | 200 | 300 | 15 | 20.00 | 300.00",  // (2 + 1) x 100 - 120 - 30 = 150 pcs
          "A003 | ALPHA DRUG | 5 | 4 | 4 | 5 | 8 | 12 | 1 | 10.00 | 10.00",           // 12 - 4 - 5 = 3 pcs: 1 pack of 5
          "A002 | BETA PHARMA | 1 | -5 | 20 | 0 | 20 | 40 | 40 | 1.50 | 60.00",        // the hospital's 1 + 1 months; -5 counts 0
          "A004 |  | 1 | 17 | 10 | 0 | 10 | 20 | 3 | 4.00 | 12.00",                   // no supplier: the hospital's months
          "Total: 4 item(s):  |  |  |  |  |  |  |  | 59 |  | 382.00"},
         {"Scheme B: to the ceiling"}, {"A005"}},
        {"for order by generic", forOrderByGenericVariant, "19", {}, {},
         {"Code", "Packs", "Amount"},
         {"AMOXICILLIN: A001 | 15 | 300.00", ":  | 15 | 300.00", "PARACETAMOL: A002 | 40 | 60.00", ":  | 40 | 60.00",
          "ITEMS WITHOUT GENERIC: A003 | 1 | 10.00", "ITEMS WITHOUT GENERIC: A004 | 3 | 12.00", ":  | 4 | 22.00",
          "Total: 4 item(s):  | 59 | 382.00"}},

        // ---- below their minimum: minimum less balance less the open order
        // lines of open orders (unserved, or back-ordered not re-ordered).
        {"below minimum, warehouse", belowMinimumVariant, "19", {{"dtpReportDate", QDate(2024, 2, 17)}}, {},
         {"Code", "Unit", "Minimum", "On Hand", "In Transit", "Short (pcs)", "Short (packs)"},
         {"A001 | CAP | 200 | 120 | 30 | 50 | 5.00",  // the served line left out; 50 / 10
          "A003 |  | 12 | 4 | 5 | 3 | 0.60",          // the back order's 1 pack of 5
          "A002 | TAB | 10 | -5 | 0 | 15 | 15.00",
          "Items below their minimum: 3"},
         {"PHARMACY WAREHOUSE - as of"}, {"A004", "A005"}},
        // The main pharmacy beside the warehouses' stock ("19" is one).
        {"below minimum, main pharmacy", belowMinimumVariant, "20", {{"dtpReportDate", QDate(2024, 2, 17)}}, {},
         {"Code", "Minimum", "On Hand", "In Transit", "Warehouses", "Short (pcs)", "Short (packs)"},
         {"A001 | 40 | 25 | 10 | 120 | 5 | 0.50",  // today's 25 (03/01 RT 10 in); PO-12's pack of 10
          "A002 | 70 | 65 | 0 | -5 | 5 | 5.00", "Items below their minimum: 2"}},
        {"below minimum, main pharmacy by supplier", belowMinimumVariant, "20", {{"dtpReportDate", QDate(2024, 2, 17)}},
         {},
         {"Code", "Minimum", "On Hand", "In Transit", "Warehouses", "Short (pcs)", "Short (packs)"},
         {"ALPHA DRUG: A001 | 40 | 25 | 10 | 120 | 5 | 0.50", "Items of ALPHA DRUG: 1",
          "BETA PHARMA: A002 | 70 | 65 | 0 | -5 | 5 | 5.00", "Items of BETA PHARMA: 1", "Items below their minimum: 2"},
         {}, {}, "RIQ"},

        // ---- the BIR list: the card's balances at the end of the month
        // picked (March's lines left out), valued at average cost.
        {"BIR list", birListVariant, "19", {{"dtpReportDate", QDate(2024, 2, 17)}}, {},
         {"Code", "Balance", "Unit Cost", "Value"},
         {"ANALGESICS: A008-NAC-600MG-EFFER | -4 | 7.2500 | -29.00", "ANALGESICS: A002 | -5 | 1.0000 | -5.00",
          "Total ANALGESICS:  |  |  | -34.00",
          "ANTIBIOTICS: A001 | 180 | 2.5000 | 450.00", "Total ANTIBIOTICS:  |  |  | 450.00",  // 02/29 CS 5 in, 03/01 out
          "MEDICAL SUPPLIES: A003 | 4 | 10.0000 | 40.00", "Total MEDICAL SUPPLIES:  |  |  | 40.00",
          "UNCLASSIFIED: A004 | 17 | 4.0000 | 68.00", "Total UNCLASSIFIED:  |  |  | 68.00",
          "Grand total (5 items):  |  |  | 524.00"},
         {"PHARMACY WAREHOUSE - balances as of 02/29/2024", BirSignatures}, {"A005"}},
        {"BIR list, rentals", birListVariant, "19", {{"dtpReportDate", QDate(2024, 2, 17)}}, {{"chkRentals", true}},
         {"Code", "Balance", "Unit Cost", "Value"},
         {"ANALGESICS: A008-NAC-600MG-EFFER | -4 | 7.2500 | -29.00", "ANALGESICS: A002 | -5 | 1.0000 | -5.00",
          "Total ANALGESICS:  |  |  | -34.00",
          "ANTIBIOTICS: A001 | 180 | 2.5000 | 450.00", "Total ANTIBIOTICS:  |  |  | 450.00",
          "MEDICAL SUPPLIES: A003 | 4 | 10.0000 | 40.00", "Total MEDICAL SUPPLIES:  |  |  | 40.00",
          "UNCLASSIFIED: A004 | 17 | 4.0000 | 68.00", "Total UNCLASSIFIED:  |  |  | 68.00",
          "Grand total (5 items):  |  |  | 524.00"},
         {"PHARMACY WAREHOUSE - RENTALS - balances as of 02/29/2024", BirSignatures}, {}, "ZEKTI"},

        // ---- the essential drugs of the whole hospital in February: the
        // balances before and after it, the purchases less the returns to
        // suppliers, and what was consumed between.
        {"essential drugs", [] { return figurecases::rangeDateVariant("essentialDrugs"); }, "19",
         {{"dtpReportDate", Feb1}, {"dtEndDate", Feb29}}, {},
         {"DOH Code", "Unit", "Beginning", "In", "Consumed", "Ending"},
         {"DOH-AMOX | CAP | 193 | 6 | 4 | 195",     // PU 10 - RS 4; ending 180 + 15 at "20"
          "DOH-PARA | TAB | 0 | 112 | 52 | 60",     // PU 12 + 30 + 70 at "20"; -5 + 65
          "Drugs: 2"},
         {"Period: 02/01/2024 to 02/29/2024"}, {"DOH-GAUZE"}},
        {"essential drugs, upload", [] { return figurecases::rangeDateVariant("essentialDrugsUpload"); }, "19",
         {{"dtpReportDate", Feb1}, {"dtEndDate", Feb29}}, {},
         {"Start", "End", "DOH Code", "Beginning", "In", "Consumed", "Ending"},
         {"02/01/2024 | 02/29/2024 | DOH-AMOX | 193.00 | 6.00 | 4.00 | 195.00",
          "02/01/2024 | 02/29/2024 | DOH-PARA | 0.00 | 112.00 | 52.00 | 60.00"}},

        // ---- sales in February: PH and CS less the credits PC and CC, in
        // pieces, at cost and at their amounts.
        {"sales of the ticked locations", salesByLocationVariant, "", {{"dpStart", Feb1}, {"dpEnd", Feb29}},
         ticked({"19"}, "PHARMACY WAREHOUSE"),
         {"Location", "Quantity", "Cost", "Sales"},
         // 10 + 52 + 5 - 3 - 1; 25 + 52 + 12.50 - 7.50 - 2.50; 50 + 104 + 20 - 15 - 4
         {"PHARMACY WAREHOUSE | 63 | 79.50 | 155.00", "Total:  | 63 | 79.50 | 155.00"},
         {"Prepared by: U"}, {"MAIN PHARMACY"}},
        {"sales of all locations", salesAllLocationsVariant, "", {{"dpStart", Feb1}, {"dpEnd", Feb29}},
         {{"chkAllLocations", true}},
         {"Location", "Quantity", "Cost", "Sales"},
         {"MAIN PHARMACY | 7 | 17.50 | 42.00", "PHARMACY WAREHOUSE | 63 | 79.50 | 155.00", "Total:  | 70 | 97.00 | 197.00"},
         {"All Locations", "Prepared by: U"}},
        {"summary report of sales", salesSummaryVariant, "", {{"dpStart", Feb1}, {"dpEnd", Feb29}},
         ticked({"20", "19"}, "MAIN PHARMACY , PHARMACY WAREHOUSE"),
         {"Code", "Quantity", "Cost", "Sales", "Margin"},
         {"A001 | 18 | 45.00 | 93.00 | 48.00",  // 10 + 5 - 3 - 1 + 7 at "20"
          "A002 | 52 | 52.00 | 104.00 | 52.00", "Total:  | 70 | 97.00 | 197.00 | 100.00"},
         {"MAIN PHARMACY , PHARMACY WAREHOUSE"}, {}, "KRTA"},

        // ---- the formulary: items with a generic under their class.
        {"formulary", formularyVariant, "19", {}, {},
         {"Code", "On Hand", "Ave. Cost", "Value"},
         {"ANALGESICS / PARACETAMOL: A002 | -5 | 1.00 | -5.00", "Total ANALGESICS:  | -5 |  | -5.00",
          "ANTI-INFECTIVES / AMOXICILLIN: A001 | 120 | 2.50 | 300.00", "Total ANTI-INFECTIVES:  | 120 |  | 300.00",
          "Grand total:  | 115 |  | 295.00"},
         {}, {"A003", "A004"}},
        {"price list by formulary", formularyPricesVariant, "19", {}, {},
         {"Code", "Packing", "List Cost", "In-Patient", "Out-Patient"},
         {"ANALGESICS / PARACETAMOL: A002 | 1 | 1.5000 | 2.00 | 1.50", "Items: 1",
          "ANTI-INFECTIVES / AMOXICILLIN: A001 | 10 | 20.0000 | 5.00 | 4.00", "Items: 1", "Total items: 2"}},

        // ---- price lists.
        {"price list of a location", priceListPerLocationVariant, "20", {}, {},
         {"Code", "Classification", "On Hand", "In-Patient", "Out-Patient"},
         {"MAIN PHARMACY: A001 | ANTIBIOTICS | 25 | 6.00 | 5.00",  // today's balance: 03/01 RT 10 in
          "MAIN PHARMACY: A002 | ANALGESICS | 65 | 3.00 | 2.00", "Items at MAIN PHARMACY: 2:  |  | 90 |  | ",
          "Total item lines: 2"},
         {"LOCATION: MAIN PHARMACY"}, {"PHARMACY WAREHOUSE"}},
        {"price checklist", priceListVariant, "19", {}, {{"chkPrint", true}},
         {"Code", "Packing", "List Cost", "Cost / Piece", "Mark-up In", "In-Patient", "Mark-up Out", "Out-Patient"},
         {"A008-NAC-600MG-EFFER | 1 | 6.8000 | 6.8000 |  | 9.00 |  | 8.00",  // no mark-ups of its own
          "A001 | 10 | 20.0000 | 2.0000 | 100.00 | 5.00 | 60.00 | 4.00", "A003 | 5 | 10.0000 | 2.0000 | 50.00 | 15.00 | 20.00 | 12.00",
          "A002 | 1 | 1.5000 | 1.5000 | 100.00 | 2.00 | 50.00 | 1.50", "A004 | 1 | 4.0000 | 4.0000 |  | 6.00 |  | 5.00",
          "Total items: 5"},
         {}, {"A005"}},

        // ---- the master list of February over the ticked locations: out
        // PH + CS + WD - PC - CC, today's balances, summed an item.
        {"consolidated master list", masterConsolidatedVariant, "", {{"dtpReportDate", QDate(2024, 2, 17)}},
         ticked({"20", "19"}, "MAIN PHARMACY , PHARMACY WAREHOUSE"),
         {"Code", "Qty Out", "On Hand", "Ave. Cost", "Value"},
         {"DRUGS: A008-NAC-600MG-EFFER | 0 | -4 | 7.2500 | -29.00",  // a return to its supplier is no issue
          "DRUGS: A001 | 40 | 145 | 2.5000 | 362.50",  // 33 + PH 7 at "20"; 120 + 25
          "DRUGS: A002 | 57 | 60 | 1.0000 | 60.00",    // 52 + WD 5 at "20"; -5 + 65
          "Total DRUGS:  | 97 | 201 |  | 393.50",
          "NON-DRUGS: A003 | 2 | 4 | 10.0000 | 40.00", "NON-DRUGS: A004 | 0 | 17 | 4.0000 | 68.00",
          "Total NON-DRUGS:  | 2 | 21 |  | 108.00", "Grand total:  | 99 | 222 |  | 501.50"},
         {"02/01/2024 to 02/29/2024", "MAIN PHARMACY , PHARMACY WAREHOUSE"}, {"A005"}},
        {"consolidated master list by class", masterConsolidatedPerClassVariant, "",
         {{"dtpReportDate", QDate(2024, 2, 17)}}, ticked({"19"}, "PHARMACY WAREHOUSE"),
         {"Code", "Qty Out", "On Hand", "Ave. Cost", "Value"},
         {"ANALGESICS: A008-NAC-600MG-EFFER | 0 | -4 | 7.2500 | -29.00", "ANALGESICS: A002 | 52 | -5 | 1.0000 | -5.00",
          "Total ANALGESICS:  | 52 | -9 |  | -34.00",
          "ANTIBIOTICS: A001 | 33 | 120 | 2.5000 | 300.00", "Total ANTIBIOTICS:  | 33 | 120 |  | 300.00",
          "MEDICAL SUPPLIES: A003 | 2 | 4 | 10.0000 | 40.00", "Total MEDICAL SUPPLIES:  | 2 | 4 |  | 40.00",
          "UNCLASSIFIED: A004 | 0 | 17 | 4.0000 | 68.00", "Total UNCLASSIFIED:  | 0 | 17 |  | 68.00",
          "Grand total:  | 87 | 132 |  | 374.00"}},

        // ---- the reordering report of site KRTA over the ticked classes:
        // lead time, buffer and ceiling are days of the daily AMC; when the
        // balance is under lead time + buffer, the ceiling less (balance
        // less lead time), in whole packs.
        {"reordering report", reorderingVariant, "19", {}, ticked({"D1", "S1"}, "ANTIBIOTICS , MEDICAL SUPPLIES"),
         {"Code", "Daily AMC", "On Hand", "In Transit", "Lead Time", "Buffer", "Ceiling", "Packing", "To Order"},
         {"ANTIBIOTICS: A001 | 100.00 | 120 | 30 | 200.00 | 300.00 | 1,000.00 | 10 | 108",  // 1000 - (120 - 200) = 1080 pcs
          // OLD SYRUP, retired at the warehouse, listed as the chart lists it: no AMC, nothing to order.
          "ANTIBIOTICS: A005 | 0.00 | 3 | 0 | 0.00 | 0.00 | 0.00 | 1 | 0",
          "MEDICAL SUPPLIES: A003 | 4.00 | 4 | 5 | 8.00 | 12.00 | 40.00 | 5 | 9",           // 40 - (4 - 8) = 44: 8.8 packs
          "Total packs to order:  |  |  |  |  |  |  |  | 117"},
         {"ANTIBIOTICS , MEDICAL SUPPLIES"}, {"A002", "A004"}, "KRTA"},

        // ---- opened by the main window itself.
        // Every active item of every active location, today's balances.
        {"price list of all locations", {}, "", {}, {},
         {"Code", "Classification", "On Hand", "In-Patient", "Out-Patient"},
         {"MAIN PHARMACY: A001 | ANTIBIOTICS | 25 | 6.00 | 5.00", "MAIN PHARMACY: A002 | ANALGESICS | 65 | 3.00 | 2.00",
          "Items at MAIN PHARMACY: 2:  |  | 90 |  | ",
          // The dispensary keeps the long item and none of its stock.
          DispensaryName + ": A008-NAC-600MG-EFFER | ANALGESICS | 0 | 9.50 | 8.50",
          "Items at " + DispensaryName + ": 1:  |  | 0 |  | ",
          "PHARMACY WAREHOUSE: A008-NAC-600MG-EFFER | ANALGESICS | -4 | 9.00 | 8.00",
          "PHARMACY WAREHOUSE: A001 | ANTIBIOTICS | 120 | 5.00 | 4.00",
          "PHARMACY WAREHOUSE: A003 | MEDICAL SUPPLIES | 4 | 15.00 | 12.00",
          "PHARMACY WAREHOUSE: A002 | ANALGESICS | -5 | 2.00 | 1.50", "PHARMACY WAREHOUSE: A004 |  | 17 | 6.00 | 5.00",
          "Items at PHARMACY WAREHOUSE: 5:  |  | 132 |  | ", "Total item lines, all locations: 8"},
         {"GENERAL HOSPITAL"}, {"A005"}, "", menu("mnuPriceAll")},
        {"price list of all locations with costs", {}, "", {}, {},
         {"Code", "Pack", "List Cost", "Ave. Cost", "On Hand", "In-Patient", "Out-Patient"},
         {"MAIN PHARMACY: A001 | 10 | 20.00 | 2.50 | 25 | 6.00 | 5.00", "MAIN PHARMACY: A002 | 1 | 1.50 | 1.00 | 65 | 3.00 | 2.00",
          "Items at MAIN PHARMACY: 2:  |  |  |  | 90 |  | ",
          DispensaryName + ": A008-NAC-600MG-EFFER | 1 | 6.80 | 7.25 | 0 | 9.50 | 8.50",
          "Items at " + DispensaryName + ": 1:  |  |  |  | 0 |  | ",
          "PHARMACY WAREHOUSE: A008-NAC-600MG-EFFER | 1 | 6.80 | 7.25 | -4 | 9.00 | 8.00",
          "PHARMACY WAREHOUSE: A001 | 10 | 20.00 | 2.50 | 120 | 5.00 | 4.00",
          "PHARMACY WAREHOUSE: A003 | 5 | 10.00 | 10.00 | 4 | 15.00 | 12.00",
          "PHARMACY WAREHOUSE: A002 | 1 | 1.50 | 1.00 | -5 | 2.00 | 1.50",
          "PHARMACY WAREHOUSE: A004 | 1 | 4.00 | 4.00 | 17 | 6.00 | 5.00",
          "Items at PHARMACY WAREHOUSE: 5:  |  |  |  | 132 |  | ", "Total item lines, all locations: 8"},
         {}, {"A005"}, "XANTEB", menu("mnuPriceAll")},
        // Every product of the master under its class, the unclassed first.
        {"item list by classification", {}, "", {}, {},
         {"Code", "Unit", "Packing", "Status"},
         {"(NO CLASSIFICATION): A004 | TAB | 1 | Active", "Items in (NO CLASSIFICATION): 1",
          // By name within the class: the long item's code is the later one.
          "ANALGESICS: A008-NAC-600MG-EFFER |  | 1 | Active", "ANALGESICS: A002 | TAB | 1 | Active", "Items in ANALGESICS: 2",
          "ANTIBIOTICS: A001 | CAP | 10 | Active", "ANTIBIOTICS: A005 | TAB | 1 | Active",  // retired at one location only
          "Items in ANTIBIOTICS: 2", "MEDICAL SUPPLIES: A003 |  | 5 | Active", "Items in MEDICAL SUPPLIES: 1",
          "Total items: 6"},
         {}, {}, "", menu("mnuClassReport")},
        // The tool button's alert: the items at or below their minimum at
        // the user's locations; short = minimum less balance.
        {"for-order alert", {}, "", {}, {},
         {"Code", "On Hand", "Min. Level", "Shortage", "A.M.C."},
         {"MAIN PHARMACY: A001 | 25 | 40 | 15 | 0", "MAIN PHARMACY: A002 | 65 | 70 | 5 | 0",
          "Items to order at MAIN PHARMACY: 2",
          "PHARMACY WAREHOUSE: A001 | 120 | 200 | 80 | 100", "PHARMACY WAREHOUSE: A003 | 4 | 12 | 8 | 4",
          "PHARMACY WAREHOUSE: A002 | -5 | 10 | 15 | 20", "Items to order at PHARMACY WAREHOUSE: 3",
          "Total items to order: 5"},
         {"Locations of user U1"}, {"A004"}, "GEXO",
         [](frmInvMain &main) {
             main.ApplySiteVariants();  // the site's tool buttons shown
             main.findChild<QPushButton *>(QStringLiteral("cmdForOrder"))->click();
         }},
        // The code tables' prints.
        {"location table", {}, "", {}, {},
         {"Code", "Location/Department", "WareHouse", "Dispensing Area", "Allowed for P.O.", "Mark-Up %", "Division",
          "Status"},
         {"24 | LABORATORY | No | No | No | 0.00 |  | Inactive", "20 | MAIN PHARMACY | No | Yes | Yes | 12.50 | PHARMACY | Active",
          QString::fromLatin1(figuresfixture::Dispensary) + " | " + DispensaryName + " | No | No | No | 0.00 |  | Active",
          "19 | PHARMACY WAREHOUSE | Yes | No | No | 0.00 |  | Active", "Locations: 4"},
         {}, {}, "", printed("mnuLocation", "frmBuildLocation")},
        {"supplier table", {}, "", {}, {},
         {"Code", "Supplier Name", "Type", "Address", "Telephone #", "Contact Person", "Terms", "VAT", "Status"},
         {"1 | ALPHA DRUG | Outside | 1 FIRST ST, MAKATI | 555-0101 | ANA REYES | 30 DAYS | Yes | Active",
          "2 | BETA PHARMA | Regular | PASIG, METRO MANILA |  |  |  |  | Active",  // no first line: no comma before
          QString::fromLatin1(figuresfixture::LongSupplierId) + " | " + Delta + " | Regular |  |  |  |  |  | Active",
          "3 | GAMMA MEDICAL | Miscellaneous |  |  |  |  |  | Inactive", "Suppliers: 4"},
         {}, {}, "", printed("mnuSupplier", "frmBuildSupplier")},
        {"product master file", {}, "", {}, {},
         {"Code", "Supplier", "Packing", "Unit", "List Cost", "Average Cost", "In-Patient %", "Out-Patient %", "Bar Code",
          "Status"},
         {"(No classification): A004 |  | 1 | TAB | 4.0000 | 4.0000 |  |  |  | Active", "Products: 1",
          "ANALGESICS: A008-NAC-600MG-EFFER | " + Delta + " | 1 |  | 6.8000 | 7.2500 |  |  |  | Active",
          "ANALGESICS: A002 | BETA PHARMA | 1 | TAB | 1.5000 | 1.0000 |  |  |  | Active", "Products: 2",
          "ANTIBIOTICS: A001 | ALPHA DRUG | 10 | CAP | 20.0000 | 2.5000 | 100.00 | 60.00 | 4800001 | Active",
          "ANTIBIOTICS: A005 | BETA PHARMA | 1 | TAB |  | 30.0000 |  |  |  | Active", "Products: 2",
          "MEDICAL SUPPLIES: A003 | ALPHA DRUG | 5 |  | 10.0000 | 10.0000 |  |  |  | Active", "Products: 1",
          "Products: 6"},
         {}, {}, "", printed("mnuProduct", "frmBuildProduct")},
        // The products of the workstation's location, the retired one too.
        {"products of a location", {}, "", {}, {},
         {"Code", "Supplier", "IP Markup %", "OP Markup %", "IP Price", "OP Price", "Pack", "List Cost", "Min. Stock",
          "On Hand", "Status"},
         {"A008-NAC-600MG-EFFER | " + Delta + " | 0.00 | 0.00 | 9.0000 | 8.0000 | 1 | 6.8000 | 0 | -4 | Active",
          "A001 | ALPHA DRUG | 100.00 | 60.00 | 5.0000 | 4.0000 | 10 | 20.0000 | 200 | 120 | Active",
          "A003 | ALPHA DRUG | 50.00 | 20.00 | 15.0000 | 12.0000 | 5 | 10.0000 | 12 | 4 | Active",
          "A005 | BETA PHARMA | 0.00 | 0.00 | 40.0000 | 35.0000 | 1 | 0.0000 | 0 | 3 | Inactive",
          "A002 | BETA PHARMA | 100.00 | 50.00 | 2.0000 | 1.5000 | 1 | 1.5000 | 10 | -5 | Active",
          "A004 |  | 0.00 | 0.00 | 6.0000 | 5.0000 | 1 | 4.0000 | 10 | 17 | Active", "Products: 6"},
         {"Location: PHARMACY WAREHOUSE"}, {"MAIN PHARMACY"}, "", printed("mnuDeptProductTable", "frmBuildProductDept")},
        // The proposed prices: the base (the average cost there, else the
        // list cost) marked up, VAT added where the row is priced with it.
        {"price increase, in-patient", {}, "", {}, {},
         {"Code", "List Cost", "Packing", "Ave. Cost", "Mark-up %", "Old Price", "New Price", "Increase"},
         {"A001 | 20.0000 | 10 | 3.0000 | 100.00 | 5.00 | 6.00 | 1.00",  // 3.00 + 100%
          "A002 | 1.5000 | 1 | 0.0000 | 100.00 | 2.00 | 3.36 | 1.36",    // (1.50 + 100%) + 12%
          "Items: 2:  |  |  |  |  |  |  | 2.36"},
         {"PHARMACY WAREHOUSE (19)"}, {"A003"}, "", priceUpdatePrinted("mnuUpdateIPP", "IN")},
        {"price increase, out-patient", {}, "", {}, {},
         {"Code", "List Cost", "Packing", "Ave. Cost", "Mark-up %", "Old Price", "New Price", "Increase"},
         {"A001 | 20.0000 | 10 | 3.0000 | 60.00 | 4.00 | 4.80 | 0.80", "A003 | 10.0000 | 5 | 11.0000 | 20.00 | 12.00 | 13.20 | 1.20",
          "Items: 2:  |  |  |  |  |  |  | 2.00"},
         {}, {"A002"}, "", priceUpdatePrinted("mnuUpdateOPP", "OUT")},
    };
    return all;
}

// The same list to the floor (scheme A): the lead time's AMC alone, less
// the balance and what is in transit.
const Case &toTheFloor()
{
    static const Case c{"for order to the floor", forOrderByBrandVariant, "19", {}, {},
                        {"Code", "Floor", "Packs", "Amount"},
                        {"A001 | 200 | 5 | 100.00",  // 200 - 120 - 30 = 50 pcs
                         "A002 | 20 | 20 | 30.00",   // 20 - 0
                         "Total: 2 item(s):  |  | 25 | 130.00"},
                        {"Scheme A: to the floor"},
                        {"A003", "A004"}};  // 8 - 4 - 5 and 10 - 17: nothing
    return c;
}

const Case &caseNamed(const QString &name)
{
    for (const Case &c : cases())
        if (QLatin1String(c.name) == name)
            return c;
    qFatal("no case %s", qPrintable(name));
}

// Where a screen shows the figure a list prints: the for-order chart of the
// warehouse, or the stock card of a location.
enum class Screen { Chart, Card };

}  // namespace

class TestListFigures : public QObject {
    Q_OBJECT

private slots:
    void init() { setViewerOpener([](bool, const QString &) {}); }
    void cleanup()
    {
        modInventory::ClientName.clear();
        modInventory::ROPScheme = 0;
        reportsfixture::endReportTest();
    }

    void figures_data() { figurecases::addRows(cases()); }
    void figures()
    {
        TESTDB_OPEN(db);
        QVERIFY(figuresfixture::seed(db));
        seedLists(db);
        QFETCH(int, index);
        const Case &c = cases()[index];
        modInventory::ClientName = c.site;
        modInventory::ROPScheme = 2;  // to the ceiling
        commandrights::holdEveryRight();
        const QString wrong = figurecases::misprinted(db, c);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    void forOrderToTheFloor_data() { testdb::addEngineRows(); }
    void forOrderToTheFloor()
    {
        TESTDB_OPEN(db);
        QVERIFY(figuresfixture::seed(db));
        seedLists(db);
        modInventory::ROPScheme = 1;
        const QString wrong = figurecases::misprinted(db, toTheFloor());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // A list's packs to order are the for-order chart's, and its balances
    // the stock card's, item by item; an item the chart gives packs is not
    // left out.
    void figuresAreTheScreens_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("column");
        QTest::addColumn<Screen>("screen");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "for order: packs") << "for order by brand" << "19" << "Packs" << Screen::Chart;
            testdb::newEngineRow(e, "for order: balances") << "for order by brand" << "19" << "On Hand" << Screen::Card;
            testdb::newEngineRow(e, "reordering: packs") << "reordering report" << "19" << "To Order" << Screen::Chart;
            testdb::newEngineRow(e, "products of a location: balances") << "products of a location" << "19" << "On Hand"
                                                                         << Screen::Card;
            testdb::newEngineRow(e, "price list of a location: balances") << "price list of a location" << "20"
                                                                           << "On Hand" << Screen::Card;
        }
    }
    void figuresAreTheScreens()
    {
        QFETCH(QString, list);
        QFETCH(QString, location);
        QFETCH(QString, column);
        QFETCH(Screen, screen);
        TESTDB_OPEN(db);
        QVERIFY(figuresfixture::seed(db));
        seedLists(db);
        const Case &c = caseNamed(list);
        modInventory::ClientName = c.site;
        modInventory::ROPScheme = 2;
        commandrights::holdEveryRight();
        const auto doc = figurecases::openAndFill(db, c);
        QVERIFY(doc);
        const inv::report::DataTable &t = doc->data;
        const int code = int(t.headings.indexOf(QStringLiteral("Code")));
        const int figure = int(t.headings.indexOf(column));
        QVERIFY(code >= 0 && figure >= 0);
        const QMap<QString, double> chart = chartpacks::at(db, location);
        QStringList printed;
        for (const inv::report::DataRow &row : t.rows) {
            if (row.kind != inv::report::DataRow::Detail)
                continue;
            const QString item = t.value(row, code).toString();
            printed << item;
            const double shown = screen == Screen::Chart ? chart.value(item, -1) : inv::cardBalance(db, location, item);
            QVERIFY2(qFuzzyCompare(1 + t.value(row, figure).toDouble(), 1 + shown),
                     qPrintable(QStringLiteral("%1: %2 printed, %3 shown").arg(item, t.value(row, figure).toString()).arg(shown)));
        }
        QVERIFY(printed.size() >= 2);
        if (screen == Screen::Chart && list == QLatin1String("for order by brand"))
            for (auto it = chart.cbegin(); it != chart.cend(); ++it)
                QCOMPARE(printed.contains(it.key()), it.value() > 0);
    }
};

INV_TEST_MAIN(TestListFigures)
#include "tst_listfigures.moc"
