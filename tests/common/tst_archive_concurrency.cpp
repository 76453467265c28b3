// Several workstations (processes) and several windows with their own file
// handles (threads) appending to one year file at once: every record must come
// out whole and none may be lost.

#include "common/ProjectRecord.h"
#include "common/RecordFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Writers and RecordsPerWriter fix what checkArchive expects: 4 × 40 = 160 records, each with its
// own (writer, sequence) pair.
constexpr int Writers = 4;
constexpr int RecordsPerWriter = 40;
// main runs a workstation instead of the tests only when argv[1] equals this switch and argc is 5
// (switch, path, writer, start marker).
const char ChildSwitch[] = "--append-child";

// A project whose every byte follows from who wrote it and its sequence
// number, so any mix of two records shows.
ProjectRecord makeProject(int writer, int sequence)
{
    ProjectRecord r;
    r.set(ProjectRecord::Name, QStringLiteral("Postazione %1 progetto %2").arg(writer).arg(sequence));
    r.set(ProjectRecord::Code, QStringLiteral("P-%1-%2").arg(writer).arg(sequence));
    // The day cycles through 1 to 28 and is zero-padded to two digits: sequence 30 gives 1 + 30 %
    // 28 = 3, so "03/03/2024".
    r.set(ProjectRecord::StartDate, QStringLiteral("%1/03/2024").arg(1 + sequence % 28, 2, 10, QLatin1Char('0')));
    // The fill letter mixes writer and sequence, so neighbouring records usually differ: writer 1,
    // sequence 2 gives (7 + 2) % 26 = 9, the letter 'j'. The Phases length varies with the
    // sequence and the DoneActivities length with the writer, so a tear also shifts where the
    // lengths line up.
    const QChar fill(QLatin1Char(char('a' + (writer * 7 + sequence) % 26)));
    r.set(ProjectRecord::Phases, QString(4000 + sequence, fill));
    r.set(ProjectRecord::DoneActivities, QString(9000 + writer, fill.toUpper()));
    r.set(ProjectRecord::Notes, QStringLiteral("fine %1.%2").arg(writer).arg(sequence).repeated(300));
    r.set(ProjectRecord::Attachment3Description, QStringLiteral("ultimo campo %1/%2").arg(writer).arg(sequence));
    r.setFinished(sequence % 2 == 0);
    return r;
}

// The writer and sequence a record claims to be, or (-1, -1).
std::pair<int, int> identify(const char *record)
{
    // A name built by makeProject splits into exactly four words: word 1 is the writer and word 3
    // is the sequence.
    const QStringList words = ProjectRecord::get(record, ProjectRecord::Name).split(QLatin1Char(' '));
    if (words.size() != 4)
        return {-1, -1};
    return {words[1].toInt(), words[3].toInt()};
}

bool isWhole(const char *record)
{
    const auto [writer, sequence] = identify(record);
    if (writer < 0)
        return false;
    // The record is rebuilt from the identity it claims, and all Size bytes are compared. A record
    // whose name comes from one write and whose later bytes come from another fails here.
    const ProjectRecord expected = makeProject(writer, sequence);
    return std::memcmp(expected.data(), record, ProjectRecord::Size) == 0;
}

// One writer's records, each appended through its own open of the file;
// returns how many appends failed.
int appendAll(const QString &path, int writer)
{
    const RecordFile file(path, ProjectRecord::Size);
    int failed = 0;
    for (int s = 0; s < RecordsPerWriter; ++s) {
        const ProjectRecord r = makeProject(writer, s);
        try {
            // Failures are counted rather than thrown, so a child process can report them through
            // its exit code and a thread through the shared failures counter.
            file.append(r.data());
        } catch (const ArchiveError &) {
            ++failed;
        }
    }
    return failed;
}

// One workstation: waits for the start signal, then appends its records.
int runChild(char **argv)
{
    const QString path = QString::fromLocal8Bit(argv[2]);
    const int writer = std::atoi(argv[3]);
    const QString go = QString::fromLocal8Bit(argv[4]);
    // The marker is polled every millisecond, and the child gives up after about 10000 polls. Exit
    // code 3 means the start signal never came, and 2 means at least one append failed, so the
    // parent can tell the two apart.
    for (int waited = 0; !QFile::exists(go); ++waited) {
        if (waited > 10000)
            return 3;
        QThread::msleep(1);
    }
    return appendAll(path, writer) == 0 ? 0 : 2;
}

} // namespace

