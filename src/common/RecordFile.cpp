#include "common/RecordFile.h"

#include "common/BoundedWait.h"
#include "common/DiskSync.h"
#include "common/FolderLinks.h"

#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<int> lockWaitMs{5000};

// How much of the archive a scan reads per call: large enough that the calls
// cost nothing beside the copying, small enough to stay in the processor's
// cache while the visitor looks at the records.
constexpr qint64 ScanBlockBytes = 256 * 1024;

// How long a scan holds its shared lock before, between two blocks, it gives
// the lock back and takes it again, so that a save waiting for the file gets
// in: a scan of a whole archive that ends sooner (on a local disk, all but
// the largest) pays nothing for it, and a save waits little longer.
constexpr std::chrono::milliseconds ScanLockSlice(10);

enum class LockKind { Shared, Exclusive };

[[noreturn]] void fail(const QString &path, const char *what, int err = 0)
{
    std::string message = std::string(what) + ": " + QFile::encodeName(path).toStdString();
    if (err != 0)
        message += std::string(" (") + std::strerror(err) + ")";
    throw ArchiveError(message);
}

using FolderLinks::Refusal;

[[noreturn]] void refuse(const QString &path, Refusal refused)
{
    const char *what = refused == Refusal::ForeignLink ? "the archive is behind a link of another user"
                       : refused == Refusal::SecondName ? "the archive is not a regular file (it has other names)"
                                                        : "the archive is not a regular file";
    throw ArchiveError(std::string(what) + ": " + QFile::encodeName(path).toStdString(), refused);
}

// The size of the regular file open as `fd`; -1 when it cannot be known
// (errno says why) or for anything else, which `refused` then says. A file
// with a second name is no archive either: anyone who can write the folder
// could give that name to a file of someone else, or to another archive.
// Only the type, the number of names and the size are asked for: a file
// system that keeps fine-grained times gives a file whose times were looked
// at a new time at its next write, and the synced write of a record then
// waits for that time to reach the disk too (about a third longer on ext4).
qint64 regularFileSize(int fd, Refusal &refused)
{
    const auto judged = [&refused](mode_t mode, quint64 links, qint64 size) -> qint64 {
        if (!S_ISREG(mode))
            refused = Refusal::NotAFile;
        else if (links > 1)
            refused = Refusal::SecondName;
        return refused == Refusal::None ? size : -1;
    };
#ifdef STATX_TYPE
    constexpr unsigned int wanted = STATX_TYPE | STATX_NLINK | STATX_SIZE;
    struct statx sx;
    if (::statx(fd, "", AT_EMPTY_PATH, wanted, &sx) == 0) {
        if ((sx.stx_mask & wanted) != wanted) {
            errno = ENOTSUP;
            return -1;
        }
        return judged(sx.stx_mode, sx.stx_nlink, static_cast<qint64>(sx.stx_size));
    }
    if (errno != ENOSYS)
        return -1;
#endif
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return -1;
    return judged(st.st_mode, st.st_nlink, static_cast<qint64>(st.st_size));
}

// One open of the archive for one operation. The descriptor (and with it the
// lock) is released on every way out.
class OpenArchive
{
public:
    OpenArchive(const QString &path, int recordSize, LockKind kind)
        : m_path(path), m_recordSize(recordSize)
    {
        // Opens the existing file or creates it empty; an existing file is
        // never truncated, whatever made a first attempt fail.
        FolderLinks::Opened opened = FolderLinks::openTypeCheckedByCaller(QFile::encodeName(path), O_RDWR, true);
        if (opened.refused != Refusal::None)
            refuse(path, opened.refused);
        if (opened.fd < 0)
            fail(path, "cannot open or create the archive", errno);
        m_fd = opened.fd;
        m_created = opened.created;
        m_folder = std::move(opened.folder);
        // A constructor that throws gets no destructor: close here.
        auto closeOnFailure = qScopeGuard([this] {
            ::close(m_fd);
            m_fd = -1;
        });
        // A new file is there after a power cut only once the folder's
        // entries are on the disk too, however well its records are synced.
        if (m_created)
            syncFolder();
        lock(kind);
        // Taken under the lock, where no other operation changes the
        // size, so one look serves the whole operation.
        Refusal refused = Refusal::None;
        m_size = regularFileSize(m_fd, refused);
        if (refused != Refusal::None)
            refuse(path, refused);
        if (m_size < 0)
            fail(path, "cannot look at the archive", errno);
        closeOnFailure.dismiss();
    }

