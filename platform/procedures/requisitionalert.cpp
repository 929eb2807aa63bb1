// The procedure behind the main window's pending-requisition alert.

#include "platform/procedures/procedures.h"

using namespace inv;

// Requisitions waiting for a purchase order: not disapproved, and no order
// line that is not cancelled names them. Callers only ask whether any row
// comes back.
INV_READ_PROCEDURE(sp_Inv_CheckRIVRequests)
{
    return db.query(QStringLiteral(
        "SELECT h.RecordNumber, h.RIVNumber FROM tbInvRIVHeader h "
        "WHERE COALESCE(h.Approvedby, '') <> 'D' "
        "  AND NOT EXISTS (SELECT 1 FROM tbInvPODetails d "
        "                  WHERE d.RIVRecordNumber = h.RecordNumber AND COALESCE(d.OrderStatus, '') <> 'C') "
        "ORDER BY h.RecordNumber"));
}
