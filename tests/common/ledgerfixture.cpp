/*
 * Fills a database with a small set of receipts whose sums are known beforehand, and reads back
 * what a ledger report makes of them. seedReceipts writes headers and lines from two tables joined
 * by record number, then warehouseRequest gives the request for a report on them. parameterTexts
 * and invoiceSummary turn the report into plain values that a test can compare.
 */
#include "common/ledgerfixture.h"

#include "app/modInventory.h"
#include "common/testdb.h"
#include "platform/report/report.h"

#include <QDateTime>

namespace ledgerfixture {

namespace {

// One row of tbInvRRHeader. `record` is the key the lines refer to; `rr` may repeat, as a
// correction carries the number of the receipt it corrects.
struct Receipt {
    int record;
    const char *rr, *location, *supplier, *when, *invoice;
    int type;
    const char *status;  // "" pending
    // Goes into CorrectionEntry; anything but 0 also sets OldRecordNumber to 1, so a correction
    // here can only point to record 1.
    int correction;
};

// One row of tbInvRRDetails, its amounts stored as given and not calculated. `total` is mostly
// quantity x packing x netCost, as in 5 x 10 x 0.8 = 40; the correction has quantity and net cost
// both negative, so its -9 is not that product.
struct ReceiptLine {
    int record;
    const char *item;
    double quantity, listCost, discount;
    int packing;
    double netCost, total;
    int freeGoods;
};

}  // namespace

// Receipts of February 2024 at the warehouse of two suppliers with two
// invoices each, a correction, a pending report, free goods, and
// neighbours: the day before the month, the day after it, another location.
void seedReceipts(inv::Db &db)
{
    // Records 1 and 2 lie on the edges of the month: a period that stopped at 00:00 of 29 February
    // would lose record 2, and one that took in 00:00 of 1 March would gain record 7.
    const Receipt receipts[] = {
        {1, "RR-1", "19", "1", "2024-02-01 00:00:00", "INV-A", 1, "P", 0},
        {2, "RR-2", "19", "1", "2024-02-29 23:59:00", "INV-B", 6, "P", 0},
        {3, "RR-3", "19", "2", "2024-02-10 09:00:00", "INV-C", 3, "P", 0},
        {4, "RR-4", "19", "2", "2024-02-12 10:00:00", "INV-D", 7, "P", 0},
        {5, "RR-1", "19", "1", "2024-02-15 08:00:00", "INV-A", 1, "P", 1},  // corrects RR-1
        {6, "New", "19", "1", "2024-02-20 08:00:00", "INV-E", 1, "", 0},    // pending
        {7, "RR-7", "19", "1", "2024-03-01 00:00:00", "INV-F", 1, "P", 0},  // the day after
        {8, "RR-8", "19", "1", "2024-01-31 23:59:00", "INV-G", 1, "P", 0},  // the day before
        {9, "RR-9", "20", "1", "2024-02-10 08:00:00", "INV-H", 1, "P", 0},  // another location
    };
    for (const Receipt &r : receipts) {
        QVariantMap row{{"RecordNumber", r.record}, {"SummaryCode", "PU"}, {"RRNumber", r.rr},
                        {"LocationID", r.location}, {"SupplierID", r.supplier},
                        {"TransDate", QDateTime::fromString(QLatin1String(r.when), Qt::ISODate)},
                        {"TransNum", r.invoice}, {"InvoiceDate", QDate(2024, 2, 1)}, {"PONumber", "PO-1"},
                        {"PU_ID", r.type}, {"CorrectionEntry", r.correction}, {"OldRecordNumber", r.correction ? 1 : 0}};
        // A pending receipt leaves the column out of the insert instead of storing an empty text.
        if (*r.status)
            row.insert("Status", r.status);
        testdb::insertRow(db, "tbInvRRHeader", row);
    }
    // Posted February lines at "19" add up to 67.40 + 30.00 - 9.00 = 88.40 for supplier 1 and
    // 40.00 + 20.00 + 10.00 = 70.00 for supplier 2, the free-goods line included. A change to a
    // line here moves these sums.
    const ReceiptLine lines[] = {
        {1, "A001", 10, 5, 10, 1, 4.5, 45, 0},     {1, "A002", 2, 10, 0, 1, 11.2, 22.4, 0},
        {2, "A003", 3, 10, 0, 1, 10, 30, 0},       {3, "A002", 5, 0, 0, 10, 0.8, 40, 0},
        {4, "A001", 4, 5, 0, 1, 5, 20, 0},         {4, "A002", 1, 0, 0, 10, 1, 10, 1},
        {5, "A001", -2, 5, 10, 1, -4.5, -9, 0},    {6, "A001", 100, 10, 0, 1, 10, 1000, 0},
        {7, "A001", 50, 10, 0, 1, 10, 500, 0},     {8, "A001", 30, 10, 0, 1, 10, 300, 0},
        {9, "A001", 70, 10, 0, 1, 10, 700, 0},
    };
    // Types 1 to 5 come with every database.
    for (const auto &[id, name] : {std::pair{6, "INITIAL STOCKS"}, std::pair{7, "REPLACEMENTS"}})
        testdb::insertRow(db, "tbInvPurchaseType", {{"PU_ID", id}, {"PU_Name", name}, {"isTransaction", 1}});
    // An item with a numeric code, which the look-up takes exactly.
    testdb::insertRow(db, "tbInvMaster", {{"ItemID", "5001"}, {"ItemName", "CEFALEXIN"}, {"ItemDesc", "250MG CAP"},
                                          {"SupplierID", "1"}, {"ItemStatus", 0}});
    testdb::insertRow(db, "tbInvent", {{"LocationID", "19"}, {"ItemID", "5001"}, {"OnHand", 0}, {"ItemStatus", 0}});
    int lineNumber = 0;
    for (const ReceiptLine &l : lines)
        testdb::insertRow(db, "tbInvRRDetails",
                          {{"LineNumber", ++lineNumber}, {"RecordNumber", l.record}, {"ItemID", l.item},
                           {"Quantity", l.quantity}, {"ListCost", l.listCost}, {"Discount", l.discount},
                           {"Packing", l.packing}, {"NetCost", l.netCost}, {"TotalNetCost", l.total},
                           {"FreeGoods", l.freeGoods}, {"LotNumber", "L1"}});
}


// Only the site profile follows `site`; location and hospital stay the same. The clock comes from
// the caller, so the request does not depend on the time of the run.
reports::ReportRequest warehouseRequest(const QString &site, const QDateTime &now)
{
    reports::ReportRequest r;
    r.locationId = QStringLiteral("19");
    r.locationName = QStringLiteral("PHARMACY WAREHOUSE");
    r.siteProfile = SiteProfile::of(site);
    r.hospitalName = modInventory::HospitalName;
    r.hospitalAddress = modInventory::HospitalAddress;
    r.now = now;
    return r;
}

QStringList parameterTexts(const inv::report::Report &report)
{
    QStringList texts;
    for (int i = 0; i < report.parameterCount(); ++i)
        texts << report.parameterValue(i).toString();
    return texts;
}

// Fills the report and reads its single sub-report. With none or several it returns no invoices
// and a net of 0, so a test should check the invoices as well as the sum.
PrintedSummary invoiceSummary(inv::Db &db, inv::report::Report &report)
{
    const auto doc = report.fill(db);
    PrintedSummary printed;
    if (doc->data.parts.size() != 1)  // the summary is the ledgers' one sub-report
        return printed;
    const inv::report::DataTable &summary = doc->data.parts.front();
    // Columns are found by their printed heading; a reworded heading makes indexOf give -1.
    const int invoice = int(summary.headings.indexOf(QStringLiteral("Invoice #")));
    const int net = int(summary.headings.indexOf(QStringLiteral("Net Amount")));
    // Rows of other kinds are passed over, so that only detail amounts enter the sum. Invoices
    // keep the printed order, repeats included.
    for (const inv::report::DataRow &row : summary.rows)
        if (row.kind == inv::report::DataRow::Detail) {
            printed.invoices << summary.value(row, invoice).toString();
            printed.net += summary.value(row, net).toDouble();
        }
    return printed;
}

}  // namespace ledgerfixture