    ~OpenArchive()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    OpenArchive(const OpenArchive &) = delete;
    OpenArchive &operator=(const OpenArchive &) = delete;

    // Whole records when the lock was taken; this operation's own writes
    // come after every count it takes.
    qint64 count() const { return m_size / m_recordSize; }

    // The folder synced before the first record goes into a file this
    // operation did not make: the operation that made it may have failed to
    // sync the folder, and then the file, and the record with it, would not
    // be there after a power cut.
    void syncFolderBeforeFirstRecord() const
    {
        if (count() == 0 && !m_created)
            syncFolder();
    }

    // Between two blocks of a scan: the shared lock given back and taken
    // again, once it has been held for a slice of time.
    void letWaitingSaveIn(std::chrono::steady_clock::time_point &lockedSince)
    {
        const auto now = std::chrono::steady_clock::now();
        if (now - lockedSince < ScanLockSlice)
            return;
        if (m_useFlock)
            ::flock(m_fd, LOCK_UN);
        else
            unlock(0, kTurnstileAt);
        lock(LockKind::Shared);
        lockedSince = std::chrono::steady_clock::now();
    }

    void readRecord(qint64 n, char *buffer) const { readRecords(n, 1, buffer); }

    // Records first .. first + k - 1 into buffer, in as few read calls as the
    // system allows.
    void readRecords(qint64 first, qint64 k, char *buffer) const
    {
        readBytes(static_cast<off_t>(first - 1) * m_recordSize, static_cast<size_t>(k) * m_recordSize, buffer);
    }

    void readBytes(off_t offset, size_t size, char *buffer) const
    {
        size_t done = 0;
        while (done < size) {
            const ssize_t r = ::pread(m_fd, buffer + done, size - done, offset + static_cast<off_t>(done));
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0)
                fail(m_path, "cannot read the archive", errno);
            if (r == 0)
                fail(m_path, "the archive ended inside a record");
            done += static_cast<size_t>(r);
        }
    }

    void writeRecord(qint64 n, const char *buffer) const
    {
        const off_t offset = static_cast<off_t>(n - 1) * m_recordSize;
        size_t done = 0;
        while (done < static_cast<size_t>(m_recordSize)) {
            const ssize_t r = ::pwrite(m_fd, buffer + done, m_recordSize - done, offset + done);
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                fail(m_path, "cannot write the archive", r < 0 ? errno : ENOSPC);
            done += static_cast<size_t>(r);
        }
    }

    // The written bytes on the disk before the operation reports success: a
    // save the user is told is done survives a crash of the machine.
    void sync() const
    {
        if (const int err = DiskSync::syncData(m_fd))
            fail(m_path, "cannot sync the archive", err);
    }

    // Best effort, on the way out of a failed write: the caller reports the
    // failure whatever happens here.
    void truncateTo(qint64 records) const noexcept
    {
        int r;
        do {
            r = ::ftruncate(m_fd, static_cast<off_t>(records) * m_recordSize);
        } while (r != 0 && errno == EINTR);
    }

    void adviseSequential() const
    {
#ifdef POSIX_FADV_SEQUENTIAL
        ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    }

    void adviseRandom() const
    {
#ifdef POSIX_FADV_RANDOM
        ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_RANDOM);
#endif
    }

    // Only ever called once the written bytes are synced, and so saved: an
    // error the close reports then (a network folder's late write-back)
    // undoes nothing, and reporting it would only have the user save the
    // same record twice.
    void close()
    {
        const int fd = m_fd;
        m_fd = -1;
        DiskSync::closeFile(fd);
    }

