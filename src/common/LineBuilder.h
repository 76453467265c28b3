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

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <vector>

class LineBuilder
{
public:
    LineBuilder();

    // Starts a new line, keeping the buffer.
    void clear()
    {
        m_size = 0;
        m_groupFrom = -1;
        m_groupWidth = -1;
        m_givenUp = false;
    }
    int size() const { return m_size; }

    void append(QStringView text);
    // A field's stored text, decoded and trimmed.
    void appendTrimmed(QByteArrayView stored);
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
    void bring(int width);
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
    QString line() const { return view().toString(); }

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
    void checkTarget();

    std::vector<char16_t> m_line;
    int m_size = 0;
    QString m_decoded;  // multi-byte pages only
    QString m_target;
    int m_groupFrom = -1;
    int m_groupWidth = -1;
    bool m_givenUp = false;
};