class TestArchiveConcurrency : public QObject
{
    Q_OBJECT

private slots:
    void processesAppendingAtOnce();
    void threadsAppendingWhileOthersScan();
    void rewritesWhileOthersRead();

private:
    void checkArchive(const QString &path);
};

void TestArchiveConcurrency::checkArchive(const QString &path)
{
    // The exact byte size catches both a lost append, which leaves the file short, and a partial
    // or doubled one, which leaves it the wrong length.
    QCOMPARE(QFileInfo(path).size(), qint64(Writers) * RecordsPerWriter * ProjectRecord::Size);
    const RecordFile file(path, ProjectRecord::Size);
    QCOMPARE(file.count(), qint64(Writers) * RecordsPerWriter);

    QSet<QPair<int, int>> seen;
    QList<qint64> torn;
    // The callback returns true to keep the scan going. The record numbers of bad records are
    // collected, so a failure shows which records were torn.
    file.scan([&](qint64 n, const char *record) {
        if (!isWhole(record))
            torn << n;
        const auto id = identify(record);
        // The set collapses duplicates. Together with a count of 160, a set size of 160 means each
        // pair was written exactly once.
        seen.insert(qMakePair(id.first, id.second));
        return true;
    });
    QCOMPARE(torn, QList<qint64>());
    QCOMPARE(seen.size(), Writers * RecordsPerWriter);
    for (int w = 0; w < Writers; ++w)
        for (int s = 0; s < RecordsPerWriter; ++s)
            QVERIFY2(seen.contains(qMakePair(w, s)), qPrintable(QStringLiteral("lost %1/%2").arg(w).arg(s)));
}

void TestArchiveConcurrency::processesAppendingAtOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("2024.prg"));
    // The children start at different moments, but they all wait for this file, so their appends
    // overlap instead of running one launch after another.
    const QString go = dir.filePath(QStringLiteral("via"));

    std::vector<std::unique_ptr<QProcess>> children;
    for (int w = 0; w < Writers; ++w) {
        auto child = std::make_unique<QProcess>();
        child->setProcessChannelMode(QProcess::ForwardedChannels);
        // The child is this same executable, given the switch, path, writer number and marker,
        // which is what main checks for.
        child->start(QCoreApplication::applicationFilePath(),
                     {QString::fromLatin1(ChildSwitch), path, QString::number(w), go});
        QVERIFY(child->waitForStarted());
        children.push_back(std::move(child));
    }
    QFile start(go);
    QVERIFY(start.open(QIODevice::WriteOnly));
    start.close();

    for (auto &child : children) {
        // Exit code 0 means the child saw the start marker and none of its appends failed.
        QVERIFY(child->waitForFinished(60000));
        QCOMPARE(child->exitStatus(), QProcess::NormalExit);
        QCOMPARE(child->exitCode(), 0);
    }
    checkArchive(path);
}

