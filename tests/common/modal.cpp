#include "common/modal.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace testmodal {

void whenShown(QWidget *dialog, std::function<void()> steps)
{
    QPointer<QWidget> target(dialog);
    QTimer::singleShot(0, dialog, [target, steps = std::move(steps)] {
        if (!target || !target->isVisible()) {
            QTest::qFail("The dialog was not shown", __FILE__, __LINE__);
            return;
        }
        QApplication::setActiveWindow(target);
        if (!QTest::qWaitForWindowActive(target))
            QTest::qFail("The dialog did not become active", __FILE__, __LINE__);
        steps();
    });
}

}  // namespace testmodal
