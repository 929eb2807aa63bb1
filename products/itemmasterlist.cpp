// The product master's listing: one row per product, its code first, found
// by the beginning of its name (letter case aside) or by its exact code (a
// scanned barcode arrives as the product's code). The partner variant lists
// only the partner institution's products when its flag is set.

#include "products/itemmasterlist.h"

#include "platform/kit/likeprefix.h"
#include "platform/procedures/procedures.h"

namespace products {

ItemMasterListQuery itemMasterListQuery(bool inactive, bool byCode, bool partnerOnly, const QString &search)
{
    const QString order = byCode ? QStringLiteral("m.ItemID") : QStringLiteral("m.ItemName, m.ItemDesc, m.ItemID");
    return {QStringLiteral(
                        "SELECT m.ItemID AS \"Code\", m.GLCode AS \"Acct. Code\", m.ItemName AS \"Product Name\", "
                        "m.ItemDesc AS \"Description\", s.SupplierName AS \"Supplier\", "
                        "m.MarkupIn AS \"In-Patient Markup\", m.MarkupOut AS \"Out-Patient Markup\", "
                        "CASE WHEN m.ItemStatus = 1 THEN 'Inactive' ELSE 'Active' END AS \"Status\", "
                        "m.Packing AS \"Packing\", m.ListCost AS \"ListCost\", "
                        "c.ItemClassificationName AS \"ItemClassificationName\" "
                        "FROM tbInvMaster m "
                        "LEFT JOIN tbInvSupplier s ON s.SupplierID = m.SupplierID "
                        "LEFT JOIN tbInvClassification c ON c.ItemClassificationID = m.ItemClassificationID "
                        "WHERE ({upper}(m.ItemName) LIKE ?")
                        + inv::LikeEscape
                        + QStringLiteral(" OR m.ItemID = ?) AND ")
                        + (inactive ? QStringLiteral("m.ItemStatus = 1") : QStringLiteral("(m.ItemStatus <> 1 OR m.ItemStatus IS NULL)"))
                        + (partnerOnly ? QStringLiteral(" AND m.IsTavrosa = 1") : QString())
                        + QStringLiteral(" ORDER BY ") + order,
            {inv::LikePrefix(search.toUpper()), search}};
}

}  // namespace products

namespace {

inv::Rows itemMasterList(inv::Db &db, bool inactive, bool byCode, bool partnerOnly, const QString &search)
{
    const auto q = products::itemMasterListQuery(inactive, byCode, partnerOnly, search);
    return db.query(q.sql, q.args);
}

}  // namespace

// inactive (0/1), sort (0 name and description, 1 code), search text
INV_READ_PROCEDURE(sp_Inv_ItemMaster)
{
    return itemMasterList(db, args.flag(0), args.integer(1) == 1, false, args.text(2));
}

// inactive, sort, partner (1: the partner's products only), search text
INV_READ_PROCEDURE(sp_Inv_ItemMaster_withTavrosa)
{
    return itemMasterList(db, args.flag(0), args.integer(1) == 1, args.flag(2), args.text(3));
}
