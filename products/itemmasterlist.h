#pragma once
// The product master's listing statement, as the procedures sp_Inv_ItemMaster
// and sp_Inv_ItemMaster_withTavrosa run it; the product screen binds it to
// its grid itself (ListGrid::bindQuery), so the first rows show before the
// rest are read.
//   const auto q = products::itemMasterListQuery(false, false, false, "AMOX");
//   grdListing->bindQuery(db, q.sql, q.args, inv::StatementPlan::ForEachRun, {}, q.order);

#include "platform/db/db.h"

namespace products {

struct ItemMasterListQuery {
    QString sql;
    inv::Args args;
    // Each product once, and both sorts end with its code.
    inv::RowOrder order = inv::RowOrder::Unique;
};

// Active (or with `inactive` the inactive) products whose name begins with
// `search` (letter case aside) or whose code is `search`; by code or by name
// and description; with `partnerOnly` the partner institution's only.
ItemMasterListQuery itemMasterListQuery(bool inactive, bool byCode, bool partnerOnly, const QString &search);

}  // namespace products
