// Every text the document forms and the purchase ledgers print on their
// first page, header, lines and footer, compared whole: the receiving
// report (long and short) and the requisition (long and short) opened as
// their lists' "&Print" opens them, the ledgers as their dialog's OK does.
// The documents below give every field a value no other field holds
// (dates, discount and VAT, on-hand and consumption, prices, a posted and a
// pending report, free goods and a donation on lines of their own), so a
// field printed in another's place, or not at all, changes a text.

#include "common/testmain.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/figuresfixture.h"
#include "common/ledgerfixture.h"
#include "common/reportsfixture.h"
#include "common/reporttexts.h"
#include "common/testdb.h"
#include "platform/report/report.h"
#include "requisitions/frmRIVHeader.h"
#include "reports/frmPurchaseLedger.h"
#include "reports/reportdialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QTimer>

using testdb::insertRow;

namespace {

QDateTime at(const char *when) { return QDateTime::fromString(QString::fromLatin1(when), QStringLiteral("yyyy-MM-dd HH:mm")); }

// Added to the hospital of figuresfixture.h (plain rows, no stock moved):
//
// Employees E81 ROSA LIM (requisitioner), E82 JUAN DIAZ (receiving
// officer) and E83 LUZ REYES TAN (validating officer); terms 4 "60 DAYS".
//
// Receiving reports of the warehouse:
//   record 31 RR-31, posted, ALPHA DRUG, received 02/14/2024 10:30; invoice
//     INV-31 of 02/12/2024; PO-31 of 02/05/2024; RIV-31, requisitioner
//     RLIM; delivery DR-31 of 02/13/2024; terms 60 DAYS; "CHECKED"
//     1 A001 lot LOT-A exp. 07/31/2026, 3 packs of 10 at 45.50 less 5 %,
//       VAT 12 %: net 4.8412 a piece, 145.24
//     2 A002 lot LOT-B exp. 11/30/2025, 6 free goods, nothing to pay
//     3 A003 lot LOT-C, no expiry, 2 donated, nothing to pay
//     4 A004 lot LOT-D exp. 01/15/2027, 12 at 4.00 on a 10 + 2 deal:
//       3.3333 a piece, 40.00
//   record 32 New, pending, a correction, BETA PHARMA, 02/20/2024 08:15;
//     invoice INV-32 of 02/18/2024, nothing else on its header
//     1 A002 lot LOT-E, -4 at 1.25: -5.00
//   record 33 RR-33, posted, of the dispensary from the long supplier
//     (figuresfixture.h), received 02/16/2024 11:00; invoice INV-33 of
//     02/15/2024, nothing else on its header
//     1 the long item lot LOT-F exp. 03/31/2026, 5 at 6.80: 34.00
// Requisitions of the warehouse:
//   record 31 RIV-31 02/07/2024 13:45 by E81, emergency, "WARD STOCK":
//     1 A001 10 packs of 10 CAP, prices 50.25 / 51.50 / 52.75 / 53.125,
//       on hand 17, consumption 2.75 a month, "URGENT"
//     2 A002 25 TAB, prices 2.00 / 2.20 / 2.40 / 2.60, on hand 3,
//       consumption 8.50
//   record 32 RIV-32 02/09/2024 by PBAUTISTA (no employee), no purpose:
//     1 A003 4 at 10.00, on hand 6, consumption 1.50
void seedDocuments(inv::Db &db)
{
    for (const auto &[id, last, first, middle] : {std::tuple{"E81", "LIM", "ROSA", ""}, std::tuple{"E82", "DIAZ", "JUAN", ""},
                                                  std::tuple{"E83", "TAN", "LUZ", "REYES"}})
        insertRow(db, "tbInvEmployee", {{"EmployeeID", id}, {"LastName", last}, {"FirstName", first}, {"MiddleName", middle},
                                        {"Status", "A"}});
    insertRow(db, "tbInvSignatory", {{"SignatoryType", 1}, {"EmployeeID", "E82"}});
    insertRow(db, "tbInvSignatory", {{"SignatoryType", 2}, {"EmployeeID", "E83"}});
    insertRow(db, "tbInvTerms", {{"TermsID", 4}, {"Terms", "60 DAYS"}, {"NoDays", 60}, {"Status", "A"}});

    insertRow(db, "tbInvRRHeader",
              {{"RecordNumber", 31}, {"SummaryCode", "PU"}, {"RRNumber", "RR-31"}, {"LocationID", "19"}, {"SupplierID", "1"},
               {"TransDate", at("2024-02-14 10:30")}, {"TransNum", "INV-31"}, {"InvoiceDate", QDate(2024, 2, 12)},
               {"PONumber", "PO-31"}, {"PODate", QDate(2024, 2, 5)}, {"RIVNumber", "RIV-31"},
               {"RequisitionerUserID", "RLIM"}, {"DeliveryNum", "DR-31"}, {"DeliveryDate", QDate(2024, 2, 13)},
               {"TermsID", 4}, {"Remarks", "CHECKED"}, {"PU_ID", 1}, {"CorrectionEntry", 0}, {"Status", "P"}});
    insertRow(db, "tbInvRRHeader",
              {{"RecordNumber", 32}, {"SummaryCode", "PU"}, {"RRNumber", "New"}, {"LocationID", "19"}, {"SupplierID", "2"},
               {"TransDate", at("2024-02-20 08:15")}, {"TransNum", "INV-32"}, {"InvoiceDate", QDate(2024, 2, 18)},
               {"PU_ID", 1}, {"CorrectionEntry", 1}});
    struct Line {
        int line, record; const char *item, *lot; QDate expiry; int packing;
        double qty, list, discount, vat, deal1, deal2, net, total; int free, donation;
    };
    for (const Line &l : {Line{31, 31, "A001", "LOT-A", QDate(2026, 7, 31), 10, 3, 45.5, 5, 12, 0, 0, 4.8412, 145.24, 0, 0},
                          Line{32, 31, "A002", "LOT-B", QDate(2025, 11, 30), 1, 6, 0, 0, 0, 0, 0, 0, 0, 1, 0},
                          Line{33, 31, "A003", "LOT-C", QDate(), 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1},
                          Line{34, 31, "A004", "LOT-D", QDate(2027, 1, 15), 1, 12, 4, 0, 0, 10, 2, 3.3333, 40, 0, 0},
                          Line{35, 32, "A002", "LOT-E", QDate(), 1, -4, 1.25, 0, 0, 0, 0, 1.25, -5, 0, 0}}) {
        QVariantMap row{{"LineNumber", l.line}, {"RecordNumber", l.record}, {"ItemID", l.item}, {"LotNumber", l.lot},
                        {"Packing", l.packing}, {"Quantity", l.qty}, {"ListCost", l.list}, {"Discount", l.discount},
                        {"VAT", l.vat}, {"VatInclusive", "N"}, {"Deal1", l.deal1}, {"Deal2", l.deal2},
                        {"NetCost", l.net}, {"TotalNetCost", l.total}, {"FreeGoods", l.free}, {"Donation", l.donation}};
        if (l.expiry.isValid())
            row.insert("ExpirationDate", l.expiry);
        insertRow(db, "tbInvRRDetails", row);
    }

    // The dispensary's receipt from the long supplier of the long item:
    // every name and code as long as its column holds.
    insertRow(db, "tbInvRRHeader",
              {{"RecordNumber", 33}, {"SummaryCode", "PU"}, {"RRNumber", "RR-33"}, {"LocationID", figuresfixture::Dispensary},
               {"SupplierID", figuresfixture::LongSupplierId}, {"TransDate", at("2024-02-16 11:00")}, {"TransNum", "INV-33"},
               {"InvoiceDate", QDate(2024, 2, 15)}, {"PU_ID", 1}, {"CorrectionEntry", 0}, {"Status", "P"}});
    insertRow(db, "tbInvRRDetails",
              {{"LineNumber", 36}, {"RecordNumber", 33}, {"ItemID", figuresfixture::LongItemId}, {"LotNumber", "LOT-F"},
               {"ExpirationDate", QDate(2026, 3, 31)}, {"Packing", 1}, {"Quantity", 5}, {"ListCost", 6.8}, {"Discount", 0},
               {"VAT", 0}, {"VatInclusive", "N"}, {"Deal1", 0}, {"Deal2", 0}, {"NetCost", 6.8}, {"TotalNetCost", 34},
               {"FreeGoods", 0}, {"Donation", 0}});

    insertRow(db, "tbInvRIVHeader", {{"RecordNumber", 31}, {"RIVNumber", "RIV-31"}, {"LocationID", "19"},
                                     {"RIVDate", at("2024-02-07 13:45")}, {"Requisitioner", "E81"}, {"UserID", "U1"},
                                     {"Purpose", "WARD STOCK"}, {"isEP", 1}});
    insertRow(db, "tbInvRIVHeader", {{"RecordNumber", 32}, {"RIVNumber", "RIV-32"}, {"LocationID", "19"},
                                     {"RIVDate", at("2024-02-09 09:00")}, {"Requisitioner", "PBAUTISTA"}, {"UserID", "U1"},
                                     {"Purpose", ""}, {"isEP", 0}});
    struct RivLine {
        int record, seq; const char *item, *description; int packing; double qty; int uom;
        double cost, cost1, cost2, cost3, onHand, consumption; const char *remarks;
    };
    for (const RivLine &l : {RivLine{31, 1, "A001", "AMOXICILLIN 500MG CAP", 10, 10, 1, 50.25, 51.5, 52.75, 53.125, 17, 2.75, "URGENT"},
                             RivLine{31, 2, "A002", "PARACETAMOL 500MG TAB", 1, 25, 2, 2, 2.2, 2.4, 2.6, 3, 8.5, ""},
                             RivLine{32, 1, "A003", "GAUZE 4X4", 1, 4, 0, 10, 0, 0, 0, 6, 1.5, ""}}) {
        QVariantMap row{{"RecordNumber", l.record}, {"SequenceNumber", l.seq}, {"ItemID", l.item},
                        {"Description", l.description}, {"Generic", 0}, {"Qty", l.qty}, {"Packing", l.packing},
                        {"UnitCost", l.cost}, {"UnitCost1", l.cost1}, {"UnitCost2", l.cost2}, {"UnitCost3", l.cost3},
                        {"BOH", l.onHand}, {"AMC", l.consumption}, {"Remarks", l.remarks}};
        if (l.uom)
            row.insert("UOM", l.uom);
        insertRow(db, "tbInvRIVDetails", row);
    }
}

using Filled = std::shared_ptr<const inv::report::Document>;

Filled fillCurrent(inv::Db &db)
{
    return modInventory::CurrentReport ? modInventory::CurrentReport->fill(db) : nullptr;
}

// The receiving list's print of report `record`: the template with the
// values the list gives it.
Filled receivingPrint(inv::Db &db, const QString &form, int record)
{
    modInventory::OpenReport(QCoreApplication::applicationDirPath() + QStringLiteral("/Reports/") + form,
                             {modInventory::HospitalName, modInventory::HospitalAddress, record});
    return fillCurrent(db);
}

// The requisition list's "&Print" of requisition `number` (a modal viewer),
// the short form when asked.
Filled requisitionPrint(inv::Db &db, const QString &number, bool isShort)
{
    frmRIVHeader list;
    list.ensureLoaded();
    list.show();
    list.loadList();
    int row = 0;
    for (int r = 1; r < list.grid()->rows(); ++r)
        if (list.grid()->text(r, 3) == number)
            row = r;
    if (!row)
        return {};
    list.grid()->setCurrentCell(row, 2);
    list.check(QStringLiteral("chkShort"))->setChecked(isShort);
    Filled doc;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget *viewer = QApplication::activeModalWidget()) {
            poll.stop();
            doc = fillCurrent(db);
            viewer->close();
        }
    });
    poll.start(10);
    list.optionClicked(2);  // "&Print"
    return doc;
}

