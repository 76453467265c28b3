#include "common/LineBuilder.h"

#include "common/CodePage.h"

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
    m_line.reserve(512);
    m_decoded.reserve(256);
}

void LineBuilder::append(QStringView text)
{
    if (m_givenUp)
        return;
    m_line.append(text);
    checkTarget();
}

void LineBuilder::appendTrimmed(QByteArrayView stored)
{
    if (m_givenUp)
        return;
    CodePage::decodeInto(stored.data(), int(stored.size()), m_decoded);
    m_line.append(trimmedEnd(trimmedStart(m_decoded)));
    checkTarget();
}

void LineBuilder::bring(int width)
{
    const int from = m_groupFrom;
    m_groupFrom = -1;
    if (m_givenUp || from < 0)
        return;
    // resize cuts a longer text and fills a shorter one with blanks.
    m_line.resize(from + width, QLatin1Char(' '));
    checkTarget();
}

// Once the text built so far, trimmed at both ends, is not where the target
// starts, no text appended after it can make the whole line, trimmed, equal
// the target. Text still to be brought to a width may yet be cut, so the test
// waits for the end of a group.
void LineBuilder::checkTarget()
{
    if (m_target.isEmpty() || m_groupFrom >= 0)
        return;
    const QStringView built = trimmedEnd(trimmedStart(m_line));
    if (!QStringView(m_target).startsWith(built))
        m_givenUp = true;
}

bool LineBuilder::isTarget() const
{
    return !m_givenUp && trimmedEnd(trimmedStart(m_line)) == QStringView(m_target);
}
