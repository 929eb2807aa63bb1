#pragma once
// Makes the database refuse one kind of statement on a table, with a text of
// the test's choosing, on both engines: how a test makes one step of a save
// or a posting fail where the step is a typed function, not a procedure a
// test could override.
//
//   refusal::refuse(db, "tbInvChangePrice", "INSERT", "change log refused");
//   refusal::refuse(db, "tbInvent", "UPDATE OF SellingPriceIn", "price change refused");
//
// The text the user is shown contains the given one (PostgreSQL adds the
// trigger's context to it).

#include "platform/db/db.h"

namespace refusal {

// `event` is INSERT, UPDATE, DELETE or UPDATE OF a column.
void refuse(inv::Db &db, const QString &table, const QString &event, const QString &text);
// The same for the rows `condition` (SQL over NEW) holds for:
//   refusal::refuseWhen(db, "tbInvStockCard", "INSERT", "NEW.SummaryCode = 'RT'", "line refused");
void refuseWhen(inv::Db &db, const QString &table, const QString &event, const QString &condition, const QString &text);

// Takes a refusal made by refuse() back.
void allow(inv::Db &db, const QString &table, const QString &event);

}  // namespace refusal
