// Symbolic links in the shared program folder under the names the program
// writes. One planted by someone else (the folder's owner included), or met
// further on the way, is never written through: an archive or the password
// store behind it is refused, an export document replaces it. One of the
// user's own, or of root, is followed as always to an archive or the store,
// and judged as it is followed: swapping links under the name while the
// program saves lets no record into another file. An archive or store with a
// second name (a hard link) is refused too; a document replaces any link.
// A document's new file is nobody else's to open, and where the folder lets
// the user make or replace no file, the document is written in place.

#include "common/CodePage.h"
#include "common/DocumentFile.h"
#include "common/FolderLinks.h"
#include "common/PasswordStore.h"
#include "common/ProjectRecord.h"
#include "common/ProjectSheet.h"
#include "common/RecordFile.h"
#include "common/ReplacingFile.h"
#include "common/SpreadsheetExportDocument.h"
#include "common/WorkerRecord.h"
#include "support/CoreFakes.h"

#include "support/Faults.h"
#include "support/OfficeUsers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <grp.h>
#include <optional>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

QByteArray storeText(const char *value) { return QByteArray("[Accesso]\r\nValore=") + value + "\r\n"; }

// A file of the user's somewhere else, long enough that a record past its
// beginning would land inside it.
QByteArray importantBytes()
{
    QByteArray important(5000, '\0');
    for (int i = 0; i < important.size(); ++i)
        important[i] = char('a' + i % 26);
    return important;
}

// Gives `folder` to `owner`; empty, or why not.
QString giveFolder(const QString &folder, uid_t owner)
{
    if (::chown(QFile::encodeName(folder).constData(), owner, gid_t(-1)) != 0)
        return QStringLiteral("cannot give the folder to another user here (chown: %1)")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    return QString();
}

struct Name
{
    const char *row;
    const char *name;
    Kind kind;
    int recordSize;
};

const QList<Name> &names()
{
    static const QList<Name> table = {
        {"project archive", "2014.prg", Kind::Archive, int(ProjectRecord::Size)},
        {"worker archive", "Dipendenti.pro", Kind::Archive, int(WorkerRecord::Size)},
        {"password store", "unins000.dll", Kind::Store, 0},
        {"project export", "Progetti.xls", Kind::Spreadsheet, 0},
        {"worker export", "Personale_Interno.xls", Kind::Spreadsheet, 0},
        {"project sheet", "Scheda_Progetto.rtf", Kind::Sheet, 0},
    };
    return table;
}

// What the program does with the file of that kind: one save into the
// archive, a password change, an export. True when it reported success;
// `refused` then says what refused the file, if anything did.
bool writeTo(Kind kind, const QString &path, int recordSize, FolderLinks::Refusal *refused = nullptr)
{
    FolderLinks::Refusal ignored;
    if (!refused)
        refused = &ignored;
    *refused = FolderLinks::Refusal::None;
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
    } catch (const ArchiveError &e) {
        *refused = e.refused();
        return false;
    } catch (const PasswordStore::Refused &e) {
        *refused = e.refused();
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
    QStringList outsideEntries() const
    {
        return QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }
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
        QDir(elsewhere.path()).removeRecursively();
        QDir().mkpath(elsewhere.path());
    }

    void aLinkOfSomeoneElseIsNotWrittenThrough_data();
    void aLinkOfSomeoneElseIsNotWrittenThrough();
    void aDanglingLinkOfSomeoneElseCreatesNothing_data();
    void aDanglingLinkOfSomeoneElseCreatesNothing();
    void aLinkOfTheUserOrOfRootIsFollowed_data();
    void aLinkOfTheUserOrOfRootIsFollowed();
    void aDocumentReplacesTheLinkOfTheFolderOwner_data();
    void aDocumentReplacesTheLinkOfTheFolderOwner();
    void everyLinkOfAChainIsJudged_data();
    void everyLinkOfAChainIsJudged();
    void aSwappedLinkIsNeverWrittenThrough_data();
    void aSwappedLinkIsNeverWrittenThrough();
    void aFileWithASecondNameIsRefused_data();
    void aFileWithASecondNameIsRefused();
    void aPipeUnderTheNameHoldsNothing_data();
    void aPipeUnderTheNameHoldsNothing();
    void nobodyElseOpensANewDocument_data();
    void nobodyElseOpensANewDocument();
    void aDocumentKeepsItsPermissions_data();
    void aDocumentKeepsItsPermissions();
    void aLockedDownFolderIsWrittenInPlace_data();
    void aLockedDownFolderIsWrittenInPlace();
};

