// The memory left to the program counts the limits of its control group and
// of every group above it, so that an export too big for a container or a
// session with a memory limit is told, not killed by the kernel. Made-up
// trees of /proc and the group folders check the figure for each layout of
// the hierarchies; a real group with a limit, where the machine lets the test
// make one, checks that the worker export is refused there.

#include "common/ExportScans.h"
#include "common/MemoryRoom.h"
#include "common/WorkerRecord.h"
#include "support/CoreFakes.h"
#include "support/Faults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <linux/magic.h>
#include <new>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

const qint64 MB = 1024 * 1024;
// What the made-up machine has available, unless a tree says otherwise.
const qint64 machineRoom = 64 * 1024 * MB;

using Files = QMap<QString, QByteArray>;

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray number(qint64 n) { return QByteArray::number(n); }

// A group's files in cgroup v2 under `folder`: its limit ("max" for none),
// what it takes and its inactive file pages among other figures.
Files v2Group(const QString &folder, const QByteArray &max, qint64 current, qint64 inactiveFile)
{
    return {{folder + "/memory.max", max + '\n'},
            {folder + "/memory.current", number(current) + '\n'},
            {folder + "/memory.stat", "anon 4096\nfile " + number(inactiveFile + 8192) + "\nfile_mapped 0\n"
                                          "inactive_anon 0\nactive_anon 4096\ninactive_file "
                                          + number(inactiveFile) + "\nactive_file 8192\n"}};
}

// A group's files in cgroup v1, where memory.stat tells the group's own
// figures and, with "total_", those of the groups below it too.
Files v1Group(const QString &folder, qint64 limit, qint64 usage, qint64 totalInactiveFile)
{
    return {{folder + "/memory.limit_in_bytes", number(limit) + '\n'},
            {folder + "/memory.usage_in_bytes", number(usage) + '\n'},
            {folder + "/memory.stat", "cache 0\nrss 0\ninactive_file 1\nactive_file 0\n"
                                      "total_cache 0\ntotal_rss 0\ntotal_inactive_file "
                                          + number(totalInactiveFile) + "\ntotal_active_file 0\n"}};
}

Files operator+(Files a, const Files &b)
{
    a.insert(b);
    return a;
}

// What the kernel writes for a v1 group without a limit.
const qint64 v1NoLimit = 9223372036854771712LL;

const QByteArray v2Mount = "30 25 0:26 / /sys/fs/cgroup rw,nosuid,nodev,noexec,relatime shared:4 - cgroup2 cgroup2 "
                           "rw,nsdelegate,memory_recursiveprot\n";
const QByteArray v1Mounts = "31 22 0:28 / /sys/fs/cgroup ro,nosuid,nodev,noexec shared:9 - tmpfs tmpfs ro,mode=755\n"
                            "32 31 0:29 / /sys/fs/cgroup/cpu rw,relatime shared:10 - cgroup cgroup rw,cpu\n"
                            "35 31 0:32 / /sys/fs/cgroup/memory rw,relatime shared:13 - cgroup cgroup rw,memory\n"
                            "40 31 0:37 / /sys/fs/cgroup/systemd rw,relatime shared:18 - cgroup cgroup "
                            "rw,xattr,name=systemd\n"
                            "41 31 0:38 / /sys/fs/cgroup/unified rw,relatime shared:19 - cgroup2 cgroup2 rw\n";

