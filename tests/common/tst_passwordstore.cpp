#include "common/Crypt.h"
#include "common/DiskSync.h"
#include "common/PasswordStore.h"
#include "common/ProgramFolder.h"
#include "common/ReplacingFile.h"
#include "common/TextRoutines.h"
#include "support/CoreFakes.h"
#include "support/Faults.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <csignal>
#include <memory>
#include <optional>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kDefaultScrambled = QStringLiteral("B1217C4EA51DC021105A864BC955");

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// Even root cannot write past the file-size limit: the write fails with EFBIG
// once the signal that would end the process is ignored.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
};

QStringList folderEntries(const TempProgramFolder &folder)
{
    return QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

} // namespace

class TestPasswordStore : public QObject
{
    Q_OBJECT

private slots:
    void encripta_data();
    void encripta();
    void desencripta_data();
    void desencripta();
    void notHexadecimal_data();
    void notHexadecimal();
    void longPassword();
    void charactersAbove255();

    void readMissingStore();
    void read_data();
    void read();
    void shippedStore();
    void largeStoreHoldsNoPassword_data();
    void largeStoreHoldsNoPassword();
    void writeExactBytes();
    void writeFailures_data();
    void writeFailures();
    void failedWriteKeepsOldStore();
    void writeIsSynced();
    void newStoreIsTheUsersAloneUntilInPlace_data();
    void newStoreIsTheUsersAloneUntilInPlace();
    void failedSyncFailsTheWrite_data();
    void failedSyncFailsTheWrite();
    void rewrittenInPlaceWhereTheFolderIsReadOnly_data();
    void rewrittenInPlaceWhereTheFolderIsReadOnly();
    void rewrittenInPlaceWhereItMayNotBeReplaced();
    void killedChangesLeaveNothingBehind();
};

void TestPasswordStore::encripta_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hex");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("default password") << "PERGAMENODRILO" << kDefaultScrambled;
    QTest::newRow("one letter") << "A" << "A0";
    QTest::newRow("lower case is another character") << "a" << "80";
    QTest::newRow("digits") << "0123456789" << "D1CA60FF02E6D7C4424E";
    QTest::newRow("blank") << " " << "C1";
    QTest::newRow("NUL") << QString(QChar(0)) << "E1";
    QTest::newRow("e acute") << QStringLiteral("\u00e9") << "08";
    QTest::newRow("E acute") << QStringLiteral("\u00c9") << "28";
}

void TestPasswordStore::encripta()
{
    QFETCH(QString, text);
    QFETCH(QString, hex);
    QCOMPARE(TCrypt::Encripta(text), hex);
    QCOMPARE(TCrypt::Desencripta(hex), text);
}

void TestPasswordStore::desencripta_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("lower-case digits") << "b1217c4ea51dc021105a864bc955" << "PERGAMENODRILO";
    QTest::newRow("mixed case") << "b1217C4eA51dc021105A864bC955" << "PERGAMENODRILO";
    QTest::newRow("odd digit ignored") << kDefaultScrambled + "7" << "PERGAMENODRILO";
    QTest::newRow("odd non-hex digit ignored") << kDefaultScrambled + "Z" << "PERGAMENODRILO";
    QTest::newRow("one digit") << "B" << "";
    QTest::newRow("last pair cut") << kDefaultScrambled.left(27) << "PERGAMENODRIL";
}

void TestPasswordStore::desencripta()
{
    QFETCH(QString, hex);
    QFETCH(QString, text);
    QCOMPARE(TCrypt::Desencripta(hex), text);
}

void TestPasswordStore::notHexadecimal_data()
{
    QTest::addColumn<QString>("hex");
    QTest::newRow("first pair") << "G1217C4EA51DC021105A864BC955";
    QTest::newRow("middle pair") << "B1217C4EA51DC0X1105A864BC955";
    QTest::newRow("last pair") << "B1217C4EA51DC021105A864BC9g5";
    QTest::newRow("blank in a pair") << "B1 17C";
    QTest::newRow("sign") << "+1";
    QTest::newRow("full-width digit") << QStringLiteral("B\uff11");
}

