// Quantities of an item already posted on a document or against a purchase
// order, which receiving and returns check before they take more.

#include "platform/procedures/procedures.h"
#include "platform/vocabulary.h"

using namespace inv;

namespace {

// Posted receiving reports and returns of the location with the movement
// code; `match` narrows them to the document or the order line.
Rows postedQuantity(Db &db, const QString &match, Args args)
{
    // Rounded to the quantity scale: compared with what a line asks for, and
    // SQLite sums its floating-point quantities with binary noise.
    return db.query(QStringLiteral("SELECT ROUND(COALESCE(SUM(d.Quantity), 0), 4) AS Quantity "
                                   "FROM tbInvRRHeader h JOIN tbInvRRDetails d ON d.RecordNumber = h.RecordNumber "
                                   "WHERE d.ItemID = ? AND h.LocationID = ? AND h.SummaryCode = ? "
                                   "AND h.Status = ") + quoted(PostingState::Posted) + QStringLiteral(" AND ") + match,
                    args);
}

}  // namespace

// Item, document number, location, code: "PU" in packs, "RS" in base units.
INV_READ_PROCEDURE(sp_Inv_GetFromStockItemPurchased)
{
    return postedQuantity(db, QStringLiteral("h.TransNum = ?"),
                          {args.text(0), args.text(2), args.text(3), args.text(1)});
}

// Item, purchase-order number, location, code: packs received against the order.
INV_READ_PROCEDURE(sp_Inv_GetFromStockItemPOed)
{
    return postedQuantity(db, QStringLiteral("COALESCE(NULLIF(d.PONumber, ''), h.PONumber) = ?"),
                          {args.text(0), args.text(2), args.text(3), args.text(1)});
}

// The same for one line of the order, by its sequence number.
INV_READ_PROCEDURE(sp_Inv_GetFromStockItemPOed_Multiple)
{
    return postedQuantity(db, QStringLiteral("COALESCE(NULLIF(d.PONumber, ''), h.PONumber) = ? AND d.POSequenceNumber = ?"),
                          {args.text(0), args.text(2), args.text(3), args.text(1), args.integer(4)});
}
