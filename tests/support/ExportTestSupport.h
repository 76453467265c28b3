#pragma once
// What the export window tests share: typing into a grid cell as a user
// does, reading files, and the export's question and failure texts.

#include "shell/ExportWindow.h"
#include "support/Controls.h"
#include "support/Faults.h"

#include <QApplication>
#include <QFile>
#include <QTest>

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

// An archive of some hundreds of GB, all holes (anyone who can write the
// program folder can put one there), read with `room` bytes left in memory.
inline void addFileTooBigForMemoryColumns()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<qint64>("room");
}

// Rows that memory cannot hold are a failure to read them: the window,
// opened by `open` over the archive at `path`, made of holes of the row's
// size and read with the row's room in memory, is painted and shows the
// rows it holds, numbered from 1, and no empty ones after them; holding
// none, its 10 empty rows.
template <typename Open>
void checkFileTooBigForMemory(const QString &path, int recordSize, Open open)
{
    QFETCH(qint64, bytes);
    QFETCH(qint64, room);
    const QString why = makeSparseFile(path, bytes);
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    MemoryCap cap(room);
    if (!cap.capped())
        QSKIP(qPrintable(cap.error()));
    const auto window = open();
    QVERIFY(!window->grab().isNull());
    const int rows = window->rowCount();
    QVERIFY2(rows < bytes / recordSize, qPrintable(QString::number(rows)));
    if (window->cellText(0, 0).isEmpty()) {
        QCOMPARE(rows, 10);
        QCOMPARE(window->cellText(rows - 1, 0), QString());
    } else {
        QCOMPARE(window->cellText(0, 0), QStringLiteral("1"));
        QCOMPARE(window->cellText(rows - 1, 0), QString::number(rows));
    }
}

} // namespace exporttest
