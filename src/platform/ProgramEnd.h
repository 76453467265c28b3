#pragma once
// The end of the program, which the login and the start screen offer.

namespace platform {

// Ends the event loop and with it the program. No window is closed on the way
// out and nothing is written.
void terminateApplication();

} // namespace platform
