#pragma once
// What the shell's window tests share: the main windows of one test, the
// password store as bytes, and the check that a test leaves no window open.

#include "app/Startup.h"
#include "support/Fakes.h"
#include "support/RefusedFiles.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <functional>
#include <memory>

namespace shelltest {

// The shipped store: "pergamenodrilo", scrambled.
inline const QByteArray DefaultStore = QByteArrayLiteral("[Accesso]\r\nValore=B1217C4EA51DC021105A864BC955\r\n");
// A value with one pair that is not hexadecimal.
inline const QByteArray BrokenStore = QByteArrayLiteral("[Accesso]\r\nValore=B1217C4EA51DZ021105A864BC955\r\n");

inline void writeStore(const TempProgramFolder &folder, const QByteArray &bytes)
{
    QFile file(folder.file(QStringLiteral("unins000.dll")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline QByteArray readStore(const TempProgramFolder &folder)
{
    QFile file(folder.file(QStringLiteral("unins000.dll")));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// The shipped store made no file to use as `how` says; empty, or why not here.
inline QString refuseStore(const TempProgramFolder &folder, const QString &how)
{
    return refusedfiles::make(folder.file(QStringLiteral("unins000.dll")), DefaultStore, how);
}

// Types like QTest::keyClicks, letters beyond ASCII included.
inline void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(w, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }
}

inline QList<QWidget *> visibleWindows()
{
    QList<QWidget *> visible;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            visible.append(w);
    }
    return visible;
}

// Fakes and the windows of one test, in a fresh program folder.
struct Session
{
    TempProgramFolder folder;
    FakeMessages messages;
    FakeModal modal;
    FakeOpener opener;
    const std::unique_ptr<Startup::Windows> windows = Startup::createWindows();
};

// Runs `action` inside the event loop; the result is the loop's exit code,
// or -1 when nothing ended the loop.
inline int runUntilTerminated(const std::function<void()> &action)
{
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, []() { QCoreApplication::exit(-1); });
    watchdog.start(3000);
    QTimer::singleShot(0, &watchdog, action);
    return QCoreApplication::exec();
}

// Ends a window test: no dialog may outlive its use, and once the main
// windows are gone nothing is left on screen.
inline void checkNothingLeftOpen(std::unique_ptr<Session> &session)
{
    for (QWidget *w : visibleWindows())
        QVERIFY2(!qobject_cast<QDialog *>(w), qPrintable(w->objectName() + " left open"));
    session.reset();
    const QList<QWidget *> left = visibleWindows();
    QVERIFY2(left.isEmpty(), left.isEmpty() ? "" : qPrintable(left.first()->objectName() + " left visible"));
}

} // namespace shelltest