static void addNames()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("recordSize");
    for (const Name &n : names())
        QTest::newRow(n.row) << QString::fromLatin1(n.name) << n.kind << n.recordSize;
}

void TestPlantedLinks::aLinkOfSomeoneElseIsNotWrittenThrough_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("recordSize");
    QTest::addColumn<bool>("folderOfTheLinksOwner");
    for (const Name &n : names()) {
        QTest::addRow("%s", n.row) << QString::fromLatin1(n.name) << n.kind << n.recordSize << false;
        // She owns every name in her folder; that makes her links no more
        // the user's. (A document replaces any link: see below.)
        if (n.kind == Kind::Archive || n.kind == Kind::Store)
            QTest::addRow("%s, in a folder of the link's owner", n.row)
                << QString::fromLatin1(n.name) << n.kind << n.recordSize << true;
    }
}

void TestPlantedLinks::aLinkOfSomeoneElseIsNotWrittenThrough()
{
    QFETCH(QString, name);
    QFETCH(Kind, kind);
    QFETCH(int, recordSize);
    QFETCH(bool, folderOfTheLinksOwner);
    const QByteArray important = importantBytes();
    const QString target = outside(QStringLiteral("importante"));
    QVERIFY(writeFile(target, important));
    const QString link = folder->file(name);
    if (folderOfTheLinksOwner) {
        const QString why = giveFolder(folder->path(), kSomeoneElse);
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
    }
    const QString why = makeLink(target, link, kSomeoneElse);
    if (!why.isEmpty())
        QSKIP(qPrintable(why));

    FolderLinks::Refusal refused;
    const bool done = writeTo(kind, link, recordSize, &refused);
    QCOMPARE(readFile(target), important);
    if (kind == Kind::Archive || kind == Kind::Store) {
        // Refused for the link; nothing written.
        QVERIFY(!done);
        QCOMPARE(refused, FolderLinks::Refusal::ForeignLink);
        QVERIFY(isLink(link));
        QCOMPARE(folderEntries(), QStringList{name});
        if (kind == Kind::Store) {
            const PasswordStore::Reading reading = PasswordStore::read();
            QCOMPARE(reading.value, QString());
            QCOMPARE(reading.refused, FolderLinks::Refusal::ForeignLink);
        }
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

void TestPlantedLinks::aLinkOfTheUserOrOfRootIsFollowed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("recordSize");
    QTest::addColumn<bool>("asAnotherUser");
    for (const Name &n : names()) {
        if (n.kind != Kind::Archive && n.kind != Kind::Store)
            continue;
        QTest::addRow("%s, the user's", n.name) << QString::fromLatin1(n.name) << n.kind << n.recordSize << false;
        QTest::addRow("%s, root's, for another user", n.name)
            << QString::fromLatin1(n.name) << n.kind << n.recordSize << true;
    }
}

// The administrator who moved a file to another disk (root), or the user,
// made the link: it leads where it always did, and stays. A password change
// puts the new store where the link leads.
void TestPlantedLinks::aLinkOfTheUserOrOfRootIsFollowed()
{
    QFETCH(QString, name);
    QFETCH(Kind, kind);
    QFETCH(int, recordSize);
    QFETCH(bool, asAnotherUser);
    const QString target = outside(QStringLiteral("spostato"));
    // The store moved there holds a password, which a change replaces.
    const QByteArray before = kind == Kind::Store ? storeText("1A2B") : QByteArray();
    if (kind == Kind::Store)
        QVERIFY(writeFile(target, before));
    const QString link = folder->file(name);
    if (asAnotherUser) {
        // Root's link, followed by the program of an ordinary user.
        const QString unavailable = permissionTestsUnavailable();
        if (!unavailable.isEmpty())
            QSKIP(qPrintable(unavailable));
        if (::geteuid() != 0)
            QSKIP("only root can give a link to root");
        QVERIFY(writeFile(target, before));
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0666), 0);
        // The program folder is shared, and so is the folder of the moved
        // file: the user may make files in both.
        QCOMPARE(::chmod(QFile::encodeName(folder->path()).constData(), 0777), 0);
        QCOMPARE(::chmod(QFile::encodeName(elsewhere.path()).constData(), 0777), 0);
    }
    const QString why = makeLink(target, link, ::geteuid());
    if (!why.isEmpty())
        QSKIP(qPrintable(why));

    // 0: the store read through the link, and the file written through it.
    const auto readAndWrite = [&] {
        if (kind == Kind::Store && PasswordStore::read().value != QLatin1String("1A2B"))
            return 1;
        return writeTo(kind, link, recordSize) ? 0 : 2;
    };
    QCOMPARE(asAnotherUser ? runWithoutPrivileges(readAndWrite) : readAndWrite(), 0);
    QVERIFY(isLink(link));
    QVERIFY(looksWritten(kind, readFile(target), recordSize));
    QCOMPARE(folderEntries(), QStringList{name});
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

