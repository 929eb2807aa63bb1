#pragma once
// The figures of one receiving line, as numbers: what a pack costs after
// its discount and VAT, the packs paid for (a deal of deal1 + deal2 gives
// deal2 of every deal1 + deal2 packs free), the line's total less its fixed
// discount, and the net cost of one piece. The entry shows them in its
// boxes (rrlines.h formats them); an order line's own amounts are
// purchasing's rule, in purchasing/, and take the same discount, VAT and
// deal.
//
//   const receiving::LineFigures f = receiving::lineCost({.listCost = 100, .quantity = 22, .packing = 10,
//                                                          .discount = 5, .vat = 12, .deal1 = 10, .deal2 = 1});
//   f.total;   // 2011.0 (after the fixed discount)
//   f.net;     // one piece, before the fixed discount

namespace receiving {

struct LineCostInput {
    double listCost = 0;  // a pack
    double quantity = 0;  // packs received
    double packing = 1;   // pieces a pack: 0 or less counts as 1
    double discount = 0;  // percent
    double addDiscount = 0;  // a fixed amount off the line
    double vat = 0;       // percent; none when the list cost includes it
    double deal1 = 0, deal2 = 0;
    bool vatInclusive = false;
};

struct LineFigures {
    double unitCost = 0;   // a pack after the discount and VAT
    double paidPacks = 0;  // the quantity less the deal's free packs
    double total = 0;      // unitCost x paidPacks, less the fixed discount
    double net = 0;        // one piece: unitCost x paidPacks over the pieces received
};

LineFigures lineCost(const LineCostInput &in);

}  // namespace receiving
