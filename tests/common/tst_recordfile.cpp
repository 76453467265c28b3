/*
 * Tests an archive of fixed-size records: counting only whole records, creating a missing file,
 * reading, rewriting and appending by 1-based number, plain and ranged scans, locking against
 * other open descriptions of the file, and syncing the file and its folder. The helpers build
 * files whose bytes tell which record, and where in it, a byte came from, so a read from the wrong
 * place shows. Each test function and data row gets a fresh temporary folder and the path 2024.prg
 * from init, which also resets the lock timeout that several tests lower through the static
 * setLockTimeoutMs. Descriptors are counted through /proc/self/fd to check that no way out of an
 * operation leaves one open.
 */
#include "common/DiskSync.h"
#include "common/ProjectRecord.h"
#include "common/RecordFile.h"
#include "common/WorkerRecord.h"
#include "support/Faults.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

// Record k of a fixture file: every byte says which record it belongs to.
QByteArray fixtureRecord(int k, int size) { return QByteArray(size, static_cast<char>('A' + k - 1)); }

// Record k with bytes that differ along the record as well, so that a piece
// read from the wrong place or the wrong record shows.
QByteArray patternedRecord(int k, int size)
{
    // Byte i of record k is 1 + (k·37 + i·13) mod 251, so it lies in 1..251 and is never zero; for
    // record 1, byte 0 is 38 and byte 1 is 51, and record 2 starts at 75, so both the record and
    // the offset show in the bytes.
    QByteArray r(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        r[i] = static_cast<char>(1 + (k * 37 + i * 13) % 251);
    return r;
}

// Whole records 1..records are followed by the first tail bytes of record records+1, so a partial
// record at the end looks like the start of a real one; with a tail of 0 nothing follows.
QByteArray patternedFile(int records, int size, int tail)
{
    QByteArray bytes;
    for (int k = 1; k <= records; ++k)
        bytes += patternedRecord(k, size);
    return bytes + patternedRecord(records + 1, size).left(tail);
}

// Bytes the process has read so far through read calls; -1 where unknown.
qint64 bytesReadSoFar()
{
    // The rchar line of /proc/self/io counts the bytes this process has passed through read calls;
    // mid(6) skips the six characters of "rchar:".
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// The file is truncated, so a fixture replaces anything an earlier write left there.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// Each entry of /proc/self/fd is one open descriptor; tests compare the count before and after an
// operation.
int openDescriptors() { return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size(); }

// Another workstation's program in the middle of an operation: its own open
// of the file with a whole-file lock on it.
class OtherWorkstation
{
public:
    // The file is opened on a descriptor of its own and locked whole, since the zeroed l_start and
    // l_len cover the file to its end. Open-file-description locks belong to that description, so
    // they conflict with other opens even inside this process, which is what lets one process play
    // another workstation. F_SETLK does not wait.
    OtherWorkstation(const QString &path, bool exclusive)
    {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        struct flock fl = {};
        fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
        fl.l_whence = SEEK_SET;
        // locked() is false when either the open or the lock failed; tests verify it before
        // relying on the lock.
        m_locked = m_fd >= 0 && ::fcntl(m_fd, F_OFD_SETLK, &fl) == 0;
    }
    // Closing the descriptor drops the description's lock.
    ~OtherWorkstation()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool locked() const { return m_locked; }

private:
    int m_fd = -1;
    bool m_locked = false;
};

} // namespace

class TestRecordFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void countsWholeRecords_data();
    void countsWholeRecords();
    void missingFileIsCreatedEmpty();
    void readsRecordN();
    void readPastTheEndFails_data();
    void readPastTheEndFails();
    void readChosenCountsAndReadsOnce_data();
    void readChosenCountsAndReadsOnce();
    void rewriteInPlaceKeepsTheSize();
    void rewriteOutsideTheFileFails();
    void appendAfterPartialRecordOverwritesIt();
    void appendNumbersRecords();
    void scanVisitsEveryRecordInOrder();
    void scanStopsWhenAsked();
    void scanReadsBlocksAcrossTheirEdges_data();
    void scanReadsBlocksAcrossTheirEdges();
    void rangedScanSeesOnlyItsRanges();
    void rangedScanStopsAndReadsWholeRecords();
    void rangedScanRefusesRangesOutsideTheRecord_data();
    void rangedScanRefusesRangesOutsideTheRecord();
    void rangedScanReadsFewBytes();
    void unusablePathFails_data();
    void unusablePathFails();
    void fileIsClosedOnEveryWayOut();
    void appendCutShortFailsAndLeavesNoPiece();
    void writerWaitsForReaderThenGivesUp();
    void locksOfOtherWorkstations_data();
    void locksOfOtherWorkstations();
    void readersShareTheFile();
    void accessMessage();
    void writesAreSynced_data();
    void writesAreSynced();
    void closeErrorAfterTheSyncIsASave_data();
    void closeErrorAfterTheSyncIsASave();
    void newArchiveReachesTheFolder_data();
    void newArchiveReachesTheFolder();
    void newArchiveBehindALinkReachesItsFolder_data();
    void newArchiveBehindALinkReachesItsFolder();
    void aSaveGetsInBetweenTheBlocksOfAScan_data();
    void aSaveGetsInBetweenTheBlocksOfAScan();

private:
    // Owned through a raw pointer: made in init and deleted in cleanup, so no folder outlives its
    // test row.
    QTemporaryDir *dir = nullptr;
    QString path;
};

void TestRecordFile::init()
{
    dir = new QTemporaryDir;
    QVERIFY(dir->isValid());
    path = dir->filePath(QStringLiteral("2024.prg"));
    // The timeout is set through the class, so it is state shared by every RecordFile; tests that
    // lower it rely on this reset before the next row.
    RecordFile::setLockTimeoutMs(5000);
}

void TestRecordFile::cleanup()
{
    delete dir;
    dir = nullptr;
}

