// What the stock-movement report templates say, figure by figure: each
// template opened as its dialog's OK opens it (or its screen's print, or
// the tool bar's button), on the hospital of
// figuresfixture.h with the few things these reports read besides (below),
// where a wrong join, a dropped row, a lost column, a wrong sign or total, a
// movement code left out or a group misnamed changes a printed figure.
// Every expected row was worked out by hand from the movements listed in
// figuresfixture.h and seedMovementExtras, not read off a template.

#include "common/testmain.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/commandrights.h"
#include "common/figurecases.h"
#include "common/figurerows.h"
#include "common/figuresfixture.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/reportsfixture.h"
#include "common/reporttexts.h"
#include "common/testdb.h"
#include "platform/db/stockmovement.h"
#include "platform/db/transaction.h"
#include "platform/kit/listgrid.h"
#include "reports/frmExpiringDrugs.h"
#include "reports/frmIssuance.h"
#include "reports/frmIssuancesTabular.h"
#include "reports/frmMasterInvListBIR.h"
#include "reports/frmMonitor.h"
#include "reports/frmPurchaseLedger.h"
#include "reports/frmReportRangeDate.h"
#include "reports/reportdialog.h"
#include "stock/frmAdjustCount.h"
#include "stock/frmStockCard.h"
#include "stock/frmStockCardSummary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace reports;
using figurecases::Case;

