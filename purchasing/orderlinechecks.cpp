/*
 * Passes the figures of a purchase order to inv::LineCells, first the header, then the lines, then
 * the free goods. The order is only read, and the first figure that breaks its rule ends the check
 * with an exception.
 */
#include "purchasing/orderlinechecks.h"

#include "platform/kit/linecells.h"
#include "purchasing/purchaseorder.h"

namespace purchasing {

void checkOrderLines(const PurchaseOrder &order)
{
    using inv::Least;
    const inv::LineCells header(QStringLiteral("SavePurchaseOrder"), 0);
    header.number(order.discount, "discount");
    header.number(order.fixedDiscount, "fixed discount");
    header.number(order.totalCost, "total cost");
    for (int i = 0; i < order.lines.size(); ++i) {
        const OrderLine &l = order.lines[i];
        const inv::LineCells line(QStringLiteral("SavePurchaseOrder"), i + 1);
        line.number(l.units, "number of units", Least::AboveZero);
        line.whole(l.packing, "packing", Least::AtLeastOne);
        // These need only be real numbers; zero and negative values pass.
        const std::pair<double, const char *> numbers[] = {
            {l.cost, "cost"}, {l.total, "total"}, {l.discount, "discount"}, {l.net, "net total"},
            {l.free, "free quantity"}, {l.addDiscount, "additional discount"}, {l.avgCons, "average consumption"},
            {l.minStock, "minimum stock"}, {l.onHand, "on hand"}, {l.deliveryTime, "delivery time"}};
        for (const auto &[value, name] : numbers)
            line.number(value, name);
    }
    // Free goods are counted from 1 again, separately from the order lines.
    for (int i = 0; i < order.freeGoods.size(); ++i) {
        const inv::LineCells line(QStringLiteral("SavePurchaseOrder"), i + 1);
        line.number(order.freeGoods[i].quantity, "free goods quantity", Least::NotNegative);
        line.number(order.freeGoods[i].totalCost, "free goods total cost");
    }
}

}  // namespace purchasing
