#pragma once
// Start-up: the process settings, then every main window once, in a fixed
// order; the login window becomes the application's main window and is the
// only one shown.

namespace Startup {

// Code page, date separator, fonts, format settings, Qt's Italian texts
// (no window needed; the application object must exist).
void initProcess();
// initProcess(), then the windows in creation order; shows the login.
void createWindows();
void destroyWindows();

// Ends the event loop and with it the program. No window is closed on the
// way out and nothing is written.
void terminateApplication();

} // namespace Startup
