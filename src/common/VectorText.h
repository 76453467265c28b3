#pragma once
// The text routines that go through many characters at a time, each beside
// its plain twin: runs of ASCII narrowed to bytes and widened to characters,
// where two texts first differ, eight characters folded into numbers, and
// the run of a spreadsheet cell's characters that go out as their own bytes.
//
// The plain twins (`vectortext::plain`) are built on every machine; the
// vector ones (`vectortext::sse2`) where the processor has SSE2. Twins give
// the same results for the same inputs. The names in `vectortext` itself are
// the vector routines where they are built and the plain ones elsewhere,
// chosen when the program is compiled.

#include <QtGlobal>

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vectortext {

// Asks for the memory at `p` ahead of its use. Data scattered over the heap
// (the strings of a long list or grid) would otherwise be waited for at
// every one.
inline void prefetch(const void *p) { __builtin_prefetch(p); }

// "a".."z" as "A".."Z", every other character as it is.
inline char16_t foldAsciiUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

// Eight characters folded, in two numbers whose order is theirs: the first
// four in `high`, the first of them in the top bits.
struct FoldedEight
{
    quint64 high;
    quint64 low;
};

namespace plain {

// How many characters from the start of `s` (of `n`) are ASCII; their bytes
// go into `out`, which may be written over up to `n` bytes.
inline qsizetype narrowAscii(const char16_t *s, qsizetype n, char *out)
{
    qsizetype i = 0;
    for (; i < n && s[i] < 0x80; ++i)
        out[i] = char(s[i]);
    return i;
}

// How many bytes from the start of `bytes` (of `n`) are ASCII; they go into
// `out` as characters, which may be written over up to `n` characters.
inline qsizetype widenAscii(const unsigned char *bytes, qsizetype n, char16_t *out)
{
    qsizetype i = 0;
    for (; i < n && bytes[i] < 0x80; ++i)
        out[i] = bytes[i];
    return i;
}

// The first position from `i` on where `a` and `b` hold different
// characters, or `n`.
inline qsizetype firstDifference(const char16_t *a, const char16_t *b, qsizetype i, qsizetype n)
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

inline FoldedEight foldEight(const char16_t *s)
{
    quint64 high = 0, low = 0;
    for (int i = 0; i < 4; ++i)
        high = (high << 16) | foldAsciiUpper(s[i]);
    for (int i = 4; i < 8; ++i)
        low = (low << 16) | foldAsciiUpper(s[i]);
    return {high, low};
}

// Whether `c`, after `before`, goes into a spreadsheet cell of a single-byte
// page as its own byte: ASCII but the three characters HTML reads as markup
// and a blank after a blank (which HTML would fold into the one before), and
// with `latin1` (see CodePage::keepsLatin1) also U+00A0 to U+00FF.
inline bool ownCellByte(char16_t c, char16_t before, bool latin1)
{
    if (c < 0x80)
        return c != u'&' && c != u'<' && c != u'>' && (c != u' ' || before != u' ');
    return latin1 && c >= 0xA0 && c <= 0xFF;
}

// How many characters from the start of `s` (of `n`) go into a cell as
// their own bytes, `before` being the character before `s` (0 at the start
// of the text); those bytes go into `out`, which may be written over up to
// `n` bytes.
inline qsizetype cellBytes(const char16_t *s, qsizetype n, char16_t before, bool latin1, char *out)
{
    qsizetype i = 0;
    for (char16_t c; i < n && ownCellByte(c = s[i], before, latin1); ++i, before = c)
        out[i] = char(c);
    return i;
}

} // namespace plain

#if defined(__SSE2__)
namespace sse2 {

inline __m128i load(const void *p) { return _mm_loadu_si128(static_cast<const __m128i *>(p)); }

inline qsizetype narrowAscii(const char16_t *s, qsizetype n, char *out)
{
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i v = load(s + i);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(v, v));
        const int ascii = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xFF80))),
                                                            _mm_setzero_si128()));
        if (ascii != 0xFFFF)
            return i + __builtin_ctz(~ascii) / 2;
    }
    return i + plain::narrowAscii(s + i, n - i, out + i);
}

inline qsizetype widenAscii(const unsigned char *bytes, qsizetype n, char16_t *out)
{
    const __m128i zero = _mm_setzero_si128();
    qsizetype i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i v = load(bytes + i);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i + 8), _mm_unpackhi_epi8(v, zero));
        if (const int high = _mm_movemask_epi8(v))
            return i + __builtin_ctz(high);
    }
    if (i + 8 <= n) {
        const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(bytes + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi8(v, zero));
        if (const int high = _mm_movemask_epi8(v))
            return i + __builtin_ctz(high);
        i += 8;
    }
    return i + plain::widenAscii(bytes + i, n - i, out + i);
}

