#pragma once
// The program's fonts.

#include <QFont>
#include <QString>

namespace kit {

// A font of the program's families. A size given in points is used as that
// many pixels: the windows are laid out in pixels around that reading (a
// 12-point input in a field 24 pixels high), so a text keeps its place and
// size on every screen, whatever its resolution.
QFont pixelFont(const QString &family, int pixelSize, bool bold = false);
// The program's usual face: pixelFont("Verdana", ...).
QFont verdana(int pixelSize, bool bold = false);

// Maps the program's font names (Verdana, Tahoma, Arial, Courier New) to
// installed metric-compatible families. Called once at start.
void installFontSubstitutions();

} // namespace kit
