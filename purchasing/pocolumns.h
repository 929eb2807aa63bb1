#pragma once
// The columns of the purchase-order entry's two grids, by number: the line
// grid geList (33 columns) and the free-goods grid geFree (5). Every reader
// and writer of an order's lines names them here.

namespace purchasing {

namespace line {
constexpr int Marker = 0;          // "+" for a line added on the screen
constexpr int RIV = 1;             // requisition number
constexpr int Code = 2;            // ItemID
constexpr int Name = 3;            // item name and description
constexpr int AvgCons = 4;
constexpr int MinStock = 5;
constexpr int OnHand = 6;
constexpr int UOM = 7;
constexpr int ForOrder = 8;        // Units x Packing
constexpr int Packing = 9;
constexpr int Units = 10;          // "B.O." on a re-order
constexpr int Cost = 11;
constexpr int Total = 12;          // Units x Cost, no thousands separators
constexpr int Discount = 13;       // per cent
constexpr int NetTotal = 14;
constexpr int Free = 15;
constexpr int Mark = 16;           // "*" when chosen
constexpr int DeliveryTime = 17;
constexpr int StartDate = 18;
constexpr int EndDate = 19;
constexpr int MinOrAvg = 20;       // "*" when ordered from the minimum stock
constexpr int New = 21;            // "N" for a line read from a saved order
constexpr int BackOrder = 22;      // "Qty" on a re-order
constexpr int Sequence = 23;       // "Percent": holds the saved line's own SequenceNumber (hidden)
constexpr int POQty = 24;
constexpr int PONumber = 25;
constexpr int GLCode = 26;
constexpr int UOMID = 27;
constexpr int RIVRecord = 28;      // requisition record number
constexpr int OrigItemID = 29;     // item first requested
constexpr int VAT = 30;            // "Y" for a VAT-inclusive line
constexpr int RIVSequence = 31;    // the requisition line's sequence number
constexpr int AddDiscount = 32;
constexpr int Count = 33;
}  // namespace line

namespace freegoods {
constexpr int Code = 0;
constexpr int Description = 1;
constexpr int Quantity = 2;
constexpr int UnitCost = 3;
constexpr int TotalCost = 4;
constexpr int Count = 5;
}  // namespace freegoods

}  // namespace purchasing
