#include "common/ResultList.h"

#include "common/TextRoutines.h"

#include <algorithm>
#include <cstring>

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

void sortLines(QStringList &lines) { std::stable_sort(lines.begin(), lines.end(), lineLess); }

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
