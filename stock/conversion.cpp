#include "stock/conversion.h"

#include "platform/db/db.h"
#include "platform/db/stockmovement.h"

namespace stock {

void convert(inv::Db &db, const Conversion &c)
{
    const QString location = c.locationId.trimmed();
    inv::StockMovement out;
    out.locationId = location;
    out.itemId = c.sourceItem.trimmed();
    out.code = inv::movement::Withdrawal;
    out.quantity = inv::roundToScale(c.quantityOut, inv::QtyScale);
    out.transDate = c.transDate;
    out.refNum = c.documentNo.trimmed();
    out.userId = c.userId.trimmed();
    out.targetLocationId = location;
    out.netCost = c.sourceAverageCost;
    inv::StockMovement in = out;
    in.itemId = c.receivingItem.trimmed();
    in.code = inv::movement::TransferIn;
    in.quantity = inv::roundToScale(c.quantityIn, inv::QtyScale);
    in.netCost = c.unitCost;
    inv::postMovements(db, {out, in});
    db.exec(QStringLiteral("UPDATE tbInvent SET ListCost = ? WHERE LocationID = ? AND ItemID = ?"), {c.unitCost, location, in.itemId});
}

}  // namespace stock