// The ledger dialog's OK for the warehouse's month of `picked`.
Filled ledgerOk(inv::Db &db, const QString &variant, const QDate &picked)
{
    reports::ReportRequest request = ledgerfixture::warehouseRequest({}, QDateTime(QDate(2024, 3, 17), QTime(14, 3, 9)));
    request.dates.insert(QStringLiteral("dtpReportDate"), picked);
    for (const reports::ReportVariant &v : reports::purchaseLedgerVariants())
        if (v.name == variant) {
            testdb::MessageLog messages(QMessageBox::No);  // no export
            if (reports::runReport(v, request) == reports::Outcome::Shown)
                return fillCurrent(db);
        }
    return {};
}

// The page's texts with the moment of printing, which the clock gives,
// written as "<printed>".
QStringList pageOne(const inv::report::Document &doc)
{
    static const QRegularExpression moment(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d [AP]M"));
    QStringList texts = testreport::pageTexts(doc, 0);
    for (QString &t : texts)
        t.replace(moment, QStringLiteral("<printed>"));
    return texts;
}

// The texts that differ, by place, the first ten; empty when none.
QString differences(const QStringList &printed, const QStringList &expected)
{
    QStringList out;
    for (qsizetype i = 0; i < std::max(printed.size(), expected.size()) && out.size() < 10; ++i)
        if (printed.value(i) != expected.value(i))
            out << QStringLiteral("text %1: printed \"%2\", expected \"%3\"").arg(i + 1).arg(printed.value(i), expected.value(i));
    return out.isEmpty() ? QString() : QLatin1Char('\n') + out.join(QLatin1Char('\n'));
}

}  // namespace

