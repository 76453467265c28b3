#include "common/ReplacingFile.h"

#include "common/DiskSync.h"

#include <QRandomGenerator>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int RandomDigits = 16;

QByteArray temporaryName(const QByteArray &name)
{
    return '.' + name + '.' + QByteArray::number(qint64(::getpid())) + '.'
           + QByteArray::number(QRandomGenerator::system()->generate64(), 16).rightJustified(RandomDigits, '0');
}

// Whether `entry` is a name temporaryName() gives for the name whose new files
// begin with `prefix`: anything else in the folder is someone else's.
bool isTemporaryName(const char *entry, const QByteArray &prefix)
{
    const QByteArrayView name(entry);
    if (!name.startsWith(prefix))
        return false;
    QByteArrayView rest = name.sliced(prefix.size());
    qsizetype digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9')
        ++digits;
    if (digits == 0 || digits > 10 || rest.size() != digits + 1 + RandomDigits || rest[digits] != '.')
        return false;
    for (const char c : rest.sliced(digits + 1)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// Locks the whole file without waiting, for writing (the new file while it is
// written) or for reading (a look at one that may have been left behind).
// Returns 0, EWOULDBLOCK when someone holds a lock in the way, or the errno
// value of a system that locks nothing here. The lock belongs to the open
// file, not to the process, so that threads keep each other's new files too.
int lockWhole(int fd, bool forWriting)
{
#ifdef F_OFD_SETLK
    struct flock range = {};
    range.l_type = forWriting ? F_WRLCK : F_RDLCK;
    range.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &range) == 0)
        return 0;
    if (errno == EAGAIN || errno == EACCES)
        return EWOULDBLOCK;
    if (errno != EINVAL)  // EINVAL: a kernel without open-file locks
        return errno;
#endif
    while (::flock(fd, (forWriting ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

// Whether `entry` in the folder is the file open as `fd`.
bool isNamed(int folder, const char *entry, int fd)
{
    struct stat opened, named;
    return ::fstat(fd, &opened) == 0 && ::fstatat(folder, entry, &named, AT_SYMLINK_NOFOLLOW) == 0
           && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

// Removes `entry` when it is a new file that nobody writes any more: the
// program that made it was killed, or its machine went down. One being written
// is locked; one still unlocked an instant after its creation is given up by
// its maker, which makes another.
void removeIfLeftBehind(int folder, const char *entry)
{
    int fd;
    do {
        fd = ::openat(folder, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return;
    struct stat opened;
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_nlink == 1 && lockWhole(fd, false) == 0
        && isNamed(folder, entry, fd))
        ::unlinkat(folder, entry, 0);
    ::close(fd);
}

void removeLeftBehind(int folder, const QByteArray &name)
{
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return;
    DIR *const entries = ::fdopendir(listed);
    if (!entries) {
        ::close(listed);
        return;
    }
    const QByteArray prefix = '.' + name + '.';
    while (const dirent *entry = ::readdir(entries)) {
        if ((entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN) && isTemporaryName(entry->d_name, prefix))
            removeIfLeftBehind(folder, entry->d_name);
    }
    ::closedir(entries);
}

} // namespace

ReplacingFile::~ReplacingFile() { discard(); }

bool ReplacingFile::create(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    int fd;
    do {
        fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        discard();
        return false;
    }
    const bool created = create(fd, path.mid(slash + 1));
    const int err = errno;
    ::close(fd);
    errno = err;
    return created;
}

bool ReplacingFile::create(int folderFd, const QByteArray &name)
{
    discard();
    m_name = name;
    // Opened for reading, so that it can be synced; a folder that does not
    // let the user list it can still be written through its path.
    do {
        m_folder = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (m_folder < 0 && errno == EINTR);
    if (m_folder < 0 && errno == EACCES)
        m_folder = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
    if (m_folder < 0)
        return false;
    removeLeftBehind(m_folder, m_name);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray temporary = temporaryName(m_name);
        int fd;
        do {
            fd = ::openat(m_folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            break;
        // Taken by another replacement for one left behind before this one
        // could lock it: that one removes it, or has removed it already.
        if (lockWhole(fd, true) == EWOULDBLOCK || !isNamed(m_folder, temporary.constData(), fd)) {
            ::close(fd);
            continue;
        }
        m_fd = fd;
        m_temporary = temporary;
        return true;
    }
    const int err = errno;
    ::close(m_folder);
    m_folder = -1;
    errno = err;
    return false;
}

int ReplacingFile::replace()
{
    int err = DiskSync::syncData(m_fd);
    // Moved while still open, and so locked: no other replacement takes it
    // for one left behind in between.
    if (err == 0 && ::renameat(m_folder, m_temporary.constData(), m_folder, m_name.constData()) != 0)
        err = errno;
    if (err != 0) {
        discard();
        return err;
    }
    // Synced already: whatever the close says, the file is in place.
    ::close(m_fd);
    m_fd = -1;
    if (DiskSync::syncOpenFolder(m_folder) != 0)
        DiskSync::syncOpenFolder(m_folder);
    ::close(m_folder);
    m_folder = -1;
    return 0;
}

void ReplacingFile::discard()
{
    if (m_fd >= 0) {
        ::unlinkat(m_folder, m_temporary.constData(), 0);
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_folder >= 0) {
        ::close(m_folder);
        m_folder = -1;
    }
}
