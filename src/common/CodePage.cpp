/*
 * Converts between Unicode text and the bytes of one process-wide current Windows code page.
 * Single-byte pages decode through a 256-entry table and encode through a sorted reverse list
 * searched by binary search. The 1252 table is built by hand; every other single-byte page's table
 * is built once, byte by byte through iconv, and cached under a mutex. The four double-byte pages
 * go straight through iconv, with one encoder and decoder pair per page and thread. Each public
 * call reads the current page once and dispatches on it, and setCurrent refuses any page that
 * iconvName does not list.
 */
#include "common/CodePage.h"

#include "common/VectorText.h"

#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <iconv.h>
#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

// Undefined bytes: a byte from 0x80 to 0x9F that a single-byte page leaves
// undefined decodes as the C1 control of the same value (and encodes back to
// it), so such a byte survives a read and a save unchanged; any other byte a
// page leaves undefined, and any broken multi-byte sequence, decodes as
// U+FFFD. Decoding never fails.

namespace {

// Also the marker buildReverse uses to leave a byte out of the reverse list, so that U+FFFD never
// encodes back to an undefined byte.
constexpr char16_t Replacement = 0xFFFD;

// Relaxed ordering is enough because no other data is published with the page. Each conversion
// reads it once, so one call uses a single page throughout.
std::atomic<int> currentPage{1252};

// Also serves as the list of supported pages: setCurrent rejects any page mapped to nullptr here.
const char *iconvName(int page)
{
    switch (page) {
    case 874: return "CP874";
    case 1250: return "CP1250";
    case 1251: return "CP1251";
    case 1252: return "CP1252";
    case 1253: return "CP1253";
    case 1254: return "CP1254";
    case 1255: return "CP1255";
    case 1256: return "CP1256";
    case 1257: return "CP1257";
    case 1258: return "CP1258";
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    default: return nullptr;
    }
}

bool isMultiByte(int page) { return page == 932 || page == 936 || page == 949 || page == 950; }

// ---- single-byte pages --------------------------------------------------

struct SingleByteTable
{
    // Indexed by byte value; entries below 0x80 are ASCII identity, and a higher entry may hold
    // Replacement.
    std::array<char16_t, 256> toUnicode{};
    // (character, byte) for every byte from 0x80 up, sorted by character.
    std::vector<std::pair<char16_t, unsigned char>> fromUnicode;

    // Bytes below 0x80 are left out because every encoder handles ASCII before reaching the table.
    // Sorting the pairs orders them by character, then by byte, so when two bytes decode to one
    // character, lower_bound finds the lower byte.
    void buildReverse()
    {
        for (int b = 0x80; b < 256; ++b)
            if (toUnicode[b] != Replacement)
                fromUnicode.emplace_back(toUnicode[b], static_cast<unsigned char>(b));
        std::sort(fromUnicode.begin(), fromUnicode.end());
    }

    // The byte for a character beyond ASCII, or '?'.
    char encodeHigh(char16_t c) const
    {
        // Searching for (c, 0) lands on the first pair holding that character, if there is one.
        auto it = std::lower_bound(fromUnicode.begin(), fromUnicode.end(),
                                   std::make_pair(c, static_cast<unsigned char>(0)));
        if (it != fromUnicode.end() && it->first == c)
            return static_cast<char>(it->second);
        return '?';
    }
};

// Windows-1252 is written out by hand: every scan decodes through it, and its
// 0x80-0x9F block is the only place where it differs from Latin-1.
constexpr char16_t cp1252Block80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Starts from the Latin-1 identity for all 256 bytes, then overwrites only 0x80-0x9F. Entries of
// that block that equal their own byte value therefore decode as C1 controls and encode back to
// the same byte.
SingleByteTable makeCp1252()
{
    SingleByteTable t;
    for (int b = 0; b < 256; ++b)
        t.toUnicode[b] = static_cast<char16_t>(b);
    for (int i = 0; i < 32; ++i)
        t.toUnicode[0x80 + i] = cp1252Block80[i];
    t.buildReverse();
    return t;
}

// One byte through the C library's converter, each byte on its own: pages
// with combining marks (1255, 1258) would otherwise compose neighbouring
// bytes into one character, which a byte table cannot express.
char16_t decodeByteWithIconv(iconv_t cd, unsigned char byte)
{
    // Resets the shift state so that nothing from the previous byte carries over.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in[1] = {static_cast<char>(byte)};
    char16_t out[4] = {};
    char *inPtr = in;
    size_t inLeft = 1;
    char *outPtr = reinterpret_cast<char *>(out);
    size_t outLeft = sizeof out;
    // A byte the page does not define fails here and reads as U+FFFD; for 0x80-0x9F the caller
    // then falls back to the C1 value.
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
        return Replacement;
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);  // flush a held-back base letter
    // Only exactly one non-surrogate UTF-16 unit is accepted. A byte that yields two units, or
    // none (a combining mark with nothing to attach to), reads as U+FFFD.
    const size_t units = (sizeof out - outLeft) / sizeof(char16_t);
    if (units != 1 || (out[0] >= 0xD800 && out[0] <= 0xDFFF))
        return Replacement;
    return out[0];
}

