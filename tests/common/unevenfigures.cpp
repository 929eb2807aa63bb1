/*
 * Adds two items with awkward costs to the figures hospital and gives them a short history of
 * receipts and sales. seed() lays down the base data first, then the item master, then the rows
 * per location, and posts the movements last, since these name the items and locations by ID. The
 * IDs are fixed, so it expects a database that does not hold them yet.
 */
#include "common/unevenfigures.h"

#include "common/figuresfixture.h"
#include "common/testdb.h"
#include "platform/db/stockmovement.h"
#include "platform/db/transaction.h"

namespace unevenfigures {

bool seed(inv::Db &db)
{
    if (!figuresfixture::seed(db))
        return false;
    using testdb::insertRow;
    // Written at the column's scale, as every writer stores a cost.
    const double ibuprofenCost = inv::roundToScale(40.98416, inv::MoneyScale);
    // The master, the location rows and the movements below all take the same rounded
    // ibuprofenCost, so no report can differ merely by where it reads the cost.
    struct Item { const char *id, *name, *desc, *supplier; int unit; const char *generic; double cost; };
    for (const Item &i : {Item{"A006", "CEFALEXIN", "250MG CAP", "1", 1, "G1", 5.693},
                          Item{"A007", "IBUPROFEN", "400MG TAB", "2", 2, "G2", ibuprofenCost}})
        insertRow(db, "tbInvMaster", {{"ItemID", i.id}, {"ItemName", i.name}, {"ItemDesc", i.desc},
                                      {"SupplierID", i.supplier}, {"UnitOfMeasureID", i.unit}, {"GenericID", i.generic},
                                      {"AverageCost", i.cost}, {"ListCost", i.cost}, {"ItemStatus", 0}, {"Packing", 1}});
    struct Kept { const char *location, *item; double cost; };
    // A006 is kept at 19 only, A007 at 19 and 20. OnHand starts at 0 because the quantities come
    // from the movements.
    for (const Kept &k : {Kept{"19", "A006", 5.693}, Kept{"19", "A007", ibuprofenCost}, Kept{"20", "A007", ibuprofenCost}})
        insertRow(db, "tbInvent", {{"LocationID", k.location}, {"ItemID", k.item}, {"OnHand", 0}, {"ItemStatus", 0},
                                   {"AverageCost", k.cost}, {"SellingPriceIn", 7.1235}, {"SellingPriceOut", 6.8325}});
    namespace mv = inv::movement;
    struct Line { const char *location, *item; inv::MovementCode code; double quantity, cost; const char *when, *ref; };
    // In date order, so each sale finds its stock already received. At 19 each sale is followed by
    // a receipt of the same size: A006 goes 795, 790, 795 and A007 goes 111, 108, 111.
    const Line lines[] = {
        {"19", "A006", mv::Receipt, 795, 5.693, "2024-01-20 08:00", "RR-0"},
        {"19", "A007", mv::Receipt, 111, ibuprofenCost, "2024-01-20 08:00", "RR-0"},
        {"20", "A007", mv::Receipt, 7, ibuprofenCost, "2024-02-10 08:00", "RR-8"},
        {"19", "A006", mv::SalePH, 5, 5.693, "2024-02-13 08:00", "PH-6"},
        {"19", "A006", mv::Receipt, 5, 5.693, "2024-02-14 08:00", "RR-9"},
        {"19", "A007", mv::SaleCS, 3, ibuprofenCost, "2024-02-14 09:00", "CS-2"},
        {"19", "A007", mv::Receipt, 3, ibuprofenCost, "2024-02-15 08:00", "RR-9"},
    };
    inv::runInTransaction(db, [&] {
        for (const Line &l : lines)
            inv::postMovement(db, {.locationId = QString::fromLatin1(l.location), .itemId = QString::fromLatin1(l.item),
                                   .code = l.code, .quantity = l.quantity,
                                   .transDate = QDateTime::fromString(QString::fromLatin1(l.when),
                                                                      QStringLiteral("yyyy-MM-dd HH:mm")),
                                   .refNum = QString::fromLatin1(l.ref), .userId = QStringLiteral("U1"), .netCost = l.cost});
    });
    return true;
}

}  // namespace unevenfigures