private:
    // The folder the file is in: behind an administrator's link, the one the
    // link leads to.
    void syncFolder() const
    {
        if (const int err = m_folder.sync())
            fail(m_path, "cannot sync the folder of the new archive", err);
    }

    // Two byte ranges: the records, and one byte far past any record, the
    // turnstile. A writer holds the turnstile (exclusive) while it waits for
    // the records; every reader passes it (shared) before it takes its own
    // lock. Readers that come after a waiting writer so queue behind it, and
    // the writer waits for the scans already running, not for a stream of
    // overlapping ones. Byte-range locks only, so network folders that
    // honour them keep working; whole-file locks of older versions cover both
    // ranges and still exclude correctly.
    static constexpr off_t kTurnstileAt = off_t(1) << 62;

    // Waits a bounded time for the lock, polling: a blocking wait could hang
    // the window for as long as another workstation keeps the file.
    void lock(LockKind kind)
    {
        // Nobody holding or waiting: the turnstile and the records in one
        // call, which is what passing the one and locking the other come to.
        if (!m_useFlock && setRange(kind == LockKind::Shared ? F_RDLCK : F_WRLCK, 0, kTurnstileAt + 1)) {
            unlock(kTurnstileAt, 1);
            return;
        }
        const auto deadline = Clock::now() + std::chrono::milliseconds(lockWaitMs.load());
        waitFor(kind, kTurnstileAt, 1, deadline);
        if (m_useFlock)
            return;  // one lock on the whole file: there are no ranges to order
        // The turnstile is passed, whether the records are had or not.
        const auto passed = qScopeGuard([this] { unlock(kTurnstileAt, 1); });
        waitFor(kind, 0, kTurnstileAt, deadline);
    }

    using Clock = BoundedWait::Clock;

    void waitFor(LockKind kind, off_t start, off_t length, Clock::time_point deadline)
    {
        if (!BoundedWait::until(deadline, [&] { return tryLock(kind, start, length); }))
            fail(m_path, "timed out waiting for the archive lock");
    }

    bool setRange(short type, off_t start, off_t length)
    {
#ifdef F_OFD_SETLK
        struct flock fl;
        std::memset(&fl, 0, sizeof fl);
        fl.l_type = type;
        fl.l_whence = SEEK_SET;
        fl.l_start = start;
        fl.l_len = length;
        return ::fcntl(m_fd, F_OFD_SETLK, &fl) == 0;
#else
        Q_UNUSED(type);
        Q_UNUSED(start);
        Q_UNUSED(length);
        errno = EINVAL;
        return false;
#endif
    }

    void unlock(off_t start, off_t length) { setRange(F_UNLCK, start, length); }

    // True when locked, false when someone else holds a conflicting lock.
    // Locks belong to this open file description, not to the process, so
    // threads with their own operations exclude each other as processes do.
    bool tryLock(LockKind kind, off_t start, off_t length)
    {
        for (;;) {
            if (!m_useFlock) {
                if (setRange(kind == LockKind::Shared ? F_RDLCK : F_WRLCK, start, length))
                    return true;
                if (errno == EINVAL) {  // a kernel without open-description locks
                    m_useFlock = true;
                    continue;
                }
            } else {
                if (::flock(m_fd, (kind == LockKind::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0)
                    return true;
            }
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EACCES || errno == EWOULDBLOCK)
                return false;
            fail(m_path, "cannot lock the archive", errno);
        }
    }

    QString m_path;
    int m_recordSize;
    int m_fd = -1;
    FolderLinks::Folder m_folder;
    qint64 m_size = 0;
    bool m_created = false;
    bool m_useFlock = false;
};

} // namespace

RecordFile::RecordFile(const QString &path, int recordSize) : m_path(path), m_recordSize(recordSize)
{
    if (recordSize <= 0)
        throw std::invalid_argument("record size must be positive");
}

qint64 RecordFile::count() const
{
    OpenArchive file(m_path, m_recordSize, LockKind::Shared);
    return file.count();
}

