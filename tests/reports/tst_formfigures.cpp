// What the document forms and the document lists print, figure by figure:
// each template opened as its screen's print or its dialog's OK opens it,
// on the hospital of figuresfixture.h with the requisitions, orders,
// receipts and returns below added. Every expected row was worked out by
// hand from those rows, not read off a template; where an entry screen
// shows a figure of a form (an order's totals), the form is tied to it.

#include "common/testmain.h"
#include "app/frmReportViewer.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/figurerows.h"
#include "common/figuresfixture.h"
#include "common/modal.h"
#include "common/orderentry.h"
#include "common/reportsfixture.h"
#include "common/testdb.h"
#include "platform/report/report.h"
#include "purchasing/poprint.h"
#include "receiving/frmPrintInvoice.h"
#include "receiving/frmPurchaseRecording.h"
#include "requisitions/frmRIVDetails.h"
#include "requisitions/frmRIVHeader.h"
#include "reports/frmFormulary.h"
#include "reports/frmReportRangeDate.h"
#include "reports/frmSumofPoandPr.h"
#include "reports/reportdialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QCheckBox>
#include <functional>

using namespace reports;
using testdb::insertRow;

namespace {

QDateTime at(const char *when) { return QDateTime::fromString(QString::fromLatin1(when), QStringLiteral("yyyy-MM-dd HH:mm")); }

// Added after the shared hospital (plain rows: no stock moves):
//
// Employees E71 ANA CRUZ (a requisitioner), E72 JOSE REYES and E73 MARIA
// SANTOS (the receiving and the validating officer); terms 1 "30 DAYS".
//
// Requisitions (packs, cost a pack):
//   RIV-1 "19" 02/01 00:00 by E71: 1 A001 10 x 50.00 (packing 10),
//         2 A002 50 x 2.00, 3 the generic PARACETAMOL 20 x 1.50
//   RIV-2 "19" 02/20 08:00 by PBAUTISTA (no employee), emergency: 1 A003 4 x 10.00
//   RIV-3 "20" 02/10: 1 A001 7 x 6.00
// Orders (amount = packs x list cost, net = amount less the line's percent):
//   PO-1 "19" ALPHA 02/05 09:00, back order, fixed discount 10.00:
//        1 A001 10 x 50.00 = 500.00 less 10% = 450.00, 1 free, back order 4
//          (RIV-1 line 1);
//        2 A002 30 x 2.00 = 60.00, unserved (RIV-1 line 2);
//        free goods A004 2 for 8.00, A003 1 for nothing
//   PO-2 "19" BETA 02/20, VAT, back order:
//        1 A002 15 x 3.00 = 45.00 with VAT, unserved (RIV-1 line 3, the generic);
//        2 A003 5 x 10.00 = 50.00 less 5% = 47.50, received;
//        3 A001 5 x 50.00 = 250.00, back order 2 already re-ordered
//   PO-3 "19" ALPHA 02/12, cancelled: 1 A003 4 x 10.00 (RIV-2 line 1), cancelled
//   PO-4 "19" GAMMA 03/01 00:00, unserved: 1 A004 3 x 4.00
//   PO-5 "20" ALPHA 02/10, unserved: 1 A001 7 x 6.00 (RIV-3 line 1)
//   PO-6 "19" BETA 02/29 23:59, received: 1 A002 30 x 1.00
//   PO-7 "19" 02/25 of supplier "9", no longer in the supplier table,
//        unserved: 1 A004 2 x 4.00
// Receipts beside the shared ones:
//   RR-9  "19" ALPHA 02/03 08:00, posted, a correction of INV-A: A001 -2 x
//         5.00 less 10%, VAT 12% (gross -10.00, discount -1.00, net -10.08)
//   RR-10 "20" BETA 02/05 08:00, posted, invoice INV-A too: A002 10 x 1.00 = 10.00
// Returns to supplier (SummaryCode RS):
//   RS-1 of ALPHA (record 11) "19" 02/11 08:00, invoice INV-A, "DAMAGED":
//        A001 4 x 5.04 = 20.16, A003 1 x 10.00 = 10.00
//   RS-1 of BETA (record 12) "20" 02/12: A002 3 x 1.00 = 3.00
// and a number two series share: GAMMA's invoice 0001 on a pending receipt
// (record 13) "19" 02/26, on PO-4, of A003 3 x 10.00 = 30.00, and the return 0001 to
// GAMMA (record 14) "19" 02/27 of A003 1 x 10.00, invoice INV-C; besides, a
// pending receipt not yet given lines (record 15) "19" BETA 02/28, INV-J.
void seedDocuments(inv::Db &db)
{
    for (const auto &[id, last, first] : {std::tuple{"E71", "CRUZ", "ANA"}, std::tuple{"E72", "REYES", "JOSE"},
                                          std::tuple{"E73", "SANTOS", "MARIA"}})
        insertRow(db, "tbInvEmployee", {{"EmployeeID", id}, {"LastName", last}, {"FirstName", first}, {"Status", "A"}});
    insertRow(db, "tbInvSignatory", {{"SignatoryType", 1}, {"EmployeeID", "E72"}});
    insertRow(db, "tbInvSignatory", {{"SignatoryType", 2}, {"EmployeeID", "E73"}});
    insertRow(db, "tbInvTerms", {{"TermsID", 1}, {"Terms", "30 DAYS"}, {"NoDays", 30}, {"Status", "A"}});

    struct Riv { int record; const char *number, *location, *when, *requisitioner, *purpose; int ep; };
    for (const Riv &r : {Riv{1, "RIV-1", "19", "2024-02-01 00:00", "E71", "WARD STOCK", 0},
                         Riv{2, "RIV-2", "19", "2024-02-20 08:00", "PBAUTISTA", "", 1},
                         Riv{3, "RIV-3", "20", "2024-02-10 08:00", "E71", "", 0}})
        insertRow(db, "tbInvRIVHeader", {{"RecordNumber", r.record}, {"RIVNumber", r.number}, {"LocationID", r.location},
                                         {"RIVDate", at(r.when)}, {"Requisitioner", r.requisitioner}, {"UserID", "U1"},
                                         {"Purpose", r.purpose}, {"isEP", r.ep}});
    struct RivLine { int record, seq; const char *item, *description; int generic; double qty; int packing, uom; double cost; };
    for (const RivLine &l : {RivLine{1, 1, "A001", "AMOXICILLIN 500MG CAP", 0, 10, 10, 1, 50},
                             RivLine{1, 2, "A002", "PARACETAMOL 500MG TAB", 0, 50, 1, 2, 2},
                             RivLine{1, 3, "G2", "PARACETAMOL", 1, 20, 1, 0, 1.5},
                             RivLine{2, 1, "A003", "GAUZE 4X4", 0, 4, 1, 0, 10},
                             RivLine{3, 1, "A001", "AMOXICILLIN 500MG CAP", 0, 7, 1, 1, 6}}) {
        QVariantMap row{{"RecordNumber", l.record}, {"SequenceNumber", l.seq}, {"ItemID", l.item},
                        {"Description", l.description}, {"Generic", l.generic}, {"Qty", l.qty},
                        {"Packing", l.packing}, {"UnitCost", l.cost}, {"UnitCost1", l.cost + 1},
                        {"UnitCost2", l.cost + 2}, {"UnitCost3", 0}, {"BOH", 7}, {"AMC", 2.5}};
        if (l.uom)
            row.insert("UOM", l.uom);
        insertRow(db, "tbInvRIVDetails", row);
    }

    struct Po {
        int record; const char *number, *location, *supplier, *when, *status; int vat; double fixed, total;
        const char *remarks;
    };
    for (const Po &p : {Po{1, "PO-1", "19", "1", "2024-02-05 09:00", "B", 0, 10, 560, "DELIVER AM"},
                        Po{2, "PO-2", "19", "2", "2024-02-20 08:00", "B", 1, 0, 345, ""},
                        Po{3, "PO-3", "19", "1", "2024-02-12 08:00", "C", 0, 0, 40, ""},
                        Po{4, "PO-4", "19", "3", "2024-03-01 00:00", "U", 0, 0, 12, ""},
                        Po{5, "PO-5", "20", "1", "2024-02-10 08:00", "U", 0, 0, 42, ""},
                        Po{6, "PO-6", "19", "2", "2024-02-29 23:59", "P", 0, 0, 30, ""},
                        Po{7, "PO-7", "19", "9", "2024-02-25 08:00", "U", 0, 0, 8, ""}})
        insertRow(db, "tbInvPOHeader", {{"RecordNumber", p.record}, {"PONumber", p.number}, {"LocationID", p.location},
                                        {"SupplierID", p.supplier}, {"OrderDate", at(p.when)}, {"OrderStatus", p.status},
                                        {"isVAT", p.vat}, {"FixedDiscount", p.fixed}, {"Discount", 0},
                                        {"TotalCost", p.total}, {"Remarks", p.remarks}, {"TermsID", 1},
                                        {"RIVNumber", p.record == 1 ? "RIV-1" : ""},
                                        {"CancelDate", QDate(2024, 3, 5)}, {"Requisitioner", "E71"}});
    struct PoLine {
        int record, seq; const char *item; double qty; int packing, uom; double cost, discount, free;
        const char *vat, *status; double backOrder; int rePO, rivRecord, rivSeq;
    };
    for (const PoLine &l : {PoLine{1, 1, "A001", 10, 10, 1, 50, 10, 1, "N", "B", 4, 0, 1, 1},
                            PoLine{1, 2, "A002", 30, 1, 2, 2, 0, 0, "N", "U", 0, 0, 1, 2},
                            PoLine{2, 1, "A002", 15, 1, 2, 3, 0, 0, "Y", "U", 0, 0, 1, 3},
                            PoLine{2, 2, "A003", 5, 1, 0, 10, 5, 0, "N", "P", 0, 0, 0, 0},
                            PoLine{2, 3, "A001", 5, 10, 1, 50, 0, 0, "N", "B", 2, 4, 0, 0},
                            PoLine{3, 1, "A003", 4, 1, 0, 10, 0, 0, "N", "C", 0, 0, 2, 1},
                            PoLine{4, 1, "A004", 3, 1, 2, 4, 0, 0, "N", "U", 0, 0, 0, 0},
                            PoLine{5, 1, "A001", 7, 1, 1, 6, 0, 0, "N", "U", 0, 0, 3, 1},
                            PoLine{6, 1, "A002", 30, 1, 2, 1, 0, 0, "N", "P", 0, 0, 0, 0},
                            PoLine{7, 1, "A004", 2, 1, 2, 4, 0, 0, "N", "U", 0, 0, 0, 0}}) {
        const double amount = l.qty * l.cost;
        QVariantMap row{{"RecordNumber", l.record}, {"SequenceNumber", l.seq}, {"ItemID", l.item},
                        {"Quantity", l.qty}, {"Packing", l.packing}, {"ListCost", l.cost}, {"Amount", amount},
                        {"Discount", l.discount}, {"NetAmount", amount * (100 - l.discount) / 100},
                        {"Free", l.free}, {"WithVAT", l.vat}, {"OrderStatus", l.status},
                        {"BackOrder", l.backOrder}, {"RePONumber", l.rePO}, {"RIVRecordNumber", l.rivRecord},
                        {"RIVSequenceNumber", l.rivSeq}, {"LocationID", l.record == 5 ? "20" : "19"}};
        if (l.uom)
            row.insert("UnitOfMeasureID", l.uom);
        insertRow(db, "tbInvPODetails", row);
    }
    insertRow(db, "tbInvPOFree", {{"PORecordNumber", 1}, {"ItemID", "A004"}, {"Quantity", 2}, {"TotalCost", 8}});
    insertRow(db, "tbInvPOFree", {{"PORecordNumber", 1}, {"ItemID", "A003"}, {"Quantity", 1}, {"TotalCost", 0}});

    struct Doc {
        int record; const char *code, *rr, *location, *supplier, *when, *number, *invoice, *remarks; int correction;
        bool posted = true;
    };
    for (const Doc &d : {Doc{9, "PU", "RR-9", "19", "1", "2024-02-03 08:00", "INV-A", "PO-1", "", 1},
                         Doc{10, "PU", "RR-10", "20", "2", "2024-02-05 08:00", "INV-A", "PO-5", "", 0},
                         Doc{11, "RS", "", "19", "1", "2024-02-11 08:00", "RS-1", "INV-A", "DAMAGED", 0},
                         Doc{12, "RS", "", "20", "2", "2024-02-12 08:00", "RS-1", "INV-H", "", 0},
                         Doc{13, "PU", "New", "19", "3", "2024-02-26 08:00", "0001", "PO-4", "", 0, false},
                         Doc{14, "RS", "", "19", "3", "2024-02-27 08:00", "0001", "INV-C", "", 0},
                         Doc{15, "PU", "New", "19", "2", "2024-02-28 08:00", "INV-J", "", "", 0, false}}) {
        QVariantMap row{{"RecordNumber", d.record}, {"SummaryCode", d.code}, {"RRNumber", d.rr},
                        {"LocationID", d.location}, {"SupplierID", d.supplier}, {"TransDate", at(d.when)},
                        {"TransNum", d.number}, {"InvoiceDate", at(d.when).date()}, {"PONumber", d.invoice},
                        {"PU_ID", 1}, {"Remarks", d.remarks}, {"CorrectionEntry", d.correction}};
        if (d.posted)
            row.insert("Status", "P");
        insertRow(db, "tbInvRRHeader", row);
    }
    struct Line { int line, record; const char *item; double qty, list, discount, vat, net, total; };
    for (const Line &l : {Line{20, 9, "A001", -2, 5, 10, 12, 5.04, -10.08}, Line{21, 10, "A002", 10, 1, 0, 0, 1, 10},
                          Line{22, 11, "A001", 4, 5, 0, 0, 5.04, 20.16}, Line{23, 11, "A003", 1, 10, 0, 0, 10, 10},
                          Line{24, 12, "A002", 3, 1, 0, 0, 1, 3}, Line{25, 13, "A003", 3, 10, 0, 0, 10, 30},
                          Line{26, 14, "A003", 1, 10, 0, 0, 10, 10}})
        insertRow(db, "tbInvRRDetails", {{"LineNumber", l.line}, {"RecordNumber", l.record}, {"ItemID", l.item},
                                         {"Quantity", l.qty}, {"ListCost", l.list}, {"Discount", l.discount},
                                         {"VAT", l.vat}, {"VatInclusive", "N"}, {"Packing", 1}, {"NetCost", l.net},
                                         {"TotalNetCost", l.total}, {"LotNumber", "L9"}});
}

// The hospital texts and the moment every template prints.
ReportRequest request(const QString &location, const QMap<QString, QDate> &dates)
{
    ReportRequest r;
    r.locationId = location;
    r.locationName = location == QLatin1String("19") ? QStringLiteral("PHARMACY WAREHOUSE") : QStringLiteral("MAIN PHARMACY");
    r.dates = dates;
    r.hospitalName = modInventory::HospitalName;
    r.hospitalAddress = modInventory::HospitalAddress;
    r.now = QDateTime(QDate(2024, 5, 17), QTime(14, 3, 9));
    return r;
}

using Filled = std::shared_ptr<const inv::report::Document>;
// Opens a template as a screen does and gives it filled.
using Opener = std::function<Filled(inv::Db &)>;

// The order list's print leaves its viewer open, as a window of its own.
void closeViewers()
{
    QList<QPointer<QWidget>> viewers;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<frmReportViewer *>(w))
            viewers << w;
    for (const QPointer<QWidget> &w : viewers)
        delete w.data();
}