void TestPasswordStore::notHexadecimal()
{
    QFETCH(QString, hex);
    QVERIFY_THROWS_EXCEPTION(ConversionError, TCrypt::Desencripta(hex));
}

void TestPasswordStore::longPassword()
{
    QString password;
    for (int i = 0; i < 300; ++i)
        password += QChar(char16_t((i * 37 + 11) % 256));
    const QString hex = TCrypt::Encripta(password);
    QCOMPARE(hex.size(), 600);
    QCOMPARE(hex, hex.toUpper());
    QCOMPARE(TCrypt::Desencripta(hex), password);
}

void TestPasswordStore::charactersAbove255()
{
    // Only the low 8 bits count: U+0141 is stored like "A" (0x41).
    QCOMPARE(TCrypt::Encripta(QStringLiteral("X\u0141Y")), TCrypt::Encripta(QStringLiteral("XAY")));
    QCOMPARE(TCrypt::Desencripta(TCrypt::Encripta(QStringLiteral("\u20acx"))),
             QString(QChar(char16_t(0xAC))) + QLatin1Char('x'));
}

void TestPasswordStore::readMissingStore()
{
    TempProgramFolder folder;
    QCOMPARE(PasswordStore::path(), folder.file(QStringLiteral("unins000.dll")));
    QCOMPARE(PasswordStore::read().value, QString());
    // Reading never creates the store.
    QCOMPARE(QFile::exists(PasswordStore::path()), false);
}

void TestPasswordStore::read_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("value");
    QTest::newRow("CRLF") << QByteArray("[Accesso]\r\nValore=ABCD\r\n") << "ABCD";
    QTest::newRow("LF") << QByteArray("[Accesso]\nValore=ABCD\n") << "ABCD";
    QTest::newRow("no final line end") << QByteArray("[Accesso]\r\nValore=ABCD") << "ABCD";
    QTest::newRow("blanks and case") << QByteArray("  [ accesso ]  \r\n  VALORE  =  ABCD  \r\n") << "ABCD";
    QTest::newRow("after another section")
        << QByteArray("[Altro]\r\nValore=1111\r\n\r\n[Accesso]\r\nValore=ABCD\r\n") << "ABCD";
    QTest::newRow("other keys around")
        << QByteArray("[Accesso]\r\n; nota\r\nChiave=1\r\nValore=AB\r\n[Dopo]\r\nValore=CD\r\n") << "AB";
    QTest::newRow("missing key") << QByteArray("[Accesso]\r\nChiave=ABCD\r\n") << "";
    QTest::newRow("key only in the next section") << QByteArray("[Accesso]\r\n[Dopo]\r\nValore=CD\r\n") << "";
    QTest::newRow("missing section") << QByteArray("[Altro]\r\nValore=ABCD\r\n") << "";
    QTest::newRow("key outside any section") << QByteArray("Valore=ABCD\r\n") << "";
    QTest::newRow("empty value") << QByteArray("[Accesso]\r\nValore=\r\n") << "";
    QTest::newRow("empty file") << QByteArray() << "";
}

void TestPasswordStore::read()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, value);
    TempProgramFolder folder;
    writeBytes(PasswordStore::path(), content);
    QCOMPARE(PasswordStore::read().value, value);
}

void TestPasswordStore::shippedStore()
{
    const QString shipped = QFINDTESTDATA("../../resources/unins000.dll");
    QVERIFY(!shipped.isEmpty());
    TempProgramFolder folder;
    QVERIFY(QFile::copy(shipped, PasswordStore::path()));
    QCOMPARE(PasswordStore::read().value, kDefaultScrambled);
    QCOMPARE(TCrypt::Desencripta(PasswordStore::read().value),
             UpperAscii(TrimText(QStringLiteral(" pergamenodrilo "))));
}