void TestPlantedLinks::everyLinkOfAChainIsJudged_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("recordSize");
    QTest::addColumn<QString>("chain");
    QTest::addColumn<bool>("followed");
    for (const Name &n : names()) {
        if (n.kind != Kind::Archive && n.kind != Kind::Store)
            continue;
        const QString name = QString::fromLatin1(n.name);
        // The user's link into a shared folder, where someone else put her
        // link to the user's private file in place of the file.
        QTest::addRow("%s, someone else's link at the end", n.name)
            << name << n.kind << n.recordSize << "last" << false;
        // ... or her link in place of a folder on the way.
        QTest::addRow("%s, someone else's link to a folder on the way", n.name)
            << name << n.kind << n.recordSize << "folder" << false;
        QTest::addRow("%s, the user's links all the way", n.name)
            << name << n.kind << n.recordSize << "trusted" << true;
        // Followed to the system's limit, and refused.
        QTest::addRow("%s, links that lead round in a loop", n.name)
            << name << n.kind << n.recordSize << "loop" << false;
    }
}

// The name leads through several links: each one is judged as the first is.
void TestPlantedLinks::everyLinkOfAChainIsJudged()
{
    QFETCH(QString, name);
    QFETCH(Kind, kind);
    QFETCH(int, recordSize);
    QFETCH(QString, chain);
    QFETCH(bool, followed);
    const QByteArray important = kind == Kind::Store ? storeText("SEGRETO") : importantBytes();
    QVERIFY(QDir(elsewhere.path()).mkpath(QStringLiteral("privata")));
    QVERIFY(QDir(elsewhere.path()).mkpath(QStringLiteral("condivisa")));
    const QString secret = outside(QStringLiteral("privata/importante"));
    QVERIFY(writeFile(secret, important));
    const QString link = folder->file(name);
    QString why;
    if (chain == QLatin1String("last")) {
        why = makeLink(outside(QStringLiteral("condivisa/archivio")), link, ::geteuid());
        if (why.isEmpty())
            why = makeLink(secret, outside(QStringLiteral("condivisa/archivio")), kSomeoneElse);
    } else if (chain == QLatin1String("folder")) {
        // A relative target, from the program folder to the one beside it,
        // through a folder that is her link to the private one.
        why = makeLink(QStringLiteral("../") + QFileInfo(elsewhere.path()).fileName()
                           + QStringLiteral("/condivisa/sotto/importante"),
                       link, ::geteuid());
        if (why.isEmpty())
            why = makeLink(outside(QStringLiteral("privata")), outside(QStringLiteral("condivisa/sotto")),
                           kSomeoneElse);
    } else if (chain == QLatin1String("trusted")) {
        why = makeLink(outside(QStringLiteral("condivisa/archivio")), link, ::geteuid());
        if (why.isEmpty())
            why = makeLink(QStringLiteral("../privata/importante"), outside(QStringLiteral("condivisa/archivio")),
                           ::geteuid());
    } else {
        why = makeLink(outside(QStringLiteral("condivisa/archivio")), link, ::geteuid());
        if (why.isEmpty())
            why = makeLink(link, outside(QStringLiteral("condivisa/archivio")), ::geteuid());
    }
    if (!why.isEmpty())
        QSKIP(qPrintable(why));

    if (kind == Kind::Store) {
        QCOMPARE(PasswordStore::read().value, followed ? QStringLiteral("SEGRETO") : QString());
        if (!followed) {
            QVERIFY(!writeTo(kind, link, recordSize));
            QCOMPARE(readFile(secret), important);
            QVERIFY(isLink(link));
        }
        return;
    }
    QCOMPARE(writeTo(kind, link, recordSize), followed);
    // Followed, the record goes after the whole records the file held.
    const qsizetype whole = important.size() / recordSize * recordSize;
    QCOMPARE(readFile(secret), followed ? important.left(whole) + QByteArray(recordSize, 'r') : important);
    QVERIFY(isLink(link));
    QCOMPARE(folderEntries(), QStringList{name});
}