void TestRecordFile::countsWholeRecords_data()
{
    QTest::addColumn<int>("recordSize");
    QTest::addColumn<int>("fileSize");
    QTest::addColumn<qint64>("count");

    // The rows pin the record sizes: 62,680 bytes hold no project and 62,681 hold one, so a
    // project is 62,681 bytes; 12,129 bytes hold three workers and 16,172 hold four, so a worker
    // is 4,043 bytes, and one byte more (12,130) is still three.
    QTest::newRow("empty") << int(ProjectRecord::Size) << 0 << qint64(0);
    QTest::newRow("one byte short of a project") << int(ProjectRecord::Size) << 62680 << qint64(0);
    QTest::newRow("one project") << int(ProjectRecord::Size) << 62681 << qint64(1);
    QTest::newRow("two projects and a tail") << int(ProjectRecord::Size) << 2 * 62681 + 100 << qint64(2);
    QTest::newRow("3 workers: 12,129 bytes") << int(WorkerRecord::Size) << 12129 << qint64(3);
    QTest::newRow("3 workers: 12,130 bytes") << int(WorkerRecord::Size) << 12130 << qint64(3);
    QTest::newRow("4 workers: 16,172 bytes") << int(WorkerRecord::Size) << 16172 << qint64(4);
}

// Counting must not change the file: the size afterwards shows a partial tail is left in place.
void TestRecordFile::countsWholeRecords()
{
    QFETCH(int, recordSize);
    QFETCH(int, fileSize);
    QFETCH(qint64, count);
    writeFile(path, QByteArray(fileSize, 'x'));
    QCOMPARE(RecordFile(path, recordSize).count(), count);
    QCOMPARE(QFileInfo(path).size(), qint64(fileSize));
}

void TestRecordFile::missingFileIsCreatedEmpty()
{
    QVERIFY(!QFile::exists(path));
    QCOMPARE(RecordFile(path, ProjectRecord::Size).count(), qint64(0));
    QVERIFY(QFile::exists(path));
    QCOMPARE(QFileInfo(path).size(), qint64(0));

    // A read of a year without a file creates it too, and then fails.
    const QString other = dir->filePath(QStringLiteral("2023.prg"));
    QByteArray buffer(ProjectRecord::Size, '\0');
    QVERIFY_THROWS_EXCEPTION(ArchiveError, RecordFile(other, ProjectRecord::Size).read(1, buffer.data()));
    QCOMPARE(fileBytes(other), QByteArray());
}

void TestRecordFile::readsRecordN()
{
    const int size = WorkerRecord::Size;
    writeFile(path, fixtureRecord(1, size) + fixtureRecord(2, size) + fixtureRecord(3, size) + "tail");
    QByteArray buffer(size, '\0');
    RecordFile file(path, size);
    // One RecordFile reads twice; the second read does not depend on where the first one left off.
    file.read(2, buffer.data());
    QCOMPARE(buffer, fixtureRecord(2, size));
    file.read(3, buffer.data());
    QCOMPARE(buffer, fixtureRecord(3, size));
}

// Records are numbered from 1: 0, negative numbers, the 50-byte third record that is only partial,
// and numbers beyond all throw ArchiveError.
void TestRecordFile::readPastTheEndFails_data()
{
    QTest::addColumn<qint64>("n");
    QTest::newRow("zero") << qint64(0);
    QTest::newRow("negative") << qint64(-1);
    QTest::newRow("the partial record") << qint64(3);
    QTest::newRow("beyond") << qint64(10);
}

void TestRecordFile::readPastTheEndFails()
{
    QFETCH(qint64, n);
    const int size = 100;
    writeFile(path, fixtureRecord(1, size) + fixtureRecord(2, size) + QByteArray(50, 'p'));
    QByteArray buffer(size, '-');
    QVERIFY_THROWS_EXCEPTION(ArchiveError, RecordFile(path, size).read(n, buffer.data()));
}

void TestRecordFile::readChosenCountsAndReadsOnce_data()
{
    QTest::addColumn<int>("records");
    // A chosen value of 0 makes the chooser return nullopt, choosing no record.
    QTest::addColumn<int>("chosen");  // 0: none
    QTest::addColumn<bool>("fails");
    QTest::newRow("the last") << 3 << 3 << false;
    QTest::newRow("the first") << 3 << 1 << false;
    QTest::newRow("none chosen") << 3 << 0 << false;
    QTest::newRow("none chosen from an empty archive") << 0 << 0 << false;
    QTest::newRow("past the end") << 3 << 4 << true;
    QTest::newRow("before the start") << 3 << -1 << true;
}

// readChosen hands the chooser the count of whole records and reads the record it returns; every
// fixture has a five-byte tail, so a count equal to records shows the partial record is not
// counted.
void TestRecordFile::readChosenCountsAndReadsOnce()
{
    QFETCH(int, records);
    QFETCH(int, chosen);
    QFETCH(bool, fails);
    const int size = 16;
    writeFile(path, patternedFile(records, size, 5));
    QByteArray buffer(size, '-');
    qint64 counted = -1;
    // The count handed in is kept, so the test can check the chooser was called with it on the
    // failing rows too.
    const auto choose = [&](qint64 count) -> std::optional<qint64> {
        counted = count;
        if (chosen == 0)
            return std::nullopt;
        return chosen;
    };
    const int descriptors = openDescriptors();
    if (fails) {
        QVERIFY_THROWS_EXCEPTION(ArchiveError, RecordFile(path, size).readChosen(choose, buffer.data()));
        // A refused choice leaves the buffer as it was, every byte still a dash.
        QCOMPARE(buffer, QByteArray(size, '-'));
    } else {
        const std::optional<qint64> n = RecordFile(path, size).readChosen(choose, buffer.data());
        QCOMPARE(n.value_or(0), qint64(chosen));
        // With no record chosen, readChosen returns nullopt, which value_or maps to 0, and the
        // buffer stays untouched.
        QCOMPARE(buffer, chosen ? patternedRecord(chosen, size) : QByteArray(size, '-'));
    }
    QCOMPARE(counted, qint64(records));
    QCOMPARE(openDescriptors(), descriptors);
}