Filled fillCurrent(inv::Db &db)
{
    if (!modInventory::CurrentReport)
        return {};
    Filled doc = modInventory::CurrentReport->fill(db);
    closeViewers();
    return doc;
}

// A dialog's OK: the variant of its menu item, the location and the period.
Opener dialogOk(const std::function<ReportVariant()> &variant, const char *location, QMap<QString, QDate> dates)
{
    return [=](inv::Db &db) -> Filled {
        testdb::MessageLog messages(QMessageBox::No);  // no export
        if (runReport(variant(), request(QString::fromLatin1(location), dates)) == Outcome::Shown)
            return fillCurrent(db);
        qWarning("%s", qPrintable(messages.texts().join(QLatin1Char('|'))));
        return {};
    };
}

// The range-date dialog's variant of a template.
std::function<ReportVariant()> rangeDate(const char *report)
{
    return [report] {
        for (const ReportVariant &v : rangeDateVariants())
            if (v.report == QLatin1String(report))
                return v;
        return ReportVariant{};
    };
}

// The order list's print (modeless viewer) of order `record`.
Opener orderPrint(int record, bool isShort)
{
    return [=](inv::Db &db) {
        purchasing::PrintPurchaseOrder(record, isShort, false);
        return fillCurrent(db);
    };
}

