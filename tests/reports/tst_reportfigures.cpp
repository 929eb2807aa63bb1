// What the report templates say, figure by figure: each template opened as
// its dialog's OK opens it, on one hospital where a wrong join, a dropped
// row, a lost column, a wrong sign or total, a movement code left out or a
// group misnamed changes a printed figure. Every expected row below was
// worked out by hand from the movements and documents listed in
// figuresfixture.h, not read off a template.

#include "common/testmain.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/figurecases.h"
#include "common/figuresfixture.h"
#include "common/reportsfixture.h"
#include "common/testdb.h"
#include "platform/db/stockmovement.h"
#include "platform/report/report.h"
#include "reports/frmDateRange.h"
#include "reports/frmIssuance.h"
#include "reports/frmIssuanceTransType.h"
#include "reports/frmMasterInvList.h"
#include "reports/frmMasterInvListDate.h"
#include "reports/frmMasterInvListFormulary.h"
#include "reports/frmPriceList.h"
#include "reports/frmPrintMRIS.h"
#include "reports/frmPurchaseLedger.h"
#include "reports/frmPurchaseLedger_Item.h"
#include "reports/frmPurchaseLedger_Supplier.h"
#include "reports/reportdialog.h"

#include <functional>

using namespace reports;
using figurecases::Case;
using figurecases::openAndFill;
using inv::report::DataRow;
using inv::report::DataTable;

