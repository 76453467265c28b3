// Workstations searching the archive without pause must not keep a save out:
// a writer that waits queues the readers that come after it, so it waits for
// the scans already running and for nothing else.

#include "common/ProjectRecord.h"
#include "common/RecordFile.h"
#include "support/Faults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstring>
#include <unistd.h>
#include <memory>
#include <vector>

namespace {

constexpr int Scanners = 4;
constexpr int Appends = 100;
constexpr int RecordsInArchive = 250;
// Lock polling, process scheduling on a busy machine (a CI runner building
// and testing in parallel): what a save may wait beyond the longest scan it
// found running. Starved saves wait the whole lock timeout (5 s) and fail.
constexpr qint64 MarginMs = 1000;
const char ScannerSwitch[] = "--scanner";

ProjectRecord makeProject(int n)
{
    ProjectRecord r;
    r.set(ProjectRecord::Name, QStringLiteral("Progetto %1").arg(n));
    r.set(ProjectRecord::Phases, QString(3000 + n % 100, QChar(QLatin1Char(char('a' + n % 26)))));
    return r;
}

// One searching workstation: scans the whole archive again and again until
// told to stop, then prints its longest scan in microseconds (from the first
// record seen to the end, so its wait for the lock is not counted).
int runScanner(char **argv)
{
    const QString path = QString::fromLocal8Bit(argv[2]);
    const QString stop = QString::fromLocal8Bit(argv[3]);
    const RecordFile file(path, ProjectRecord::Size);
    qint64 longestUs = 0;
    qint64 scans = 0;
    QElapsedTimer timer;
    // A test killed before it could say stop must not leave its scanners
    // running: they end once their parent is gone.
    const pid_t parent = getppid();
    while (!QFile::exists(stop) && getppid() == parent) {
        qint64 bytes = 0;
        try {
            file.scan([&](qint64 n, const char *record) {
                if (n == 1)
                    timer.start();
                bytes += static_cast<unsigned char>(record[n % ProjectRecord::Size]);
                return true;
            });
        } catch (const ArchiveError &) {
            return 2;
        }
        longestUs = std::max(longestUs, timer.nsecsElapsed() / 1000);
        ++scans;
        Q_UNUSED(bytes);
    }
    std::printf("%lld %lld\n", static_cast<long long>(longestUs), static_cast<long long>(scans));
    return 0;
}

} // namespace

class TestArchiveFairness : public QObject
{
    Q_OBJECT

private slots:
    void savesAreNotStarvedBySearches();
};

void TestArchiveFairness::savesAreNotStarvedBySearches()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("2024.prg"));
    const QString stop = dir.filePath(QStringLiteral("basta"));
    const RecordFile file(path, ProjectRecord::Size);
    // The disk is not what is measured here: only the waits for the lock.
    FakeDiskSync sync;
    for (int n = 1; n <= RecordsInArchive; ++n)
        file.append(makeProject(n).data());

    std::vector<std::unique_ptr<QProcess>> scanners;
    for (int s = 0; s < Scanners; ++s) {
        auto child = std::make_unique<QProcess>();
        child->setProcessChannelMode(QProcess::SeparateChannels);
        child->start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(ScannerSwitch), path, stop});
        QVERIFY(child->waitForStarted());
        scanners.push_back(std::move(child));
    }
    // Every scanner under way before the first save.
    QThread::msleep(300);

    int failed = 0;
    qint64 slowestUs = 0;
    for (int a = 0; a < Appends; ++a) {
        QElapsedTimer timer;
        timer.start();
        try {
            file.append(makeProject(RecordsInArchive + 1 + a).data());
        } catch (const ArchiveError &) {
            ++failed;
        }
        slowestUs = std::max(slowestUs, timer.nsecsElapsed() / 1000);
        QThread::msleep(5);
    }

    QFile marker(stop);
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    qint64 longestScanUs = 0;
    qint64 scans = 0;
    for (auto &child : scanners) {
        QVERIFY(child->waitForFinished(60000));
        QCOMPARE(child->exitStatus(), QProcess::NormalExit);
        QCOMPARE(child->exitCode(), 0);
        const QList<QByteArray> figures = child->readAllStandardOutput().trimmed().split(' ');
        QCOMPARE(figures.size(), 2);
        longestScanUs = std::max(longestScanUs, figures[0].toLongLong());
        scans += figures[1].toLongLong();
    }
    qInfo("%d appends beside %d scanners (%lld scans, longest %lld ms): %d failed, slowest save %lld ms",
          Appends, Scanners, static_cast<long long>(scans), static_cast<long long>(longestScanUs / 1000),
          failed, static_cast<long long>(slowestUs / 1000));
    QCOMPARE(failed, 0);
    QVERIFY2(slowestUs <= longestScanUs + MarginMs * 1000,
             qPrintable(QStringLiteral("slowest save %1 ms, longest scan %2 ms")
                            .arg(slowestUs / 1000)
                            .arg(longestScanUs / 1000)));
    QCOMPARE(file.count(), qint64(RecordsInArchive + Appends));
    // The scanners really ran alongside the saves.
    QVERIFY(scans >= Scanners);
}

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], ScannerSwitch) == 0)
        return runScanner(argv);
    QCoreApplication app(argc, argv);
    TestArchiveFairness test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_archive_fairness.moc"