void TestPlantedLinks::aSwappedLinkIsNeverWrittenThrough_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("recordSize");
    QTest::addColumn<bool>("movedThere");
    for (const Name &n : names()) {
        if (n.kind != Kind::Archive)
            continue;
        QTest::addRow("%s", n.name) << QString::fromLatin1(n.name) << n.recordSize << true;
        // The moved archive is not there yet: the first save makes it.
        QTest::addRow("%s, moved archive still to be made", n.name)
            << QString::fromLatin1(n.name) << n.recordSize << false;
    }
}

// The administrator's link leads to where the archive was moved. Someone else
// swaps it, over and over, with her own link to the user's private file (or
// to a name in the user's private folder) while the user saves: every save
// either goes where the administrator's link leads or is refused.
void TestPlantedLinks::aSwappedLinkIsNeverWrittenThrough()
{
    QFETCH(QString, name);
    QFETCH(int, recordSize);
    QFETCH(bool, movedThere);
    const QString moved = outside(QStringLiteral("spostato"));
    if (movedThere)
        QVERIFY(writeFile(moved, QByteArray()));
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString secret = home.filePath(QStringLiteral("importante"));
    const QByteArray important = importantBytes();
    QVERIFY(writeFile(secret, important));
    const QString link = folder->file(name);
    const QString hers = folder->file(QStringLiteral("scambio"));
    QString why = makeLink(moved, link, ::geteuid());
    if (why.isEmpty())
        why = makeLink(movedThere ? secret : home.filePath(QStringLiteral("nuovo")), hers, kSomeoneElse);
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    const QByteArray a = QFile::encodeName(link);
    const QByteArray b = QFile::encodeName(hers);
    const auto swap = [&] { return ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE); };
    if (swap() != 0 || swap() != 0)
        QSKIP(qPrintable(QStringLiteral("cannot swap two names here (renameat2: %1)")
                             .arg(QString::fromLocal8Bit(std::strerror(errno)))));

    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        while (!stop)
            swap();
    });
    const QByteArray record(recordSize, 'r');
    qint64 saved = 0;
    qint64 refused = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1500) {
        try {
            RecordFile(link, recordSize).append(record.constData());
            ++saved;
        } catch (const ArchiveError &) {
            ++refused;
        }
    }
    stop = true;
    swapper.join();

    QCOMPARE(readFile(secret), important);
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("importante")});
    // Every save reported went where it should, and some did.
    QVERIFY2(saved > 0, qPrintable(QStringLiteral("%1 saves refused, none saved").arg(refused)));
    QCOMPARE(QFileInfo(moved).size(), saved * recordSize);
}