void TestPasswordStore::largeStoreHoldsNoPassword_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("holdsPassword");
    QTest::newRow("64 KiB") << qint64(64 * 1024) << true;
    QTest::newRow("a byte more") << qint64(64 * 1024 + 1) << false;
    QTest::newRow("3 GiB, sparse") << qint64(3) * 1024 * 1024 * 1024 << false;
    QTest::newRow("400 GB, sparse") << qint64(400) * 1000 * 1000 * 1000 << false;
}

// Anyone who can write the folder can make the store any size without the
// disk room for it: a store is a few lines, and a file too large for one
// holds no password; reading it never takes more memory than a store needs.
void TestPasswordStore::largeStoreHoldsNoPassword()
{
    QFETCH(qint64, size);
    QFETCH(bool, holdsPassword);
    TempProgramFolder folder;
    writeBytes(PasswordStore::path(), "[Accesso]\r\nValore=" + kDefaultScrambled.toLatin1() + "\r\n;");
    QFile store(PasswordStore::path());
    if (!store.resize(size))
        QSKIP(qPrintable(QStringLiteral("no file of %1 bytes here: %2").arg(size).arg(store.errorString())));
    const int outcome = runWithMemoryCapped(256 * 1024 * 1024, [] {
        const QString value = PasswordStore::read().value;
        return value.isEmpty() ? 0 : value == kDefaultScrambled ? 1 : 2;
    });
    QCOMPARE(outcome, holdsPassword ? 1 : 0);
}

void TestPasswordStore::writeExactBytes()
{
    TempProgramFolder folder;
    writeBytes(PasswordStore::path(), "[Vecchio]\nChiave=1\n[Accesso]\nValore=00\nAltro=2\n");
    const QString value = TCrypt::Encripta(QStringLiteral("NUOVA"));
    PasswordStore::writeValue(value);
    QCOMPARE(readBytes(PasswordStore::path()), QByteArray("[Accesso]\r\nValore=") + value.toLatin1() + "\r\n");
    QCOMPARE(PasswordStore::read().value, value);
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("unins000.dll")});
}

void TestPasswordStore::writeFailures_data()
{
    QTest::addColumn<bool>("storeIsFolder");
    QTest::newRow("store name taken by a folder") << true;
    QTest::newRow("program folder is a file") << false;
}

void TestPasswordStore::writeFailures()
{
    QFETCH(bool, storeIsFolder);
    TempProgramFolder folder;
    if (storeIsFolder) {
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("unins000.dll")));
    } else {
        writeBytes(folder.file(QStringLiteral("plain")), "x");
        ProgramFolder::setOverride(folder.file(QStringLiteral("plain")));
    }
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, PasswordStore::writeValue(kDefaultScrambled));
    ProgramFolder::setOverride(folder.path());
    const QStringList expected = storeIsFolder ? QStringList{QStringLiteral("unins000.dll")}
                                               : QStringList{QStringLiteral("plain")};
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             expected);
    QCOMPARE(readBytes(folder.file(QStringLiteral("plain"))), storeIsFolder ? QByteArray("<missing>") : QByteArray("x"));
}

void TestPasswordStore::failedWriteKeepsOldStore()
{
    TempProgramFolder folder;
    const QByteArray old("[Accesso]\r\nValore=" + kDefaultScrambled.toLatin1() + "\r\n");
    writeBytes(PasswordStore::path(), old);
    bool failed = false;
    {
        // Room for a few bytes of the new store, not for all of it; the test
        // log is written only after the limit is lifted again.
        FileSizeLimit limit(16);
        try {
            PasswordStore::writeValue(TCrypt::Encripta(QStringLiteral("NUOVAPASSWORD")));
        } catch (const std::runtime_error &) {
            failed = true;
        }
    }
    QCOMPARE(failed, true);
    QCOMPARE(readBytes(PasswordStore::path()), old);
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("unins000.dll")});
}

// The new store reaches the disk before it replaces the old one, and the
// replacement itself reaches the disk before the change is reported.
void TestPasswordStore::writeIsSynced()
{
    TempProgramFolder folder;
    FakeDiskSync sync;
    const QString value = TCrypt::Encripta(QStringLiteral("NUOVA"));
    PasswordStore::writeValue(value);
    // The new store, its permissions once in place (the user's defaults,
    // where no store stood), the folder.
    QCOMPARE(sync.calls.load(), 3);
    QCOMPARE(PasswordStore::read().value, value);
}

