#pragma once
// Receipts for the purchase ledgers, on the hospital of reportsfixture. In
// February 2024 the warehouse "19" received, posted:
//   RR-1  supplier 1, 02/01 00:00, INV-A, regular: net 67.40 (gross 70.00)
//   RR-1  its correction, 02/15: net -9.00 (gross -10.00)
//   RR-2  supplier 1, 02/29 23:59, INV-B, initial stocks (6): net 30.00
//   RR-3  supplier 2, 02/10, INV-C, free goods (3): 50 pieces, net 40.00
//   RR-4  supplier 2, 02/12, INV-D, replacements (7): net 20.00 + a free-goods
//         line of 10 pieces, 10.00
// and around them: a pending report (net 1,000.00) of 02/20, RR-7 of 03/01
// 00:00, RR-8 of 01/31 23:59 and RR-9 of 02/10 at the main pharmacy "20"
// (supplier 1, INV-H, regular: net 700.00). The purchase types 1, 3, 6 and
// 7 are named; item "5001" (CEFALEXIN) is kept at the warehouse, received
// never.

#include "platform/db/db.h"
#include "reports/reportrequest.h"

#include <QStringList>

namespace inv::report {
class Report;
}

namespace ledgerfixture {

void seedReceipts(inv::Db &db);

// A request of the warehouse at `site`, the clock at `now`; the caller adds
// its dates and options.
reports::ReportRequest warehouseRequest(const QString &site, const QDateTime &now);

// The opened report's parameter values as text, in the template's order.
QStringList parameterTexts(const inv::report::Report &report);

// The "InvoiceSummary" as the filled report prints it: its invoice numbers
// in order and its net amounts added up.
struct PrintedSummary {
    QStringList invoices;
    double net = 0;
};
PrintedSummary invoiceSummary(inv::Db &db, inv::report::Report &report);

}  // namespace ledgerfixture
