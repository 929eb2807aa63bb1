#include "common/orderentry.h"

#include "purchasing/pocolumns.h"

namespace testorder {

OrderEntry::OrderEntry(int record, bool rePO)
{
    po.RecordNumber = record;
    po.RePO = rePO;
    lines.setFormatString(purchasing::PurchaseOrderEntry::lineFormatString(rePO));
    lines.setCols(purchasing::line::Count);
    lines.setRows(2);
    po.InitializeFreeGrid();
}

}  // namespace testorder
