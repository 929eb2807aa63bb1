/*
 * Turns one item into another by building a withdrawal of the source and, if the target keeps
 * stock, a matching transfer in. convert posts these movements together and then sets the list
 * cost of the item received. It opens no transaction, so the caller's has to cover both steps.
 */
#include "stock/conversion.h"

#include "platform/db/db.h"
#include "platform/db/stockmovement.h"

namespace stock {

QVector<inv::StockMovement> conversionMovements(const Conversion &c)
{
    const QString location = c.locationId.trimmed();
    // Without a target location both movements happen at the same place.
    const QString target = c.targetLocationId.trimmed().isEmpty() ? location : c.targetLocationId.trimmed();
    inv::StockMovement out;
    out.locationId = location;
    out.itemId = c.sourceItem.trimmed();
    out.code = inv::movement::Withdrawal;
    out.quantity = inv::roundToScale(c.quantityOut, inv::QtyScale);
    out.transDate = c.transDate;
    out.refNum = c.documentNo.trimmed();
    out.userId = c.userId.trimmed();
    out.targetLocationId = target;
    out.netCost = c.sourceAverageCost;
    out.expiryDate = c.expiryDate;
    out.adsStock = c.fromAdsStock;
    if (!c.receivedIntoStock)
        return {out};
    // Copied from the withdrawal so that date, document, user and expiry agree; what differs is
    // set below. Two boxes out and 20 tablets in become quantities 2 and 20 under one document
    // number.
    inv::StockMovement in = out;
    in.locationId = target;
    in.itemId = c.receivingItem.trimmed();
    in.code = inv::movement::TransferIn;
    in.quantity = inv::roundToScale(c.quantityIn, inv::QtyScale);
    in.netCost = c.unitCost;
    // The two lines point at each other: the withdrawal names where the stock went, this one where
    // it came from.
    in.targetLocationId = location;
    in.adsStock = false;
    return {out, in};
}

// expiryDate, receivedIntoStock and fromAdsStock are not parameters and keep their defaults, so
// the result describes a conversion received into stock.
Conversion conversionOf(const QString &sourceItem, const QString &receivingItem, const QString &locationId,
                        const QString &documentNo, const QDateTime &transDate, double quantityOut, double quantityIn,
                        double sourceAverageCost, double unitCost, const QString &userId, const QString &targetLocationId)
{
    Conversion c;
    c.sourceItem = sourceItem;
    c.receivingItem = receivingItem;
    c.locationId = locationId;
    c.documentNo = documentNo;
    c.transDate = transDate;
    c.quantityOut = quantityOut;
    c.quantityIn = quantityIn;
    c.sourceAverageCost = sourceAverageCost;
    c.unitCost = unitCost;
    c.userId = userId;
    c.targetLocationId = targetLocationId;
    return c;
}

void convert(inv::Db &db, const Conversion &c)
{
    const QVector<inv::StockMovement> moves = conversionMovements(c);
    inv::postMovements(db, moves);
    // A single movement means nothing was received into stock, so there is no list cost to set.
    // Otherwise the last movement is the receiving one and names the row.
    if (moves.size() > 1)
        db.exec(QStringLiteral("UPDATE tbInvent SET ListCost = ? WHERE LocationID = ? AND ItemID = ?"),
                {c.unitCost, moves.last().locationId, moves.last().itemId});
}

}  // namespace stock
