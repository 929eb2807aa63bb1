#pragma once
// The program's start-up, on the screens' side: the sign-in, the settings
// with their messages, and the main window.

namespace modInventory {

// Start-up: sign-in, settings, rights, officers, main window. Returns false
// when the program is to end without running its message loop.
bool Main();

// Reads the hospital settings (ReadHospitalInfo); without a settings row it
// says so and leaves every value as it was.
void LoadHospitalInfo();

}  // namespace modInventory
