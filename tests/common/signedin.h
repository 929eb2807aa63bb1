#pragma once
// Signs a test user in as start-up does: the program-wide state reset, the
// sign-in component connected to the test database, the rights loaded.

#include "platform/db/db.h"

namespace signedin {

// Signs `id` in on the database of `db`; false when the sign-in failed.
bool signIn(inv::Db &db, const QString &id, const QString &password);
// Creates the plain test user "U1" (password "pw", department "4", no
// rights) on `db` and signs it in; false when the sign-in failed.
bool signInTestUser(inv::Db &db);
// Ends the signed-in state and every screen instance.
void signOut();

}  // namespace signedin
