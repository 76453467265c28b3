#include "common/ReplacingFile.h"

#include "common/DiskSync.h"

#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

constexpr int RandomDigits = 16;
constexpr int MaxNames = 100;

std::atomic<bool> namedFromTheStart{false};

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

// The permissions a new file gets from the user: 0666 less the umask. Read
// from the system's account of the process, where it has one: umask() can
// only be read by changing it, which a file made by another thread at that
// moment would see.
mode_t defaultPermissions()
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
                    return 0666 & ~mode_t(mask);
            }
        }
    }
    static std::mutex changing;
    const std::lock_guard<std::mutex> lock(changing);
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

// A file without a name is given one through the process's own view of its
// descriptors, which takes no privilege.
bool unnamedFilesCanBeNamed()
{
    static const bool procfs = ::access("/proc/self/fd", X_OK) == 0;
    return procfs;
}

// Removes `entry` when it is a new file of the user's that nobody writes any
// more: the program that made it was killed, or its machine went down. One
// being written is locked; one still unlocked an instant after its creation
// is given up by its maker, which makes another.
void removeIfLeftBehind(int folder, const char *entry)
{
    int fd;
    do {
        fd = ::openat(folder, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return;
    struct stat opened;
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_nlink == 1 && opened.st_uid == ::geteuid()
        && lockWhole(fd, false) == 0 && isNamed(folder, entry, fd))
        ::unlinkat(folder, entry, 0);
    ::close(fd);
}

// Looks through the folder for the new files of `name` left behind. Only the
// user's own can be the program's: anyone who may write the folder can put
// names of that kind there, as many as she likes, and each of hers costs a
// look at its status, not an open. Ends early once `stop` is set.
void removeLeftBehind(int folder, const QByteArray &name, const std::atomic<bool> &stop)
{
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return;  // a folder the user may not list: nothing can be found there
    DIR *const entries = ::fdopendir(listed);
    if (!entries) {
        ::close(listed);
        return;
    }
    const QByteArray prefix = '.' + name + '.';
    const uid_t user = ::geteuid();
    while (const dirent *entry = ::readdir(entries)) {
        if (stop.load(std::memory_order_relaxed))
            break;
        if ((entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN) || !isTemporaryName(entry->d_name, prefix))
            continue;
        struct stat st;
        if (::fstatat(listed, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && st.st_uid == user && st.st_nlink == 1)
            removeIfLeftBehind(listed, entry->d_name);
    }
    ::closedir(entries);
}

// Set in a child forked from a process that may have had looks under way:
// their threads are not in the child.
std::atomic<bool> forkedChild{false};
[[maybe_unused]] const int forkWatched = ::pthread_atfork(nullptr, nullptr, [] { forkedChild = true; });

// The looks for left-behind new files: one for each folder and name in the
// life of a process, each on a thread of its own, so that a folder full of
// names of that kind delays no replacement. The threads are joined once done,
// and stopped and joined when the process ends. A forked child (a test's) has
// none of its parent's, and starts none: ThreadSanitizer refuses threads
// there; it looks on the caller's thread.
class LeftBehind
{
public:
    static LeftBehind &instance()
    {
        static LeftBehind looks;
        return looks;
    }

    ~LeftBehind()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        adoptForkedChild();
        for (const std::unique_ptr<Look> &look : m_looks)
            look->stop = true;
        for (const std::unique_ptr<Look> &look : m_looks)
            look->thread.join();
    }

    void lookOnce(int folder, const QByteArray &name)
    {
        // A folder is known by its birth too, where the file system keeps
        // it: a new folder may get the number of one removed.
        struct statx st;
        if (::statx(folder, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME, &st) != 0)
            return;
        const bool born = st.stx_mask & STATX_BTIME;
        const Folder key{st.stx_dev_major, st.stx_dev_minor, st.stx_ino, born ? st.stx_btime.tv_sec : 0,
                         born ? st.stx_btime.tv_nsec : 0, name};
        std::unique_lock<std::mutex> lock(m_mutex);
        adoptForkedChild();
        if (!m_looked.insert(key).second)
            return;
        joinDone(false);
        const int copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
        if (copy < 0)
            return;
        auto look = std::make_unique<Look>(copy, name);
        if (!m_inChild) {
            try {
                Look *const running = look.get();
                look->thread = std::thread([running] { running->run(); });
                m_looks.push_back(std::move(look));
                return;
            } catch (const std::system_error &) {
                // No thread to be had: the caller looks.
            }
        }
        lock.unlock();
        look->run();
    }

    void waitForAll()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        adoptForkedChild();
        joinDone(true);
    }

private:
    struct Look
    {
        // A copy of its own: nothing of it is shared with the caller's thread.
        Look(int opened, const QByteArray &named) : folder(opened), name(named.constData(), named.size()) {}
        ~Look() { ::close(folder); }
        void run()
        {
            removeLeftBehind(folder, name, stop);
            done = true;
        }

        const int folder;
        const QByteArray name;
        std::atomic<bool> stop{false}, done{false};
        std::thread thread;
    };

    // The parent's threads are not here: their records are let go of
    // unjoined, and every name is looked at again, as in any new process.
    void adoptForkedChild()
    {
        if (!forkedChild.exchange(false))
            return;
        for (std::unique_ptr<Look> &look : m_looks)
            static_cast<void>(look.release());
        m_looks.clear();
        m_looked.clear();
        m_inChild = true;
    }

    void joinDone(bool all)
    {
        for (auto look = m_looks.begin(); look != m_looks.end();) {
            if (all || (*look)->done) {
                (*look)->thread.join();
                look = m_looks.erase(look);
            } else {
                ++look;
            }
        }
    }

    using Folder = std::tuple<quint32, quint32, quint64, qint64, quint32, QByteArray>;
    std::mutex m_mutex;
    std::set<Folder> m_looked;
    std::vector<std::unique_ptr<Look>> m_looks;
    bool m_inChild = false;
};

