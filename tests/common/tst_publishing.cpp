// How a document is published in the shared program folder, as the users of
// an office meet it: built whole apart and only then moved over its name or
// copied in place under a lock, so that one given up half-way, two at once or
// a file-size limit never leave a torn document; the permissions the folder
// and the user give, never a coworker's file; and a name someone swapped
// under the new file is never reported as a document in place.

#include "common/DocumentFile.h"
#include "common/ReplacingFile.h"
#include "common/SpreadsheetExportDocument.h"
#include "support/CoreFakes.h"
#include "support/Faults.h"
#include "support/OfficeUsers.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Bytes no export writes, `size` of them.
QByteArray previousBytes(qsizetype size)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char('a' + (i * 7 + i / 4093) % 26);
    return bytes;
}

constexpr int CellChars = 1000;

// An export of `rows` rows of `CellChars` times `letter`, about a kilobyte a
// row. `onRow` is called before each row's cell is asked for. 0: reported
// done; 1: reported failed; 2: anything else thrown.
int exportRows(const QString &path, int rows, char letter, const std::function<void(int row)> &onRow = {})
{
    const QString cell(CellChars, QLatin1Char(letter));
    try {
        WriteSpreadsheetExportDocument(path, QStringLiteral("Foglio"), {{QStringLiteral("Nome"), 100}}, rows,
                                       [&](int r, int) -> const QString & {
                                           if (onRow)
                                               onRow(r);
                                           return cell;
                                       });
    } catch (const DocumentError &) {
        return 1;
    } catch (const std::exception &) {
        return 2;
    }
    return 0;
}

// The same export written where nothing else happens: what a whole document
// of it holds.
QByteArray wholeExport(int rows, char letter)
{
    QTemporaryDir apart;
    const QString path = apart.filePath(QStringLiteral("intero.xls"));
    return exportRows(path, rows, letter) == 0 ? readFile(path) : QByteArray();
}

// The folder kinds a document is published in.
enum class Place {
    ReadOnly,  // root's, not writable by the user; the document made ahead, writable by all
    Sticky,    // anyone may make files, nobody replace another's; the document a coworker's
    Own,       // the user's own folder; the document hers
};

bool prepare(Place place, const QString &folder, const QString &document, const QByteArray &previous)
{
    switch (place) {
    case Place::ReadOnly:
        return setFolder(folder, 0, 0, 0755) && makeFile(document, previous, 0, 0, 0666);
    case Place::Sticky:
        return setFolder(folder, 0, 0, 01777) && makeFile(document, previous, kCoworker, kOffice, 0666);
    case Place::Own:
        return setFolder(folder, kUser, kUsersGroup, 0755) && makeFile(document, previous, kUser, kUsersGroup, 0644);
    }
    return false;
}

void addPlaces()
{
    QTest::addColumn<Place>("place");
    QTest::newRow("read-only folder, written in place") << Place::ReadOnly;
    QTest::newRow("sticky folder, copied in place") << Place::Sticky;
    QTest::newRow("the user's folder, replaced") << Place::Own;
}

// New files without a name, and with one from the start (a file system that
// makes none without).
void addNamed()
{
    QTest::addColumn<bool>("named");
    QTest::newRow("without a name") << false;
    QTest::newRow("named from the start") << true;
}

// An access list as the system keeps it in an extended attribute: entries of
// a tag, permissions and an id, sorted by tag and id.
QByteArray accessList(const QList<std::tuple<quint16, quint16, quint32>> &entries)
{
    QByteArray list(4, '\0');
    qToLittleEndian<quint32>(2, list.data());
    for (const auto &[tag, permissions, id] : entries) {
        char entry[8];
        qToLittleEndian<quint16>(tag, entry);
        qToLittleEndian<quint16>(permissions, entry + 2);
        qToLittleEndian<quint32>(id, entry + 4);
        list.append(entry, sizeof entry);
    }
    return list;
}

QByteArray attribute(const QString &path, const char *name)
{
    QByteArray value(4096, '\0');
    const ssize_t size = ::lgetxattr(QFile::encodeName(path).constData(), name, value.data(), size_t(value.size()));
    return size < 0 ? QByteArray() : value.left(size);
}

} // namespace

Q_DECLARE_METATYPE(Place)

