#pragma once
// What both test mains run (common/dbtestmain.h for a database test,
// common/testmain.h for a screens' test): the test functions, each error
// that escapes one reported as its failure.

#include <QObject>

namespace invtest {

// Runs the test object's functions as QTest::qExec does with two guards:
//  - an error that escapes a test function fails that function with the
//    error's description, and the functions after it still run (QtTest
//    alone would end the whole program there);
//  - password hashes use the hashing library's lowest cost, so signing test
//    users in costs milliseconds; the program keeps its own cost.
// Drops the PostgreSQL databases the run made. Returns the failures.
int runFunctions(QObject *testObject, int argc, char **argv);

}  // namespace invtest
