#pragma once
// Qt's own texts (standard buttons, the file chooser, the edit fields' menu)
// in Italian, as the rest of the interface, whatever the user's locale.

namespace platform {

// Installs the distribution's Italian translation of Qt into the application
// object (which must exist). Once per process; false when the catalogue is
// not installed, in which case Qt's texts stay English.
bool installQtTranslations();

} // namespace platform