// ASCII is the identity without asking iconv. When the page cannot be opened, every high byte
// stays Replacement, and the C1 rule below still keeps 0x80-0x9F as themselves.
SingleByteTable makeFromIconv(int page)
{
    SingleByteTable t;
    for (int b = 0; b < 0x80; ++b)
        t.toUnicode[b] = static_cast<char16_t>(b);
    iconv_t cd = iconv_open("UTF-16LE", iconvName(page));
    for (int b = 0x80; b < 256; ++b) {
        char16_t c = Replacement;
        if (cd != reinterpret_cast<iconv_t>(-1))
            c = decodeByteWithIconv(cd, static_cast<unsigned char>(b));
        // Example: if 0x81 is undefined on a page, iconv fails, c is Replacement, and b is below
        // 0xA0, so the byte decodes as U+0081 and survives a save.
        if (c == Replacement && b < 0xA0)
            c = static_cast<char16_t>(b);
        t.toUnicode[b] = c;
    }
    if (cd != reinterpret_cast<iconv_t>(-1))
        iconv_close(cd);
    else
        qWarning("Code page %d is not available; its characters beyond ASCII read as U+FFFD", page);
    t.buildReverse();
    return t;
}

const SingleByteTable &cp1252()
{
    // A function-local static: built once, and its initialisation is thread-safe in C++11 and
    // later.
    static const SingleByteTable table = makeCp1252();
    return table;
}

// Tables for other pages are built on first use and kept for the life of the process. std::map
// keeps element references stable across later inserts, so the returned reference stays valid
// after the lock is released.
const SingleByteTable &singleByteTable(int page)
{
    if (page == 1252)
        return cp1252();
    static std::mutex mutex;
    static std::map<int, SingleByteTable> tables;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = tables.find(page);
    if (it == tables.end())
        it = tables.emplace(page, makeFromIconv(page)).first;
    return it->second;
}

// The caller must provide room for length units; ASCII bytes bypass the table.
void decodeSingleByte(const SingleByteTable &t, const char *bytes, int length, char16_t *out)
{
    const auto *s = reinterpret_cast<const unsigned char *>(bytes);
    for (int i = 0; i < length; ++i)
        out[i] = s[i] < 0x80 ? s[i] : t.toUnicode[s[i]];
}

QString decodeSingleByte(const SingleByteTable &t, const char *bytes, int length)
{
    QString out(length, Qt::Uninitialized);
    decodeSingleByte(t, bytes, length, reinterpret_cast<char16_t *>(out.data()));
    return out;
}

QString decode1252(const char *bytes, int length)
{
    // Latin-1 conversion is vectorised by Qt; only 0x80-0x9F need a second look.
    QString out = QString::fromLatin1(bytes, length);
    const auto *s = reinterpret_cast<const unsigned char *>(bytes);
    for (int i = 0; i < length; ++i) {
        // The cast to unsigned char wraps. 0x80-0x9F become 0-0x1F and every other byte becomes
        // 0x20 or more, so one compare tests the range. Byte 0x41 gives 0xC1 and is skipped; 0x85
        // gives 0x05 and is replaced.
        if (static_cast<unsigned char>(s[i] - 0x80) < 0x20)
            out[i] = QChar(cp1252Block80[s[i] - 0x80]);
    }
    return out;
}

// Characters in, bytes out, at most `limit` bytes; a surrogate pair is one
// character and becomes one "?". Returns the bytes written.
int encodeSingleBytes(const SingleByteTable &t, bool is1252, const char16_t *s, int length, int limit, char *d)
{
    // n counts bytes written and i counts characters read. No character yields more than one byte,
    // so limit bounds both counts.
    int n = 0;
    for (int i = 0; i < length && n < limit; ++i) {
        // Exports write mostly ASCII: runs of it go at once.
        const int ascii = int(vectortext::narrowAscii(s + i, std::min(length - i, limit - n), d + n));
        i += ascii;
        n += ascii;
        // Stops when the ASCII run used up the input or the room; otherwise s[i] is the character
        // the run stopped at.
        if (i == length || n == limit)
            break;
        const char16_t c = s[i];
        // On 1252, U+00A0 to U+00FF equal their own byte, so the table search is skipped for them.
        if (is1252 && c >= 0xA0 && c <= 0xFF) {
            d[n++] = static_cast<char>(c);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            if (c <= 0xDBFF && i + 1 < length && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF)
                ++i;
            d[n++] = '?';
        } else {
            d[n++] = t.encodeHigh(c);
        }
    }
    return n;
}

