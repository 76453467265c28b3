#pragma once
// Builds a result-list line from record fields in a buffer that is reused
// from record to record: a scan that rebuilds the line of every record (the
// double-click lookup) then allocates nothing per record. The pieces are
// those of every list line: fixed texts, and field texts decoded, trimmed and
// brought to a width (blanks appended, then cut) or taken whole.

#include <QByteArrayView>
#include <QString>
#include <QStringView>

class LineBuilder
{
public:
    // Starts a new line, keeping the buffer.
    void clear() { m_line.resize(0); }
    int size() const { return int(m_line.size()); }

    void append(QStringView text) { m_line.append(text); }
    // A field's stored text, decoded and trimmed.
    void appendTrimmed(QByteArrayView stored);
    // The text appended since position `from` brought to `width` characters:
    // blanks appended, then cut (LeftStr of the text and `width` blanks).
    void bring(int from, int width);
    // appendTrimmed and bring in one.
    void appendTrimmed(QByteArrayView stored, int width)
    {
        const int from = size();
        appendTrimmed(stored);
        bring(from, width);
    }

    const QString &line() const { return m_line; }
    // The line trimmed, as the lookup compares it; valid until the next change.
    QStringView trimmedLine() const;

private:
    QString m_line;
    QString m_decoded;
};
