#include "common/mainwindow.h"

#include <QApplication>
#include <QTest>

namespace mainwindow {

std::unique_ptr<frmInvMain> openActive()
{
    auto main = std::make_unique<frmInvMain>();
    main->show();
    QApplication::setActiveWindow(main.get());
    if (!QTest::qWaitForWindowActive(main.get()))
        return nullptr;
    return main;
}

}  // namespace mainwindow
