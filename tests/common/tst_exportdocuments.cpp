// The two document writers on their own: what follows the code page, line
// breaks inside values, and a document that takes its name only when whole,
// whatever stood there, whatever fails or kills it, however many at once.

#include "common/CodePage.h"
#include "common/DiskSync.h"
#include "common/DocumentFile.h"
#include "common/ProjectSheet.h"
#include "common/ReplacingFile.h"
#include "common/SpreadsheetExportDocument.h"
#include "support/CoreFakes.h"
#include "support/Faults.h"
#include "support/RtfReading.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>
#include <type_traits>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A killed document is a child process's, long enough to be written a few
// blocks at a time on the writer's thread. ThreadSanitizer lets no forked
// child of a process with threads start one: there it stays within a block.
#if defined(__SANITIZE_THREAD__)
#define UNDER_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define UNDER_THREAD_SANITIZER 1
#endif
#endif
#ifdef UNDER_THREAD_SANITIZER
constexpr int KilledRows = 3000;
#else
constexpr int KilledRows = 60000;
#endif

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeSpreadsheet(const QString &path, const QList<QStringList> &rows)
{
    WriteSpreadsheetExportDocument(path, QStringLiteral("Foglio"), {{QStringLiteral("Uno"), 100}, {QStringLiteral("Due"), 120}},
                                   rows.size(), [&](int r, int c) -> const QString & { return rows.at(r).at(c); });
}

// The spreadsheet writer reads a cell's text after it has asked for the cells
// of the rows that follow: a cell given as a copy, or as a view of one, would
// be gone by then, so neither is accepted.
static_assert(std::is_constructible_v<SpreadsheetCells, const QString &(*)(int, int)>);
static_assert(!std::is_constructible_v<SpreadsheetCells, QString (*)(int, int)>);
static_assert(!std::is_constructible_v<SpreadsheetCells, QStringView (*)(int, int)>);

// Every name in a folder, hidden ones too.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// The rows of a spreadsheet of `count` rows, long enough to fill blocks, and
// different for every `seed`.
QList<QStringList> someRows(int count, int seed = 0)
{
    QList<QStringList> rows;
    for (int r = 0; r < count; ++r)
        rows.append({QStringLiteral("Riga %1.%2 <è>").arg(seed).arg(r), QString(40 + (r + seed) % 50, QChar(u'a' + r % 26))});
    return rows;
}

QStringList sheetValues(const QString &first, const QString &last)
{
    QStringList values(ProjectSheet::FieldCount);
    values.first() = first;
    values.last() = last;
    return values;
}

// The bytes of each data row's first cell, in order.
QList<QByteArray> firstCells(const QByteArray &xls)
{
    const QByteArray open = "<tr><td style=\"text-align: left;\" sdnum=\"1040;0;@\">";
    QList<QByteArray> cells;
    for (qsizetype from = xls.indexOf(open, xls.indexOf("</tr>")); from >= 0; from = xls.indexOf(open, from)) {
        from += open.size();
        cells.append(xls.mid(from, xls.indexOf("</td>", from) - from));
    }
    return cells;
}

} // namespace

class tst_ExportDocuments : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
    QByteArray sheetOf(int page, const QString &first, const QString &last) const
    {
        ScopedCodePage codePage(page);
        ProjectSheet::Write(path("sheet.rtf"), sheetValues(first, last));
        return readFile(path("sheet.rtf"));
    }