namespace {

// What these reports read that the shared fixture leaves out. Only the
// emergency room's balance is new (A001 8); every balance of figuresfixture.h
// stays as listed there.
// - expiries in and around March 2024: on the receipts' lines RR-1 A001
//   03/01 (on the start), RR-1 A002 03/31 (on the end), RR-2 A002 04/01
//   (after), RR-3 A003 03/15, the pending receipt's A001 03/10, RR-5 A004
//   02/29 (before), RR-6 A001 03/20 (received as 50 packs of 10), RR-8 (the
//   main pharmacy's) A002 03/05; RR-7 none. A correction of RR-1 (posted
//   02/05) takes back 2 of its A001, expiry 03/01, at 5.04: -10.08.
//   On the transfers' lines WD-0001 A001 03/01, its correction 03/31,
//   WD-0003 04/01, the pending WD-0004 03/15, WD-0001 from the main
//   pharmacy 03/15, WD-0002 03/15. On the warehouse's stock: A002 03/01,
//   A001 03/31, A003 04/01, A004 02/29; the main pharmacy's A001 03/10.
// - the drug classes ANTIBIOTICS of A001 and ANALGESICS of A002, the
//   non-drug class MEDICAL SUPPLIES of A003 (A004 has none); cabinet A for
//   A001 and A002 at the warehouse; A001's company list cost 3.00 there;
//   A001 and A003 in the master inventory report.
// - on the stock card, what the postings write beside the quantity: the
//   other location of each transfer line, and the cost of the transfers
//   (A001 2.50, A002 1.00, A003 10.00) and of the sales and credits: A001
//   PH and CS at 2.50, PC and CC at 2.00, A002 PH at 1.20; the warehouse's
//   February sales of A001 billed: PH-2 50.00 to the in-patient account
//   ACC-1, CS-1 20.00, their credits PC-1 15.00 and CC-1 4.00.
// - the log of the warehouse's counts and credit-memo adjustments, as the
//   card has them: CNT-1 of A005 (0 -> 3 at 30.00), A004 (0 -> 12 at 4.00)
//   and A001 (0 -> 170 at 2.50) in January, CNT-2 of A001 181 -> 180 and
//   CM-1 of A001 180 -> 185 in February, at 2.50; A005's count was saved
//   by X9, a user the hospital has no employee row for any more.
// - a pending transfer WD-0005 of 4 A001 from the warehouse on 02/25.
// - the emergency room "21", a stock-keeping location the signed-in user
//   has no right to, with 8 A001 counted on 01/20 expiring 03/15.
// - receipts of the purchase type 7 REPLACEMENT (documents only; nothing
//   of them is on the cards): RR-10 "19" BETA 02/12 posted, A002 10 x 1.50
//   less 10%, VAT 12% added (gross 15.00, discount 1.50, VAT 1.62, net
//   15.12) and A004 4 x 4.00, VAT 12% included (16.00); RR-11 "19" ALPHA
//   02/20 posted, A001 5 x 2.00 on a 4 + 1 deal (4 paid: 8.00); beside them
//   RR-12 of the main pharmacy, a pending one and RR-14 of 03/01 00:00.
void seedMovementExtras(inv::Db &db)
{
    using testdb::insertRow;
    const auto exec = [&](const char *sql, const QVariantList &values = {}) { db.exec(QString::fromLatin1(sql), values); };
    struct Expiry { int line; QDate date; };
    for (const Expiry &e : {Expiry{1, QDate(2024, 3, 1)}, Expiry{2, QDate(2024, 3, 31)}, Expiry{3, QDate(2024, 4, 1)},
                            Expiry{4, QDate(2024, 3, 15)}, Expiry{5, QDate(2024, 3, 10)}, Expiry{6, QDate(2024, 2, 29)},
                            Expiry{7, QDate(2024, 3, 20)}, Expiry{9, QDate(2024, 3, 5)}})
        exec("UPDATE tbInvRRDetails SET ExpirationDate = ? WHERE LineNumber = ?", {e.date, e.line});
    exec("UPDATE tbInvRRDetails SET Packing = 10 WHERE LineNumber = 7");
    insertRow(db, "tbInvRRHeader", {{"RecordNumber", 9}, {"SummaryCode", "PU"}, {"RRNumber", "RR-1"},
                                    {"LocationID", figuresfixture::Warehouse}, {"SupplierID", "1"},
                                    {"TransDate", QDateTime(QDate(2024, 2, 5), QTime(9, 0))}, {"TransNum", "INV-A"},
                                    {"InvoiceDate", QDate(2024, 2, 1)}, {"PONumber", "PO-1"}, {"PU_ID", 1},
                                    {"Status", "P"}, {"CorrectionEntry", 1}});
    insertRow(db, "tbInvRRDetails", {{"LineNumber", 10}, {"RecordNumber", 9}, {"ItemID", "A001"}, {"Quantity", -2},
                                     {"ListCost", 5}, {"Discount", 10}, {"VAT", 12}, {"VatInclusive", "N"},
                                     {"Packing", 1}, {"NetCost", 5.04}, {"TotalNetCost", -10.08}, {"LotNumber", "L1"},
                                     {"ExpirationDate", QDate(2024, 3, 1)}});
    for (const Expiry &e : {Expiry{1, QDate(2024, 3, 1)}, Expiry{6, QDate(2024, 3, 31)}, Expiry{4, QDate(2024, 4, 1)},
                            Expiry{5, QDate(2024, 3, 15)}, Expiry{3, QDate(2024, 3, 15)}, Expiry{2, QDate(2024, 3, 15)}})
        exec("UPDATE tbInvWithdrawDetails SET ExpiryDate = ? WHERE LineNumber = ?", {e.date, e.line});
    struct Stock { const char *location, *item; QDate expiry; };
    for (const Stock &s : {Stock{"19", "A002", QDate(2024, 3, 1)}, Stock{"19", "A001", QDate(2024, 3, 31)},
                           Stock{"19", "A003", QDate(2024, 4, 1)}, Stock{"19", "A004", QDate(2024, 2, 29)},
                           Stock{"20", "A001", QDate(2024, 3, 10)}})
        exec("UPDATE tbInvent SET ExpiryDate = ? WHERE LocationID = ? AND ItemID = ?",
             {s.expiry, QString::fromLatin1(s.location), QString::fromLatin1(s.item)});

    struct Class { const char *id, *name, *type, *item; };
    for (const Class &c : {Class{"1", "ANTIBIOTICS", "D", "A001"}, Class{"2", "ANALGESICS", "D", "A002"},
                           Class{"3", "MEDICAL SUPPLIES", "N", "A003"}}) {
        insertRow(db, "tbInvClassification", {{"ItemClassificationID", c.id}, {"ItemClassificationName", c.name},
                                              {"Status", "A"}, {"ClassificationType", c.type}});
        exec("UPDATE tbInvMaster SET ItemClassificationID = ? WHERE ItemID = ?",
             {QString::fromLatin1(c.id), QString::fromLatin1(c.item)});
    }
    insertRow(db, "tbInvCabinet", {{"CabinetID", 1}, {"CabinetName", "CABINET A"}, {"Status", "A"}});
    exec("UPDATE tbInvent SET CabinetID = '1' WHERE LocationID = '19' AND ItemID IN ('A001', 'A002')");
    exec("UPDATE tbInvent SET ListCost = 3 WHERE LocationID = '19' AND ItemID = 'A001'");
    exec("UPDATE tbInvMaster SET IncludeInMasterRpt = 1 WHERE ItemID IN ('A001', 'A003')");

    struct Other { const char *location, *ref, *other; };
    for (const Other &o : {Other{"19", "WD-0001", "20"}, Other{"20", "WD-0001", "19"}, Other{"19", "WD-0002", "24"},
                           Other{"19", "WD-0003", "20"}, Other{"20", "WD-0003", "19"}})
        exec("UPDATE tbInvStockCard SET TargetLocationID = ? WHERE LocationID = ? AND RefNum = ?",
             {QString::fromLatin1(o.other), QString::fromLatin1(o.location), QString::fromLatin1(o.ref)});
    struct Cost { const char *item; const char *codes; double cost; };
    for (const Cost &c : {Cost{"A001", "'WD', 'RT', 'PH', 'CS'", 2.5}, Cost{"A001", "'PC', 'CC'", 2.0},
                          Cost{"A002", "'WD', 'RT'", 1.0}, Cost{"A002", "'PH'", 1.2}, Cost{"A003", "'WD'", 10.0}})
        db.exec(QStringLiteral("UPDATE tbInvStockCard SET NetCost = ? WHERE ItemID = ? AND SummaryCode IN (%1)")
                    .arg(QString::fromLatin1(c.codes)),
                {c.cost, QString::fromLatin1(c.item)});
    struct Adjustment { const char *item, *number, *when; double before, after, cost; const char *user; };
    for (const Adjustment &a : {Adjustment{"A005", "CNT-1", "2024-01-05 08:00", 0, 3, 30, "X9"},
                                Adjustment{"A004", "CNT-1", "2024-01-10 08:00", 0, 12, 4, "U1"},
                                Adjustment{"A001", "CNT-1", "2024-01-15 08:00", 0, 170, 2.5, "U1"},
                                Adjustment{"A001", "CNT-2", "2024-02-20 08:00", 181, 180, 2.5, "U1"},
                                Adjustment{"A001", "CM-1", "2024-02-25 08:00", 180, 185, 2.5, "U1"}})
        insertRow(db, "tbInvAdjustment", {{"LocationID", figuresfixture::Warehouse}, {"ItemID", a.item}, {"TransNum", a.number},
                                          {"TransDate", QDateTime::fromString(QString::fromLatin1(a.when), "yyyy-MM-dd HH:mm")},
                                          {"OldBalance", a.before}, {"NewBalance", a.after}, {"AverageCost", a.cost},
                                          {"UserID", a.user}, {"Purpose", "RECOUNT"}});
    insertRow(db, "tbInvWithdrawHeader", {{"RecordNumber", 7}, {"TransNum", "WD-0005"}, {"LocationID", "19"},
                                          {"TargetLocationID", "20"}, {"CorrectionEntry", 0},
                                          {"TransDate", QDateTime(QDate(2024, 2, 25), QTime(9, 0))}});
    insertRow(db, "tbInvWithdrawDetails", {{"LineNumber", 7}, {"RecordNumber", 7}, {"ItemID", "A001"}, {"Quantity", 4},
                                           {"UnitCost", 2.5}, {"ForRetail", "Y"}});
    insertRow(db, "tbInvLocation", {{"LocationID", "21"}, {"Location", "EMERGENCY ROOM"}, {"Status", "A"},
                                    {"IsWareHouse", 1}, {"isDispensingArea", 0}});
    insertRow(db, "tbInvent", {{"LocationID", "21"}, {"ItemID", "A001"}, {"OnHand", 0}, {"ItemStatus", 0}});
    inv::runInTransaction(db, [&] {
        inv::StockMovement m;
        m.locationId = QStringLiteral("21");
        m.itemId = QStringLiteral("A001");
        m.code = inv::movement::Count;
        m.quantity = 8;
        m.transDate = QDateTime(QDate(2024, 1, 20), QTime(8, 0));
        m.refNum = QStringLiteral("CNT-3");
        m.userId = QStringLiteral("U1");
        m.expiryDate = QDate(2024, 3, 15);
        inv::postRecordedBalance(db, m);
    });
    insertRow(db, "tbInvPurchaseType", {{"PU_ID", 7}, {"PU_Name", "REPLACEMENT"}, {"isTransaction", 1}});
    struct Replacement { int record; const char *rr, *location, *supplier, *when, *invoice, *status; };
    for (const Replacement &r : {Replacement{10, "RR-10", "19", "2", "2024-02-12 10:00", "INV-I", "P"},
                                 Replacement{11, "RR-11", "19", "1", "2024-02-20 10:00", "INV-J", "P"},
                                 Replacement{12, "RR-12", "20", "1", "2024-02-20 11:00", "INV-K", "P"},
                                 Replacement{13, "New", "19", "1", "2024-02-21 10:00", "INV-L", ""},
                                 Replacement{14, "RR-14", "19", "1", "2024-03-01 00:00", "INV-M", "P"}}) {
        const QDateTime at = QDateTime::fromString(QString::fromLatin1(r.when), "yyyy-MM-dd HH:mm");
        QVariantMap row{{"RecordNumber", r.record}, {"SummaryCode", "PU"}, {"RRNumber", r.rr}, {"LocationID", r.location},
                        {"SupplierID", r.supplier}, {"TransDate", at}, {"TransNum", r.invoice},
                        {"InvoiceDate", at.date()}, {"PONumber", "PO-2"}, {"PU_ID", 7}};
        if (*r.status)
            row.insert("Status", r.status);
        insertRow(db, "tbInvRRHeader", row);
    }
    struct ReplacementLine { int line, record; const char *item; double quantity, listCost, discount, deal1, deal2, vat;
                             const char *vatInclusive; double total; };
    for (const ReplacementLine &l : {ReplacementLine{11, 10, "A002", 10, 1.5, 10, 0, 0, 12, "N", 15.12},
                                     ReplacementLine{12, 10, "A004", 4, 4, 0, 0, 0, 12, "Y", 16},
                                     ReplacementLine{13, 11, "A001", 5, 2, 0, 4, 1, 0, "N", 8},
                                     ReplacementLine{14, 12, "A001", 3, 2, 0, 0, 0, 0, "N", 6},
                                     ReplacementLine{15, 13, "A001", 1, 2, 0, 0, 0, 0, "N", 2},
                                     ReplacementLine{16, 14, "A001", 1, 2, 0, 0, 0, 0, "N", 2}})
        insertRow(db, "tbInvRRDetails", {{"LineNumber", l.line}, {"RecordNumber", l.record}, {"ItemID", l.item},
                                         {"Quantity", l.quantity}, {"ListCost", l.listCost}, {"Discount", l.discount},
                                         {"Deal1", l.deal1}, {"Deal2", l.deal2}, {"VAT", l.vat},
                                         {"VatInclusive", l.vatInclusive}, {"Packing", 1}, {"TotalNetCost", l.total},
                                         {"NetCost", l.total / l.quantity}, {"LotNumber", "L2"}});
    struct Billed { const char *ref; double amount; const char *account; };
    for (const Billed &b : {Billed{"PH-2", 50, "ACC-1"}, Billed{"CS-1", 20, ""}, Billed{"PC-1", 15, ""}, Billed{"CC-1", 4, ""}})
        exec("UPDATE tbInvStockCard SET Amount = ?, AccountNo = ? WHERE LocationID = '19' AND RefNum = ?",
             {b.amount, QString::fromLatin1(b.account), QString::fromLatin1(b.ref)});
}

// The shared hospital with this program's additions, the signed-in user
// given the warehouse and the main pharmacy (not the emergency room).
bool seedHospital(inv::Db &db)
{
    if (!figuresfixture::seed(db))
        return false;
    seedMovementExtras(db);
    testdb::giveLocations(db, QStringLiteral("U1"), {QStringLiteral("19"), QStringLiteral("20")});
    return true;
}

const QDate Feb1(2024, 2, 1);
const QDate Feb16(2024, 2, 16);
const QDate Feb29(2024, 2, 29);
const QDate Mar1(2024, 3, 1);
const QDate Mar31(2024, 3, 31);

ReportVariant monitoringAndCostOfSales() { return figurecases::rangeDateVariant("monitoringAndCostOfSales"); }
ReportVariant monitoring2() { return figurecases::rangeDateVariant("monitoring"); }
ReportVariant replacementLedger() { return purchaseLedgerVariants().at(3); }
ReportVariant fastMoving() { return figurecases::rangeDateVariant("fastMoving"); }
ReportVariant fastMovingByRank() { return figurecases::rangeDateVariant("fastMovingByRank"); }
ReportVariant fastMovingByUnitCost() { return figurecases::rangeDateVariant("fastMovingByCost"); }
ReportVariant fastMovingByTotalCost() { return figurecases::rangeDateVariant("fastMovingByTotalCost"); }

const QStringList FastColumns{"Rank", "Code", "Unit", "Quantity", "Unit Cost", "Total Net Cost"};
// The drugs (A001, A002) out of the warehouse in February by WD, PH and CS
// less the credits PC and CC, at the card's costs: A001 22 + 10 + 5 - 3 - 1
// = 33 for 55 + 25 + 12.50 - 6 - 2 = 84.50 (2.5606 each); A002 52 x 1.20.
// March's lines are out, however the end is given.
const QString FastA001 = QStringLiteral("A001 | CAP | 33 | 2.5606 | 84.50");
const QString FastA002 = QStringLiteral("A002 | TAB | 52 | 1.2000 | 62.40");
const QString FastTotal = QStringLiteral("Total (2 drugs):  |  |  | 85 |  | 146.90");

const QList<Case> &cases()
{
    static const QList<Case> all{
        // ---- expiring drugs: expiries from the start through the end.
        // Posted receipts of the warehouse: the correction of RR-1 nets
        // out its 2 packs; RR-6's 50 packs of 10 are 500 pieces.
        {"expiring from purchases", expiringPurchasesVariant, "19", {{"dpStart", Mar1}, {"dpEnd", Mar31}}, {},
         {"Expiry", "Code", "Lot #", "Pieces", "Supplier", "RR #", "Received", "Value"},
         {"03/01/2024 | A001 | L1 | 10 | ALPHA DRUG | RR-1 | 02/01/2024 | 50.40",
          "03/01/2024 | A001 | L1 | -2 | ALPHA DRUG | RR-1 | 02/05/2024 | -10.08",
          "03/15/2024 | A003 | L1 | 6 | GAMMA MEDICAL | RR-3 | 02/10/2024 | 60.00",
          "03/20/2024 | A001 | L1 | 500 | ALPHA DRUG | RR-6 | 03/01/2024 | 500.00",
          "03/31/2024 | A002 | L1 | 12 | ALPHA DRUG | RR-1 | 02/01/2024 | 20.00",
          "Total: 5 lines:  |  |  | 526 |  |  |  | 620.32"},  // 10 - 2 + 6 + 500 + 12; 50.40 - 10.08 + 60 + 500 + 20
         {"Expiring Drugs From 03/01/2024 to 03/31/2024", "Location: PHARMACY WAREHOUSE"}, {"SWAB STICK", "BETA PHARMA"}},
        // Posted transfers into the main pharmacy: WD-0001 and its
        // correction; WD-0003 expires after, WD-0004 is pending.
        {"expiring from transfers", expiringTransfersVariant, "20", {{"dpStart", Mar1}, {"dpEnd", Mar31}}, {},
         {"Expiry", "Code", "Quantity", "Source", "Document", "Date", "Value"},
         {"03/01/2024 | A001 | 20 | PHARMACY WAREHOUSE | WD-0001 | 02/10/2024 | 50.00",
          "03/31/2024 | A001 | 2 | PHARMACY WAREHOUSE | WD-0001 | 02/11/2024 | 5.00",
          "Total: 2 lines:  |  | 22 |  |  |  | 55.00"},
         {"Location: MAIN PHARMACY"}, {"WD-0003", "WD-0004", "PARACETAMOL"}},
        // The warehouse's stock by its counted expiry, at average cost;
        // A001's latest count is the credit memo's of 02/25.
        {"expiring from the count", expiringInventoryVariant, "19", {{"dpStart", Mar1}, {"dpEnd", Mar31}}, {},
         {"Expiry", "Code", "On Hand", "Last Count", "Value"},
         {"03/01/2024 | A002 | -5 |  | -5.00", "03/31/2024 | A001 | 120 | 02/25/2024 | 300.00",
          "Total: 2 items:  |  | 115 |  | 295.00"},
         {}, {"GAUZE", "SWAB STICK"}},
        // The expired-stock form of the issuances: the warehouse's
        // withdrawal lines of February, per receiving location, at the
        // card's cost; WD-0003 is March's.
        {"issuances, expired stock", issuanceDetailedVariant, "19", {{"dtpPeriod_0", Feb1}, {"dtpPeriod_1", Feb29}},
         {{"chkExpired", true}},
         {"Date", "Document", "Code", "Quantity", "Cost", "Amount"},
         {"LABORATORY: 02/16/2024 | WD-0002 | A003 | 2 | 10.0000 | 20.00", "Total LABORATORY:  |  |  | 2 |  | 20.00",
          "MAIN PHARMACY: 02/10/2024 | WD-0001 | A001 | 20 | 2.5000 | 50.00", "MAIN PHARMACY: 02/11/2024 | WD-0001 | A001 | 2 | 2.5000 | 5.00",
          "Total MAIN PHARMACY:  |  |  | 22 |  | 55.00", "Total:  |  |  | 24 |  | 75.00",
          "[sub-report]", "LABORATORY | 2 | 20.00", "MAIN PHARMACY | 22 | 55.00", "Total:  | 24 | 75.00"},
         {"Receiving location: LABORATORY", "Receiving location: MAIN PHARMACY"}, {"WD-0003"}},
        // Retail lines only: WD-0001's A001; the same number's document
        // from the main pharmacy (A002, not retail) is not the warehouse's.
        {"issuances, expired stock, retail", issuanceDetailedVariant, "19", {{"dtpPeriod_0", Feb1}, {"dtpPeriod_1", Feb29}},
         {{"chkExpired", true}, {"optRetail", true}},
         {"Date", "Document", "Code", "Quantity", "Cost", "Amount"},
         {"MAIN PHARMACY: 02/10/2024 | WD-0001 | A001 | 20 | 2.5000 | 50.00", "MAIN PHARMACY: 02/11/2024 | WD-0001 | A001 | 2 | 2.5000 | 5.00",
          "Total MAIN PHARMACY:  |  |  | 22 |  | 55.00", "Total:  |  |  | 22 |  | 55.00",
          "[sub-report]", "MAIN PHARMACY | 22 | 55.00", "Total:  | 22 | 55.00"},
         {}, {"LABORATORY"}},

        // ---- inventory monitoring of the warehouse, February: the
        // beginning is the card's balance before it; receipts are PU less
        // RS, sales PH and CS less PC and CC, count changes what AD and CM
        // moved the balance by (A001: 181 -> 180, 180 -> 185).
        {"inventory monitoring", monitoringVariant, "19", {{"dtpPeriod_0", Feb1}, {"dtpPeriod_1", Feb29}},
         {{"chkExclude", false}},
         {"Code", "Ave. Cost", "Beginning", "Receipts", "Transfers In", "Issues", "Sales", "Count Adj.", "Ending",
          "Beginning Value", "Ending Value"},
         {"ANALGESICS: A002 | 1.0000 | 0 | 42 | 5 | 0 | 52 | 0 | -5 | 0.00 | -5.00",  // PU 12 + 30; PH 52
          "Total ANALGESICS:  |  |  |  |  |  |  |  |  | 0.00 | -5.00",
          "ANTIBIOTICS: A001 | 2.5000 | 193 | 6 | 10 | 22 | 11 | 4 | 180 | 482.50 | 450.00",
          "Total ANTIBIOTICS:  |  |  |  |  |  |  |  |  | 482.50 | 450.00",
          "MEDICAL SUPPLIES: A003 | 10.0000 | 0 | 6 | 0 | 2 | 0 | 0 | 4 | 0.00 | 40.00",
          "Total MEDICAL SUPPLIES:  |  |  |  |  |  |  |  |  | 0.00 | 40.00",
          // Returned to its supplier without stock: receipts -4, -4 x 7.25.
          "NO CLASSIFICATION: A008-NAC-600MG-EFFER | 7.2500 | 0 | -4 | 0 | 0 | 0 | 0 | -4 | 0.00 | -29.00",
          "NO CLASSIFICATION: A004 | 4.0000 | 12 | 5 | 0 | 0 | 0 | 0 | 17 | 48.00 | 68.00",
          "Total NO CLASSIFICATION:  |  |  |  |  |  |  |  |  | 48.00 | 39.00",
          "Grand Total: 5 items:  |  |  |  |  |  |  |  |  | 530.50 | 524.00"},
         {"Location: PHARMACY WAREHOUSE"}, {"OLD SYRUP"}},
        // Per cabinet, items without lines left out (A004), from 02/16:
        // A001 181 before, A002 -35 before.
        {"inventory monitoring per cabinet", monitoringVariant, "19", {{"dtpPeriod_0", Feb16}, {"dtpPeriod_1", Feb29}},
         {{"chkExclude", true}},
         {"Code", "Beginning", "Receipts", "Transfers In", "Issues", "Sales", "Count Adj.", "Ending", "Beginning Value",
          "Ending Value"},
         {"CABINET A / ANALGESICS: A002 | -35 | 30 | 0 | 0 | 0 | 0 | -5 | -35.00 | -5.00",
          "Total ANALGESICS:  |  |  |  |  |  |  |  | -35.00 | -5.00",
          "CABINET A / ANTIBIOTICS: A001 | 181 | 0 | 0 | 0 | 5 | 4 | 180 | 452.50 | 450.00",
          "Total ANTIBIOTICS:  |  |  |  |  |  |  |  | 452.50 | 450.00",
          "Total CABINET A:  |  |  |  |  |  |  |  | 417.50 | 445.00",
          "NO CABINET / MEDICAL SUPPLIES: A003 | 6 | 0 | 0 | 2 | 0 | 0 | 4 | 60.00 | 40.00",
          "Total MEDICAL SUPPLIES:  |  |  |  |  |  |  |  | 60.00 | 40.00",
          "NO CABINET / NO CLASSIFICATION: A008-NAC-600MG-EFFER | 0 | -4 | 0 | 0 | 0 | 0 | -4 | 0.00 | -29.00",  // RS 02/20
          "Total NO CLASSIFICATION:  |  |  |  |  |  |  |  | 0.00 | -29.00",
          "Total NO CABINET:  |  |  |  |  |  |  |  | 60.00 | 11.00",
          "Grand Total: 4 items:  |  |  |  |  |  |  |  | 477.50 | 456.00"},
         {}, {"SWAB STICK"}, "SUVA"},
        // In: PU RT PC CC; out: WD RS PH CS; A001's list cost 3.00.
        {"inventory report as monitoring", monitoringVariant, "19", {{"dtpPeriod_0", Feb1}, {"dtpPeriod_1", Feb29}},
         {{"chkExclude", false}},
         {"Code", "Beginning", "In", "Out", "Count Adj.", "Ending", "Value at Ave. Cost", "Value at List Cost"},
         {"ANALGESICS: A002 | 0 | 47 | 52 | 0 | -5 | -5.00 | 0.00",
          "Total ANALGESICS:  |  |  |  |  |  | -5.00 | 0.00",
          "ANTIBIOTICS: A001 | 193 | 24 | 41 | 4 | 180 | 450.00 | 540.00",
          "Total ANTIBIOTICS:  |  |  |  |  |  | 450.00 | 540.00",
          "MEDICAL SUPPLIES: A003 | 0 | 6 | 2 | 0 | 4 | 40.00 | 0.00",
          "Total MEDICAL SUPPLIES:  |  |  |  |  |  | 40.00 | 0.00",
          "NO CLASSIFICATION: A008-NAC-600MG-EFFER | 0 | 0 | 4 | 0 | -4 | -29.00 | 0.00",  // RS 4 out
          "NO CLASSIFICATION: A004 | 12 | 5 | 0 | 0 | 17 | 68.00 | 0.00",
          "Total NO CLASSIFICATION:  |  |  |  |  |  | 39.00 | 0.00",
          "Grand Total: 5 items:  |  |  |  |  |  | 524.00 | 540.00"},
         {"Period: 02/01/2024 to 02/29/2024"}, {}, "KRTA"},
        // The master report: only the items marked for it.
        {"inventory master report", inventoryMasterVariant, "19", {{"dtpPeriod_0", Feb1}, {"dtpPeriod_1", Feb29}}, {},
         {"Code", "Beginning", "In", "Out", "Count Adj.", "Ending", "Value at Ave. Cost", "Value at List Cost"},
         {"ANTIBIOTICS: A001 | 193 | 24 | 41 | 4 | 180 | 450.00 | 540.00",
          "Total ANTIBIOTICS:  |  |  |  |  |  | 450.00 | 540.00",
          "MEDICAL SUPPLIES: A003 | 0 | 6 | 2 | 0 | 4 | 40.00 | 0.00",
          "Total MEDICAL SUPPLIES:  |  |  |  |  |  | 40.00 | 0.00",
          "Grand Total: 2 items:  |  |  |  |  |  | 490.00 | 540.00"},
         {}, {"PARACETAMOL", "SWAB STICK"}, "YEP"},
        // Per class at the master's average cost; cost of sales is what
        // the figures leave: A001 482.50 + 15 + 25 - 55 - 450 = 17.50.
        {"monitoring by class", monitoring2, "19", {{"dtpReportDate", Feb1}, {"dtEndDate", Feb29}}, {},
         {"Classification", "Opening", "Purchases", "Transfers In", "Issues", "Closing", "Cost of Sales"},
         {"ANALGESICS | 0.00 | 42.00 | 5.00 | 0.00 | -5.00 | 52.00",
          "ANTIBIOTICS | 482.50 | 15.00 | 25.00 | 55.00 | 450.00 | 17.50",
          "MEDICAL SUPPLIES | 0.00 | 60.00 | 0.00 | 20.00 | 40.00 | 0.00",
          "UNCLASSIFIED | 48.00 | -9.00 | 0.00 | 0.00 | 39.00 | 0.00",  // 20.00 less A008's return of 29.00
          "Total:  | 530.50 | 108.00 | 30.00 | 75.00 | 524.00 | 69.50"},
         {"PHARMACY WAREHOUSE - 02/01/2024 to 02/29/2024"}},
        // Item by item; cost of sales at the card's costs: A001 10 x 2.50 +
        // 5 x 2.50 - 3 x 2.00 - 1 x 2.00, A002 52 x 1.20.
        {"monitoring and cost of sales", monitoringAndCostOfSales, "19", {{"dtpReportDate", Feb1}, {"dtEndDate", Feb29}}, {},
         {"Code", "Beginning", "In", "Transfers In", "Issues", "Sales", "Count Changes", "Ending", "Beginning Value",
          "Ending Value", "Cost of Sales"},
         {"ANALGESICS: A002 | 0 | 42 | 5 | 0 | 52 | 0 | -5 | 0.00 | -5.00 | 62.40",
          "Total ANALGESICS:  |  |  |  |  |  |  |  | 0.00 | -5.00 | 62.40",
          "ANTIBIOTICS: A001 | 193 | 6 | 10 | 22 | 11 | 4 | 180 | 482.50 | 450.00 | 29.50",
          "Total ANTIBIOTICS:  |  |  |  |  |  |  |  | 482.50 | 450.00 | 29.50",
          "MEDICAL SUPPLIES: A003 | 0 | 6 | 0 | 2 | 0 | 0 | 4 | 0.00 | 40.00 | 0.00",
          "Total MEDICAL SUPPLIES:  |  |  |  |  |  |  |  | 0.00 | 40.00 | 0.00",
          "UNCLASSIFIED: A008-NAC-600MG-EFFER | 0 | -4 | 0 | 0 | 0 | 0 | -4 | 0.00 | -29.00 | 0.00",
          "UNCLASSIFIED: A004 | 12 | 5 | 0 | 0 | 0 | 0 | 17 | 48.00 | 68.00 | 0.00",
          "Total UNCLASSIFIED:  |  |  |  |  |  |  |  | 48.00 | 39.00 | 0.00",
          "Grand total:  |  |  |  |  |  |  |  | 530.50 | 524.00 | 91.90"}},

        // ---- fast-moving drugs: by quantity, then by total and unit cost.
        {"fast moving drugs", fastMoving, "19", {{"dtpReportDate", Feb1}, {"dtEndDate", Feb29}}, {}, FastColumns,
         {"1 | " + FastA002, "2 | " + FastA001, FastTotal}, {}, {"GAUZE"}},
        {"fast moving drugs by rank", fastMovingByRank, "19", {{"dtpReportDate", Feb1}, {"dtEndDate", Feb29}}, {},
         FastColumns, {"1 | " + FastA002, "2 | " + FastA001, FastTotal}},
        {"fast moving drugs by total cost", fastMovingByTotalCost, "19", {{"dtpReportDate", Feb1}, {"dtEndDate", Feb29}},
         {}, FastColumns, {"1 | " + FastA001, "2 | " + FastA002, FastTotal}},
        {"fast moving drugs by unit cost", fastMovingByUnitCost, "19", {{"dtpReportDate", Feb1}, {"dtEndDate", Feb29}},
         {}, FastColumns, {"1 | " + FastA001, "2 | " + FastA002, FastTotal}},
        // Drugs whose six months' outflow (09/01/2023 through 02/29) is
        // less than their stock: A001 40 out (7 in January) against 180,
        // 27 months' worth; A002 is below zero.
        {"slow moving drugs", slowMovingVariant, "19", {{"dtpReportDate", Feb29}}, {},
         {"Code", "On Hand", "Out (6 months)", "Months of Stock", "Last Out", "Value"},
         {"A001 | 180 | 40 | 27.00 | 02/29/2024 | 450.00", "Total (1 drug):  |  |  |  |  | 450.00"},
         {}, {"PARACETAMOL"}},

        // ---- cost centers: the warehouse's posted transfers of February
        // per receiving location; WD-0003 is March's, WD-0004 and WD-0005
        // pending.
        {"cost center utilization", costCenterVariant, "19", {{"dtpPeriod_0", Feb1}, {"dtpPeriod_1", Feb29}}, {},
         {"Code", "Quantity", "Cost", "Amount"},
         {"LABORATORY: A003 | 2 | 10.0000 | 20.00", "Total LABORATORY:  | 2 |  | 20.00",
          "MAIN PHARMACY: A001 | 22 | 2.5000 | 55.00", "Total MAIN PHARMACY:  | 22 |  | 55.00",
          "Grand Total:  | 24 |  | 75.00"},
         {"Cost Center: LABORATORY", "Cost Center: MAIN PHARMACY"}, {"PARACETAMOL"}},

        // ---- corrections of February by day; January's count is out.
        {"corrections by date", correctionsVariant, "19", {{"dtpPeriod_0", Feb1}, {"dtpPeriod_1", Feb29}}, {},
         {"Date", "Document", "Code", "Old Balance", "New Balance", "Difference", "Value"},
         {"02/20/2024: 02/20/2024 08:00 | CNT-2 | A001 | 181 | 180 | -1 | -2.50",
          "Total 02/20/2024:  |  |  |  |  | -1 | -2.50",
          "02/25/2024: 02/25/2024 08:00 | CM-1 | A001 | 180 | 185 | 5 | 12.50",
          "Total 02/25/2024:  |  |  |  |  | 5 | 12.50",
          "Grand Total: 2 corrections:  |  |  |  |  | 4 | 10.00"},
         {}, {"CNT-1"}},

        // ---- the yearly issuances of one class, month by month: A001
        // left the warehouse 20 + 2 in February and 10 in March; WD-0005
        // is pending. A month without issues is blank on its line, 0 in
        // the total.
        {"yearly issuances", yearlyIssuancesVariant, "19", {{"dpYear", Feb1}}, {{"optFirst", true}},
         {"Code", "JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "Total"},
         {"A001 |  | 22 | 10 |  |  |  | 32", "Total:  | 0 | 22 | 10 | 0 | 0 | 0 | 32"},
         {"Class: ANTIBIOTICS"}, {"PARACETAMOL", "36"}, {}, {},
         {{"cboClass", "ANTIBIOTICS" + QString(100, QLatin1Char(' ')) + "1"}}},

        // ---- the purchase ledger of replacements: February's posted
        // type-7 receipts of the warehouse, a receipt's lines added up.
        {"purchase ledger of replacements", replacementLedger, "19", {{"dtpReportDate", QDate(2024, 2, 17)}}, {},
         {"Date Received", "RR #", "Invoice #", "Type", "Gross", "Discount", "VAT", "Net"},
         {"ALPHA DRUG: 02/20/2024 | RR-11 | INV-J | REPLACEMENT | 8.00 | 0.00 | 0.00 | 8.00",
          "Supplier Total:  |  |  |  | 8.00 | 0.00 | 0.00 | 8.00",
          "BETA PHARMA: 02/12/2024 | RR-10 | INV-I | REPLACEMENT | 31.00 | 1.50 | 1.62 | 31.12",  // 15 + 16; 13.50 x 12%
          "Supplier Total:  |  |  |  | 31.00 | 1.50 | 1.62 | 31.12",
          "Grand Total:  |  |  |  | 39.00 | 1.50 | 1.62 | 39.12"},
         {"Location: PHARMACY WAREHOUSE"}, {"RR-12", "RR-14", "INV-L", "RR-2"}},
    };
    return all;
}

// A001's card at the warehouse from 01/31 through 03/01, as the stock card
// screen lists it and both its prints show it (balance after each line).
const QStringList CardLines{
    "01/31/2024 23:58 | PH-1 | Outpatient - Charge |  |  | 7 | 163 | 2.5000",
    "01/31/2024 23:59 | RR-7 | Received from Supplier |  | 30 |  | 193 | ",
    "02/01/2024 00:00 | RR-1 | Received from Supplier |  | 10 |  | 203 | ",
    "02/03/2024 08:00 | RT-1 | Transfer In |  | 10 |  | 213 | 2.5000",
    "02/05/2024 08:00 | PC-1 | Credit Memo - Charge |  | 3 |  | 216 | 2.0000",
    "02/06/2024 08:00 | CC-1 | Credit Memo - Cash |  | 1 |  | 217 | 2.0000",
    "02/10/2024 10:00 | WD-0001 | Transfer Out | MAIN PHARMACY |  | 20 | 197 | 2.5000",
    "02/11/2024 07:00 | WD-0001 | Transfer Out | MAIN PHARMACY |  | 2 | 195 | 2.5000",
    "02/11/2024 08:00 | RS-1 | Returned to Supplier |  |  | 4 | 191 | ",
    "02/12/2024 08:00 | PH-2 | Inpatient Charge |  |  | 10 | 181 | 2.5000",
    "02/20/2024 08:00 | CNT-2 | Physical Count |  |  |  | 180 | ",   // a count moves neither column
    "02/25/2024 08:00 | CM-1 | Credit Memo Adjustment |  |  |  | 185 | ",
    "02/29/2024 23:59 | CS-1 | Outpatient - Cash |  |  | 5 | 180 | 2.5000",
    "03/01/2024 00:00 | PH-5 | Outpatient - Charge |  |  | 100 | 80 | 2.5000",
    "03/01/2024 00:00 | RR-6 | Received from Supplier |  | 50 |  | 130 | ",
    "03/01/2024 00:00 | WD-0003 | Transfer Out | MAIN PHARMACY |  | 10 | 120 | 2.5000",
};

// The main window open with the stock card's right, the card listing
// A001 at the warehouse from `from` through `to` earliest first, as a user
// keys it; nullptr when a step failed.
frmStockCard *listA001(frmInvMain &main, const QDate &from, const QDate &to)
{
    QTest::keyClick(&main, Qt::Key_K, Qt::ControlModifier);
    auto *card = qobject_cast<frmStockCard *>(inv::form(QStringLiteral("frmStockCard")));
    if (!card || !card->isVisible())
        return nullptr;
    card->txtProdCode->setFocus();
    QTest::keyClicks(card->txtProdCode, QStringLiteral("AMOXICILLIN"));  // found by its name
    QTest::keyClick(card->txtProdCode, Qt::Key_Tab);
    if (card->txtProdCode->text() != QLatin1String("A001"))
        return nullptr;
    card->txtStartDate->setDate(from);
    card->txtEndDate->setDate(to);
    QTest::mouseClick(card->optASC, Qt::LeftButton);
    {
        // The listing looks the item up again by the code in the box; a
        // code that is not a number is searched as a name and finds none,
        // so the product search opens on it, and Escape leaves it.
        auto *lookup = inv::form(QStringLiteral("frmItemLookup"));
        const auto done = testmodal::whenShown(lookup, [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
        QTest::mouseClick(card->cmdOK, Qt::LeftButton);
    }
    return card->cmdPrint->isEnabled() ? card : nullptr;
}

// The figures of a grid column, row by row.
QStringList gridColumn(const inv::ListGrid *grid, int col)
{
    QStringList values;
    for (int r = 1; r < grid->rows(); ++r)
        values << grid->text(r, col);
    return values;
}

}  // namespace

class TestMovementFigures : public QObject {
    Q_OBJECT

    const QList<Case> *endingCases = nullptr;

private slots:
    void init() { setViewerOpener([](bool, const QString &) {}); }
    void cleanup()
    {
        modInventory::ClientName.clear();
        inv::report::setPrintInterceptor({});
        reportsfixture::endReportTest();
    }

    void figures_data() { figurecases::addRows(cases()); }
    void figures()
    {
        TESTDB_OPEN(db);
        QVERIFY(seedHospital(db));
        QFETCH(int, index);
        const QString failure = figurecases::misprinted(db, cases()[index]);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // A period running to the day of the request, after the last movement,
    // ends every item on the balance the stock card screen shows for it:
    // each template's closing figure, item by item, is the card's.
    void endingsAreTheCards_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<int>("items");
        const QDate today(2024, 5, 17);  // the request's day
        static const QList<Case> upToToday{
            {"inventory monitoring", monitoringVariant, "19", {{"dtpPeriod_0", Feb1}, {"dtpPeriod_1", today}}, {{"chkExclude", false}}},
            {"inventory report", monitoringVariant, "19", {{"dtpPeriod_0", Feb1}, {"dtpPeriod_1", today}}, {{"chkExclude", false}},
             {}, {}, {}, {}, "KRTA"},
            {"monitoring and cost of sales", monitoringAndCostOfSales, "19", {{"dtpReportDate", Feb1}, {"dtEndDate", today}}},
            {"expiring from the count", expiringInventoryVariant, "19", {{"dpStart", Feb1}, {"dpEnd", Mar31}}},
        };
        const struct { const char *ending; int items; } endings[] = {{"Ending", 5}, {"Ending", 5}, {"Ending", 5},
                                                                      {"On Hand", 3}};
        for (const QString &e : testdb::engines())
            for (int i = 0; i < upToToday.size(); ++i)
                testdb::newEngineRow(e, upToToday[i].name) << i << QString::fromLatin1(endings[i].ending) << endings[i].items;
        endingCases = &upToToday;
    }
    void endingsAreTheCards()
    {
        QFETCH(int, index);
        QFETCH(QString, ending);
        QFETCH(int, items);
        TESTDB_OPEN(db);
        QVERIFY(seedHospital(db));
        const auto doc = figurecases::openAndFill(db, endingCases->at(index));
        QVERIFY(doc);
        const auto &t = doc->data;
        const int code = int(t.headings.indexOf(QStringLiteral("Code")));
        const int closing = int(t.headings.indexOf(ending));
        QVERIFY(code >= 0 && closing >= 0);
        QStringList items_;
        for (const auto &row : t.rows) {
            if (row.kind != inv::report::DataRow::Detail)
                continue;
            const QString item = t.value(row, code).toString();
            QCOMPARE(t.value(row, closing).toDouble(), inv::cardBalance(db, QStringLiteral("19"), item));
            items_ << item;
        }
        QCOMPARE(items_.size(), items);
    }

    // Both prints of the stock card screen: the tabular one line by line
    // with the balance brought forward (170, the count of 01/15) and the
    // closing one; the other per month. Their balances are the screen's.
    void stockCardPrints_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("tabular");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("printed");
        QStringList tabular = CardLines;
        tabular << "Lines: 16:  |  |  |  | 104 | 158 |  | "  // in 30 + 24 + 50; out 7 + 41 + 110
                << "Closing balance: 120";
        QStringList monthly;
        for (const QString &line : CardLines) {
            const QStringList f = line.split(QStringLiteral(" | "));
            monthly << f[0].mid(6, 4) + QLatin1Char('-') + f[0].left(2) + QStringLiteral(": ")
                           + QStringList{f[0], f[1], f[4], f[5], f[6]}.join(QStringLiteral(" | "));
            if (line.startsWith(QLatin1String("01/31/2024 23:59")))
                monthly << "Month:  |  | 30 | 7 | ";
            else if (line.startsWith(QLatin1String("02/29")))
                monthly << "Month:  |  | 24 | 41 | ";
        }
        monthly << "Month:  |  | 50 | 110 | " << "Period:  |  | 104 | 158 | ";
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "tabular")
                << true << QStringList{"Date", "Ref. #", "Description", "Patient / Party", "In", "Out", "Balance", "Cost"}
                << tabular << QStringList{"Balance brought forward: 170", "Location: PHARMACY WAREHOUSE (19)"};
            testdb::newEngineRow(e, "per month") << false << QStringList{"Date", "Ref. #", "In", "Out", "Balance"}
                                                 << monthly << QStringList{"On hand: 120", "Last count: 02/25/2024"};
        }
    }
    void stockCardPrints()
    {
        QFETCH(bool, tabular);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, printed);
        TESTDB_OPEN(db);
        QVERIFY(seedHospital(db));
        commandrights::hold({"isStockCard"});
        modInventory::ServerDate = QDateTime(QDate(2024, 5, 17), QTime(8, 0));
        testdb::MessageLog messages;
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        frmStockCard *card = listA001(*main, QDate(2024, 1, 31), Mar1);
        QVERIFY2(card, qPrintable(messages.texts().join(QLatin1Char('|'))));
        if (card->chkTabular->isChecked() != tabular)
            QTest::mouseClick(card->chkTabular, Qt::LeftButton);
        QTest::mouseClick(card->cmdPrint, Qt::LeftButton);
        QVERIFY2(modInventory::CurrentReport, qPrintable(messages.texts().join(QLatin1Char('|'))));
        const auto doc = modInventory::CurrentReport->fill(db);
        QString missing;
        const QStringList filled = figurerows::rows(doc->data, columns, &missing);
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        QVERIFY2(filled == rows, qPrintable(QLatin1String("\nprinted:\n  ") + filled.join(QLatin1String("\n  "))
                                            + QLatin1String("\nexpected:\n  ") + rows.join(QLatin1String("\n  "))));
        const QString misprinted = testreport::misprints(testreport::documentTexts(*doc), printed, {});
        QVERIFY2(misprinted.isEmpty(), qPrintable(misprinted));