void TestPlantedLinks::aFileWithASecondNameIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("recordSize");
    QTest::addColumn<QString>("otherName");
    for (const Name &n : names()) {
        if (n.kind != Kind::Archive && n.kind != Kind::Store)
            continue;
        QTest::addRow("%s, a private file of the user", n.name)
            << QString::fromLatin1(n.name) << n.kind << n.recordSize << QString();
    }
    // One archive under the name of another.
    QTest::newRow("2025.prg, the worker archive")
        << QStringLiteral("2025.prg") << Kind::Archive << int(ProjectRecord::Size) << QStringLiteral("Dipendenti.pro");
    QTest::newRow("Dipendenti.pro, a year archive")
        << QStringLiteral("Dipendenti.pro") << Kind::Archive << int(WorkerRecord::Size) << QStringLiteral("2025.prg");
}

// Where the system lets anyone give a second name to a file she can reach
// (hard links), an archive or the store under such a name is refused as a
// file that is not one: nothing is written, and the store holds no password.
void TestPlantedLinks::aFileWithASecondNameIsRefused()
{
    QFETCH(QString, name);
    QFETCH(Kind, kind);
    QFETCH(int, recordSize);
    QFETCH(QString, otherName);
    const QByteArray important = kind == Kind::Store ? storeText("SEGRETO") : importantBytes();
    const QString other = otherName.isEmpty() ? outside(QStringLiteral("importante")) : folder->file(otherName);
    QVERIFY(writeFile(other, important));
    const QString path = folder->file(name);
    if (::link(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) != 0)
        QSKIP(qPrintable(QStringLiteral("cannot give a file a second name here (link: %1)")
                             .arg(QString::fromLocal8Bit(std::strerror(errno)))));

    if (kind == Kind::Store) {
        const PasswordStore::Reading reading = PasswordStore::read();
        QCOMPARE(reading.value, QString());
        QCOMPARE(reading.refused, FolderLinks::Refusal::SecondName);
    }
    FolderLinks::Refusal refused;
    QVERIFY(!writeTo(kind, path, recordSize, &refused));
    QCOMPARE(refused, FolderLinks::Refusal::SecondName);
    QCOMPARE(readFile(other), important);
    QCOMPARE(readFile(path), important);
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
        // Refused as no file: it holds no password.
        const auto read = unlessHeld(pipe, [] { return PasswordStore::read(); });
        QVERIFY2(read, "reading the password store waited on the pipe");
        QCOMPARE(read->value, QString());
        QCOMPARE(read->refused, FolderLinks::Refusal::NotAFile);
    }
    FolderLinks::Refusal refused = FolderLinks::Refusal::None;
    const auto done = unlessHeld(pipe, [&] { return writeTo(kind, pipe, recordSize, &refused); });
    QVERIFY2(done, "the program waited on the pipe");
    if (kind == Kind::Archive) {
        // Refused, as a name that is no regular file is.
        QVERIFY(!*done);
        QCOMPARE(refused, FolderLinks::Refusal::NotAFile);
        QVERIFY(isPipe(pipe));
    } else {
        // A new password store or document takes the pipe's place.
        QVERIFY(*done);
        QVERIFY(!isPipe(pipe));
        QVERIFY(looksWritten(kind, readFile(pipe), recordSize));
    }
}

void TestPlantedLinks::nobodyElseOpensANewDocument_data()
{
    QTest::addColumn<bool>("shared");
    QTest::addColumn<bool>("named");
    for (const bool shared : {false, true}) {
        for (const bool named : {false, true})
            QTest::addRow("%s, %s",
                          shared ? "shared sticky folder, files the office may write by default" : "the user's folder",
                          named ? "named from the start" : "without a name")
                << shared << named;
    }
}

