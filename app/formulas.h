#pragma once
// The arithmetic several screens share: selling prices from a cost, and the
// quantity a location should order from its consumption and stock. The
// rounding rules are part of what stored prices and shown quantities rely on,
// so every screen calls these rather than computing its own.
//
//   double price = modInventory::SellingPriceFromCost(85.50, 25, 0, true, false);  // 119.71 at 12 % VAT
//   double packs = modInventory::RoundUpToPacks(230, 24);                            // 10

#include <QDate>
#include <QString>
#include <QVariant>

namespace modInventory {

// Rounds to two decimals, an exact half to the even neighbour (106.875 gives
// 106.88, 0.125 gives 0.12). A value that reads as a half where it was typed
// (2.675) counts as one, though its double lies a hair below; a value near a
// half but not one (1000.014999) rounds as the decimal it stands for.
double Round2(double value);

// The whole part of `value` plus the first multiple of `step` not below its
// fraction: 131.30 with a step of 0.25 gives 131.50. A value already on a
// step stays (12.30 with 0.05 gives 12.30); a step of 0 or less leaves the
// value as it is.
double RoundUpToStep(double value, double step);

// The price for a cost: at a fixed-formula location cost x 1.2 x 1.6;
// elsewhere cost plus the mark-up percent, plus HospitalVAT when `addVat`.
// A step other than 0 then raises it to the step; a step of 0 keeps two
// decimals. `isFixedFormulaLocation` is the location's isXantebPrice flag.
double SellingPriceFromCost(double cost, double markupPercent, double step, bool addVat,
                            bool isFixedFormulaLocation);

// True when the location prices with the fixed list-cost formula.
bool IsXantebPriceLocation(const QString &locationID);

// The selling price at a location: SellingPriceFromCost with the location's
// fixed-formula flag (an empty location id never has it). `packing` takes no
// part; callers pass it as they always have.
double ComputeSellingPrice(double cost, short packing, double markupPercent, double step, bool addVat,
                           const QString &locationId);

// The quantity to order, in pieces: up to the floor (mode 1) or the ceiling
// (mode 2); 0 for any other mode. A negative balance counts as 0, the
// quantity in transit fully. `SSL` is accepted but takes no part.
double ComputeForOrder(double AMC, double BOH, double IT, double SSL, double LT, double SSLMonths,
                       long mode, bool IsFloor, bool IsCeiling, double ManualFloor, double ManualCeiling);

// The buffer rule of one site: Ceiling - (BOH - LT) while LT + Buffer is above
// BOH, else 0.
double ComputeForOrderByBuffer(double LT, double Buffer, double Ceiling, double BOH);

// Pieces to packs, raised to the next whole pack (toward zero for negative
// quantities); a packing of 0 counts as 1. The packing is 32-bit: a pack of
// more than 32,767 pieces is no error.
double RoundUpToPacks(double quantity, qint32 packing);

// The quantity to reorder over `months`: from the minimum stock (on hand
// below 0 counts as 0) or from the average consumption (on hand as it is);
// in packs or in pieces.
QVariant ComputeReorderQuantity(double averageConsumption, double minimumStock, double months,
                                double onHand, short packing, bool inPacks, bool useMinimumStock);

// The average monthly quantity of the item's stock-card lines with the
// movement code at the location, from `startDate` to `endDate` (whole days);
// 0 without such lines. A failing call is raised.
double GetAverageConsumption(const QString &itemId, const QString &locationId, const QDate &startDate,
                             const QDate &endDate, const QString &code);

// `count` months before `date` when `interval` is "M" (either case), the day
// lowered to the last of a shorter month; any other interval, or a count of
// 0 or less, gives the date itself. The time of day is dropped. A value that
// is no date or date-time (text, empty) raises a type-mismatch error.
QDate SubtractMonths(const QString &interval, short count, const QVariant &date);

// Whether today (ServerDate) is one of the workstation's requisition days.
bool IsPRScheduleDay();

}  // namespace modInventory
