#include "common/MemoryRoom.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>

#include <algorithm>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The lesser of two figures, where -1 is a figure not known.
qint64 least(qint64 a, qint64 b)
{
    if (a < 0 || b < 0)
        return std::max(a, b);
    return std::min(a, b);
}

// The whole of a small file (those under /proc and of the control groups are
// a few lines); empty when it cannot be read.
QByteArray fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The number at the start of `text`, after any blanks; -1 when there is none.
qint64 leadingNumber(QByteArrayView text)
{
    text = text.trimmed();
    const qsizetype blank = text.indexOf(' ');
    bool ok = false;
    const qint64 value = (blank < 0 ? text : text.first(blank)).toLongLong(&ok);
    return ok && value >= 0 ? value : -1;
}

// Calls `line` for each line of `text` until it returns true.
template<typename F>
void forEachLine(QByteArrayView text, F line)
{
    while (!text.isEmpty()) {
        const qsizetype end = text.indexOf('\n');
        if (line(end < 0 ? text : text.first(end)) || end < 0)
            return;
        text = text.sliced(end + 1);
    }
}

// The number on the first line of `text` that begins with `key`, in `unit`
// bytes; -1 when there is no such line.
qint64 keyedFigure(QByteArrayView text, QByteArrayView key, qint64 unit)
{
    qint64 value = -1;
    forEachLine(text, [&](QByteArrayView line) {
        if (!line.startsWith(key))
            return false;
        value = leadingNumber(line.sliced(key.size()));
        return true;
    });
    return value < 0 ? -1 : value * unit;
}

// What the system can give without swapping: memory that is free, and the
// caches it would drop for a program that asks.
qint64 systemRoom(const QString &root)
{
    const qint64 available
        = keyedFigure(fileText(root + QLatin1String("/proc/meminfo")), "MemAvailable:", 1024);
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
    const qint64 pages = leadingNumber(fileText(QStringLiteral("/proc/self/statm")));
    if (pages < 0)
        return -1;
    return std::max<qint64>(0, qint64(limit.rlim_cur) - pages * ::sysconf(_SC_PAGESIZE));
}

// The `n`th field (from 0) of a line of fields parted by single blanks.
QByteArrayView field(QByteArrayView line, int n)
{
    for (; n > 0; --n) {
        const qsizetype blank = line.indexOf(' ');
        if (blank < 0)
            return QByteArrayView();
        line = line.sliced(blank + 1);
    }
    const qsizetype blank = line.indexOf(' ');
    return blank < 0 ? line : line.first(blank);
}

// Whether `name` is one of the comma-parted words of `list`.
bool listed(QByteArrayView list, QByteArrayView name)
{
    for (;;) {
        const qsizetype comma = list.indexOf(',');
        if ((comma < 0 ? list : list.first(comma)) == name)
            return true;
        if (comma < 0)
            return false;
        list = list.sliced(comma + 1);
    }
}

// A path as /proc/self/mountinfo writes it, where a blank, a tab, a line end
// or a backslash is a backslash and three octal digits.
QByteArray mountPath(QByteArrayView written)
{
    QByteArray path;
    path.reserve(written.size());
    for (qsizetype i = 0; i < written.size(); ++i) {
        const bool octal = written[i] == '\\' && i + 3 < written.size()
                           && std::all_of(written.begin() + i + 1, written.begin() + i + 4,
                                          [](char c) { return c >= '0' && c <= '7'; });
        if (!octal) {
            path += written[i];
            continue;
        }
        path += char((written[i + 1] - '0') * 64 + (written[i + 2] - '0') * 8 + (written[i + 3] - '0'));
        i += 3;
    }
    return path;
}

// The room a group's memory limit leaves, -1 when it has none: the limit
// less what the group's processes take, plus the page cache the kernel would
// take back from the group before it kills any of them. What the group takes
// counts the files its processes read or wrote that are still cached, and an
// archive just read would otherwise count as memory taken. A group's own
// files are memory.max (or "max"), memory.current and memory.stat's
// inactive_file in cgroup v2; memory.limit_in_bytes (a figure near 2^63 when
// there is no limit, so any from 2^62 up is none), memory.usage_in_bytes and
// memory.stat's total_inactive_file (the group's with those below it) in v1.
// A limit or usage that cannot be read caps nothing; no memory.stat, no
// cache counted.
qint64 groupLevelRoom(const QString &folder, bool v2)
{
    const qint64 limit = leadingNumber(
        fileText(folder + (v2 ? QLatin1String("/memory.max") : QLatin1String("/memory.limit_in_bytes"))));
    if (limit < 0 || limit >= (qint64(1) << 62))
        return -1;
    const qint64 taken = leadingNumber(
        fileText(folder + (v2 ? QLatin1String("/memory.current") : QLatin1String("/memory.usage_in_bytes"))));
    if (taken < 0)
        return -1;
    const qint64 cache = keyedFigure(fileText(folder + QLatin1String("/memory.stat")),
                                     v2 ? QByteArrayView("inactive_file ") : QByteArrayView("total_inactive_file "), 1);
    return std::clamp(limit - taken + std::clamp<qint64>(cache, 0, limit), qint64(0), limit);
}

