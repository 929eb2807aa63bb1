#pragma once
// The site of the purchase-order save's tests: "GENERAL HOSPITAL" with the
// client `client`, wards 101 and 102 numbering orders with the prefix "PW",
// the unit BOX (4), items A1, B2, C3 and F9 (named "NAME <code>",
// described "DESC"), and the test user U1 signed in with both wards.
//
//   TESTDB_OPEN(db);
//   QVERIFY(ordersite::open(db, "KRTA"));
//   QCOMPARE(ordersite::count(db, "SELECT COUNT(*) FROM tbInvPOHeader"), 0);
//   ...
//   ordersite::close();  // in the test's cleanup()

#include "platform/db/db.h"

namespace ordersite {

// False when the sign-in failed.
bool open(inv::Db &db, const QString &client = {});
// Signs the user out, reprints no longer marked.
void close();

// The first column of the statement's first row, as a whole number.
int count(inv::Db &db, const QString &sql, const inv::Args &args = {});

}  // namespace ordersite