class tst_Publishing : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder;

    QString document() const { return folder->file(QStringLiteral("Progetti.xls")); }
    QStringList folderEntries() const
    {
        return QDir(folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

private slots:
    void init()
    {
        if (::geteuid() != 0)
            QSKIP("the users of an office can only be played by a test run as root");
        const QString unavailable = permissionTestsUnavailable();
        if (!unavailable.isEmpty())
            QSKIP(qPrintable(unavailable));
        folder = std::make_unique<TempProgramFolder>();
    }
    void cleanup()
    {
        if (folder)
            setFolder(folder->path(), 0, 0, 0700);
        folder.reset();
    }

    // An export given up half-way (a row that cannot be read), wherever its
    // document is to go, leaves the previous one whole.
    void givenUpHalfWayKeepsThePrevious_data() { addPlaces(); }
    void givenUpHalfWayKeepsThePrevious()
    {
        QFETCH(Place, place);
        const QByteArray previous = previousBytes(3 * 1024 * 1024);
        QVERIFY(prepare(place, folder->path(), document(), previous));
        const QString path = document();
        AsUser user(kUser, kUsersGroup, 022, [&] {
            return exportRows(path, 3000, 'C', [](int row) {
                if (row == 1500)
                    throw std::runtime_error("a row that cannot be read");
            });
        });
        QCOMPARE(user.wait(), 2);
        QVERIFY(readFile(document()) == previous);
        QCOMPARE(folderEntries(), QStringList{QStringLiteral("Progetti.xls")});
    }

    // Two users export at once into a document written in place, the second
    // while the first is half-way: both are told their document is done, and
    // it is one of the two, whole.
    void twoAtOnceInPlaceLeaveOneWhole()
    {
        constexpr int LongRows = 20000, ShortRows = 1000;
        const QByteArray longDocument = wholeExport(LongRows, 'C');
        const QByteArray shortDocument = wholeExport(ShortRows, 'D');
        QVERIFY(longDocument.size() > 19 * 1000 * 1000 && shortDocument.size() > 900 * 1000);
        QVERIFY(prepare(Place::ReadOnly, folder->path(), document(), previousBytes(4096)));
        const QString path = document();

        int halfway[2];
        QVERIFY(::pipe(halfway) == 0);
        AsUser first(kUser, kUsersGroup, 022, [&] {
            ::close(halfway[0]);
            // Its rows come slowly from the half on, as from a busy archive.
            return exportRows(path, LongRows, 'C', [&](int row) {
                if (row == LongRows / 2 && ::write(halfway[1], "h", 1) == 1)
                    ::close(halfway[1]);
                if (row > LongRows / 2)
                    ::usleep(30);
            });
        });
        ::close(halfway[1]);
        char byte;
        QCOMPARE(::read(halfway[0], &byte, 1), ssize_t(1));
        ::close(halfway[0]);
        AsUser second(kCoworker, kOffice, 022, [&] { return exportRows(path, ShortRows, 'D'); });
        QCOMPARE(second.wait(), 0);
        QCOMPARE(first.wait(), 0);
        const QByteArray written = readFile(document());
        QVERIFY2(written == longDocument || written == shortDocument,
                 qPrintable(QStringLiteral("a document of %1 bytes, of neither export").arg(written.size())));
        QCOMPARE(folderEntries(), QStringList{QStringLiteral("Progetti.xls")});
    }

    // A document written in place that someone keeps locked (another
    // workstation's export under way, a reader holding it) is waited for as
    // long as an archive is, then told as not exported; it stays as it was.
    void aDocumentKeptLockedIsTold()
    {
        const QByteArray previous = previousBytes(64 * 1024);
        QVERIFY(prepare(Place::ReadOnly, folder->path(), document(), previous));
        const int held = ::open(QFile::encodeName(document()).constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(held >= 0);
        struct flock whole = {};
        whole.l_type = F_WRLCK;
        QCOMPARE(::fcntl(held, F_OFD_SETLK, &whole), 0);
        const QString path = document();
        {
            const LockWait wait(300);
            AsUser user(kUser, kUsersGroup, 022, [&] { return exportRows(path, 30, 'C'); });
            QCOMPARE(user.wait(), 1);
        }
        QVERIFY(readFile(document()) == previous);
        ::close(held);
        // Let go of, it is written.
        AsUser user(kUser, kUsersGroup, 022, [&] { return exportRows(path, 30, 'C'); });
        QCOMPARE(user.wait(), 0);
        QVERIFY(readFile(document()).contains("CCC"));
    }

    // Under a limit on the size of a file (ulimit -f), an export larger than
    // the limit is told as failed, not ended by the system's signal, and the
    // previous document stays whole.
    void aFileSizeLimitIsTold_data() { addPlaces(); }
    void aFileSizeLimitIsTold()
    {
        QFETCH(Place, place);
        const QByteArray previous = previousBytes(3 * 1024 * 1024);
        QVERIFY(prepare(place, folder->path(), document(), previous));
        const QString path = document();
        AsUser user(kUser, kUsersGroup, 022, [&] {
            const rlimit limit{4 * 1024 * 1024, 4 * 1024 * 1024};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 3;
            return exportRows(path, 8000, 'C');
        });
        QCOMPARE(user.wait(), 1);
        QVERIFY(readFile(document()) == previous);
        QCOMPARE(folderEntries(), QStringList{QStringLiteral("Progetti.xls")});
    }

    // In a group folder a coworker leaves the document open to all; the
    // user, who keeps her files to herself (umask 077), exports it anew: the
    // document is hers and hers alone, and someone outside the office can
    // neither read it nor add to it.
    void aCoworkersFileGivesNoPermissions_data() { addNamed(); }
    void aCoworkersFileGivesNoPermissions()
    {
        QFETCH(bool, named);
        QVERIFY(setFolder(folder->path(), 0, kOffice, 02775));
        QVERIFY(makeFile(document(), "del collega", kCoworker, kOffice, 0666));
        const QString path = document();
        AsUser user(kUser, kUsersGroup, 077, [&] {
            ReplacingFile::setNamedFromTheStart(named);
            return exportRows(path, 3, 'C');
        });
        QCOMPARE(user.wait(), 0);
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_uid, kUser);
        QCOMPARE(st.st_gid, kOffice);
        QCOMPARE(int(st.st_mode & 07777), 0600);
        AsUser outsider(kOutsider, kOutsidersGroup, 022, [&] {
            const QByteArray native = QFile::encodeName(path);
            const int reading = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
            const int appending = ::open(native.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
            return (reading >= 0 ? 1 : 0) | (appending >= 0 ? 2 : 0);
        }, false);
        QCOMPARE(outsider.wait(), 0);
    }

    // In a folder with a default access list (the owner, the owning group and
    // the office's group may read and write, nobody else anything), the
    // document gets exactly what a file the user makes there gets, whatever
    // her umask: the office keeps read and write.
    void followsTheFoldersDefaultAccessList_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("named");
        for (const int mask : {022, 077}) {
            for (const bool named : {false, true})
                QTest::addRow("umask %03o, %s", mask, named ? "named from the start" : "without a name") << mask << named;
        }
    }
    void followsTheFoldersDefaultAccessList()
    {
        QFETCH(int, mask);
        QFETCH(bool, named);
        constexpr quint16 Owner = 0x01, OwningGroup = 0x04, Group = 0x08, Mask = 0x10, Others = 0x20;
        constexpr quint32 None = quint32(-1);
        const QByteArray list = accessList(
            {{Owner, 7, None}, {OwningGroup, 7, None}, {Group, 6, quint32(kOffice)}, {Mask, 7, None}, {Others, 0, None}});
        QVERIFY(setFolder(folder->path(), 0, kUsersGroup, 0770));
        const QByteArray native = QFile::encodeName(folder->path());
        if (::setxattr(native.constData(), "system.posix_acl_default", list.constData(), size_t(list.size()), 0) != 0
            || ::setxattr(native.constData(), "system.posix_acl_access", list.constData(), size_t(list.size()), 0) != 0)
            QSKIP(qPrintable(QStringLiteral("no access lists on this file system (%1)").arg(qt_error_string(errno))));
        const QString byHand = folder->file(QStringLiteral("fatto_a_mano"));
        const QString path = document();
        AsUser user(kUser, kUsersGroup, mode_t(mask), [&] {
            ReplacingFile::setNamedFromTheStart(named);
            const int fd = ::open(QFile::encodeName(byHand).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0)
                return 3;
            ::close(fd);
            // A new document, then one over it: the user's own, it keeps them.
            return exportRows(path, 3, 'C') | exportRows(path, 3, 'D');
        });
        QCOMPARE(user.wait(), 0);
        struct stat made, exported;
        QCOMPARE(::stat(QFile::encodeName(byHand).constData(), &made), 0);
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &exported), 0);
        QCOMPARE(int(exported.st_mode & 07777), int(made.st_mode & 07777));
        const QByteArray expected = attribute(byHand, "system.posix_acl_access");
        QVERIFY(!expected.isEmpty());
        QCOMPARE(attribute(path, "system.posix_acl_access"), expected);
        QVERIFY(readFile(path).contains("DDD"));
    }

    // A coworker who may write the folder puts a file of his under the new
    // document's hidden name just before it is moved: the move puts his file
    // under the document's name, and the export says it failed.
    void aSwappedNameIsNeverDone_data() { addNamed(); }
    void aSwappedNameIsNeverDone()
    {
        QFETCH(bool, named);
        QVERIFY(setFolder(folder->path(), 0, kOffice, 02775));
        QVERIFY(makeFile(document(), "mio", kUser, kOffice, 0644));
        const QByteArray his = "<html>del collega</html>";
        QVERIFY(makeFile(folder->file(QStringLiteral("suo.xls")), his, kCoworker, kOffice, 0664));
        const QString path = document();
        AsUser user(kUser, kUsersGroup, 022, [&] {
            ReplacingFile::setNamedFromTheStart(named);
            ReplacingFile::setBeforeMove([](int at, const QByteArray &hidden) {
                ::renameat(at, "suo.xls", at, hidden.constData());
            });
            return exportRows(path, 3, 'C');
        });
        QCOMPARE(user.wait(), 1);
        QCOMPARE(readFile(document()), his);
        QCOMPARE(folderEntries(), QStringList{QStringLiteral("Progetti.xls")});
    }
};

QTEST_GUILESS_MAIN(tst_Publishing)
#include "tst_publishing.moc"
