#pragma once
// The cells of a purchase order's lines and free goods, checked before its
// save writes anything (platform/kit/linecells.h): every number a number
// (no "12abc", "NaN" or "1,234.5"), units above 0, free-goods quantities
// not below 0 (an empty one is 0), the packing a whole number of pieces from
// 1 up.
//
//   checkOrderLines(geList, geFree, [&](int row) { return isOrderLine(row); });   // throws AppError

#include <functional>

namespace inv { class GridEntry; }

namespace purchasing {

// Throws AppError naming the line and the column of the first cell that
// its column cannot hold. `isOrderLine` tells the rows of `lines` the save
// writes; free-goods rows without a description are not written.
void checkOrderLines(const inv::GridEntry *lines, const inv::GridEntry *freeGoods, const std::function<bool(int)> &isOrderLine);

}  // namespace purchasing