private slots:
    // The declared charset and the RTF font charset name the page the bytes
    // are written in; Windows-1252 keeps the bytes the Italian program writes.
    void declarationsFollowTheCodePage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<QByteArray>("rtfFont");
        QTest::addColumn<QByteArray>("rtfValue");
        QTest::newRow("1252") << 1252 << QStringLiteral("Sì €") << QByteArray("S\xEC \x80") << QByteArray("windows-1252")
                              << QByteArray("\\ansicpg1252\\deff0\\deflang1040{\\fonttbl{\\f0\\fnil\\fcharset0 ")
                              << QByteArray("S\xEC \x80");
        QTest::newRow("1251") << 1251 << QStringLiteral("Привет") << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2")
                              << QByteArray("windows-1251")
                              << QByteArray("\\ansicpg1251\\deff0\\deflang1040{\\fonttbl{\\f0\\fnil\\fcharset204 ")
                              << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2");
        QTest::newRow("1253") << 1253 << QStringLiteral("Ωμέγα") << QByteArray("\xD9\xEC\xDD\xE3\xE1")
                              << QByteArray("windows-1253")
                              << QByteArray("\\ansicpg1253\\deff0\\deflang1040{\\fonttbl{\\f0\\fnil\\fcharset161 ")
                              << QByteArray("\xD9\xEC\xDD\xE3\xE1");
        QTest::newRow("932") << 932 << QStringLiteral("日本 a") << QByteArray("\x93\xFA\x96\x7B a")
                             << QByteArray("shift_jis")
                             << QByteArray("\\ansicpg932\\deff0\\deflang1040{\\fonttbl{\\f0\\fnil\\fcharset128 ")
                             << QByteArray("\\'93\\'fa\\'96\\'7b a");
    }

    void declarationsFollowTheCodePage()
    {
        QFETCH(int, page);
        QFETCH(QString, value);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, charset);
        QFETCH(QByteArray, rtfFont);
        QFETCH(QByteArray, rtfValue);
        ScopedCodePage codePage(page);

        writeSpreadsheet(path("a.xls"), {{value, QStringLiteral("x")}});
        const QByteArray xls = readFile(path("a.xls"));
        QVERIFY(xls.contains("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset + "\">"));
        QVERIFY(xls.contains("<td style=\"text-align: left;\" sdnum=\"1040;0;@\">" + bytes + "</td>"));

        ProjectSheet::Write(path("a.rtf"), sheetValues(value, QString()));
        const QByteArray rtf = readFile(path("a.rtf"));
        QVERIFY(rtf.startsWith("{\\rtf1\\ansi" + rtfFont + "Verdana;}{\\f1\\fnil Verdana;}}"));
        QVERIFY(rtf.contains("Nome progetto:\\b0\\f1  \\f0 " + rtfValue + "\\par"));
    }

    // Under a page of two-byte characters a second byte may be a backslash
    // or a brace: a reader that goes byte by byte must still see every
    // paragraph, balanced groups and the characters themselves.
    void twoByteCharactersKeepTheMarkup_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("value");
        QTest::newRow("932") << 932 << QStringLiteral("表ソ予倍党 x");
        QTest::newRow("936") << 936 << QStringLiteral("乗亄亇 x");
        QTest::newRow("949") << 949 << QStringLiteral("한국어 x");
        QTest::newRow("950") << 950 << QStringLiteral("么叻吥 x");
    }

    void twoByteCharactersKeepTheMarkup()
    {
        QFETCH(int, page);
        QFETCH(QString, value);
        const RtfReading plain = readRtf(sheetOf(1252, QStringLiteral("x"), QStringLiteral("x")));
        const QByteArray rtf = sheetOf(page, value, value);
        const RtfReading read = readRtf(rtf);
        QVERIFY(read.balanced);
        QCOMPARE(read.paragraphs, plain.paragraphs);
        ScopedCodePage codePage(page);
        const QString text = CodePage::decode(read.text);
        QCOMPARE(text.count(QStringLiteral("Nome progetto: ") + value), 1);
        QCOMPARE(text.count(QStringLiteral("Annotazioni: ") + value), 1);
        QVERIFY(std::all_of(rtf.cbegin(), rtf.cend(), [](char c) { return uchar(c) < 0x80; }));
    }

    // Single-byte pages keep their bytes as they are.
    void singleBytePagesAreNotEscaped()
    {
        const QByteArray rtf = sheetOf(1252, QStringLiteral("Città {a}\\b"), QString());
        QVERIFY(rtf.contains("Nome progetto:\\b0\\f1  \\f0 Citt\xE0 \\{a\\}\\\\b\\par"));
        QVERIFY(!rtf.contains("\\'"));
    }

    // Each kind of line break inside a memo becomes one RTF line break; in the
    // spreadsheet it stays as it is, the only line break in the file.
    void lineBreaksInsideValues()
    {
        ProjectSheet::Write(path("b.rtf"), sheetValues(QString(), QStringLiteral("a\r\nb\rc\nd") + QChar(0x2029) + "e"));
        QVERIFY(readFile(path("b.rtf")).endsWith("Annotazioni:\\b0\\f1  \\f0 a\\line b\\line c\\line d\\line e\\b\\par\\par }"));

        writeSpreadsheet(path("b.xls"), {{QStringLiteral("\r\n a\r\nb \t"), QString()}});
        const QByteArray xls = readFile(path("b.xls"));
        QVERIFY(xls.contains(">a\r\nb</td>"));
        QCOMPARE(xls.count('\n'), 1);
        QCOMPARE(xls.count('\r'), 1);
    }

    // A document that cannot be made, or cannot take its name (a folder
    // stands there), is reported and leaves nothing behind.
    void failures()
    {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("cartella.xls")));
        const QString name = folder.filePath(QStringLiteral("cartella.xls"));
        QVERIFY_THROWS_EXCEPTION(DocumentError, writeSpreadsheet(name, someRows(30000)));
        QVERIFY_THROWS_EXCEPTION(DocumentError, ProjectSheet::Write(name, sheetValues("a", "b")));
        QCOMPARE(entries(folder.path()), QStringList{QStringLiteral("cartella.xls")});
        QCOMPARE(entries(name), QStringList());

        const QString missing = folder.filePath(QStringLiteral("manca/a.xls"));
        QVERIFY_THROWS_EXCEPTION(DocumentError, writeSpreadsheet(missing, {}));
        QVERIFY_THROWS_EXCEPTION(DocumentError, ProjectSheet::Write(missing, sheetValues("a", "b")));
    }

    // A disk that fills up part-way through a long document: the failure is
    // reported, the previous document stays as it was, and the room the new
    // one took is given back, so that the next document fits again. A
    // document of several blocks fails while its blocks are being written
    // behind the gathering of the next ones.
    void diskFullPartWayKeepsThePreviousDocument_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<qint64>("room");
        QTest::newRow("spreadsheet") << "xls" << 3000 << qint64(128 * 1024);
        QTest::newRow("spreadsheet of blocks") << "xls" << 24000 << qint64(2560 * 1024);
        QTest::newRow("project sheet") << "rtf" << 0 << qint64(128 * 1024);
    }
    void diskFullPartWayKeepsThePreviousDocument()
    {
        QFETCH(QString, kind);
        QFETCH(int, rowCount);
        QFETCH(qint64, room);
        const QList<QStringList> rows = someRows(rowCount);
        QStringList values = sheetValues(QString(), QString());
        for (int f = 0; f < values.size(); ++f)
            values[f] = QString(9000, QChar(u'k' + f % 10)) + QStringLiteral(" € fine");
        const auto write = [&](const QString &path, bool large) {
            if (kind == QLatin1String("xls"))
                writeSpreadsheet(path, large ? rows : rows.mid(0, 2));
            else
                ProjectSheet::Write(path, large ? values : sheetValues("breve", "breve"));
        };
        write(path("intero." + kind), true);
        QVERIFY(readFile(path("intero." + kind)).size() > room + room / 2);

        SmallFileSystem fs(room);
        if (!fs.mounted())
            QSKIP(qPrintable(fs.error()));
        const QString name = "documento." + kind;
        const QString document = fs.path() + name;
        write(document, false);
        const QByteArray previous = readFile(document);
        QVERIFY(!previous.isEmpty());
        QVERIFY_THROWS_EXCEPTION(DocumentError, write(document, true));
        QCOMPARE(readFile(document), previous);
        QCOMPARE(entries(fs.path()), QStringList{name});
        write(document, false);
        QCOMPARE(readFile(document), previous);
    }

    // Whatever stands under the document's name is replaced by a file of the
    // document's own, never written through: the file a link leads to, the
    // archive of which the name is a second name, and the previous document
    // as someone still has it open all stay as they were.
    void replacesWhateverStandsUnderTheName_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("standing");
        for (const char *kind : {"xls", "rtf"}) {
            for (const char *standing : {"document", "link to a file", "link to nothing", "second name of the archive"})
                QTest::addRow("%s, %s", kind, standing) << QString::fromLatin1(kind) << QString::fromLatin1(standing);
        }
    }
    void replacesWhateverStandsUnderTheName()
    {
        QFETCH(QString, kind);
        QFETCH(QString, standing);
        QTemporaryDir folder, elsewhere;
        const QString name = kind == QLatin1String("xls") ? QStringLiteral("Progetti.xls") : QStringLiteral("Scheda_Progetto.rtf");
        const QString document = folder.filePath(name);
        const QString archive = folder.filePath(QStringLiteral("2024.prg"));
        const QString target = elsewhere.filePath(QStringLiteral("importante"));
        const QByteArray nativeDocument = QFile::encodeName(document);
        QByteArray kept(300000, '\0');
        for (int i = 0; i < kept.size(); ++i)
            kept[i] = char(i * 7 + i / 251);
        QStringList expected{name};
        QString keptPath;
        if (standing == QLatin1String("document")) {
            keptPath = document;
        } else if (standing == QLatin1String("link to a file")) {
            keptPath = target;
            QCOMPARE(::symlink(QFile::encodeName(target).constData(), nativeDocument.constData()), 0);
        } else if (standing == QLatin1String("link to nothing")) {
            QCOMPARE(::symlink(QFile::encodeName(target).constData(), nativeDocument.constData()), 0);
        } else {
            keptPath = archive;
            expected.prepend(QStringLiteral("2024.prg"));
        }
        QFile keptFile(keptPath);
        if (!keptPath.isEmpty()) {
            QVERIFY(keptFile.open(QIODevice::WriteOnly));
            QCOMPARE(keptFile.write(kept), qint64(kept.size()));
            keptFile.close();
            QVERIFY(keptFile.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            if (keptPath == archive)
                QCOMPARE(::link(QFile::encodeName(archive).constData(), nativeDocument.constData()), 0);
            // Someone who has it open goes on reading it whole.
            QVERIFY(keptFile.open(QIODevice::ReadOnly));
        }

        if (kind == QLatin1String("xls"))
            writeSpreadsheet(document, someRows(30000));
        else
            ProjectSheet::Write(document, sheetValues("a", "b"));

        struct stat st;
        QCOMPARE(::lstat(nativeDocument.constData(), &st), 0);
        QVERIFY(S_ISREG(st.st_mode));
        QCOMPARE(int(st.st_nlink), 1);
        // The permissions of the document it replaces; in place of a link
        // or of a file with other names, those of a new file.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        QCOMPARE(st.st_mode & 07777, keptPath == document ? 0700 : 0666 & ~mask);
        const QByteArray written = readFile(document);
        QVERIFY(written.startsWith(kind == QLatin1String("xls") ? QByteArray("<html") : QByteArray("{\\rtf1")));
        QVERIFY(written.endsWith(kind == QLatin1String("xls") ? QByteArray("</table></body></html>") : QByteArray("\\par }")));
        if (keptFile.isOpen()) {
            QCOMPARE(keptFile.readAll(), kept);
            if (keptPath != document)
                QCOMPARE(readFile(keptPath), kept);
        }
        QVERIFY(!QFile::exists(target) || keptPath == target);
        QCOMPARE(entries(folder.path()), expected);
    }

    // A program killed while it writes a document, or once it has written
    // all of it, leaves the previous document as it was. A new file that had
    // no name yet leaves nothing; one made with a name from the start (where
    // the file system makes none without) goes with the first document of
    // that name that a later run of the program writes.
    void killedWriterKeepsThePreviousDocument_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("whileWriting");
        QTest::addColumn<bool>("named");
        for (const bool named : {false, true}) {
            const char *const how = named ? "named from the start" : "without a name";
            QTest::addRow("spreadsheet, while writing, %s", how) << "xls" << true << named;
            QTest::addRow("spreadsheet, once written, %s", how) << "xls" << false << named;
            QTest::addRow("project sheet, once written, %s", how) << "rtf" << false << named;
        }
    }
    void killedWriterKeepsThePreviousDocument()
    {
        QFETCH(QString, kind);
        QFETCH(bool, whileWriting);
        QFETCH(bool, named);
        QTemporaryDir folder;
        const QString name = "documento." + kind;
        const QString document = folder.filePath(name);
        const auto write = [&](const QList<QStringList> &rows) {
            if (kind == QLatin1String("xls"))
                writeSpreadsheet(document, rows);
            else
                ProjectSheet::Write(document, sheetValues(rows.value(0).value(0), "fine"));
        };
        write(someRows(3));
        const QByteArray previous = readFile(document);

        const QList<QStringList> rows = someRows(KilledRows, 1);
        StoppedChild child([&](const StoppedChild::Stop &stop) {
            ReplacingFile::setNamedFromTheStart(named);
            if (whileWriting) {
                // Stopped two thirds of the way through.
                WriteSpreadsheetExportDocument(document, QStringLiteral("Foglio"), {{QStringLiteral("Uno"), 100}}, int(rows.size()),
                                               [&](int r, int c) -> const QString & {
                                                   if (r == KilledRows * 2 / 3)
                                                       stop();
                                                   return rows.at(r).at(c);
                                               });
            } else {
                DiskSync::setHook([&](int) {
                    stop();
                    return 0;
                });
                write(rows);
            }
        });
        QVERIFY(child.stopped());
        child.kill();
        QCOMPARE(readFile(document), previous);
        QCOMPARE(entries(folder.path()).size(), named ? 2 : 1);

        // The program run again.
        QCOMPARE(runInAnotherProcess([&] {
                     write(someRows(5, 2));
                     ReplacingFile::waitForLooksAtLeftBehind();
                     return 0;
                 }),
                 0);
        QVERIFY(readFile(document).contains("Riga 2.0"));
        QCOMPARE(entries(folder.path()), QStringList{name});
    }

    // Anyone who may write the folder can put there names like those of the
    // program's new files, as many as she likes. A look for left-behind new
    // files removes only the user's own that nobody has locked, of the
    // document's name; nothing of anyone else's, nor a file that has other
    // names too.
    void onlyTheUsersOwnLeftBehindFilesGo()
    {
        QTemporaryDir folder;
        const auto plant = [&](const char *name, uid_t owner) {
            const QByteArray path = QFile::encodeName(folder.filePath(QString::fromLatin1(name)));
            const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0 && owner != ::geteuid() && ::fchown(fd, owner, gid_t(-1)) != 0) {
                ::close(fd);
                return -1;
            }
            return fd;
        };
        const char *const leftBehind = ".Progetti.xls.4242.00000000000000ab";
        ::close(plant(leftBehind, ::geteuid()));
        const int hers = plant(".Progetti.xls.4243.00000000000000cd", 65534);
        if (hers < 0)
            QSKIP("cannot give a file to another user here");
        ::close(hers);
        // Being written by another program of the user's.
        const int writing = plant(".Progetti.xls.4244.00000000000000ef", ::geteuid());
        struct flock whole = {};
        whole.l_type = F_WRLCK;
        QCOMPARE(::fcntl(writing, F_OFD_SETLK, &whole), 0);
        ::close(plant(".Progetti.xls.4245.0000000000000012", ::geteuid()));
        QCOMPARE(::link(QFile::encodeName(folder.filePath(QStringLiteral(".Progetti.xls.4245.0000000000000012"))).constData(),
                        QFile::encodeName(folder.filePath(QStringLiteral("altro"))).constData()),
                 0);
        ::close(plant(".Progetti.xls.4246.000000000000001", ::geteuid()));
        ::close(plant(".Personale_Interno.xls.4247.0000000000000034", ::geteuid()));
        QStringList expected = entries(folder.path());
        expected.removeOne(QString::fromLatin1(leftBehind));
        expected.append(QStringLiteral("Progetti.xls"));

        writeSpreadsheet(folder.filePath(QStringLiteral("Progetti.xls")), someRows(3));
        ReplacingFile::waitForLooksAtLeftBehind();
        ::close(writing);
        QStringList left = entries(folder.path());
        left.sort();
        expected.sort();
        QCOMPARE(left, expected);
    }

    // Exports at once from several threads, and a reader looking all the
    // while: every export is reported done, and the reader only ever finds a
    // whole document, one of those written.
    void concurrentExportsEachLeaveAWholeDocument()
    {
        QTemporaryDir folder;
        const QString document = folder.filePath(QStringLiteral("Progetti.xls"));
        constexpr int Writers = 4;
        QList<QList<QStringList>> rows;
        QList<QByteArray> whole;
        for (int w = 0; w < Writers; ++w) {
            rows.append(someRows(15000 + 3000 * w, w));
            writeSpreadsheet(document, rows.last());
            whole.append(readFile(document));
        }
        std::atomic<int> done{0}, failed{0}, torn{0}, running{Writers};
        std::vector<std::thread> threads;
        for (int w = 0; w < Writers; ++w) {
            threads.emplace_back([&, w] {
                for (int round = 0; round < 5; ++round) {
                    try {
                        writeSpreadsheet(document, rows.at(w));
                        ++done;
                    } catch (const DocumentError &) {
                        ++failed;
                    }
                }
                --running;
            });
        }
        int reads = 0;
        while (running > 0 || reads == 0) {
            if (!whole.contains(readFile(document)))
                ++torn;
            ++reads;
        }
        for (std::thread &thread : threads)
            thread.join();
        QCOMPARE(failed.load(), 0);
        QCOMPARE(done.load(), Writers * 5);
        QCOMPARE(torn.load(), 0);
        QVERIFY(whole.contains(readFile(document)));
        QCOMPARE(entries(folder.path()), QStringList{QStringLiteral("Progetti.xls")});
    }

    // A file replaced in a folder that its caller holds open, as a path only
    // too: the file takes the name, and the caller's descriptor stays its own.
    void replacesInAnOpenFolder_data()
    {
        QTest::addColumn<int>("openedAs");
        QTest::newRow("open for reading") << int(O_RDONLY);
        QTest::newRow("path only") << int(O_PATH);
    }
    void replacesInAnOpenFolder()
    {
        QFETCH(int, openedAs);
        QTemporaryDir folder;
        QVERIFY(QFile(folder.filePath(QStringLiteral("unins000.dll"))).open(QIODevice::WriteOnly));
        const int fd = ::open(QFile::encodeName(folder.path()).constData(), openedAs | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        {
            ReplacingFile file;
            QVERIFY(file.create(fd, "unins000.dll", QFile::encodeName(folder.filePath(QStringLiteral("unins000.dll")))));
            QCOMPARE(::write(file.fd(), "nuovo", 5), ssize_t(5));
            QCOMPARE(file.replace(), 0);
        }
        QCOMPARE(::fcntl(fd, F_GETFD), FD_CLOEXEC);
        ::close(fd);
        QCOMPARE(readFile(folder.filePath(QStringLiteral("unins000.dll"))), QByteArray("nuovo"));
        QCOMPARE(entries(folder.path()), QStringList{QStringLiteral("unins000.dll")});
    }

    // Each character that is not its own byte, at every place in texts of
    // every length up to a few blocks of characters, is written as it
    // should be, and the plain characters around it stay as they are.
    void cellCharactersAtEveryPlace_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("character");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("&") << 1252 << QStringLiteral("&") << QByteArray("&amp;");
        QTest::newRow("<") << 1252 << QStringLiteral("<") << QByteArray("&lt;");
        QTest::newRow(">") << 1252 << QStringLiteral(">") << QByteArray("&gt;");
        QTest::newRow("accented") << 1252 << QStringLiteral("à") << QByteArray("\xE0");
        QTest::newRow("euro") << 1252 << QStringLiteral("€") << QByteArray("\x80");
        QTest::newRow("not in the page") << 1252 << QStringLiteral("Ω") << QByteArray("?");
        QTest::newRow("pair") << 1252 << QString::fromUtf16(u"\U0001F600") << QByteArray("?");
        QTest::newRow("nbsp") << 1252 << QString(QChar(0xA0)) << QByteArray("\xA0");
        QTest::newRow("C1 of a free byte") << 1252 << QString(QChar(0x81)) << QByteArray("\x81");
        QTest::newRow("C1 of a used byte") << 1252 << QString(QChar(0x80)) << QByteArray("?");
        QTest::newRow("last latin") << 1252 << QString(QChar(0xFF)) << QByteArray("\xFF");
        QTest::newRow("first beyond") << 1252 << QString(QChar(0x100)) << QByteArray("?");
        QTest::newRow("1251 accented") << 1251 << QStringLiteral("à") << QByteArray("?");
        QTest::newRow("1251 cyrillic") << 1251 << QStringLiteral("Ж") << QByteArray("\xC6");
        QTest::newRow("1251 <") << 1251 << QStringLiteral("<") << QByteArray("&lt;");
        QTest::newRow("several in a row") << 1252 << QString::fromUtf16(u"<\u20AC&\U0001F600\u00E8>")
                                          << QByteArray("&lt;\x80&amp;?\xE8&gt;");
    }
    void cellCharactersAtEveryPlace()
    {
        QFETCH(int, page);
        QFETCH(QString, character);
        QFETCH(QByteArray, bytes);
        ScopedCodePage codePage(page);
        QList<QStringList> rows;
        QList<QByteArray> expected;
        for (int length = 1; length <= 40; ++length) {
            for (int at = 0; at < length; ++at) {
                rows.append({QString(at, QLatin1Char('x')) + character + QString(length - at - 1, QLatin1Char('y')),
                             QStringLiteral("z")});
                expected.append(QByteArray(at, 'x') + bytes + QByteArray(length - at - 1, 'y'));
            }
        }
        writeSpreadsheet(path("caratteri.xls"), rows);
        QCOMPARE(firstCells(readFile(path("caratteri.xls"))), expected);
    }

    // A blank after a blank is written as a character reference, in a run
    // of any length at every place in a cell (the single-byte pages write
    // sixteen characters at a time) and under every kind of page; a blank
    // after another character stays a blank.
    void blankRunsAtEveryPlace_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("blanks");
        for (const int page : {1252, 1251, 932, 936}) {
            for (const int blanks : {1, 2, 3, 17})
                QTest::addRow("%d, %d blanks", page, blanks) << page << blanks;
        }
    }
    void blankRunsAtEveryPlace()
    {
        QFETCH(int, page);
        QFETCH(int, blanks);
        ScopedCodePage codePage(page);
        QList<QStringList> rows;
        QList<QByteArray> expected;
        const QByteArray written = ' ' + QByteArray("&#32;").repeated(blanks - 1);
        for (int length = 2; length <= 40; ++length) {
            for (int at = 1; at < length; ++at) {
                rows.append({QString(at, QLatin1Char('x')) + QString(blanks, QLatin1Char(' '))
                                 + QString(length - at, QLatin1Char('y')),
                             QStringLiteral("z")});
                expected.append(QByteArray(at, 'x') + written + QByteArray(length - at, 'y'));
            }
        }
        writeSpreadsheet(path("spazi.xls"), rows);
        QCOMPARE(firstCells(readFile(path("spazi.xls"))), expected);
    }

    // A cell's blanks at either end are trimmed off, runs and all. A header
    // title is written as given: a blank at its start stays a blank, as any
    // blank after another character, and only a blank after a blank becomes
    // a reference.
    void blanksAtTheEnds_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("1252") << 1252;
        QTest::newRow("932") << 932;
    }
    void blanksAtTheEnds()
    {
        QFETCH(int, page);
        ScopedCodePage codePage(page);
        const QStringList cells{QStringLiteral("   a  b   "), QStringLiteral(" c")};
        WriteSpreadsheetExportDocument(path("bordi.xls"), QStringLiteral("Foglio"),
                                       {{QStringLiteral("  Due  colonne  "), 100}, {QStringLiteral(" Uno"), 100}}, 1,
                                       [&](int, int c) -> const QString & { return cells.at(c); });
        const QByteArray xls = readFile(path("bordi.xls"));
        const QByteArray header = "<td style=\"text-align: left; font-weight: bold;\" sdnum=\"1040;0;@\" width=100>";
        QVERIFY(xls.contains("<tr>" + header + " &#32;Due &#32;colonne &#32;</td>" + header + " Uno</td></tr>"));
        QCOMPARE(firstCells(xls), QList<QByteArray>{"a &#32;b"});
        QVERIFY(xls.contains(">a &#32;b</td><td style=\"text-align: left;\" sdnum=\"1040;0;@\">c</td></tr>"));
    }

    // A document of several buffers' worth, in pieces of every size (one
    // longer than a buffer, many that straddle the end of one), holds every
    // piece once, in order, and nothing else.
    void longDocumentKeepsEveryPiece()
    {
        ScopedCodePage codePage(1252);
        QByteArray expected;
        {
            DocumentFile file(path("lungo.xls"));
            for (int i = 0; expected.size() < 6 * 1024 * 1024; ++i) {
                const qsizetype size = i == 39 || i == 40 || i == 41 ? 1024 * 1024 + 7 * i : (i * 7919) % 90001;
                QByteArray piece = QByteArray::number(i) + ':';
                for (qsizetype k = 0; k < size; ++k)
                    piece += char('a' + (k * 7 + i) % 26);
                if (i % 3 == 0) {
                    file.write(QString::fromLatin1(piece) + QStringLiteral("è"));
                    expected += piece + "\xE8";
                } else if (i % 3 == 1) {
                    file.writeBytes(piece);
                    expected += piece;
                } else {
                    std::memcpy(file.room(piece.size()), piece.constData(), size_t(piece.size()));
                    file.wrote(piece.size());
                    expected += piece;
                }
            }
            file.close();
        }
        const QByteArray written = readFile(path("lungo.xls"));
        QCOMPARE(written.size(), expected.size());
        const qsizetype firstDifference = std::mismatch(written.cbegin(), written.cend(), expected.cbegin()).first
                                          - written.cbegin();
        QCOMPARE(firstDifference, written.size());
    }
};

QTEST_GUILESS_MAIN(tst_ExportDocuments)
#include "tst_exportdocuments.moc"