// Tried twice: a sync after the move is no longer the caller's to report.
void syncTwice(int (*sync)(int), int fd)
{
    if (sync(fd) != 0)
        sync(fd);
}

} // namespace

ReplacingFile::~ReplacingFile() { discard(); }

void ReplacingFile::setNamedFromTheStart(bool named) { namedFromTheStart = named; }

void ReplacingFile::waitForLooksAtLeftBehind() { LeftBehind::instance().waitForAll(); }

bool ReplacingFile::create(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    return create(AT_FDCWD, folder, path.mid(slash + 1));
}

bool ReplacingFile::create(int folderFd, const QByteArray &name) { return create(folderFd, ".", name); }

bool ReplacingFile::create(int at, const QByteArray &folder, const QByteArray &name)
{
    discard();
    m_name = name;
    m_folder = openFolder(at, folder.constData(), m_folderReadable);
    if (m_folder < 0)
        return false;
    // What the new file is to become once in place: the file it replaces
    // as to who may read and write it. A link, or a file with other names,
    // is no document of the user's: its permissions are someone else's.
    struct stat previous;
    if (::fstatat(m_folder, m_name.constData(), &previous, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(previous.st_mode)
        && previous.st_nlink == 1) {
        m_mode = previous.st_mode & 0777;
        m_group = previous.st_gid;
    } else {
        m_mode = defaultPermissions();
        m_group = gid_t(-1);
    }
    LeftBehind::instance().lookOnce(m_folder, m_name);

    if (!namedFromTheStart && unnamedFilesCanBeNamed()) {
        int fd;
        do {
            fd = ::openat(m_folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            // Locked before it has a name, so that no look for left-behind
            // files finds it unlocked.
            lockWhole(fd, true);
            m_fd = fd;
            return true;
        }
        // Anything but a file system that makes no file without a name (a
        // network folder) is the folder's answer to any new file.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            const int err = errno;
            discard();
            errno = err;
            return false;
        }
    }
    return createNamed();
}

bool ReplacingFile::createNamed()
{
    int err = EEXIST;
    for (int attempt = 0; attempt < MaxNames; ++attempt) {
        const QByteArray temporary = temporaryName(m_name);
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
        const bool locked = lockWhole(fd, true) != EWOULDBLOCK;
        const bool named = isNamed(m_folder, temporary.constData(), fd);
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
    discard();
    errno = err;
    return false;
}

int ReplacingFile::giveName()
{
    char descriptor[32];
    std::snprintf(descriptor, sizeof descriptor, "/proc/self/fd/%d", m_fd);
    for (int attempt = 0; attempt < MaxNames; ++attempt) {
        const QByteArray temporary = temporaryName(m_name);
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
    int err = DiskSync::syncData(m_fd);
    // Named only now, and moved at once; moved while still open, and so
    // locked: no other replacement takes it for one left behind in between.
    if (err == 0 && !m_named)
        err = giveName();
    if (err == 0 && ::renameat(m_folder, m_temporary.constData(), m_folder, m_name.constData()) != 0)
        err = errno;
    if (err != 0) {
        unname();
        return err;
    }
    m_named = false;
    const bool changed = giveFinalPermissions();
    if (m_folderReadable) {
        if (changed)
            syncTwice(DiskSync::syncFile, m_fd);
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

bool ReplacingFile::giveFinalPermissions()
{
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        return false;
    bool changed = false;
    // The group before the permissions, which may let its members in. A
    // group the user does not belong to is refused: the file keeps the
    // user's.
    if (m_group != gid_t(-1) && st.st_gid != m_group && ::fchown(m_fd, uid_t(-1), m_group) == 0)
        changed = true;
    if ((st.st_mode & 07777) != m_mode && ::fchmod(m_fd, m_mode) == 0)
        changed = true;
    return changed;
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
}
