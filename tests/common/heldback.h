#pragma once
// Two workstations meeting on the same rows, in a fixed order: the holder
// does its part (a posting, a delete, a save) in a transaction it keeps
// open; the other workstation's work then starts on a connection and thread
// of its own, and the holder commits once that work waits for the rows the
// holder keeps (on PostgreSQL: its session waits on a lock), or once it has
// ended without waiting. On SQLite the work waits for the write lock the
// holder's transaction keeps, whenever it starts.
//
//   const QString refusal = testheld::heldBack(db.spec(),
//       [&](inv::Db &holder) { receiving::postDocument(holder, record, ctx); },
//       [&](inv::Db &other) { receiving::saveReceipt(other, report, ctx); });
//   QCOMPARE(refusal, QString("The selected RR has already been posted."));

#include "platform/db/db.h"

#include <functional>

namespace testheld {

// Gives the text of the error the work ended with, empty when it went
// through. An error of the holder's own part is thrown.
QString heldBack(const inv::ConnectionSpec &spec, const std::function<void(inv::Db &)> &hold,
                 const std::function<void(inv::Db &)> &work);

}  // namespace testheld
