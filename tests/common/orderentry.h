#pragma once
// The purchase-order entry's working part over two grids of its own, laid
// out as the entry screen lays them out (the line grid's headings of an
// order or of a re-order, the free-goods grid), for driving the save and
// the listing of saved lines without the screen.
//
//   testorder::OrderEntry e(12);        // order 12 opened for editing
//   e.po.ListForOrders();
//   e.po.header.poNumber = "PO-12";  ...
//   const purchasing::SavedOrder saved = e.save();

#include "platform/kit/gridentry.h"
#include "purchasing/purchaseorderentry.h"

namespace testorder {

struct OrderEntry {
    inv::GridEntry lines;
    inv::GridEntry free;
    purchasing::PurchaseOrderEntry po{&lines, &free};
    // `record` 0: a new order; with `rePO` the back orders of order `record`.
    explicit OrderEntry(int record = 0, bool rePO = false);
    // Saves as the entry screen's "&Save Entries" does once its checks have
    // passed: the order collected from the grids and the header values,
    // written by purchasing::savePurchaseOrder in one transaction, then the
    // print question. The saved order; none (record 0), with the refusal's
    // text in `refusal`, when the order was refused and nothing kept.
    purchasing::SavedOrder save(QString *refusal = nullptr);
};

}  // namespace testorder
