#pragma once
// Waits for what the next step of a test needs, never for a length of time:
// a loaded machine only makes them slower. A wait that does not come within
// CeilingMs fails the running test naming what it waited for.
//
//   QVERIFY(testwait::waitFor([&] { return list->grid()->rows() > 1; }, "the list filled"));
//   QWidget *keys = testwait::keysIn(list);   // its window active, the focus inside it
//   QTest::keyClick(keys, Qt::Key_N, Qt::AltModifier);
//   QVERIFY(testwait::buttonsReleased(list)); // the mnemonic's button has clicked

#include <QString>
#include <QTest>
#include <functional>
#include <source_location>

class QWidget;

namespace testwait {

// Long enough for a machine at four busy processes a core; a wait that
// fails costs this much, so it is not longer.
constexpr int CeilingMs = 60000;

// Processes events until `condition` holds; false, with the test failed
// naming `what`, when it did not within CeilingMs.
bool waitFor(const std::function<bool()> &condition, const QString &what,
             std::source_location where = std::source_location::current());
// `window` shown and the active window (as the window manager makes it).
bool active(QWidget *window, std::source_location where = std::source_location::current());
// The widget keys typed "into `target`" go to: the focus widget once the
// target's window is active and the focus is on the target or inside it
// (a child window's access keys reach it only then). nullptr, with the test
// failed, when the keys never came.
QWidget *keysIn(QWidget *target, std::source_location where = std::source_location::current());
// A button pressed by its access key or Space clicks a moment later, when its
// press has shown: true once no button of `window` is still down.
bool buttonsReleased(QWidget *window, std::source_location where = std::source_location::current());
// Handles every event already posted and every timer already due, so that a
// test can then assert that nothing more happens while the program is idle.
void settle();

}  // namespace testwait

// QtTest's QTRY_ macros give up after five seconds, too soon on a loaded
// machine, and when they fail wait twice as long again to tell by how much:
// here they wait up to the ceiling (or until the test has failed) and
// then check as QVERIFY and QCOMPARE do.
#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#define QTRY_VERIFY(expr)                                                                                 \
    do {                                                                                                  \
        (void)QTest::qWaitFor([&]() -> bool { return (expr) || QTest::currentTestFailed(); }, testwait::CeilingMs); \
        QVERIFY(expr);                                                                                    \
    } while (false)
#define QTRY_VERIFY2(expr, messageExpression)                                                             \
    do {                                                                                                  \
        (void)QTest::qWaitFor([&]() -> bool { return (expr) || QTest::currentTestFailed(); }, testwait::CeilingMs); \
        QVERIFY2(expr, messageExpression);                                                                \
    } while (false)
#define QTRY_COMPARE(expr, expected)                                                                      \
    do {                                                                                                  \
        (void)QTest::qWaitFor([&]() -> bool { return (expr) == (expected) || QTest::currentTestFailed(); },     \
                        testwait::CeilingMs);                                                             \
        QCOMPARE(expr, expected);                                                                         \
    } while (false)