inline qsizetype firstDifference(const char16_t *a, const char16_t *b, qsizetype i, qsizetype n)
{
    for (; i + 8 <= n; i += 8) {
        const int same = _mm_movemask_epi8(_mm_cmpeq_epi16(load(a + i), load(b + i)));
        if (same != 0xFFFF)
            return i + __builtin_ctz(~same & 0xFFFF) / 2;
    }
    return plain::firstDifference(a, b, i, n);
}

inline FoldedEight foldEight(const char16_t *s)
{
    // Folded side by side, then each half's four turned round so that the
    // first is in the top bits.
    const __m128i v = load(s);
    const __m128i bias = _mm_set1_epi16(short(0x8000));
    const __m128i lower = _mm_cmplt_epi16(_mm_xor_si128(_mm_sub_epi16(v, _mm_set1_epi16(u'a')), bias),
                                          _mm_set1_epi16(short(0x8000 + 26)));
    __m128i folded = _mm_sub_epi16(v, _mm_and_si128(lower, _mm_set1_epi16(32)));
    folded = _mm_shufflehi_epi16(_mm_shufflelo_epi16(folded, _MM_SHUFFLE(0, 1, 2, 3)), _MM_SHUFFLE(0, 1, 2, 3));
    FoldedEight out;
    static_assert(sizeof out == sizeof folded);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(&out), folded);
    return out;
}

// Whether the characters in `lanes`, packed into `bytes`, each after the
// byte before it in `bytes` (the first after `before`), all go into a cell
// as their own bytes.
inline bool allCellBytes(__m128i lanes, __m128i bytes, char16_t before, bool latin1)
{
    // Above the page's plain range, or (packed) from 0x80 to 0x9F.
    const __m128i high = _mm_and_si128(lanes, _mm_set1_epi16(short(latin1 ? 0xFF00 : 0xFF80)));
    const __m128i c1 = _mm_cmpeq_epi8(_mm_and_si128(bytes, _mm_set1_epi8(char(0xE0))), _mm_set1_epi8(char(0x80)));
    const __m128i markup = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('&')),
                                                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8('<'))),
                                        _mm_cmpeq_epi8(bytes, _mm_set1_epi8('>')));
    const __m128i other = _mm_or_si128(_mm_or_si128(high, c1), markup);
    // A blank whose byte before is a blank, found on the bits of the blanks
    // (a character above 0xFF packs into 0xFF, never into a blank): fewer
    // steps for the vector unit, which the other checks keep busy.
    const unsigned blanks = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))));
    const unsigned run = blanks & ((blanks << 1) | unsigned(before == u' '));
    return (_mm_movemask_epi8(_mm_cmpeq_epi8(other, _mm_setzero_si128())) == 0xFFFF) & (run == 0);
}

inline bool eightCellBytes(const char16_t *s, char16_t before, bool latin1, char *out)
{
    const __m128i a = load(s);
    // Zeros after the eight: no markup, no blank.
    const __m128i bytes = _mm_packus_epi16(a, _mm_setzero_si128());
    _mm_storel_epi64(reinterpret_cast<__m128i *>(out), bytes);
    return allCellBytes(a, bytes, before, latin1);
}

// Most characters of a cell go in sixteen at a time; where a block holds a
// character that does not, its plain twin finds it within the block. A
// text's last few go in with the eight that end it, some of them checked
// already, so that none goes one at a time. Called for every cell of an
// export: a call of its own for each cost more than the checks.
Q_ALWAYS_INLINE qsizetype cellBytes(const char16_t *s, qsizetype n, char16_t before, bool latin1, char *out)
{
    if (n < 8)
        return plain::cellBytes(s, n, before, latin1, out);
    qsizetype i = 0;
    const auto beforeAt = [&](qsizetype at) { return at > 0 ? s[at - 1] : before; };
    for (; i + 16 <= n; i += 16) {
        const __m128i a = load(s + i);
        const __m128i b = load(s + i + 8);
        const __m128i bytes = _mm_packus_epi16(a, b);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), bytes);
        if (!allCellBytes(_mm_or_si128(a, b), bytes, beforeAt(i), latin1))
            return i + plain::cellBytes(s + i, 16, beforeAt(i), latin1, out + i);
    }
    if (i + 8 <= n) {
        if (!eightCellBytes(s + i, beforeAt(i), latin1, out + i))
            return i + plain::cellBytes(s + i, 8, beforeAt(i), latin1, out + i);
        i += 8;
    }
    if (i < n && !eightCellBytes(s + n - 8, beforeAt(n - 8), latin1, out + n - 8))
        return i + plain::cellBytes(s + i, n - i, beforeAt(i), latin1, out + i);
    return n;
}

} // namespace sse2
namespace chosen = sse2;
#else
namespace chosen = plain;
#endif

using chosen::cellBytes;
using chosen::firstDifference;
using chosen::foldEight;
using chosen::narrowAscii;
using chosen::widenAscii;

} // namespace vectortext
