#pragma once
// The programs that read our documents back as a user's machine would
// (LibreOffice, pdftotext). The test command installs them and sets
// CORVALUME_READERS_REQUIRED, so there a missing one fails its check instead
// of skipping it unseen.

#include <QtTest>

#define SKIP_WITHOUT_READER(reason)                                              \
    do {                                                                         \
        if (qEnvironmentVariableIntValue("CORVALUME_READERS_REQUIRED") != 0)    \
            QFAIL(reason ", though the test command installs it");              \
        QSKIP(reason);                                                           \
    } while (false)
