#pragma once

// Start-up measurement: with CORVALUME_FIRST_PAINT set, the process prints the
// monotonic clock (ns) at the first paint of its first window and ends there.
// Unset, nothing is installed. Header-only so a bare Qt program can share it.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace platform {

class FirstPaintProbe : public QObject
{
public:
    static void installIfAsked()
    {
        if (qEnvironmentVariableIsSet("CORVALUME_FIRST_PAINT"))
            QCoreApplication::instance()->installEventFilter(new FirstPaintProbe);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("first-paint %lld\n",
                        static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
            std::_Exit(0);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace platform
