#include "common/FolderLinks.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray folderOf(const QByteArray &path)
{
    const int slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

bool mayFollow(const QByteArray &path, const struct stat &link)
{
    if (link.st_uid == ::geteuid())
        return true;
    struct stat folder;
    return ::stat(folderOf(path).constData(), &folder) == 0 && link.st_uid == folder.st_uid;
}

bool sameFile(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Opened without waiting: a pipe put under the name would otherwise hold the
// open, and with it the program, until someone opens its other end. A pipe
// or socket is no file of the program's, and is not kept open; anything else
// goes on in blocking mode, as opened normally. A caller that looks at the
// file's type itself gets the descriptor as it was opened.
bool takeOpened(int fd, FolderLinks::Opened &result, bool typeChecked)
{
    if (!typeChecked) {
        result.fd = fd;
        return true;
    }
    struct stat st;
    if (::fstat(fd, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) {
        ::close(fd);
        result.planted = true;
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return false;
    }
    result.fd = fd;
    return true;
}

FolderLinks::Opened openIn(const QByteArray &path, int flags, bool create, bool typeChecked)
{
    FolderLinks::Opened result;
    flags |= O_CLOEXEC | O_NONBLOCK;
    // The name can change between any two calls here (another workstation
    // creates the file, or swaps a link): each step that finds it changed
    // looks again, a few times.
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = ::open(path.constData(), flags | O_NOFOLLOW);
        if (fd >= 0) {
            takeOpened(fd, result, typeChecked);
            return result;
        }
        if (errno == EINTR)
            continue;
        // A pipe nobody reads, opened for writing, or a socket.
        if (errno == ENXIO) {
            result.planted = true;
            return result;
        }
        if (errno == ENOENT && create) {
            // O_EXCL follows no link, not even a dangling one.
            fd = ::open(path.constData(), flags | O_CREAT | O_EXCL, 0666);
            if (fd >= 0) {
                result.created = takeOpened(fd, result, typeChecked);
                return result;
            }
            if (errno == EEXIST || errno == EINTR)
                continue;
            return result;
        }
        if (errno != ELOOP)
            return result;
        struct stat link;
        if (::lstat(path.constData(), &link) != 0) {
            if (errno == ENOENT)
                continue;
            return result;
        }
        if (!S_ISLNK(link.st_mode))
            continue;
        if (!mayFollow(path, link)) {
            result.planted = true;
            return result;
        }
        fd = ::open(path.constData(), flags | (create ? O_CREAT : 0), 0666);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            result.planted = errno == ENXIO;
            return result;
        }
        // What was opened must be what the checked link leads to: a link
        // swapped in between, and back, is caught here before any write.
        struct stat after, target, opened;
        if (::lstat(path.constData(), &after) == 0 && sameFile(after, link) && after.st_uid == link.st_uid
            && ::stat(path.constData(), &target) == 0 && ::fstat(fd, &opened) == 0 && sameFile(target, opened)) {
            takeOpened(fd, result, typeChecked);
            return result;
        }
        ::close(fd);
    }
    errno = ELOOP;
    return result;
}

} // namespace

namespace FolderLinks {

Opened open(const QByteArray &path, int flags, bool create) { return openIn(path, flags, create, true); }

Opened openTypeCheckedByCaller(const QByteArray &path, int flags, bool create)
{
    return openIn(path, flags, create, false);
}

bool isPlantedLink(const QByteArray &path)
{
    struct stat link;
    return ::lstat(path.constData(), &link) == 0 && S_ISLNK(link.st_mode) && !mayFollow(path, link);
}

} // namespace FolderLinks
