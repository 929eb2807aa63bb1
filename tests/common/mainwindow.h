#pragma once
// The main window as the user has it: shown and the active window, so that
// its child windows activate, take the keys and answer shortcuts.
//
//   const auto main = mainwindow::openActive();
//   QVERIFY(main);
//   main->RunCommand("mnuPO");

#include "app/frmInvMain.h"

#include <memory>

namespace mainwindow {

// Nullptr when the window did not become active.
std::unique_ptr<frmInvMain> openActive();

}  // namespace mainwindow