// The least room the limits of a group and of each group above it leave, in
// the cgroup v2 hierarchy or in the v1 hierarchy of the memory controller
// (a mount of type cgroup with "memory" among its options); -1 when none of
// them has a limit or the hierarchy is not mounted. `group` is the group's
// path from the root of the hierarchy, as /proc/self/cgroup gives it; a mount
// may show only a part of the hierarchy (in a cgroup namespace, a
// container), whose path is the mount's root, and nothing above its mount
// point. Where more than one mount shows the group, the one that shows most
// of the groups above it is read.
qint64 hierarchyRoom(const QString &root, QByteArrayView mountinfo, QByteArrayView group, bool v2)
{
    QByteArray mountPoint, below;
    qsizetype shownFrom = -1;
    forEachLine(mountinfo, [&](QByteArrayView line) {
        // "ID parent major:minor root mount-point options [optional...] - type source super-options"
        const qsizetype dash = line.indexOf(" - ");
        if (dash < 0)
            return false;
        const QByteArrayView tail = line.sliced(dash + 3);
        if (field(tail, 0) != (v2 ? QByteArrayView("cgroup2") : QByteArrayView("cgroup"))
            || (!v2 && !listed(field(tail, 2), "memory")))
            return false;
        const QByteArray mountRoot = mountPath(field(line, 3));
        const QByteArrayView inside = mountRoot == "/" ? QByteArrayView() : QByteArrayView(mountRoot);
        if (!group.startsWith(inside) || (group.size() > inside.size() && group[inside.size()] != '/'))
            return false;
        if (shownFrom < 0 || inside.size() < shownFrom) {
            shownFrom = inside.size();
            mountPoint = mountPath(field(line, 4));
            below = group.sliced(inside.size()).toByteArray();
        }
        return false;
    });
    if (shownFrom < 0)
        return -1;
    if (mountPoint.endsWith('/'))
        mountPoint.chop(1);
    if (below.endsWith('/'))
        below.chop(1);
    const QString top = root + QFile::decodeName(mountPoint);
    QString folder = top + QFile::decodeName(below);
    qint64 room = -1;
    for (;;) {
        room = least(room, groupLevelRoom(folder, v2));
        if (folder.size() <= top.size())
            return room;
        folder.truncate(folder.lastIndexOf(QLatin1Char('/')));
    }
}

// The room the memory limits of the program's control groups leave, in the
// unified hierarchy (cgroup v2, the line "0::/path" of /proc/self/cgroup) and
// in the memory controller's (cgroup v1, "N:memory:/path" or memory among
// other controllers). -1 when no group has a limit.
qint64 groupRoom(const QString &root)
{
    const QByteArray groups = fileText(root + QLatin1String("/proc/self/cgroup"));
    QByteArrayView unified, memory;
    forEachLine(groups, [&](QByteArrayView line) {
        const qsizetype first = line.indexOf(':');
        const qsizetype second = first < 0 ? -1 : line.indexOf(':', first + 1);
        if (second < 0)
            return false;
        const QByteArrayView controllers = line.sliced(first + 1, second - first - 1);
        if (line.first(first) == "0" && controllers.isEmpty())
            unified = line.sliced(second + 1);
        else if (listed(controllers, "memory"))
            memory = line.sliced(second + 1);
        return false;
    });
    if (unified.isEmpty() && memory.isEmpty())
        return -1;
    const QByteArray mountinfo = fileText(root + QLatin1String("/proc/self/mountinfo"));
    return least(unified.isEmpty() ? -1 : hierarchyRoom(root, mountinfo, unified, true),
                 memory.isEmpty() ? -1 : hierarchyRoom(root, mountinfo, memory, false));
}

} // namespace

qint64 MemoryRoomUnder(const QString &root)
{
    return least(systemRoom(root), groupRoom(root));
}

qint64 MemoryRoom()
{
    return least(MemoryRoomUnder(QString()), capRoom());
}

QString MemoryShortMessage()
{
    return QStringLiteral("Attenzione: la memoria del sistema non è sufficiente per caricare tutte le schede "
                          "dell'archivio.\n\r\n\rChiudere le altre applicazioni aperte e riprovare.");
}