void TestRecordFile::rewriteInPlaceKeepsTheSize()
{
    const int size = ProjectRecord::Size;
    const QByteArray before = fixtureRecord(1, size) + fixtureRecord(2, size) + fixtureRecord(3, size);
    writeFile(path, before);

    // Record 26 is all Z, unlike any of the three in the file.
    const QByteArray replacement = fixtureRecord(26, size);
    RecordFile(path, size).rewrite(2, replacement.constData());

    QByteArray expected = before;
    // Bytes size through 2·size−1, record 2, are replaced; the expected file keeps its length of
    // three records.
    expected.replace(size, size, replacement);
    QCOMPARE(fileBytes(path), expected);
}

void TestRecordFile::rewriteOutsideTheFileFails()
{
    const int size = 10;
    // One 10-byte record and a 4-byte partial one: rewriting record 2 would go into the partial
    // record, and record 0 does not exist; both fail and the file keeps all 14 bytes.
    const QByteArray before = fixtureRecord(1, size) + "part";
    writeFile(path, before);
    const QByteArray replacement = fixtureRecord(5, size);
    QVERIFY_THROWS_EXCEPTION(ArchiveError, RecordFile(path, size).rewrite(2, replacement.constData()));
    QVERIFY_THROWS_EXCEPTION(ArchiveError, RecordFile(path, size).rewrite(0, replacement.constData()));
    QCOMPARE(fileBytes(path), before);
}

void TestRecordFile::appendAfterPartialRecordOverwritesIt()
{
    const int size = WorkerRecord::Size;
    // Two worker records and a 1,000-byte tail, shorter than a 4,043-byte record; the append
    // returns 3 and the file ends as exactly three records, so the new record starts where the
    // tail began and nothing of the tail remains.
    writeFile(path, fixtureRecord(1, size) + fixtureRecord(2, size) + QByteArray(1000, 'p'));
    const QByteArray added = fixtureRecord(3, size);
    QCOMPARE(RecordFile(path, size).append(added.constData()), qint64(3));
    QCOMPARE(fileBytes(path), fixtureRecord(1, size) + fixtureRecord(2, size) + added);
}

void TestRecordFile::appendNumbersRecords()
{
    const int size = ProjectRecord::Size;
    // The path does not exist yet; successive appends on one object number the records 1, 2 and 3.
    RecordFile file(path, size);
    for (int k = 1; k <= 3; ++k) {
        const QByteArray record = fixtureRecord(k, size);
        QCOMPARE(file.append(record.constData()), qint64(k));
    }
    QCOMPARE(fileBytes(path), fixtureRecord(1, size) + fixtureRecord(2, size) + fixtureRecord(3, size));
}

void TestRecordFile::scanVisitsEveryRecordInOrder()
{
    const int size = 64;
    writeFile(path, fixtureRecord(1, size) + fixtureRecord(2, size) + fixtureRecord(3, size) + "xx");
    QList<qint64> numbers;
    QByteArray seen;
    // The callback gets each record's 1-based number and a pointer to its bytes; returning true
    // asks for the next one, and the two-byte tail is never handed over.
    RecordFile(path, size).scan([&](qint64 n, const char *record) {
        numbers << n;
        seen += QByteArray(record, size);
        return true;
    });
    QCOMPARE(numbers, (QList<qint64>{1, 2, 3}));
    QCOMPARE(seen, fixtureRecord(1, size) + fixtureRecord(2, size) + fixtureRecord(3, size));
}

void TestRecordFile::scanStopsWhenAsked()
{
    const int size = 64;
    writeFile(path, fixtureRecord(1, size) + fixtureRecord(2, size) + fixtureRecord(3, size));
    QList<qint64> numbers;
    // Returning false at record 2 stops the scan after that record: 2 is visited, 3 is not.
    RecordFile(path, size).scan([&](qint64 n, const char *) {
        numbers << n;
        return n < 2;
    });
    QCOMPARE(numbers, (QList<qint64>{1, 2}));
}

void TestRecordFile::scanReadsBlocksAcrossTheirEdges_data()
{
    QTest::addColumn<int>("recordSize");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("tail");
    QTest::addColumn<int>("stopAt");
    // Worker and project records, several reads' worth of them, a partial
    // record at the end, stops inside a read's block and at its last record.
    QTest::newRow("workers") << int(WorkerRecord::Size) << 300 << 1000 << 0;
    QTest::newRow("workers, stop inside a block") << int(WorkerRecord::Size) << 300 << 7 << 70;
    QTest::newRow("workers, stop at a block's end") << int(WorkerRecord::Size) << 300 << 0 << 64;
    QTest::newRow("projects") << int(ProjectRecord::Size) << 11 << ProjectRecord::Size - 1 << 0;
    // Each 300,000-byte record is larger than a block; three of them and a five-byte tail.
    QTest::newRow("records larger than a block") << 300000 << 3 << 5 << 0;
    QTest::newRow("one-byte records") << 1 << 1000 << 0 << 0;
    // Only a 100-byte partial record: the scan visits nothing and expected stays at 1.
    QTest::newRow("only a partial record") << int(WorkerRecord::Size) << 0 << 100 << 0;
}

void TestRecordFile::scanReadsBlocksAcrossTheirEdges()
{
    QFETCH(int, recordSize);
    QFETCH(int, records);
    QFETCH(int, tail);
    QFETCH(int, stopAt);
    writeFile(path, patternedFile(records, recordSize, tail));
    qint64 expected = 1;
    int wrong = 0;
    RecordFile(path, recordSize).scan([&](qint64 n, const char *record) {
        // expected++ requires the numbers to come one after another from 1, and the pattern shows
        // any record read from a shifted offset.
        if (n != expected++ || QByteArray(record, recordSize) != patternedRecord(int(n), recordSize))
            ++wrong;
        return n != stopAt;
    });
    QCOMPARE(wrong, 0);
    QCOMPARE(expected - 1, qint64(stopAt ? stopAt : records));
}

