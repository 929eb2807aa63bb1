#include "receiving/invoicelists.h"

#include "platform/db/quotient.h"
#include "platform/procedures/procedures.h"
#include "platform/vocabulary.h"

namespace receiving {

using inv::Args;

// One statement over the kinds listed, walked newest first along the
// supplier's index (ix_tbInvRRHeader_SupplierDate) and stopped at the rows
// shown: a UNION of one part per kind would be sorted whole on PostgreSQL
// before its first row. CorrectionEntry is compared bare (it is NOT NULL):
// wrapped in COALESCE its selectivity is a guess of a few rows, and
// PostgreSQL then sorts every document of the supplier instead of reading
// the index.
InvoiceStatement invoiceList(const inv::Db &db, const InvoiceListQuery &q)
{
    const bool returnsToo = q.kind != QLatin1String("PU");
    // Kind "RS" lists a return under the invoice it was made against (its
    // PONumber) with its own CM No. in the order's place.
    const bool returnsByInvoice = q.kind == QLatin1String("RS");
    const QString number = returnsByInvoice
        ? QStringLiteral("CASE WHEN h.SummaryCode = 'RS' THEN h.PONumber ELSE h.TransNum END")
        : QStringLiteral("h.TransNum");
    const QString poNumber = returnsByInvoice
        ? QStringLiteral("CASE WHEN h.SummaryCode = 'RS' THEN h.TransNum ELSE h.PONumber END")
        : QStringLiteral("h.PONumber");
    QString where = QStringLiteral("h.SupplierID = ? AND h.SummaryCode %1 AND h.Status = %2 AND h.CorrectionEntry = 0")
                        .arg(returnsToo ? QStringLiteral("IN ('PU', 'RS')") : QStringLiteral("= 'PU'"),
                             inv::quoted(inv::PostingState::Posted));
    Args args{q.supplierId.trimmed()};
    if (!q.locationId.isEmpty()) {
        where += QStringLiteral(" AND h.LocationID = ?");
        args << q.locationId;
    }
    if (!q.invoiceNum.isEmpty()) {
        where += QStringLiteral(" AND %1 = ?").arg(number);
        args << q.invoiceNum;
    }
    // The purchase type narrows the receiving reports only.
    if (!q.puType.isEmpty() && q.puType != QLatin1String("0")) {
        where += returnsToo ? QStringLiteral(" AND (h.SummaryCode = 'RS' OR h.PU_ID = ?)") : QStringLiteral(" AND h.PU_ID = ?");
        args << q.puType.toInt();
    }
    if (q.startDate.isValid() && q.endDate.isValid()) {
        const inv::DayRange days = inv::dayRange(QStringLiteral("h.TransDate"), q.startDate, q.endDate);
        where += QStringLiteral(" AND ") + days.sql;
        args += days.args;
    }
    // Sorted first, each amount summed as its row is read: the first rows
    // come before the amounts of the rest are worked out. SQLite keeps the
    // order of the sorted subquery it scans (an outer ORDER BY would sort
    // again, every amount summed first); PostgreSQL takes the outer one from
    // the subquery's order without sorting again.
    const QString order = QStringLiteral(" ORDER BY SortDate DESC, RecordNumber DESC");
    return {QStringLiteral("SELECT x.\"Invoice #\", x.\"Date\", %1 AS \"Amount\", x.\"P.O. #\", x.\"R.I.V #\", x.RecordNumber "
                           "FROM (SELECT %2 AS \"Invoice #\", %3 AS \"Date\", %4 AS \"P.O. #\", h.RIVNumber AS \"R.I.V #\", "
                           "h.RecordNumber, h.TransDate AS SortDate FROM tbInvRRHeader h WHERE %5%6) x%7")
                .arg(db.decimalText(QStringLiteral("(SELECT SUM(d.TotalNetCost) FROM tbInvRRDetails d "
                                                   "WHERE d.RecordNumber = x.RecordNumber)"),
                                    2),
                     number, db.mdyText(QStringLiteral("h.TransDate")), poNumber, where, order,
                     db.engine() == inv::Engine::SQLite ? QString() : order),
            args};
}

bool isReturn(inv::Db &db, double recordNumber)
{
    return db.queryRow(QStringLiteral("SELECT SummaryCode FROM tbInvRRHeader WHERE RecordNumber = ?"), {qint64(recordNumber)})
               .text(QStringLiteral("SummaryCode")) == QLatin1String("RS");
}

InvoiceStatement invoiceLines(const inv::Db &db, const QString &supplierId, const QString &locationId,
                              const QString &documentNo, const QString &kind)
{
    const QString location = locationId.isEmpty() ? QString() : QStringLiteral(" AND h.LocationID = ?");
    Args args{supplierId.trimmed(), documentNo};
    if (!locationId.isEmpty())
        args << locationId;
    const QString name = QStringLiteral("TRIM(m.ItemName || ' ' || COALESCE(m.ItemDesc, '')) AS \"Product Name\"");
    if (kind == QLatin1String("RS")) {
        // The invoice in pieces: its receipts and their corrections summed
        // per item, lot and expiry.
        const QString pieces = QStringLiteral("SUM(d.Quantity * d.Packing)");
        return {QStringLiteral("SELECT %1, ROUND(%2, 4) AS Quantity, ROUND(SUM(d.TotalNetCost), 4) AS Amount, d.ItemID, "
                               "d.LotNumber, %3 AS ExpirationDate, 1 AS Packing, "
                               "ROUND(COALESCE(%5, 0), 4) AS NetCost "
                               "FROM tbInvRRHeader h JOIN tbInvRRDetails d ON d.RecordNumber = h.RecordNumber "
                               "JOIN tbInvMaster m ON m.ItemID = d.ItemID "
                               "WHERE h.SupplierID = ? AND h.TransNum = ? AND h.SummaryCode = 'PU' AND h.Status = %6%4 "
                               "GROUP BY d.ItemID, d.LotNumber, d.ExpirationDate, m.ItemName, m.ItemDesc "
                               "HAVING %2 > 0 ORDER BY MIN(d.LineNumber)")
                    .arg(name, pieces, db.mdyText(QStringLiteral("d.ExpirationDate")), location,
                         inv::quotientSql(QStringLiteral("SUM(d.TotalNetCost)"), pieces), inv::quoted(inv::PostingState::Posted)),
                args};
    }
    QString sql = QStringLiteral("SELECT %1, d.Quantity, d.TotalNetCost AS Amount, d.ItemID, d.LotNumber, "
                                 "%2 AS ExpirationDate, d.Packing, d.NetCost "
                                 "FROM tbInvRRHeader h JOIN tbInvRRDetails d ON d.RecordNumber = h.RecordNumber "
                                 "JOIN tbInvMaster m ON m.ItemID = d.ItemID "
                                 "WHERE h.SupplierID = ? AND h.TransNum = ? AND h.Status = %4 "
                                 "AND COALESCE(h.CorrectionEntry, 0) = 0%3")
                      .arg(name, db.mdyText(QStringLiteral("d.ExpirationDate")), location, inv::quoted(inv::PostingState::Posted));
    if (kind == QLatin1String("PU")) {
        sql += QStringLiteral(" AND h.SummaryCode = 'PU'");
    }
    return {sql + QStringLiteral(" ORDER BY d.RecordNumber, d.LineNumber"), args};
}

}  // namespace receiving

