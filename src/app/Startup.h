#pragma once
// Start-up: the process settings, then every main window once, in a fixed
// order; the login window becomes the application's main window and is the
// only one shown.

#include "app/HandOvers.h"

#include <memory>

namespace Startup {

// Code page, date separator, fonts, format settings and Qt's Italian texts
// (no window needed; the application object must exist).
void initProcess();

// The program's main windows, made in creation order and wired to one
// another; they go with this object, in reverse order.
class Windows : public app::MainWindows
{
public:
    Windows();
    ~Windows();
    Windows(const Windows &) = delete;
    Windows &operator=(const Windows &) = delete;
};

// initProcess(), then the windows and the hand-overs between them; shows the
// login.
std::unique_ptr<Windows> createWindows();

} // namespace Startup
