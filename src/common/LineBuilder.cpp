#include "common/LineBuilder.h"

#include "common/CodePage.h"

namespace {

QStringView trimmed(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s[begin].unicode() <= 32)
        ++begin;
    while (end > begin && s[end - 1].unicode() <= 32)
        --end;
    return s.mid(begin, end - begin);
}

} // namespace

void LineBuilder::appendTrimmed(QByteArrayView stored)
{
    CodePage::decodeInto(stored.data(), int(stored.size()), m_decoded);
    m_line.append(trimmed(m_decoded));
}

void LineBuilder::bring(int from, int width)
{
    // resize cuts a longer text and fills a shorter one with blanks.
    m_line.resize(from + width, QLatin1Char(' '));
}

QStringView LineBuilder::trimmedLine() const { return trimmed(m_line); }
