#pragma once
// The folder of the executable, where every file of the program lives.

#include <QString>

class ProgramFolder
{
public:
    // With a trailing "/".
    static QString path();
    // A file name inside the program folder.
    static QString file(const QString &name);
    // Tests point the program at a temporary folder; empty returns to the default.
    static void setOverride(const QString &folder);
};
