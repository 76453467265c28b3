/*
 * Test fixtures that force faults: hooks making disk syncs and closes fail, helpers that run work
 * in a forked child and report its exit code, a size-limited tmpfs mount that can be filled, a
 * child that halts at a chosen point until killed, and scoped limits on the lock wait and the
 * address space. Fixtures install their hook or limit when built and remove it when destroyed.
 * StalledSave builds on StoppedChild and the sync hook: its child's append halts inside its first
 * disk sync, so the save never finishes.
 */
#include "support/Faults.h"

#include "common/DiskSync.h"
#include "common/RecordFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const uid_t kNobody = 65534;
}

FakeDiskSync::FakeDiskSync()
{
    // Syncs are counted from 1: with failFrom 3 and failTo 4 the third and fourth give EIO, failTo
    // 0 fails every one from the third, and failFrom 0 fails none; folder descriptors also count
    // in folderCalls.
    DiskSync::setHook([this](int fd) {
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
            ++folderCalls;
        const int n = ++calls;
        return failFrom > 0 && n >= failFrom && (failTo == 0 || n <= failTo) ? EIO : 0;
    });
}

FakeDiskSync::~FakeDiskSync() { DiskSync::setHook({}); }

FailingClose::FailingClose()
{
    DiskSync::setCloseHook([this] {
        ++calls;
        return EIO;
    });
}

FailingClose::~FailingClose() { DiskSync::setCloseHook({}); }

QString permissionTestsUnavailable()
{
    // Empty means the permission tests can run; a non-root user already meets the checks as
    // itself.
    if (::geteuid() != 0)
        return QString();
    // Root passes every permission check; a child switched to "nobody"
    // does not, where the system lets root switch user.
    const pid_t child = ::fork();
    // Groups go before the group id and that before the user id, because after setuid the child
    // could no longer change them; geteuid confirms the switch.
    if (child == 0) {
        const bool switched = ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0
                              && ::setuid(kNobody) == 0 && ::geteuid() == kNobody;
        ::_exit(switched ? 0 : 1);
    }
    int status = 0;
    // A failed fork or wait, a signal or a non-zero exit all count as no switch.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)
        || WEXITSTATUS(status) != 0)
        return QStringLiteral("the tests run as root and cannot switch to an unprivileged user");
    return QString();
}

namespace {

// Runs `work` in a child process once `ready` has made it ready; what `work`
// returned, or -1 when the child could not be made ready or did not finish
// normally.
int runInChild(const std::function<bool()> &ready, const std::function<int()> &work)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    // _exit keeps the parent's atexit handlers and static destructors from running in the child;
    // an exception from work leaves 255, the same code as a failed ready.
    if (child == 0) {
        if (!ready())
            ::_exit(255);
        // Only the low byte survives: work returning 255 or -1 reads as -1 in the parent, and 256
        // as 0.
        int result = 255;
        try {
            result = work();
        } catch (...) {
        }
        ::_exit(result & 0xFF);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

int runWithoutPrivileges(const std::function<int()> &work)
{
    if (::geteuid() != 0)
        return work();
    return runInChild([] { return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0; },
                      work);
}

int runInAnotherProcess(const std::function<int()> &work) { return runInChild([] { return true; }, work); }

int runWithMemoryCapped(qint64 bytes, const std::function<int()> &work)
{
    return runInChild(
        [bytes] {
            // The cap is the child's VmSize, given in kB, plus bytes: 200000 kB and bytes 1048576
            // give 205848576; without a VmSize line ready fails.
            qint64 mapped = -1;
            QFile status(QStringLiteral("/proc/self/status"));
            if (status.open(QIODevice::ReadOnly)) {
                for (const QByteArray &line : status.readAll().split('\n')) {
                    if (line.startsWith("VmSize:"))
                        mapped = line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
                }
            }
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = rlim_t(mapped + bytes);
            return mapped >= 0 && ::setrlimit(RLIMIT_AS, &limit) == 0;
        },
        work);
}

void openToOthers(const QString &folder)
{
    ::chmod(QFile::encodeName(folder).constData(), 0755);
}

SmallFileSystem::SmallFileSystem(qint64 bytes, int files)
{
    static QTemporaryDir base(QDir::tempPath() + QStringLiteral("/corvalume-smallfs-XXXXXX"));
    static int serial = 0;
    if (!base.isValid()) {
        m_error = QStringLiteral("no temporary folder for the mount point");
        return;
    }
    // One base folder serves the process and each instance mounts on its own numbered subfolder,
    // made searchable by others so an unprivileged child can reach it.
    m_path = base.filePath(QString::number(++serial)) + QLatin1Char('/');
    QDir().mkpath(m_path);
    openToOthers(base.path());
    // A private mount namespace takes the mount away with the process, even
    // when a test crashes; a process with threads cannot have one.
    static const bool privateNamespace = ::unshare(CLONE_NEWNS) == 0
                                         && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    Q_UNUSED(privateNamespace);
    // nr_inodes caps the number of files only when files is positive; mode 0777 lets any user
    // write.
    QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
    if (files > 0)
        options += ",nr_inodes=" + QByteArray::number(files);
    if (::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData())
        != 0) {
        m_error = QStringLiteral("no size-limited file system can be mounted here (mount: %1)")
                      .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

SmallFileSystem::~SmallFileSystem()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
}

bool SmallFileSystem::fill()
{
    const QByteArray name = QFile::encodeName(m_path + QStringLiteral("riempitivo"));
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const QByteArray chunk(4096, 'f');
    // Whole pages first, then what single bytes still fit.
    while (::write(fd, chunk.constData(), size_t(chunk.size())) > 0) {
    }
    // Full only when both loops stopped on ENOSPC; any other error stopping them gives false.
    bool full = errno == ENOSPC;
    while (full && ::write(fd, "f", 1) == 1) {
    }
    full = full && errno == ENOSPC;
    ::close(fd);
    return full;
}

void SmallFileSystem::unfill() { QFile::remove(m_path + QStringLiteral("riempitivo")); }

StoppedChild::StoppedChild(const std::function<void(const Stop &stop)> &work)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return;
    m_pid = ::fork();
    // In the child, stop sends one 's' and pauses for good, so the child stays where work called
    // stop until kill; work that returns or throws first ends the child with 1, and stopped() then
    // reads end of file.
    if (m_pid == 0) {
        ::close(ends[0]);
        const int tell = ends[1];
        try {
            work([tell] {
                const char stopped = 's';
                while (::write(tell, &stopped, 1) < 0 && errno == EINTR) {
                }
                for (;;)
                    ::pause();
            });
        } catch (...) {
        }
        ::_exit(1);
    }
    ::close(ends[1]);
    m_signal = ends[0];
}

StoppedChild::~StoppedChild()
{
    kill();
    if (m_signal >= 0)
        ::close(m_signal);
}

bool StoppedChild::stopped()
{
    if (m_pid <= 0)
        return false;
    pollfd told = {m_signal, POLLIN, 0};
    char stopped = 0;
    // Waits at most 20 seconds for the byte.
    return ::poll(&told, 1, 20000) == 1 && ::read(m_signal, &stopped, 1) == 1 && stopped == 's';
}

void StoppedChild::kill()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
}

