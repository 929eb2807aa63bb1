#pragma once
// The batch update of patient selling prices: the proposals the database
// computes for items received since their last price update, the list of one
// location's proposals, and the posting of a user's marks.
//
// A receipt's posting sets an item's price statuses to 'N' at its location;
// sp_Inv_ComputeSellingPrice proposes a price (tbInvPriceProposal) for every
// row whose status is 'N', in a few statements over whole sets of rows, by
// the rule and the rounding of ComputeSellingPrice (app/formulas.h); the
// screen computes its own location only. The marks are per user: posting
// replaces, logs and applies only the signed-in user's rows of
// tbInvUpdatePrice, so two workstations never apply each other's marks. An
// applied ("Y") or dropped ("D") line clears the row's price status, so it
// is not proposed again until the next receipt.
//
//   inv::callProcedure(db, "sp_Inv_ComputeSellingPrice", {"20"});
//   const auto [sql, args] = products::priceProposalList(db, products::PriceKind::In, "20");
//   grdItems->bindQuery(db, sql, args);
//   products::postPriceMarks(db, "U1", products::PriceKind::In, {{"20", "00001", "Y"}, {"20", "00002", "D"}});

#include "platform/db/db.h"

#include <QVector>

namespace products {

enum class PriceKind { In, Out };

// "OUT", exactly, is the out-patient kind; any other text the in-patient one.
PriceKind priceKindOf(const QString &updateInOut);

struct PriceListQuery {
    QString sql;
    inv::Args args;
};

// The location's proposals of one kind, 15 columns by position: mark ("Y"),
// code, name and description, list cost, packing, average cost, mark-up, old
// price, new price, current out-patient price, location name, location id,
// exclusion state ("1" excluded and no mark-up, "2" excluded, "3" no mark-up,
// "0" neither), VAT figure (above 0 for an item priced with VAT) and the
// supply-formula flag ("Y"/"N"). Ordered by name, description and code.
PriceListQuery priceProposalList(const inv::Db &db, PriceKind kind, const QString &locationId);

// One marked line of the list: "Y" apply the proposal, "D" drop it.
struct PriceMark {
    QString LocationID, ItemID, Mark;
};

// Replaces the user's rows of tbInvUpdatePrice by the marks "Y" and "D"
// (others are left out), logs the "Y" rows (source 'B', before their prices
// change) and applies them, all in one transaction: it all happens or
// nothing does. Raises AppError on a failure. (The registry keeps the log
// and the apply of each kind by their old names,
// sp_inv_InsertTotbIUnvChangePrice_IN/_OUT and sp_Inv_UpdatePriceIntbInvent_IN/_OUT.)
void postPriceMarks(inv::Db &db, const QString &userId, PriceKind kind, const QVector<PriceMark> &marks);

}  // namespace products