void TestRecordFile::rangedScanSeesOnlyItsRanges()
{
    const int size = 64;
    writeFile(path, patternedFile(3, size, 40));
    // Two overlapping ranges, one touching them, one apart, given out of order.
    const std::vector<RecordFile::ByteRange> ranges = {{50, 14}, {10, 5}, {12, 6}, {18, 2}, {0, 1}};
    QList<qint64> numbers;
    int wrong = 0;
    RecordFile(path, size).scanRanges(ranges, [&](const RecordFile::RangedRecord &r) {
        numbers << r.number();
        QByteArray expected(size, '\0');
        const QByteArray whole = patternedRecord(int(r.number()), size);
        for (const RecordFile::ByteRange &range : ranges)
            expected.replace(range.offset, range.size, whole.mid(range.offset, range.size));
        if (QByteArray(r.data(), size) != expected)
            ++wrong;
        return true;
    });
    QCOMPARE(numbers, (QList<qint64>{1, 2, 3}));
    QCOMPARE(wrong, 0);
}

void TestRecordFile::rangedScanStopsAndReadsWholeRecords()
{
    const int size = 64;
    writeFile(path, patternedFile(4, size, 3));
    QList<qint64> numbers;
    QByteArray whole(size, '-');
    // Only bytes 8–11 are fetched per record; readWhole on record 2 must still fill all 64 bytes,
    // and returning false at record 3 leaves record 4 unvisited.
    RecordFile(path, size).scanRanges({{8, 4}}, [&](const RecordFile::RangedRecord &r) {
        numbers << r.number();
        if (r.number() == 2)
            r.readWhole(whole.data());
        return r.number() < 3;
    });
    QCOMPARE(numbers, (QList<qint64>{1, 2, 3}));
    QCOMPARE(whole, patternedRecord(2, size));
}

void TestRecordFile::rangedScanRefusesRangesOutsideTheRecord_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("size");
    // An offset of −1, a range ending at 65, a zero size, and 10 plus INT_MAX, whose sum overflows
    // int, are each refused.
    QTest::newRow("before the start") << -1 << 4;
    QTest::newRow("past the end") << 60 << 5;
    QTest::newRow("empty") << 10 << 0;
    QTest::newRow("too large to add up") << 10 << std::numeric_limits<int>::max();
}

void TestRecordFile::rangedScanRefusesRangesOutsideTheRecord()
{
    QFETCH(int, offset);
    QFETCH(int, size);
    writeFile(path, patternedFile(2, 64, 0));
    int visited = 0;
    // The valid first range does not get the scan started: the whole list is refused with
    // std::invalid_argument before any record is visited.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             RecordFile(path, 64).scanRanges({{0, 64}, {offset, size}}, [&](const auto &) {
                                 ++visited;
                                 return true;
                             }));
    QCOMPARE(visited, 0);
}

// Large records, a few bytes of each: the scan must not read the rest.
void TestRecordFile::rangedScanReadsFewBytes()
{
    // Twenty project records of 62,681 bytes make about 1.25 MB, while the ranges take 642 + 3 =
    // 645 bytes of each.
    const int records = 20;
    writeFile(path, patternedFile(records, ProjectRecord::Size, 0));
    // The first call only finds out whether the figure is available; measuring starts with the
    // second.
    if (bytesReadSoFar() < 0)
        QSKIP("this system does not tell the bytes a process read");
    const qint64 before = bytesReadSoFar();
    int visited = 0;
    RecordFile(path, ProjectRecord::Size).scanRanges({{0, 642}, {6145, 3}}, [&](const auto &) {
        ++visited;
        return true;
    });
    const qint64 read = bytesReadSoFar() - before;
    QCOMPARE(visited, records);
    // The ranges, plus the little that reading /proc/self/io itself costs.
    QVERIFY2(read < records * 645 + 4096, qPrintable(QString::number(read)));
}

void TestRecordFile::unusablePathFails_data()
{
    QTest::addColumn<QString>("kind");
    // The first four fail for root as well: a folder that is a regular file,
    // a folder that is not there, a path that names a folder, no path at all.
    QTest::newRow("folder is a file") << "file";
    QTest::newRow("folder missing") << "missing";
    QTest::newRow("path is a folder") << "folder";
    QTest::newRow("empty path") << "empty";
    QTest::newRow("folder without write permission") << "read-only";
}

