#include "platform/Opener.h"

#include <QProcess>

namespace platform {
namespace {
OpenerFunction opener;
}

void openWithSystem(const QString &target)
{
    if (opener) {
        opener(target);
        return;
    }
#ifdef Q_OS_MACOS
    const QString program = QStringLiteral("open");
#else
    const QString program = QStringLiteral("xdg-open");
#endif
    // Detached and with an argument list: no shell ever sees the target, and
    // the outcome is not waited for.
    QProcess::startDetached(program, {target});
}

void setOpener(OpenerFunction f) { opener = std::move(f); }

} // namespace platform