QByteArray encodeSingleByte(const SingleByteTable &t, bool is1252, const QString &text, int maxBytes)
{
    const int length = text.size();
    // Single-byte output never exceeds one byte per character, so the buffer is sized to
    // min(maxBytes, length) and then truncated to what was written. A negative maxBytes means no
    // limit. Example: 10 characters with maxBytes 4 give a 4-byte buffer, filled and returned
    // whole.
    const int limit = maxBytes < 0 ? length : std::min(maxBytes, length);
    QByteArray out(limit, Qt::Uninitialized);
    out.truncate(encodeSingleBytes(t, is1252, reinterpret_cast<const char16_t *>(text.constData()), length, limit,
                                      out.data()));
    return out;
}

// ---- multi-byte pages ---------------------------------------------------

// A converter pair per page and thread: iconv handles are not to be shared
// between threads, and opening one per call would cost more than the work.
struct IconvPair
{
    // -1 is iconv_open's failure value and also marks a handle that was never opened.
    iconv_t encoder = reinterpret_cast<iconv_t>(-1);
    iconv_t decoder = reinterpret_cast<iconv_t>(-1);
};

struct ThreadConverters
{
    std::map<int, IconvPair> pairs;
    // Runs when the thread ends and closes only the handles that opened.
    ~ThreadConverters()
    {
        for (auto &p : pairs) {
            if (p.second.encoder != reinterpret_cast<iconv_t>(-1))
                iconv_close(p.second.encoder);
            if (p.second.decoder != reinterpret_cast<iconv_t>(-1))
                iconv_close(p.second.decoder);
        }
    }
};

// Opened lazily for each page. A failed open is stored too, so the warning appears once per page
// and thread, and later calls fall back without trying again.
const IconvPair &converters(int page)
{
    thread_local ThreadConverters perThread;
    auto it = perThread.pairs.find(page);
    if (it == perThread.pairs.end()) {
        IconvPair p;
        p.encoder = iconv_open(iconvName(page), "UTF-16LE");
        p.decoder = iconv_open("UTF-16LE", iconvName(page));
        if (p.encoder == reinterpret_cast<iconv_t>(-1) || p.decoder == reinterpret_cast<iconv_t>(-1))
            qWarning("Code page %d is not available; its characters beyond ASCII are lost", page);
        it = perThread.pairs.emplace(page, p).first;
    }
    return it->second;
}

// One character at a time, so that a character the page lacks becomes one "?"
// and a cut at maxBytes falls between characters.
QByteArray encodeMultiByte(int page, const QString &text, int maxBytes)
{
    iconv_t cd = converters(page).encoder;
    const bool usable = cd != reinterpret_cast<iconv_t>(-1);
    const char16_t *s = reinterpret_cast<const char16_t *>(text.constData());
    const int length = text.size();
    QByteArray out;
    // A reservation only: a character may take more or fewer bytes than two.
    out.reserve(maxBytes < 0 ? length * 2 : std::min(maxBytes, length * 2));
    for (int i = 0; i < length;) {
        int units = 1;
        // A valid surrogate pair goes to iconv as one character.
        if (s[i] >= 0xD800 && s[i] <= 0xDBFF && i + 1 < length && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF)
            units = 2;
        char bytes[8];
        size_t produced = 0;
        // ASCII passes through unchanged, without iconv, on all four double-byte pages.
        if (s[i] < 0x80) {
            bytes[0] = static_cast<char>(s[i]);
            produced = 1;
        } else if (usable && !(units == 1 && s[i] >= 0xD800 && s[i] <= 0xDFFF)) {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            char *inPtr = const_cast<char *>(reinterpret_cast<const char *>(s + i));
            size_t inLeft = units * sizeof(char16_t);
            char *outPtr = bytes;
            size_t outLeft = sizeof bytes;
            // The second call flushes any pending shift state. The bytes count only if both calls
            // succeed.
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)
                && iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<size_t>(-1))
                produced = sizeof bytes - outLeft;
        }
        // A character the page lacks, a lone surrogate, or an unusable converter each give exactly
        // one '?'.
        if (produced == 0) {
            bytes[0] = '?';
            produced = 1;
        }
        // Stops before a character that would not fit whole, so a cut never splits a character.
        // Example: maxBytes 3 with two-byte characters writes one character and returns 2 bytes.
        if (maxBytes >= 0 && out.size() + static_cast<int>(produced) > maxBytes)
            break;
        out.append(bytes, static_cast<int>(produced));
        i += units;
    }
    return out;
}

