#pragma once
// The program folder and fakes a window test starts each case with, and the
// check that the case closed every window it opened: a window left on screen
// would otherwise take the focus and the messages of the next case.

#include "support/CoreFakes.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QWidget>
#include <QtTest>
#include <memory>

struct WindowTestFakes
{
    std::unique_ptr<TempProgramFolder> folder;
    std::unique_ptr<FakeMessages> messages;
    std::unique_ptr<FakeOpener> opener;

    void makeFakes()
    {
        folder = std::make_unique<TempProgramFolder>();
        messages = std::make_unique<FakeMessages>();
        opener = std::make_unique<FakeOpener>();
    }

    // Fails the running case when a window is still visible.
    void dropFakes()
    {
        opener.reset();
        messages.reset();
        folder.reset();
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName() + QStringLiteral(" left visible")));
    }
};
