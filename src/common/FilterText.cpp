#include "common/FilterText.h"

#include "common/CodePage.h"
#include "common/TextRoutines.h"

namespace {

inline unsigned char lowerAscii(unsigned char c) { return static_cast<unsigned>(c - 'A') < 26u ? static_cast<unsigned char>(c + 32) : c; }

// Whether `needle` (already lower-cased) occurs in `haystack` lower-cased.
bool containsFolded(QByteArrayView haystack, const QByteArray &needle)
{
    const auto *h = reinterpret_cast<const unsigned char *>(haystack.data());
    const auto *n = reinterpret_cast<const unsigned char *>(needle.constData());
    const qsizetype hn = haystack.size();
    const qsizetype nn = needle.size();
    if (nn == 0)
        return true;
    const unsigned char first = n[0];
    const unsigned char firstUpper = static_cast<unsigned>(first - 'a') < 26u ? static_cast<unsigned char>(first - 32) : first;
    for (qsizetype i = 0; i + nn <= hn; ++i) {
        if (h[i] != first && h[i] != firstUpper)
            continue;
        qsizetype k = 1;
        while (k < nn && lowerAscii(h[i + k]) == n[k])
            ++k;
        if (k == nn)
            return true;
    }
    return false;
}

} // namespace

FilterText::FilterText(const QString &typed) : m_lowered(LowerAscii(typed))
{
    // With one byte per character, ASCII bytes decode to themselves and every
    // other byte to one character of its own, so characters match where bytes
    // do. The one character several bytes decode to (U+FFFD, for bytes a page
    // leaves undefined) keeps the decoding comparison.
    if (!CodePage::isSingleByte() || m_lowered.contains(QChar(0xFFFD)))
        return;
    m_needle = CodePage::encode(m_lowered);
    // A character the page cannot hold is in no stored text.
    m_mode = CodePage::decode(m_needle) == m_lowered ? Mode::Bytes : Mode::Never;
}

bool FilterText::occursIn(QByteArrayView stored) const
{
    switch (m_mode) {
    case Mode::Bytes:
        return containsFolded(stored, m_needle);
    case Mode::Never:
        return false;
    case Mode::Decoded:
        break;
    }
    return LowerAscii(CodePage::decode(stored.data(), static_cast<int>(stored.size()))).contains(m_lowered);
}