QString decodeMultiByte(int page, const char *bytes, int length)
{
    iconv_t cd = converters(page).decoder;
    QString out;
    out.reserve(length);
    // Without a decoder, ASCII is kept and every other byte becomes U+FFFD, one character per
    // byte.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        for (int i = 0; i < length; ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            out.append(QChar(b < 0x80 ? char16_t(b) : Replacement));
        }
        return out;
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // If the output buffer fills, iconv stops with E2BIG after writing what fit. The loop appends
    // that part and calls again with the rest.
    std::vector<char16_t> buffer(static_cast<size_t>(length) + 4);
    char *inPtr = const_cast<char *>(bytes);
    size_t inLeft = static_cast<size_t>(length);
    while (inLeft > 0) {
        char *outPtr = reinterpret_cast<char *>(buffer.data());
        size_t outLeft = buffer.size() * sizeof(char16_t);
        const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // Saved at once, because the append below may change errno.
        const int err = errno;
        out.append(reinterpret_cast<const QChar *>(buffer.data()),
                   static_cast<int>((buffer.size() * sizeof(char16_t) - outLeft) / sizeof(char16_t)));
        // A result other than -1 means all remaining input was converted.
        if (r != static_cast<size_t>(-1))
            break;
        if (err == E2BIG)
            continue;
        // A byte that starts no valid character (or a sequence cut by the end
        // of the field): one replacement character, then go on after it.
        out.append(QChar(Replacement));
        // Skips exactly one byte, then resets the state so decoding resumes cleanly at the next
        // byte.
        ++inPtr;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

} // namespace

// A trailing '@modifier' is cut off and kept, a '.codeset' is dropped, and the rest is lower-cased
// with '-' as '_'. The first part is the language, a four-letter part is the script, and the first
// other part is the region. Example: "sr_RS@latin" gives language sr, region rs and script latn,
// hence 1250.
int CodePage::forLocaleName(const QString &localeName)
{
    QString id = localeName.trimmed();
    QString modifier;
    const int at = id.indexOf(QLatin1Char('@'));
    if (at >= 0) {
        modifier = id.mid(at + 1).toLower();
        id.truncate(at);
    }
    const int dot = id.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        id.truncate(dot);
    id = id.toLower().replace(QLatin1Char('-'), QLatin1Char('_'));

    const QStringList parts = id.split(QLatin1Char('_'));
    const QString language = parts.value(0);
    QString script;
    QString region;
    // Any four-letter part becomes the script; only the first other part becomes the region, and
    // further parts are ignored.
    for (int i = 1; i < parts.size(); ++i) {
        if (parts[i].size() == 4)
            script = parts[i];
        else if (region.isEmpty())
            region = parts[i];
    }
    if (modifier == QLatin1String("latin"))
        script = QStringLiteral("latn");
    else if (modifier == QLatin1String("cyrillic"))
        script = QStringLiteral("cyrl");

    // The script a locale name implies when it names none.
    auto scriptOr = [&](const char *byDefault) {
        return script.isEmpty() ? QString::fromLatin1(byDefault) : script;
    };
    auto is = [&](std::initializer_list<const char *> languages) {
        for (const char *l : languages)
            if (language == QLatin1String(l))
                return true;
        return false;
    };

    if (is({"cs", "hr", "hu", "pl", "ro", "sk", "sl", "sq"}))
        return 1250;
    if (is({"be", "bg", "kk", "mk", "ru", "uk"}))
        return 1251;
    if (language == QLatin1String("sr")) {
        const QString s = scriptOr("cyrl");
        // Serbian defaults to Cyrillic; a named script other than Latin or Cyrillic gives 1252.
        return s == QLatin1String("latn") ? 1250 : s == QLatin1String("cyrl") ? 1251 : 1252;
    }
    if (language == QLatin1String("az")) {
        // Example: "az_IR" implies Arabic, which has no case here, so it gives 1252; plain "az"
        // implies Latin and gives 1254.
        const QString s = scriptOr(region == QLatin1String("ir") ? "arab" : "latn");
        return s == QLatin1String("latn") ? 1254 : s == QLatin1String("cyrl") ? 1251 : 1252;
    }
    if (language == QLatin1String("uz")) {
        const QString s = scriptOr(region == QLatin1String("af") ? "arab" : "latn");
        return s == QLatin1String("latn")   ? 1254
               : s == QLatin1String("cyrl") ? 1251
               : s == QLatin1String("arab") ? 1256
                                            : 1252;
    }
    if (language == QLatin1String("pa"))
        return scriptOr(region == QLatin1String("pk") ? "arab" : "guru") == QLatin1String("arab") ? 1256 : 1252;
    if (is({"el"}))
        return 1253;
    if (is({"tr"}))
        return 1254;
    if (is({"he", "iw"}))
        return 1255;
    if (is({"ar", "fa", "ur"}))
        return 1256;
    if (is({"et", "lv", "lt"}))
        return 1257;
    if (is({"vi"}))
        return 1258;
    if (is({"th"}))
        return 874;
    if (is({"ja"}))
        return 932;
    if (is({"ko"}))
        return 949;
    if (language == QLatin1String("zh")) {
        // 950 only when no script is named and the region is hk, mo or tw; every other zh name
        // gives 936.
        const bool traditionalRegion = region == QLatin1String("hk") || region == QLatin1String("mo")
                                       || region == QLatin1String("tw");
        return script.isEmpty() && traditionalRegion ? 950 : 936;
    }
    // Any other language, including an empty name, gives 1252.
    return 1252;
}

