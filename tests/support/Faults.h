#pragma once
// Tools for fault tests: syncs that fail on demand, work done by a user
// without write permission, a small file system that fills up, a process
// killed part way, and a machine with little memory.

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <functional>

// Replaces the disk sync for one test: counts the calls (`folderCalls` those
// of folders); from call number `failFrom` on (1-based, 0 = never) up to
// call `failTo` (0 = every later one) each sync fails with EIO. A sync that
// succeeds writes nothing to the disk.
class FakeDiskSync
{
public:
    FakeDiskSync();
    ~FakeDiskSync();
    std::atomic<int> calls{0};
    std::atomic<int> folderCalls{0};
    std::atomic<int> failFrom{0};
    std::atomic<int> failTo{0};
};

// For one test every close of a written file reports EIO once the file is
// closed, as a network folder may after a good sync; counts them.
class FailingClose
{
public:
    FailingClose();
    ~FailingClose();
    std::atomic<int> calls{0};
};

// Runs `work` where file permissions hold: in a child process switched to
// the unprivileged user "nobody" when the tests run as root, in this process
// otherwise. Returns what `work` returned, or -1 when the child could not
// switch user or did not finish normally. `folder` (and every folder above
// it) must let others in.
int runWithoutPrivileges(const std::function<int()> &work);

// Runs `work` in a child process, as a later run of the program. Returns
// what `work` returned, or -1 when the child did not finish normally.
int runInAnotherProcess(const std::function<int()> &work);

// Runs `work` in a child process that can take no more than `bytes` of
// memory beyond what it has already. Returns what `work` returned, or -1 when
// the child could not be capped or did not finish normally (memory refused,
// a crash).
int runWithMemoryCapped(qint64 bytes, const std::function<int()> &work);

// Why permission tests cannot run here, or empty when they can.
QString permissionTestsUnavailable();

// Lets others into a temporary folder (a QTemporaryDir is private to its owner).
void openToOthers(const QString &folder);

// A size-limited file system (tmpfs) mounted for one test on a folder of its
// own, in a mount namespace private to the test process where the system
// allows it, and removed when destroyed. `error()` says why none could be
// mounted (no privilege to mount, no tmpfs).
class SmallFileSystem
{
public:
    // `files` > 0 also limits how many files and folders it can hold (the
    // mount point counts as one).
    explicit SmallFileSystem(qint64 bytes, int files = 0);
    ~SmallFileSystem();
    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }
    QString path() const { return m_path; }  // with trailing "/"
    // Fills what room is left with a file of its own; false when it could not.
    bool fill();
    // Gives the room taken by fill() back.
    void unfill();

private:
    QString m_path;
    QString m_error;
    bool m_mounted = false;
};

// A process killed at a chosen point of an operation: a child that runs
// `work`, which calls the `stop` it is given where the kill is to come; the
// child then tells the parent and waits there to be killed. Killed, if still
// there, when destroyed.
class StoppedChild
{
public:
    using Stop = std::function<void()>;
    explicit StoppedChild(const std::function<void(const Stop &stop)> &work);
    ~StoppedChild();
    StoppedChild(const StoppedChild &) = delete;
    StoppedChild &operator=(const StoppedChild &) = delete;
    // Waits, up to a few seconds, until the child has called `stop`; false
    // when it never did (it ended, or took too long).
    bool stopped();
    // Kills the child and waits until it is gone.
    void kill();

private:
    int m_pid = -1;
    int m_signal = -1;
};

// Another workstation's save that stalls in its sync while it holds the
// archive for writing, as on a network disk that stops answering: a child
// process that appends an empty record to the archive at `path` and stays
// in the sync until it is killed (when destroyed). With `whenRead`, it first
// waits for someone to read the archive (a shared lock on its first bytes),
// and so comes in the middle of that read. It waits for the lock as long as
// RecordFile::setLockTimeoutMs said before it was made.
class StalledSave
{
public:
    StalledSave(const QString &path, int recordSize, bool whenRead);
    // Waits, up to a few seconds, until the save holds the archive.
    bool holding() { return m_child.stopped(); }

private:
    StoppedChild m_child;
};

// How long an archive operation waits for the lock, for one test: the
// program's few seconds again when destroyed.
class LockWait
{
public:
    explicit LockWait(int ms);
    ~LockWait();
};

// Caps the memory (address space) of the test process at what it takes now
// plus `room` bytes, so that an allocation beyond fails as on a machine that
// has no more; the cap is lifted when destroyed. `error()` says why none
// could be set (the address sanitizer's allocator does not heed one).
class MemoryCap
{
public:
    explicit MemoryCap(qint64 room);
    ~MemoryCap();
    bool capped() const { return m_capped; }
    QString error() const { return m_error; }

private:
    bool m_capped = false;
    QString m_error;
    unsigned long long m_previous = 0;
};

// Makes `path` a file of `bytes` bytes of holes, which take no room on the
// disk, as anyone who can write a folder can; empty, or why not.
QString makeSparseFile(const QString &path, qint64 bytes);
