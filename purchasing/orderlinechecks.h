#pragma once
// The figures of a purchase order's header, lines and free goods, checked
// before its save writes anything, with the texts of
// platform/kit/linecells.h: every figure a number (no NaN or infinity),
// units above 0, the packing a whole number of pieces from 1 up, free-goods
// quantities not below 0. A line is named by its place in the order, from
// 1; a header figure by its name alone.
//
//   checkOrderLines(order);   // throws AppError: "Line 2: the packing must be at least 1.",
//                             // "The discount is not a number."

namespace purchasing {

struct PurchaseOrder;

void checkOrderLines(const PurchaseOrder &order);

}  // namespace purchasing