namespace {

// Start of the period in most of the cases. The ledgers print RR-1, received on this very day, so
// a period that began after its first day would lose 70.40 from ALPHA DRUG.
const QDate Feb1(2024, 2, 1);
// 2024 is a leap year, so this is the month's true last day. RR-2 and the in-patient price change
// of A002 are both dated 02/29/2024: a period that stopped at the 28th, or left out its end day,
// would lose the 30.00 of BETA PHARMA and the -0.20 of the proof list.
const QDate Feb29(2024, 2, 29);

// Closing line of the MRIS forms, expected as a row like the others. It comes once, after the last
// document's total: the WD-0001 case prints two documents, the transfer and its correction, and
// still expects a single signature line.
const char *const Signatures =
    "Prepared by: ____________________   Issued by: ____________________   Received by: ____________________";

// Gives the first ledger variant a function of its own, since a case holds a function that makes
// the variant and not the variant itself. The free goods and initial stocks cases take positions 1
// and 2 of the same list through lambdas, so reordering purchaseLedgerVariants() would set the
// wrong report against these figures. The variant is returned by value and does not depend on the
// list living on.
ReportVariant purchaseLedger() { return purchaseLedgerVariants().front(); }

// The long item's supplier, as its group prints it: the name whole.
const QString Delta = QString::fromLatin1(figuresfixture::LongSupplierName);
// The count sheets' page header wraps it over two lines, every word kept.
const QStringList DeltaHeader{"Supplier: DELTA HEALTHCARE AND MEDICAL SUPPLIES DISTRIBUTORS INCORPORATED OF THE",
                              "NATIONAL CAPITAL REGION UNITS"};

// Table behind both tests. A case gives its name, the variant's maker, the location, the dates,
// the options, the headings to read and the rows expected under them, then texts the pages must
// carry and texts they must not. Rows hold only the columns named by the headings, joined by " |
// ", with the group's title and a colon in front. The first case must stay the plain master list,
// because masterListBalancesAreTheCards() takes it with front().
const QList<Case> &cases()
{
    // Built once, on the first call, so the positions handed out by figures_data() still fit when
    // figures() looks them up. A net worked through, for RR-1: 10 packs at 5.00 are 50.00, less 10
    // percent is 45.00, plus 12 percent VAT of 5.40 is 50.40. Its second line has 12 packs at 2.00
    // but a net of 20.00, as only the paid packs count. Gross is then 70.00, discount 5.00, VAT
    // 5.40 and net 70.40, which the invoice summary has to repeat for INV-A.
    static const QList<Case> all{
        // ---- master inventory lists: PH + CS + WD - PC - CC in February,
        // today's balance, valued at average cost.
        {"master list", masterListVariant, "19", {{"dtpPeriod_0", Feb1}, {"dtpPeriod_1", Feb29}}, {},
         {"Code", "Qty Out", "On Hand", "Value"},
         {"A008-NAC-600MG-EFFER |  | -4 | -29.00",  // returned to its supplier (no issue): -4 x 7.25
          "A001 | 33 | 120 | 300.00",  // 10 + 5 + 20 + 2 - 3 - 1; 120 x 2.50
          "A003 | 2 | 4 | 40.00",      // the withdrawal to the laboratory
          "A002 | 52 | -5 | -5.00",
          "A004 |  | 17 | 68.00",      // no supplier; only received in February
          "Total:  | 87 | 132 | 374.00", "Items: 5"},
         {"Location: PHARMACY WAREHOUSE"}, {"OLD SYRUP"}},
        {"master list by supplier", masterListVariant, "19", {{"dtpPeriod_0", Feb1}, {"dtpPeriod_1", Feb29}},
         {{"chkBySupplier", true}},
         {"Code", "Qty Out", "On Hand", "Value"},
         {"(NO SUPPLIER): A004 |  | 17 | 68.00", "Subtotal:  | 0 | 17 | 68.00",
          "ALPHA DRUG: A001 | 33 | 120 | 300.00", "ALPHA DRUG: A003 | 2 | 4 | 40.00", "Subtotal:  | 35 | 124 | 340.00",
          "BETA PHARMA: A002 | 52 | -5 | -5.00", "Subtotal:  | 52 | -5 | -5.00",
          Delta + ": A008-NAC-600MG-EFFER |  | -4 | -29.00", "Subtotal:  | 0 | -4 | -29.00",
          "Total:  | 87 | 132 | 374.00", "Items: 5"},
         {}, {"GAMMA MEDICAL"}},
        {"master list negative only", masterListVariant, "19", {{"dtpPeriod_0", Feb1}, {"dtpPeriod_1", Feb29}},
         {{"optNegQty", true}},
         {"Code", "Unit", "Qty Out", "On Hand", "Value"},
         // The item without a unit kept: the unit's join is an outer one.
         {"A008-NAC-600MG-EFFER |  |  | -4 | -29.00", "A002 | TAB | 52 | -5 | -5.00", "Total:  |  | 52 | -9 | -34.00",
          "Items: 2"}},

        // The formulary list: items with a generic, under their class
        // and generic.
        {"master list, formulary", formularyMonthVariant, "19", {{"dtpReportDate", QDate(2024, 2, 17)}}, {},
         {"Code", "Qty Out", "On Hand", "Value"},
         {"ANALGESICS / PARACETAMOL: A002 | 52 | -5 | -5.00", "Subtotal:  | 52 | -5 | -5.00",
          "ANTI-INFECTIVES / AMOXICILLIN: A001 | 33 | 120 | 300.00", "Subtotal:  | 33 | 120 | 300.00",
          "Total:  | 85 | 115 | 295.00"},
         {}, {"GAUZE", "SWAB STICK"}},

        // ---- MRIS: the documents of the number received by the target.
        {"MRIS", mrisVariant, "20", {}, {{"txtDocNum", "WD-0001"}},
         {"Code", "Quantity", "Unit Cost", "Total Cost", "Retail"},
         {"PHARMACY WAREHOUSE   Document #: WD-0001: A001 | 20 | 2.5000 | 50.00 | Y", "Total:  |  |  | 50.00 | ",
          "PHARMACY WAREHOUSE   CORRECTION   Document #: WD-0001: A001 | 2 | 2.5000 | 5.00 | Y", "Total:  |  |  | 5.00 | ",
          Signatures},
         {"From: PHARMACY WAREHOUSE", "To: MAIN PHARMACY", "Document #: WD-0001"},
         {"From: MAIN PHARMACY", "To: PHARMACY WAREHOUSE", "A002"}},
        {"MRIS small form", mrisVariant, "24", {}, {{"txtDocNum", "WD-0002"}},
         {"Code", "Quantity", "Unit Cost", "Total Cost", "Retail"},
         {"PHARMACY WAREHOUSE   Document #: WD-0002: A003 | 2 | 10.0000 | 20.00 | N", "Total:  |  |  | 20.00 | ", Signatures},
         {"From: PHARMACY WAREHOUSE", "To: LABORATORY"}},

        // ---- purchase ledgers: posted receipts of the period, a report's
        // lines added up; gross at list cost of the paid packs, the percent
        // discount, VAT added (none when included), net as received.
        {"purchase ledger", purchaseLedger, "19", {{"dtpReportDate", QDate(2024, 2, 17)}}, {},
         {"Date Received", "RR #", "Type", "Gross", "Discount", "VAT", "Net"},
         {"ALPHA DRUG: 02/01/2024 | RR-1 | REGULAR PURCHASE | 70.00 | 5.00 | 5.40 | 70.40",
          "ALPHA DRUG: 02/15/2024 | RR-5 | REGULAR PURCHASE | 20.00 | 0.00 | 2.40 | 22.40",
          "Supplier Total:  |  |  | 90.00 | 5.00 | 7.80 | 92.80",
          "BETA PHARMA: 02/29/2024 | RR-2 | INITIAL STOCKS | 30.00 | 0.00 | 0.00 | 30.00",
          "Supplier Total:  |  |  | 30.00 | 0.00 | 0.00 | 30.00",
          "GAMMA MEDICAL: 02/10/2024 | RR-3 | FREE GOODS | 60.00 | 0.00 | 0.00 | 60.00",
          "Supplier Total:  |  |  | 60.00 | 0.00 | 0.00 | 60.00",
          "Grand Total:  |  |  | 180.00 | 5.00 | 7.80 | 182.80"},
         {"Location: PHARMACY WAREHOUSE"}, {"INV-E", "RR-6", "RR-7", "RR-8"}},
        {"ledger of all suppliers", allSuppliersVariant, "19", {{"dtpPeriod_0", Feb1}, {"dtpPeriod_1", Feb29}},
         {{"chkAll", true}},
         {"Date Received", "RR #", "Type", "Net"},
         {"ALPHA DRUG: 02/01/2024 | RR-1 | REGULAR PURCHASE | 70.40",
          "ALPHA DRUG: 02/15/2024 | RR-5 | REGULAR PURCHASE | 22.40", "Supplier Total:  |  |  | 92.80",
          "BETA PHARMA: 02/29/2024 | RR-2 | INITIAL STOCKS | 30.00", "Supplier Total:  |  |  | 30.00",
          "GAMMA MEDICAL: 02/10/2024 | RR-3 | FREE GOODS | 60.00", "Supplier Total:  |  |  | 60.00",
          "Grand Total:  |  |  | 182.80",
          // The invoices' summary adds up to the ledger.
          "[sub-report]", "INV-A | 02/01/2024 | ALPHA DRUG | 70.40", "INV-D | 02/15/2024 | ALPHA DRUG | 22.40", "INV-B | 02/29/2024 | BETA PHARMA | 30.00", "INV-C | 02/10/2024 | GAMMA MEDICAL | 60.00", "Total:  |  |  | 182.80"},
         {"Location: PHARMACY WAREHOUSE", "Purchase type: ALL"}},
        {"ledger of all suppliers, one type", allSuppliersVariant, "19", {{"dtpPeriod_0", Feb1}, {"dtpPeriod_1", Feb29}},
         {{"cboTransType", "1"}},
         {"Date Received", "RR #", "Type", "Net"},
         {"ALPHA DRUG: 02/01/2024 | RR-1 | REGULAR PURCHASE | 70.40",
          "ALPHA DRUG: 02/15/2024 | RR-5 | REGULAR PURCHASE | 22.40", "Supplier Total:  |  |  | 92.80",
          "Grand Total:  |  |  | 92.80", "[sub-report]", "INV-A | 02/01/2024 | ALPHA DRUG | 70.40", "INV-D | 02/15/2024 | ALPHA DRUG | 22.40", "Total:  |  |  | 92.80"},
         {"Purchase type: REGULAR PURCHASE"}},
        {"consolidated ledger", consolidatedLedgerVariant, "19", {{"dpStart", Feb1}, {"dpEnd", Feb29}},
         {{"chkAll", true}},
         {"RR #", "Date", "Location", "Supplier", "Type", "Net"},
         {"RR-1 | 02/01/2024 | PHARMACY WAREHOUSE | ALPHA DRUG | REGULAR PURCHASE | 70.40",
          "RR-2 | 02/29/2024 | PHARMACY WAREHOUSE | BETA PHARMA | INITIAL STOCKS | 30.00",
          "RR-3 | 02/10/2024 | PHARMACY WAREHOUSE | GAMMA MEDICAL | FREE GOODS | 60.00",
          "RR-5 | 02/15/2024 | PHARMACY WAREHOUSE | ALPHA DRUG | REGULAR PURCHASE | 22.40",
          "RR-8 | 02/10/2024 | MAIN PHARMACY | BETA PHARMA | REGULAR PURCHASE | 70.00",
          "Total:  |  |  |  |  | 252.80",
          "[sub-report]", "INV-A | 02/01/2024 | ALPHA DRUG | 70.40", "INV-D | 02/15/2024 | ALPHA DRUG | 22.40", "INV-B | 02/29/2024 | BETA PHARMA | 30.00", "INV-H | 02/10/2024 | BETA PHARMA | 70.00", "INV-C | 02/10/2024 | GAMMA MEDICAL | 60.00", "Total:  |  |  | 252.80"},
         {"Purchase type: ALL"}},
        {"consolidated ledger, one type", consolidatedLedgerVariant, "19", {{"dpStart", Feb1}, {"dpEnd", Feb29}},
         {{"cboTransType", "1"}},
         {"RR #", "Location", "Supplier", "Net"},
         {"RR-1 | PHARMACY WAREHOUSE | ALPHA DRUG | 70.40", "RR-5 | PHARMACY WAREHOUSE | ALPHA DRUG | 22.40",
          "RR-8 | MAIN PHARMACY | BETA PHARMA | 70.00", "Total:  |  |  | 162.80",
          "[sub-report]", "INV-A | 02/01/2024 | ALPHA DRUG | 70.40", "INV-D | 02/15/2024 | ALPHA DRUG | 22.40", "INV-H | 02/10/2024 | BETA PHARMA | 70.00", "Total:  |  |  | 162.80"},
         {"Purchase type: REGULAR PURCHASE"}},

        {"ledger of free goods", [] { return purchaseLedgerVariants().at(1); }, "19",
         {{"dtpReportDate", QDate(2024, 2, 17)}}, {},
         {"Date Received", "RR #", "Supplier", "Pieces", "Cost/Piece", "Value"},
         {"02/10/2024 | RR-3 | GAMMA MEDICAL | 6 | 10.0000 | 60.00", "Total:  |  |  | 6 |  | 60.00",
          "[sub-report]", "INV-C | 02/10/2024 | GAMMA MEDICAL | 60.00", "Total:  |  |  | 60.00"}},
        {"ledger of initial stocks", [] { return purchaseLedgerVariants().at(2); }, "19",
         {{"dtpReportDate", QDate(2024, 2, 17)}}, {},
         {"RR #", "Type", "Gross", "Discount", "VAT", "Net"},
         {"BETA PHARMA: RR-2 | INITIAL STOCKS | 30.00 | 0.00 | 0.00 | 30.00",
          "Supplier Total:  |  | 30.00 | 0.00 | 0.00 | 30.00", "Grand Total:  |  | 30.00 | 0.00 | 0.00 | 30.00",
          "[sub-report]", "INV-B | 02/29/2024 | BETA PHARMA | 30.00", "Total:  |  |  | 30.00"}},
        {"ledger of one supplier", [] { return supplierLedgerVariants().at(0); }, "19",
         {{"dtpPeriod_0", Feb1}, {"dtpPeriod_1", Feb29}}, {{"txtSupplierCode", "1 "}},
         {"Packs", "Packing", "List Cost", "Disc. %", "VAT %", "Net"},
         {"RR-1   Received 02/01/2024   Invoice # INV-A   PO # PO-1   REGULAR PURCHASE: 10 | 1 | 5.0000 | 10.00 | 12.00 | 50.40",
          "RR-1   Received 02/01/2024   Invoice # INV-A   PO # PO-1   REGULAR PURCHASE: 12 | 1 | 2.0000 | 0.00 | 0.00 | 20.00",
          "Report Total:  |  |  |  |  | 70.40",
          "RR-5   Received 02/15/2024   Invoice # INV-D   PO # PO-1   REGULAR PURCHASE: 5 | 1 | 4.0000 | 0.00 | 12.00 | 22.40",
          "Report Total:  |  |  |  |  | 22.40", "Period Total:  |  |  |  |  | 92.80",
          "[sub-report]", "INV-A | 02/01/2024 | ALPHA DRUG | 70.40", "INV-D | 02/15/2024 | ALPHA DRUG | 22.40", "Total:  |  |  | 92.80"},
         {}, {"INV-B", "INV-C"}},
        {"receiving reports of one supplier", [] { return supplierLedgerVariants().at(1); }, "19",
         {{"dtpPeriod_0", Feb1}, {"dtpPeriod_1", Feb29}}, {{"txtSupplierCode", "1 "}},
         {"RR #", "Date", "Type", "Net"},
         {"RR-1 | 02/01/2024 | REGULAR PURCHASE | 70.40", "RR-5 | 02/15/2024 | REGULAR PURCHASE | 22.40",
          "Total:  |  |  | 92.80"}},
        {"ledger of one item", itemLedgerVariant, "19", {{"dtpPeriod_0", Feb1}, {"dtpPeriod_1", Feb29}},
         {{"txtItemCode", " A001 "}},
         {"Date", "RR #", "Supplier", "Packs", "Pieces", "List Cost", "Cost/Piece", "Total"},
         {"02/01/2024 | RR-1 | ALPHA DRUG | 10 | 10 | 5.0000 | 5.0400 | 50.40", "Total:  |  |  | 10 | 10 |  |  | 50.40"}},
        {"consolidated ledger of one location", consolidatedLedgerVariant, "19", {{"dpStart", Feb1}, {"dpEnd", Feb29}},
         {{"chkAll", true}, {"chkLocInclude", true}},
         {"RR #", "Location", "Supplier", "Type", "Net"},
         {"RR-1 | PHARMACY WAREHOUSE | ALPHA DRUG | REGULAR PURCHASE | 70.40",
          "RR-2 | PHARMACY WAREHOUSE | BETA PHARMA | INITIAL STOCKS | 30.00",
          "RR-3 | PHARMACY WAREHOUSE | GAMMA MEDICAL | FREE GOODS | 60.00",
          "RR-5 | PHARMACY WAREHOUSE | ALPHA DRUG | REGULAR PURCHASE | 22.40", "Total:  |  |  |  | 182.80"},
         {}, {"MAIN PHARMACY"}},
        {"consolidated summary", consolidatedLedgerVariant, "19", {{"dpStart", Feb1}, {"dpEnd", Feb29}},
         {{"chkSum", true}},
         {"Supplier", "Reports", "Net"},
         {"REGULAR PURCHASE: ALPHA DRUG | 2 | 92.80", "REGULAR PURCHASE: BETA PHARMA | 1 | 70.00",
          "Type Total:  | 3 | 162.80", "FREE GOODS: GAMMA MEDICAL | 1 | 60.00", "Type Total:  | 1 | 60.00",
          "INITIAL STOCKS: BETA PHARMA | 1 | 30.00", "Type Total:  | 1 | 30.00", "Grand Total:  | 5 | 252.80"}},

        // ---- issuances: the posted transfers leaving the location in the
        // period; the summary counts documents, not their corrections.
        {"issuances, detailed", issuanceDetailedVariant, "19", {{"dtpPeriod_0", Feb1}, {"dtpPeriod_1", Feb29}}, {},
         {"Code", "Quantity", "Unit Cost", "Amount", "Retail"},
         {"LABORATORY / WD-0002   02/16/2024: A003 | 2 | 10.0000 | 20.00 | N", "Document WD-0002:  | 2 |  | 20.00 | ",
          "Total LABORATORY:  | 2 |  | 20.00 | ",
          "MAIN PHARMACY / WD-0001   02/10/2024: A001 | 20 | 2.5000 | 50.00 | Y", "Document WD-0001:  | 20 |  | 50.00 | ",
          "MAIN PHARMACY / WD-0001   02/11/2024: A001 | 2 | 2.5000 | 5.00 | Y", "Document WD-0001:  | 2 |  | 5.00 | ",
          "Total MAIN PHARMACY:  | 22 |  | 55.00 | ", "Total issued:  | 24 |  | 75.00 | ",
          "[sub-report]", "LABORATORY | 1 | 20.00", "MAIN PHARMACY | 1 | 55.00", "Total:  | 2 | 75.00"},
         {"Source: PHARMACY WAREHOUSE"}, {"WD-0003", "WD-0004"}},
        {"issuances, detailed, retail", issuanceDetailedVariant, "19", {{"dtpPeriod_0", Feb1}, {"dtpPeriod_1", Feb29}},
         {{"optRetail", true}},
         {"Code", "Quantity", "Amount"},
         {"MAIN PHARMACY / WD-0001   02/10/2024: A001 | 20 | 50.00", "Document WD-0001:  | 20 | 50.00",
          "MAIN PHARMACY / WD-0001   02/11/2024: A001 | 2 | 5.00", "Document WD-0001:  | 2 | 5.00",
          "Total MAIN PHARMACY:  | 22 | 55.00", "Total issued:  | 22 | 55.00",
          "[sub-report]", "MAIN PHARMACY | 1 | 55.00", "Total:  | 1 | 55.00"}},
        {"issuances by item", issuanceByItemVariant, "19", {{"dtpPeriod_0", Feb1}, {"dtpPeriod_1", Feb29}}, {},
         {"Code", "Quantity", "Ave. Unit Cost", "Amount"},
         {"A001 | 22 | 2.5000 | 55.00", "A003 | 2 | 10.0000 | 20.00", "Total issued:  | 24 |  | 75.00",
          "[sub-report]", "LABORATORY | 1 | 20.00", "MAIN PHARMACY | 1 | 55.00", "Total:  | 2 | 75.00"}},
        {"issuances by class", issuanceByClassVariant, "19", {{"dtpPeriod_0", Feb1}, {"dtpPeriod_1", Feb29}}, {},
         {"Code", "Quantity", "Ave. Unit Cost", "Amount"},
         {"UNCLASSIFIED: A001 | 22 | 2.5000 | 55.00", "UNCLASSIFIED: A003 | 2 | 10.0000 | 20.00",
          "Total UNCLASSIFIED:  | 24 |  | 75.00", "Total issued:  | 24 |  | 75.00",
          "[sub-report]", "LABORATORY | 1 | 20.00", "MAIN PHARMACY | 1 | 55.00", "Total:  | 2 | 75.00"}},
        {"issuances to one target", issuanceByTargetVariant, "19", {{"dtpPeriod_0", Feb1}, {"dtpPeriod_1", Feb29}},
         {{"TargetLocationID", "20"}},
         {"Code", "Quantity", "Ave. Unit Cost", "Amount"},
         {"A001 | 22 | 2.5000 | 55.00", "Total issued:  | 22 |  | 55.00",
          "[sub-report]", "MAIN PHARMACY | 1 | 55.00", "Total:  | 1 | 55.00"},
         {"Target: MAIN PHARMACY"}, {"LABORATORY"}},

        // ---- count sheets: the location's active items as they stand.
        {"count sheet by supplier", countSheetVariant, "19", {}, {},
         {"Code", "Unit", "On Hand"},
         {"(NO SUPPLIER): A004 | TAB | 17", "ALPHA DRUG: A001 | CAP | 120", "ALPHA DRUG: A003 |  | 4",
          "BETA PHARMA: A002 | TAB | -5", Delta + ": A008-NAC-600MG-EFFER |  | -4", "Items: 5"},
         // A page per supplier, named in its header.
         QStringList{"Location: PHARMACY WAREHOUSE", "Supplier: (NO SUPPLIER)", "Supplier: ALPHA DRUG",
                     "Supplier: BETA PHARMA"} + DeltaHeader,
         {"OLD SYRUP", "GAMMA MEDICAL"}},
        {"count sheet, negative only", countSheetVariant, "19", {}, {{"chkNegative", true}},
         {"Code", "Unit", "On Hand"},
         {"BETA PHARMA: A002 | TAB | -5", Delta + ": A008-NAC-600MG-EFFER |  | -4", "Items: 2"},
         QStringList{"Supplier: BETA PHARMA"} + DeltaHeader, {"ALPHA DRUG"}},
        {"count sheet, no grouping", countSheetVariant, "19", {}, {{"OptNone", true}},
         {"Code", "Unit", "On Hand"},
         {"A008-NAC-600MG-EFFER |  | -4", "A001 | CAP | 120", "A003 |  | 4", "A002 | TAB | -5", "A004 | TAB | 17",
          "Items: 5"}},
        {"count sheet by unit", countSheetVariant, "19", {}, {{"chkUOM", true}, {"txtUOMCode", QLatin1String("")}},
         {"Code", "On Hand"},
         // (NO UNIT) first, the long item's name before GAUZE.
         {"A008-NAC-600MG-EFFER | -4", "A003 | 4", "A001 | 120", "A002 | -5", "A004 | 17", "Items: 5"},
         {"(NO UNIT)", "CAP", "TAB"}},
        // Below zero, by unit: the item without a unit kept on a page of its own.
        {"count sheet by unit, negative only", countSheetVariant, "19", {},
         {{"chkUOM", true}, {"txtUOMCode", QLatin1String("")}, {"chkNegative", true}},
         {"Code", "On Hand"},
         {"A008-NAC-600MG-EFFER | -4", "A002 | -5", "Items: 2"},
         {"Unit of Measure: (NO UNIT)", "Unit of Measure: TAB"}, {"Unit of Measure: CAP"}},
        {"count sheet of one unit", countSheetVariant, "19", {}, {{"chkUOM", true}, {"txtUOMCode", "2"}},
         {"Code", "On Hand"},
         {"A002 | -5", "A004 | 17", "Items: 2"}, {}, {"CAP"}},
        {"count sheet by formulary", countSheetVariant, "19", {{"dtpReportDate", Feb29}}, {{"chkFormulary", true}},
         {"Code", "IP Price", "OP Price", "On Hand"},
         {"ANALGESICS / PARACETAMOL: A002 | 2.00 | 1.50 | -5",
          "ANTI-INFECTIVES / AMOXICILLIN: A001 | 5.00 | 4.00 | 120",
          "(UNCLASSIFIED) / (NO GENERIC): A008-NAC-600MG-EFFER | 9.00 | 8.00 | -4",
          "(UNCLASSIFIED) / (NO GENERIC): A003 | 15.00 | 12.00 | 4",
          "(UNCLASSIFIED) / (NO GENERIC): A004 | 6.00 | 5.00 | 17", "Items: 5"}},
        // Beginning: the card's balance before February; in and out: the
        // month's signed lines (counts and credit memos move neither);
        // ending: the balance after its last line.
        {"count sheet, old format", physicalCountOldVariant, "19", {{"dtpPeriod_0", Feb1}, {"dtpPeriod_1", Feb29}}, {},
         {"Code", "Beginning", "In", "Out", "Ending"},
         {"UNCLASSIFIED: A008-NAC-600MG-EFFER | 0 | 0 | 4 | -4",  // RS 4
          "UNCLASSIFIED: A001 | 193 | 24 | 41 | 180",  // in PU 10 RT 10 PC 3 CC 1; out WD 20 + 2 RS 4 PH 10 CS 5
          "UNCLASSIFIED: A003 | 0 | 6 | 2 | 4", "UNCLASSIFIED: A002 | 0 | 47 | 52 | -5",
          "UNCLASSIFIED: A004 | 12 | 5 | 0 | 17"}},

        // ---- price lists: the location's active items and their prices.
        {"price list by class", priceListVariant, "19", {}, {{"optSorting_0", true}},
         {"Code", "On Hand", "In-Patient", "Out-Patient"},
         {"NO CLASSIFICATION: A008-NAC-600MG-EFFER | -4 | 9.00 | 8.00", "NO CLASSIFICATION: A001 | 120 | 5.00 | 4.00",
          "NO CLASSIFICATION: A003 | 4 | 15.00 | 12.00", "NO CLASSIFICATION: A002 | -5 | 2.00 | 1.50",
          "NO CLASSIFICATION: A004 | 17 | 6.00 | 5.00", "Items: 5", "Total items: 5"},
         {}, {"OLD SYRUP"}},
        {"price list by name", priceListVariant, "19", {}, {},
         {"Code", "On Hand", "In-Patient", "Out-Patient"},
         {"A008-NAC-600MG-EFFER | -4 | 9.00 | 8.00", "A001 | 120 | 5.00 | 4.00", "A003 | 4 | 15.00 | 12.00",
          "A002 | -5 | 2.00 | 1.50", "A004 | 17 | 6.00 | 5.00", "Total items: 5"}},
        // One item's changes at every location.
        {"price changes of one item", proofListFromMasterVariant, "19", {{"dtpPeriod_0", Feb1}, {"dtpPeriod_1", Feb29}},
         {{"txtItemCode", "A001"}},
         {"Date", "Location", "Mark-up In %", "Old In", "New In", "Increase In", "Mark-up Out %", "Old Out", "New Out",
          "Increase Out"},
         {"02/01/2024 00:00 | PHARMACY WAREHOUSE | 100.00 | 4.50 | 5.00 | 0.50 | 60.00 | 3.50 | 4.00 | 0.50",
          "02/10/2024 08:00 | MAIN PHARMACY | 140.00 | 5.00 | 6.00 | 1.00 | 100.00 | 4.00 | 5.00 | 1.00",
          "Price changes: 2"}},

        // ---- price-increase proof list: the changes of the kind asked
        // for (or both kinds) in the period, new less old.
        {"proof list, in-patient", proofListVariant, "19", {{"txtStartDate", Feb1}, {"txtEndDate", Feb29}},
         {{"optInPatient_0", true}},
         {"Date", "Code", "Mark-up %", "Old Price", "New Price", "Increase"},
         {"02/01/2024 | A001 | 100.00 | 4.50 | 5.00 | 0.50", "02/29/2024 | A002 | 100.00 | 2.20 | 2.00 | -0.20",
          "Price changes: 2:  |  |  |  |  | 0.30"}},
        {"proof list, out-patient", proofListVariant, "19", {{"txtStartDate", Feb1}, {"txtEndDate", Feb29}}, {},
         {"Date", "Code", "Mark-up %", "Old Price", "New Price", "Increase"},
         {"02/01/2024 | A001 | 60.00 | 3.50 | 4.00 | 0.50", "02/14/2024 | A003 | 20.00 | 11.00 | 12.00 | 1.00",
          "Price changes: 2:  |  |  |  |  | 1.50"}},
    };
    // The reference stays valid until the program ends, since the list is static. It is const, so
    // indexing it neither copies the list nor lets one test change what the next one expects.
    return all;
}

}  // namespace