// The receiving list's print: the template with the values the list gives
// the report of its current row.
Opener receivingPrint(const char *report, int record)
{
    return [=](inv::Db &db) {
        modInventory::OpenReport(QCoreApplication::applicationDirPath() + QStringLiteral("/Reports/") + QLatin1String(report),
                                 {modInventory::HospitalName, modInventory::HospitalAddress, record});
        return fillCurrent(db);
    };
}

// The requisition list, its row of requisition `number` made current.
struct RequisitionList {
    frmRIVHeader list;
    int row = 0;
    explicit RequisitionList(const QString &number)
    {
        list.ensureLoaded();
        list.show();
        list.loadList();
        for (int r = 1; r < list.grid()->rows(); ++r)
            if (list.grid()->text(r, 3) == number)
                row = r;
        if (row)
            list.grid()->setCurrentCell(row, 2);
    }
};

// Runs `whileShown` on the next modal window, then closes it.
void onNextModal(std::function<void()> whileShown)
{
    QTimer::singleShot(0, [whileShown] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w) {
            onNextModal(whileShown);
            return;
        }
        whileShown();
        w->close();
    });
}

// The requisition list's "&Print" (a modal viewer), short when asked.
Opener requisitionPrint(const char *number, bool isShort)
{
    return [=](inv::Db &db) -> Filled {
        RequisitionList l{QString::fromLatin1(number)};
        if (!l.row)
            return {};
        l.list.check(QStringLiteral("chkShort"))->setChecked(isShort);
        Filled doc;
        onNextModal([&] { doc = modInventory::CurrentReport ? modInventory::CurrentReport->fill(db) : nullptr; });
        l.list.optionClicked(2);  // "&Print"
        return doc;
    };
}

