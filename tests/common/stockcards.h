#pragma once
// Balances kept with their stock cards, for tests of postings: an opening
// balance recorded on the card (a credit memo two days back, or on the
// item's recorded count when that is later), and the check
// that every balance of a location equals what its card lines add up to.
//
//   stockcards::openingBalance(db, "19", "A", 100);
//   ... post ...
//   stockcards::verifyBalancesMatchCards(db, "19");

#include "platform/db/db.h"

namespace stockcards {

// Records `quantity` as the item's balance at the location, in the caller's
// transaction or one of its own. The item's tbInvent row must exist.
void openingBalance(inv::Db &db, const QString &location, const QString &item, double quantity);

// Fails the running test when an OnHand of the location differs from its
// card's balance, or an ADSStock from the sum of its card's ADS lines.
void verifyBalancesMatchCards(inv::Db &db, const QString &location);

}  // namespace stockcards
