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
    const Row master = db.queryRow(QStringLiteral("SELECT ListCost FROM tbInvMaster WHERE ItemID = ?"), {c.itemId});
    const QVariant listCost = master.columnCount() ? master.value(QStringLiteral("ListCost")) : QVariant();
    const Rows locations = db.query(
        QStringLiteral("SELECT LocationID, SellingPriceIn, SellingPriceOut FROM tbInvent WHERE ") + PricedLocations, {c.itemId});
    for (const Row &location : locations)
        db.exec(QStringLiteral("INSERT INTO tbInvChangePrice (ChangeDate, UserID, Source, PriceKind, LocationID, ItemID, "
                               "ListCost, Packing, AverageCost, MarkupIn, MarkupOut, OldPriceIn, NewPriceIn, OldPriceOut, "
                               "NewPriceOut) VALUES (?, ?, 'M', 'B', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {at, userId, location.text(QStringLiteral("LocationID")), c.itemId, listCost, qRound64(c.packing),
                 roundToScale(c.averageCost, MoneyScale), roundToScale(c.markupIn, PctScale),
                 roundToScale(c.markupOut, PctScale), location.number(QStringLiteral("SellingPriceIn")),
                 roundToScale(c.priceIn, MoneyScale), location.number(QStringLiteral("SellingPriceOut")),
                 roundToScale(c.priceOut, MoneyScale)});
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
