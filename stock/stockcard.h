#pragma once
// The stock card of an item at a location and the balances read from it:
// the card's lines for a period, its summary by kind of movement, the
// rewrite of the lines' balances to the running balance, the recompute of
// OnHand of a location, and the items of a location to update. Each stored
// procedure of these is a one-line adapter over the function here.
//
//   const stock::CardPeriod period{"19", "00042", from, to};
//   const stock::Statement lines = stock::stockCardLines(period, stock::CardOrder::LatestFirst);
//   grdStock->bindQuery(db, lines.sql, lines.args, inv::StatementPlan::ForEachRun, lines.shape);
//   stock::updateBalance(db, "00042", "19");    // item first, as the procedure
//   stock::recomputeBalance(db, "19");
//
// Every balance here is the one rule of the stock card,
// inv::runningBalanceSql (platform/db/stockmovement.h), or its look-ups from
// an item's last count (platform/db/cardbalances.h).

#include "platform/db/db.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace stock {

struct CardPeriod {
    QString locationId;
    QString itemId;
    QDate start;  // whole days, start to end
    QDate end;
};

enum class CardOrder { LatestFirst, EarliestFirst };

struct Statement {
    QString sql;
    inv::Args args;
    inv::RowShape shape{};  // to be given to each row as it is read, when there is one
};

// The card's lines of the period in card order (TransDate, then
// StockCardID), latest or earliest first, 15 columns: date, account,
// employee #, patient ID, patient name, ref. #, transaction description,
// quantity, clerk, In, Out, Balance (as stored), NetCost, Expiry, user. The
// description, In and Out are finished by the statement's shape.
Statement stockCardLines(const CardPeriod &period, CardOrder order);

// Rewrites the Balance of every line of the item at the location that
// differs from the running balance, in one statement and one transaction,
// after taking the item's tbInvent row; a card already right is only read.
// Returns the lines changed.
int updateBalance(inv::Db &db, const QString &itemId, const QString &locationId);

// Sets OnHand of every item kept at the location to its card's balance (0
// without lines), set-based in one transaction, the rows locked first in
// item order. Returns the rows changed.
int recomputeBalance(inv::Db &db, const QString &locationId);

// The period's totals of the item at the location, by kind of movement.
// Costs are quantity x NetCost of the lines; the adjustments are what each
// count or credit memo changed (its balance less the running balance before
// it), valued at the master's average cost; sales are the lines' Amount.
// Inpatient charges are "PH" less "PC" lines with an AccountNo, outpatient
// charges those without; cash sales "CS" less "CC".
struct SummaryTotals {
    double QtyWithdrawn = 0, CostWithdrawn = 0;
    double QtyInDept = 0, CostInDept = 0;
    double QtyInSupplier = 0, CostInSupplier = 0;
    double QtyReturned = 0, costreturned = 0;
    double QtyAdjust1 = 0, CostAdjust1 = 0;
    double QtySoldIn = 0, CostSoldIn = 0, SalesSoldIn = 0;
    double QtySoldOut = 0, CostSoldOut = 0, SalesSoldOut = 0;
    double QtySoldCash = 0, CostSoldCash = 0, SalesSoldCash = 0;
};
// The one row of the 19 columns named as the members above.
Statement stockCardSummaryStatement(const CardPeriod &period);
SummaryTotals stockCardSummary(inv::Db &db, const CardPeriod &period);

// The items kept at the location, by code: location name, item
// description, code and location id, as the balance update reads them.
struct ItemAtLocation {
    QString location;
    QString description;
    QString code;
    QString locationId;
};
Statement itemsAtLocationStatement(const QString &locationId);
QVector<ItemAtLocation> itemsAtLocation(inv::Db &db, const QString &locationId);

}  // namespace stock
