#pragma once
// The program's fonts.

#include <QFont>
#include <QString>

namespace kit {

// A font of the program's families with its size in pixels, as the windows
// give their sizes.
QFont pixelFont(const QString &family, int pixelSize, bool bold = false);
// The program's usual face: pixelFont("Verdana", ...).
QFont verdana(int pixelSize, bool bold = false);

// Maps the program's font names (Verdana, Tahoma, Arial, Courier New) to
// installed metric-compatible families. Called once at start.
void installFontSubstitutions();

} // namespace kit
