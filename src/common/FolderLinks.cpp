#include "common/FolderLinks.h"

#include <QList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the system follows in one lookup.
constexpr int MaxLinks = 40;
// How often a step that finds its name changed under it looks again.
constexpr int MaxRetries = 8;

class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }
    // Closing keeps errno: it often still tells why a walk ended.
    void reset(int fd = -1)
    {
        if (m_fd >= 0) {
            const int err = errno;
            ::close(m_fd);
            errno = err;
        }
        m_fd = fd;
    }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

QByteArray folderOf(const QByteArray &path)
{
    const int slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray &path) { return path.mid(path.lastIndexOf('/') + 1); }

// The running user's links and root's are followed. The owner of the folder
// is not trusted as such: where an ordinary user owns the folder, she would
// choose which file of another user his saves write into.
bool mayFollow(const struct stat &link) { return link.st_uid == ::geteuid() || link.st_uid == 0; }

// A second name can be given to a file of someone else, where the system
// does not stop it, or to another archive of the program's.
bool hasOtherNames(const struct stat &st) { return S_ISREG(st.st_mode) && st.st_nlink > 1; }

// The target of the link open as `fd` (O_PATH); null when it cannot be read.
QByteArray readLink(int fd)
{
    QByteArray target(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t r = ::readlinkat(fd, "", target.data(), size_t(target.size()));
        if (r < 0)
            return QByteArray();
        if (r < target.size()) {
            target.truncate(int(r));
            return target;
        }
        if (target.size() >= 65536) {
            errno = ENAMETOOLONG;
            return QByteArray();
        }
        target.resize(target.size() * 2);
    }
}

// Opened without waiting: a pipe put under the name would otherwise hold the
// open, and with it the program, until someone opens its other end. A pipe
// or socket is no file of the program's, and is not kept open, nor is a file
// with other names; anything else goes on in blocking mode, as opened
// normally. A caller that looks at the file itself gets the descriptor as it
// was opened.
bool takeOpened(int fd, FolderLinks::Opened &result, bool typeChecked)
{
    if (!typeChecked) {
        result.fd = fd;
        return true;
    }
    struct stat st;
    if (::fstat(fd, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || hasOtherNames(st))) {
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

// Goes from the name `path` to the file it leads to one component at a time,
// each opened from the folder it is in without following a link. A link met
// on the way is judged by the descriptor of that very link (its owner, and
// the target read from it), never by another look at its name, which someone
// may have changed in between. Without `looked` the file at the end is opened
// from its folder with `flags`; with it, it is only looked at (`looked` gets
// its status, left as it is when there is none).
FolderLinks::Opened follow(const QByteArray &path, int flags, bool create, bool typeChecked, struct stat *looked)
{
    FolderLinks::Opened result;
    Descriptor folder(::open(folderOf(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return result;
    QList<QByteArray> rest = {nameOf(path)};
    // The caller found a link under the name: it is looked at straight away.
    bool knownLink = !looked;
    int links = 0;
    int retries = 0;
    while (!rest.isEmpty()) {
        const QByteArray part = rest.takeFirst();
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            folder.reset(::openat(folder.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (folder.get() < 0)
                return result;
            continue;
        }
        const bool last = rest.isEmpty();
        if (last && !looked && !knownLink) {
            int fd = ::openat(folder.get(), part.constData(), flags | O_NOFOLLOW);
            if (fd >= 0) {
                takeOpened(fd, result, typeChecked);
                return result;
            }
            if (errno == ENXIO) {
                result.planted = true;
                return result;
            }
            if (errno == ENOENT && create) {
                // O_EXCL follows no link, not even a dangling one.
                fd = ::openat(folder.get(), part.constData(), flags | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
                if (fd >= 0) {
                    result.created = takeOpened(fd, result, typeChecked);
                    return result;
                }
            }
            if ((errno == EINTR || errno == EEXIST) && ++retries < MaxRetries) {
                rest.prepend(part);
                continue;
            }
            if (errno != ELOOP)
                return result;
        }
        knownLink = false;
        Descriptor node(::openat(folder.get(), part.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat st;
        if (node.get() < 0 || ::fstatat(node.get(), "", &st, AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW) != 0)
            return result;
        if (!S_ISLNK(st.st_mode)) {
            if (last && looked) {
                *looked = st;
                return result;
            }
            if (last) {
                // A link a moment ago: the name changed, and is opened again.
                if (++retries < MaxRetries) {
                    rest.prepend(part);
                    continue;
                }
                errno = ELOOP;
                return result;
            }
            if (!S_ISDIR(st.st_mode)) {
                errno = ENOTDIR;
                return result;
            }
            folder.reset(node.release());
            continue;
        }
        if (++links > MaxLinks) {
            errno = ELOOP;
            return result;
        }
        if (!mayFollow(st)) {
            result.planted = true;
            return result;
        }
        const QByteArray target = readLink(node.get());
        if (target.isNull())
            return result;
        if (target.startsWith('/')) {
            folder.reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (folder.get() < 0)
                return result;
        }
        rest = target.split('/') + rest;
    }
    // The path ends in a folder.
    if (!looked)
        errno = EISDIR;
    return result;
}

FolderLinks::Opened openIn(const QByteArray &path, int flags, bool create, bool typeChecked)
{
    FolderLinks::Opened result;
    flags |= O_CLOEXEC | O_NONBLOCK;
    // A plain file under the name takes the one open; another workstation
    // may create it in between, which is looked at again, a few times.
    for (int attempt = 0; attempt < MaxRetries; ++attempt) {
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
            fd = ::open(path.constData(), flags | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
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
        return follow(path, flags, create, typeChecked, nullptr);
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
    struct stat last = {};
    return follow(path, 0, false, false, &last).planted || hasOtherNames(last);
}

} // namespace FolderLinks