class TestPrintedFields : public QObject {
    Q_OBJECT

private slots:
    void init() { reports::setViewerOpener([](bool, const QString &) {}); }
    void cleanup() { reportsfixture::endReportTest(); }

    // Each form of each document: its page header, column headings, every
    // cell of its lines, its totals and its footer, in the order printed.
    void forms_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("record");
        QTest::addColumn<QStringList>("texts");
        const QStringList hospital{"GENERAL HOSPITAL", "1 MAIN STREET"};

        const QStringList posted{"R.R. #: RR-31", "Record #: 31", "POSTED", "Supplier: ALPHA DRUG",
                                 "Date Received: 02/14/2024", "Invoice #: INV-31", "Invoice Date: 02/12/2024",
                                 "P.O. #: PO-31", "P.O. Date: 02/05/2024", "Location: PHARMACY WAREHOUSE",
                                 "Terms: 60 DAYS", "R.I.V. #: RIV-31", "Requisitioner: RLIM", "Delivery #: DR-31",
                                 "Delivery Date: 02/13/2024"};
        const QStringList pending{"*** CORRECTION ENTRY ***", "R.R. #: New", "Record #: 32", "PENDING",
                                  "Supplier: BETA PHARMA", "Date Received: 02/20/2024", "Invoice #: INV-32",
                                  "Invoice Date: 02/18/2024", "P.O. #: ", "P.O. Date: ", "Location: PHARMACY WAREHOUSE",
                                  "Terms: ", "R.I.V. #: ", "Requisitioner: ", "Delivery #: ", "Delivery Date: "};
        const QStringList rrLong{"Code", "Item", "Lot #", "Expiry", "Pack", "Qty", "List Cost", "Disc%", "VAT%",
                                 "Deal", "Net/Pc", "Total", "F/D"};
        const QStringList rrShort{"Code", "Item", "Lot #", "Qty", "Net/Pc", "Total"};
        // Code, name, lot, expiry, packing, quantity, list cost, discount,
        // VAT, deal, net a piece, total, free goods or donation.
        const QStringList postedLong{
            "A001", "AMOXICILLIN", "LOT-A", "07/31/2026", "10", "3", "45.5000", "5", "12", "4.8412", "145.24",
            "A002", "PARACETAMOL", "LOT-B", "11/30/2025", "1", "6", "0.0000", "0", "0", "0.0000", "0.00", "F",
            "A003", "GAUZE", "LOT-C", "1", "2", "0.0000", "0", "0", "0.0000", "0.00", "D",
            "A004", "SWAB STICK", "LOT-D", "01/15/2027", "1", "12", "4.0000", "0", "0", "10+2", "3.3333", "40.00"};
        const QStringList postedShort{"A001", "AMOXICILLIN", "LOT-A", "3", "4.8412", "145.24",
                                      "A002", "PARACETAMOL", "LOT-B", "6", "0.0000", "0.00",
                                      "A003", "GAUZE", "LOT-C", "2", "0.0000", "0.00",
                                      "A004", "SWAB STICK", "LOT-D", "12", "3.3333", "40.00"};
        const QStringList pendingLong{"A002", "PARACETAMOL", "LOT-E", "1", "-4", "1.2500", "0", "0", "1.2500", "-5.00"};
        const QStringList pendingShort{"A002", "PARACETAMOL", "LOT-E", "-4", "1.2500", "-5.00"};
        // The long supplier, dispensary and item print whole: the names on
        // one line, the item's name wrapped at its words, its code (one word
        // wider than its column) over four lines.
        const QStringList longHeader{"R.R. #: RR-33", "Record #: 33", "POSTED",
                                     "Supplier: " + QString::fromLatin1(figuresfixture::LongSupplierName),
                                     "Date Received: 02/16/2024", "Invoice #: INV-33", "Invoice Date: 02/15/2024", "P.O. #: ",
                                     "P.O. Date: ", "Location: " + QString::fromLatin1(figuresfixture::DispensaryName),
                                     "Terms: ", "R.I.V. #: ", "Requisitioner: ", "Delivery #: ", "Delivery Date: "};
        const QStringList longLines{"A008-N", "AC-600", "MG-EFF", "ER",
                                    "ACETYLCYSTEINE 600MG", "EFFERVESCENT TABLET", "FOR ORAL SOLUTION IN", "ALUMINIUM STRIP OF",
                                    "TEN MUCOLYTIC AGENT",
                                    "LOT-F", "03/31/2026", "1", "5", "6.8000", "0", "0", "6.8000", "34.00"};
        const QStringList longFoot{"Total", "34.00"};
        const QStringList postedFoot{"Total", "185.24", "Remarks: CHECKED"};  // 145.24 + 40.00
        const QStringList pendingFoot{"Total", "-5.00"};
        const QStringList signatures{"Received by: ____________________", "Validated by: ____________________",
                                     "DIAZ, JUAN", "TAN, LUZ", "Page 1 of 1"};
        const auto rr = [&](const QStringList &header, const QStringList &headings, const QStringList &lines,
                            const QStringList &foot) {
            return hospital + QStringList{"RECEIVING REPORT"} + header + headings + lines + foot + signatures;
        };