        // The balance column, line by line, is the one the screen lists.
        const int balance = int(doc->data.headings.indexOf(QStringLiteral("Balance")));
        QStringList reported;
        for (const auto &row : doc->data.rows)
            if (row.kind == inv::report::DataRow::Detail)
                reported << QString::number(doc->data.value(row, balance).toDouble());
        QStringList listed;
        for (const QString &b : gridColumn(card->grdStock, 11))
            listed << QString::number(b.toDouble());
        QCOMPARE(reported, listed);
        QCOMPARE(listed.size(), 16);
    }

    // The card's summary of February as its screen shows it, and printed
    // as shown: transfers and receipts at the lines' costs, sales less
    // their credits (PH-2 is charged to an account, so in-patient; PC-1
    // names none, so it takes from the out-patient charges), adjustments
    // what the count and the credit memo changed (-1 + 5) at average cost.
    void stockCardSummary_data() { testdb::addEngineRows(); }
    void stockCardSummary()
    {
        TESTDB_OPEN(db);
        QVERIFY(seedHospital(db));
        commandrights::hold({"isStockCard"});
        modInventory::ServerDate = QDateTime(QDate(2024, 5, 17), QTime(8, 0));
        inv::report::setPrintInterceptor([](inv::report::Report &, bool) {});
        testdb::MessageLog messages;
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        frmStockCard *card = listA001(*main, Feb1, Feb29);
        QVERIFY2(card, qPrintable(messages.texts().join(QLatin1Char('|'))));
        auto *summary = qobject_cast<frmStockCardSummary *>(inv::form(QStringLiteral("frmStockCardSummary")));
        QVERIFY(summary);
        // By row: quantity / cost, and the sales.
        QStringList shown;
        {
            const auto steps = testmodal::whenShown(summary, [&] {
                QVERIFY(QTest::qWaitFor([&] { return !summary->txtQuantity[0]->text().isEmpty(); }, testwait::CeilingMs));
                for (int i : {0, 1, 2, 3, 7, 4, 5, 6})
                    shown << summary->txtQuantity[i]->text() + QStringLiteral("  /  ") + summary->txtCost[i]->text();
                for (int i : {0, 1, 2, 3})
                    shown << summary->txtSales[i]->text();
                QTest::keyClick(summary, Qt::Key_Escape);  // prints
            });
            card->activateWindow();
            QTest::mouseClick(card->cmdSummary, Qt::LeftButton);
        }
        const QStringList expected{"22  /  55.0000",  // WD 20 + 2 at 2.50
                                   "10  /  25.0000",  // RT
                                   "10  /  0.0000",   // PU, RR-1 priced on the card at nothing
                                   "4  /  0.0000",    // RS
                                   "4  /  10.0000",   // count and credit memo
                                   "10  /  25.0000",  // PH-2
                                   "-3  /  -6.0000",  // PC-1 at 2.00
                                   "4  /  10.5000",   // CS 5 x 2.50 less CC 1 x 2.00
                                   "50.0000", "-15.0000", "16.0000", "51"};
        QCOMPARE(shown, expected);
        QVERIFY(modInventory::CurrentReport);
        QVERIFY(modInventory::CurrentReport->name().endsWith(QLatin1String("StockCardSummary.rpt")));
        const QString misprinted =
            testreport::misprints(testreport::documentTexts(*modInventory::CurrentReport->fill(db)), expected, {});
        QVERIFY2(misprinted.isEmpty(), qPrintable(misprinted));
    }

    // The count screen's correction report of one document, printed as the
    // user keys its number: CNT-1's three counts of January at the
    // warehouse, valued at their average costs.
    void correctionReport_data() { testdb::addEngineRows(); }
    void correctionReport()
    {
        TESTDB_OPEN(db);
        QVERIFY(seedHospital(db));
        commandrights::hold({"isAD"});
        testdb::MessageLog messages(QMessageBox::Yes);
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        QTest::keyClick(main.get(), Qt::Key_A, Qt::ControlModifier);
        auto *count = static_cast<frmAdjustCount *>(inv::form(QStringLiteral("frmAdjustCount")));
        QVERIFY(count && count->isVisible());
        count->txtDocNum->setFocus();
        QTest::keyClicks(count->txtDocNum, QStringLiteral("cnt-1"));
        QTest::keyClick(count->txtDocNum, Qt::Key_Tab);
        QTest::mouseClick(count->cmdOption[3], Qt::LeftButton);
        QVERIFY2(modInventory::CurrentReport, qPrintable(messages.texts().join(QLatin1Char('|'))));
        const Case c{"correction report", {}, "19", {}, {},
                     {"Code", "Date", "Computer Count", "Manual Count", "Difference", "Average Cost", "Value", "Reason"},
                     {"A005 | 01/05/2024 08:00 | 0 | 3 | 3 | 30.0000 | 90.00 | RECOUNT",
                      "A004 | 01/10/2024 08:00 | 0 | 12 | 12 | 4.0000 | 48.00 | RECOUNT",
                      "A001 | 01/15/2024 08:00 | 0 | 170 | 170 | 2.5000 | 425.00 | RECOUNT",
                      "Items: 3:  |  |  |  |  |  | 563.00 | "},
                     {"Document No.: CNT-1", "Location: PHARMACY WAREHOUSE (19)"}, {"CNT-2", "181"}};
        const QString mismatch = figurecases::mismatch(*modInventory::CurrentReport->fill(db), c);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // The tool bar's expiring-drugs alert: the stock on hand, expired or
    // expiring within six months, at the signed-in user's locations (the
    // expiries of 2024 have all passed); A002 is below zero.
    void expiringAlert_data() { testdb::addEngineRows(); }
    void expiringAlert()
    {
        TESTDB_OPEN(db);
        QVERIFY(seedHospital(db));
        modInventory::ClientName = QStringLiteral("GEXO");
        testdb::MessageLog messages;
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        main->ApplySiteVariants();
        auto *shown = main->findChild<QAction *>(QStringLiteral("cmdExpiring"));
        auto *expiring = main->findChild<QPushButton *>(QStringLiteral("cmdExpiring"));
        QVERIFY(shown && shown->isVisible() && expiring);
        expiring->click();
        QVERIFY2(modInventory::CurrentReport, qPrintable(messages.texts().join(QLatin1Char('|'))));
        const Case c{"expiring alert", {}, "19", {}, {}, {"Code", "Expiry Date", "On Hand", "Value at Cost"},
                     {"MAIN PHARMACY: A001 | 03/10/2024 | 25 | 62.50",  // 25 x 2.50
                      "Expiring at MAIN PHARMACY: 1 item:  |  |  | 62.50",
                      "PHARMACY WAREHOUSE: A004 | 02/29/2024 | 17 | 68.00",
                      "PHARMACY WAREHOUSE: A001 | 03/31/2024 | 120 | 300.00",
                      "PHARMACY WAREHOUSE: A003 | 04/01/2024 | 4 | 40.00",
                      "Expiring at PHARMACY WAREHOUSE: 3 items:  |  |  | 408.00",
                      "Total expiring: 4 items:  |  |  | 470.50"},
                     {}, {"PARACETAMOL", "OLD SYRUP", "EMERGENCY ROOM"}};
        const QString mismatch = figurecases::mismatch(*modInventory::CurrentReport->fill(db), c);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
};

INV_TEST_MAIN(TestMovementFigures)
#include "tst_movementfigures.moc"