// The invoice print dialog's OK: an invoice ("PU") or a return ("RS") by
// supplier and number, as typed.
Opener invoiceDialogOk(const char *kind, const char *supplier, const char *number)
{
    return [=](inv::Db &db) -> Filled {
        auto *dialog = static_cast<frmPrintInvoice *>(inv::form(QStringLiteral("frmPrintInvoice")));
        const auto shown = testmodal::whenShown(dialog, [dialog, supplier, number] {
            dialog->txtSupplierCode->setText(QString::fromLatin1(supplier));
            dialog->txtDocNum->setFocus();
            dialog->txtDocNum->setText(QString::fromLatin1(number));
            dialog->cmdOK->click();
        });
        inv::openForm<frmPrintInvoice>(dialog, inv::ShowAs::Modal, [&](frmPrintInvoice &d) {
            d.WhatReport = 1;
            d.SummaryCode = QString::fromLatin1(kind);
        });
        return fillCurrent(db);
    };
}

struct Case {
    const char *name;
    Opener open;
    // The columns compared, by heading; group names and footer texts always.
    QStringList columns;
    QStringList rows;
    QStringList printed{};
    QStringList leftOut{};
};

const QDate Feb1(2024, 2, 1);
const QDate Feb29(2024, 2, 29);

// The warehouse's posted purchases of February, as both lists of receiving
// reports print them.
const QStringList WarehouseReceipts{
    "PHARMACY WAREHOUSE: RR-1 | 02/01/2024 | ALPHA DRUG | INV-A | 70.40",
    "PHARMACY WAREHOUSE: RR-9 | 02/03/2024 | ALPHA DRUG | INV-A | -10.08",
    "PHARMACY WAREHOUSE: RR-3 | 02/10/2024 | GAMMA MEDICAL | INV-C | 60.00",
    "PHARMACY WAREHOUSE: RR-5 | 02/15/2024 | ALPHA DRUG | INV-D | 22.40",
    "PHARMACY WAREHOUSE: RR-2 | 02/29/2024 | BETA PHARMA | INV-B | 30.00",
    "Total PHARMACY WAREHOUSE (5):  |  |  |  | 172.72",  // 70.40 - 10.08 + 60 + 22.40 + 30
};