void TestRecordFile::unusablePathFails()
{
    QFETCH(QString, kind);
    QString target;
    if (kind == QLatin1String("file")) {
        // A regular file named Programma makes Programma/2024.prg a path through a non-folder.
        writeFile(dir->filePath(QStringLiteral("Programma")), "not a folder");
        target = dir->filePath(QStringLiteral("Programma/2024.prg"));
    } else if (kind == QLatin1String("missing")) {
        target = dir->filePath(QStringLiteral("altrove/2024.prg"));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("2024.prg")));
        target = dir->filePath(QStringLiteral("2024.prg"));
    } else if (kind == QLatin1String("read-only")) {
        const QString unavailable = permissionTestsUnavailable();
        if (!unavailable.isEmpty())
            QSKIP(qPrintable(unavailable));
        // The temporary folder is opened to others so an unprivileged user can reach Programma,
        // which gets read and search permission but no write for its owner or anyone else.
        openToOthers(dir->path());
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("Programma")));
        QVERIFY(QFile::setPermissions(dir->filePath(QStringLiteral("Programma")),
                                      QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther
                                          | QFile::ExeOther));
        target = dir->filePath(QStringLiteral("Programma/2024.prg"));
    }
    // The folder's entries are taken before the attempt and compared after it, to show neither
    // operation left anything behind.
    const QStringList before = QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QByteArray record(ProjectRecord::Size, 'r');
    // 0: both refused; 1: the count, 2: the append went through.
    const auto refused = [&] {
        RecordFile file(target, ProjectRecord::Size);
        try {
            file.count();
            return 1;
        } catch (const ArchiveError &) {
        }
        try {
            file.append(record.constData());
            return 2;
        } catch (const ArchiveError &) {
        }
        return 0;
    };
    if (kind == QLatin1String("read-only")) {
        // Root may write into any folder: run as a user the permissions hold
        // for, and one who can reach the folder (3 where not), so that the
        // refusal is the folder's.
        const QByteArray folder = QFile::encodeName(dir->filePath(QStringLiteral("Programma")));
        QCOMPARE(runWithoutPrivileges([&] {
                     // Where the unprivileged user cannot even read and search the folder, 3 is
                     // returned, which fails the comparison with 0.
                     return ::access(folder.constData(), R_OK | X_OK) == 0 ? refused() : 3;
                 }),
                 0);
    } else {
        QCOMPARE(refused(), 0);
    }
    QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    if (kind == QLatin1String("file"))
        QCOMPARE(fileBytes(dir->filePath(QStringLiteral("Programma"))), QByteArray("not a folder"));
}

void TestRecordFile::fileIsClosedOnEveryWayOut()
{
    // One object goes through a failed read, a scan whose callback throws, a read and an append,
    // with the descriptor count checked after each.
    const int size = 32;
    writeFile(path, fixtureRecord(1, size) + fixtureRecord(2, size));
    RecordFile file(path, size);
    QByteArray buffer(size, '\0');
    const int before = openDescriptors();

    QVERIFY_THROWS_EXCEPTION(ArchiveError, file.read(3, buffer.data()));
    QCOMPARE(openDescriptors(), before);
    // The callback's own exception comes out of scan as it was thrown, not turned into an
    // ArchiveError.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, file.scan([](qint64, const char *) -> bool {
        throw std::runtime_error("the caller's work failed");
    }));
    QCOMPARE(openDescriptors(), before);
    file.read(1, buffer.data());
    QCOMPARE(file.append(buffer.constData()), qint64(3));
    QCOMPARE(openDescriptors(), before);

    // After the failed scan no lock is left behind either.
    RecordFile::setLockTimeoutMs(0);
    QCOMPARE(file.append(buffer.constData()), qint64(4));
}

// A disk that fills up in the middle of a record: the append fails and
// takes the piece it wrote away again, and the next append goes in whole.
void TestRecordFile::appendCutShortFailsAndLeavesNoPiece()
{
    const int size = 32;
    writeFile(path, fixtureRecord(1, size) + fixtureRecord(2, size));
    const RecordFile file(path, size);
    const QByteArray third = fixtureRecord(3, size);
    const int descriptors = openDescriptors();

    // The file-size limit becomes 2 × 32 + 10 = 74 bytes, so the third record, which would end at
    // byte 96, fits only in part; SIGXFSZ is ignored so the write over the limit returns an error
    // instead of ending the test process.
    struct rlimit saved;
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 2 * size + 10;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    try {
        file.append(third.constData());
    } catch (const ArchiveError &) {
        failed = true;
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(failed);
    QCOMPARE(openDescriptors(), descriptors);
    // The file is back to exactly two records, 64 bytes: the ten bytes written of the third are
    // gone.
    QCOMPARE(fileBytes(path), fixtureRecord(1, size) + fixtureRecord(2, size));
    QCOMPARE(file.count(), qint64(2));
    QCOMPARE(file.append(third.constData()), qint64(3));
    QCOMPARE(fileBytes(path), fixtureRecord(1, size) + fixtureRecord(2, size) + third);
}

// A scan keeps the file shared for its length: an append waits for it, and
// gives up with an error when the scan outlasts the wait.
void TestRecordFile::writerWaitsForReaderThenGivesUp()
{
    const int size = 16;
    writeFile(path, fixtureRecord(1, size));
    RecordFile file(path, size);

    // The reader's scan callback blocks on the condition variable at record 1, so the scan holds
    // the file while the main thread tries to append.
    std::mutex m;
    std::condition_variable cv;
    bool scanning = false;
    bool release = false;
    std::thread reader([&] {
        file.scan([&](qint64, const char *) {
            std::unique_lock<std::mutex> lock(m);
            scanning = true;
            cv.notify_all();
            cv.wait(lock, [&] { return release; });
            return true;
        });
    });
    // Lets the scan end and joins it on every way out of the test.
    auto releaseReader = [&] {
        std::lock_guard<std::mutex> lock(m);
        release = true;
        cv.notify_all();
    };
    // The destructor releases the reader and joins it on every way out, including an early return
    // from a failed QVERIFY; a joinable std::thread that is destroyed calls std::terminate, and
    // the reader also refers to this function's locals.
    struct Joiner
    {
        std::function<void()> release;
        std::thread &thread;
        ~Joiner()
        {
            release();
            if (thread.joinable())
                thread.join();
        }
    } joiner{releaseReader, reader};
    {
        // Waits until the scan is inside its callback, so the file is surely held before the
        // append starts.
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return scanning; });
    }

    const QByteArray record = fixtureRecord(2, size);
    // A 150 ms wait against a scan that never ends on its own: the append must give up and the
    // file keeps its one record.
    RecordFile::setLockTimeoutMs(150);
    bool failed = false;
    try {
        file.append(record.constData());
    } catch (const ArchiveError &) {
        failed = true;
    }
    QVERIFY(failed);
    QCOMPARE(QFileInfo(path).size(), qint64(size));

    // Released in the middle of the wait: the append goes through.
    RecordFile::setLockTimeoutMs(5000);
    // The reader is released after 100 ms, well inside the 5,000 ms wait, so the append waits,
    // goes through, and numbers its record 2.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        releaseReader();
    });
    const qint64 appended = file.append(record.constData());
    releaser.join();
    // The reader is joined here; the Joiner's own join later finds it no longer joinable.
    reader.join();
    QCOMPARE(appended, qint64(2));
    QCOMPARE(fileBytes(path), fixtureRecord(1, size) + record);
}

