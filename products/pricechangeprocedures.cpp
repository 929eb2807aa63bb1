// The product master's price change sent to the locations (productsave.h),
// and the registry's adapters that still give it by its old names.

#include "platform/procedures/procedures.h"
#include "products/productsave.h"

using namespace inv;

namespace products {

namespace {

const QString PricedLocations = QStringLiteral(
    "ItemID = ? AND LocationID NOT IN (SELECT LocationID FROM tbInvLocation WHERE ExcludePriceUpdate = 1)");

}  // namespace

void logMasterPriceChange(Db &db, const MasterPriceChange &c, const QDateTime &at, const QString &userId)
{
    // One statement for every location: each row's old prices are read where
    // they lie, the product's list cost beside them.
    db.exec(QStringLiteral("INSERT INTO tbInvChangePrice (ChangeDate, UserID, Source, PriceKind, LocationID, ItemID, "
                           "ListCost, Packing, AverageCost, MarkupIn, MarkupOut, OldPriceIn, NewPriceIn, OldPriceOut, "
                           "NewPriceOut) SELECT ?, ?, 'M', 'B', LocationID, ?, (SELECT ListCost FROM tbInvMaster WHERE ItemID = ?), "
                           "?, ?, ?, ?, SellingPriceIn, ?, SellingPriceOut, ? FROM tbInvent WHERE ") + PricedLocations,
            {at, userId, c.itemId, c.itemId, qRound64(c.packing), roundToScale(c.averageCost, MoneyScale),
             roundToScale(c.markupIn, PctScale), roundToScale(c.markupOut, PctScale), roundToScale(c.priceIn, MoneyScale),
             roundToScale(c.priceOut, MoneyScale), c.itemId});
}

void applyMasterPriceChange(Db &db, const MasterPriceChange &c)
{
    db.exec(QStringLiteral("UPDATE tbInvent SET Markup_Out = ?, Markup_In = ?, SellingPriceOut = ?, SellingPriceIn = ? "
                           "WHERE ") + PricedLocations,
            {roundToScale(c.markupOut, PctScale), roundToScale(c.markupIn, PctScale), roundToScale(c.priceOut, MoneyScale),
             roundToScale(c.priceIn, MoneyScale), c.itemId});
}

}  // namespace products

// ---- The registry's names ---------------------------------------------------

namespace {

// (item, out-patient and in-patient mark-up, packing, out-patient and
// in-patient price, average cost, ...)
products::MasterPriceChange changeOf(const ProcArgs &args)
{
    return {args.text(0), args.number(1), args.number(2), args.number(3), args.number(4), args.number(5), args.number(6)};
}

}  // namespace

// (the change, time of the change, user)
INV_PROCEDURE(Inv_PriceChangeFromMaster_SaveChange)
{
    products::logMasterPriceChange(db, changeOf(args), args.dateTime(7), args.text(8));
    return {};
}

// (the change)
INV_PROCEDURE(Inv_PriceChangeFromMaster) { products::applyMasterPriceChange(db, changeOf(args)); return {}; }
