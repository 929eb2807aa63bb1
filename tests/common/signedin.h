#pragma once
// Signs a test user in as start-up does: the program-wide state reset, the
// sign-in component connected to the test database, the rights loaded.

#include "platform/db/db.h"

#include <QStringList>

namespace signedin {

// Signs `id` in on the database of `db`; false when the sign-in failed.
bool signIn(inv::Db &db, const QString &id, const QString &password);
// Creates the plain test user "U1" (password "pw", department "4", no
// rights) on `db` and signs it in; false when the sign-in failed.
bool signInTestUser(inv::Db &db);
// Signs the test user in to work at `locations` as a clerk of the inventory
// department does: each location his (tbInvUserLocation), the first the
// workstation's default, every inventory type open to him as the
// program's sign-in reads it. False when the sign-in failed.
//   QVERIFY(signedin::signInAt(db, {"10"}));
bool signInAt(inv::Db &db, const QStringList &locations);
// Ends the signed-in state and every screen instance.
void signOut();

}  // namespace signedin
