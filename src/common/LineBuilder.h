#pragma once
// Builds a result-list line from record fields in a buffer that is reused
// from record to record: a scan that rebuilds the line of every record (the
// double-click lookup) then allocates nothing per record. The pieces are
// those of every list line: fixed texts, and field texts decoded, trimmed and
// brought to a width (blanks appended, then cut) or taken whole.
//
// A lookup sets the line it looks for first: as soon as the pieces built so
// far can no longer give that line, the builder stops decoding and
// appending, so most records cost only their first piece.

#include "common/CodePage.h"
#include "common/VectorText.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstring>
#include <vector>

class LineBuilder
{
public:
    LineBuilder();

    // Starts a new line, keeping the buffer.
    void clear()
    {
        if (CodePage::current() != m_page)
            usePage();
        m_size = 0;
        m_groupFrom = -1;
        m_groupWidth = -1;
        m_givenUp = false;
    }
    int size() const { return m_size; }

    void append(QStringView text)
    {
        if (m_givenUp)
            return;
        const int n = int(text.size());
        std::memcpy(room(n), text.utf16(), size_t(n) * sizeof(char16_t));
        m_size += n;
        checkTarget();
    }
    // A fixed text: its length is known here, where a QStringView made of a
    // literal would look for its end on every line.
    template <size_t N>
    void append(const char16_t (&text)[N])
    {
        append(QStringView(text, qsizetype(N - 1)));
    }
    // A field's stored text, decoded and trimmed.
    void appendTrimmed(QByteArrayView stored)
    {
        if (m_givenUp)
            return;
        if (m_table)
            appendSingleByte(stored);
        else
            appendMultiByte(stored);
        checkTarget();
    }
    // Pieces appended after `beginGroup` are brought to a width together by
    // `bring`, as the name pieces are. A lookup gives up inside the group
    // only when the width is given here as well: the first piece can then
    // rule a line out before the next is decoded.
    void beginGroup(int width = -1)
    {
        m_groupFrom = size();
        m_groupWidth = width;
    }
    // The text appended since `beginGroup` brought to `width` characters:
    // blanks appended, then cut (LeftStr of the text and `width` blanks).
    void bring(int width)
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
    // One field, decoded, trimmed and brought to `width`.
    void appendTrimmed(QByteArrayView stored, int width)
    {
        beginGroup(width);
        appendTrimmed(stored);
        bring(width);
    }

    // The line is built in a plain character buffer and copied into a
    // QString only here: appending to a QString piece by piece cost more
    // than reading the record.
    QStringView view() const { return QStringView(m_line.data(), m_size); }
    // The line as a string of its own. Lines share large blocks that the
    // thread keeps once their lines are gone: a list of many lines then
    // costs neither an allocation per line nor, after the first lists,
    // memory the system has to hand over anew.
    QString line() const;

    // The line looked for, already trimmed; empty for none. Lines that
    // cannot be it are given up early and never equal it.
    void lookFor(const QString &trimmedTarget) { m_target = trimmedTarget; }
    // The whole line, trimmed, equals the line looked for.
    bool isTarget() const;

private:
    // Room for `more` characters after the line; returns where they go.
    char16_t *room(int more)
    {
        if (m_size + more > int(m_line.size()))
            m_line.resize(std::max<size_t>(m_line.size() * 2, size_t(m_size + more)));
        return m_line.data() + m_size;
    }
    // Every list line is built through these, for every record of a scan:
    // they are inline, and the single-byte path decodes only the bytes it
    // keeps.
    void appendSingleByte(QByteArrayView stored)
    {
        // One byte is one character: the blanks are trimmed off the bytes
        // and only the bytes kept are decoded, each through the table.
        const auto *bytes = reinterpret_cast<const unsigned char *>(stored.data());
        const char16_t *table = m_table;
        qsizetype begin = 0, end = stored.size();
        while (begin < end && table[bytes[begin]] <= 32)
            ++begin;
        while (end > begin && table[bytes[end - 1]] <= 32)
            --end;
        const int n = int(end - begin);
        widen(bytes + begin, n, room(n), table);
        m_size += n;
    }
    // `n` bytes into as many characters. Every page reads the bytes below
    // 0x80 as ASCII: a run of those is widened at once, from the first byte
    // beyond ASCII on each byte goes through the table.
    static void widen(const unsigned char *bytes, int n, char16_t *out, const char16_t *table)
    {
        for (qsizetype i = vectortext::widenAscii(bytes, n, out); i < n; ++i)
            out[i] = table[bytes[i]];
    }
    void appendMultiByte(QByteArrayView stored);
    void checkTarget()
    {
        if (!m_target.isEmpty())
            testTarget();
    }
    void testTarget();
    void usePage();

    std::vector<char16_t> m_line;
    int m_size = 0;
    int m_page = 0;
    const char16_t *m_table = nullptr;  // single-byte pages only
    QString m_decoded;                  // multi-byte pages only
    QString m_target;
    int m_groupFrom = -1;
    int m_groupWidth = -1;
    bool m_givenUp = false;
};
