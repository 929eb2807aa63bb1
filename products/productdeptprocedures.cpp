// Procedures of the per-location product screen: the cabinet of an item at a
// location, and the log of a price change made by its save.

#include "platform/kit/hiddenkey.h"
#include "platform/procedures/procedures.h"

using namespace inv;

namespace {

// The blanks between a cabinet's name and its id in the cabinet list.
constexpr int CabinetGap = 50;

}  // namespace

// item id, location id: the item's cabinet at the location as an entry of
// the cabinet list (name, 50 blanks, id), retired cabinets and ids without a
// cabinet row (no name) included; no row when it has none.
INV_READ_PROCEDURE(sp_Inv_LoadCabinetName)
{
    return db.query(QStringLiteral("SELECT COALESCE(c.CabinetName, '') || ? || e.CabinetID AS CabinetName "
                                   "FROM tbInvent e LEFT JOIN tbInvCabinet c ON CAST(c.CabinetID AS varchar(10)) = e.CabinetID "
                                   "WHERE e.ItemID = ? AND e.LocationID = ? AND COALESCE(e.CabinetID, '') <> ''"),
                    {QString(CabinetGap, QLatin1Char(' ')), args.text(0), args.text(1)});
}

// list cost, packing, average cost, out-patient and in-patient mark-up, new
// in-patient and out-patient price, user, item, location: one log row of a
// per-location save (source 'L', both prices). The save calls it before it
// writes the row, so the row's prices are the old ones (0 for a new row).
INV_PROCEDURE(sp_inv_InsertInvChangePrice)
{
    const QString item = args.text(8), location = args.text(9);
    const Row old = db.queryRow(QStringLiteral("SELECT SellingPriceIn, SellingPriceOut FROM tbInvent "
                                               "WHERE ItemID = ? AND LocationID = ?"),
                                {item, location});
    auto oldPrice = [&](const char *column) {
        return old.columnCount() == 0 || old.isNull(QLatin1String(column)) ? 0.0 : old.number(QLatin1String(column));
    };
    db.exec(QStringLiteral("INSERT INTO tbInvChangePrice (ChangeDate, UserID, Source, PriceKind, LocationID, ItemID, "
                           "ListCost, Packing, AverageCost, MarkupIn, MarkupOut, OldPriceIn, NewPriceIn, OldPriceOut, "
                           "NewPriceOut) VALUES ({now}, ?, 'L', 'B', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {args.text(7), location, item, args.number(0), args.integer(1), roundToScale(args.number(2), 4),
             roundToScale(args.number(4), 5), roundToScale(args.number(3), 5), oldPrice("SellingPriceIn"),
             roundToScale(args.number(5), 4), oldPrice("SellingPriceOut"), roundToScale(args.number(6), 4)});
    return {};
}
