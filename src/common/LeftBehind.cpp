#include "common/LeftBehind.h"

#include <QRandomGenerator>
#include <QScopeGuard>

#include <atomic>
#include <cerrno>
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
        && LeftBehind::lockWhole(fd, false) == 0 && LeftBehind::isNamed(folder, entry, fd))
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
class Looks
{
public:
    static Looks &instance()
    {
        static Looks looks;
        return looks;
    }

    ~Looks()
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
        const auto [known, added] = m_looked.insert(key);
        if (!added)
            return;
        // Until the look is under way, a failure leaves the folder to be
        // looked at next time.
        auto forget = qScopeGuard([&] { m_looked.erase(known); });
        joinDone(false);
        auto look = std::make_unique<Look>(name);
        look->folder = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
        if (look->folder < 0)
            return;
        if (!m_inChild) {
            // In the list before its thread starts: a list that cannot grow
            // leaves no thread running unjoined.
            m_looks.push_back(std::move(look));
            Look *const running = m_looks.back().get();
            // Out of the list again unless its thread runs.
            auto unlist = qScopeGuard([&] {
                look = std::move(m_looks.back());
                m_looks.pop_back();
            });
            try {
                running->thread = std::thread([running] { running->run(); });
                unlist.dismiss();
                forget.dismiss();
                return;
            } catch (const std::system_error &) {
                // No thread to be had: the caller looks.
            }
        }
        forget.dismiss();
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
        // A copy of its own of the name and the folder: nothing of it is
        // shared with the caller's thread.
        explicit Look(const QByteArray &named) : name(named.constData(), named.size()) {}
        ~Look()
        {
            if (folder >= 0)
                ::close(folder);
        }
        void run()
        {
            removeLeftBehind(folder, name, stop);
            done = true;
        }

        int folder = -1;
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

} // namespace

QByteArray LeftBehind::temporaryName(const QByteArray &name)
{
    return '.' + name + '.' + QByteArray::number(qint64(::getpid())) + '.'
           + QByteArray::number(QRandomGenerator::system()->generate64(), 16).rightJustified(RandomDigits, '0');
}

int LeftBehind::lockWhole(int fd, bool forWriting)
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

bool LeftBehind::isNamed(int folder, const char *entry, int fd)
{
    struct stat opened, named;
    return ::fstat(fd, &opened) == 0 && ::fstatat(folder, entry, &named, AT_SYMLINK_NOFOLLOW) == 0
           && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

void LeftBehind::lookOnce(int folder, const QByteArray &name) { Looks::instance().lookOnce(folder, name); }

void LeftBehind::waitForAll() { Looks::instance().waitForAll(); }
