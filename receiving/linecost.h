#pragma once
// The figures of one receiving line, as numbers: what a pack costs after
// its discount and VAT, the packs paid for (a deal of deal1 + deal2 gives
// deal2 of every deal1 + deal2 packs free), the line's total less its fixed
// discount, and the net cost of one piece; and the parts of that total the
// ledgers print: the paid packs at list cost, the discounts, the VAT. The
// entry shows them in its boxes (rrlines.h formats them); an order line's
// own amounts are purchasing's rule, in purchasing/, and take the same
// discount, VAT and deal.
//
//   const receiving::LineFigures f = receiving::lineCost({.listCost = 100, .quantity = 22, .packing = 10,
//                                                          .discount = 5, .vat = 12, .deal1 = 10, .deal2 = 1});
//   f.total;   // 2011.0 (after the fixed discount)
//   f.net;     // one piece, before the fixed discount
//
// The ledgers' parts of a stored line (tbInvRRDetails d) inside SQL, the
// same rule on the stored columns; templates name them as {lineGross(d)},
// {lineDiscount(d)} and {lineVat(d)}:
//
//   "SELECT SUM(" + receiving::lineVatSql("d") + ") FROM tbInvRRDetails d ..."
//
// A correction's line holds its packs negative: the deal's free packs are
// counted on the packs' size and take their sign, so a correction reverses
// exactly what its receipt counted.

#include <QString>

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
    double gross = 0;      // the paid packs at list cost
    double discountAmount = 0;  // the percent discount of the gross and the fixed discount
    double vatAmount = 0;  // the VAT on the gross less its percent discount
};

LineFigures lineCost(const LineCostInput &in);

// The stored line `line`'s gross, discount amount and VAT amount as SQL
// expressions (Null columns count 0; VatInclusive 'Y' has no VAT).
QString lineGrossSql(const QString &line);
QString lineDiscountSql(const QString &line);
QString lineVatSql(const QString &line);

}  // namespace receiving
