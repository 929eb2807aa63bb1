#pragma once
// "Purchase Order": the orders of the user's locations, coloured by status
// (U green, P red, B cyan, C yellow), from which the purchase department
// opens the entry (new, edit, re-order of back orders), prints an order and
// deletes one nothing has processed yet. The list statement follows the
// check boxes and the search box (purchasing/orderheaderlists.h); it
// reloads on activation and after a button that asked for it
// (ReloadHeaderList).

#include "app/documentlist.h"

class frmPOHeader : public DocumentList {
    Q_OBJECT
public:
    frmPOHeader();

protected:
    void Load() override;
};

namespace purchasing {

// Deletes an unprocessed order with its lines and free goods, in the
// caller's transaction. Refuses (DocumentRefused, "P.O. can not be cancelled
// because it has been processed.") when the order or any of its lines is no
// longer 'U', as read inside the transaction; an order already gone is no
// error.
void deleteUnprocessedOrder(inv::Db &db, qint32 recordNumber);

}  // namespace purchasing
