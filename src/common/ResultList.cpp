#include "common/ResultList.h"

#include "common/TextRoutines.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

namespace resultlist {

namespace {

inline char16_t foldUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

// The first position from `i` on where `a` and `b` hold different
// characters, or `n`: four characters compared at a time.
qsizetype firstDifference(const char16_t *a, const char16_t *b, qsizetype i, qsizetype n)
{
    for (; i + 4 <= n; i += 4) {
        quint64 x, y;
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        if (x != y)
            break;
    }
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

} // namespace

int compareLines(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t *pa = reinterpret_cast<const char16_t *>(a.constData());
    const char16_t *pb = reinterpret_cast<const char16_t *>(b.constData());
    // Lines of one list share long beginnings (names, fixed captions): equal
    // characters fold alike, so only where the characters differ is folding
    // needed. Sorting a long list spent most of its time here.
    for (qsizetype i = firstDifference(pa, pb, 0, n); i < n; i = firstDifference(pa, pb, i + 1, n)) {
        const char16_t ca = foldUpper(pa[i]);
        const char16_t cb = foldUpper(pb[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

int insertPosition(const QStringList &sorted, const QString &line)
{
    const auto it = std::upper_bound(sorted.cbegin(), sorted.cend(), line, lineLess);
    return int(it - sorted.cbegin());
}

namespace {

// A line being sorted: eight of its characters at a time, folded, in two
// numbers whose order is theirs, its length and its place in the order added.
struct SortEntry
{
    quint64 high;
    quint64 low;
    int size;
    int index;
};

// The lines' characters, by the order added.
struct SortSource
{
    std::vector<const char16_t *> text;

    // Characters `from` to `from` + 3 of line `e`, folded, the first in the
    // high bits; past the end of the line zeros, which sort before any
    // character, as the end of a line does.
    quint64 chunk(const SortEntry &e, qsizetype from) const
    {
        const char16_t *t = text[size_t(e.index)];
        quint64 key = 0;
        for (qsizetype i = from; i < from + 4; ++i)
            key = (key << 16) | (i < e.size ? foldUpper(t[i]) : 0u);
        return key;
    }
};

bool sameKey(const SortEntry &a, const SortEntry &b) { return a.high == b.high && a.low == b.low; }

// Sorts entries whose first `from` characters fold alike, eight characters
// at a time: only the lines that still share a beginning look further.
void sortFrom(const SortSource &source, SortEntry *first, SortEntry *last, qsizetype from)
{
    while (last - first > 1) {
        bool longer = false;
        for (SortEntry *e = first; e != last; ++e) {
            e->high = source.chunk(*e, from);
            e->low = source.chunk(*e, from + 4);
            longer = longer || e->size > from + 8;
        }
        if (!longer) {
            // Every line ends here: the same keys are lines equal up to the
            // shorter one's end, and the shorter sorts first.
            std::sort(first, last, [](const SortEntry &a, const SortEntry &b) {
                return std::tie(a.high, a.low, a.size, a.index) < std::tie(b.high, b.low, b.size, b.index);
            });
            return;
        }
        std::sort(first, last, [](const SortEntry &a, const SortEntry &b) {
            return std::tie(a.high, a.low, a.index) < std::tie(b.high, b.low, b.index);
        });
        if (sameKey(*first, *(last - 1))) {
            // All alike so far (the same line many times): look further
            // without going deeper.
            from += 8;
            continue;
        }
        for (SortEntry *run = first; run != last;) {
            SortEntry *end = run + 1;
            while (end != last && sameKey(*end, *run))
                ++end;
            if (end - run > 1)
                sortFrom(source, run, end, from + 8);
            run = end;
        }
        return;
    }
}

} // namespace

void sortLines(QStringList &lines)
{
    // A comparison sort over the lines themselves went after every line's
    // characters through its pointer, again and again: a long list took
    // longer to sort than to read from the archive. The folded characters
    // compared as numbers, with the order added as the last key, give the
    // same stable order; the lines then change places where they are.
    const qsizetype n = lines.size();
    QString *given = lines.data();
    SortSource source;
    source.text.resize(static_cast<size_t>(n));
    std::vector<SortEntry> entries(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        source.text[size_t(i)] = reinterpret_cast<const char16_t *>(given[i].constData());
        entries[size_t(i)] = {0, 0, int(given[i].size()), int(i)};
    }
    sortFrom(source, entries.data(), entries.data() + n, 0);

    // Line entries[k].index goes to place k: each cycle of places is
    // followed once, moving every line it holds one step.
    for (qsizetype start = 0; start < n; ++start) {
        if (entries[size_t(start)].index == start)
            continue;
        QString held = std::move(given[start]);
        qsizetype place = start;
        while (entries[size_t(place)].index != start) {
            const qsizetype from = entries[size_t(place)].index;
            given[place] = std::move(given[from]);
            entries[size_t(place)].index = int(place);
            place = from;
        }
        given[place] = std::move(held);
        entries[size_t(place)].index = int(place);
    }
}

QString &LastSearchKey(ListKind kind)
{
    static QString keys[int(ListKind::CostSummary) + 1];
    return keys[int(kind)];
}

int FindInList(const QStringList &lines, int selected, const QString &key, QString &lastSearchKey)
{
    const int count = int(lines.size());
    if (count == 0)
        return -1;
    if (selected < 0 || selected >= count)
        selected = 0;

    const QString folded = LowerAscii(key);
    const bool sameKey = folded == lastSearchKey;
    lastSearchKey = folded;
    if (folded.isEmpty())
        return selected;

    const auto matches = [&](int i) { return LowerAscii(lines[i]).contains(folded); };
    const int start = sameKey ? selected : 0;
    int i = start;
    if (!sameKey && matches(i))
        return i;
    do {
        i = (i + 1 == count) ? 0 : i + 1;
        if (matches(i))
            return i;
    } while (i != start);
    return selected;
}

} // namespace resultlist