void TestRecordFile::locksOfOtherWorkstations_data()
{
    QTest::addColumn<bool>("heldExclusive");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("refused");

    // Read operations are refused only beside a writer's exclusive lock; rewrite and append are
    // refused beside either kind.
    for (const char *op : {"count", "read", "readChosen", "scan", "scanRanges"}) {
        QTest::addRow("%s beside a reader", op) << false << QString::fromLatin1(op) << false;
        QTest::addRow("%s beside a writer", op) << true << QString::fromLatin1(op) << true;
    }
    for (const char *op : {"rewrite", "append"}) {
        QTest::addRow("%s beside a reader", op) << false << QString::fromLatin1(op) << true;
        QTest::addRow("%s beside a writer", op) << true << QString::fromLatin1(op) << true;
    }
}

// Reads share the file with other readers only; writes have it to
// themselves. A refused operation fails, changes nothing and leaves no
// descriptor open.
void TestRecordFile::locksOfOtherWorkstations()
{
    QFETCH(bool, heldExclusive);
    QFETCH(QString, operation);
    QFETCH(bool, refused);

    const int size = 16;
    const QByteArray before = fixtureRecord(1, size) + fixtureRecord(2, size);
    writeFile(path, before);
    const RecordFile file(path, size);
    const QByteArray record = fixtureRecord(3, size);
    QByteArray buffer(size, '-');
    // −1 stands for "not run to the end"; each operation that succeeds sets 2: the count of the
    // two records, record 2 read, the last number scanned, or the count that readChosen's chooser
    // returns.
    qint64 result = -1;
    auto run = [&] {
        if (operation == QLatin1String("count")) {
            result = file.count();
        } else if (operation == QLatin1String("read")) {
            file.read(2, buffer.data());
            result = 2;
        } else if (operation == QLatin1String("scan")) {
            file.scan([&](qint64 n, const char *) {
                result = n;
                return true;
            });
        } else if (operation == QLatin1String("readChosen")) {
            result = file.readChosen([](qint64 count) { return count; }, buffer.data()).value_or(0);
        } else if (operation == QLatin1String("scanRanges")) {
            file.scanRanges({{0, 1}}, [&](const RecordFile::RangedRecord &r) {
                result = r.number();
                return true;
            });
        } else if (operation == QLatin1String("rewrite")) {
            file.rewrite(1, record.constData());
            result = 1;
        } else {
            result = file.append(record.constData());
        }
    };

    OtherWorkstation other(path, heldExclusive);
    QVERIFY(other.locked());
    // No wait allowed, so a refused operation fails at once instead of waiting for the other
    // description's lock.
    RecordFile::setLockTimeoutMs(0);
    const int descriptors = openDescriptors();
    bool failed = false;
    try {
        run();
    } catch (const ArchiveError &) {
        failed = true;
    }
    QCOMPARE(failed, refused);
    QCOMPARE(openDescriptors(), descriptors);
    if (refused) {
        QCOMPARE(result, qint64(-1));
        QCOMPARE(fileBytes(path), before);
    } else {
        QCOMPARE(result, qint64(2));
        const bool reads = operation == QLatin1String("read") || operation == QLatin1String("readChosen");
        // Only read and readChosen fill the buffer; the others must leave its dashes.
        QCOMPARE(buffer, reads ? fixtureRecord(2, size) : QByteArray(size, '-'));
    }
}

// A count and a read are made from inside a running scan of the same object with no wait allowed;
// they succeed only if the scan's hold leaves the file open to further readers.
void TestRecordFile::readersShareTheFile()
{
    const int size = 16;
    writeFile(path, fixtureRecord(1, size) + fixtureRecord(2, size));
    RecordFile file(path, size);
    RecordFile::setLockTimeoutMs(0);
    QByteArray inner(size, '\0');
    qint64 innerCount = -1;
    file.scan([&](qint64 n, const char *) {
        if (n == 1) {
            innerCount = file.count();
            file.read(2, inner.data());
        }
        return true;
    });
    QCOMPARE(innerCount, qint64(2));
    QCOMPARE(inner, fixtureRecord(2, size));
}

void TestRecordFile::writesAreSynced_data()
{
    QTest::addColumn<bool>("append");
    QTest::addColumn<int>("failFrom");
    QTest::newRow("append") << true << 0;
    QTest::newRow("rewrite") << false << 0;
    QTest::newRow("append, sync fails") << true << 1;
    QTest::newRow("rewrite, sync fails") << false << 1;
}

