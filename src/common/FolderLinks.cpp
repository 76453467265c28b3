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

} // namespace

namespace FolderLinks {

Opened open(const QByteArray &path, int flags, bool create)
{
    Opened result;
    flags |= O_CLOEXEC;
    // The name can change between any two calls here (another workstation
    // creates the file, or swaps a link): each step that finds it changed
    // looks again, a few times.
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = ::open(path.constData(), flags | O_NOFOLLOW);
        if (fd >= 0) {
            result.fd = fd;
            return result;
        }
        if (errno == EINTR)
            continue;
        if (errno == ENOENT && create) {
            // O_EXCL follows no link, not even a dangling one.
            fd = ::open(path.constData(), flags | O_CREAT | O_EXCL, 0666);
            if (fd >= 0) {
                result.fd = fd;
                result.created = true;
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
            return result;
        }
        // What was opened must be what the checked link leads to: a link
        // swapped in between, and back, is caught here before any write.
        struct stat after, target, opened;
        if (::lstat(path.constData(), &after) == 0 && sameFile(after, link) && after.st_uid == link.st_uid
            && ::stat(path.constData(), &target) == 0 && ::fstat(fd, &opened) == 0 && sameFile(target, opened)) {
            result.fd = fd;
            return result;
        }
        ::close(fd);
    }
    errno = ELOOP;
    return result;
}

bool isPlantedLink(const QByteArray &path)
{
    struct stat link;
    return ::lstat(path.constData(), &link) == 0 && S_ISLNK(link.st_mode) && !mayFollow(path, link);
}

} // namespace FolderLinks