const QList<Case> &cases()
{
    static const QList<Case> all{
        // ---- the purchase-order forms: the stored lines in their order,
        // the amount and net summed, the fixed discount below.
        {"order", orderPrint(1, false),
         {"Code", "UOM", "Qty", "Free", "Unit Cost", "Amount", "Disc %", "Net Amount"},
         {"A001 | CAP | 10 | 1 | 50.0000 | 500.00 | 10.00 | 450.00",
          "A002 | TAB | 30 | 0 | 2.0000 | 60.00 | 0.00 | 60.00",
          "Total:  |  |  |  |  | 560.00 |  | 510.00",  // 500 + 60; 450 + 60
          "Fixed discount: 10.00",
          // The free goods: the unit cost their total over their quantity.
          "[sub-report]", "A004 | SWAB STICK | 2 | 4.0000 | 8.00", "A003 | GAUZE 4X4 | 1 | 0.0000 | 0.00",
          "Total free goods:  |  |  |  | 8.00", "Remarks: DELIVER AM"},
         {"P.O. #: PO-1", "Supplier: ALPHA DRUG", "Terms: 30 DAYS", "Deliver to: PHARMACY WAREHOUSE", "R.I.V. #: RIV-1",
          "AMOXICILLIN 500MG CAP", "PURCHASE ORDER", "Approved by:"},
         {"BETA PHARMA", "REPRINTED", "VAT INCLUSIVE"}},
        {"order with VAT", orderPrint(2, false),
         {"Code", "Qty", "Unit Cost", "Amount", "Disc %", "Net Amount", "VAT"},
         {"A002 | 15 | 3.0000 | 45.00 | 0.00 | 45.00 | Y", "A003 | 5 | 10.0000 | 50.00 | 5.00 | 47.50 | N",
          "A001 | 5 | 50.0000 | 250.00 | 0.00 | 250.00 | N",
          "Total:  |  |  | 345.00 |  | 342.50 | ",  // 45 + 50 + 250; 45 + 47.50 + 250
          "[sub-report]", "Total free goods:  |  |  |  | 0.00"},
         {"P.O. #: PO-2", "Supplier: BETA PHARMA", "PURCHASE ORDER (VAT INCLUSIVE)"},
         {"Fixed discount", "SWAB STICK", "ALPHA DRUG"}},
        {"short order", orderPrint(1, true),
         {"Code", "Qty", "Unit Cost", "Amount", "Net Amount"},
         {"A001 | 10 | 50.0000 | 500.00 | 450.00", "A002 | 30 | 2.0000 | 60.00 | 60.00",
          "Total:  |  |  | 560.00 | 510.00", "Fixed discount: 10.00", "Remarks: DELIVER AM"},
         {"P.O. #: PO-1"}, {"SWAB STICK", "Free Goods"}},
        {"short order with VAT", orderPrint(2, true),
         {"Code", "Qty", "Unit Cost", "Amount", "Net Amount", "VAT"},
         {"A002 | 15 | 3.0000 | 45.00 | 45.00 | Y", "A003 | 5 | 10.0000 | 50.00 | 47.50 | N",
          "A001 | 5 | 50.0000 | 250.00 | 250.00 | N", "Total:  |  |  | 345.00 | 342.50 | "},
         {"P.O. #: PO-2", "PURCHASE ORDER (VAT INCLUSIVE)"}},

        // ---- the purchasing lists of the warehouse.
        // Open lines of orders dated in February, not cancelled or received:
        // a back order owes its back order, an unserved line all of it; a
        // back order already re-ordered is owed by the new order.
        {"undelivered orders", dialogOk(undeliveredOrdersVariant, "19", {{"dtpReportDate", Feb1}, {"dtEndDate", Feb29}}),
         {"Code", "Ordered", "Received", "Due (packs)", "Cost", "Amount Due"},
         {"9 / PO-7   02/25/2024: A004 | 2 | 0 | 2 | 4.0000 | 8.00",  // a supplier gone: named by its code
          ":  |  |  | 2 |  | 8.00", "Total 9:  |  |  | 2 |  | 8.00",
          "ALPHA DRUG / PO-1   02/05/2024: A001 | 10 | 6 | 4 | 50.0000 | 200.00",
          "ALPHA DRUG / PO-1   02/05/2024: A002 | 30 | 0 | 30 | 2.0000 | 60.00",
          ":  |  |  | 34 |  | 260.00",
          "Total ALPHA DRUG:  |  |  | 34 |  | 260.00",
          "BETA PHARMA / PO-2   02/20/2024: A002 | 15 | 0 | 15 | 3.0000 | 45.00",
          ":  |  |  | 15 |  | 45.00",
          "Total BETA PHARMA:  |  |  | 15 |  | 45.00",
          "Grand total: 4 line(s):  |  |  | 51 |  | 313.00"},
         {"PO # PO-1", "PO # PO-2"}, {"PO-3", "PO-4", "PO-5", "PO-6", "GAMMA MEDICAL"}},
        {"outstanding orders", dialogOk(rangeDate("rptListofCreatedPO.rpt"), "19", {{"dtpReportDate", Feb1}, {"dtEndDate", Feb29}}),
         {"Code", "Ordered", "Received", "Back Order", "Cost", "Amount Due"},
         {"PO-1   02/05/2024   ALPHA DRUG: A001 | 10 | 6 | 4 | 50.0000 | 200.00", "PO-1   02/05/2024   ALPHA DRUG: A002 | 30 | 0 | 30 | 2.0000 | 60.00",
          "Total PO # PO-1:  |  |  |  |  | 260.00",
          "PO-2   02/20/2024   BETA PHARMA: A002 | 15 | 0 | 15 | 3.0000 | 45.00", "Total PO # PO-2:  |  |  |  |  | 45.00",
          "PO-7   02/25/2024   9: A004 | 2 | 0 | 2 | 4.0000 | 8.00", "Total PO # PO-7:  |  |  |  |  | 8.00",
          "Grand total:  |  |  |  |  | 313.00"},
         {"ALPHA DRUG", "BETA PHARMA"}, {"PO-3", "PO-4", "PO-5", "PO-6"}},
        // Requisition lines not wholly ordered, whenever dated: what their
        // live order lines hold (a cancelled one holds nothing; the generic
        // line is held by the order of its brand).
        {"unprocessed requisitions", dialogOk(unprocessedRequisitionsVariant, "19", {}),
         {"Code", "Item / Generic", "Quantity", "On Order", "Unit Cost", "Amount"},
         {"RIV-1   02/01/2024   Requisitioner: E71: A002 | PARACETAMOL | 50 | 30 | 2.0000 | 100.00",
          "RIV-1   02/01/2024   Requisitioner: E71: G2 | PARACETAMOL | 20 | 15 | 1.5000 | 30.00",
          ":  |  | 70 |  |  | 130.00",
          "RIV-2   02/20/2024   Requisitioner: PBAUTISTA: A003 | GAUZE | 4 | 0 | 10.0000 | 40.00",
          ":  |  | 4 |  |  | 40.00",
          "Total: 3 line(s):  |  | 74 |  |  | 170.00"},
         {"RIV # RIV-1", "Purpose: WARD STOCK"}, {"RIV-3", "AMOXICILLIN"}},
        // Requisitions and orders dated in February: each requisition's
        // lines and those on a live order; each order's lines and amount
        // unless cancelled.
        {"orders and requisitions", dialogOk(ordersAndRequisitionsVariant, "19", {{"dpStart", Feb1}, {"dpEnd", Feb29}}),
         {"Document #", "Date", "Requisitioner / Supplier", "Status", "Lines", "On Order", "Amount"},
         {"PURCHASE REQUISITIONS: RIV-1 | 02/01/2024 | E71 |  | 3 | 3 | ",
          "PURCHASE REQUISITIONS: RIV-2 | 02/20/2024 | PBAUTISTA |  | 1 | 0 | ",
          "2 document(s):  |  |  |  | 4 | 3 | 0.00",
          "PURCHASE ORDERS: PO-1 | 02/05/2024 | ALPHA DRUG | BACK ORDER | 2 |  | 560.00",
          "PURCHASE ORDERS: PO-3 | 02/12/2024 | ALPHA DRUG | CANCELLED |  |  | ",
          "PURCHASE ORDERS: PO-2 | 02/20/2024 | BETA PHARMA | BACK ORDER | 3 |  | 345.00",
          "PURCHASE ORDERS: PO-7 | 02/25/2024 | 9 | UNSERVED | 1 |  | 8.00",
          "PURCHASE ORDERS: PO-6 | 02/29/2024 | BETA PHARMA | RECEIVED | 1 |  | 30.00",
          "4 document(s):  |  |  |  | 7 | 0 | 943.00"},  // 560 + 345 + 8 + 30
         {"Location: PHARMACY WAREHOUSE"}, {"RIV-3", "PO-4", "PO-5"}},

        // ---- the requisition forms: each line's packs at its first price.
        {"requisition", requisitionPrint("RIV-1", false),
         {"Code", "Description", "Packing", "Qty.", "U.O.M.", "Price 1", "Price 2", "Total"},
         {"A001 | AMOXICILLIN 500MG CAP | 10 | 10 | CAP | 50.0000 | 51.0000 | 500.00",
          "A002 | PARACETAMOL 500MG TAB | 1 | 50 | TAB | 2.0000 | 3.0000 | 100.00",
          "G2 | PARACETAMOL | 1 | 20 |  | 1.5000 | 2.5000 | 30.00",
          "Total Cost:  |  |  |  |  |  |  | 630.00"},  // 10 x 50 + 50 x 2 + 20 x 1.50
         {"Requested by: ANA CRUZ", "RIV #: RIV-1", "Requesting Dept.: PHARMACY WAREHOUSE", "Justification/Reason: WARD STOCK"},
         {"EMERGENCY PURCHASE", "GAUZE"}},
        {"short requisition", requisitionPrint("RIV-2", true),
         {"Code", "Qty.", "Unit Cost", "Total"},
         {"A003 | 4 | 10.0000 | 40.00", "Total Cost:  |  |  | 40.00"},
         {"Requested by: PBAUTISTA", "RIV #: RIV-2", "EMERGENCY PURCHASE"}, {"AMOXICILLIN"}},

        // ---- the receiving forms: the stored lines, their totals summed.
        {"receiving report", receivingPrint("RRFormNew.rpt", 1),
         {"Code", "Pack", "Qty", "List Cost", "Disc%", "VAT%", "Deal", "Net/Pc", "Total", "F/D"},
         {"A001 | 1 | 10 | 5.0000 | 10 | 12 |  | 5.0400 | 50.40 | ",
          "A002 | 1 | 12 | 2.0000 | 0 | 0 | 10+2 | 1.6667 | 20.00 | ",
          "Total:  |  |  |  |  |  |  |  | 70.40 | "},
         // The receiving and validating officers sign.
         {"REYES, JOSE", "SANTOS, MARIA", "R.R. #: RR-1", "Supplier: ALPHA DRUG", "Invoice #: INV-A", "POSTED"}, {"CORRECTION", "RR-9"}},
        {"short receiving report of a correction", receivingPrint("RRFormNew_Short.rpt", 9),
         {"Code", "Qty", "Net/Pc", "Total"},
         {"A001 | -2 | 5.0400 | -10.08", "Total:  |  |  | -10.08"},
         {"R.R. #: RR-9", "*** CORRECTION ENTRY ***"}, {"RR-1 "}},
        // The invoice: every receipt of that number from that supplier, the
        // correction too; gross at list cost of the paid packs.
        {"invoice", invoiceDialogOk("PU", "1", "INV-A"),
         {"Code", "Qty", "List Cost", "Disc. %", "VAT %", "Deal", "Total"},
         {"ALPHA DRUG   Invoice #: INV-A / RR-1   Date Received: 02/01/2024   P.O. #: PO-1: A001 | 10 | 5.0000 | 10.00 | 12.00 |  | 50.40",
          "ALPHA DRUG   Invoice #: INV-A / RR-1   Date Received: 02/01/2024   P.O. #: PO-1: A002 | 12 | 2.0000 | 0.00 | 0.00 | 10+2 | 20.00", "Report total:  |  |  |  |  |  | 70.40",
          "ALPHA DRUG   Invoice #: INV-A / RR-9   Date Received: 02/03/2024   P.O. #: PO-1: A001 | -2 | 5.0000 | 10.00 | 12.00 |  | -10.08", "Report total:  |  |  |  |  |  | -10.08",
          // gross 50 + 20 - 10; discount 5 - 1; net 70.40 - 10.08
          "Gross: 60.00   Discount: 4.00   Net: 60.32"},
         {"Supplier: ALPHA DRUG", "RR #: RR-1", "RR #: RR-9", "*** CORRECTION ENTRY ***"}, {"RR-10", "BETA PHARMA"}},
        {"return to supplier", invoiceDialogOk("RS", "1", "RS-1"),
         {"Code", "Pieces", "Net Cost", "Total"},
         {"RS-1   Date: 02/11/2024: A001 | 4 | 5.0400 | 20.16", "RS-1   Date: 02/11/2024: A003 | 1 | 10.0000 | 10.00", "Total:  |  |  | 30.16",
          "Remarks: DAMAGED"},
         {"Doc. #: RS-1", "Supplier: ALPHA DRUG", "Invoice #: INV-A"}, {"BETA PHARMA", "3.00"}},
        // A number both series hold: the invoice is the receipt's, the
        // return the return's.
        {"invoice numbered as a return", invoiceDialogOk("PU", "3", "0001"),
         {"Code", "Qty", "List Cost", "Total"},
         {"GAMMA MEDICAL   Invoice #: 0001 / New   Date Received: 02/26/2024   P.O. #: PO-4: A003 | 3 | 10.0000 | 30.00",
          "Report total:  |  |  | 30.00", "Gross: 30.00   Discount: 0.00   Net: 30.00"}},
        {"return numbered as an invoice", invoiceDialogOk("RS", "3", "0001"),
         {"Code", "Pieces", "Net Cost", "Total"},
         {"0001   Date: 02/27/2024: A003 | 1 | 10.0000 | 10.00", "Total:  |  |  | 10.00"},
         {"Invoice #: INV-C"}},

        // ---- the lists of receiving reports: posted purchases of the
        // period, each report's lines summed, corrections negative.
        {"receiving reports, every location", dialogOk(rangeDate("RRReport.rpt"), "19", {{"dtpReportDate", Feb1}, {"dtEndDate", Feb29}}),
         {"RR #", "Date", "Supplier", "Invoice #", "Net"},
         QStringList{"MAIN PHARMACY: RR-10 | 02/05/2024 | BETA PHARMA | INV-A | 10.00",
                     "MAIN PHARMACY: RR-8 | 02/10/2024 | BETA PHARMA | INV-H | 70.00",
                     "Total MAIN PHARMACY (2):  |  |  |  | 80.00"}
             + WarehouseReceipts + QStringList{"Grand total (7 reports):  |  |  |  | 252.72"},
         {}, {"RR-6", "RR-7", "INV-E", "RS-1"}},
        {"receiving reports of one location", dialogOk(rangeDate("RRReport_Location.rpt"), "19", {{"dtpReportDate", Feb1}, {"dtEndDate", Feb29}}),
         {"RR #", "Date", "Supplier", "Invoice #", "Net"},
         WarehouseReceipts + QStringList{"Grand total (5 reports):  |  |  |  | 172.72"},
         {}, {"RR-8", "RR-10", "MAIN PHARMACY"}},
        // Every purchase of the location in the period, posted or not.
        {"created receiving reports", dialogOk(rangeDate("rptListofCreatedRecievingReports.rpt"), "19", {{"dtpReportDate", Feb1}, {"dtEndDate", Feb29}}),
         {"Record", "RR #", "Date", "Status", "Net"},
         {"1 | RR-1 | 02/01/2024 |  | 70.40", "2 | RR-2 | 02/29/2024 |  | 30.00", "3 | RR-3 | 02/10/2024 |  | 60.00",
          "4 | New | 02/20/2024 | PENDING | 1,000.00", "5 | RR-5 | 02/15/2024 |  | 22.40",
          "9 | RR-9 | 02/03/2024 |  | -10.08", "13 | New | 02/26/2024 | PENDING | 30.00",
          "15 | New | 02/28/2024 | PENDING | 0.00",  // no lines yet
          "Posted: 5 reports, net 172.72", "Pending: 3 reports, net 1,030.00",
          "Total (8 reports):  |  |  |  | 1,202.72"},
         {}, {"RR-6", "RR-7", "RR-8", "RR-10"}},
    };
    return all;
}

