// The procedures the purchase-order entry reads: one order's header, the
// suppliers with requisition lines still to order, and a requisition's
// creator.

#include "platform/db/db.h"
#include "platform/kit/likeprefix.h"
#include "platform/procedures/procedures.h"
#include "requisitions/orderedlines.h"

namespace {

// Texts and dates come back never Null, so the screen can show them as
// they are.
const QString HeaderColumns = QStringLiteral(
    "h.RecordNumber AS \"RecordNumber\", COALESCE(h.PONumber, '') AS \"PO #\", "
    "COALESCE(h.OrderDate, '1900-01-01') AS \"PO Date\", COALESCE(h.RIVNumber, '') AS \"RIV #\", "
    "COALESCE(h.RIVDate, '1900-01-01') AS \"RIV Date\", COALESCE(h.SupplierID, '') AS \"SupplierID\", "
    "COALESCE(s.SupplierName, '') AS \"SupplierName\", COALESCE(h.LocationID, '') AS \"LocationID\", "
    "COALESCE(l.Location, '') AS \"Location\", COALESCE(h.Requisitioner, '') AS \"Requisitioner\", "
    "COALESCE(h.Remarks, '') AS \"Remarks\", COALESCE(t.Terms, '') AS \"Terms\", COALESCE(h.TermsID, 0) AS \"TermsID\", "
    "COALESCE(h.CancelDate, '1900-01-01') AS \"CancelDate\", COALESCE(h.Footer, '') AS \"Footer\", "
    "COALESCE(h.InvoiceNumber, '') AS \"InvoiceNumber\", COALESCE(h.ProcurementID, 0) AS \"ProcurementID\", "
    "COALESCE(h.CurrencyID, 0) AS \"CurrencyID\", COALESCE(h.FixedDiscount, 0) AS \"FixedDiscount\", "
    "h.isEP AS \"EP\", COALESCE(h.OrderStatus, '') AS \"OrderStatus\", COALESCE(h.TotalCost, 0) AS \"Amount\", "
    "h.isVAT AS \"isVAT\", h.isAccredited AS \"isAccredited\", h.isDelivered AS \"isDelivered\" "
    "FROM tbInvPOHeader h LEFT JOIN tbInvSupplier s ON s.SupplierID = h.SupplierID "
    "LEFT JOIN tbInvLocation l ON l.LocationID = h.LocationID LEFT JOIN tbInvTerms t ON t.TermsID = h.TermsID ");

}  // namespace

// One order: by record number, or (record 0) by PO number, at the location
// when one is given. Both callers get the same columns.
INV_READ_PROCEDURE(sp_Inv_SearchPOHeader)
{
    const qint64 record = args.integer(0);
    if (record != 0)
        return db.query(QStringLiteral("SELECT %1WHERE h.RecordNumber = ?").arg(HeaderColumns), {record});
    const QString location = args.size() > 2 ? args.text(2).trimmed() : QString();
    if (location.isEmpty())
        return db.query(QStringLiteral("SELECT %1WHERE h.PONumber = ?").arg(HeaderColumns), {args.text(1).trimmed()});
    return db.query(QStringLiteral("SELECT %1WHERE h.PONumber = ? AND h.LocationID = ?").arg(HeaderColumns),
                    {args.text(1).trimmed(), location});
}

// Suppliers whose code starts with the text and whose items have unordered
// requisition lines at the location in the month of the date (the month the
// requisition-supplier picker lists). An item without a supplier names none.
INV_READ_PROCEDURE(sp_Inv_SearchSupplierWithRequisition)
{
    const QDate month = args.requiredDate(0);
    const QDate first(month.year(), month.month(), 1);
    const inv::DayRange days = inv::dayRange(QStringLiteral("r.RIVDate"), first, first.addMonths(1).addDays(-1));
    return db.query(
        QStringLiteral("SELECT m.SupplierID AS \"Code\", MAX(COALESCE(s.SupplierName, '')) AS \"Supplier\" "
                       "FROM tbInvRIVHeader r JOIN tbInvRIVDetails d ON d.RecordNumber = r.RecordNumber "
                       "JOIN tbInvMaster m ON m.ItemID = d.ItemID "
                       "LEFT JOIN tbInvSupplier s ON s.SupplierID = m.SupplierID "
                       "WHERE r.LocationID = ? AND m.SupplierID <> '' AND m.SupplierID {ilike} ?%1 AND %2 AND %3 "
                       "GROUP BY m.SupplierID ORDER BY 1")
            .arg(inv::LikeEscape, days.sql, requisitions::unorderedSql(QStringLiteral("d"))),
        inv::Args{args.text(1), inv::LikePrefix(args.text(2).trimmed())} + days.args);
}

// The user who made the requisition, with the name.
INV_READ_PROCEDURE(sp_Inv_GetRIVUser)
{
    return db.query(QStringLiteral("SELECT r.UserID AS \"UserID\", "
                                   "COALESCE(e.LastName, '') || ', ' || COALESCE(e.FirstName, '') || ' ' || "
                                   "COALESCE(e.MiddleName, '') AS \"RIv User\" "
                                   "FROM tbInvRIVHeader r LEFT JOIN tbInvEmployee e ON e.EmployeeID = r.UserID "
                                   "WHERE r.RIVNumber = ?"),
                    {args.text(0).trimmed()});
}