// Creates the control group `name` in the memory controller's hierarchy,
// in the test process's own group, with a limit of `limit` bytes; removed
// when destroyed (once no process is left in it). `error()` says why none
// could be made.
class LimitedGroup
{
public:
    LimitedGroup(const QString &name, qint64 limit)
    {
        if (::geteuid() != 0) {
            m_error = QStringLiteral("only root can make a control group");
            return;
        }
        QFile groups(QStringLiteral("/proc/self/cgroup"));
        if (!groups.open(QIODevice::ReadOnly)) {
            m_error = QStringLiteral("/proc/self/cgroup cannot be read");
            return;
        }
        // The memory controller of cgroup v1 has a hierarchy of its own.
        // cgroup v2 has one for all, where a group has a limit only when its
        // parent hands the controller down, which no group with processes in
        // it but the root may do: there the group is made beside the test's
        // own, under its parent.
        QString v1, v2;
        for (const QByteArray &line : groups.readAll().split('\n')) {
            const QList<QByteArray> parts = line.split(':');
            if (parts.size() < 3)
                continue;
            const QString path = QString::fromUtf8(line.mid(parts[0].size() + parts[1].size() + 2));
            if (parts[0] == "0" && parts[1].isEmpty())
                v2 = QStringLiteral("/sys/fs/cgroup") + path;
            else if (parts[1].split(',').contains("memory"))
                v1 = QStringLiteral("/sys/fs/cgroup/memory") + path;
        }
        // Only in a folder of a control group file system: one of the same
        // name elsewhere would take the files written as files of its own.
        QString limitFile;
        if (!v1.isEmpty() && onFileSystem(v1, CGROUP_SUPER_MAGIC)) {
            m_folder = v1 + QLatin1Char('/') + name;
            limitFile = QStringLiteral("memory.limit_in_bytes");
        } else if (!v2.isEmpty() && onFileSystem(v2, CGROUP2_SUPER_MAGIC)) {
            const QString own = QDir::cleanPath(v2);
            const QString base = own == QStringLiteral("/sys/fs/cgroup") ? own : QFileInfo(own).path();
            m_folder = base + QLatin1Char('/') + name;
            limitFile = QStringLiteral("memory.max");
        } else {
            m_error = QStringLiteral("the test's control group is neither in cgroup v1 at /sys/fs/cgroup/memory "
                                     "nor in cgroup v2 at /sys/fs/cgroup");
            return;
        }
        if (!QDir().mkdir(m_folder)) {
            m_error = QStringLiteral("cannot make the control group %1").arg(m_folder);
            m_folder.clear();
            return;
        }
        if (!writeTo(file(limitFile), number(limit)))
            m_error = QStringLiteral("the control group %1 takes no memory limit").arg(m_folder);
    }

    ~LimitedGroup()
    {
        if (!m_folder.isEmpty())
            QDir().rmdir(m_folder);
    }

    QString error() const { return m_error; }
    QString file(const QString &name) const { return m_folder + QLatin1Char('/') + name; }

    // Moves the calling process into the group.
    bool enter() const { return writeTo(file(QStringLiteral("cgroup.procs")), number(::getpid())); }

private:
    static bool onFileSystem(const QString &folder, long type)
    {
        struct statfs fs;
        return ::statfs(QFile::encodeName(folder).constData(), &fs) == 0 && long(fs.f_type) == type;
    }

    // Into a file the kernel made.
    static bool writeTo(const QString &path, const QByteArray &text)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::ExistingOnly) && f.write(text) == text.size() && f.flush();
    }

    QString m_folder;
    QString m_error;
};


} // namespace

class TestMemoryRoom : public QObject
{
    Q_OBJECT

private slots:
    void groupLimits_data();
    void groupLimits();
    void exportInLimitedGroup();
};

