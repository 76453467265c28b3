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

class LineBuilder
{
public:
    LineBuilder();

    // Starts a new line, keeping the buffer.
    void clear()
    {
        m_line.resize(0);
        m_groupFrom = -1;
        m_givenUp = false;
    }
    int size() const { return int(m_line.size()); }

    void append(QStringView text);
    // A field's stored text, decoded and trimmed.
    void appendTrimmed(QByteArrayView stored);
    // Pieces appended after `beginGroup` are brought to a width together by
    // `bring`, as the name pieces are.
    void beginGroup() { m_groupFrom = size(); }
    // The text appended since `beginGroup` brought to `width` characters:
    // blanks appended, then cut (LeftStr of the text and `width` blanks).
    void bring(int width);
    // One field, decoded, trimmed and brought to `width`.
    void appendTrimmed(QByteArrayView stored, int width)
    {
        beginGroup();
        appendTrimmed(stored);
        bring(width);
    }

    const QString &line() const { return m_line; }

    // The line looked for, already trimmed; empty for none. Lines that
    // cannot be it are given up early and never equal it.
    void lookFor(const QString &trimmedTarget) { m_target = trimmedTarget; }
    // The whole line, trimmed, equals the line looked for.
    bool isTarget() const;

private:
    void checkTarget();

    QString m_line;
    QString m_decoded;
    QString m_target;
    int m_groupFrom = -1;
    bool m_givenUp = false;
};
