// Symbolic links in the shared program folder under the names the program
// writes. One planted by someone else is never written through: an archive or
// the password store behind it is refused, an export document replaces it.
// One of the user's own, or of the folder's owner, is followed as always to
// an archive or the store; a document replaces any link.

#include "common/CodePage.h"
#include "common/DocumentFile.h"
#include "common/PasswordStore.h"
#include "common/ProjectRecord.h"
#include "common/ProjectSheet.h"
#include "common/RecordFile.h"
#include "common/SpreadsheetExportDocument.h"
#include "common/WorkerRecord.h"
#include "support/CoreFakes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const uid_t kSomeoneElse = 65534;

enum class Kind { Archive, Store, Spreadsheet, Sheet };

} // namespace

Q_DECLARE_METATYPE(Kind)

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool isLink(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool isPipe(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// What `run` gives, or nothing when it is still waiting after a few seconds
// (a pipe's open holding it): the pipe is then opened from the other side,
// and emptied, and closed, so that the call ends and the test can fail.
template <typename F>
std::optional<std::invoke_result_t<F>> unlessHeld(const QString &pipe, F run)
{
    using namespace std::chrono_literals;
    auto result = std::async(std::launch::async, run);
    if (result.wait_for(10s) == std::future_status::ready)
        return result.get();
    int other = ::open(QFile::encodeName(pipe).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    char sink[4096];
    for (int round = 0; result.wait_for(20ms) != std::future_status::ready; ++round) {
        while (other >= 0 && ::read(other, sink, sizeof sink) > 0) {
        }
        // A reader waits for the end of what is written: closing gives it.
        if (round == 50 && other >= 0) {
            ::close(other);
            other = -1;
        }
    }
    if (other >= 0)
        ::close(other);
    return std::nullopt;
}

// Makes `link` a symbolic link to `target` owned by `owner`; empty, or why not.
QString makeLink(const QString &target, const QString &link, uid_t owner)
{
    const QByteArray native = QFile::encodeName(link);
    if (::symlink(QFile::encodeName(target).constData(), native.constData()) != 0)
        return QStringLiteral("cannot make a symbolic link: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    if (owner != ::geteuid() && ::lchown(native.constData(), owner, gid_t(-1)) != 0)
        return QStringLiteral("cannot give a link to another user here (lchown: %1)")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    return QString();
}

const QString kStoreValue = QStringLiteral("7A7B");

// What the program does with the file of that kind: one save into the
// archive, a password change, an export. True when it reported success.
bool writeTo(Kind kind, const QString &path, int recordSize)
{
    try {
        switch (kind) {
        case Kind::Archive: {
            const QByteArray record(recordSize, 'r');
            RecordFile(path, recordSize).append(record.constData());
            break;
        }
        case Kind::Store:
            PasswordStore::writeValue(kStoreValue);
            break;
        case Kind::Spreadsheet: {
            const QString name = QStringLiteral("Rossi");
            WriteSpreadsheetExportDocument(path, QStringLiteral("Foglio"), {{QStringLiteral("Nome"), 100}}, 1,
                                           [&](int, int) -> const QString & { return name; });
            break;
        }
        case Kind::Sheet:
            ProjectSheet::Write(path, QStringList(ProjectSheet::FieldCount, QStringLiteral("x")));
            break;
        }
    } catch (const ArchiveError &) {
        return false;
    } catch (const DocumentError &) {
        return false;
    } catch (const std::runtime_error &) {
        return false;
    }
    return true;
}

// The written file as the program left it: its first bytes tell its kind.
bool looksWritten(Kind kind, const QByteArray &bytes, int recordSize)
{
    switch (kind) {
    case Kind::Archive: return bytes == QByteArray(recordSize, 'r');
    case Kind::Store: return PasswordStore::parseValue(bytes) == kStoreValue;
    case Kind::Spreadsheet: return bytes.startsWith("<html") && bytes.contains("Rossi");
    case Kind::Sheet: return bytes.startsWith("{\\rtf1");
    }
    return false;
}

} // namespace

class TestPlantedLinks : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder;
    QTemporaryDir elsewhere;

    QString outside(const QString &name) const { return elsewhere.filePath(name); }
    QStringList folderEntries() const
    {
        return QDir(folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

private slots:
    void init()
    {
        QVERIFY(elsewhere.isValid());
        folder = std::make_unique<TempProgramFolder>();
    }
    void cleanup()
    {
        folder.reset();
        for (const QString &name : QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(outside(name));
    }

    void aLinkOfSomeoneElseIsNotWrittenThrough_data();
    void aLinkOfSomeoneElseIsNotWrittenThrough();
    void aDanglingLinkOfSomeoneElseCreatesNothing_data();
    void aDanglingLinkOfSomeoneElseCreatesNothing();
    void aLinkOfTheUserOrOfTheFolderOwnerIsFollowed_data();
    void aLinkOfTheUserOrOfTheFolderOwnerIsFollowed();
    void aDocumentReplacesTheLinkOfTheFolderOwner_data();
    void aDocumentReplacesTheLinkOfTheFolderOwner();
    void aPipeUnderTheNameHoldsNothing_data();
    void aPipeUnderTheNameHoldsNothing();
};

static void addNames()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("recordSize");
    QTest::newRow("project archive") << QStringLiteral("2014.prg") << Kind::Archive << int(ProjectRecord::Size);
    QTest::newRow("worker archive") << QStringLiteral("Dipendenti.pro") << Kind::Archive << int(WorkerRecord::Size);
    QTest::newRow("password store") << QStringLiteral("unins000.dll") << Kind::Store << 0;
    QTest::newRow("project export") << QStringLiteral("Progetti.xls") << Kind::Spreadsheet << 0;
    QTest::newRow("worker export") << QStringLiteral("Personale_Interno.xls") << Kind::Spreadsheet << 0;
    QTest::newRow("project sheet") << QStringLiteral("Scheda_Progetto.rtf") << Kind::Sheet << 0;
}

void TestPlantedLinks::aLinkOfSomeoneElseIsNotWrittenThrough_data() { addNames(); }

void TestPlantedLinks::aLinkOfSomeoneElseIsNotWrittenThrough()
{
    QFETCH(QString, name);
    QFETCH(Kind, kind);
    QFETCH(int, recordSize);
    // A file of the user's somewhere else, long enough that a record past
    // its beginning would land inside it.
    QByteArray important(5000, '\0');
    for (int i = 0; i < important.size(); ++i)
        important[i] = char('a' + i % 26);
    const QString target = outside(QStringLiteral("importante"));
    QVERIFY(writeFile(target, important));
    const QString link = folder->file(name);
    const QString why = makeLink(target, link, kSomeoneElse);
    if (!why.isEmpty())
        QSKIP(qPrintable(why));

    const bool done = writeTo(kind, link, recordSize);
    QCOMPARE(readFile(target), important);
    if (kind == Kind::Archive || kind == Kind::Store) {
        // Refused, as a name that is no regular file is; nothing written.
        QVERIFY(!done);
        QVERIFY(isLink(link));
        QCOMPARE(folderEntries(), QStringList{name});
        if (kind == Kind::Store)
            QCOMPARE(PasswordStore::readValue(), QString());
    } else {
        // The document is made anew in the folder, in place of the link.
        QVERIFY(done);
        QVERIFY(!isLink(link));
        QVERIFY(looksWritten(kind, readFile(link), recordSize));
    }
}

void TestPlantedLinks::aDanglingLinkOfSomeoneElseCreatesNothing_data() { addNames(); }

void TestPlantedLinks::aDanglingLinkOfSomeoneElseCreatesNothing()
{
    QFETCH(QString, name);
    QFETCH(Kind, kind);
    QFETCH(int, recordSize);
    const QString target = outside(QStringLiteral("nuovo"));
    const QString link = folder->file(name);
    const QString why = makeLink(target, link, kSomeoneElse);
    if (!why.isEmpty())
        QSKIP(qPrintable(why));

    const bool done = writeTo(kind, link, recordSize);
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    QCOMPARE(done, kind != Kind::Archive && kind != Kind::Store);
    QCOMPARE(isLink(link), !done);
}

void TestPlantedLinks::aLinkOfTheUserOrOfTheFolderOwnerIsFollowed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("recordSize");
    QTest::addColumn<bool>("folderOwner");
    const struct
    {
        const char *name;
        Kind kind;
        int recordSize;
    } names[] = {
        {"2014.prg", Kind::Archive, int(ProjectRecord::Size)},
        {"Dipendenti.pro", Kind::Archive, int(WorkerRecord::Size)},
        {"unins000.dll", Kind::Store, 0},
    };
    for (const auto &n : names) {
        QTest::addRow("%s, the user's", n.name) << QString::fromLatin1(n.name) << n.kind << n.recordSize << false;
        QTest::addRow("%s, the folder owner's", n.name)
            << QString::fromLatin1(n.name) << n.kind << n.recordSize << true;
    }
}

// The administrator who moved a file to another disk, or the user, made the
// link: it leads where it always did.
void TestPlantedLinks::aLinkOfTheUserOrOfTheFolderOwnerIsFollowed()
{
    QFETCH(QString, name);
    QFETCH(Kind, kind);
    QFETCH(int, recordSize);
    QFETCH(bool, folderOwner);
    const QString target = outside(QStringLiteral("spostato"));
    // The store is only ever read through a link of its own: a change puts
    // a new store in place of the link, as it puts one in place of a file.
    if (kind == Kind::Store)
        QVERIFY(writeFile(target, "[Accesso]\r\nValore=" + kStoreValue.toLatin1() + "\r\n"));
    const QString link = folder->file(name);
    const QByteArray folderNative = QFile::encodeName(folder->path());
    if (folderOwner && ::chown(folderNative.constData(), kSomeoneElse, gid_t(-1)) != 0)
        QSKIP(qPrintable(QStringLiteral("cannot give the folder to another user here (chown: %1)")
                             .arg(QString::fromLocal8Bit(std::strerror(errno)))));
    const QString why = makeLink(target, link, folderOwner ? kSomeoneElse : ::geteuid());
    if (!why.isEmpty())
        QSKIP(qPrintable(why));

    if (kind == Kind::Store) {
        QCOMPARE(PasswordStore::readValue(), kStoreValue);
    } else {
        QVERIFY(writeTo(kind, link, recordSize));
        QVERIFY(isLink(link));
        QVERIFY(looksWritten(kind, readFile(target), recordSize));
    }
    if (folderOwner)
        QCOMPARE(::chown(folderNative.constData(), ::geteuid(), gid_t(-1)), 0);
}

void TestPlantedLinks::aDocumentReplacesTheLinkOfTheFolderOwner_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Kind>("kind");
    QTest::newRow("project export") << QStringLiteral("Progetti.xls") << Kind::Spreadsheet;
    QTest::newRow("worker export") << QStringLiteral("Personale_Interno.xls") << Kind::Spreadsheet;
    QTest::newRow("project sheet") << QStringLiteral("Scheda_Progetto.rtf") << Kind::Sheet;
}

// Whoever owns the folder may put a link under a document's name to a file
// of the user's that the document must not become (a list of keys that let
// someone in): the document takes the link's place.
void TestPlantedLinks::aDocumentReplacesTheLinkOfTheFolderOwner()
{
    QFETCH(QString, name);
    QFETCH(Kind, kind);
    const QByteArray keys = "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIOkDXWaHl2z1 utente@ufficio\n";
    const QString target = outside(QStringLiteral("authorized_keys"));
    QVERIFY(writeFile(target, keys));
    const QByteArray folderNative = QFile::encodeName(folder->path());
    if (::chown(folderNative.constData(), kSomeoneElse, gid_t(-1)) != 0)
        QSKIP(qPrintable(QStringLiteral("cannot give the folder to another user here (chown: %1)")
                             .arg(QString::fromLocal8Bit(std::strerror(errno)))));
    const QString link = folder->file(name);
    const QString why = makeLink(target, link, kSomeoneElse);
    if (!why.isEmpty())
        QSKIP(qPrintable(why));

    QVERIFY(writeTo(kind, link, 0));
    QCOMPARE(::chown(folderNative.constData(), ::geteuid(), gid_t(-1)), 0);
    QCOMPARE(readFile(target), keys);
    QVERIFY(!isLink(link));
    QVERIFY(looksWritten(kind, readFile(link), 0));
    QCOMPARE(folderEntries(), QStringList{name});
}

void TestPlantedLinks::aPipeUnderTheNameHoldsNothing_data() { addNames(); }

// Anyone who can write the folder can make a pipe under a name the program
// opens; nobody need ever open its other end.
void TestPlantedLinks::aPipeUnderTheNameHoldsNothing()
{
    QFETCH(QString, name);
    QFETCH(Kind, kind);
    QFETCH(int, recordSize);
    const QString pipe = folder->file(name);
    if (::mkfifo(QFile::encodeName(pipe).constData(), 0666) != 0)
        QSKIP(qPrintable(QStringLiteral("cannot make a pipe here (mkfifo: %1)")
                             .arg(QString::fromLocal8Bit(std::strerror(errno)))));

    if (kind == Kind::Store) {
        // Read as no store at all.
        const auto read = unlessHeld(pipe, [] { return PasswordStore::readValue(); });
        QVERIFY2(read, "reading the password store waited on the pipe");
        QCOMPARE(*read, QString());
    }
    const auto done = unlessHeld(pipe, [&] { return writeTo(kind, pipe, recordSize); });
    QVERIFY2(done, "the program waited on the pipe");
    if (kind == Kind::Archive) {
        // Refused, as a name that is no regular file is.
        QVERIFY(!*done);
        QVERIFY(isPipe(pipe));
    } else {
        // A new password store or document takes the pipe's place.
        QVERIFY(*done);
        QVERIFY(!isPipe(pipe));
        QVERIFY(looksWritten(kind, readFile(pipe), recordSize));
    }
}

QTEST_GUILESS_MAIN(TestPlantedLinks)
#include "tst_plantedlinks.moc"
