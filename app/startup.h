#pragma once
// The program's start-up, on the screens' side: the sign-in, the settings
// with their messages, and the main window.

class QWidget;

namespace modInventory {

// Start-up: sign-in, settings, rights, officers, main window. Returns false
// when the program is to end without running its message loop.
bool Main();

// What start-up does once the sign-in is accepted: settings, rights,
// officers, and the main window shown (its splash beside it). The main
// window, or null after saying why it could not open.
QWidget *openMainWindow();

// Reads the hospital settings (ReadHospitalInfo); without a settings row it
// says so and leaves every value as it was.
void LoadHospitalInfo();

}  // namespace modInventory
