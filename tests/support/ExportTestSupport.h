#pragma once
// What the export window tests share: typing into a grid cell as a user
// does, reading files, the export's question and failure texts, and grids
// that could not read their whole archive.

#include "common/MemoryRoom.h"
#include "common/RecordFile.h"
#include "shell/ExportWindow.h"
#include "support/Controls.h"
#include "support/Fakes.h"
#include "support/Faults.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QTest>
#include <optional>

namespace exporttest {

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline void typeChar(QWidget *w, QChar c)
{
    if (c.unicode() < 0x80 && c.isPrint())
        QTest::keyClick(w, c.toLatin1());
    else
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// Selects the cell and types `text` into it as a user does; `finish` true
// ends with Return, false leaves the cell's editor open. False when the
// cell opened no editor (a column that takes no typing).
inline bool typeIntoCell(ExportWindow &window, int row, int column, const QString &text, bool finish = true)
{
    ExportGrid *grid = ctl<ExportGrid>(&window, "grdRecords");
    const QModelIndex index = grid->model()->index(row, column);
    grid->setFocus();
    grid->setCurrentIndex(index);
    grid->scrollTo(index);
    // Typing over a cell replaces its text, as in a spreadsheet.
    typeChar(grid, text.at(0));
    QWidget *editor = grid->indexWidget(index);
    if (!editor)
        return false;
    for (int i = 1; i < text.size(); ++i)
        typeChar(editor, text.at(i));
    if (finish) {
        // The item view commits a Return-ended edit from the event loop.
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    return true;
}

inline const QString FirstQuestion = QStringLiteral(
    "L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del numero di "
    "schede presenti in archivio.\r\n\r\nSi vuole esportare i dati adesso?");
inline const QString SecondQuestion = QStringLiteral(
    "Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");
inline const QString Failure = QStringLiteral(
    "Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
    "Accertarsi che il file di Excel non sia già aperto.");

// A grid that could not read its whole archive: once the window is on the
// screen it says `message`, in a plain box; it holds none of the archive,
// only its empty rows; and "Esporta" says the same again and writes no
// document, the previous one staying as it was.
inline void checkToldAndNotExported(ExportWindow &window, FakeMessages &messages, const QString &document,
                                    const QString &message)
{
    QCoreApplication::processEvents();
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().kind, platform::MessageKind::Plain);
    QCOMPARE(messages.last().text, message);
    QCOMPARE(window.rowCount(), ExportWindow::InitialRows);
    for (int row = 0; row < window.rowCount(); ++row)
        QCOMPARE(window.cellText(row, 0), QString());

    QVERIFY(writeFile(document, "previous export"));
    ctl<QAbstractButton>(&window, "cmdEsporta")->click();
    QCOMPARE(messages.count(), 2);
    QCOMPARE(messages.last().kind, platform::MessageKind::Plain);
    QCOMPARE(messages.last().text, message);
    QCOMPARE(readFile(document), QByteArray("previous export"));
    QVERIFY(window.isVisible());
}

// A save of another workstation that holds the archive for writing longer
// than a read waits for it: from before the window opens, or from the
// middle of the read that fills the grid.
inline void addStalledSaveColumns()
{
    QTest::addColumn<bool>("midRead");
    QTest::newRow("from before the window opens") << false;
    QTest::newRow("from the middle of the read") << true;
}

// The grid over an archive of `records` empty records at `path`, opened by
// `open` while a stalled save holds it, says so with the archive's message
// and exports nothing.
template <typename Open>
void checkStalledSave(const QString &path, int recordSize, qint64 records, Open open, FakeMessages &messages,
                      const QString &document)
{
    QFETCH(bool, midRead);
    const QString why = makeSparseFile(path, records * recordSize);
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    const LockWait wait(200);
    StalledSave save(path, recordSize, midRead);
    if (!midRead)
        QVERIFY(save.holding());
    const auto window = open();
    if (midRead)
        QVERIFY(save.holding());
    checkToldAndNotExported(*window, messages, document, ArchiveAccessMessage());
}

// An archive of `bytes` bytes, all holes (anyone who can write the program
// folder can put one there), read with `room` bytes of address space left,
// or (0) with all the memory the machine has.
inline void addFileTooBigForMemoryColumns()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<qint64>("room");
}

// Bytes this process has read through read calls so far (rchar of
// /proc/self/io); -1 when the system does not say.
inline qint64 bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

// Rows that memory cannot hold are told at once: the window, opened by
// `open` over the archive at `path`, made of holes of the row's size,
// reads none of it, is painted, and says so with the memory message, holding
// none of its rows.
template <typename Open>
void checkFileTooBigForMemory(const QString &path, int recordSize, Open open, FakeMessages &messages,
                              const QString &document)
{
    QFETCH(qint64, bytes);
    QFETCH(qint64, room);
    const QString why = makeSparseFile(path, bytes);
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    std::optional<MemoryCap> cap;
    if (room > 0) {
        cap.emplace(room);
        if (!cap->capped())
            QSKIP(qPrintable(cap->error()));
    } else {
        // A row takes more than the list of its 16 texts, 24 bytes each.
        QFile meminfo(QStringLiteral("/proc/meminfo"));
        QVERIFY(meminfo.open(QIODevice::ReadOnly));
        const qint64 machine = meminfo.readLine().split(':').value(1).trimmed().split(' ').value(0).toLongLong() * 1024;
        if (machine >= bytes / recordSize * 16 * 24)
            QSKIP("this machine has memory for a row of every record of the archive");
    }
    const qint64 readBefore = bytesReadSoFar();
    QVERIFY(readBefore >= 0);
    const auto window = open();
    QVERIFY(!window->grab().isNull());
    const qint64 read = bytesReadSoFar() - readBefore;
    QVERIFY2(read < 64 * 1024 * 1024, qPrintable(QString::number(read)));
    cap.reset();
    checkToldAndNotExported(*window, messages, document, MemoryShortMessage());
}

} // namespace exporttest
