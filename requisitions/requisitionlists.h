#pragma once
// The requisition list's statements: which list procedure a reload runs,
// with which arguments, and the SQL behind each procedure, so the list
// window reads its rows straight from the statement (50,000 rows show at
// once) while the procedures return the same rows by name.
//
//   const RequisitionListCall call = chooseRequisitionList(state, isWune, userId);
//   // {"sp_Inv_ListRIVHeaderUnProcessed_SearchRIV", {"U1", "2027", ""}}
//   db.query(requisitionListSql(call.procedure), requisitionListArgs(call));
//
// RIVStatus (the list's colour) is 'B' when an order line that is not
// cancelled names the requisition (RIVRecordNumber), else 'A'. A
// requisition is complete when none of its lines is unordered
// (requisitions/orderedlines.h); "unprocessed" means not complete.

#include "app/documentlist.h"

#include <QStringList>

namespace requisitions {

struct RequisitionListCall {
    QString procedure;
    QStringList args;   // every argument as the procedure takes it
};

// The procedure of a reload: a search (the search box's Enter with text),
// else "CLEAR Complete" (chkClear) for all or the unprocessed ones, and at
// site WUNE the approval boxes (chkApproved, chkApprovalPending). The
// search box's Enter with no text lists all.
RequisitionListCall chooseRequisitionList(const ListState &state, bool wune, const QString &userId);

// The eleven columns of a list procedure, in order; false for a name that
// is not one of them.
bool isRequisitionList(const QString &procedure);
QString requisitionListSql(const QString &procedure);
// The values the SQL binds: the user and, for a search, a pattern of the RIV
// numbers holding the text as typed, letter case aside (the third argument
// at WUNE is always '' and filters nothing).
inv::Args requisitionListArgs(const RequisitionListCall &call);

}  // namespace requisitions