// Two checks on the same seeded hospital. figures() sets each report against rows worked out by
// hand, and masterListBalancesAreTheCards() sets the master list against balances the application
// works out itself with inv::cardBalance(). The second would catch a list and a stock card that
// drift apart even if the expected rows had been changed to suit the list. Both seed the database
// before a report is opened, and init() and cleanup() surround every data row.
class TestReportFigures : public QObject {
    Q_OBJECT

private slots:
    // A report's last step hands it to the viewer opener. This one does nothing, so no window
    // opens and no row waits for a user, while the report itself is still there to be read. Qt
    // Test calls init() before every data row, not once for the class.
    void init() { setViewerOpener([](bool, const QString &) {}); }
    // Qt Test runs this after a failed row as well. The macros leave a test function by returning
    // from it, so clearing up at the end of the test body would be skipped just when a check has
    // failed.
    void cleanup() { reportsfixture::endReportTest(); }

    // Turns the table into data rows. figures() fetches a column named "index" from them, and
    // QFETCH aborts the run when a column of that name is missing, so the two names must change
    // together.
    void figures_data() { figurecases::addRows(cases()); }
    // One row is one case: seed, look the case up, let figurecases::misprinted() open the report
    // and compare it, and fail with the text that comes back. The cases also check one another.
    // The consolidated net of 252.80 is the warehouse's 182.80 plus the 70.00 of RR-8 at MAIN
    // PHARMACY, and the summary reaches the same 252.80 by type, as 162.80 + 60.00 + 30.00. A
    // changed movement in the fixture therefore tends to touch several cases at once.
    void figures()
    {
        // Declares db in this scope, so it has to come before the seeding and the report, which
        // both take it.
        TESTDB_OPEN(db);
        // The expected figures hold for this hospital only. QVERIFY returns from the test when
        // seeding fails, so a half-filled database gives one plain failure here and not a list of
        // misprinted rows.
        QVERIFY(figuresfixture::seed(db));
        // A row carries the case's position and not the case, so Case needs no registration with
        // Qt's meta-type system. The position is good only for the list it was taken from, which
        // is why both sides go through cases().
        QFETCH(int, index);
        // Opens the case's report and compares it in one call. An empty text means that everything
        // agreed; otherwise the text tells what differed.
        const QString wrong = figurecases::misprinted(db, cases()[index]);
        // The text is passed on as the failure message, so the test log shows the difference
        // itself and not merely that wrong.isEmpty() was false.
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // The master list's balances are the stock card's, as its screen shows
    // them, item by item.
    void masterListBalancesAreTheCards_data() { testdb::addEngineRows(); }
    // Opens the first case, finds the two columns it needs by their headings, and asks the stock
    // card for the balance of each item printed. No figure is written out here but the number of
    // items, so a changed quantity in the fixture needs no change in this test as long as the same
    // five items are listed.
    void masterListBalancesAreTheCards()
    {
        // The engine comes from the data row, so list and card are compared on each engine the
        // rows name, where rounding or join rules could differ.
        TESTDB_OPEN(db);
        // The same hospital as in figures(). The five items counted at the end are the ones it
        // gives location 19.
        QVERIFY(figuresfixture::seed(db));
        // Relies on the table's order: front() must be a list of location 19 that has Code and On
        // Hand columns and one detail row for each of five items. The formulary list in its place
        // would print two items and fail the count below.
        const auto doc = openAndFill(db, cases().front());
        // openAndFill() may give nothing back. Stopping here keeps the next line from reading
        // through a null pointer.
        QVERIFY(doc);
        // Only a reference into the document, so doc has to stay in scope for as long as the table
        // is read.
        const DataTable &t = doc->data;
        // Looked up by heading and not by position, so a column added to the template or moved in
        // it does not make the test read the wrong figures. indexOf() gives -1 when the heading is
        // absent.
        const int code = int(t.headings.indexOf(QStringLiteral("Code")));
        // The balance as printed, negative ones included: A002 stands at -5 and
        // A008-NAC-600MG-EFFER at -4.
        const int onHand = int(t.headings.indexOf(QStringLiteral("On Hand")));
        // A renamed heading would leave -1 here. It must stop the test before -1 is used as a
        // column number in t.value().
        QVERIFY(code >= 0 && onHand >= 0);
        // Counts the comparisons really made, since a loop over an empty table would otherwise
        // pass without having checked a thing.
        int compared = 0;
        for (const DataRow &row : t.rows) {
            // The table also holds rows that are not items. The total row has 132 under On Hand,
            // from -4 + 120 + 4 - 5 + 17, and no item code to ask a stock card for.
            if (row.kind != DataRow::Detail)
                continue;
            // Taken from the printed row, so the card is asked about the item the reader sees
            // beside the balance.
            const QString item = t.value(row, code).toString();
            // The location must be the one the first case was opened for. Both sides are doubles,
            // which QCOMPARE compares with a small relative tolerance, so a tiny difference in how
            // the two sums were added up does not fail the test.
            QCOMPARE(t.value(row, onHand).toDouble(), inv::cardBalance(db, QStringLiteral("19"), item));
            // Reached only when the balances agree, as QCOMPARE returns from the function on a
            // mismatch.
            ++compared;
        }
        // A008-NAC-600MG-EFFER, A001, A003, A002 and A004. Fewer would mean that an item was
        // dropped from the list, which the loop cannot notice because it sees only the rows that
        // are there; more would mean that a join had doubled one.
        QCOMPARE(compared, 5);
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so the generated .moc has to be included
// after it, under this file's own base name. Without it the slots have no meta-object code and the
// program does not link.
INV_TEST_MAIN(TestReportFigures)
#include "tst_reportfigures.moc"
