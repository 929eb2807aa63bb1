/*
 * Sets up the purchase-order entry over its own grids and saves what they hold. The constructor
 * lays out the line grid before any row is written; save() collects the order, writes it and then
 * asks about printing.
 */
#include "common/orderentry.h"

#include "app/modInventory.h"
#include "platform/db/transaction.h"
#include "purchasing/pocolumns.h"

namespace testorder {

OrderEntry::OrderEntry(int record, bool rePO)
{
    po.RecordNumber = record;
    po.RePO = rePO;
    lines.setFormatString(purchasing::PurchaseOrderEntry::lineFormatString(rePO));
    lines.setCols(purchasing::line::Count);
    // The heading row and one empty line, which callers fill first.
    lines.setRows(2);
    po.InitializeFreeGrid();
}

purchasing::SavedOrder OrderEntry::save(QString *refusal)
{
    try {
        purchasing::PurchaseOrder order = po.collectOrder();
        inv::Db &db = modInventory::Conn();
        inv::runInTransaction(db, [&] { purchasing::savePurchaseOrder(db, order); });
        // Asked after the transaction, so no box waits while it is open.
        purchasing::PurchaseOrderEntry::offerPrint(order.saved.recordNumber, po.header.printShort);
        return order.saved;
    } catch (const inv::AppError &e) {
        // Only AppError becomes a refusal; other exceptions reach the caller.
        if (refusal)
            *refusal = e.description();
        return {};
    }
}

}  // namespace testorder
