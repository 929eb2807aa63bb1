/*
 * Builds the statements for the transfer list and its pickers, and removes pending transfers. The
 * builders only join SQL text and gather arguments in the order of the placeholders; running them
 * is left to the caller. Statuses and column names are put into the text, while users, locations
 * and document numbers are bound. The delete and the pending check query the database themselves,
 * and both decide by the status stored at that moment, not by what a list showed earlier.
 */
#include "stock/transferlists.h"

#include "platform/db/transaction.h"
#include "platform/vocabulary.h"

namespace stock {

// The join on tbInvUserLocation is what limits the list to the user's source locations. Total is a
// subselect so that a document with several lines still gives one row.
TransferStatement pendingTransfers(const QString &user, const QString &inventoryTypeAccess)
{
    QString sql = QStringLiteral(
        "SELECT h.RecordNumber, l.Location AS \"Source Location\", t.Location AS \"Target Location\", "
        "h.TransNum AS \"Document #\", h.TransDate AS \"Trans. Date\", h.LocationID AS \"LocationId\", h.TargetLocationID, "
        "(SELECT CAST(SUM(d.Quantity * d.UnitCost) AS DECIMAL(12,4)) FROM tbInvWithdrawDetails d "
        "JOIN tbInvMaster m ON d.ItemID = m.ItemID WHERE d.RecordNumber = h.RecordNumber) AS \"Total\" "
        "FROM tbInvWithdrawHeader h "
        "JOIN tbInvLocation l ON h.LocationID = l.LocationID "
        "JOIN tbInvLocation t ON h.TargetLocationID = t.LocationID "
        "JOIN tbInvUserLocation u ON h.LocationID = u.LocationID AND u.UserID = ? "
        "WHERE h.Status IS NULL");
    inv::Args args{user};
    if (inventoryTypeAccess != QLatin1String("A")) {
        // The condition goes in before the ORDER BY is appended, and its argument after the
        // user's, whose placeholder stands earlier in the text.
        sql += QStringLiteral(" AND l.InventoryType = ?");
        // An empty access is the empty text, never Null, which no type equals.
        args << (inventoryTypeAccess.isNull() ? QStringLiteral("") : inventoryTypeAccess);
    }
    return {sql + QStringLiteral(" ORDER BY l.Location, t.Location, h.TransNum"), args};
}

namespace {

QString issuanceSideColumn(IssuanceSide side)
{
    return side == IssuanceSide::Target ? QStringLiteral("h.TargetLocationID") : QStringLiteral("h.LocationID");
}

}  // namespace

// A Null correction flag counts as no correction. For an empty number both the filter and its
// argument are left out, so placeholders and arguments stay in step.
TransferStatement issuances(IssuanceSide side, const QString &location, const QString &documentNumber)
{
    QString sql = QStringLiteral(
        "SELECT h.TransNum AS \"Document #\", h.TransDate AS \"Date\", "
        "(SELECT SUM(d.Quantity * d.UnitCost) FROM tbInvWithdrawDetails d WHERE d.RecordNumber = h.RecordNumber) AS \"Amount\", "
        "t.Location AS \"Destination\", h.TargetLocationID, h.RecordNumber "
        "FROM tbInvWithdrawHeader h LEFT JOIN tbInvLocation t ON t.LocationID = h.TargetLocationID "
        "WHERE %1 = ? AND h.Status = %2 AND COALESCE(h.CorrectionEntry, 0) = 0")
                      .arg(issuanceSideColumn(side), inv::quoted(inv::PostingState::Posted));
    inv::Args args{location};
    if (!documentNumber.isEmpty()) {
        sql += QStringLiteral(" AND h.TransNum = ?");
        args << documentNumber;
    }
    return {sql + QStringLiteral(" ORDER BY h.TransDate DESC, h.RecordNumber DESC"), args};
}

// With 10 pieces issued at 2.5 and a posted correction of -4, the item shows 6 and an amount of
// 15; after a correction of -10 the sum is 0 and HAVING drops it. Grouping ignores the record, so
// all posted documents with this number at the location are added up. An empty number is compared
// as it is, not taken as all numbers.
TransferStatement issuanceLines(IssuanceSide side, const QString &location, const QString &documentNumber)
{
    // The issuance and its posted corrections (negative quantities) share
    // the number: what is left of each item is what may still be corrected.
    return {QStringLiteral(
                "SELECT TRIM(COALESCE(m.ItemName, '') || ' ' || COALESCE(m.ItemDesc, '')) AS \"Product Name\", "
                "SUM(d.Quantity) AS \"Qty.\", SUM(d.Quantity * d.UnitCost) AS \"Amount\", d.ItemID AS \"Code\" "
                "FROM tbInvWithdrawHeader h JOIN tbInvWithdrawDetails d ON d.RecordNumber = h.RecordNumber "
                "LEFT JOIN tbInvMaster m ON m.ItemID = d.ItemID "
                "WHERE %1 = ? AND h.TransNum = ? AND h.Status = %2 "
                "GROUP BY d.ItemID, m.ItemName, m.ItemDesc HAVING SUM(d.Quantity) > 0 ORDER BY MIN(d.LineNumber)")
                .arg(issuanceSideColumn(side), inv::quoted(inv::PostingState::Posted)),
            {location, documentNumber}};
}

TransferStatement withdrawalRequests(const QString &user)
{
    return {QStringLiteral(
                "SELECT r.DocumentNumber, r.RequestDate AS \"Request Date\", t.Location AS \"Requesting Location\", "
                "l.Location AS \"Issuing Location\", r.RequestedBy AS \"Requested By\", r.Remarks "
                "FROM tbInvWithDrawRequest r "
                "JOIN tbInvUserLocation u ON u.LocationID = r.LocationID AND u.UserID = ? "
                "LEFT JOIN tbInvLocation l ON l.LocationID = r.LocationID "
                "LEFT JOIN tbInvLocation t ON t.LocationID = r.TargetLocationID "
                "WHERE COALESCE(r.Status, %1) = %1 ORDER BY r.RequestDate, r.DocumentNumber")
                .arg(inv::quoted(inv::PostingState::Pending)),
            {user}};
}

// ForRetail is passed on as stored, not reduced to Y or N as in the entry's request lines.
TransferStatement requestLines(const QString &documentNumber)
{
    return {QStringLiteral(
                "SELECT d.ItemID AS \"Product Code\", TRIM(COALESCE(m.ItemName, '') || ' ' || COALESCE(m.ItemDesc, '')) "
                "AS \"Product Name\", d.Quantity, d.UnitCost AS \"Unit Cost\", d.Quantity * d.UnitCost AS \"Total\", "
                "d.ForRetail AS \"For Retail\" "
                "FROM tbInvWithDrawRequestDetails d LEFT JOIN tbInvMaster m ON m.ItemID = d.ItemID "
                "WHERE d.DocumentNumber = ? ORDER BY d.LineNumber"),
            {documentNumber}};
}

void deleteTransfer(inv::Db &db, qint32 recordNumber)
{
    // The header goes first because its status condition decides the whole delete: lines are
    // touched only once a pending header has been removed, so a posted document keeps them.
    inv::runInTransaction(db, [&] {
        // Only while pending: a posting that commits first leaves nothing to delete.
        if (db.exec(QStringLiteral("DELETE FROM tbInvWithdrawHeader WHERE RecordNumber = ? AND COALESCE(Status, %1) = %1")
                        .arg(inv::quoted(inv::PostingState::Pending)),
                    {recordNumber}) == 0) {
            // No row was deleted, which means posted or gone; the status is read again to tell the
            // two apart.
            if (inv::postingState(
                    db.scalar(QStringLiteral("SELECT Status FROM tbInvWithdrawHeader WHERE RecordNumber = ?"), {recordNumber})
                        .toString())
                == inv::PostingState::Posted)
                throw TransferRefused(AlreadyPostedTransfer);
            return;  // deleted meanwhile
        }
        db.exec(QStringLiteral("DELETE FROM tbInvWithdrawDetails WHERE RecordNumber = ?"), {recordNumber});
        // Rows whose status is set are already converted and stay.
        db.exec(QStringLiteral("DELETE FROM tbinvWDItemTransfer WHERE RecordNumber = ? AND Status IS NULL"), {recordNumber});
    });
}

// Uses the same Null test as pendingTransfers, so a fresh list and this check agree. A row without
// columns means nothing matched.
bool transferPending(inv::Db &db, qint32 recordNumber)
{
    return db.queryRow(QStringLiteral("SELECT RecordNumber FROM tbInvWithdrawHeader WHERE RecordNumber = ? AND Status IS NULL"),
                       {recordNumber})
               .columnCount() > 0;
}

}  // namespace stock
