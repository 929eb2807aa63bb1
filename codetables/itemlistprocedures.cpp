// Procedures of the item lists kept per header: the members of a kit
// (tbInvKitItem) and the discounted items of a pharmacy card type
// (tbInvCardDiscountedItem). Each list call takes the header's code and a
// flag, '1' for the inactive rows and '0' for the active ones (a Null
// status counts as active); each save adds the row or changes the one the
// header holds for that item.

#include "platform/procedures/procedures.h"

using namespace inv;

namespace {

// An item's name and master data as the edit tabs show them.
const QString MasterColumns = QStringLiteral(
    "m.ItemName, m.ItemDesc, s.SupplierName AS Supplier, %1 AS ListCost, u.UnitOfMeasure, m.Packing, "
    "c.ItemClassificationName, f.SupplierName AS Manufacturer");
const QString MasterJoins = QStringLiteral(
    "JOIN tbInvMaster m ON m.ItemID = r.ItemID "
    "LEFT JOIN tbInvSupplier s ON s.SupplierID = m.SupplierID "
    "LEFT JOIN tbInvSupplier f ON f.SupplierID = m.ManufacturerID "
    "LEFT JOIN tbInvUnitOfMeasure u ON u.UnitOfMeasureID = m.UnitOfMeasureID "
    "LEFT JOIN tbInvClassification c ON c.ItemClassificationID = m.ItemClassificationID ");

QString statusFilter(const ProcArgs &args, int flag)
{
    return args.text(flag).trimmed() == QLatin1String("1") ? QStringLiteral("r.ItemStatus = 1")
                                                           : QStringLiteral("COALESCE(r.ItemStatus, 0) <> 1");
}

const QString ProductName = QStringLiteral("TRIM(COALESCE(m.ItemName, '') || ' ' || COALESCE(m.ItemDesc, ''))");
const QString StatusText = QStringLiteral("CASE WHEN r.ItemStatus = 1 THEN 'Inactive' ELSE 'Active' END");

// A card type's code arrives as text; an empty or odd one holds nothing.
QVariant cardTypeId(const ProcArgs &args, int i)
{
    bool ok = false;
    const qint64 id = args.text(i).trimmed().toLongLong(&ok);
    return ok ? QVariant(id) : QVariant();
}

}  // namespace

// kit id, inactive flag: the kit's members by product name.
INV_PROCEDURE(sp_Inv_LoadKitItems)
{
    return db.query(QStringLiteral("SELECT r.ItemID, %1 AS \"Product Name\", %2 AS \"Status\", r.Quantity "
                                   "FROM tbInvKitItem r JOIN tbInvMaster m ON m.ItemID = r.ItemID "
                                   "WHERE r.KitID = ? AND %3 ORDER BY m.ItemName, m.ItemDesc, r.ItemID")
                        .arg(ProductName, StatusText, statusFilter(args, 1)),
                    {args.text(0).trimmed()});
}

// item id, kit id: the kit's member row with the item's master data; no row
// when the kit does not hold the item.
INV_PROCEDURE(sp_Inv_SearchKitItem)
{
    return db.query(QStringLiteral("SELECT %1, r.Quantity, r.ItemStatus FROM tbInvKitItem r %2"
                                   "WHERE r.ItemID = ? AND r.KitID = ?")
                        .arg(MasterColumns.arg(QStringLiteral("r.ListCost")), MasterJoins),
                    {args.text(0), args.text(1).trimmed()});
}

// kit id, item id, status, quantity, list cost (Null for none).
INV_PROCEDURE(sp_Inv_SaveKit)
{
    db.exec(QStringLiteral("INSERT INTO tbInvKitItem (KitID, ItemID, ItemStatus, Quantity, ListCost) "
                           "VALUES (?, ?, ?, ?, ?) "
                           "ON CONFLICT (KitID, ItemID) DO UPDATE SET ItemStatus = excluded.ItemStatus, "
                           "Quantity = excluded.Quantity, ListCost = excluded.ListCost"),
            {args.text(0).trimmed(), args.text(1).trimmed(), args.integer(2), roundToScale(args.number(3), QtyScale),
             args.has(4) ? QVariant(args.number(4)) : QVariant()});
    return {};
}

// card type id, inactive flag: the card type's items by product name.
INV_PROCEDURE(sp_Inv_LoadDiscountedItems)
{
    return db.query(QStringLiteral("SELECT r.ItemID, %1 AS \"Product Name\", r.TimePeriod AS \"Time Period\", "
                                   "r.FDiscount AS \"1st Discount\", r.SDiscount AS \"2nd Discount\", "
                                   "%2 AS \"Status\", r.Quantity "
                                   "FROM tbInvCardDiscountedItem r JOIN tbInvMaster m ON m.ItemID = r.ItemID "
                                   "WHERE r.CardTypeID = ? AND %3 ORDER BY m.ItemName, m.ItemDesc, r.ItemID")
                        .arg(ProductName, StatusText, statusFilter(args, 1)),
                    {cardTypeId(args, 0)});
}

// item id, card type id: the card type's row for the item with the item's
// master data; no row when the card type does not hold the item.
INV_PROCEDURE(sp_Inv_SearchDiscountedItem)
{
    return db.query(QStringLiteral("SELECT %1, r.TimePeriod, r.FDiscount, r.SDiscount, r.ItemStatus, r.Quantity "
                                   "FROM tbInvCardDiscountedItem r %2 WHERE r.ItemID = ? AND r.CardTypeID = ?")
                        .arg(MasterColumns.arg(QStringLiteral("m.ListCost")), MasterJoins),
                    {args.text(0), cardTypeId(args, 1)});
}

// card type id, item id, months, first and second discount, status, quantity.
INV_PROCEDURE(sp_Inv_SaveDiscountedItems)
{
    const QVariant cardType = cardTypeId(args, 0);
    if (cardType.isNull())
        throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("sp_Inv_SaveDiscountedItems"),
                       QStringLiteral("Error converting data type varchar to int."));
    db.exec(QStringLiteral("INSERT INTO tbInvCardDiscountedItem "
                           "(CardTypeID, ItemID, TimePeriod, FDiscount, SDiscount, ItemStatus, Quantity) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?) "
                           "ON CONFLICT (CardTypeID, ItemID) DO UPDATE SET TimePeriod = excluded.TimePeriod, "
                           "FDiscount = excluded.FDiscount, SDiscount = excluded.SDiscount, "
                           "ItemStatus = excluded.ItemStatus, Quantity = excluded.Quantity"),
            {cardType, args.text(1).trimmed(), args.integer(2), roundToScale(args.number(3), PctScale),
             roundToScale(args.number(4), PctScale), args.integer(5), roundToScale(args.number(6), QtyScale)});
    return {};
}