void RecordFile::read(qint64 n, char *buffer) const
{
    OpenArchive file(m_path, m_recordSize, LockKind::Shared);
    if (n < 1 || n > file.count())
        fail(m_path, "read past the end of the archive");
    file.readRecord(n, buffer);
}

std::optional<qint64> RecordFile::readChosen(const std::function<std::optional<qint64>(qint64)> &choose,
                                             char *buffer) const
{
    OpenArchive file(m_path, m_recordSize, LockKind::Shared);
    const qint64 count = file.count();
    const std::optional<qint64> n = choose(count);
    if (!n)
        return std::nullopt;
    if (*n < 1 || *n > count)
        fail(m_path, "read past the end of the archive");
    file.readRecord(*n, buffer);
    return n;
}

void RecordFile::rewrite(qint64 n, const char *buffer) const
{
    OpenArchive file(m_path, m_recordSize, LockKind::Exclusive);
    if (n < 1 || n > file.count())
        fail(m_path, "rewrite of a record that is not in the archive");
    // A rewrite that fails puts the record back as it was, so that what the
    // file holds agrees with the failure the user is shown.
    std::vector<char> previous(static_cast<size_t>(m_recordSize));
    file.readRecord(n, previous.data());
    try {
        file.writeRecord(n, buffer);
        file.sync();
    } catch (const ArchiveError &) {
        try {
            file.writeRecord(n, previous.data());
        } catch (const ArchiveError &) {
        }
        throw;
    }
    file.close();
}

qint64 RecordFile::append(const char *buffer) const
{
    // The count is taken under the exclusive lock: two workstations appending
    // at once get two different record numbers.
    OpenArchive file(m_path, m_recordSize, LockKind::Exclusive);
    const qint64 n = file.count() + 1;
    file.syncFolderBeforeFirstRecord();
    try {
        file.writeRecord(n, buffer);
        file.sync();
    } catch (const ArchiveError &) {
        // Cut short by a full disk, or not known to be on the disk: not
        // saved, so the piece written is taken away again, under the lock,
        // rather than left for the next scan to find.
        file.truncateTo(n - 1);
        throw;
    }
    file.close();
    return n;
}

void RecordFile::scan(const std::function<bool(qint64, const char *)> &visit) const
{
    OpenArchive file(m_path, m_recordSize, LockKind::Shared);
    file.adviseSequential();
    const qint64 total = file.count();
    // Many records per read call; the block is the same whatever the archive's
    // size, so memory stays flat as the archive grows.
    const qint64 perBlock = std::max<qint64>(1, ScanBlockBytes / m_recordSize);
    std::vector<char> block(static_cast<size_t>(std::min(perBlock, total) * m_recordSize));
    auto lockedSince = std::chrono::steady_clock::now();
    for (qint64 first = 1; first <= total; first += perBlock) {
        const qint64 k = std::min(perBlock, total - first + 1);
        if (first > 1)
            file.letWaitingSaveIn(lockedSince);
        file.readRecords(first, k, block.data());
        for (qint64 i = 0; i < k; ++i)
            if (!visit(first + i, block.data() + i * m_recordSize))
                return;
    }
}

