#include "common/ResultList.h"

#include "common/TextRoutines.h"
#include "common/VectorText.h"

#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <new>
#include <system_error>
#include <thread>
#include <tuple>
#include <vector>

namespace resultlist {

namespace {

using vectortext::firstDifference;
using vectortext::foldAsciiUpper;
using vectortext::prefetch;

// compareLines of two lines that fold alike before `from`.
int compareFrom(const char16_t *pa, qsizetype na, const char16_t *pb, qsizetype nb, qsizetype from)
{
    const qsizetype n = std::min(na, nb);
    // Lines of one list share long beginnings (names, fixed captions): equal
    // characters fold alike, so only where the characters differ is folding
    // needed.
    for (qsizetype i = firstDifference(pa, pb, from, n); i < n; i = firstDifference(pa, pb, i + 1, n)) {
        const char16_t ca = foldAsciiUpper(pa[i]);
        const char16_t cb = foldAsciiUpper(pb[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (na == nb)
        return 0;
    return na < nb ? -1 : 1;
}

} // namespace

int compareLines(const QString &a, const QString &b)
{
    return compareFrom(reinterpret_cast<const char16_t *>(a.constData()), a.size(),
                       reinterpret_cast<const char16_t *>(b.constData()), b.size(), 0);
}

int insertPosition(const QStringList &sorted, const QString &line)
{
    const auto it = std::upper_bound(sorted.cbegin(), sorted.cend(), line, lineLess);
    return int(it - sorted.cbegin());
}

namespace {

// A line being sorted: eight of its characters from the depth reached,
// folded, in two numbers whose order is theirs (the first four in `high`,
// the first of them in the top bits; past the end of the line zeros, which
// sort before any character, as the end does), its characters, its length
// and its place in the order added.
struct SortEntry
{
    quint64 high;
    quint64 low;
    const char16_t *text;
    int size;
    int index;
};

void readChunk(SortEntry &e, qsizetype from)
{
    vectortext::FoldedEight folded;
    if (from + 8 <= e.size) {
        folded = vectortext::foldEight(e.text + from);
    } else {
        char16_t last[8] = {};
        std::copy(e.text + std::min<qsizetype>(from, e.size), e.text + e.size, last);
        folded = vectortext::plain::foldEight(last);
    }
    e.high = folded.high;
    e.low = folded.low;
}

bool sameChunk(const SortEntry &a, const SortEntry &b) { return a.high == b.high && a.low == b.low; }

// How many characters from `from` on every line of [first, last) shares,
// folded, with the first one (up to the shortest line's end).
qsizetype sharedLength(const SortEntry *first, const SortEntry *last, qsizetype from)
{
    qsizetype shared = first->size - from;
    for (const SortEntry *e = first + 1; e != last && shared > 0; ++e) {
        if (last - e > 8)
            prefetch(e[8].text + from);
        const qsizetype end = from + std::min<qsizetype>(shared, e->size - from);
        qsizetype i = firstDifference(first->text, e->text, from, end);
        while (i < end && foldAsciiUpper(first->text[i]) == foldAsciiUpper(e->text[i]))
            i = firstDifference(first->text, e->text, i + 1, end);
        shared = i - from;
    }
    return std::max<qsizetype>(shared, 0);
}

// At most this many different chunks in a group are told apart by their
// rank among them.
constexpr int FewChunks = 32;

// Sorts [first, last), which is in the order added, by chunk through `spare`
// (as long as the range) when its lines hold at most FewChunks different
// chunks, as lines of a handful of kinds or names do: one pass finds each
// line's chunk among them, one more puts the lines in place, where a
// counting sort takes a pass for each byte that differs. False, and nothing
// moved, when they hold more.
bool sortByFewChunks(SortEntry *first, SortEntry *last, SortEntry *spare)
{
    const size_t n = size_t(last - first);
    constexpr size_t Slots = 2 * FewChunks;
    struct Slot
    {
        quint64 high;
        quint64 low;
        int chunk;
    };
    Slot table[Slots];
    for (Slot &slot : table)
        slot.chunk = -1;
    quint64 highs[FewChunks], lows[FewChunks];
    quint32 count[FewChunks] = {};
    int chunks = 0;
    static thread_local std::vector<quint8> chunkOf;
    chunkOf.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const SortEntry &e = first[i];
        quint64 hash = (e.high ^ (e.low * 0x9E3779B97F4A7C15ull)) * 0xFF51AFD7ED558CCDull;
        size_t at = size_t(hash >> 58) & (Slots - 1);
        while (table[at].chunk >= 0 && (table[at].high != e.high || table[at].low != e.low))
            at = (at + 1) & (Slots - 1);
        if (table[at].chunk < 0) {
            if (chunks == FewChunks)
                return false;
            table[at] = {e.high, e.low, chunks};
            highs[chunks] = e.high;
            lows[chunks] = e.low;
            ++chunks;
        }
        chunkOf[i] = quint8(table[at].chunk);
        ++count[table[at].chunk];
    }
    int order[FewChunks];
    for (int c = 0; c < chunks; ++c)
        order[c] = c;
    std::sort(order, order + chunks,
              [&](int a, int b) { return std::tie(highs[a], lows[a]) < std::tie(highs[b], lows[b]); });
    quint32 start[FewChunks];
    quint32 at = 0;
    for (int r = 0; r < chunks; ++r) {
        start[order[r]] = at;
        at += count[order[r]];
    }
    for (size_t i = 0; i < n; ++i)
        spare[start[chunkOf[i]]++] = first[i];
    std::copy(spare, spare + n, first);
    return true;
}

// Sorts [first, last), which is in the order added, by chunk, keeping the
// order of equal chunks. Lines told apart by a few characters (a letter, a
// word) differ in a few bytes of their chunks: a counting sort on each byte
// that differs, from the last, through `spare` (as long as the range), costs
// a pass over the range for each; otherwise a comparison sort.
void sortByChunk(SortEntry *first, SortEntry *last, SortEntry *spare)
{
    const size_t n = size_t(last - first);
    quint64 highDiffers = 0, lowDiffers = 0;
    // Lines of one group often come in order already, as the archive gives
    // them (codes handed out in turn): then there is nothing to move.
    bool ordered = true;
    for (const SortEntry *e = first + 1; e != last; ++e) {
        highDiffers |= e->high ^ first->high;
        lowDiffers |= e->low ^ first->low;
        ordered = ordered && (e[-1].high < e->high || (e[-1].high == e->high && e[-1].low <= e->low));
    }
    if (ordered)
        return;
    int bytes[16];
    int passes = 0;
    for (int b = 0; b < 16; ++b) {
        if (((b < 8 ? lowDiffers : highDiffers) >> (8 * (b % 8))) & 0xFF)
            bytes[passes++] = b;
    }
    if (n >= 64 && passes > 1 && sortByFewChunks(first, last, spare))
        return;
    int log2n = 0;
    while ((size_t(1) << log2n) < n)
        ++log2n;
    // A counting pass reads and writes each line once, in order; a comparison
    // sort goes about log2(n) times over each, often guessing its branch
    // wrong: one comparison step is weighed as two of a pass.
    if (n < 64 || size_t(passes) * (n + 256) > 2 * n * size_t(log2n)) {
        std::sort(first, last, [](const SortEntry &a, const SortEntry &b) {
            return std::tie(a.high, a.low, a.index) < std::tie(b.high, b.low, b.index);
        });
        return;
    }
    SortEntry *from = first, *to = spare;
    quint32 count[256];
    for (int p = 0; p < passes; ++p) {
        const int b = bytes[p];
        const quint64 SortEntry::*part = b < 8 ? &SortEntry::low : &SortEntry::high;
        const int shift = 8 * (b % 8);
        std::fill(std::begin(count), std::end(count), 0u);
        for (const SortEntry *e = from; e != from + n; ++e)
            ++count[((e->*part) >> shift) & 0xFF];
        quint32 at = 0;
        for (quint32 &c : count) {
            const quint32 here = c;
            c = at;
            at += here;
        }
        for (const SortEntry *e = from; e != from + n; ++e)
            to[count[((e->*part) >> shift) & 0xFF]++] = *e;
        std::swap(from, to);
    }
    if (from != first)
        std::copy(from, from + n, first);
}

void sortFrom(SortEntry *first, SortEntry *last, SortEntry *spare, qsizetype from);

// Lines [first, last), which fold alike up to `from` and are in the order
// added: what they all share next is passed over in one go, then the eight
// characters after it tell them apart. Each run of lines they cannot tell
// apart is handed to `further` with the depth to go on from. `spare` is as
// long as the range.
template <typename Further>
void splitFrom(SortEntry *first, SortEntry *last, SortEntry *spare, qsizetype from, Further further)
{
    from += sharedLength(first, last, from);
    bool longer = false;
    for (SortEntry *e = first; e != last; ++e) {
        // The lines lie all over memory: the next ones are asked for early.
        if (last - e > 8)
            prefetch(e[8].text + from);
        readChunk(*e, from);
        longer = longer || e->size > from + 8;
    }
    if (!longer) {
        // Every line ends here: the same chunks are lines equal up to the
        // shorter one's end, and the shorter sorts first.
        std::sort(first, last, [](const SortEntry &a, const SortEntry &b) {
            return std::tie(a.high, a.low, a.size, a.index) < std::tie(b.high, b.low, b.size, b.index);
        });
        return;
    }
    sortByChunk(first, last, spare);
    for (SortEntry *run = first; run != last;) {
        SortEntry *end = run + 1;
        while (end != last && sameChunk(*end, *run))
            ++end;
        if (end - run > 1)
            further(run, end, spare + (run - first), from + 8);
        run = end;
    }
}

// Sorts lines [first, last), which fold alike up to `from` and are in the
// order added; each run of lines still alike goes on the same way.
void sortFrom(SortEntry *first, SortEntry *last, SortEntry *spare, qsizetype from)
{
    if (last - first < 2)
        return;
    if (last - first <= 16) {
        // A few lines: an insertion sort, each line compared from here on.
        // Their characters are asked for all at once, not one miss at a time.
        for (const SortEntry *e = first; e != last; ++e) {
            prefetch(e->text + from);
            prefetch(e->text + from + 32);
        }
        for (SortEntry *e = first + 1; e != last; ++e) {
            const SortEntry held = *e;
            SortEntry *to = e;
            while (to != first && compareFrom(held.text, held.size, (to - 1)->text, (to - 1)->size, from) < 0) {
                *to = *(to - 1);
                --to;
            }
            *to = held;
        }
        return;
    }
    splitFrom(first, last, spare, from, sortFrom);
}

// From this many lines on, the runs the first characters leave are sorted
// by up to four threads: the runs never overlap, in the entries or in the
// spare.
constexpr qsizetype ThreadsFrom = 16384;

struct Run
{
    SortEntry *first;
    SortEntry *last;
    SortEntry *spare;
    qsizetype from;
};

void sortAll(SortEntry *first, SortEntry *last, SortEntry *spare)
{
    if (last - first < ThreadsFrom || std::thread::hardware_concurrency() < 2) {
        sortFrom(first, last, spare, 0);
        return;
    }
    std::vector<Run> runs;
    splitFrom(first, last, spare, 0, [&runs](SortEntry *f, SortEntry *l, SortEntry *s, qsizetype from) {
        runs.push_back({f, l, s, from});
    });
    // Each thread takes about as many lines, in whole runs.
    const int threads = std::min(4, int(std::thread::hardware_concurrency()));
    std::vector<size_t> bounds{0};
    qsizetype taken = 0;
    for (size_t r = 0; r < runs.size(); ++r) {
        taken += runs[r].last - runs[r].first;
        if (taken * threads >= (last - first) * qsizetype(bounds.size()) && int(bounds.size()) < threads)
            bounds.push_back(r + 1);
    }
    bounds.push_back(runs.size());
    const auto sortRuns = [&runs](size_t from, size_t to) {
        for (size_t r = from; r < to; ++r)
            sortFrom(runs[r].first, runs[r].last, runs[r].spare, runs[r].from);
    };
    // Memory refused to another thread's sort is told to this one's caller,
    // once every thread is done.
    std::atomic<bool> memoryRefused{false};
    const auto sortRunsElsewhere = [&sortRuns, &memoryRefused](size_t from, size_t to) {
        try {
            sortRuns(from, to);
        } catch (const std::bad_alloc &) {
            memoryRefused = true;
        }
    };
    {
        std::vector<std::thread> others;
        // Room for every thread before the first starts: a thread is never
        // lost to the list growing.
        others.reserve(bounds.size() - 2);
        // However this thread leaves (memory refused as it starts a thread or
        // sorts its own runs), the threads started are done with the runs and
        // the entries before they go.
        const auto joinOthers = qScopeGuard([&others] {
            for (std::thread &t : others)
                t.join();
        });
        for (size_t b = 1; b + 1 < bounds.size(); ++b) {
            try {
                others.emplace_back(sortRunsElsewhere, bounds[b], bounds[b + 1]);
            } catch (const std::system_error &) {
                // No thread to be had: this one sorts those runs as well.
                sortRuns(bounds[b], bounds[b + 1]);
            }
        }
        sortRuns(bounds[0], bounds[1]);
    }
    if (memoryRefused)
        throw std::bad_alloc();
}

} // namespace

void sortLines(QStringList &lines)
{
    // A comparison sort over the lines themselves went after every line's
    // characters again and again: a long list took longer to sort than to
    // read from the archive. Here the lines are told apart eight folded
    // characters at a time, as numbers, by a stable sort from the order
    // added, which gives the order of compareLines; and what a group of
    // lines shares (fixed captions, padding, a common name) is read once
    // and passed over, not sorted again and again.
    //
    // The working memory stays with the thread for its next lists: memory
    // the system hands over anew costs more than the sort itself.
    const qsizetype n = lines.size();
    if (n < 2)
        return;
    static thread_local std::vector<SortEntry> entries, spare;
    entries.resize(size_t(n));
    spare.resize(size_t(n));
    QString *given = lines.data();
    for (qsizetype i = 0; i < n; ++i)
        entries[size_t(i)] = {0, 0, reinterpret_cast<const char16_t *>(given[i].constData()), int(given[i].size()), int(i)};
    sortAll(entries.data(), entries.data() + n, spare.data());

    // The lines go to their places through a second row kept like the
    // entries: read where they lie, written one after another.
    static thread_local std::vector<QString> placed;
    placed.resize(size_t(n));
    for (qsizetype k = 0; k < n; ++k)
        placed[size_t(k)].swap(given[entries[size_t(k)].index]);
    for (qsizetype k = 0; k < n; ++k)
        given[k].swap(placed[size_t(k)]);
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
