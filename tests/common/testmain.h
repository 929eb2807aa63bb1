#pragma once
// The main of every test program: QTEST_MAIN with three guards.
//  - An error that escapes a test function fails that function with the
//    error's description, and the functions after it still run (QtTest alone
//    would end the whole program there).
//  - Password hashes use the hashing library's lowest cost, so signing test
//    users in costs milliseconds; the program keeps its own cost.
//  - A modal window (dialog, message box) that stays open longer than
//    ModalLimitMs is closed and the running test fails, instead of the
//    program hanging until the time limit of the test run.
//  - QtTest's QTRY_ macros wait up to the ceiling of common/waits.h.
//
//   class TestThing : public QObject { Q_OBJECT ... };
//   INV_TEST_MAIN(TestThing)
//   #include "tst_thing.moc"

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
