#pragma once
// Failures a database test brings about and reads: the server ending a
// workstation's session, and the kind of error a piece of work raised. The
// tests mark what their work wrote with rows of tbInvSaying.
//
//   dbfailures::endSession(db.spec(), dbfailures::backendPid(db));  // PostgreSQL only
//   QCOMPARE(dbfailures::kindOf([&] { db.exec(...); }), inv::ErrorKind::ConnectionLost);

#include "platform/db/db.h"

#include <functional>

namespace dbfailures {

// The rows of tbInvSaying.
int sayings(inv::Db &db);

// The server's process of the session of `db` (PostgreSQL).
qint64 backendPid(inv::Db &db);

// Ends the server's session `pid` from another connection to `spec`, as an
// administrator or a failing network does.
void endSession(const inv::ConnectionSpec &spec, qint64 pid);

// The kind of the error `work` raised; Other when it raised none (the
// caller's QCOMPARE shows it).
inv::ErrorKind kindOf(const std::function<void()> &work);

}  // namespace dbfailures
