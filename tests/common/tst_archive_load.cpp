// An office under load: eight workstations saving at once into the worker
// archive while two others search it without pause. Every save succeeds,
// every record comes out whole, once, and no search ever sees a torn record.

#include "common/RecordFile.h"
#include "common/WorkerRecord.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The final check relies on these counts: the archive must hold exactly Writers × AppendsPerWriter
// records, and identify() rejects any writer or sequence outside these ranges.
constexpr int Writers = 8;
constexpr int AppendsPerWriter = 200;
constexpr int Scanners = 2;
// main() compares the first argument with these switches to decide whether this process runs as a
// writer or a scanner child; the test relaunches its own executable with them.
const char WriterSwitch[] = "--writer";
const char ScannerSwitch[] = "--scanner";

// Every byte of a record follows from its writer and sequence number.
WorkerRecord makeWorker(int writer, int sequence)
{
    WorkerRecord r;
    r.set(WorkerRecord::Surname, QStringLiteral("POSTAZIONE %1").arg(writer));
    r.set(WorkerRecord::GivenName, QStringLiteral("SCHEDA %1").arg(sequence));
    // The fill letter varies with writer and sequence: writer 2, record 3 gives (22 + 3) % 26 =
    // 25, 'z'. Neighbouring saves thus differ in their notes, so bytes mixed from two saves fail
    // the full comparison in identify().
    const QChar fill(QLatin1Char(char('a' + (writer * 11 + sequence) % 26)));
    r.set(WorkerRecord::Notes, QString(200, fill));
    r.set(WorkerRecord::Attachment3Description, QStringLiteral("fine %1/%2").arg(writer).arg(sequence));
    return r;
}

// The writer and sequence a record claims, or (-1, -1) when it is not whole.
std::pair<int, int> identify(const char *record)
{
    bool ok1 = false;
    bool ok2 = false;
    // mid(11) skips "POSTAZIONE " and mid(7) skips "SCHEDA ", leaving the numbers makeWorker put
    // there; toInt fails on anything else.
    const int writer = WorkerRecord::get(record, WorkerRecord::Surname).mid(11).toInt(&ok1);
    const int sequence = WorkerRecord::get(record, WorkerRecord::GivenName).mid(7).toInt(&ok2);
    if (!ok1 || !ok2 || writer < 0 || writer >= Writers || sequence < 0 || sequence >= AppendsPerWriter)
        return {-1, -1};
    // Rebuilding the record and comparing every byte catches a record whose name fields look right
    // but whose other bytes belong to another save.
    if (std::memcmp(makeWorker(writer, sequence).data(), record, WorkerRecord::Size) != 0)
        return {-1, -1};
    return {writer, sequence};
}

// Opening for writing creates an empty file; its existence alone is the signal the children wait
// for.
bool writeBytesMarker(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
}

bool waitFor(const QString &go)
{
    // Polls once a millisecond and gives up after about 10000 polls, so a child whose go file
    // never appears exits with 3.
    for (int waited = 0; !QFile::exists(go); ++waited) {
        if (waited > 10000)
            return false;
        QThread::msleep(1);
    }
    return true;
}

// Exit code: 0, or how the writer failed.
int runWriter(const QString &path, int writer, const QString &go)
{
    if (!waitFor(go))
        return 3;
    const RecordFile file(path, WorkerRecord::Size);
    for (int s = 0; s < AppendsPerWriter; ++s) {
        try {
            file.append(makeWorker(writer, s).data());
        } catch (const ArchiveError &) {
            // Exit codes: 2 when an append or a scan throws, 3 when the go file never appears, 4
            // when a scanner meets a torn record.
            return 2;
        }
    }
    return 0;
}

// Scans until the stop file appears; every record seen must be whole.
int runScanner(const QString &path, const QString &go, const QString &stop)
{
    if (!waitFor(go))
        return 3;
    const RecordFile file(path, WorkerRecord::Size);
    while (!QFile::exists(stop)) {
        bool torn = false;
        try {
            // Each record overwrites torn, and returning false stops the scan, so after the call
            // torn is true only if the scan stopped on a bad record; an empty archive leaves it
            // false.
            file.scan([&](qint64, const char *record) {
                torn = identify(record).first < 0;
                return !torn;
            });
        } catch (const ArchiveError &) {
            return 2;
        }
        if (torn)
            return 4;
    }
    return 0;
}

} // namespace

