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
