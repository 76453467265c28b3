#include "shell/OpenURL.h"

#include "platform/Opener.h"

void TMisc::Open(const QString &target)
{
    // The double quotes only ever kept a shell from splitting the target.
    // No shell is involved here, so one surrounding pair is dropped and
    // everything else, quotes and blanks inside included, is handed on as
    // it is: it can only ever be the opener's single argument.
    QString bare = target;
    const QChar quote(QLatin1Char('"'));
    if (bare.size() >= 2 && bare.startsWith(quote) && bare.endsWith(quote))
        bare = bare.mid(1, bare.size() - 2);
    platform::openWithSystem(bare);
}