// Someone of the office watches the folder and opens every file that
// appears in it as soon as it does, and locks it, and keeps it open: she
// never gets a new document open before it is in place with its
// permissions, nor ever open for writing where those do not let her; every
// export is done, and leaves no file behind.
void TestPlantedLinks::nobodyElseOpensANewDocument()
{
    QFETCH(bool, shared);
    QFETCH(bool, named);
    const QString unavailable = permissionTestsUnavailable();
    if (!unavailable.isEmpty())
        QSKIP(qPrintable(unavailable));
    const QString path = folder->file(QStringLiteral("Progetti.xls"));
    QVERIFY(shared ? setFolder(folder->path(), 0, kOffice, 03775) : setFolder(folder->path(), kUser, kUsersGroup, 0755));
    QVERIFY(makeFile(path, "vecchio", kUser, kOffice, 0644));

    int ready[2], stop[2], report[2];
    QVERIFY(::pipe(ready) == 0 && ::pipe(stop) == 0 && ::pipe(report) == 0);
    const QByteArray watched = QFile::encodeName(folder->path());
    AsUser watcher(kHostile, kOffice, 022, [&] {
        ::close(ready[0]);
        ::close(stop[1]);
        ::close(report[0]);
        const int events = ::inotify_init1(IN_CLOEXEC);
        const int at = ::open(watched.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (events < 0 || at < 0 || ::inotify_add_watch(events, watched.constData(), IN_CREATE | IN_MOVED_TO) < 0)
            return 1;
        if (::write(ready[1], "w", 1) != 1)
            return 1;
        std::vector<int> kept;
        int counts[2] = {0, 0};  // new files opened before in place; files opened for writing
        alignas(inotify_event) char buffer[65536];
        for (;;) {
            pollfd waits[2] = {{events, POLLIN, 0}, {stop[0], POLLIN, 0}};
            if (::poll(waits, 2, -1) < 0)
                continue;
            if (waits[1].revents)
                break;
            const ssize_t got = ::read(events, buffer, sizeof buffer);
            for (ssize_t offset = 0; offset < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + offset);
                offset += ssize_t(sizeof(inotify_event) + event->len);
                if (event->len == 0)
                    continue;
                int fd = ::openat(at, event->name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                    ++counts[1];
                else
                    fd = ::openat(at, event->name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
                if (fd < 0)
                    continue;
                if (event->name[0] == '.')
                    ++counts[0];
                struct flock whole = {};
                whole.l_type = F_RDLCK;
                ::fcntl(fd, F_OFD_SETLK, &whole);
                kept.push_back(fd);
            }
        }
        return ::write(report[1], counts, sizeof counts) == ssize_t(sizeof counts) ? 0 : 1;
    });
    ::close(ready[1]);
    ::close(report[1]);
    char byte;
    QCOMPARE(::read(ready[0], &byte, 1), ssize_t(1));

    constexpr int Exports = 40;
    const QStringList header{QStringLiteral("Nome")};
    AsUser user(kUser, kUsersGroup, shared ? 002 : 022, [&] {
        ReplacingFile::setNamedFromTheStart(named);
        int failed = 0;
        for (int e = 0; e < Exports; ++e) {
            const QString name = QStringLiteral("Rossi %1").arg(e);
            try {
                WriteSpreadsheetExportDocument(path, QStringLiteral("Foglio"), {{header.first(), 100}}, 1,
                                               [&](int, int) -> const QString & { return name; });
            } catch (const DocumentError &) {
                ++failed;
            }
        }
        return failed;
    });
    const int failed = user.wait();
    ::close(stop[1]);
    int counts[2] = {-1, -1};
    QCOMPARE(::read(report[0], counts, sizeof counts), ssize_t(sizeof counts));
    QCOMPARE(watcher.wait(), 0);
    ::close(ready[0]);
    ::close(stop[0]);
    ::close(report[0]);

    QCOMPARE(failed, 0);
    QCOMPARE(counts[0], 0);
    QCOMPARE(counts[1], 0);
    QVERIFY(readFile(path).contains(QByteArray("Rossi ") + QByteArray::number(Exports - 1)));
    QCOMPARE(folderEntries(), QStringList{QStringLiteral("Progetti.xls")});
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_uid, kUser);
    QCOMPARE(st.st_gid, kOffice);
    QCOMPARE(st.st_mode & 07777, mode_t(0644));
}

void TestPlantedLinks::aDocumentKeepsItsPermissions_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<uint>("group");
    QTest::addColumn<int>("keptMode");
    QTest::addColumn<uint>("keptGroup");
    QTest::addColumn<bool>("named");
    QTest::newRow("private") << 0600 << uint(kUsersGroup) << 0600 << uint(kUsersGroup) << false;
    QTest::newRow("private, named from the start") << 0600 << uint(kUsersGroup) << 0600 << uint(kUsersGroup) << true;
    QTest::newRow("for the office to read") << 0640 << uint(kOffice) << 0640 << uint(kOffice) << false;
    QTest::newRow("for the office to write, named from the start")
        << 0660 << uint(kOffice) << 0660 << uint(kOffice) << true;
    // A group the user is not in cannot be given: the user's own, and the
    // group's bits go with it.
    QTest::newRow("of a group the user is not in") << 0640 << uint(kOtherGroup) << 0600 << uint(kUsersGroup) << false;
    QTest::newRow("with set-id bits") << 06750 << uint(kOffice) << 0750 << uint(kOffice) << false;
}