class TestArchiveLoad : public QObject
{
    Q_OBJECT

private slots:
    void eightWritersAndTwoScanners();
};

void TestArchiveLoad::eightWritersAndTwoScanners()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Dipendenti.pro"));
    const QString go = dir.filePath(QStringLiteral("via"));
    const QString stop = dir.filePath(QStringLiteral("basta"));
    const QString program = QCoreApplication::applicationFilePath();

    std::vector<std::unique_ptr<QProcess>> writers;
    std::vector<std::unique_ptr<QProcess>> scanners;
    auto start = [&](std::vector<std::unique_ptr<QProcess>> &into, const QStringList &arguments) {
        auto child = std::make_unique<QProcess>();
        child->setProcessChannelMode(QProcess::ForwardedChannels);
        child->start(program, arguments);
        QVERIFY(child->waitForStarted());
        into.push_back(std::move(child));
    };
    for (int w = 0; w < Writers; ++w)
        start(writers, {QString::fromLatin1(WriterSwitch), path, QString::number(w), go});
    for (int s = 0; s < Scanners; ++s)
        start(scanners, {QString::fromLatin1(ScannerSwitch), path, go, stop});
    // The timer starts just before the go file is written, so elapsed covers the writers' whole
    // run.
    QElapsedTimer timer;
    timer.start();
    QVERIFY(writeBytesMarker(go));

    for (auto &child : writers) {
        QVERIFY(child->waitForFinished(120000));
        QCOMPARE(child->exitStatus(), QProcess::NormalExit);
        QCOMPARE(child->exitCode(), 0);
    }
    const qint64 elapsed = timer.elapsed();
    // Stop is written only after every writer has finished, so the scanners search throughout all
    // the writing.
    QVERIFY(writeBytesMarker(stop));
    for (auto &child : scanners) {
        QVERIFY(child->waitForFinished(60000));
        QCOMPARE(child->exitStatus(), QProcess::NormalExit);
        QCOMPARE(child->exitCode(), 0);
    }

    // Record by record: each whole, each writer's records all there once and
    // in the order that writer saved them.
    const RecordFile file(path, WorkerRecord::Size);
    // An exact size shows no bytes were lost, duplicated or left over from an interrupted append.
    QCOMPARE(QFileInfo(path).size(), qint64(Writers) * AppendsPerWriter * WorkerRecord::Size);
    // next[w] is the sequence expected next from writer w; a torn, repeated or out-of-order record
    // goes to bad with its position instead.
    std::vector<int> next(Writers, 0);
    QList<qint64> bad;
    file.scan([&](qint64 n, const char *record) {
        const auto [writer, sequence] = identify(record);
        if (writer < 0 || sequence != next[size_t(writer)])
            bad << n;
        else
            ++next[size_t(writer)];
        return true;
    });
    QCOMPARE(bad, QList<qint64>());
    // Every writer reaching AppendsPerWriter, with bad empty, means each record was found exactly
    // once and in its writer's order.
    QCOMPARE(next, std::vector<int>(Writers, AppendsPerWriter));
    qInfo("%d writers x %d appends beside %d scanners: %lld records written and found whole in %lld ms",
          Writers, AppendsPerWriter, Scanners, static_cast<long long>(file.count()),
          static_cast<long long>(elapsed));
}

int main(int argc, char **argv)
{
    // The child switches are checked before any QCoreApplication or test object exists, and only
    // with exactly four arguments after the program name.
    if (argc == 5 && std::strcmp(argv[1], WriterSwitch) == 0)
        return runWriter(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), QString::fromLocal8Bit(argv[4]));
    if (argc == 5 && std::strcmp(argv[1], ScannerSwitch) == 0)
        return runScanner(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                          QString::fromLocal8Bit(argv[4]));
    QCoreApplication app(argc, argv);
    TestArchiveLoad test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_archive_load.moc"
