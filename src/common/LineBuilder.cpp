#include "common/LineBuilder.h"

#include "common/CodePage.h"

#include <cstring>
#include <vector>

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

// Blocks of 64 KiB; up to 16 MiB of them are kept for the thread's next
// lists, which is about the lines of the longest list (every worker of a
// large registry).
constexpr qsizetype BlockChars = 32 * 1024;
constexpr size_t KeptBlocks = 256;

// A line is a string whose characters lie in a block: it holds a reference
// to the block as any shared string does, so the block lives as long as any
// of its lines, and a line that is changed is copied first like any string
// shared with another. A kept block that none of its lines holds any more
// (only the keeper's reference is left) is filled again.
class LineBlocks
{
public:
    QString line(QStringView text)
    {
        const qsizetype n = text.size();
        if (n + 1 > BlockChars / 8)
            return text.toString();
        if (m_current.isNull() || m_used + n + 1 > BlockChars)
            nextBlock();
        char16_t *at = m_current.data_ptr().data() + m_used;
        std::memcpy(at, text.utf16(), size_t(n) * sizeof(char16_t));
        at[n] = u'\0';  // every string's characters end in a NUL
        m_used += n + 1;
        QTypedArrayData<char16_t> *block = m_current.data_ptr().d_ptr();
        block->ref();
        return QString(QString::DataPointer(block, at, n));
    }

private:
    void nextBlock()
    {
        m_current = QString();
        m_used = 0;
        for (size_t i = 0; i < m_kept.size(); ++i) {
            QString &block = m_kept[(m_next + i) % m_kept.size()];
            if (!block.data_ptr()->isShared()) {
                m_next = (m_next + i + 1) % m_kept.size();
                m_current = block;
                return;
            }
        }
        m_current = QString(BlockChars, Qt::Uninitialized);
        if (m_kept.size() < KeptBlocks)
            m_kept.push_back(m_current);
    }

    std::vector<QString> m_kept;
    size_t m_next = 0;
    QString m_current;
    qsizetype m_used = 0;
};

} // namespace

QString LineBuilder::line() const
{
    thread_local LineBlocks blocks;
    return blocks.line(view());
}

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
