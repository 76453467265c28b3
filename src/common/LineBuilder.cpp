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
    usePage();
}

void LineBuilder::usePage()
{
    m_page = CodePage::current();
    m_table = CodePage::characterTable();
}

void LineBuilder::appendMultiByte(QByteArrayView stored)
{
    CodePage::decodeInto(stored.data(), int(stored.size()), m_decoded);
    const QStringView text = trimmedEnd(trimmedStart(m_decoded));
    const int n = int(text.size());
    std::memcpy(room(n), text.utf16(), size_t(n) * sizeof(char16_t));
    m_size += n;
}

// Once the text built so far, trimmed at both ends, is not where the target
// starts, no text appended after it can make the whole line, trimmed, equal
// the target. Text still to be brought to a width may yet be cut: inside a
// group only what its width keeps is tested, and nothing where the width is
// not known yet.
void LineBuilder::testTarget()
{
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