void TestMemoryRoom::groupLimits_data()
{
    QTest::addColumn<QByteArray>("cgroup");
    QTest::addColumn<QByteArray>("mountinfo");
    QTest::addColumn<Files>("files");
    QTest::addColumn<qint64>("room");

    const QString v2Session = QStringLiteral("sys/fs/cgroup/user.slice/user-1000.slice/session-2.scope");
    QTest::newRow("v2, limit on a group above")
        << QByteArray("0::/user.slice/user-1000.slice/session-2.scope\n") << v2Mount
        << v2Group(v2Session, "max", 50 * MB, 0)
               + v2Group(QStringLiteral("sys/fs/cgroup/user.slice/user-1000.slice"), number(200 * MB), 150 * MB,
                         10 * MB)
               + v2Group(QStringLiteral("sys/fs/cgroup/user.slice"), "max", 300 * MB, 0)
        << 60 * MB;
    QTest::newRow("v2, no limit anywhere")
        << QByteArray("0::/user.slice/user-1000.slice/session-2.scope\n") << v2Mount
        << v2Group(v2Session, "max", 50 * MB, 0)
               + v2Group(QStringLiteral("sys/fs/cgroup/user.slice/user-1000.slice"), "max", 150 * MB, 10 * MB)
               + v2Group(QStringLiteral("sys/fs/cgroup/user.slice"), "max", 300 * MB, 0)
        << machineRoom;
    // memory.current counts the page cache: files just read take no room
    // the kernel would not give back.
    QTest::newRow("v2, full of page cache")
        << QByteArray("0::/app\n") << v2Mount
        << v2Group(QStringLiteral("sys/fs/cgroup/app"), number(512 * MB), 500 * MB, 300 * MB)
        << 312 * MB;
    QTest::newRow("v2, more taken than the limit")
        << QByteArray("0::/app\n") << v2Mount
        << v2Group(QStringLiteral("sys/fs/cgroup/app"), number(100 * MB), 101 * MB, 0)
        << qint64(0);
    QTest::newRow("v2, the machine has less than the limit")
        << QByteArray("0::/app\n") << v2Mount
        << v2Group(QStringLiteral("sys/fs/cgroup/app"), number(8192 * MB), 0, 0)
               + Files{{QStringLiteral("proc/meminfo"), "MemTotal:  4194304 kB\nMemFree:  524288 kB\n"
                                                        "MemAvailable:    1048576 kB\n"}}
        << 1024 * MB;
    // The figure v1 writes for no limit, in the group and every group above.
    QTest::newRow("v1, no limit")
        << QByteArray("9:name=systemd:/\n4:memory:/process_api/94d64e72\n1:cpu:/\n0::/\n") << v1Mounts
        << v1Group(QStringLiteral("sys/fs/cgroup/memory/process_api/94d64e72"), v1NoLimit, 3 * MB, 1 * MB)
               + v1Group(QStringLiteral("sys/fs/cgroup/memory/process_api"), v1NoLimit, 900 * MB, 0)
               + v1Group(QStringLiteral("sys/fs/cgroup/memory"), v1NoLimit, 1200 * MB, 0)
        << machineRoom;
    // The group's limit, its parent's and its own inactive file pages with
    // those of the groups below (the total_ figure).
    QTest::newRow("v1, limited")
        << QByteArray("9:name=systemd:/\n4:memory:/docker/c0ffee\n1:cpu:/\n0::/\n") << v1Mounts
        << v1Group(QStringLiteral("sys/fs/cgroup/memory/docker/c0ffee"), 200 * MB, 120 * MB, 30 * MB)
               + v1Group(QStringLiteral("sys/fs/cgroup/memory/docker"), 1024 * MB, 500 * MB, 0)
               + v1Group(QStringLiteral("sys/fs/cgroup/memory"), v1NoLimit, 1200 * MB, 0)
        << 110 * MB;
    QTest::newRow("v1, memory among other controllers")
        << QByteArray("3:cpu,memory,cpuacct:/batch\n1:pids:/\n")
        << QByteArray("50 22 0:40 / /cg/cpu,memory,cpuacct rw,relatime - cgroup none rw,cpu,memory,cpuacct\n"
                      "51 22 0:41 / /cg/pids rw,relatime - cgroup none rw,pids\n")
        << v1Group(QStringLiteral("cg/cpu,memory,cpuacct/batch"), 64 * MB, 16 * MB, 0)
               + v1Group(QStringLiteral("cg/pids/batch"), 1 * MB, 0, 0)
        << 48 * MB;
    // A container sees its part of the hierarchy only: the mount's root is
    // the container's group, which the path in /proc/self/cgroup begins with.
    // Of two mounts that show the group, the one that shows more groups above
    // it is read. A mount that shows another part, a group folder where the
    // path would lead without its mount root and a limit above the mount
    // point all count for nothing.
    QTest::newRow("mount of a part of the hierarchy")
        << QByteArray("0::/kubepods/pod1/ctr/app\n")
        << QByteArray("59 50 0:26 /kubepods/pod1/ctr /mnt/ctr rw - cgroup2 cgroup2 rw\n"
                      "60 50 0:26 /elsewhere /mnt/other rw - cgroup2 cgroup2 rw\n"
                      "61 50 0:26 /kubepods/pod1 /sys/fs/cgroup rw,nosuid - cgroup2 cgroup2 rw\n")
        << v2Group(QStringLiteral("sys/fs/cgroup/ctr/app"), "max", 10 * MB, 0)
               + v2Group(QStringLiteral("sys/fs/cgroup/ctr"), number(300 * MB), 100 * MB, 0)
               + v2Group(QStringLiteral("sys/fs/cgroup"), number(250 * MB), 200 * MB, 0)
               + v2Group(QStringLiteral("sys/fs/cgroup/kubepods/pod1/ctr/app"), number(1 * MB), 0, 0)
               + v2Group(QStringLiteral("sys/fs"), number(1 * MB), 0, 0)
               + v2Group(QStringLiteral("mnt/ctr"), number(300 * MB), 100 * MB, 0)
               + v2Group(QStringLiteral("mnt/other"), number(1 * MB), 0, 0)
        << 50 * MB;
    QTest::newRow("mount point with a blank")
        << QByteArray("0::/app\n") << QByteArray("70 1 0:26 / /run/cgroup\\040v2 rw - cgroup2 cgroup2 rw\n")
        << v2Group(QStringLiteral("run/cgroup v2/app"), number(32 * MB), 8 * MB, 0) << 24 * MB;
    // A group whose usage cannot be read, and one with no memory.stat.
    QTest::newRow("files missing")
        << QByteArray("0::/a/b\n4:memory:/a/b\n") << v1Mounts + v2Mount
        << Files{{QStringLiteral("sys/fs/cgroup/a/b/memory.max"), number(100 * MB)},
                 {QStringLiteral("sys/fs/cgroup/memory/a/b/memory.limit_in_bytes"), number(200 * MB)},
                 {QStringLiteral("sys/fs/cgroup/memory/a/b/memory.usage_in_bytes"), number(80 * MB)}}
        << 120 * MB;
    QTest::newRow("no hierarchy mounted")
        << QByteArray("0::/a\n4:memory:/a\n") << QByteArray()
        << v2Group(QStringLiteral("sys/fs/cgroup/a"), number(1 * MB), 0, 0) << machineRoom;
}

