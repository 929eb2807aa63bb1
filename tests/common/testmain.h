#pragma once
// The main of a screens' test: QTEST_MAIN with the guards of
// invtest::runFunctions (common/testrun.h), and one more: a modal window
// (dialog, message box) that stays open longer than ModalLimitMs is closed
// and the running test fails, instead of the program hanging until the time
// limit of the test run. QtTest's QTRY_ macros wait up to the ceiling of
// common/waits.h. A test that needs no window uses
// common/dbtestmain.h and builds without the screens.
//
//   class TestThing : public QObject { Q_OBJECT ... };
//   INV_TEST_MAIN(TestThing)
//   #include "tst_thing.moc"

#ifndef INV_SCREENS_TEST
#error "A database test's main is common/dbtestmain.h; this one needs the screens' part of the test code."
#endif

#include "common/waits.h"

#include <QApplication>
#include <QTest>

namespace invtest {

// Steps run inside a modal window may be slow on a loaded machine.
constexpr int ModalLimitMs = testwait::CeilingMs;

int run(QObject *testObject, int argc, char **argv);

}  // namespace invtest

#define INV_TEST_MAIN(TestObject)                       \
    int main(int argc, char **argv)                     \
    {                                                   \
        QApplication app(argc, argv);                   \
        app.setAttribute(Qt::AA_Use96Dpi, true);        \
        TestObject tc;                                  \
        QTEST_SET_MAIN_SOURCE_PATH                      \
        return invtest::run(&tc, argc, argv);           \
    }
