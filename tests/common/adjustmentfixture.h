#pragma once
// The world of the adjustment tests, on the stock-card fixture
// (common/cardfixture.h): the item opens with 40 counted two days before D
// at its location, its neighbours with lines of their own, and it converts
// into its neighbour there. A count and a credit memo of the item at D, as
// the entries make them.
//
//   adjustmentfixture::seed(db);
//   stock::saveCount(db, adjustmentfixture::countOf(50, adjustmentfixture::D));
//   adjustmentfixture::verifyNeighbours(db);

#include "common/cardfixture.h"
#include "platform/db/db.h"
#include "platform/db/stockmovement.h"
#include "stock/adjustment.h"

#include <QDateTime>

namespace adjustmentfixture {

// The stock-card fixture's locations and items, by the names the tests use.
using cardfixture::Item;
using cardfixture::Loc;
using cardfixture::OtherItem;
using cardfixture::OtherLoc;
using cardfixture::Quiet;

inline const QDateTime D(QDate(2026, 3, 10), QTime(10, 0, 0));
inline const QString User = QStringLiteral("E100");

// A movement of `quantity` at `at` (no date: the server's time now), posted
// through the stock-movement service with the reference "OLD".
void post(inv::Db &db, const inv::MovementCode &code, double quantity, const QDateTime &at,
          const QString &item = Item, const QString &location = Loc);

// Two locations, three items: the item at Loc counted 40 at D - 2 days and
// converting into OtherItem; OtherItem counted 15 then, expiring 2027-01-31;
// the item at OtherLoc received 9 at D - 1 day. User works at both.
void seed(inv::Db &db);

// OnHand, ManualCount, LastInventoryCount and ExpiryDate of the item at the location.
inv::Row itemRow(inv::Db &db, const QString &item = Item, const QString &location = Loc);

// A count of `counted` at `at`, document "PC-7 " with blanks about its codes
// (trimmed everywhere), purpose "EXPIRED STOCK", expiry 2028-06-30, 45 shown
// on hand.
stock::Count countOf(double counted, const QDateTime &at);

// A credit memo " CM-88" of `returned` at `at`.
stock::CreditMemoAdjustment creditMemoOf(double returned, const QDateTime &at);

// Figures that nothing of the item at its location may change: the
// neighbours' balances and expiry, and every balance its card's.
void verifyNeighbours(inv::Db &db);

int rowsOf(inv::Db &db, const QString &table);

}  // namespace adjustmentfixture
