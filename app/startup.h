#pragma once
// The program's start-up, on the screens' side: the sign-in, the settings
// with their messages, and the main window.

#include <functional>

class QWidget;

namespace modInventory {

// Start-up: sign-in, settings, rights, officers, main window. Returns false
// when the program is to end without running its message loop.
// `whileWaiting` is the caller's work that need not delay the sign-in
// window: it runs once the window is shown and waits for the user.
bool Main(const std::function<void()> &whileWaiting = {});

// What start-up does once the sign-in is accepted: settings, rights,
// officers, and the main window shown (its splash beside it). The main
// window, or null after saying why it could not open.
QWidget *openMainWindow();

// Reads the hospital settings (ReadHospitalInfo); without a settings row it
// says so and leaves every value as it was.
void LoadHospitalInfo();

}  // namespace modInventory
