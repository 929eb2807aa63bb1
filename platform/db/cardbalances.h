#pragma once
// The stock card's balances read item by item from the card's index, by the
// balance rule of platform/db/stockmovement.h (runningBalanceSql): a line
// that records a balance (a count, a credit memo) sets it, every later line
// adds its balance quantity. So an item's balance needs only its lines from
// the last one recording a balance: each look-up reads the item's card
// backward to that line, then forward to its end, never the whole card.
//
//   db.exec("UPDATE tbInvent SET OnHand = K.Balance FROM " + locationCardBalancesSql() + " K WHERE ...", {loc, ...});
//
// The codes that record a balance are compared as (SummaryCode || ''), so
// that SQLite walks the item's card index (location, item, date) rather
// than the index that starts with the code, whether or not the planner has
// statistics: the look-up stops at the item's last count.

#include "platform/db/db.h"

#include <QString>

namespace inv {

// The card balance of every item kept at a location (tbInvent rows), 0 for
// one without lines: a derived table (ItemID, Balance), in parentheses,
// binding the location once. Equal to cardBalance for each item.
QString locationCardBalancesSql();

// What the counts and credit memos of an item dated in a stretch (from, to)
// changed: each one's balance less the running balance before it, summed.
// Read with a pass over the stretch's lines that the caller makes anyway
// (the summary's): the sum telescopes to the last one's balance (N), less
// the balance recorded last before the stretch (Z, 0 without one), the
// balance quantities of the lines between Z and the stretch's start, and
// those of the stretch before N. So besides the caller's pass only the lines
// before the stretch back to Z and those of the stretch after N are read.
//
// balanceChangesJoinsSql(): the joins giving N and Z, to put after the FROM
// of the caller's one-row statement, binding location, item, from, to,
// location, item, from, location, item, from.
// balanceChangesGivenSql(periodSum): the change (0 without N), an SQL value
// over those joins and `periodSum`, the SQL sum of balanceQuantitySql over
// the stretch's lines; binding from, to.
//   "SELECT " + balanceChangesGivenSql("P.Signed") + " AS Changed FROM (SELECT SUM(...) AS Signed ...) P"
//       + balanceChangesJoinsSql()
QString balanceChangesJoinsSql();
QString balanceChangesGivenSql(const QString &periodSum);

// Each item's movement at one location over a period, by the balance rule: a
// derived table (ItemID, BalanceBefore, BalanceEnd, LinesInPeriod,
// CountChanges, and for each movement code that adds or takes a quantity
// Period<code>, e.g. PeriodWD: the change of the balance its lines of the
// period made, negative for those that take out) of the items with lines
// dated before `next`. The period runs from `start` to the moment before
// `next`; BalanceBefore is the balance just before `start`, BalanceEnd the
// one just before `next`, CountChanges what the counts and credit memos of
// the period changed. `location`, `start` and `next` are SQL values (a
// report's parameter fields), each written once, `start` first. Each
// engine gets its least plan for the same rows: SQLite numbers the runs in
// one window over the location's lines in index order and sums each run,
// where PostgreSQL would hash and sort the runs; PostgreSQL takes each
// line's running balance and its change over the same order.
//   "LEFT JOIN " + cardMovementsSql(db.engine(), "?", "?", "?") + " F ON F.ItemID = i.ItemID", {start, loc, next}
QString cardMovementsSql(Engine engine, const QString &location, const QString &start, const QString &next);

}  // namespace inv
