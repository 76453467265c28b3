#include "common/LineBuilder.h"

#include "common/CodePage.h"

#include <cstring>

namespace {

QStringView trimmedStart(QStringView s)
{
    qsizetype begin = 0;
    while (begin < s.size() && s[begin].unicode() <= 32)
        ++begin;
    return s.mid(begin);
}

QStringView trimmedEnd(QStringView s)
{
    qsizetype end = s.size();
    while (end > 0 && s[end - 1].unicode() <= 32)
        --end;
    return s.left(end);
}

} // namespace

LineBuilder::LineBuilder()
{
    // Room for the longest lines, so that building one seldom grows the buffer.
    m_line.resize(1024);
}

void LineBuilder::append(QStringView text)
{
    if (m_givenUp)
        return;
    const int n = int(text.size());
    std::memcpy(room(n), text.utf16(), size_t(n) * sizeof(char16_t));
    m_size += n;
    checkTarget();
}

void LineBuilder::appendTrimmed(QByteArrayView stored)
{
    if (m_givenUp)
        return;
    const int length = int(stored.size());
    char16_t *at;
    int n;
    if (CodePage::isSingleByte()) {
        // Decoded straight after the line, then trimmed in place.
        at = room(length);
        CodePage::decodeSingleByteInto(stored.data(), length, at);
        n = length;
    } else {
        CodePage::decodeInto(stored.data(), length, m_decoded);
        n = int(m_decoded.size());
        at = room(n);
        std::memcpy(at, m_decoded.utf16(), size_t(n) * sizeof(char16_t));
    }
    int begin = 0;
    while (begin < n && at[begin] <= 32)
        ++begin;
    while (n > begin && at[n - 1] <= 32)
        --n;
    if (begin > 0)
        std::memmove(at, at + begin, size_t(n - begin) * sizeof(char16_t));
    m_size += n - begin;
    checkTarget();
}

void LineBuilder::bring(int width)
{
    const int from = m_groupFrom;
    m_groupFrom = -1;
    m_groupWidth = -1;
    if (m_givenUp || from < 0)
        return;
    // A longer text is cut, a shorter one filled with blanks.
    const int end = from + width;
    if (end > m_size) {
        char16_t *blanks = room(end - m_size);
        std::fill(blanks, blanks + (end - m_size), u' ');
    }
    m_size = end;
    checkTarget();
}

// Once the text built so far, trimmed at both ends, is not where the target
// starts, no text appended after it can make the whole line, trimmed, equal
// the target. Text still to be brought to a width may yet be cut: inside a
// group only what its width keeps is tested, and nothing where the width is
// not known yet.
void LineBuilder::checkTarget()
{
    if (m_target.isEmpty())
        return;
    QStringView built = view();
    if (m_groupFrom >= 0) {
        if (m_groupWidth < 0)
            return;
        built = built.left(m_groupFrom + m_groupWidth);
    }
    if (!QStringView(m_target).startsWith(trimmedEnd(trimmedStart(built))))
        m_givenUp = true;
}

bool LineBuilder::isTarget() const
{
    return !m_givenUp && trimmedEnd(trimmedStart(view())) == QStringView(m_target);
}
