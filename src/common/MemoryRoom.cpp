#include "common/MemoryRoom.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The first line of a file under /proc that begins with `key`, its number
// in `unit` bytes; -1 when there is no such line or file.
qint64 procFigure(const char *file, const QByteArray &key, qint64 unit)
{
    QFile f(QString::fromLatin1(file));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (!line.startsWith(key))
            continue;
        bool ok = false;
        const qint64 value = line.mid(key.size()).trimmed().split(' ').value(0).toLongLong(&ok);
        return ok ? value * unit : -1;
    }
    return -1;
}

// What the system can give without swapping: memory that is free, and the
// caches it would drop for a program that asks.
qint64 systemRoom()
{
    const qint64 available = procFigure("/proc/meminfo", "MemAvailable:", 1024);
    if (available >= 0)
        return available;
#ifdef _SC_AVPHYS_PAGES
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    if (pages > 0)
        return qint64(pages) * ::sysconf(_SC_PAGESIZE);
#endif
    return -1;
}

// What a cap on the address space leaves: the cap less what the program has
// mapped already (the first figure of /proc/self/statm, in pages).
qint64 capRoom()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return -1;
    QFile statm(QStringLiteral("/proc/self/statm"));
    bool ok = statm.open(QIODevice::ReadOnly);
    const qint64 pages = ok ? statm.readAll().split(' ').value(0).toLongLong(&ok) : 0;
    if (!ok)
        return -1;
    return std::max<qint64>(0, qint64(limit.rlim_cur) - pages * ::sysconf(_SC_PAGESIZE));
}

} // namespace

qint64 MemoryRoom()
{
    const qint64 system = systemRoom();
    const qint64 cap = capRoom();
    if (system < 0 || cap < 0)
        return std::max(system, cap);
    return std::min(system, cap);
}

QString MemoryShortMessage()
{
    return QStringLiteral("Attenzione: la memoria del sistema non è sufficiente per caricare tutte le schede "
                          "dell'archivio.\n\r\n\rChiudere le altre applicazioni aperte e riprovare.");
}
