// What an office meets sooner or later: a program folder without write
// permission, a disk that fills up in the middle of a save or of a password
// change. Every such operation fails (or, where it needs no new room, goes
// through), and every record written before is byte-identical afterwards.

#include "common/Crypt.h"
#include "common/PasswordStore.h"
#include "common/ProgramFolder.h"
#include "common/ProjectRecord.h"
#include "common/RecordFile.h"
#include "common/WorkerRecord.h"
#include "support/Faults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// n records of the given size, each byte telling which record it is in.
QByteArray records(int n, int size)
{
    QByteArray bytes;
    for (int k = 1; k <= n; ++k)
        bytes += QByteArray(size, char('A' + k - 1));
    return bytes;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

const QByteArray kOldStore("[Accesso]\r\nValore=B1217C4EA51DC021105A864BC955\r\n");

} // namespace

class TestArchiveFaults : public QObject
{
    Q_OBJECT

private slots:
    void readOnlyProgramFolder_data();
    void readOnlyProgramFolder();
    void fullDiskDuringAppend_data();
    void fullDiskDuringAppend();
    void fullDiskDuringRewrite();
    void fullDiskDuringPasswordChange_data();
    void fullDiskDuringPasswordChange();
};

void TestArchiveFaults::readOnlyProgramFolder_data()
{
    QTest::addColumn<int>("recordSize");
    QTest::addColumn<int>("existing");
    QTest::newRow("year archive of 3 projects") << ProjectRecord::Size << 3;
    QTest::newRow("worker archive of 2 workers") << WorkerRecord::Size << 2;
    QTest::newRow("new year archive") << ProjectRecord::Size << 0;
}

// A folder (and archive) the user may read but not write: every write
// fails, no file appears, and reading still works.
void TestArchiveFaults::readOnlyProgramFolder()
{
    QFETCH(int, recordSize);
    QFETCH(int, existing);
    const QString unavailable = permissionTestsUnavailable();
    if (!unavailable.isEmpty())
        QSKIP(qPrintable(unavailable));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    openToOthers(dir.path());
    const QString path = dir.filePath(QStringLiteral("archivio"));
    const QByteArray before = records(existing, recordSize);
    if (existing > 0)
        QVERIFY(writeBytes(path, before));
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther
                                                  | QFile::ExeOther));

    // 0: every write failed as it should and reading gave what is there.
    const int outcome = runWithoutPrivileges([&] {
        const RecordFile file(path, recordSize);
        const QByteArray record(recordSize, 'z');
        try {
            file.append(record.constData());
            return 1;
        } catch (const ArchiveError &) {
        }
        if (existing > 0) {
            try {
                file.rewrite(1, record.constData());
                return 2;
            } catch (const ArchiveError &) {
            }
        }
        return 0;
    });
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(outcome, 0);
    QCOMPARE(fileBytes(path), existing > 0 ? before : QByteArray("<missing>"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             existing > 0 ? QStringList{QStringLiteral("archivio")} : QStringList());
}

void TestArchiveFaults::fullDiskDuringAppend_data()
{
    QTest::addColumn<int>("recordSize");
    QTest::addColumn<int>("existing");
    QTest::newRow("year archive") << ProjectRecord::Size << 3;
    QTest::newRow("worker archive") << WorkerRecord::Size << 5;
}

// No room for the new record: the save fails, the archive holds what it
// held, not even the piece of the record that fitted in the room left in
// its last block, and once there is room again the same save goes through
// whole.
void TestArchiveFaults::fullDiskDuringAppend()
{
    QFETCH(int, recordSize);
    QFETCH(int, existing);
    SmallFileSystem fs(512 * 1024);
    if (!fs.mounted())
        QSKIP(qPrintable(fs.error()));
    const QString path = fs.path() + QStringLiteral("archivio");
    const QByteArray before = records(existing, recordSize);
    QVERIFY(writeBytes(path, before));
    QVERIFY(fs.fill());

    const RecordFile file(path, recordSize);
    const QByteArray record(recordSize, 'z');
    QVERIFY_THROWS_EXCEPTION(ArchiveError, file.append(record.constData()));
    QCOMPARE(file.count(), qint64(existing));
    QCOMPARE(fileBytes(path), before);

    fs.unfill();
    QCOMPARE(file.append(record.constData()), qint64(existing + 1));
    QCOMPARE(fileBytes(path), before + record);
}

// A rewrite needs no new room: it goes through on a full disk, and touches
// no other record.
void TestArchiveFaults::fullDiskDuringRewrite()
{
    SmallFileSystem fs(512 * 1024);
    if (!fs.mounted())
        QSKIP(qPrintable(fs.error()));
    const int size = WorkerRecord::Size;
    const QString path = fs.path() + QStringLiteral("archivio");
    QVERIFY(writeBytes(path, records(4, size)));
    QVERIFY(fs.fill());
    const RecordFile file(path, size);
    const QByteArray record(size, 'z');
    file.rewrite(2, record.constData());
    QCOMPARE(fileBytes(path), records(1, size) + record + records(4, size).mid(2 * size));
}

void TestArchiveFaults::fullDiskDuringPasswordChange_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<bool>("changed");
    // Room for a new file but not for its bytes: the change fails, the old
    // store stays and nothing is left beside it.
    QTest::newRow("no room for the new store's bytes") << 0 << false;
    // Not even a new file (mount point, store, filler): the store is
    // rewritten in its own room, which is enough.
    QTest::newRow("no room for another file") << 3 << true;
}

void TestArchiveFaults::fullDiskDuringPasswordChange()
{
    QFETCH(int, files);
    QFETCH(bool, changed);
    SmallFileSystem fs(64 * 1024, files);
    if (!fs.mounted())
        QSKIP(qPrintable(fs.error()));
    ProgramFolder::setOverride(fs.path());
    QVERIFY(writeBytes(PasswordStore::path(), kOldStore));
    QVERIFY(fs.fill());
    const QString value = TCrypt::Encripta(QStringLiteral("NUOVA"));
    bool failed = false;
    try {
        PasswordStore::writeValue(value);
    } catch (const std::runtime_error &) {
        failed = true;
    }
    ProgramFolder::setOverride(QString());
    QCOMPARE(failed, !changed);
    QCOMPARE(fileBytes(fs.path() + QStringLiteral("unins000.dll")),
             changed ? QByteArray("[Accesso]\r\nValore=" + value.toLatin1() + "\r\n") : kOldStore);
    QCOMPARE(QDir(fs.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{QStringLiteral("riempitivo"), QStringLiteral("unins000.dll")}));
}

QTEST_GUILESS_MAIN(TestArchiveFaults)
#include "tst_archive_faults.moc"