void TestArchiveConcurrency::threadsAppendingWhileOthersScan()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("2024.prg"));

    // The go flag releases all the threads only after every one has been created, so their work
    // overlaps.
    std::atomic<bool> go{false};
    std::atomic<int> writersLeft{Writers};
    std::atomic<int> failures{0};
    std::atomic<int> tornSeen{0};
    std::atomic<int> scans{0};

    std::vector<std::thread> threads;
    for (int w = 0; w < Writers; ++w) {
        threads.emplace_back([&, w] {
            while (!go)
                std::this_thread::yield();
            failures += appendAll(path, w);
            --writersLeft;
        });
    }
    // A reader scanning over and over while the writers work: each record it
    // sees must be whole, never half old and half new.
    threads.emplace_back([&] {
        while (!go)
            std::this_thread::yield();
        const RecordFile file(path, ProjectRecord::Size);
        // The reader keeps scanning until the last writer has decremented writersLeft. Any
        // ArchiveError from a scan counts as a failure.
        while (writersLeft > 0) {
            try {
                file.scan([&](qint64, const char *record) {
                    if (!isWhole(record))
                        ++tornSeen;
                    return true;
                });
                ++scans;
            } catch (const ArchiveError &) {
                ++failures;
            }
            // A user looks at the list between two searches.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    go = true;
    for (auto &t : threads)
        t.join();

    QCOMPARE(failures.load(), 0);
    QCOMPARE(tornSeen.load(), 0);
    // At least one scan must have finished, which shows that the reader actually ran alongside the
    // writers.
    QVERIFY(scans.load() > 0);
    checkArchive(path);
}

// Two windows saving over the same record again and again while two others
// read it and scan the file: every reader gets one save or another, never a
// mix of two.
void TestArchiveConcurrency::rewritesWhileOthersRead()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("2024.prg"));
    // Three records are seeded from writer number Writers, which no rewriting thread uses, so
    // records 1 and 3 can later be checked as untouched. append returns the new count: 1, 2, 3.
    const RecordFile archive(path, ProjectRecord::Size);
    for (int s = 0; s < 3; ++s)
        QCOMPARE(archive.append(makeProject(Writers, s).data()), qint64(s + 1));

    constexpr int Saves = 300;
    constexpr int MinimumReads = 20;
    std::atomic<bool> go{false};
    // The writers keep saving past Saves until both readers have made MinimumReads reads, so every
    // reader is guaranteed reads that overlap the rewrites.
    std::atomic<int> writersLeft{2};
    std::atomic<int> readersBehind{2};
    std::atomic<int> failures{0};
    std::atomic<int> tornSeen{0};

    std::vector<std::thread> threads;
    for (int w = 0; w < 2; ++w) {
        threads.emplace_back([&, w] {
            // Each writer alternates between two complete records of its own, so record 2 keeps
            // changing content and any mix of two saves fails isWhole.
            const ProjectRecord saves[2] = {makeProject(w, 0), makeProject(w, 1)};
            const RecordFile file(path, ProjectRecord::Size);
            while (!go)
                std::this_thread::yield();
            for (int s = 0; s < Saves || readersBehind > 0; ++s) {
                try {
                    // Record numbers start at 1, so 2 is the middle one of the three seeded
                    // records.
                    file.rewrite(2, saves[s % 2].data());
                } catch (const ArchiveError &) {
                    ++failures;
                }
            }
            --writersLeft;
        });
    }
    for (int r = 0; r < 2; ++r) {
        threads.emplace_back([&, r] {
            const RecordFile file(path, ProjectRecord::Size);
            std::vector<char> buffer(ProjectRecord::Size);
            while (!go)
                std::this_thread::yield();
            for (int reads = 0; writersLeft > 0 || reads < MinimumReads;) {
                try {
                    // Reader 0 reads record 2 directly, while reader 1 scans the whole file, so
                    // both paths are exercised against the rewrites.
                    if (r == 0) {
                        file.read(2, buffer.data());
                        if (!isWhole(buffer.data()))
                            ++tornSeen;
                    } else {
                        file.scan([&](qint64, const char *record) {
                            if (!isWhole(record))
                                ++tornSeen;
                            return true;
                        });
                    }
                } catch (const ArchiveError &) {
                    ++failures;
                }
                // The counter drops exactly once per reader, when its read count first reaches
                // MinimumReads.
                if (++reads == MinimumReads)
                    --readersBehind;
            }
        });
    }
    go = true;
    for (auto &t : threads)
        t.join();

    QCOMPARE(failures.load(), 0);
    QCOMPARE(tornSeen.load(), 0);
    // Rewrites replace a record in place, so the count must stay at 3.
    QCOMPARE(archive.count(), qint64(3));
    std::vector<char> record(ProjectRecord::Size);
    for (qint64 n = 1; n <= 3; ++n) {
        archive.read(n, record.data());
        QVERIFY(isWhole(record.data()));
        // Record 2 is only required to be whole, because which save landed last depends on timing.
        if (n != 2)
            QCOMPARE(identify(record.data()), std::make_pair(Writers, int(n - 1)));
    }
}

int main(int argc, char **argv)
{
    // The workstation path returns before QCoreApplication is built, so a child process runs none
    // of the test slots.
    if (argc == 5 && std::strcmp(argv[1], ChildSwitch) == 0)
        return runChild(argv);
    QCoreApplication app(argc, argv);
    TestArchiveConcurrency test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_archive_concurrency.moc"
