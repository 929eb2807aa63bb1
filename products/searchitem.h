#pragma once
// The item-at-location look-up sp_Inv_SearchItem_In_Invent (item, location):
// the item's tbInvent row at the location with the master's list cost,
// packing and unit, the supplier's delivery time, the open order quantity,
// the consumption period and the last delivery, in one indexed statement.
// Site KRTA adds "Co. ListCost" and "Comp. Price", site WUNE "Interval".

#include "platform/db/db.h"

#include <QDate>

namespace products {

// The site variants of the look-up and the for-order figures, and the one
// the site profile selects (SiteProfile::stockFigures).
enum class Site { Other, KRTA, WUNE };
Site currentSite();

// The definitions the for-order figures share with the look-up, as SQL over
// a tbInvent row aliased `e`: the pieces still to come on the location's open
// order lines, the consumption period, and the latest receipt (a join that
// names its row `l`; an empty `location` takes any location's receipt; and the two columns "Last DDate" and "Last Qty" read
// from it).
QString onOrderSql(const QString &e);
// The same as parts, for a set-based sum over order lines aliased `p`: the
// pieces a line still brings, and whether it is open (new, held by a saved
// receiving report, or a back order no re-order took over).
QString openOrderPiecesSql(const QString &p);
QString isOpenOrderLineSql(const QString &p);
QString periodStartSql(inv::Engine engine, const QString &e);
QString periodEndSql(inv::Engine engine, const QString &e);
QString lastReceiptJoin(const QString &l, const QString &item, const QString &location);
QString lastReceiptColumns(inv::Engine engine, const QString &l);
// Whole days from the latest receipt `l` to today (Null without one).
QString daysSinceReceiptSql(inv::Engine engine, const QString &l);

// An item's consumption period at a location (first and last day): the one
// on its record there, else the six whole months before this one. `kept`
// tells whether the location keeps the item at all.
struct ConsumptionPeriod {
    QDate start, end;
    bool kept = false;
};
ConsumptionPeriod consumptionPeriod(inv::Db &db, const QString &itemId, const QString &locationId);

// The statement the procedure runs for the site this program runs at, with
// two values: the item id and the location id, as given.
const QString &searchItemInInventStatement(const inv::Db &db);

// The look-up's row of the pair as clsItem reads it, thousands of times a
// screen: the statement kept prepared on the connection, its one row's
// values in the statement's column order (dates and date-times as the text
// they are kept in, on both engines), with no procedure call and no row of
// column names around them. False, and no values, when the location does
// not keep the item.
bool readItemAtLocation(inv::Db &db, const QString &itemId, const QString &locationId, QVector<QVariant> &values);

}  // namespace products
