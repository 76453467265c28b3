#pragma once
// What every fuzz target shares: the code pages the records are read in, and
// a check that stops the run with a message when a property does not hold.

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

// Every page a record may be written in: the single-byte Windows pages and
// the four East Asian double-byte ones.
inline constexpr int kCodePages[] = {874, 1250, 1251, 1252, 1253, 1254, 1255,
                                     1256, 1257, 1258, 932, 936, 949, 950};
inline constexpr int kCodePageCount = int(sizeof kCodePages / sizeof kCodePages[0]);

[[noreturn]] inline void failed(const char *property, const QString &detail)
{
    std::fprintf(stderr, "property broken: %s\n%s\n", property, detail.toUtf8().constData());
    std::abort();
}

inline void require(bool holds, const char *property, const QString &detail = QString())
{
    if (!holds)
        failed(property, detail);
}

// Keeps a result computed only for the sanitizers to watch, so that the
// compiler cannot drop the work.
template <typename T>
inline void keep(T value)
{
    static volatile T sink;
    sink = value;
}

inline QString hex(const QByteArray &bytes) { return QString::fromLatin1(bytes.toHex(' ')); }

} // namespace fuzz
