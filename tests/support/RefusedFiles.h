#pragma once
// Someone who can write the shared program folder makes the file under one of
// the program's names no file to use: gives it a second name, puts her own
// link to it in its place, or puts a pipe there. What the windows tell the
// user of each comes along.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace refusedfiles {

struct Way
{
    const char *how;
    QString archiveMessage;
    QString storeMessage;
};

inline QList<Way> ways()
{
    const QString ask = QStringLiteral("\n\r\n\rRivolgersi all'amministratore del sistema perché ");
    return {
        {"second name",
         QStringLiteral("Attenzione: il file di archivio ha anche un altro nome (un collegamento fisico), e per "
                        "sicurezza non viene utilizzato.")
             + ask + QStringLiteral("lo sostituisca con una sua copia."),
         QStringLiteral("Attenzione: il file delle password unins000.dll ha anche un altro nome (un collegamento "
                        "fisico), e per sicurezza non viene utilizzato.")
             + ask + QStringLiteral("lo sostituisca con una sua copia.")},
        {"link of someone else",
         QStringLiteral("Attenzione: il file di archivio si raggiunge attraverso un collegamento di un altro "
                        "utente, che per sicurezza non viene seguito.")
             + ask + QStringLiteral("ripristini il file di archivio."),
         QStringLiteral("Attenzione: il file delle password unins000.dll si raggiunge attraverso un collegamento di "
                        "un altro utente, che per sicurezza non viene seguito.")
             + ask + QStringLiteral("ripristini il file delle password.")},
        {"pipe",
         QStringLiteral("Attenzione: al posto del file di archivio si trova un elemento che non è un file, e non "
                        "viene utilizzato.")
             + ask + QStringLiteral("ripristini il file di archivio."),
         QStringLiteral("Attenzione: al posto del file delle password unins000.dll si trova un elemento che non è "
                        "un file, e non viene utilizzato.")
             + ask + QStringLiteral("ripristini il file delle password.")},
    };
}

// The rows of a test of every way: "how" and the "message" that the windows
// show for an archive, or for the password store, made no file to use so.
enum class Of { Archive, Store };
inline void addRows(Of of)
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("message");
    for (const Way &way : ways())
        QTest::newRow(way.how) << QString::fromLatin1(way.how) << (of == Of::Archive ? way.archiveMessage : way.storeMessage);
}

// Puts `content` under `path` made no file to use in the way `how` names;
// empty, or why it cannot be made here. The file's other name, or the file
// the link leads to, is "altro" beside it.
inline QString make(const QString &path, const QByteArray &content, const QString &how)
{
    const QByteArray name = QFile::encodeName(path);
    const QByteArray other = QFile::encodeName(QFileInfo(path).dir().filePath(QStringLiteral("altro")));
    if (how == QLatin1String("pipe"))
        return ::mkfifo(name.constData(), 0666) == 0 ? QString() : QStringLiteral("cannot make a pipe here");
    QFile file(QFile::decodeName(other));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QStringLiteral("cannot write %1").arg(file.fileName());
    file.close();
    if (how == QLatin1String("second name"))
        return ::link(other.constData(), name.constData()) == 0 ? QString()
                                                               : QStringLiteral("cannot give a file a second name here");
    if (::symlink(other.constData(), name.constData()) != 0)
        return QStringLiteral("cannot make a symbolic link here");
    const uid_t someoneElse = 65534;
    if (someoneElse != ::geteuid() && ::lchown(name.constData(), someoneElse, gid_t(-1)) != 0)
        return QStringLiteral("cannot give a link to another user here");
    return QString();
}

} // namespace refusedfiles