Filled openAndFill(inv::Db &db, const Case &c) { return c.open(db); }

}  // namespace

class TestFormFigures : public QObject {
    Q_OBJECT

private slots:
    void init() { setViewerOpener([](bool, const QString &) {}); }
    void cleanup()
    {
        closeViewers();
        reportsfixture::endReportTest();
    }

    void figures_data() { figurerows::addCaseRows(cases()); }
    void figures()
    {
        TESTDB_OPEN(db);
        QVERIFY(figuresfixture::seed(db));
        seedDocuments(db);
        QFETCH(int, index);
        const Case &c = cases()[index];
        const auto doc = openAndFill(db, c);
        QVERIFY(doc);
        const QString wrong = figurerows::mismatch(*doc, c.columns, c.rows, c.printed, c.leftOut);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // The order form's totals are the entry screen's: the order opened for
    // editing shows the same gross, net and free-goods total as its print,
    // long or short.
    void orderTotalsAreTheEntrys_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("record");
        QTest::addColumn<bool>("isShort");
        for (const QString &e : testdb::engines())
            for (int record : {1, 2})
                for (bool isShort : {false, true})
                    testdb::newEngineRow(e, qPrintable(QStringLiteral("PO-%1%2").arg(record).arg(isShort ? ", short" : "")))
                        << record << isShort;
    }
    void orderTotalsAreTheEntrys()
    {
        TESTDB_OPEN(db);
        QVERIFY(figuresfixture::seed(db));
        seedDocuments(db);
        QFETCH(int, record);
        QFETCH(bool, isShort);
        testorder::OrderEntry entry(record);
        QVERIFY(entry.po.ListForOrders());
        entry.po.LoadFreeGoods();
        const Filled doc = orderPrint(record, isShort)(db);
        QVERIFY(doc);
        const inv::report::DataTable &t = doc->data;
        const int amount = int(t.headings.indexOf(QStringLiteral("Amount")));
        const int net = int(t.headings.indexOf(QStringLiteral("Net Amount")));
        QVERIFY(amount >= 0 && net >= 0);
        int totals = 0;
        double freeTotal = 0;
        for (const inv::report::DataRow &row : t.rows) {
            if (row.kind == inv::report::DataRow::Total || row.kind == inv::report::DataRow::Subtotal) {
                QCOMPARE(t.value(row, amount).toDouble(), entry.po.TotalForColumn(&entry.lines));
                QCOMPARE(t.value(row, net).toDouble(), entry.po.TotalForColumnNet(&entry.lines));
                ++totals;
            } else if (row.kind == inv::report::DataRow::Part) {
                const inv::report::DataTable &part = t.parts.at(size_t(row.extra));
                const int cost = int(part.headings.indexOf(QStringLiteral("Total Cost")));
                for (const inv::report::DataRow &line : part.rows)
                    if (line.kind == inv::report::DataRow::Detail)
                        freeTotal += part.value(line, cost).toDouble();
            }
        }
        QCOMPARE(totals, 1);
        // The short form prints no free goods; the long one the screen's.
        QCOMPARE(freeTotal, isShort ? 0.0 : entry.po.TotalFree());
        QCOMPARE(entry.po.TotalForColumn(&entry.lines), record == 1 ? 560.0 : 345.0);
    }

