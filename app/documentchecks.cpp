/*
 * Read-side questions a screen asks about what it was given: is the document number still pending,
 * how much is already posted, whose is this barcode, how is this order number stored. Both pending
 * checks go through one helper that treats a found row as the answer, and both barcode functions
 * share the statement built by BarcodeLookup. BarcodeTakenMessage reads on the connection it is
 * handed, the others on Conn().
 */
#include "app/documentchecks.h"

#include "app/modInventory.h"
#include "app/siteprofile.h"
#include "platform/procedures/procedures.h"
#include "platform/vocabulary.h"

#include <cmath>

namespace modInventory {

namespace {

// No row means not pending, so a statement passed here must name its column Pending; under another
// name a pending document would pass.
bool noneIsPending(const QString &sql, const inv::Args &args)
{
    return !Conn().queryRow(sql, args).has(QStringLiteral("Pending"));
}

}  // namespace

bool IsRRDocumentNotPending(const QString &documentNumber, const QString &supplierId, short purchaseTypeId)
{
    if (documentNumber.isEmpty())
        return true;
    // COALESCE makes a header without a Status count as pending. Both %1 marks take the same
    // quoted state.
    return noneIsPending(QStringLiteral("SELECT 1 AS Pending FROM tbInvRRHeader "
                                        "WHERE SupplierID = ? AND TransNum = ? AND PU_ID = ? "
                                        "AND COALESCE(Status, %1) = %1 LIMIT 1")
                             .arg(inv::quoted(inv::PostingState::Pending)),
                         {supplierId, documentNumber, int(purchaseTypeId)});
}

bool IsWithdrawalDocumentNotPending(const QString &documentNumber)
{
    if (documentNumber.isEmpty())
        return true;
    return noneIsPending(QStringLiteral("SELECT 1 AS Pending FROM tbInvWithdrawHeader "
                                        "WHERE TransNum = ? AND COALESCE(Status, %1) = %1 LIMIT 1")
                             .arg(inv::quoted(inv::PostingState::Pending)),
                         {documentNumber});
}

double GetPostedQuantity(const QString &itemId, const QString &documentNumber, const QString &locationId,
                         const QString &code, short mode, int lineNumber)
{
    inv::Rows rows;
    // Modes other than 1 ask about the purchase order. The line number is used only where the site
    // marks order lines by sequence; elsewhere it is ignored.
    if (mode == 1)
        rows = inv::callProcedure(Conn(), QStringLiteral("sp_Inv_GetFromStockItemPurchased"),
                                  {itemId, documentNumber, locationId, code});
    else if (site().marksOrderLinesBySequence)
        rows = inv::callProcedure(Conn(), QStringLiteral("sp_Inv_GetFromStockItemPOed_Multiple"),
                                  {itemId, documentNumber, locationId, code, lineNumber});
    else
        rows = inv::callProcedure(Conn(), QStringLiteral("sp_Inv_GetFromStockItemPOed"),
                                  {itemId, documentNumber, locationId, code});
    // No row is an ordinary zero, but a row whose Quantity is null or not a number raises error 13
    // instead of passing as zero.
    if (rows.isEmpty())
        return 0;
    const QVariant quantity = rows.first().value(QStringLiteral("Quantity"));
    bool ok = false;
    const double value = quantity.toDouble(&ok);
    if (quantity.isNull() || !ok)
        throw inv::AppError(13, QStringLiteral("modInventory:GetPostedQuantity"), QStringLiteral("Type mismatch"));
    // Halves round away from zero: 2.346 becomes 234.6, then 235, and returns as 2.35.
    return std::round(value * 100) / 100;
}

// The columns are spliced into the statement as they stand, so they must come from code; only the
// barcode is bound.
QString BarcodeLookup(const QString &columns)
{
    // The barcode index holds only products that have one, and a plan kept
    // for any value uses it only when the statement says so.
    return QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM tbInvMaster WHERE Barcode = ? AND Barcode <> '' LIMIT 1");
}

QString BarcodeToItemID(const QString &code)
{
    if (code.isEmpty())
        return code;
    const inv::Row row = Conn().queryRow(BarcodeLookup(QStringLiteral("ItemID")), {code});
    return row.has(QStringLiteral("ItemID")) ? row.text(QStringLiteral("ItemID")) : code;
}

QString BarcodeTakenMessage(inv::Db &db, const QString &barcode, const QString &itemId)
{
    if (barcode.isEmpty())
        return {};
    const inv::Row row = db.queryRow(
        BarcodeLookup(QStringLiteral("ItemID, COALESCE(ItemName, '') || ' ' || COALESCE(ItemDesc, '') AS ProductName")),
        {barcode});
    // An item that already holds the barcode does not conflict with itself, so saving it again
    // unchanged gives no message.
    if (!row.has(QStringLiteral("ItemID")) || row.text(QStringLiteral("ItemID")) == itemId)
        return {};
    return QStringLiteral("Barcode already assigned to (") + row.text(QStringLiteral("ItemID")) + QStringLiteral(") ") +
           row.text(QStringLiteral("ProductName")) + QStringLiteral(".");
}

QString NormalizePONumber(const QString &number)
{
    if (number.isEmpty())
        return number;
    // The server compared without regard to letter case and trailing blanks.
    const inv::Row row = Conn().queryRow(
        QStringLiteral("SELECT PONumber FROM tbInvPOHeader WHERE UPPER(RTRIM(PONumber)) = UPPER(RTRIM(?)) "
                       "ORDER BY PONumber LIMIT 1"),
        {number});
    // Typing "po-15 " returns a stored "PO-15". When several stored numbers differ only in case or
    // trailing blanks, the ORDER BY settles which one is given.
    return row.has(QStringLiteral("PONumber")) ? row.text(QStringLiteral("PONumber")) : number;
}

}  // namespace modInventory
