#include "common/FolderLinks.h"

#include "common/DiskSync.h"

#include <QFile>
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

using FolderLinks::Refusal;

// A second name can be given to a file of someone else, where the system
// does not stop it, or to another archive of the program's.
bool hasOtherNames(const struct stat &st) { return S_ISREG(st.st_mode) && st.st_nlink > 1; }

// What refuses a file found at the end of the way. A pipe or socket is no
// file of the program's; anything else but a file with other names is left
// to what the caller does with it.
Refusal refusalOf(const struct stat &st)
{
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))
        return Refusal::NotAFile;
    return hasOtherNames(st) ? Refusal::SecondName : Refusal::None;
}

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

// A walk from a name to the file it leads to, one component at a time, each
// opened from the folder it is in without following a link. A link met on
// the way is judged by the descriptor of that very link (its owner, and the
// target read from it), never by another look at its name, which someone may
// have changed in between; the target of one that may be followed takes its
// place in the rest of the way.
class Walk
{
public:
    explicit Walk(const QByteArray &path)
        : m_folder(::open(folderOf(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)), m_rest{nameOf(path)}
    {
    }

    // The folder the walk is in (O_PATH).
    int folder() const { return m_folder.get(); }
    Refusal refused() const { return m_refused; }

    // The next name on the way, in folder(). False where the walk cannot go
    // on (errno says why) or the way ends in a folder (EISDIR).
    bool next(QByteArray &name)
    {
        if (m_folder.get() < 0)
            return false;
        while (!m_rest.isEmpty()) {
            name = m_rest.takeFirst();
            if (name.isEmpty() || name == ".")
                continue;
            if (name == "..") {
                m_folder.reset(::openat(m_folder.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (m_folder.get() < 0)
                    return false;
                continue;
            }
            return true;
        }
        errno = EISDIR;
        return false;
    }

    // Whether the name next() gave is the last on the way.
    bool atLast() const { return m_rest.isEmpty(); }

    // The name next() gave changed under the walk: it comes again, a few
    // times at most (false, with errno ELOOP, once they are used up).
    bool again(const QByteArray &name)
    {
        if (++m_retries >= MaxRetries) {
            errno = ELOOP;
            return false;
        }
        m_rest.prepend(name);
        return true;
    }

    enum class Step { Onward, Reached, Stopped };
    // Looks at `name` in folder() without following it. Onward: it was a
    // folder on the way, gone into, or a link that may be followed, whose
    // target comes next. Reached: the last name, no link; `st` is its status,
    // of mode 0 where nothing has the name. Stopped: errno says why, unless
    // refused.
    Step step(const QByteArray &name, struct stat &st)
    {
        Descriptor node(::openat(m_folder.get(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (node.get() < 0) {
            if (errno != ENOENT || !atLast())
                return Step::Stopped;
            st = {};
            return Step::Reached;
        }
        if (::fstatat(node.get(), "", &st, AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW) != 0)
            return Step::Stopped;
        if (!S_ISLNK(st.st_mode)) {
            if (atLast())
                return Step::Reached;
            if (!S_ISDIR(st.st_mode)) {
                errno = ENOTDIR;
                return Step::Stopped;
            }
            m_folder.reset(node.release());
            return Step::Onward;
        }
        if (++m_links > MaxLinks) {
            errno = ELOOP;
            return Step::Stopped;
        }
        if (!mayFollow(st)) {
            m_refused = Refusal::ForeignLink;
            return Step::Stopped;
        }
        const QByteArray target = readLink(node.get());
        if (target.isNull())
            return Step::Stopped;
        if (target.startsWith('/')) {
            m_folder.reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (m_folder.get() < 0)
                return Step::Stopped;
        }
        m_rest = target.split('/') + m_rest;
        return Step::Onward;
    }

    // The folder the walk is in, which the walk no longer uses.
    FolderLinks::Folder takeFolder() { return FolderLinks::Folder::adopt(m_folder.release()); }

private:
    Descriptor m_folder;
    QList<QByteArray> m_rest;
    int m_links = 0;
    int m_retries = 0;
    Refusal m_refused = Refusal::None;
};

// Who refuses what is not a regular file with one name: the open itself, or
// its caller, which looks at the file anyway under its lock.
enum class TypeCheck { Here, ByCaller };

// Keeps the descriptor just opened, which was opened without waiting: a pipe
// put under the name would otherwise hold the open, and with it the program,
// until someone opens its other end. Checked here, a pipe or socket is not
// kept, nor is a file with other names, and anything else goes on in
// blocking mode, as opened normally; checked by the caller, it is kept as it
// was opened.
bool keep(int fd, TypeCheck check, FolderLinks::Opened &result)
{
    if (check == TypeCheck::Here) {
        struct stat st;
        const Refusal refused = ::fstat(fd, &st) == 0 ? refusalOf(st) : Refusal::None;
        if (refused != Refusal::None) {
            ::close(fd);
            result.refused = refused;
            return false;
        }
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
            const int err = errno;
            ::close(fd);
            errno = err;
            return false;
        }
    }
    result.fd = fd;
    return true;
}

enum class Try { Opened, Again, Link, Failed };

// One open of `name` in the folder `at` (AT_FDCWD: as the path it is) that
// follows no link: the file under the name, or, where there is none and
// `create` says so, a new one. Link: the name is a link, to be judged.
// Again: the name changed under the open (or a signal came).
Try openOnce(int at, const char *name, int flags, bool create, TypeCheck check, FolderLinks::Opened &result)
{
    int fd = ::openat(at, name, flags | O_NOFOLLOW);
    bool made = false;
    if (fd < 0 && errno == ENOENT && create) {
        // O_EXCL follows no link, not even a dangling one.
        fd = ::openat(at, name, flags | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
        made = fd >= 0;
    }
    if (fd >= 0) {
        if (!keep(fd, check, result))
            return Try::Failed;
        result.created = made;
        return Try::Opened;
    }
    switch (errno) {
    case EINTR:
    case EEXIST:
        return Try::Again;
    case ELOOP:
        return Try::Link;
    case ENXIO:
        // A pipe nobody reads, opened for writing, or a socket.
        result.refused = Refusal::NotAFile;
        return Try::Failed;
    default:
        return Try::Failed;
    }
}

// The open of a name found to be a link: the walk to the file it leads to,
// whose last name is opened from its folder as a plain name is.
FolderLinks::Opened openThroughLinks(const QByteArray &path, int flags, bool create, TypeCheck check)
{
    FolderLinks::Opened result;
    Walk walk(path);
    QByteArray name;
    // The name itself is the link: looked at straight away.
    bool knownLink = true;
    while (walk.next(name)) {
        if (walk.atLast() && !knownLink) {
            switch (openOnce(walk.folder(), name.constData(), flags, create, check, result)) {
            case Try::Opened:
                result.folder = walk.takeFolder();
                return result;
            case Try::Failed:
                return result;
            case Try::Again:
                if (!walk.again(name))
                    return result;
                continue;
            case Try::Link:
                break;
            }
        }
        knownLink = false;
        struct stat st;
        switch (walk.step(name, st)) {
        case Walk::Step::Onward:
            continue;
        case Walk::Step::Reached:
            // A link a moment ago: the name changed, and is opened again.
            if (!walk.again(name))
                return result;
            continue;
        case Walk::Step::Stopped:
            result.refused = walk.refused();
            return result;
        }
    }
    return result;
}

FolderLinks::Opened openPath(const QByteArray &path, int flags, bool create, TypeCheck check)
{
    FolderLinks::Opened result;
    flags |= O_CLOEXEC | O_NONBLOCK;
    // A plain file under the name takes the one open; another workstation
    // may create it in between, which is looked at again, a few times.
    for (int attempt = 0; attempt < MaxRetries; ++attempt) {
        switch (openOnce(AT_FDCWD, path.constData(), flags, create, check, result)) {
        case Try::Opened:
            result.folder = FolderLinks::Folder::of(path);
            return result;
        case Try::Failed:
            return result;
        case Try::Again:
            continue;
        case Try::Link:
            return openThroughLinks(path, flags, create, check);
        }
    }
    errno = ELOOP;
    return result;
}

} // namespace

namespace FolderLinks {

Folder::~Folder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

Folder::Folder(Folder &&other) noexcept : m_fd(other.m_fd), m_path(std::move(other.m_path)) { other.m_fd = -1; }

Folder &Folder::operator=(Folder &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        m_path = std::move(other.m_path);
        other.m_fd = -1;
    }
    return *this;
}

Folder Folder::adopt(int fd)
{
    Folder folder;
    folder.m_fd = fd;
    return folder;
}

Folder Folder::of(const QByteArray &path)
{
    Folder folder;
    folder.m_path = path;
    return folder;
}

int Folder::sync() const
{
    if (m_fd < 0)
        return DiskSync::syncFolder(QFile::decodeName(folderOf(m_path)));
    // Synced through a descriptor that may read it: one that only names it
    // syncs nothing.
    int fd;
    do {
        fd = ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno;
    const int err = DiskSync::syncOpenFolder(fd);
    ::close(fd);
    return err;
}

Opened open(const QByteArray &path, int flags, bool create) { return openPath(path, flags, create, TypeCheck::Here); }

Opened openTypeCheckedByCaller(const QByteArray &path, int flags, bool create)
{
    return openPath(path, flags, create, TypeCheck::ByCaller);
}

Place locate(const QByteArray &path)
{
    Place place;
    Walk walk(path);
    QByteArray name;
    while (walk.next(name)) {
        struct stat st;
        switch (walk.step(name, st)) {
        case Walk::Step::Onward:
            continue;
        case Walk::Step::Stopped:
            place.refused = walk.refused();
            return place;
        case Walk::Step::Reached:
            if (hasOtherNames(st)) {
                place.refused = Refusal::SecondName;
                return place;
            }
            place.folder = walk.takeFolder();
            place.name = name;
            return place;
        }
    }
    return place;
}

QString refusalMessage(Refusal refused, const QString &file, const QString &restored)
{
    const QString ask = QStringLiteral("\n\r\n\rRivolgersi all'amministratore del sistema perché ");
    switch (refused) {
    case Refusal::None:
        break;
    case Refusal::ForeignLink:
        return QStringLiteral("Attenzione: il ") + file
               + QStringLiteral(" si raggiunge attraverso un collegamento di un altro utente, che per sicurezza non "
                                "viene seguito.")
               + ask + QStringLiteral("ripristini il ") + restored + QLatin1Char('.');
    case Refusal::NotAFile:
        return QStringLiteral("Attenzione: al posto del ") + file
               + QStringLiteral(" si trova un elemento che non è un file, e non viene utilizzato.") + ask
               + QStringLiteral("ripristini il ") + restored + QLatin1Char('.');
    case Refusal::SecondName:
        return QStringLiteral("Attenzione: il ") + file
               + QStringLiteral(" ha anche un altro nome (un collegamento fisico), e per sicurezza non viene "
                                "utilizzato.")
               + ask + QStringLiteral("lo sostituisca con una sua copia.");
    }
    return QString();
}

} // namespace FolderLinks