// Every write reaches the disk before it returns; one that cannot fails, and
// the file holds what it held before (a partial tail included).
void TestRecordFile::writesAreSynced()
{
    QFETCH(bool, append);
    QFETCH(int, failFrom);
    const int size = 32;
    const QByteArray before = fixtureRecord(1, size) + fixtureRecord(2, size) + QByteArray(7, 't');
    writeFile(path, before);
    const RecordFile file(path, size);
    const QByteArray record = fixtureRecord(3, size);
    const int descriptors = openDescriptors();
    // As the rows use it, failFrom 0 lets every sync succeed and 1 makes the first one fail; calls
    // counts the syncs made.
    FakeDiskSync sync;
    sync.failFrom = failFrom;
    bool failed = false;
    try {
        if (append)
            QCOMPARE(file.append(record.constData()), qint64(3));
        else
            file.rewrite(2, record.constData());
    } catch (const ArchiveError &) {
        failed = true;
    }
    // Exactly one sync per write, whether it succeeds or fails.
    QCOMPARE(sync.calls.load(), 1);
    QCOMPARE(failed, failFrom != 0);
    QCOMPARE(openDescriptors(), descriptors);
    QByteArray expected = before;
    // From 71 bytes, a failed append leaves 64, its attempt having overwritten the seven-byte tail
    // before being cut back; a failed rewrite leaves all 71; a good append gives 96 and a good
    // rewrite keeps 71 with record 2 replaced.
    if (failed)
        expected = append ? before.left(2 * size) : before;
    else if (append)
        expected = before.left(2 * size) + record;
    else
        expected = fixtureRecord(1, size) + record + QByteArray(7, 't');
    QCOMPARE(fileBytes(path), expected);
    // Reads and scans never sync.
    file.scan([](qint64, const char *) { return true; });
    QCOMPARE(file.count(), failed ? qint64(2) : qint64(append ? 3 : 2));
    QCOMPARE(sync.calls.load(), 1);
}

void TestRecordFile::closeErrorAfterTheSyncIsASave_data()
{
    QTest::addColumn<bool>("append");
    QTest::newRow("append") << true;
    QTest::newRow("rewrite") << false;
}

// A network folder may report an error only when the file is closed, after
// the sync said the bytes are on the disk. They are saved: told otherwise,
// the user would save again and find the record twice.
void TestRecordFile::closeErrorAfterTheSyncIsASave()
{
    QFETCH(bool, append);
    const int size = 32;
    writeFile(path, fixtureRecord(1, size) + fixtureRecord(2, size));
    const RecordFile file(path, size);
    const QByteArray record = fixtureRecord(3, size);
    const int descriptors = openDescriptors();
    // The close after the sync reports an error; closing.calls of 1 shows one save closed the file
    // once, with no retry.
    FailingClose closing;
    int failuresShown = 0;
    const auto save = [&] {
        try {
            if (append)
                file.append(record.constData());
            else
                file.rewrite(2, record.constData());
            return true;
        } catch (const ArchiveError &) {
            ++failuresShown;
            return false;
        }
    };
    // What the user does: save, and save again when told it failed.
    if (!save())
        save();
    QCOMPARE(failuresShown, 0);
    QCOMPARE(closing.calls.load(), 1);
    QCOMPARE(openDescriptors(), descriptors);
    // An append leaves records 1, 2 and 3; a rewrite leaves record 1 and the new record 2.
    QCOMPARE(fileBytes(path), fixtureRecord(1, size) + (append ? fixtureRecord(2, size) : QByteArray()) + record);
}

void TestRecordFile::newArchiveReachesTheFolder_data()
{
    QTest::addColumn<bool>("append");
    QTest::addColumn<int>("failingSyncs");
    QTest::newRow("first save") << true << 0;
    QTest::newRow("first count") << false << 0;
    QTest::newRow("first save, folder not synced") << true << 1;
    QTest::newRow("first count, folder not synced") << false << 1;
    // The retry's own folder sync fails too: not saved either.
    QTest::newRow("first save and its retry, folder not synced") << true << 2;
}

// The first operation on a missing archive creates the file: its name is
// on the disk (the folder synced) before the operation reports success, so
// a power cut cannot take away the archive of a save that was reported.
// Where that sync failed, the file stays, empty, and the save that puts the
// first record into it syncs the folder before it is reported.
void TestRecordFile::newArchiveReachesTheFolder()
{
    // failingSyncs sets how many syncs fail from the first one: 0 none, 1 the first, 2 the first
    // two. calls counts every sync and folderCalls those on folders; on a new archive the folder
    // sync comes first, so a count makes one sync and an append two.
    QFETCH(bool, append);
    QFETCH(int, failingSyncs);
    const int size = 32;
    const RecordFile file(path, size);
    const QByteArray record = fixtureRecord(1, size);
    FakeDiskSync sync;
    sync.failFrom = failingSyncs > 0 ? 1 : 0;
    sync.failTo = failingSyncs;
    bool failed = false;
    try {
        if (append)
            file.append(record.constData());
        else
            file.count();
    } catch (const ArchiveError &) {
        failed = true;
    }
    QCOMPARE(failed, failingSyncs != 0);
    QCOMPARE(sync.folderCalls.load(), 1);
    // A failure stops at the folder sync: one call, nothing written.
    QCOMPARE(sync.calls.load(), failed ? 1 : (append ? 2 : 1));
    QCOMPARE(fileBytes(path), append && !failed ? record : QByteArray());

    // The user saves (again). The empty file's folder is synced first, and
    // a failure there fails the save.
    const bool holdsRecord = append && !failed;
    // Trace of the count row without failures: the count syncs the folder once, the append into
    // the still-empty file syncs it again and then its data, and returns 1, so folderCalls becomes
    // 2 and calls 3.
    const int folderSyncs = holdsRecord ? 1 : 2;
    // Only with two failures does this retry meet the second failing sync, on the folder, and fail
    // with the file still empty.
    if (failingSyncs > 1) {
        QVERIFY_THROWS_EXCEPTION(ArchiveError, file.append(record.constData()));
        QCOMPARE(sync.folderCalls.load(), folderSyncs);
        QCOMPARE(sync.calls.load(), 2);
        QCOMPARE(fileBytes(path), QByteArray());
    }
    const int callsBefore = sync.calls.load();
    QCOMPARE(file.append(record.constData()), holdsRecord ? qint64(2) : qint64(1));
    QCOMPARE(sync.folderCalls.load(), holdsRecord ? 1 : folderSyncs + (failingSyncs > 1 ? 1 : 0));
    QCOMPARE(sync.calls.load(), callsBefore + (holdsRecord ? 1 : 2));

    // Once the archive holds a record, no operation syncs the folder.
    const int folderCalls = sync.folderCalls.load();
    QCOMPARE(file.append(record.constData()), holdsRecord ? qint64(3) : qint64(2));
    file.count();
    QCOMPARE(sync.folderCalls.load(), folderCalls);
}

