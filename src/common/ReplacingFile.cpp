#include "common/ReplacingFile.h"

#include "common/BoundedWait.h"
#include "common/DiskSync.h"
#include "common/LeftBehind.h"
#include "common/RecordFile.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr int MaxNames = 100;

std::atomic<bool> namedFromTheStart{false};
std::atomic<bool> madeApart{false};
ReplacingFile::BeforeMove beforeMove;

// Whether the folder refused the user a new file, or the move of one over the
// name: the file can then only be written where it stands.
bool refusedByTheFolder(int err) { return err == EACCES || err == EPERM; }

// Whether the folder takes no new file: refused, or no room for another file
// there (a file system out of files, a quota), where the file under the name
// may still be written over in its own room.
bool takesNoNewFile(int err) { return refusedByTheFolder(err) || err == ENOSPC || err == EDQUOT; }

// Opens the folder `path` (relative to `at`) for reading, so that it can be
// synced; one the user may not list, only as a path, which still lets files
// be made and moved in it. -1, with errno, when neither can be had.
int openFolder(int at, const char *path, bool &readable)
{
    int fd;
    do {
        fd = ::openat(at, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    readable = fd >= 0;
    if (fd < 0 && errno == EACCES)
        fd = ::openat(at, path, O_PATH | O_DIRECTORY | O_CLOEXEC);
    return fd;
}

// The user's umask. Read from the system's account of the process, where it
// has one: umask() can only be read by changing it, which a file made by
// another thread at that moment would see.
mode_t currentUmask()
{
    int fd;
    do {
        fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
        char text[4096];
        ssize_t size;
        do {
            size = ::read(fd, text, sizeof text - 1);
        } while (size < 0 && errno == EINTR);
        ::close(fd);
        if (size > 0) {
            text[size] = '\0';
            if (const char *line = std::strstr(text, "\nUmask:")) {
                char *end = nullptr;
                const unsigned long mask = std::strtoul(line + 7, &end, 8);
                if (end != line + 7)
                    return mode_t(mask) & 0777;
            }
        }
    }
    static std::mutex changing;
    const std::lock_guard<std::mutex> lock(changing);
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// The permissions a file made with 0666 in the folder gets, worked out as the
// system does, for a file that cannot be made without a name and seen first:
// from the folder's default access list where it has one (its owner, mask or
// group, and others entries; the umask does not count then), else 0666 less
// the umask.
mode_t newFileMode(int folder)
{
    char path[32];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", folder);
    const char attribute[] = "system.posix_acl_default";
    const ssize_t needed = ::getxattr(path, attribute, nullptr, 0);
    if (needed > 0) {
        QByteArray list(needed, Qt::Uninitialized);
        const ssize_t size = ::getxattr(path, attribute, list.data(), size_t(list.size()));
        constexpr int Header = 4, Entry = 8;
        if (size >= Header && (size - Header) % Entry == 0 && qFromLittleEndian<quint32>(list.constData()) == 2) {
            int owner = -1, group = -1, mask = -1, others = -1;
            for (qsizetype at = Header; at < size; at += Entry) {
                const quint16 tag = qFromLittleEndian<quint16>(list.constData() + at);
                const int permissions = qFromLittleEndian<quint16>(list.constData() + at + 2) & 07;
                switch (tag) {
                case 0x01: owner = permissions; break;
                case 0x04: group = permissions; break;
                case 0x10: mask = permissions; break;
                case 0x20: others = permissions; break;
                default: break;
                }
            }
            if (owner >= 0 && group >= 0 && others >= 0)
                return mode_t((owner << 6) | ((mask >= 0 ? mask : group) << 3) | others) & 0666;
        }
    }
    return 0666 & ~currentUmask();
}

// A file without a name is given one through the process's own view of its
// descriptors, which takes no privilege.
bool unnamedFilesCanBeNamed()
{
    static const bool procfs = ::access("/proc/self/fd", X_OK) == 0;
    return procfs;
}

// Tries `attempt` (0, EWOULDBLOCK while someone holds the way, or another
// errno value) for as long as an archive operation waits for its lock: what
// it last gave, or ETIMEDOUT.
template <typename Attempt>
int waitAsForAnArchive(Attempt attempt)
{
    const auto deadline = BoundedWait::Clock::now() + std::chrono::milliseconds(RecordFile::lockTimeoutMs());
    int err = EWOULDBLOCK;
    return BoundedWait::until(deadline, [&] { return (err = attempt()) != EWOULDBLOCK; }) ? err : ETIMEDOUT;
}

// A replacement's turn in its folder for the move and the look that follows
// it: the replacements of the program, on any workstation, move one at a
// time, so that a name found leading to another file right after a move is
// someone else's doing, never a later replacement's (whose move wins). A
// folder that cannot be locked (one the user may not list, a file system
// that locks no folder) or stays locked past an archive's wait is moved in
// without a turn.
class FolderTurn
{
public:
    explicit FolderTurn(int folder)
    {
        if (folder < 0)
            return;
        const int err = waitAsForAnArchive([folder] {
            while (::flock(folder, LOCK_EX | LOCK_NB) != 0) {
                if (errno != EINTR)
                    return errno;
            }
            return 0;
        });
        if (err == 0)
            m_folder = folder;
    }
    ~FolderTurn()
    {
        if (m_folder >= 0)
            ::flock(m_folder, LOCK_UN);
    }
    FolderTurn(const FolderTurn &) = delete;
    FolderTurn &operator=(const FolderTurn &) = delete;

private:
    int m_folder = -1;
};

// Copies the `size` bytes of `from` over the start of `to`; 0 or the errno
// value.
int copyOver(int from, int to, off_t size)
{
    char buffer[64 * 1024];
    for (off_t at = 0; at < size;) {
        ssize_t got;
        do {
            got = ::pread(from, buffer, size_t(std::min<off_t>(sizeof buffer, size - at)), at);
        } while (got < 0 && errno == EINTR);
        if (got <= 0)
            return got < 0 ? errno : EIO;
        for (ssize_t done = 0; done < got;) {
            const ssize_t written = ::pwrite(to, buffer + done, size_t(got - done), at + done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return written < 0 ? errno : ENOSPC;
            done += written;
        }
        at += got;
    }
    return 0;
}

// Tried twice: a sync after the file is in place is no longer the caller's to
// report.
void syncTwice(int (*sync)(int), int fd)
{
    if (sync(fd) != 0)
        sync(fd);
}

} // namespace

ReplacingFile::~ReplacingFile() { discard(); }

void ReplacingFile::setNamedFromTheStart(bool named) { namedFromTheStart = named; }

void ReplacingFile::setMadeApart(bool apart) { madeApart = apart; }

void ReplacingFile::setBeforeMove(BeforeMove hook) { beforeMove = std::move(hook); }

void ReplacingFile::waitForLooksAtLeftBehind() { LeftBehind::waitForAll(); }

bool ReplacingFile::create(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    return create(AT_FDCWD, folder, path.mid(slash + 1), path);
}

bool ReplacingFile::create(int folderFd, const QByteArray &name, const QByteArray &path)
{
    return create(folderFd, ".", name, path);
}

bool ReplacingFile::create(int at, const QByteArray &folder, const QByteArray &name, const QByteArray &path)
{
    discard();
    m_name = name;
    m_path = path;
    m_folder = openFolder(at, folder.constData(), m_folderReadable);
    if (m_folder < 0)
        return false;
    auto failed = qScopeGuard([this] {
        const int err = errno;
        discard();
        errno = err;
    });
    // The permissions of the file it replaces where that is the user's own
    // document. Anyone else's (or a link, or a file with other names) is no
    // say in them: a coworker's file open to all would open the user's to
    // all.
    struct stat previous;
    const bool own = ::fstatat(m_folder, m_name.constData(), &previous, AT_SYMLINK_NOFOLLOW) == 0
                     && S_ISREG(previous.st_mode) && previous.st_nlink == 1 && previous.st_uid == ::geteuid();
    m_mode = own ? previous.st_mode & 0777 : 0600;
    m_group = own ? previous.st_gid : gid_t(-1);
    LeftBehind::lookOnce(m_folder, m_name);

    if (madeApart) {
        if (!createApart())
            return false;
        failed.dismiss();
        return true;
    }
    if (!namedFromTheStart && unnamedFilesCanBeNamed()) {
        int fd;
        do {
            fd = ::openat(m_folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            m_fd = fd;
            // Made as any new file of the user's there is (the umask, or the
            // folder's default access list), which it gets back once in
            // place; until then the user's alone, before it has a name.
            struct stat made;
            if (::fstat(fd, &made) != 0 || ::fchmod(fd, 0600) != 0)
                return false;
            if (!own)
                m_mode = made.st_mode & 0777;
            // Locked before it has a name, so that no look for left-behind
            // files finds it unlocked.
            LeftBehind::lockWhole(fd, true);
            failed.dismiss();
            return true;
        }
        // Anything but a file system that makes no file without a name (a
        // network folder) is the folder's answer to any new file.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            if (!takesNoNewFile(errno) || !createApart())
                return false;
            failed.dismiss();
            return true;
        }
    }
    if (!own)
        m_mode = newFileMode(m_folder);
    if (!createNamed() && (!takesNoNewFile(errno) || !createApart()))
        return false;
    failed.dismiss();
    return true;
}

bool ReplacingFile::createNamed()
{
    int err = EEXIST;
    for (int attempt = 0; attempt < MaxNames; ++attempt) {
        const QByteArray temporary = LeftBehind::temporaryName(m_name);
        int fd;
        do {
            fd = ::openat(m_folder, temporary.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            err = errno;
            break;
        }
        // Nobody else can open it. Locked in between by another program of
        // the user's, looking for left-behind files, or already removed by
        // it: given up, removed if still there, and another name taken.
        const bool locked = LeftBehind::lockWhole(fd, true) != EWOULDBLOCK;
        const bool named = LeftBehind::isNamed(m_folder, temporary.constData(), fd);
        if (locked && named) {
            m_fd = fd;
            m_temporary = temporary;
            m_named = true;
            return true;
        }
        if (named)
            ::unlinkat(m_folder, temporary.constData(), 0);
        ::close(fd);
    }
    errno = err;
    return false;
}

// The folder takes no new file: the file is built where only the user can
// reach it, without a name, and copied in place once whole.
bool ReplacingFile::createApart()
{
    int fd;
    do {
        fd = ::open(QFile::encodeName(QDir::tempPath()).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        fd = ::memfd_create("document", MFD_CLOEXEC);
    if (fd < 0)
        return false;
    m_fd = fd;
    m_apart = true;
    return true;
}

int ReplacingFile::giveName()
{
    char descriptor[32];
    std::snprintf(descriptor, sizeof descriptor, "/proc/self/fd/%d", m_fd);
    for (int attempt = 0; attempt < MaxNames; ++attempt) {
        const QByteArray temporary = LeftBehind::temporaryName(m_name);
        if (::linkat(AT_FDCWD, descriptor, m_folder, temporary.constData(), AT_SYMLINK_FOLLOW) == 0) {
            m_temporary = temporary;
            m_named = true;
            return 0;
        }
        if (errno != EEXIST && errno != EINTR)
            return errno;
    }
    return EEXIST;
}

int ReplacingFile::replace()
{
    m_refused = FolderLinks::Refusal::None;
    if (m_apart)
        return copyInPlace();
    int err = DiskSync::syncData(m_fd);
    if (err == 0)
        err = move();
    if (err != 0)
        unname();
    if (refusedByTheFolder(err))
        return copyInPlace();
    return err;
}

int ReplacingFile::move()
{
    // Named only now, and moved at once; moved while still open, and so
    // locked: no other replacement takes it for one left behind in between.
    if (!m_named) {
        if (const int err = giveName())
            return err;
    }
    if (beforeMove)
        beforeMove(m_folder, m_temporary);
    {
        const FolderTurn turn(m_folderReadable ? m_folder : -1);
        if (::renameat(m_folder, m_temporary.constData(), m_folder, m_name.constData()) != 0)
            return errno;
        m_named = false;
        // Whoever may write the folder could have put a file of hers under
        // the hidden name before the move: the name must now lead to this
        // one.
        if (!LeftBehind::isNamed(m_folder, m_name.constData(), m_fd))
            return EEXIST;
    }
    giveFinalPermissions();
    if (m_folderReadable) {
        ::close(m_fd);
        m_fd = -1;
        syncTwice(DiskSync::syncOpenFolder, m_folder);
    } else {
        // A folder the user may not list cannot be opened to be synced: the
        // whole file system it is on is, the new file's permissions too.
        syncTwice(DiskSync::syncFileSystem, m_fd);
        ::close(m_fd);
        m_fd = -1;
    }
    ::close(m_folder);
    m_folder = -1;
    return 0;
}

void ReplacingFile::giveFinalPermissions()
{
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        return;
    mode_t mode = m_mode;
    // The group before the permissions, which may let its members in. A
    // group the user does not belong to cannot be given: its bits go too.
    if (m_group != gid_t(-1) && st.st_gid != m_group && ::fchown(m_fd, uid_t(-1), m_group) != 0)
        mode &= ~mode_t(070);
    if ((st.st_mode & 07777) != mode && ::fchmod(m_fd, mode) == 0 && m_folderReadable)
        syncTwice(DiskSync::syncFile, m_fd);
}

// The whole new file over the file under the name, from its first byte, under
// a write lock on that file, then what is left of the old beyond its length
// cut off, and synced.
int ReplacingFile::copyInPlace()
{
    const FolderLinks::Opened target = FolderLinks::open(m_path, O_WRONLY, false);
    m_refused = target.refused;
    if (target.fd < 0)
        return m_refused != FolderLinks::Refusal::None ? EPERM : errno;
    auto closeOnFailure = qScopeGuard([fd = target.fd] { ::close(fd); });
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        return errno;
    if (const int err = waitAsForAnArchive([fd = target.fd] { return LeftBehind::lockWhole(fd, true); }))
        return err;
    // The room taken first where the file system can: a disk too full for
    // the new file fails before a byte of the old is written over.
    if (st.st_size > 0 && ::fallocate(target.fd, FALLOC_FL_KEEP_SIZE, 0, st.st_size) != 0
        && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG))
        return errno;
    int err = copyOver(m_fd, target.fd, st.st_size);
    if (err == 0 && ::ftruncate(target.fd, st.st_size) != 0)
        err = errno;
    if (err == 0)
        err = DiskSync::syncData(target.fd);
    if (err != 0)
        return err;
    closeOnFailure.dismiss();
    // Synced, and so in place: an error the close reports now (a network
    // folder's late write-back) undoes nothing.
    DiskSync::closeFile(target.fd);
    return 0;
}

void ReplacingFile::unname()
{
    if (m_named) {
        ::unlinkat(m_folder, m_temporary.constData(), 0);
        m_named = false;
    }
}

void ReplacingFile::discard()
{
    unname();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_folder >= 0) {
        ::close(m_folder);
        m_folder = -1;
    }
    m_apart = false;
}
