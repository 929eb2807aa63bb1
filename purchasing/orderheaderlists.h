#pragma once
// The purchase-order list's statements: which list procedure a reload runs,
// with which arguments, and the SQL behind each procedure, so the list
// window reads its rows straight from the statement (50,000 orders show at
// once) while the procedures return the same rows by name.
//
//   const OrderListCall call = chooseOrderList(state, userId);
//   // {"sp_Inv_ListPOHeaderUnProcessed_BySupplier", {"U1"}}
//   db.query(orderListSql(db, call.procedure), orderListArgs(call));
//
// Every list holds the orders of the user's locations (tbInvUserLocation);
// "unprocessed" is status 'U' or 'B'; the re-order list holds the orders
// with a back-ordered line no re-order has taken over yet (RePONumber
// empty); a search matches its text anywhere in the PO number. "_ByPO" lists
// order by PO number, "_BySupplier" by supplier name, the others by order
// date, newest first.

#include "app/documentlist.h"

#include <QStringList>

namespace purchasing {

struct OrderListCall {
    QString procedure;
    QStringList args;   // every argument as the procedure takes it
};

// The procedure of a listing, from the check boxes chkRePO, chkClear,
// chkSort ("By PO #") and chkSupplier and the search box. The search box's
// Enter with text searches (all or unprocessed by chkClear, whatever
// chkRePO says); any other listing runs re-order, unprocessed or all, where
// "By PO #" comes before "By Supplier", counts in the unprocessed list only
// while the search box holds text, and the re-order list takes neither.
OrderListCall chooseOrderList(const ListState &state, const QString &userId);

bool isOrderList(const QString &procedure);
// The procedure's ten fields: RecordNumber, "Purchasing Dept.", Supplier,
// "P.O. #", "Trans. Date", "Total Cost", SupplierID, "R.I.V #", Remarks,
// Status. For the window (`withMarkers`) a blank column comes before them
// and another after, the grid's columns 0 and 11.
QString orderListSql(const inv::Db &db, const QString &procedure, bool withMarkers = false);
// The values the SQL binds: the user and, for a search, the pattern.
inv::Args orderListArgs(const OrderListCall &call);

}  // namespace purchasing