void TestPasswordStore::newStoreIsTheUsersAloneUntilInPlace_data()
{
    QTest::addColumn<bool>("namedFromTheStart");
    QTest::newRow("new store without a name") << false;
    // As on a file system that makes no file without a name.
    QTest::newRow("new store named from the start") << true;
}

// A shared folder's store may be the group's to write (0664, made under the
// umask 002): the new store is the user's alone while it is written and
// synced, and takes the old store's permissions only once in its place. A
// member of the group who could open it before would keep it open and write
// her own password into it once it is the store.
void TestPasswordStore::newStoreIsTheUsersAloneUntilInPlace()
{
    QFETCH(bool, namedFromTheStart);
    TempProgramFolder folder;
    const QByteArray store = QFile::encodeName(PasswordStore::path());
    writeBytes(PasswordStore::path(), "[Accesso]\r\nValore=" + kDefaultScrambled.toLatin1() + "\r\n");
    QCOMPARE(::chmod(store.constData(), 0664), 0);
    const mode_t mask = ::umask(002);
    ReplacingFile::setNamedFromTheStart(namedFromTheStart);
    // The permissions of every file synced, in order: the new store's first.
    QList<mode_t> synced;
    DiskSync::setHook([&](int fd) {
        struct stat st;
        if (::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode))
            synced.append(st.st_mode & 07777);
        return 0;
    });
    const QString value = TCrypt::Encripta(QStringLiteral("NUOVA"));
    PasswordStore::writeValue(value);
    DiskSync::setHook({});
    ReplacingFile::setNamedFromTheStart(false);
    ::umask(mask);
    QVERIFY(!synced.isEmpty());
    QCOMPARE(int(synced.first() & 077), 0);
    struct stat st;
    QCOMPARE(::stat(store.constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), 0664);
    QCOMPARE(PasswordStore::read().value, value);
}

void TestPasswordStore::failedSyncFailsTheWrite_data()
{
    QTest::addColumn<int>("failFrom");
    QTest::addColumn<int>("failTo");
    QTest::addColumn<bool>("done");
    QTest::addColumn<int>("syncs");
    // Before the rename a failure leaves the old store untouched; from the
    // rename on the new password is in effect, so the change is done even
    // where the store's permissions, given once it is in place, or the
    // folder will not sync, each after one more try.
    QTest::newRow("the new store") << 1 << 0 << false << 1;
    QTest::newRow("its permissions, once") << 2 << 2 << true << 4;
    QTest::newRow("the folder, once") << 3 << 3 << true << 4;
    QTest::newRow("everything after the move, every time") << 2 << 0 << true << 5;
}

void TestPasswordStore::failedSyncFailsTheWrite()
{
    QFETCH(int, failFrom);
    QFETCH(int, failTo);
    QFETCH(bool, done);
    QFETCH(int, syncs);
    TempProgramFolder folder;
    const QByteArray old("[Accesso]\r\nValore=" + kDefaultScrambled.toLatin1() + "\r\n");
    writeBytes(PasswordStore::path(), old);
    FakeDiskSync sync;
    sync.failFrom = failFrom;
    sync.failTo = failTo;
    const QString value = TCrypt::Encripta(QStringLiteral("NUOVA"));
    bool reportedDone = true;
    try {
        PasswordStore::writeValue(value);
    } catch (const std::runtime_error &) {
        reportedDone = false;
    }
    QCOMPARE(reportedDone, done);
    QCOMPARE(sync.calls.load(), syncs);
    QCOMPARE(readBytes(PasswordStore::path()), done ? QByteArray("[Accesso]\r\nValore=" + value.toLatin1() + "\r\n") : old);
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("unins000.dll")});
}

