#include "common/PasswordStore.h"

#include "common/FolderLinks.h"
#include "common/ProgramFolder.h"
#include "common/ReplacingFile.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

const char kSection[] = "Accesso";
const char kKey[] = "Valore";
// The store is a few lines: a file larger than this holds no store of the
// program's, and reading all of a huge one would hold up every login.
constexpr qsizetype kLargestStore = 64 * 1024;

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

[[noreturn]] void fail(const char *what, int err)
{
    throw PasswordStore::Error(std::string(what) + ": " + std::strerror(err));
}

// Every byte or an error: a short write (disk full, size limit) must not
// pass for a whole store.
void writeAll(int fd, const QByteArray &content)
{
    qint64 done = 0;
    while (done < content.size()) {
        const ssize_t r = ::pwrite(fd, content.constData() + done, size_t(content.size() - done), off_t(done));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            fail("cannot write the password store", r < 0 ? errno : ENOSPC);
        done += r;
    }
}

} // namespace

PasswordStore::Refused::Refused(FolderLinks::Refusal refused)
    : std::runtime_error(refused == FolderLinks::Refusal::ForeignLink
                             ? "the password store is behind a link of another user"
                             : "the password store is not a regular file"),
      m_refused(refused)
{
}

QString PasswordStore::path() { return ProgramFolder::file(QStringLiteral("unins000.dll")); }

PasswordStore::Reading PasswordStore::read()
{
    Reading reading;
    const FolderLinks::Opened opened = FolderLinks::open(QFile::encodeName(path()), O_RDONLY, false);
    reading.refused = opened.refused;
    if (opened.fd < 0)
        return reading;
    QByteArray content(kLargestStore + 1, Qt::Uninitialized);
    qsizetype size = 0;
    while (size < content.size()) {
        const ssize_t r = ::read(opened.fd, content.data() + size, size_t(content.size() - size));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) {
            ::close(opened.fd);
            return reading;
        }
        if (r == 0)
            break;
        size += r;
    }
    ::close(opened.fd);
    if (size > kLargestStore)
        return reading;
    content.truncate(size);
    reading.value = parseValue(content);
    return reading;
}

QString PasswordStore::parseValue(const QByteArray &content)
{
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

    const QByteArray native = QFile::encodeName(path());
    // The store where it is: an administrator who moved it to another disk
    // left a link of root's under its name, which stays, and the new store
    // takes the place of the file it leads to.
    const FolderLinks::Place place = FolderLinks::locate(native);
    if (place.refused != FolderLinks::Refusal::None)
        throw Refused(place.refused);
    if (place.name.isEmpty())
        fail("cannot find the password store", errno);
    // Written whole into a new file that nobody else can open, synced, and
    // then published (see ReplacingFile): moved over the store, so that a
    // failure at any point, or a crash of the machine, leaves either the
    // previous password or the new one in effect, never a torn store; or,
    // where the folder lets the user make no file beside the store or move
    // none over it, copied over the store under a lock. One who could open
    // the new store before it is in place would write her own password into
    // it once it is the store. The new password is in effect from the move
    // (or the copy's sync) on: the change is done, and a folder that will not
    // sync afterwards is not the user's error. Reported as a failure, it
    // would leave the user typing an old password that no longer opens the
    // program.
    ReplacingFile replacement;
    if (!replacement.create(place.folder.descriptor(), place.name, native))
        fail("cannot write the password store", errno);
    writeAll(replacement.fd(), content);
    const int err = replacement.replace();
    if (replacement.refused() != FolderLinks::Refusal::None)
        throw Refused(replacement.refused());
    if (err != 0)
        fail("cannot replace the password store", err);
}
