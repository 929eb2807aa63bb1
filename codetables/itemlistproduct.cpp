/*
 * Turns a typed or scanned text into a full product in two steps. The item search first settles
 * the text to one item id, and a single query then reads that id's master row with the names
 * behind its supplier, unit and classification codes.
 */
#include "codetables/itemlistproduct.h"

#include "app/frmItemLookup.h"

namespace codetables {

std::optional<Product> searchProduct(inv::Db &db, const QString &text)
{
    const QString id = frmItemLookup::Pick(text);
    if (id.isEmpty())
        return std::nullopt;
    // These are left joins, so a product with an unset or unknown supplier, unit or classification
    // is still found, only without that name.
    const inv::Row r = db.queryRow(
        QStringLiteral("SELECT m.ItemID, m.ItemName, m.ItemDesc, m.Packing, m.ListCost, m.AverageCost, "
                       "s.SupplierName, u.UnitOfMeasure, c.ItemClassificationName FROM tbInvMaster m "
                       "LEFT JOIN tbInvSupplier s ON s.SupplierID = m.SupplierID "
                       "LEFT JOIN tbInvUnitOfMeasure u ON u.UnitOfMeasureID = m.UnitOfMeasureID "
                       "LEFT JOIN tbInvClassification c ON c.ItemClassificationID = m.ItemClassificationID "
                       "WHERE m.ItemID = ?"),
        {id});
    if (!r.has(QStringLiteral("ItemID")))
        return std::nullopt;
    return Product{r.text(QStringLiteral("ItemID")), r.text(QStringLiteral("ItemName")),
                   r.text(QStringLiteral("ItemDesc")), r.text(QStringLiteral("SupplierName")),
                   r.text(QStringLiteral("UnitOfMeasure")), r.text(QStringLiteral("ItemClassificationName")),
                   int(r.integer(QStringLiteral("Packing"))), r.number(QStringLiteral("ListCost")),
                   r.number(QStringLiteral("AverageCost"))};
}

}  // namespace codetables