void TestMemoryRoom::groupLimits()
{
    QFETCH(QByteArray, cgroup);
    QFETCH(QByteArray, mountinfo);
    QFETCH(Files, files);
    QFETCH(qint64, room);
    QTemporaryDir root;
    files.insert(QStringLiteral("proc/self/cgroup"), cgroup);
    files.insert(QStringLiteral("proc/self/mountinfo"), mountinfo);
    if (!files.contains(QStringLiteral("proc/meminfo")))
        files.insert(QStringLiteral("proc/meminfo"), "MemTotal:       98765432 kB\nMemAvailable:   "
                                                         + number(machineRoom / 1024) + " kB\nSwapTotal: 0 kB\n");
    for (auto f = files.cbegin(); f != files.cend(); ++f)
        QVERIFY(writeFile(root.filePath(f.key()), f.value()));
    QCOMPARE(MemoryRoomUnder(root.path()), room);
}

// 2,000,000 workers take some 500 MB as grid rows of nothing but their
// numbers, which a group limited to 200 MB cannot hold: the export is
// refused before a record is read, where the kernel would otherwise kill the
// program part way.
void TestMemoryRoom::exportInLimitedGroup()
{
    const qint64 limit = 200 * MB;
    const LimitedGroup group(QStringLiteral("corvalume-test-%1").arg(::getpid()), limit);
    if (!group.error().isEmpty())
        QSKIP(qPrintable(group.error()));
    const TempProgramFolder folder;
    const QString sparse = makeSparseFile(WorkerArchivePath(), qint64(2000000) * WorkerRecord::Size);
    if (!sparse.isEmpty())
        QSKIP(qPrintable(sparse));
    const int outcome = runInAnotherProcess([&] {
        if (!group.enter())
            return 1;
        const qint64 room = MemoryRoom();
        if (room < 0 || room > limit)
            return 2;
        try {
            ReadWorkerExportRows(WorkerArchivePath());
            return 3;
        } catch (const std::bad_alloc &) {
            return 0;
        }
    });
    const char *const outcomes[] = {"refused", "could not enter the group", "room beyond the group's limit",
                                    "all rows read"};
    QVERIFY2(outcome >= 0, "the export was killed (the group's memory ran out) or crashed");
    QVERIFY2(outcome == 0, outcome < 4 ? outcomes[outcome] : "failed otherwise");
}

QTEST_GUILESS_MAIN(TestMemoryRoom)
#include "tst_memoryroom.moc"
