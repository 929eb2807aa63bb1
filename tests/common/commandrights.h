#pragma once
// The signed-in user given rights in memory, as signing in with them ticked
// in "User Settings" would. For tests that open screens through the main
// window's command table and are about those screens, not about rights: the
// command table refuses what the user has no right to.
//
//   QVERIFY(signedin::signInTestUser(db));
//   commandrights::hold({"isSupplierTable"});
//   main.RunCommand("mnuSupplier");

#include <initializer_list>

namespace commandrights {

void hold(std::initializer_list<const char *> rights);
void holdEveryRight();

}  // namespace commandrights