void CodePage::initFromSystem()
{
    // The first non-empty variable decides, in POSIX precedence. Example: LANG=ja_JP.UTF-8 alone
    // drops ".UTF-8", reads language ja and gives 932; with none set, the page is 1252.
    for (const char *variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const QByteArray value = qgetenv(variable);
        if (!value.isEmpty()) {
            setCurrent(forLocaleName(QString::fromLocal8Bit(value)));
            return;
        }
    }
    setCurrent(1252);
}

int CodePage::current() { return currentPage.load(std::memory_order_relaxed); }

void CodePage::setCurrent(int codePage)
{
    // An unlisted page throws and leaves the current page unchanged.
    if (!iconvName(codePage))
        throw std::invalid_argument("unsupported code page");
    currentPage.store(codePage, std::memory_order_relaxed);
}

// -1 means no byte limit.
QByteArray CodePage::encode(const QString &text) { return encode(text, -1); }

QByteArray CodePage::encode(const QString &text, int maxBytes)
{
    const int page = current();
    if (page == 1252)
        return encodeSingleByte(cp1252(), true, text, maxBytes);
    if (isMultiByte(page))
        return encodeMultiByte(page, text, maxBytes);
    return encodeSingleByte(singleByteTable(page), false, text, maxBytes);
}

// The caller's buffer needs text.size() bytes. limit equals length, so encoding never stops early.
// The return value is the byte count: one byte per character, with a surrogate pair folded into a
// single '?'.
qsizetype CodePage::encodeSingleByteInto(QStringView text, char *out)
{
    const int page = current();
    if (isMultiByte(page))
        throw std::logic_error("encodeSingleByteInto on a multi-byte page");
    const int length = int(text.size());
    return page == 1252 ? encodeSingleBytes(cp1252(), true, text.utf16(), length, length, out)
                        : encodeSingleBytes(singleByteTable(page), false, text.utf16(), length, length, out);
}

QString CodePage::decode(const char *bytes, int length)
{
    const int page = current();
    if (page == 1252)
        return decode1252(bytes, length);
    if (isMultiByte(page))
        return decodeMultiByte(page, bytes, length);
    return decodeSingleByte(singleByteTable(page), bytes, length);
}

void CodePage::decodeInto(const char *bytes, int length, QString &out)
{
    const int page = current();
    // The multi-byte output length is not known in advance, so the string is replaced rather than
    // filled in place.
    if (isMultiByte(page)) {
        out = decodeMultiByte(page, bytes, length);
        return;
    }
    // Keeps the capacity: a buffer that held a text this long takes this one in place.
    out.resize(length);
    decodeSingleByte(page == 1252 ? cp1252() : singleByteTable(page), bytes, length,
                     reinterpret_cast<char16_t *>(out.data()));
}

// Points into a table that lives for the whole process; it is null on double-byte pages, which
// have no byte table.
const char16_t *CodePage::characterTable()
{
    const int page = current();
    if (isMultiByte(page))
        return nullptr;
    return (page == 1252 ? cp1252() : singleByteTable(page)).toUnicode.data();
}

bool CodePage::isSingleByte() { return !isMultiByte(current()); }

// True only on 1252, the one page where encodeSingleBytes writes U+00A0 to U+00FF as their own
// byte values.
bool CodePage::keepsLatin1() { return current() == 1252; }
