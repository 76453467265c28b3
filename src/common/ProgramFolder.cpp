/*
 * Gives the executable's folder, or the folder set by setOverride while one is set, always ending
 * in "/"; file() appends a name to it.
 */
#include "common/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString overrideFolder;

QString withSlash(QString folder)
{
    // A slash is added only when missing, so "/tmp/x" and "/tmp/x/" both become "/tmp/x/".
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
} // namespace

QString ProgramFolder::path()
{
    if (!overrideFolder.isEmpty())
        return withSlash(overrideFolder);
    return withSlash(QCoreApplication::applicationDirPath());
}

QString ProgramFolder::file(const QString &name) { return path() + name; }

void ProgramFolder::setOverride(const QString &folder) { overrideFolder = folder; }
