#pragma once
// What the receiving entry shows while a line is typed and checks before a
// save, over the entry boxes' texts and the line grid (a ListGrid of the
// columns of receiptcolumns.h, heading row 0, holding numbers, dates and
// marks).
//
//   const LineCost c = receiving::ComputeLineCost({.listCost = "100", .quantity = "22", ...});
//   txtTotalCost->setText(c.totalCost);   // "2011.00000"
//
// Lines dropped on the screen (marked in col::Dropped) count as entries for
// TheresEntry and in the line counter only.

#include "platform/db/db.h"
#include "receiving/receipt.h"
#include "receiving/receiptcolumns.h"
#include "receiving/receiptload.h"

namespace receiving {

// The line's boxes as typed: a box that is not a number counts as 0 (the
// packing as 1).
struct LineCostTexts {
    QString listCost, quantity, packing, discount, addDiscount, vat, deal1, deal2;
    bool vatInclusive = false;
    bool tenDecimals = false;  // the total in ten decimals (SiteProfile::receivingCostsInTenDecimals)
};

struct LineCost {
    QString totalCost;  // txtTotalCost
    QString netCost;    // txtNetCost, the cost of one piece
};

// The line's figures (linecost.h) as its boxes show them.
LineCost ComputeLineCost(const LineCostTexts &in);

// Grid row `row` read through the column table, for the save to check and
// store. The costs, packing and quantity must be given (a correction's
// quantity and costs may be blank: 0); a blank figure elsewhere is 0, and a
// cell that is not a number is NaN, which the save refuses naming the line
// and column. An expiry held as a text that is not a date is refused here
// (AppError) with the save's text.
ReceiptLine receiptLineAt(const inv::ListGrid &grid, int row, bool correction);

// A line of a saved report (receiptload.h) appended to the grid, with the
// item's markups, selling prices and list cost it shows.
int appendSavedLine(inv::ListGrid &grid, const ReceiptLine &line, const ItemPrices &prices);

// The net cost of one piece of an order line: its price after the discount,
// VAT and fixed discount, over the paid quantity (the deal's free pieces
// cost nothing) and the packing; a packing of 0 or less counts as 1, as in
// ComputeLineCost. Rounded to "##########0.00###" ("...0.00########" in ten decimals).
double ComputeNetCostPerPiece(double unitCost, double quantity, double packing, double discount, double addDiscount,
                              double deal1, double deal2, double vat, bool tenDecimals = false);

// A loaded order line's net cost: total / quantity / packing (0 for no
// quantity; packing as in ComputeLineCost), rounded as ComputeLineCost
// shows the net cost.
double NetCostOfTotal(double total, double quantity, double packing);

// The grand total's format: the kept lines' total costs summed (LineEntry).
inline const inv::CellFormat GrandTotalFormat = inv::CellFormat::number(5, true);   // "###,###,##0.00000"
// "3/12": the current row of the line rows.
QString ShowLineCounter(const inv::ListGrid &grid);

struct POQuantities {
    QString ordered, posted, pending;  // lblQtyOrdered, lblStockQty, lblQtyPending
};
// The ordered quantity of the item on the order for this report, the
// quantity already received on it and what is still pending. `ordered` is
// the label's text, kept when the order does not hold the item.
POQuantities GetPOQuantities(inv::Db &db, qint32 recordNumber, const QString &poNumber, const QString &item,
                             const QString &locationId, qint64 sequence, const QString &ordered, bool bySequence = false);

// Whether the grid holds any line, dropped ones included.
bool TheresEntry(const inv::ListGrid &grid);
// The row of the first kept line whose item needs a lot and lacks its
// expiry date or lot number (message shown, "MESSAGE"), 0 when none.
int CheckLotAndExpiry(inv::Db &db, const inv::ListGrid &grid);
// Whether a kept row other than the current one holds `value` in `column`
// (the entry's repeat rule: the same order line listed twice).
bool IsDuplicateLine(const inv::ListGrid &grid, const QVariant &value, int column);

}  // namespace receiving
