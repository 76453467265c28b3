/*
 * Ends the program by making the application's event loop return 0.
 */
#include "platform/ProgramEnd.h"

#include <QCoreApplication>

namespace platform {

void terminateApplication() { QCoreApplication::exit(0); }

} // namespace platform
