#pragma once
// The columns of the receiving entry's line grid (grdDetails), heading row 0.

namespace receiving {

namespace col {
enum : int {
    Item = 0, Name = 1, ListCost = 2, Packing = 3, Quantity = 4, TotalCost = 5, NetCost = 6, QtyOrdered = 7,
    BackOrder = 8, Expiry = 9, Lot = 10, Discount = 11, Deal1 = 12, Deal2 = 13, VAT = 14, Dropped = 20,
    Free = 21, Donation = 22, Regular = 23, PORecordNumber = 25, ADS = 26, Transfer = 27, AverageCost = 28,
    VatInclusive = 30, POSequence = 31, AddDiscount = 32, PONumber = 33, Kit = 34, Count = 35
};
}  // namespace col

}  // namespace receiving
