// Procedures of the per-location product screen: the cabinet of an item at a
// location, and the registry's name of the log of a price change made by its
// save (productdept.h).

#include "platform/kit/hiddenkey.h"
#include "platform/procedures/procedures.h"
#include "products/productdept.h"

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

// (list cost, packing, average cost, out-patient and in-patient mark-up, new
// in-patient and out-patient price, user, item, location)
INV_PROCEDURE(sp_inv_InsertInvChangePrice)
{
    products::InventEntry e;
    e.ListCost = args.number(0);
    e.Packing = double(args.integer(1));
    e.AverageCost = args.number(2);
    e.MarkupOut = args.number(3);
    e.MarkupIn = args.number(4);
    e.PriceIn = args.number(5);
    e.PriceOut = args.number(6);
    e.UserID = args.text(7);
    e.ItemID = args.text(8);
    e.LocationID = args.text(9);
    products::logLocationPriceChange(db, e);
    return {};
}
