#include "common/PasswordStore.h"

#include "common/ProgramFolder.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSaveFile>
#include <stdexcept>

namespace {

const char kSection[] = "Accesso";
const char kKey[] = "Valore";

QByteArray trimmedBlanks(const QByteArray &s)
{
    int begin = 0;
    int end = s.size();
    while (begin < end && (s.at(begin) == ' ' || s.at(begin) == '\t'))
        ++begin;
    while (end > begin && (s.at(end - 1) == ' ' || s.at(end - 1) == '\t'))
        --end;
    return s.mid(begin, end - begin);
}

} // namespace

QString PasswordStore::path() { return ProgramFolder::file(QStringLiteral("unins000.dll")); }

QString PasswordStore::readValue()
{
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray content = file.readAll();

    // INI rules: names compare without regard to case, blanks around names
    // and values do not count, the first matching entry wins.
    bool inSection = false;
    for (QByteArray line : content.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        line = trimmedBlanks(line);
        if (line.startsWith('[')) {
            const int close = line.indexOf(']');
            const QByteArray name = close < 0 ? QByteArray() : trimmedBlanks(line.mid(1, close - 1));
            inSection = name.compare(kSection, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const int eq = line.indexOf('=');
        if (eq < 0)
            continue;
        if (trimmedBlanks(line.left(eq)).compare(kKey, Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(trimmedBlanks(line.mid(eq + 1)));
    }
    return QString();
}

void PasswordStore::writeValue(const QString &value)
{
    QByteArray content;
    content += '[';
    content += kSection;
    content += "]\r\n";
    content += kKey;
    content += '=';
    content += value.toLatin1();
    content += "\r\n";

    // Written beside the store and then moved over it, so that a failure at
    // any point leaves the previous password in effect. Unbuffered, because a
    // short write (disk full, size limit) is only seen by the write itself:
    // the buffered path would let commit() replace the store with a torn file.
    QSaveFile file(path());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw std::runtime_error("cannot write the password store: "
                                 + file.errorString().toStdString());
    if (file.write(content) != content.size() || !file.commit())
        throw std::runtime_error("cannot write the password store: "
                                 + file.errorString().toStdString());
}
