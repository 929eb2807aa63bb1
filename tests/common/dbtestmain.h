#pragma once
// The main of a database test: no window and no widget, so the program
// builds on the domain library and the database part of the shared test
// code alone (tests/CMakeLists.txt links it so when the test's source
// includes this header). A screens' header or fixture included here does
// not compile or does not link: such a test uses common/testmain.h.
//
//   class TestThing : public QObject { Q_OBJECT ... };
//   INV_DB_TEST_MAIN(TestThing)
//   #include "tst_thing.moc"

#ifdef INV_SCREENS_TEST
#error "This program links the screens' part: include common/dbtestmain.h in the test's own source, on a line of its own (CMake reads it), and configure again."
#endif

#include "common/testrun.h"

#include <QCoreApplication>
#include <QTest>

#define INV_DB_TEST_MAIN(TestObject)                    \
    int main(int argc, char **argv)                     \
    {                                                   \
        QCoreApplication app(argc, argv);               \
        TestObject tc;                                  \
        QTEST_SET_MAIN_SOURCE_PATH                      \
        return invtest::runFunctions(&tc, argc, argv);  \
    }
