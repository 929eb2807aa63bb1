/*
 * Lets a test wait on a condition while events keep running, and fails the test by name when the
 * condition does not come. active(), keysIn() and buttonsReleased() each build a condition and
 * hand it to waitFor(), which polls it up to CeilingMs and reports through fail(). The caller's
 * source location travels along, so the failure points at the test's line and not at this code.
 */
#include "common/waits.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace testwait {

namespace {
void fail(const QString &what, std::source_location where)
{
    // Only the first failure is recorded; a later wait that runs out in the same test adds no
    // second message.
    if (!QTest::currentTestFailed())
        QTest::qFail(qPrintable(QStringLiteral("Waited %1 s in vain for %2").arg(CeilingMs / 1000).arg(what)),
                     where.file_name(), int(where.line()));
}

QString nameOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}
}  // namespace

bool waitFor(const std::function<bool()> &condition, const QString &what, std::source_location where)
{
    if (QTest::qWaitFor(condition, CeilingMs))
        return true;
    fail(what, where);
    return false;
}

bool active(QWidget *window, std::source_location where)
{
    // The window may be deleted while events run, hence the QPointer. Its loss ends the wait at
    // once, and the result is false without a time-out message.
    QPointer<QWidget> top = window->window();
    top->show();
    if (QApplication::activeWindow() != top)
        QApplication::setActiveWindow(top);
    if (!waitFor([top] { return !top || QApplication::activeWindow() == top; },
                 QStringLiteral("%1 to become the active window").arg(nameOf(top)), where) ||
        !top)
        return false;
    settle();  // what the activation posted: the focus put in its box, a list filled
    return true;
}

QWidget *keysIn(QWidget *target, std::source_location where)
{
    QPointer<QWidget> t = target;
    const auto hasKeys = [t] {
        QWidget *focus = QApplication::focusWidget();
        // Focus on a child counts as well, since a form's keys usually land in one of its boxes.
        return !t || (QApplication::activeWindow() == t->window() && focus && (focus == t || t->isAncestorOf(focus)));
    };
    if (!waitFor(hasKeys, QStringLiteral("the keys in %1").arg(nameOf(target)), where) || !t)
        return nullptr;
    return QApplication::focusWidget();
}

bool buttonsReleased(QWidget *window, std::source_location where)
{
    // The click may close and delete the window, which counts as released.
    QPointer<QWidget> top = window->window();
    return waitFor([top] {
        if (!top)
            return true;
        const auto buttons = top->findChildren<QAbstractButton *>();
        return std::none_of(buttons.cbegin(), buttons.cend(), [](const QAbstractButton *b) { return b->isDown(); });
    }, QStringLiteral("the pressed button of %1 to click").arg(top ? nameOf(top) : QString()), where);
}

void settle()
{
    // Bounded only against a timer that posts itself again at once.
    QCoreApplication::sendPostedEvents();
    // processEvents returns false once a round found nothing to handle, and that is the normal way
    // out.
    for (int round = 0; round < 1000; ++round)
        if (!QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents))
            break;
    QCoreApplication::sendPostedEvents();
}

}  // namespace testwait
