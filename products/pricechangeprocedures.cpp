// Procedures of the product master's price change: the new mark-ups and
// selling prices of a product sent to its locations, and their log. A
// location whose ExcludePriceUpdate is 1 keeps its prices and logs nothing.

#include "platform/procedures/procedures.h"

using namespace inv;

namespace {

const QString PricedLocations = QStringLiteral(
    "ItemID = ? AND LocationID NOT IN (SELECT LocationID FROM tbInvLocation WHERE ExcludePriceUpdate = 1)");

}  // namespace

// item, out-patient and in-patient mark-up, packing, out-patient and
// in-patient price, average cost, time of the change, user: one log row
// (source 'M') per location the price change reaches, with its old prices.
// Runs before the change.
INV_PROCEDURE(Inv_PriceChangeFromMaster_SaveChange)
{
    const QString item = args.text(0);
    const Row master = db.queryRow(QStringLiteral("SELECT ListCost FROM tbInvMaster WHERE ItemID = ?"), {item});
    const QVariant listCost = master.columnCount() ? master.value(QStringLiteral("ListCost")) : QVariant();
    const Rows locations = db.query(
        QStringLiteral("SELECT LocationID, SellingPriceIn, SellingPriceOut FROM tbInvent WHERE ") + PricedLocations, {item});
    for (const Row &location : locations)
        db.exec(QStringLiteral("INSERT INTO tbInvChangePrice (ChangeDate, UserID, Source, PriceKind, LocationID, ItemID, "
                               "ListCost, Packing, AverageCost, MarkupIn, MarkupOut, OldPriceIn, NewPriceIn, OldPriceOut, "
                               "NewPriceOut) VALUES (?, ?, 'M', 'B', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {args.dateTime(7), args.text(8), location.text(QStringLiteral("LocationID")), item, listCost,
                 qRound64(args.number(3)), roundToScale(args.number(6), MoneyScale), roundToScale(args.number(2), PctScale),
                 roundToScale(args.number(1), PctScale), location.number(QStringLiteral("SellingPriceIn")),
                 roundToScale(args.number(5), MoneyScale), location.number(QStringLiteral("SellingPriceOut")),
                 roundToScale(args.number(4), MoneyScale)});
    return {};
}

// item, out-patient and in-patient mark-up, packing, out-patient and
// in-patient price, average cost: the mark-ups and prices of the item at
// every location that takes price updates.
INV_PROCEDURE(Inv_PriceChangeFromMaster)
{
    db.exec(QStringLiteral("UPDATE tbInvent SET Markup_Out = ?, Markup_In = ?, SellingPriceOut = ?, SellingPriceIn = ? "
                           "WHERE ") + PricedLocations,
            {roundToScale(args.number(1), PctScale), roundToScale(args.number(2), PctScale),
             roundToScale(args.number(4), MoneyScale), roundToScale(args.number(5), MoneyScale), args.text(0)});
    return {};
}
