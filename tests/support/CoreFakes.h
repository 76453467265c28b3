#pragma once
// Fakes for the seams of the core library: the program folder, the clock and the
// code page. No widgets here, so the tests of common/ can use them.

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A temporary program folder for one test; restored when destroyed.
class TempProgramFolder
{
public:
    TempProgramFolder();
    ~TempProgramFolder();
    QString path() const;  // with trailing "/"
    QString file(const QString &name) const { return path() + name; }

private:
    std::unique_ptr<QTemporaryDir> dir;
};

// Pins the clock for one test.
class FixedClock
{
public:
    explicit FixedClock(const QDateTime &when);
    ~FixedClock();
};

// Switches the 8-bit code page for one test; the previous page comes back when destroyed.
class ScopedCodePage
{
public:
    explicit ScopedCodePage(int codePage);
    ~ScopedCodePage();

private:
    int saved;
};
