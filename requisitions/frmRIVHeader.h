#pragma once
// "Purchase Requisition": the signed-in user's requisitions, green while no
// order names them and orange once one does. New and Edit open the entry
// dialog frmRIVDetails; Print prints RIV.rpt or RIV_Short.rpt; at site WUNE
// two boxes filter by approval (approved, pending, disapproved).

#include "app/documentlist.h"

class frmRIVHeader : public DocumentList {
    Q_OBJECT
public:
    frmRIVHeader();

protected:
    void Load() override;

private:
    // The three approval states of site WUNE, after a click on either box.
    void approvalClicked(bool onApproved);
};
