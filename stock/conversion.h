#pragma once
// One conversion of an item into another at one location, the single road
// for every conversion: a received item into its transfer code, a transfer's
// tagged line into pieces, a box into its tablets. The source leaves as a
// withdrawal ("WD"), the receiving item arrives as a transfer in ("RT") and
// takes the unit cost as its list cost at the location. Runs inside the
// caller's transaction.
//
//   stock::Conversion c;
//   c.sourceItem = "BOX10"; c.receivingItem = "TAB"; c.locationId = "10";
//   c.quantityOut = 2; c.quantityIn = 20; c.unitCost = 0.5;
//   stock::convert(db, c);

#include <QDateTime>
#include <QString>

namespace inv {
class Db;
}

namespace stock {

struct Conversion {
    QString sourceItem, receivingItem, locationId, documentNo, userId;
    double quantityOut = 0;        // of the source item
    double quantityIn = 0;         // of the receiving item
    double sourceAverageCost = 0;  // the source item's cost at the location
    double unitCost = 0;           // the cost of one unit received
    QDateTime transDate;           // empty: the server's time of posting
};

void convert(inv::Db &db, const Conversion &c);

}  // namespace stock