namespace {

using inv::ProcArgs;

inv::Rows runList(inv::Db &db, const receiving::InvoiceListQuery &q)
{
    const receiving::InvoiceStatement s = receiving::invoiceList(db, q);
    return db.query(s.sql, s.args);
}

}  // namespace

// (supplier, location, invoice number, kind)
INV_READ_PROCEDURE(sp_Inv_InvoiceListBasedOnSupplier)
{
    return runList(db, {args.text(0), args.text(1), args.text(2), args.text(3), {}, {}, {}});
}

// (supplier, location, invoice number, kind, purchase type '0' = any): site HOB
INV_READ_PROCEDURE(sp_Inv_InvoiceListBasedOnSupplier_New)
{
    return runList(db, {args.text(0), args.text(1), args.text(2), args.text(3), args.text(4), {}, {}});
}

// (supplier, location, invoice number, kind, first day, last day "yyyy/mm/dd")
INV_READ_PROCEDURE(sp_Inv_InvoiceListBasedOnSupplierWithTransDate)
{
    return runList(db, {args.text(0), args.text(1), args.text(2), args.text(3), {}, args.requiredDate(4),
                        args.requiredDate(5)});
}

// (supplier, location, document number, kind)
INV_READ_PROCEDURE(sp_Inv_InvoiceListDetails)
{
    const receiving::InvoiceStatement s = receiving::invoiceLines(db, args.text(0), args.text(1), args.text(2), args.text(3));
    return db.query(s.sql, s.args);
}