namespace {

// Someone holds a lock on the first byte of the file open as `fd`.
bool lockedByOthers(int fd)
{
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_len = 1;
    // F_OFD_GETLK reports a conflicting lock from another open file description, so the reader's
    // lock shows through this fresh descriptor; F_UNLCK means none.
    return ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}

} // namespace

StalledSave::StalledSave(const QString &path, int recordSize, bool whenRead)
    : m_child([path, recordSize, whenRead](const StoppedChild::Stop &stop) {
          // With whenRead the child polls every 50 microseconds until the reader locks the first
          // byte, so the save starts in the middle of the read.
          if (whenRead) {
              const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
              // A few seconds at most: a read that never comes leaves the
              // child ended, and holding() false.
              for (int waited = 0; fd >= 0 && !lockedByOthers(fd); ++waited) {
                  if (waited == 100000)
                      return;
                  ::usleep(50);
              }
              ::close(fd);
          }
          // The hook exists only in the forked child; the save's first sync calls stop, halting
          // the child inside the append.
          DiskSync::setHook([&stop](int) {
              stop();
              return 0;
          });
          // The save waits for the read's lock as long as a save may: the
          // short wait a test gives the read is not the save's.
          RecordFile::setLockTimeoutMs(60000);
          RecordFile(path, recordSize).append(QByteArray(recordSize, '\0').constData());
      })
{
}

LockWait::LockWait(int ms) { RecordFile::setLockTimeoutMs(ms); }

// The wait goes back to 5000 milliseconds, not to whatever it was before.
LockWait::~LockWait() { RecordFile::setLockTimeoutMs(5000); }

MemoryCap::MemoryCap(qint64 room)
{
#if defined(__SANITIZE_ADDRESS__)
    const bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    const bool sanitized = true;
#else
    const bool sanitized = false;
#endif
#else
    const bool sanitized = false;
#endif
    if (sanitized) {
        m_error = QStringLiteral("the address sanitizer's allocator does not heed a memory cap");
        return;
    }
    // The first figure of /proc/self/statm: the address space taken, in pages.
    QFile statm(QStringLiteral("/proc/self/statm"));
    bool ok = statm.open(QIODevice::ReadOnly);
    const qint64 pages = ok ? statm.readAll().split(' ').value(0).toLongLong(&ok) : 0;
    struct rlimit limit;
    if (!ok || ::getrlimit(RLIMIT_AS, &limit) != 0) {
        m_error = QStringLiteral("cannot tell how much memory the process takes");
        return;
    }
    m_previous = limit.rlim_cur;
    // The cap is the address space already taken plus room: 50000 pages of 4096 bytes and room
    // 1048576 give 205848576 bytes.
    limit.rlim_cur = rlim_t(pages * ::sysconf(_SC_PAGESIZE) + room);
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_cur > limit.rlim_max) {
        m_error = QStringLiteral("the memory of the process is capped lower already");
        return;
    }
    if (::setrlimit(RLIMIT_AS, &limit) != 0) {
        m_error = QStringLiteral("cannot cap the memory of the process (setrlimit: %1)")
                      .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_capped = true;
}

MemoryCap::~MemoryCap()
{
    if (!m_capped)
        return;
    struct rlimit limit;
    if (::getrlimit(RLIMIT_AS, &limit) == 0) {
        // Only the soft limit changed, so only it is put back.
        limit.rlim_cur = rlim_t(m_previous);
        ::setrlimit(RLIMIT_AS, &limit);
    }
}

QString makeSparseFile(const QString &path, qint64 bytes)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    // ftruncate grows the file with holes, taking no disk space, and cuts an existing longer file
    // down to bytes; an empty result means success.
    if (fd < 0 || ::ftruncate(fd, off_t(bytes)) != 0) {
        const QString why = QStringLiteral("cannot make a file of %1 bytes of holes here (%2)")
                                .arg(bytes)
                                .arg(QString::fromLocal8Bit(std::strerror(errno)));
        if (fd >= 0)
            ::close(fd);
        return why;
    }
    ::close(fd);
    return QString();
}
