#pragma once
// The stock-movement service: the one way stock balances change. It posts
// one movement of one item at one location inside the caller's transaction:
// it changes the item-at-location balance in the database itself
// (`OnHand = ROUND(OnHand + q, 4)` on the locked row, never a value computed
// here from an earlier read), writes the stock-card line, and returns the
// balance after it.
//
//   runInTransaction(db, [&] {
//       StockMovement m;
//       m.locationId = "19"; m.itemId = "00042"; m.code = movement::Receipt;
//       m.quantity = 120; m.refNum = invoiceNo; m.userId = user;
//       m.targetLocationId = supplierId; m.rrRecordNumber = recordNumber;
//       const double onHand = postMovement(db, m);
//   });
//
// Rules, per movement code:
// - additions (+) and subtractions (-) move OnHand by sign x quantity (a
//   negative quantity reverses), but only while LastInventoryCount is empty
//   or not later than the line's TransDate (the server's time when none is
//   given): a count dated later is taken to include the movement, as the
//   card puts the line before that count; with `adsStock` the movement goes
//   to ADSStock whatever the count date, and its line is marked isADS.
// - a count ("AD") dated D records `quantity` as counted: OnHand becomes the
//   counted quantity plus the signed sum of the stock-card lines dated after
//   D (lines marked isADS aside), ManualCount the counted quantity and
//   LastInventoryCount D, unless a count dated after D is already recorded
//   (then those three stay). ExpiryDate becomes `expiryDate` (Null when
//   none) in both cases.
// - a credit-memo adjustment ("CM") dated D brings back the returned
//   `quantity` R: its new balance Q, computed on the locked row, is the
//   balance at D (OnHand less the signed lines after D) plus R, and is
//   recorded as a count of Q by the same rule, so OnHand grows by R.
// The line's Balance is OnHand after the movement (an ADS line leaves it
// unchanged); for a count the counted quantity, for a credit memo Q (its
// Quantity is R). An item that has no tbInvent row at a location that
// keeps stock (a warehouse or a dispensing area) is refused with
// ItemNotKept, whatever the code: its balance would be nowhere, and the
// caller's transaction keeps nothing. At a location that keeps no stock (a
// ward), or has no location row, such an item keeps no balance: the line is
// written without one and 0 is returned.

#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/vocabulary.h"

