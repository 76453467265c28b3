/*
 * Builds fonts sized in pixels rather than points, and registers substitute families for the
 * program's font names, so requests for those names fall back to the listed installed families.
 */
#include "shell/Fonts.h"

namespace kit {

QFont pixelFont(const QString &family, int pixelSize, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont verdana(int pixelSize, bool bold) { return pixelFont(QStringLiteral("Verdana"), pixelSize, bold); }

void installFontSubstitutions()
{
    // Each call adds a substitute for the named family; it is used when that family is not
    // installed.
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

} // namespace kit
