#pragma once
// The purchase-order entry's working part over two grids of its own, laid
// out as the entry screen lays them out (the line grid's headings of an
// order or of a re-order, the free-goods grid), for driving the save and
// the listing of saved lines without the screen.
//
//   testorder::OrderEntry e(12);        // order 12 opened for editing
//   e.po.ListForOrders();
//   e.po.header.poNumber = "PO-12";  ...
//   e.po.SavePurchaseOrder();

#include "platform/kit/gridentry.h"
#include "purchasing/purchaseorderentry.h"

namespace testorder {

struct OrderEntry {
    inv::GridEntry lines;
    inv::GridEntry free;
    purchasing::PurchaseOrderEntry po{&lines, &free};
    // `record` 0: a new order; with `rePO` the back orders of order `record`.
    explicit OrderEntry(int record = 0, bool rePO = false);
};

}  // namespace testorder