namespace {

// Between two ranges nearer than this the bytes are read along: on every
// system measured a read call costs more than the few KiB it would skip.
constexpr int JoinGapBytes = 4096;

// The ranges sorted, checked against the record and joined where they
// overlap or touch.
std::vector<RecordFile::ByteRange> joinedRanges(std::vector<RecordFile::ByteRange> ranges, int recordSize)
{
    for (const RecordFile::ByteRange &r : ranges)
        if (r.offset < 0 || r.size <= 0 || r.offset > recordSize - r.size)
            throw std::invalid_argument("byte range outside the record");
    std::sort(ranges.begin(), ranges.end(),
              [](const RecordFile::ByteRange &a, const RecordFile::ByteRange &b) { return a.offset < b.offset; });
    std::vector<RecordFile::ByteRange> joined;
    for (const RecordFile::ByteRange &r : ranges) {
        if (!joined.empty() && r.offset <= joined.back().offset + joined.back().size) {
            RecordFile::ByteRange &last = joined.back();
            last.size = std::max(last.size, r.offset + r.size - last.offset);
        } else {
            joined.push_back(r);
        }
    }
    return joined;
}

// What one read call of a ranged scan covers: from the first of its ranges
// to the end of the last, with the gaps between them, which are zeroed again
// after the read.
struct Span
{
    RecordFile::ByteRange bytes;
    std::vector<RecordFile::ByteRange> gaps;
};

std::vector<Span> spansOf(const std::vector<RecordFile::ByteRange> &joined)
{
    std::vector<Span> spans;
    for (const RecordFile::ByteRange &r : joined) {
        if (!spans.empty()) {
            RecordFile::ByteRange &last = spans.back().bytes;
            const int gap = r.offset - (last.offset + last.size);
            if (gap < JoinGapBytes) {
                spans.back().gaps.push_back({last.offset + last.size, gap});
                last.size = r.offset + r.size - last.offset;
                continue;
            }
        }
        spans.push_back({r, {}});
    }
    return spans;
}

class ScannedRecord : public RecordFile::RangedRecord
{
public:
    ScannedRecord(const OpenArchive &file, const char *data) : m_file(file) { m_data = data; }
    void moveTo(qint64 n) { m_number = n; }
    void readWhole(char *buffer) const override { m_file.readRecord(m_number, buffer); }

private:
    const OpenArchive &m_file;
};

} // namespace

void RecordFile::scanRanges(const std::vector<ByteRange> &ranges,
                            const std::function<bool(const RangedRecord &)> &visit) const
{
    const std::vector<Span> spans = spansOf(joinedRanges(ranges, m_recordSize));
    OpenArchive file(m_path, m_recordSize, LockKind::Shared);
    // The bytes between the ranges are never wanted: read-ahead would only
    // fetch them, which over a network folder is most of the cost.
    file.adviseRandom();
    const qint64 total = file.count();
    std::vector<char> buffer(static_cast<size_t>(m_recordSize), '\0');
    ScannedRecord record(file, buffer.data());
    // A block is as many records as give a block of a plain scan in bytes
    // read. The lock is let go only between two records: one the visitor
    // reads whole is the one its ranges came from.
    qint64 bytesPerRecord = 0;
    for (const Span &span : spans)
        bytesPerRecord += span.bytes.size;
    const qint64 perBlock = std::max<qint64>(1, ScanBlockBytes / std::max<qint64>(1, bytesPerRecord));
    auto lockedSince = std::chrono::steady_clock::now();
    for (qint64 n = 1; n <= total; ++n) {
        if (n > 1 && (n - 1) % perBlock == 0)
            file.letWaitingSaveIn(lockedSince);
        const off_t start = static_cast<off_t>(n - 1) * m_recordSize;
        for (const Span &span : spans) {
            char *into = buffer.data() + span.bytes.offset;
            file.readBytes(start + span.bytes.offset, static_cast<size_t>(span.bytes.size), into);
            for (const ByteRange &gap : span.gaps)
                std::memset(buffer.data() + gap.offset, 0, static_cast<size_t>(gap.size));
        }
        record.moveTo(n);
        if (!visit(record))
            return;
    }
}

void RecordFile::setLockTimeoutMs(int ms) { lockWaitMs.store(std::max(0, ms)); }

int RecordFile::lockTimeoutMs() { return lockWaitMs.load(); }

QString ArchiveErrorMessage(const ArchiveError &error)
{
    if (error.refused() == Refusal::None)
        return ArchiveAccessMessage();
    return FolderLinks::refusalMessage(error.refused(), QStringLiteral("file di archivio"),
                                       QStringLiteral("file di archivio"));
}

QString ArchiveAccessMessage()
{
    return QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.")
           + QStringLiteral("\n\r\n\r")
           + QStringLiteral("Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");
}