    // The receiving report's total is the receiving entry's: the report
    // opened again in its entry screen shows the net its form prints, a
    // posted one, a correction and one still pending.
    void receiptNetIsTheEntrys_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("form");
        QTest::addColumn<double>("net");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "RR-1") << 1 << "RRFormNew.rpt" << 70.40;
            testdb::newEngineRow(e, "RR-9, a correction") << 9 << "RRFormNew_Short.rpt" << -10.08;
            testdb::newEngineRow(e, "pending") << 13 << "RRFormNew.rpt" << 30.0;
        }
    }
    void receiptNetIsTheEntrys()
    {
        QFETCH(int, record);
        QFETCH(QString, form);
        QFETCH(double, net);
        TESTDB_OPEN(db);
        QVERIFY(figuresfixture::seed(db));
        seedDocuments(db);
        testdb::giveLocations(db, modInventory::CurrentUser->EmployeeCode, {"19", "20"});
        auto *entry = static_cast<frmPurchaseRecording *>(inv::form(QStringLiteral("frmPurchaseRecording")));
        entry->setRecordNumber(record);
        entry->ensureLoaded();
        entry->show();
        const auto hide = qScopeGuard([entry] { entry->hide(); });
        const double shown = QLocale::c().toDouble(entry->txtTotalCounter->text().remove(QLatin1Char(',')));

        const Filled doc = receivingPrint(qPrintable(form), record)(db);
        QVERIFY(doc);
        const inv::report::DataTable &t = doc->data;
        const int total = int(t.headings.indexOf(QStringLiteral("Total")));
        QVERIFY(total >= 0);
        QList<double> totals;
        for (const inv::report::DataRow &row : t.rows)
            if (row.kind == inv::report::DataRow::Total || row.kind == inv::report::DataRow::Subtotal)
                totals << t.value(row, total).toDouble();
        QCOMPARE(totals, QList<double>{net});
        QCOMPARE(shown, net);
    }

    // The requisition form's total is the requisition screens': the list's
    // "Total Cost" of its row and the entry's total once opened by "&Edit".
    void requisitionTotalIsTheScreens_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("isShort");
        QTest::addColumn<QString>("total");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "RIV-1") << "RIV-1" << false << "630.00";
            testdb::newEngineRow(e, "RIV-2, short") << "RIV-2" << true << "40.00";
        }
    }
    void requisitionTotalIsTheScreens()
    {
        QFETCH(QString, number);
        QFETCH(bool, isShort);
        QFETCH(QString, total);
        TESTDB_OPEN(db);
        QVERIFY(figuresfixture::seed(db));
        seedDocuments(db);
        QString listed, entered;
        {
            RequisitionList l{number};
            QVERIFY2(l.row, qPrintable(number + " is not listed"));
            listed = l.list.grid()->shownText(l.row, 7);
            auto *entry = static_cast<frmRIVDetails *>(inv::form(QStringLiteral("frmRIVDetails")));
            const auto edited = testmodal::whenShown(entry, [&] {
                entered = entry->lblTotal->text();
                QTest::keyClick(entry, Qt::Key_Escape);
            });
            l.list.optionClicked(1);  // "&Edit"
        }
        const Filled doc = requisitionPrint(qPrintable(number), isShort)(db);
        QVERIFY(doc);
        QStringList printed;
        for (const inv::report::DataRow &row : doc->data.rows)
            if (row.kind == inv::report::DataRow::Total)
                printed << figurerows::cell(doc->data, row, int(doc->data.headings.indexOf(QStringLiteral("Total"))));
        QCOMPARE(printed, QStringList{total});
        QCOMPARE(listed, total);
        QCOMPARE(entered, total);
    }
};

INV_TEST_MAIN(TestFormFigures)
#include "tst_formfigures.moc"