        const QStringList emergency{"EMERGENCY PURCHASE", "Requesting Dept.: PHARMACY WAREHOUSE", "RIV #: RIV-31",
                                    "Requisitioner: ROSA LIM", "RIV Date: 02/07/2024", "Justification/Reason: WARD STOCK"};
        const QStringList plain{"Requesting Dept.: PHARMACY WAREHOUSE", "RIV #: RIV-32", "Requisitioner: PBAUTISTA",
                                "RIV Date: 02/09/2024", "Justification/Reason: "};
        const QStringList rivLong{"Code", "Description", "Packing", "Qty.", "U.O.M.", "Price 1", "Price 2", "Price 3",
                                  "Price 4", "Total", "B.O.H.", "A.M.C.", "Remarks"};
        const QStringList rivShort{"Code", "Description", "Qty.", "U.O.M.", "Unit Cost", "Total"};
        // Code, description, packing, packs, unit, the four prices, packs
        // at the first price, on hand, consumption, remarks.
        const QStringList emergencyLong{
            "A001", "AMOXICILLIN 500MG CAP", "10", "10", "CAP", "50.2500", "51.5000", "52.7500", "53.1250", "502.50", "17", "2.75", "URGENT",
            "A002", "PARACETAMOL 500MG TAB", "1", "25", "TAB", "2.0000", "2.2000", "2.4000", "2.6000", "50.00", "3", "8.50",
            "Total Cost", "552.50"};  // 10 x 50.25 + 25 x 2.00
        const QStringList emergencyShort{"A001", "AMOXICILLIN 500MG CAP", "10", "CAP", "50.2500", "502.50",
                                         "A002", "PARACETAMOL 500MG TAB", "25", "TAB", "2.0000", "50.00",
                                         "Total Cost", "552.50"};
        const QStringList plainLong{"A003", "GAUZE 4X4", "1", "4", "10.0000", "0.0000", "0.0000", "0.0000", "40.00", "6", "1.50",
                                    "Total Cost", "40.00"};
        const QStringList plainShort{"A003", "GAUZE 4X4", "4", "10.0000", "40.00", "Total Cost", "40.00"};
        const auto riv = [&](const QStringList &header, const QStringList &headings, const QStringList &lines,
                             const QString &requisitioner, const QStringList &footer) {
            return hospital + QStringList{"REQUEST INVOICE VOUCHER"} + header + headings + lines
                   + QStringList{"Requested by: " + requisitioner} + footer;
        };
        const QStringList validatedLong{"Verified by: ____________________", "Validated by: TAN, LUZ REYES", "Printed <printed>"};

        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "receiving report, posted")
                << "RRFormNew.rpt" << 31 << rr(posted, rrLong, postedLong, postedFoot);
            testdb::newEngineRow(e, "receiving report, pending correction")
                << "RRFormNew.rpt" << 32 << rr(pending, rrLong, pendingLong, pendingFoot);
            testdb::newEngineRow(e, "short receiving report, posted")
                << "RRFormNew_Short.rpt" << 31 << rr(posted, rrShort, postedShort, postedFoot);
            testdb::newEngineRow(e, "short receiving report, pending correction")
                << "RRFormNew_Short.rpt" << 32 << rr(pending, rrShort, pendingShort, pendingFoot);
            testdb::newEngineRow(e, "receiving report, long names")
                << "RRFormNew.rpt" << 33 << rr(longHeader, rrLong, longLines, longFoot);
            testdb::newEngineRow(e, "requisition, emergency")
                << "RIV.rpt" << 31
                << riv(emergency, rivLong, emergencyLong, "ROSA LIM",
                       validatedLong + QStringList{"REQUEST INVOICE VOUCHER RIV-31", "Page 1 of 1"});
            testdb::newEngineRow(e, "requisition")
                << "RIV.rpt" << 32
                << riv(plain, rivLong, plainLong, "PBAUTISTA",
                       validatedLong + QStringList{"REQUEST INVOICE VOUCHER RIV-32", "Page 1 of 1"});
            testdb::newEngineRow(e, "short requisition, emergency")
                << "RIV_Short.rpt" << 31
                << riv(emergency, rivShort, emergencyShort, "ROSA LIM",
                       {"Validated by: TAN, LUZ REYES", "Printed <printed>", "Page 1 of 1"});
            testdb::newEngineRow(e, "short requisition")
                << "RIV_Short.rpt" << 32
                << riv(plain, rivShort, plainShort, "PBAUTISTA", {"Validated by: TAN, LUZ REYES", "Printed <printed>", "Page 1 of 1"});
        }
    }
    void forms()
    {
        QFETCH(QString, form);
        QFETCH(int, record);
        QFETCH(QStringList, texts);
        TESTDB_OPEN(db);
        QVERIFY(figuresfixture::seed(db));
        seedDocuments(db);
        modInventory::SharedEmployee().GetDefaultEmployee(db);  // the officers, as the program's start reads them
        const Filled doc = form.startsWith(QLatin1String("RIV"))
            ? requisitionPrint(db, QStringLiteral("RIV-%1").arg(record), form.contains(QLatin1String("Short")))
            : receivingPrint(db, form, record);
        QVERIFY(doc);
        QCOMPARE(doc->pages.size(), 1);
        const QStringList printed = pageOne(*doc);
        const QString wrong = differences(printed, texts);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // Each purchase ledger of the warehouse (ledgerfixture.h) for
    // February, and the initial stocks for January, when it had none: the
    // page header names the location and the period, every row its dates
    // received and invoiced apart.
    void ledgerPages_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QStringList>("texts");
        const QStringList hospital{"GENERAL HOSPITAL", "1 MAIN STREET"};
        const QStringList february{"Location: PHARMACY WAREHOUSE", "Period: 02/01/2024 to 02/29/2024"};
        const QStringList headings{"Date", "Received", "RR #", "Invoice #", "Invoice", "Date", "PO #", "Type",
                                   "Gross", "Discount", "VAT", "Net"};
        const auto footer = [](const QString &title) { return QStringList{"Printed <printed>", title, "Page 1 of 1"}; };
        const QString ledger = QStringLiteral("PURCHASE SUBSIDIARY LEDGER");
        const QString free = ledger + " - FREE GOODS", initial = ledger + " - INITIAL STOCKS",
                      replacements = ledger + " - REPLACEMENTS";
        // Received, RR #, invoice, invoiced, PO #, type, gross, discount, VAT, net.
        const QStringList rr1{"02/01/2024", "RR-1", "INV-A", "02/01/2024", "PO-1", "REGULAR PURCHASE", "70.00", "5.00", "0.00", "67.40"};
        const QStringList rr1Corrected{"02/15/2024", "RR-1", "INV-A", "02/01/2024", "PO-1", "REGULAR PURCHASE", "-10.00", "-1.00", "0.00", "-9.00"};
        const QStringList rr2{"02/29/2024", "RR-2", "INV-B", "02/01/2024", "PO-1", "INITIAL STOCKS", "30.00", "0.00", "0.00", "30.00"};
        const QStringList rr3{"02/10/2024", "RR-3", "INV-C", "02/01/2024", "PO-1", "FREE GOODS", "0.00", "0.00", "0.00", "40.00"};
        const QStringList rr4{"02/12/2024", "RR-4", "INV-D", "02/01/2024", "PO-1", "REPLACEMENTS", "20.00", "0.00", "0.00", "30.00"};
        const QStringList summary{"Invoice Summary", "Invoice #", "Invoice Date", "Supplier", "Net Amount"};

        const QStringList all = hospital + QStringList{ledger} + february + headings + QStringList{"ALPHA DRUG"} + rr1
                                + rr1Corrected + rr2 + QStringList{"Supplier Total", "90.00", "4.00", "0.00", "88.40"}
                                + QStringList{"BETA PHARMA"} + rr3 + rr4
                                + QStringList{"Supplier Total", "20.00", "0.00", "0.00", "70.00"}
                                + QStringList{"Grand Total", "110.00", "4.00", "0.00", "158.40"} + footer(ledger);
        // Pieces (packs x packing), cost a piece, value.
        const QStringList freeGoods = hospital + QStringList{free} + february
                                      + QStringList{"Date", "Received", "RR #", "Supplier", "Item", "Pieces", "Cost/Piece", "Value",
                                                    "02/10/2024", "RR-3", "BETA PHARMA", "PARACETAMOL", "50", "0.8000", "40.00",
                                                    "02/12/2024", "RR-4", "BETA PHARMA", "PARACETAMOL", "10", "1.0000", "10.00",
                                                    "Total", "60", "50.00"}
                                      + summary
                                      + QStringList{"INV-C", "02/01/2024", "BETA PHARMA", "40.00", "INV-D", "02/01/2024",
                                                    "BETA PHARMA", "10.00", "Total", "50.00"}
                                      + footer(free);
        const QStringList initialStocks = hospital + QStringList{initial} + february + headings + QStringList{"ALPHA DRUG"} + rr2
                                          + QStringList{"Supplier Total", "30.00", "0.00", "0.00", "30.00",
                                                        "Grand Total", "30.00", "0.00", "0.00", "30.00"}
                                          + summary + QStringList{"INV-B", "02/01/2024", "ALPHA DRUG", "30.00", "Total", "30.00"}
                                          + footer(initial);
        const QStringList replaced = hospital + QStringList{replacements} + february + headings + QStringList{"BETA PHARMA"} + rr4
                                     + QStringList{"Supplier Total", "20.00", "0.00", "0.00", "30.00",
                                                   "Grand Total", "20.00", "0.00", "0.00", "30.00"}
                                     + footer(replacements);
        const QStringList noneInJanuary = hospital + QStringList{initial, "Location: PHARMACY WAREHOUSE", "Period: 01/01/2024 to 01/31/2024"}
                                          + headings + QStringList{"Grand Total", "0.00", "0.00", "0.00", "0.00"} + summary
                                          + QStringList{"Total", "0.00"} + footer(initial);
        const QDate feb(2024, 2, 17);
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "subsidiary ledger") << "subsidiaryLedger" << feb << all;
            testdb::newEngineRow(e, "free goods") << "freeGoods" << feb << freeGoods;
            testdb::newEngineRow(e, "initial stocks") << "initialStocks" << feb << initialStocks;
            testdb::newEngineRow(e, "replacements") << "replacements" << feb << replaced;
            testdb::newEngineRow(e, "initial stocks, a month without any") << "initialStocks" << QDate(2024, 1, 17) << noneInJanuary;
        }
    }
    void ledgerPages()
    {
        QFETCH(QString, variant);
        QFETCH(QDate, month);
        QFETCH(QStringList, texts);
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        ledgerfixture::seedReceipts(db);
        const Filled doc = ledgerOk(db, variant, month);
        QVERIFY(doc);
        const QStringList printed = pageOne(*doc);
        const QString wrong = differences(printed, texts);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
};

INV_TEST_MAIN(TestPrintedFields)
#include "tst_printedfields.moc"
