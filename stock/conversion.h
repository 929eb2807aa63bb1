#pragma once
// One conversion of an item into another at one location, the single road
// for every conversion: a received item into its transfer code, a transfer's
// tagged line into pieces, a box into its tablets. The source leaves as a
// withdrawal ("WD"), the receiving item arrives as a transfer in ("RT") and
// takes the unit cost as its list cost where it arrives. A transfer's
// conversion names the other location: the source leaves at
// `locationId`, the receiving item arrives at `targetLocationId` (each
// card line naming the other location), or nowhere the stock is kept when
// the target keeps none. Runs inside the caller's transaction.
//
//   stock::Conversion c;
//   c.sourceItem = "BOX10"; c.receivingItem = "TAB"; c.locationId = "10";
//   c.quantityOut = 2; c.quantityIn = 20; c.unitCost = 0.5;
//   stock::convert(db, c);

#include <QDateTime>
#include <QString>

#include "platform/db/stockmovement.h"


namespace stock {

// Built from a procedure's or a screen's arguments, in the order the
// conversion procedures take them (source, receiving, location, document,
// date, quantities out and in, the two average costs, user, target).
struct Conversion;
Conversion conversionOf(const QString &sourceItem, const QString &receivingItem, const QString &locationId,
                        const QString &documentNo, const QDateTime &transDate, double quantityOut, double quantityIn,
                        double sourceAverageCost, double unitCost, const QString &userId, const QString &targetLocationId);

struct Conversion {
    QString sourceItem, receivingItem, locationId, documentNo, userId;
    double quantityOut = 0;        // of the source item
    double quantityIn = 0;         // of the receiving item
    double sourceAverageCost = 0;  // the source item's cost at the location
    double unitCost = 0;           // the cost of one unit received
    QDateTime transDate;           // empty: the server's time of posting
    QString targetLocationId;      // where the receiving item arrives; empty: locationId
    bool receivedIntoStock = true; // false: the target keeps no stock, only the source side is written
    bool fromAdsStock = false;     // the source leaves its ADS stock
    QDate expiryDate;              // of the stock moved, on both card lines
};

// The movements of a conversion, for a posting that locks its rows first.
QVector<inv::StockMovement> conversionMovements(const Conversion &c);

void convert(inv::Db &db, const Conversion &c);

}  // namespace stock
