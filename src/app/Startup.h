#pragma once
// Start-up: the process settings, then every main window once, in a fixed
// order; the login window becomes the application's main window and is the
// only one shown.

namespace Startup {

// Code page, date separator, fonts, format settings and Qt's Italian texts
// (no window needed; the application object must exist).
void initProcess();
// initProcess(), then the windows in creation order and the hand-overs
// between them; shows the login.
void createWindows();
void destroyWindows();

} // namespace Startup
