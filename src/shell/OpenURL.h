#pragma once
// The system opener every window uses to open a document, a web address or a
// new mail with the desktop's default application.

#include <QString>

class TMisc
{
public:
    TMisc() = delete;

    // Callers wrap file paths and "mailto:" addresses in double quotes; the
    // opener receives the target without them, as one single argument, and
    // is not waited for. Nothing is reported, whatever happens.
    static void Open(const QString &target);
};
