/*
 * Builds the main window and gives it to the caller once it has activated; otherwise it is
 * destroyed here.
 */
#include "common/mainwindow.h"

#include "common/asuser.h"

namespace mainwindow {

std::unique_ptr<frmInvMain> openActive()
{
    auto main = std::make_unique<frmInvMain>();
    if (!asuser::activate(*main))
        return nullptr;
    return main;
}

}  // namespace mainwindow
