/*
 * Each guard sets one seam of the core library when built and undoes it when destroyed; the
 * program folder and the clock are cleared to empty values, while the code page goes back to the
 * one saved at construction.
 */
#include "support/CoreFakes.h"

#include "common/Clock.h"
#include "common/CodePage.h"
#include "common/ProgramFolder.h"

TempProgramFolder::TempProgramFolder() : dir(std::make_unique<QTemporaryDir>())
{
    ProgramFolder::setOverride(dir->path());
}
TempProgramFolder::~TempProgramFolder() { ProgramFolder::setOverride(QString()); }

QString TempProgramFolder::path() const { return dir->path() + QLatin1Char('/'); }

FixedClock::FixedClock(const QDateTime &when) { Clock::setFixed(when); }
FixedClock::~FixedClock() { Clock::setFixed(QDateTime()); }

ScopedCodePage::ScopedCodePage(int codePage) : saved(CodePage::current()) { CodePage::setCurrent(codePage); }
ScopedCodePage::~ScopedCodePage() { CodePage::setCurrent(saved); }
