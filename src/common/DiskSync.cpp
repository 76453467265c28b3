#include "common/DiskSync.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {

// A write past the size limit of a file (ulimit -f) fails with EFBIG, which
// every writer reports, instead of ending the program without a word.
[[maybe_unused]] const bool fileSizeSignalIgnored = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;

std::mutex hookMutex;
DiskSync::Hook hook;
DiskSync::CloseHook closeHook;

enum class Kind { Data, File, FileSystem };

int realSync(int fd, Kind kind)
{
    int r;
    if (kind == Kind::FileSystem) {
#if defined(__linux__)
        r = ::syncfs(fd);
        return r == 0 ? 0 : errno;
#else
        ::sync();
        return 0;
#endif
    }
#if defined(__APPLE__)
    // fsync only reaches the drive's cache there; F_FULLFSYNC reaches the
    // platters. A file system without it (some network folders) gets fsync.
    r = ::fcntl(fd, F_FULLFSYNC);
    if (r != 0 && (errno == ENOTSUP || errno == EINVAL))
        r = ::fsync(fd);
#else
#if defined(_POSIX_SYNCHRONIZED_IO) && _POSIX_SYNCHRONIZED_IO > 0
    // The data alone, unless the file's permissions must reach the disk too.
    int (*const syncCall)(int) = kind == Kind::File ? ::fsync : ::fdatasync;
#else
    int (*const syncCall)(int) = ::fsync;
#endif
    do {
        r = syncCall(fd);
    } while (r != 0 && errno == EINTR);
#endif
    return r == 0 ? 0 : errno;
}

int sync(int fd, Kind kind = Kind::Data)
{
    DiskSync::Hook current;
    {
        std::lock_guard<std::mutex> lock(hookMutex);
        current = hook;
    }
    return current ? current(fd) : realSync(fd, kind);
}

} // namespace

int DiskSync::syncData(int fd) { return sync(fd); }

int DiskSync::syncFile(int fd) { return sync(fd, Kind::File); }

int DiskSync::syncFileSystem(int fd) { return sync(fd, Kind::FileSystem); }

int DiskSync::syncFolder(const QString &path)
{
    int fd;
    do {
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno;
    const int err = syncOpenFolder(fd);
    ::close(fd);
    return err;
}

int DiskSync::syncOpenFolder(int fd)
{
    const int err = sync(fd);
    return err == EINVAL ? 0 : err;
}

int DiskSync::closeFile(int fd)
{
    // Never retried: after EINTR the descriptor is already released.
    int err = ::close(fd) == 0 || errno == EINTR ? 0 : errno;
    DiskSync::CloseHook current;
    {
        std::lock_guard<std::mutex> lock(hookMutex);
        current = closeHook;
    }
    if (current)
        err = current();
    return err;
}

void DiskSync::setCloseHook(CloseHook newHook)
{
    std::lock_guard<std::mutex> lock(hookMutex);
    closeHook = std::move(newHook);
}

void DiskSync::setHook(Hook newHook)
{
    std::lock_guard<std::mutex> lock(hookMutex);
    hook = std::move(newHook);
}