void TestRecordFile::newArchiveBehindALinkReachesItsFolder_data()
{
    QTest::addColumn<bool>("behindALink");
    QTest::addColumn<bool>("madeBefore");
    QTest::newRow("new archive") << false << false;
    QTest::newRow("first record into an empty archive") << false << true;
    QTest::newRow("new archive behind a link") << true << false;
    QTest::newRow("first record into an empty archive behind a link") << true << true;
}

// An administrator moved the archive to another disk and left a link in its
// place, before the archive was ever made, or as an empty file: the folder
// whose entries must reach the disk is the one the archive is made in, where
// the link leads.
void TestRecordFile::newArchiveBehindALinkReachesItsFolder()
{
    QFETCH(bool, behindALink);
    QFETCH(bool, madeBefore);
    QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("spostati")));
    const QString moved = dir->filePath(QStringLiteral("spostati/2024.prg"));
    const QString archive = behindALink ? moved : path;
    // The link at path points to spostati/2024.prg, which does not exist yet unless madeBefore
    // creates it through its real path.
    if (behindALink)
        QCOMPARE(::symlink(QFile::encodeName(moved).constData(), QFile::encodeName(path).constData()), 0);
    if (madeBefore)
        writeFile(archive, QByteArray());
    struct stat expected;
    // The inode of the folder that really holds the archive: spostati when behind a link, the
    // temporary folder otherwise.
    QCOMPARE(::stat(QFile::encodeName(QFileInfo(archive).path()).constData(), &expected), 0);

    std::mutex guard;
    QList<ino_t> folders;
    // The hook sees each descriptor being synced and returns 0 as success; it records the inode of
    // every folder among them.
    DiskSync::setHook([&](int fd) {
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            std::lock_guard<std::mutex> lock(guard);
            folders.append(st.st_ino);
        }
        return 0;
    });
    const int size = 32;
    try {
        const RecordFile file(path, size);
        // An empty existing archive gets its first record, numbered 1; otherwise a count creates
        // the archive.
        if (madeBefore)
            QCOMPARE(file.append(fixtureRecord(1, size).constData()), qint64(1));
        else
            QCOMPARE(file.count(), qint64(0));
    } catch (const ArchiveError &e) {
        // The hook is cleared before QFAIL returns and at the normal end, because it refers to
        // guard and folders, locals of this function.
        DiskSync::setHook({});
        QFAIL(e.what());
    }
    DiskSync::setHook({});
    // Exactly one folder sync, on the folder where the archive is made, never on the one holding
    // the link.
    QCOMPARE(folders, QList<ino_t>{expected.st_ino});
    QCOMPARE(fileBytes(archive), madeBefore ? fixtureRecord(1, size) : QByteArray());
}

void TestRecordFile::aSaveGetsInBetweenTheBlocksOfAScan_data()
{
    QTest::addColumn<bool>("ranged");
    QTest::newRow("scan") << false;
    QTest::newRow("ranged scan") << true;
}

// A long scan lets the file go between two blocks: a save that comes while
// it runs waits for the end of a block, not for the whole scan, and the scan
// goes on with what it counted when it began.
void TestRecordFile::aSaveGetsInBetweenTheBlocksOfAScan()
{
    QFETCH(bool, ranged);
    // 2,000 records of 4,096 bytes take at least 2,000 × 0.2 ms = 0.4 s to scan, longer than the
    // 300 ms lock wait, so a save that had to wait for the whole scan would fail.
    const int size = 4096;
    const int records = 2000;
    writeFile(path, patternedFile(records, size, 0));
    const RecordFile file(path, size);
    RecordFile::setLockTimeoutMs(300);
    const QByteArray record = fixtureRecord(3, size);

    std::atomic<bool> saved{false};
    std::atomic<bool> saveFailed{false};
    std::thread saver;
    qint64 visited = 0;
    qint64 visitedAfterTheSave = 0;
    int wrong = 0;
    const auto look = [&](qint64 n, const char *data) {
        ++visited;
        if (QByteArray(data, size) != patternedRecord(int(n), size))
            ++wrong;
        if (n == 1) {
            // The save is started from inside the scan's first record, so it runs while the scan
            // holds the file.
            saver = std::thread([&] {
                try {
                    file.append(record.constData());
                    saved = true;
                } catch (const ArchiveError &) {
                    saveFailed = true;
                }
            });
        }
        // Records visited after the append returned show that the save went through while the scan
        // was still running.
        if (saved)
            ++visitedAfterTheSave;
        // A scan of 2,000 records, at least 0.2 ms each, that outlasts the
        // save's wait for the lock; a block of 64 takes longer than a slice.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        return true;
    };
    if (ranged)
        file.scanRanges({{0, size}}, [&](const RecordFile::RangedRecord &r) { return look(r.number(), r.data()); });
    else
        file.scan(look);
    // Joined before any check, so a failing check cannot leave the saver thread joinable.
    saver.join();
    QVERIFY(!saveFailed);
    QVERIFY(saved);
    QVERIFY2(visitedAfterTheSave > 0, "the save waited for the end of the scan");
    // The scan visits the 2,000 records it counted when it began, not the one appended during it,
    // while a count afterwards sees 2,001.
    QCOMPARE(visited, qint64(records));
    QCOMPARE(wrong, 0);
    QCOMPARE(file.count(), qint64(records + 1));
}

void TestRecordFile::accessMessage()
{
    // The message is compared character for character, its two "\n\r" pairs included.
    QCOMPARE(ArchiveAccessMessage(),
             QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                            "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione "
                            "del programma."));
}

QTEST_GUILESS_MAIN(TestRecordFile)
#include "tst_recordfile.moc"