// A document the user made private stays private when exported again, and
// one made for the office stays the office's.
void TestPlantedLinks::aDocumentKeepsItsPermissions()
{
    QFETCH(int, mode);
    QFETCH(uint, group);
    QFETCH(int, keptMode);
    QFETCH(uint, keptGroup);
    QFETCH(bool, named);
    const QString unavailable = permissionTestsUnavailable();
    if (!unavailable.isEmpty())
        QSKIP(qPrintable(unavailable));
    const QString path = folder->file(QStringLiteral("Progetti.xls"));
    QVERIFY(setFolder(folder->path(), kUser, kUsersGroup, 0755));
    QVERIFY(makeFile(path, "vecchio", kUser, gid_t(group), mode_t(mode)));

    AsUser user(kUser, kUsersGroup, 022, [&] {
        ReplacingFile::setNamedFromTheStart(named);
        return writeTo(Kind::Spreadsheet, path, 0) ? 0 : 1;
    });
    QCOMPARE(user.wait(), 0);
    QVERIFY(looksWritten(Kind::Spreadsheet, readFile(path), 0));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_uid, kUser);
    QCOMPARE(uint(st.st_gid), keptGroup);
    QCOMPARE(int(st.st_mode & 07777), keptMode);
    QCOMPARE(folderEntries(), QStringList{QStringLiteral("Progetti.xls")});
}

void TestPlantedLinks::aLockedDownFolderIsWrittenInPlace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("lockedDown");
    QTest::addColumn<bool>("done");
    const QList<std::pair<const char *, Kind>> kinds = {{"Progetti.xls", Kind::Spreadsheet},
                                                        {"Scheda_Progetto.rtf", Kind::Sheet}};
    for (const auto &[name, kind] : kinds) {
        // The folder root's and read-only, the document made ahead for all to write.
        QTest::addRow("%s, read-only folder", name) << name << kind << "read-only" << true;
        // Anyone may make files, and nobody replace another's.
        QTest::addRow("%s, sticky folder, the coworker's document", name) << name << kind << "sticky" << true;
        // Files can be made and found by name, not listed.
        QTest::addRow("%s, folder that cannot be listed", name) << name << kind << "unlistable" << true;
    }
    QTest::newRow("read-only folder, document the user may not write")
        << "Progetti.xls" << Kind::Spreadsheet << "read-only, not writable" << false;
    QTest::newRow("sticky folder, someone else's link") << "Progetti.xls" << Kind::Spreadsheet << "sticky, link" << false;
}