void TestPasswordStore::rewrittenInPlaceWhereTheFolderIsReadOnly_data()
{
    QTest::addColumn<bool>("closeFails");
    // A close that reports an error after a good sync (a network folder's
    // late write-back) leaves the new password on the disk and in effect:
    // the change is done, or the user is locked out by the message.
    QTest::newRow("close succeeds") << false;
    QTest::newRow("close fails after the sync") << true;
}

// An office may keep the program folder read-only and the store writable:
// no file can be made beside the store, so it is rewritten where it stands.
void TestPasswordStore::rewrittenInPlaceWhereTheFolderIsReadOnly()
{
    QFETCH(bool, closeFails);
    const QString unavailable = permissionTestsUnavailable();
    if (!unavailable.isEmpty())
        QSKIP(qPrintable(unavailable));
    TempProgramFolder folder;
    const QString store = PasswordStore::path();
    writeBytes(store, "[Accesso]\r\nValore=" + kDefaultScrambled.toLatin1() + "\r\n; a longer old store\r\n");
    QVERIFY(QFile::setPermissions(store, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther
                                             | QFile::WriteOther));
    QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther
                                                     | QFile::ExeOther));
    QDir up(folder.path());
    while (up.cdUp() && up.path() != QDir::rootPath() && up.path() != QDir::tempPath())
        openToOthers(up.path());

    const QString value = TCrypt::Encripta(QStringLiteral("NUOVA"));
    // Syncs times 10 plus closes that failed; 100: a file could be created,
    // 101: the change was reported as failed.
    const int outcome = runWithoutPrivileges([&] {
        QFile probe(folder.file(QStringLiteral("probe")));
        if (probe.open(QIODevice::WriteOnly))
            return 100;
        FakeDiskSync sync;
        std::optional<FailingClose> closing;
        if (closeFails)
            closing.emplace();
        try {
            PasswordStore::writeValue(value);
        } catch (const std::runtime_error &) {
            return 101;
        }
        return sync.calls.load() * 10 + (closing ? closing->calls.load() : 0);
    });
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(outcome, closeFails ? 11 : 10);
    QCOMPARE(readBytes(store), QByteArray("[Accesso]\r\nValore=") + value.toLatin1() + "\r\n");
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("unins000.dll")});
}

