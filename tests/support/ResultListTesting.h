#pragma once
// Driving the result list windows the way a user does: typing a find key,
// Trova, a double click on a line; and what a list that could not read its
// archive shows.

#include "common/RecordFile.h"
#include "shell/ResultListKit.h"
#include "shell/ResultListWindow.h"
#include "support/Controls.h"
#include "support/Fakes.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace listtest {

// A dialog shown by the modal fake is not yet the active window; a user's is.
inline void activate(QWidget *dialog)
{
    QApplication::setActiveWindow(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
}

inline QStringList lines(const ResultListWindow *w) { return kit::resultLines(ctl<kit::ResultListBox>(w, "lstRecords")); }

// The first `width` characters of every line, trimmed: the names of the listed records.
inline QStringList firstColumn(const ResultListWindow *w, int width)
{
    QStringList names;
    for (const QString &line : lines(w))
        names.append(line.left(width).trimmed());
    return names;
}

inline QString selectedLine(const ResultListWindow *w)
{
    const int row = kit::selectedResultLine(ctl<kit::ResultListBox>(w, "lstRecords"));
    return row < 0 ? QString() : ctl<kit::ResultListBox>(w, "lstRecords")->line(row);
}

// Types the key and presses Return, which only moves to Trova; Return
// again runs Trova.
inline void find(ResultListWindow *w, const QString &key)
{
    ctl<QLineEdit>(w, "txtTrova")->setFocus();
    ctl<QLineEdit>(w, "txtTrova")->selectAll();
    QTest::keyClicks(ctl<QLineEdit>(w, "txtTrova"), key);
    const QModelIndexList before = ctl<kit::ResultListBox>(w, "lstRecords")->selectionModel()->selectedIndexes();
    QTest::keyClick(ctl<QLineEdit>(w, "txtTrova"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ctl<QPushButton>(w, "btnTrova")));
    QCOMPARE(ctl<kit::ResultListBox>(w, "lstRecords")->selectionModel()->selectedIndexes(), before);
    QTest::keyClick(ctl<QPushButton>(w, "btnTrova"), Qt::Key_Return);
}

inline void doubleClickRow(ResultListWindow *w, int row)
{
    kit::ResultListBox *list = ctl<kit::ResultListBox>(w, "lstRecords");
    const QPoint at = list->visualRect(list->model()->index(row, 0)).topLeft() + QPoint(20, 4);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

inline void doubleClickLine(ResultListWindow *w, const QString &line)
{
    const int row = int(lines(w).indexOf(line));
    QVERIFY2(row >= 0, qPrintable(line));
    doubleClickRow(w, row);
}

// A double click on the list's empty part, with no line selected.
inline void doubleClickNothing(ResultListWindow *w)
{
    ctl<kit::ResultListBox>(w, "lstRecords")->clearSelection();
    QTest::mouseDClick(ctl<kit::ResultListBox>(w, "lstRecords")->viewport(), Qt::LeftButton, {},
                       QPoint(20, ctl<kit::ResultListBox>(w, "lstRecords")->viewport()->height() - 5));
}

// A list that could not read its whole archive: once it is on the screen it
// says so with the archive's message (or the one given), in a plain box,
// holds no line, and Stampa says the same again and prints nothing.
inline void checkToldAndNotPrinted(ResultListWindow *w, const FakeMessages &messages, const FakePrinting &printing,
                                   const QString &message = ArchiveAccessMessage())
{
    QCoreApplication::processEvents();
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().kind, platform::MessageKind::Plain);
    QCOMPARE(messages.last().text, message);
    QCOMPARE(lines(w), QStringList());
    QTest::mouseClick(ctl<QPushButton>(w, "btnStampa"), Qt::LeftButton);
    QCOMPARE(messages.count(), 2);
    QCOMPARE(messages.last().text, message);
    QCOMPARE(printing.jobs.size(), 0);
}

} // namespace listtest
