#pragma once
// The item-at-location look-up sp_Inv_SearchItem_In_Invent (item, location):
// the item's tbInvent row at the location with the master's list cost,
// packing and unit, the supplier's delivery time, the open order quantity,
// the consumption period and the last delivery, in one indexed statement.
// Site KRTA adds "Co. ListCost" and "Comp. Price", site WUNE "Interval".

#include "platform/db/db.h"

namespace products {

// The statement the procedure runs for the site `ClientName` holds now, with
// two values: the item id and the location id, as given.
const QString &searchItemInInventStatement(const inv::Db &db);

}  // namespace products