// Folders that an office locks down against names planted in them: the
// document is written in place where it cannot be replaced, twice over,
// through no link of someone else's.
void TestPlantedLinks::aLockedDownFolderIsWrittenInPlace()
{
    QFETCH(QString, name);
    QFETCH(Kind, kind);
    QFETCH(QString, lockedDown);
    QFETCH(bool, done);
    const QString unavailable = permissionTestsUnavailable();
    if (!unavailable.isEmpty())
        QSKIP(qPrintable(unavailable));
    const QString path = folder->file(name);
    // Longer than the document: written in place, it is cut to its own length.
    const QByteArray previous = importantBytes().repeated(40);
    const QString target = outside(QStringLiteral("importante"));
    struct stat before = {};
    if (lockedDown.startsWith(QLatin1String("read-only"))) {
        QVERIFY(setFolder(folder->path(), 0, 0, 0755));
        QVERIFY(makeFile(path, previous, 0, 0, lockedDown == QLatin1String("read-only") ? 0666 : 0644));
    } else if (lockedDown == QLatin1String("sticky")) {
        QVERIFY(setFolder(folder->path(), 0, 0, 01777));
        QVERIFY(makeFile(path, previous, kCoworker, kOffice, 0664));
    } else if (lockedDown == QLatin1String("sticky, link")) {
        QVERIFY(setFolder(folder->path(), 0, 0, 01777));
        openToOthers(elsewhere.path());
        QVERIFY(makeFile(target, previous, kUser, kUsersGroup, 0644));
        const QString why = makeLink(target, path, kHostile);
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
    } else {
        QVERIFY(setFolder(folder->path(), 0, 0, 0733));
    }
    ::lstat(QFile::encodeName(path).constData(), &before);

    // 0: both exports done; 1: the first failed; 2: the second; 3: a
    // replacement refused the move by the folder was not copied in place, or
    // left its new file behind.
    const QByteArray folderNative = QFile::encodeName(folder->path());
    AsUser user(kUser, kUsersGroup, 022, [&] {
        if (lockedDown == QLatin1String("sticky")) {
            const int at = ::open(folderNative.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            ReplacingFile file;
            if (at < 0 || !file.create(at, QFile::encodeName(name), QFile::encodeName(path)))
                return 3;
            ::close(at);
            const int err = ::write(file.fd(), "x", 1) == 1 ? file.replace() : EIO;
            if (err != 0 || readFile(path) != "x"
                || QDir(folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size() != 1)
                return 3;
        }
        if (!writeTo(kind, path, 0))
            return 1;
        return writeTo(kind, path, 0) ? 0 : 2;
    });
    const int outcome = user.wait();
    QVERIFY(setFolder(folder->path(), 0, 0, 0700));

    QStringList expected{name};
    if (!done) {
        QCOMPARE(outcome, 1);
        QCOMPARE(readFile(lockedDown == QLatin1String("sticky, link") ? target : path), previous);
        QCOMPARE(folderEntries(), expected);
        return;
    }
    QCOMPARE(outcome, 0);
    QVERIFY(looksWritten(kind, readFile(path), 0));
    QCOMPARE(folderEntries(), expected);
    struct stat after;
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &after), 0);
    if (lockedDown == QLatin1String("unlistable")) {
        QCOMPARE(after.st_uid, kUser);
        QCOMPARE(after.st_mode & 07777, mode_t(0644));
    } else {
        // The very file made ahead, as it was made.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_mode, before.st_mode);
    }
}

QTEST_GUILESS_MAIN(TestPlantedLinks)
#include "tst_plantedlinks.moc"
