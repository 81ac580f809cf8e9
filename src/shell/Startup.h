#pragma once

// Start-up of the program.
namespace shell {

// Ensures the settings file and the program-wide databases, brings the company list's
// settings table up to date and shows the splash window. False when start-up failed before
// any window was shown (the reason was shown in the start-up box).
bool startUp();

// The program: registers every window, starts up and runs until the main window closes.
int Main();

} // namespace shell
