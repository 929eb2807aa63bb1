#pragma once
// The receiving entry's line grid (grdDetails, heading row 0): its 35
// columns as one table mapping each to a field of receiving::ReceiptLine,
// with the headings, widths and formats the screen shows. The grid holds
// numbers, dates and marks (bools), never their texts:
//
//   receiving::receiptColumns().applyTo(*grdDetails);
//   receiving::receiptColumns().append(*grdDetails, line);
//   const ReceiptLine back = receiving::receiptLineAt(*grdDetails, row, correction);   // rrlines.h
//
// The columns code addresses are named in receiving::col. Columns with no
// field (the item's markups and selling prices when the line was written,
// its list cost before) are shown only; the entry sets them itself.

#include "platform/kit/columntable.h"
#include "receiving/receipt.h"

namespace receiving {

namespace col {
enum : int {
    Item = 0, Name = 1, ListCost = 2, Packing = 3, Quantity = 4, TotalCost = 5, NetCost = 6, QtyOrdered = 7,
    BackOrder = 8, Expiry = 9, Lot = 10, Discount = 11, Deal1 = 12, Deal2 = 13, VAT = 14, MarkupIn = 15,
    MarkupOut = 16, PriceIn = 17, PriceOut = 18, OldListCost = 19, Dropped = 20, Free = 21, Donation = 22,
    Regular = 23, PORecordNumber = 25, ADS = 26, Transfer = 27, AverageCost = 28, VatInclusive = 30,
    POSequence = 31, AddDiscount = 32, PONumber = 33, Kit = 34, Count = 35
};
}  // namespace col

// The table of the 35 columns. A number cell holding text (typed into the
// grid by other code) reads as NaN, which the save refuses naming the line
// and column; a blank list cost or packing too, a blank quantity or cost
// as receiptLineAt says, any other blank figure as 0.
const inv::ColumnTable<ReceiptLine> &receiptColumns();

}  // namespace receiving