// A program folder shared as a sticky one (like /tmp) lets the user make a
// new store but not move it over a store of another user's, which she may
// still write: the store is rewritten where it stands, and stays its owner's.
void TestPasswordStore::rewrittenInPlaceWhereItMayNotBeReplaced()
{
    const QString unavailable = permissionTestsUnavailable();
    if (!unavailable.isEmpty())
        QSKIP(qPrintable(unavailable));
    TempProgramFolder folder;
    const QString store = PasswordStore::path();
    writeBytes(store, "[Accesso]\r\nValore=" + kDefaultScrambled.toLatin1() + "\r\n");
    QCOMPARE(::chmod(QFile::encodeName(store).constData(), 0666), 0);
    QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), 01777), 0);
    QDir up(folder.path());
    while (up.cdUp() && up.path() != QDir::rootPath() && up.path() != QDir::tempPath())
        openToOthers(up.path());
    struct stat before;
    QCOMPARE(::stat(QFile::encodeName(store).constData(), &before), 0);

    const QString value = TCrypt::Encripta(QStringLiteral("NUOVA"));
    // 0: done; 1: reported as failed.
    const int outcome = runWithoutPrivileges([&] {
        try {
            PasswordStore::writeValue(value);
        } catch (const std::runtime_error &) {
            return 1;
        }
        return 0;
    });
    QCOMPARE(outcome, 0);
    QCOMPARE(readBytes(store), QByteArray("[Accesso]\r\nValore=") + value.toLatin1() + "\r\n");
    struct stat after;
    QCOMPARE(::stat(QFile::encodeName(store).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(folderEntries(folder), QStringList{QStringLiteral("unins000.dll")});
}

// A change killed half-way leaves the previous password in effect, and what it
// left behind goes with the first change that the program (this run, or a
// later one) makes in the folder; a change still going on keeps its
// new file, and no file of any other name is touched, however like the
// program's own it looks.
void TestPasswordStore::killedChangesLeaveNothingBehind()
{
    TempProgramFolder folder;
    const QByteArray old("[Accesso]\r\nValore=" + kDefaultScrambled.toLatin1() + "\r\n");
    writeBytes(PasswordStore::path(), old);
    const QStringList others = {
        QStringLiteral("unins000.dll.bak"),
        QStringLiteral("unins000.dll.1ab2c3"),
        QStringLiteral(".unins000.dll.bak"),
        QStringLiteral(".unins000.dll.0123456789abcdef"),
        QStringLiteral(".unins000.dll.123.0123456789abcdeg"),
        QStringLiteral(".unins000.dll.123.0123456789ABCDEF"),
        QStringLiteral(".unins000.dll.123.0123456789abcdef0"),
        QStringLiteral(".unins000.dll.123.0123456789abcde"),
        QStringLiteral(".unins000.dll..0123456789abcdef"),
        QStringLiteral(".unins000.dll.12345678901.0123456789abcdef"),
        QStringLiteral("..unins000.dll.123.0123456789abcdef"),
        QStringLiteral(".Progetti.xls.123.0123456789abcdef"),
        QStringLiteral(".Unins000.dll.123.0123456789abcdef"),
    };
    for (const QString &name : others)
        writeBytes(folder.file(name), name.toUtf8());
    // Names of the program's own kind that are no file it made: a link, and
    // a second name of a file of the user's.
    writeBytes(folder.file(QStringLiteral("ricevuta.txt")), "ricevuta");
    QCOMPARE(::symlink("ricevuta.txt", QFile::encodeName(folder.file(QStringLiteral(".unins000.dll.1.0123456789abcdef"))).constData()), 0);
    QCOMPARE(::link(QFile::encodeName(folder.file(QStringLiteral("ricevuta.txt"))).constData(),
                    QFile::encodeName(folder.file(QStringLiteral(".unins000.dll.2.0123456789abcdef"))).constData()),
             0);
    const QStringList before = folderEntries(folder);

    // Each change is killed once its new store is written, before it takes
    // the store's name.
    // Its new file has a name from the start, as on a file system that
    // makes none without: a new file without a name leaves nothing.
    const auto change = [](const StoppedChild::Stop &stop) {
        ReplacingFile::setNamedFromTheStart(true);
        DiskSync::setHook([&](int) {
            stop();
            return 0;
        });
        PasswordStore::writeValue(TCrypt::Encripta(QStringLiteral("UCCISA")));
    };
    {
        std::vector<std::unique_ptr<StoppedChild>> killed;
        for (int kill = 0; kill < 3; ++kill) {
            killed.push_back(std::make_unique<StoppedChild>(change));
            QVERIFY(killed.back()->stopped());
        }
    }
    QCOMPARE(folderEntries(folder).size(), before.size() + 3);
    QCOMPARE(readBytes(PasswordStore::path()), old);

    StoppedChild going(change);
    QVERIFY(going.stopped());
    const QString value = TCrypt::Encripta(QStringLiteral("NUOVA"));
    PasswordStore::writeValue(value);
    QCOMPARE(PasswordStore::read().value, value);
    ReplacingFile::waitForLooksAtLeftBehind();
    QCOMPARE(folderEntries(folder).size(), before.size() + 1);
    going.kill();
    // The program run again.
    QCOMPARE(runInAnotherProcess([&] {
                 PasswordStore::writeValue(value);
                 return 0;
             }),
             0);
    QCOMPARE(folderEntries(folder), before);
    for (const QString &name : others)
        QCOMPARE(readBytes(folder.file(name)), name.toUtf8());
    QCOMPARE(readBytes(folder.file(QStringLiteral(".unins000.dll.2.0123456789abcdef"))), QByteArray("ricevuta"));
    QCOMPARE(readBytes(folder.file(QStringLiteral(".unins000.dll.1.0123456789abcdef"))), QByteArray("ricevuta"));
}

QTEST_GUILESS_MAIN(TestPasswordStore)
#include "tst_passwordstore.moc"