namespace inv {

// A movement of an item that a stock-keeping location has no row for. The
// description names the two codes; a screen words it with their names.
class ItemNotKept : public AppError {
public:
    ItemNotKept(const QString &location, const QString &item);
    QString locationId;
    QString itemId;
};

// Whether a location keeps stock, in SQL over its tbInvLocation row `alias`
// (both flags stored inverted, 0 meaning yes).
QString keepsStockSql(const QString &alias);
// Whether the location keeps stock (a warehouse or a dispensing area).
bool locationKeepsStock(Db &db, const QString &locationId);

// An item is kept at a location when it has a tbInvent row there. The
// entries refuse a line of an item its location does not keep before the
// posting would: the items of `itemIds` without a row at the location, in
// the order given, each once.
QStringList itemsNotKeptAt(Db &db, const QString &locationId, const QStringList &itemIds);
// The refusal of items a location does not keep, by the location's and the
// items' names, with the menu item that adds a product to a location.
QString notKeptMessage(Db &db, const QString &locationId, const QStringList &itemIds);

struct MovementCode {
    DocumentKind kind;
    int sign;            // +1 adds, -1 subtracts, 0 records a new balance
    const char *code = codeChars(kind);  // tbInvStockCard.SummaryCode
};

namespace movement {
inline constexpr MovementCode Receipt{DocumentKind::Receipt, +1};
inline constexpr MovementCode TransferIn{DocumentKind::TransferIn, +1};
inline constexpr MovementCode CreditPC{DocumentKind::CreditPC, +1};
inline constexpr MovementCode CreditCC{DocumentKind::CreditCC, +1};
inline constexpr MovementCode Withdrawal{DocumentKind::Withdrawal, -1};
inline constexpr MovementCode ReturnToSupplier{DocumentKind::ReturnToSupplier, -1};
inline constexpr MovementCode SalePH{DocumentKind::SalePH, -1};
inline constexpr MovementCode SaleCS{DocumentKind::SaleCS, -1};
inline constexpr MovementCode Count{DocumentKind::Count, 0};
inline constexpr MovementCode CreditMemo{DocumentKind::CreditMemo, 0};
inline constexpr MovementCode All[] = {Receipt, TransferIn, CreditPC, CreditCC, Withdrawal,
                                       ReturnToSupplier, SalePH, SaleCS, Count, CreditMemo};
}  // namespace movement

struct StockMovement {
    QString locationId;
    QString itemId;
    MovementCode code = movement::Receipt;
    double quantity = 0;       // base units; for "AD"/"CM" the quantity recorded
    QDateTime transDate;       // empty: the server's time of posting
    QString refNum;            // document number
    QString userId;
    QString targetLocationId;  // supplier or other location
    QString lotNumber;
    QDate expiryDate;          // Consumption_Date
    QVariant netCost;          // Null when not given
    QVariant amount;
    QVariant rrRecordNumber;
    QVariant packing;
    bool adsStock = false;     // a received line marked ADS
};

// Posts the movement; returns OnHand (ADSStock for an ADS line) after it.
// Throws unless `db` is in a transaction, and for a quantity that is NaN or
// infinite.
double postMovement(Db &db, const StockMovement &m);
// Posts a count or a credit memo as postMovement does; returns the balance
// its line records (the counted quantity; a credit memo's new balance Q).
double postRecordedBalance(Db &db, const StockMovement &m);

// Locks the item-at-location rows the lines touch, in one statement, location by location and
// item by item in text order, for a posting that writes them before it
// posts its lines (postMovements takes them itself). SQLite needs nothing:
// the transaction holds the whole database's write lock from its start.
void lockStockRows(Db &db, const QVector<StockMovement> &lines);

// Posts the lines of one document, in their order, after locking every
// item-at-location row they touch in one key order (location, then item),
// so that two documents holding the same items in different orders never
// wait on each other. Every posting of more than one line goes through it.
// Returns each line's balance after it.
//   runInTransaction(db, [&] { postMovements(db, lines); });
QVector<double> postMovements(Db &db, const QVector<StockMovement> &lines);

// A document's lines where the database holds them: a SELECT giving one row
// a line, in any order, with the columns
//   ord (a distinct integer a line, in the document's order), loc, item, at
//   (Null: the server's time), Quantity (not yet rounded), ref, SummaryCode,
//   netcost, expiry, userid, target, rr, amount, lot, packing, ads (1 for an
//   ADS line)
// each the StockMovement member of that meaning; `args` binds its values.
// The lines are posted in the order of ord, so the SELECT need not sort
// them.
struct StoredLines {
    QString select;
    Args args;
};

// Posts stored lines as postMovements posts them; gives the number of
// lines posted (not their balances). Lines that all move OnHand are posted
// set-based where they are stored, their values never travelling to the
// program and back: on PostgreSQL in the one statement of a set-based
// posting, on SQLite in two (the card lines, then the rows). Others (ADS
// lines, a recorded balance) are read and go through postMovements.
qsizetype postStoredMovements(Db &db, const StoredLines &lines);

// lockStockRows for the rows stored lines touch.
void lockStockRows(Db &db, const StoredLines &lines);

// The item-at-location rows `where` keeps (over tbInvent's own columns),
// locked in the same key order as they leave the sort, as a SELECT for a
// posting that takes them inside a statement of its own (PostgreSQL): a
// receipt locks its items' rows at every location that keeps them, since
// its average cost writes them all; taken in one statement with its own
// rows, they keep every posting's locks in one order.
//   "WITH s AS MATERIALIZED (" + lockedStockRowsSql("ItemID IN (SELECT ItemID FROM ...)") + ") SELECT COUNT(*) FROM s"
QString lockedStockRowsSql(const QString &where);

// The balance rule of the stock card. Lines in card order (TransDate, then
// StockCardID: a line posted after a count in the count's own second comes
// after it); a count's or a credit memo's line sets the balance it records
// (its Balance), every other line adds its signed quantity to the balance
// before it (a line marked isADS moved ADSStock and adds 0). Rounded to the
// quantity scale. A statement giving the columns StockCardID, LocationID,
// ItemID, TransDate, SummaryCode, StoredBalance (the line's Balance as
// stored) and RunningBalance of the lines of `S` that `where` keeps (its values bound in order after it), one running balance a
// location and item:
//   db.query(runningBalanceSql("S.LocationID = ? AND S.ItemID = ?"), {loc, item});
QString runningBalanceSql(const QString &where);

// The moment from which the running balances of an item's lines at and
// after a moment need the card: the TransDate of its last line recording a
// balance dated before that moment (the lines before it cannot change a
// balance after it). Null without one. An SQL value binding the location,
// the item and the moment, in that order:
//   runningBalanceSql("S.LocationID = ? AND S.ItemID = ? AND S.TransDate >= COALESCE(" + runStartSql() + ", S.TransDate)")
QString runStartSql();

// The balance the stock card gives for an item at a location: the running
// balance of its last line, 0 without lines. A recomputation of OnHand
// gives this; OnHand equals it after any postings through this service.
double cardBalance(Db &db, const QString &locationId, const QString &itemId);

// The same balance for every item of a location at once, at a moment: a
// derived table (LocationID, ItemID, Balance), in parentheses, of the items
// with card lines dated before `moment` (the moment itself left out), each
// the running balance of its last such line. `location` and `moment` are SQL
// values (a column, a `?`), each written twice:
//   "LEFT JOIN " + cardBalancesSql("?", "?") + " B ON B.ItemID = i.ItemID", {loc, at, loc, at}
// Equal to cardBalance for a moment after the last line.
QString cardBalancesSql(const QString &location, const QString &moment);
// A location's card lines dated before `next`, for a period's figures and
// its balances in one read: a derived table (ItemID, SummaryCode, NetCost,
// Signed: signedQuantitySql, InPeriod: 1 for a line from `start` on,
// ToStart, ToEnd: the line's part of the item's balance just before
// `start` and just before `next`). ROUND(SUM(ToStart), 4) by item equals
// cardBalancesSql(location, start)'s Balance, ROUND(SUM(ToEnd), 4)
// cardBalancesSql(location, next)'s. SQL values, each written more than once:
//   "(SELECT L.ItemID, ROUND(SUM(L.ToEnd), 4) AS EndBalance FROM " + cardLinesSql("?", "?", "?") + " L GROUP BY L.ItemID)"
QString cardLinesSql(const QString &location, const QString &start, const QString &next);

// The hospital's card over a period for the items `items` names (a query of
// ItemIDs, in parentheses): a derived table (ItemID, BalanceBefore,
// BalanceEnd, SupplierIn) of those with lines dated before `next`, every
// location's summed. BalanceBefore and BalanceEnd are the balances just
// before `start` and `next`, each location's rounded as cardBalancesSql
// rounds it; SupplierIn is the signed quantity of the period's receipts
// and returns to suppliers ("PU", "RS"). `items`, `start` and `next` are
// SQL values, each written more than once. One pass over the items' lines
// before `next`, each joined to its location's last line recording a
// balance before `next` and before `start`, gives all three.
//   "LEFT JOIN " + hospitalCardPeriodSql(db.engine(), "(SELECT ItemID FROM ...)", "?", "?") + " b ON b.ItemID = m.ItemID"
QString hospitalCardPeriodSql(Engine engine, const QString &items, const QString &start, const QString &next);

// SQL for the signed quantity of a stock-card line (`alias.Quantity` with
// the sign of its `alias.SummaryCode`; 0 for codes that record a balance).
QString signedQuantitySql(const QString &alias);
// The same for a statement that reads only the lines of `codes` ("WD",
// "PC"): the rule written for those codes alone, which costs a per-line
// test or two less. Throws AppError for a code that is not a movement's.
QString signedQuantityAmongSql(const QString &alias, const QStringList &codes);
// The same for the balance of OnHand: 0 for a line marked isADS.
QString balanceQuantitySql(const QString &alias);
// The codes of the lines that record a balance (counts, credit memos), as
// an SQL list: "'AD', 'CM'".
QString balanceRecordingCodesSql();

}  // namespace inv
