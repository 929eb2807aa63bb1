#include "receiving/linecost.h"

#include "platform/quantity.h"

#include <cmath>

namespace receiving {

LineFigures lineCost(const LineCostInput &in)
{
    LineFigures f;
    const double vat = in.vatInclusive ? 0 : in.vat;
    f.unitCost = in.listCost * (1 - in.discount / 100);
    f.unitCost += vat / 100 * f.unitCost;
    f.paidPacks = in.quantity;
    if (in.deal2 != 0)
        f.paidPacks = in.deal1 + in.deal2 > 0 ? in.quantity - std::floor(in.quantity / (in.deal1 + in.deal2)) * in.deal2 : 0;
    const double paid = f.unitCost * f.paidPacks;
    f.net = f.paidPacks != 0 ? paid / in.quantity / inv::pieces(1, in.packing) : paid;
    f.total = paid - in.addDiscount;
    return f;
}

}  // namespace receiving
