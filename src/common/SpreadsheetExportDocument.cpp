#include "common/SpreadsheetExportDocument.h"

#include "common/CodePage.h"
#include "common/DocumentFile.h"
#include "common/VectorText.h"

#include <algorithm>
#include <cstring>
#include <vector>


namespace {

// What a character of a value, after `before` (0 at the value's start), is
// written as when it is not itself: the three characters HTML reads as
// markup, and a blank after a blank, which an HTML reader would fold into
// the one before, become entities. Empty for any other character.
QByteArrayView entity(char16_t c, char16_t before)
{
    switch (c) {
    case u'&': return "&amp;";
    case u'<': return "&lt;";
    case u'>': return "&gt;";
    case u' ': return before == u' ' ? "&#32;" : QByteArrayView();
    default: return {};
    }
}

// A value can never break the markup nor lose a blank; the rest goes in as
// it is.
void writeEscaped(DocumentFile &file, QStringView text)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QByteArrayView e = entity(text[i].unicode(), i > 0 ? text[i - 1].unicode() : 0);
        if (e.isEmpty())
            continue;
        file.write(text.sliced(from, i - from));
        file.writeBytes(e);
        from = i + 1;
    }
    file.write(text.sliced(from));
}

// A cell's text in a single-byte page, escaped as writeEscaped() does, into
// `out`, which has room for five bytes a character; returns the end of what
// was written. Most characters are their own byte and go straight through,
// many at a time; each other one is put in on its own, and the run goes on.
// `latin1` as CodePage::keepsLatin1.
inline char *encodedCell(QStringView text, bool latin1, char *out)
{
    const char16_t *const begin = text.utf16();
    const char16_t *const end = begin + text.size();
    for (const char16_t *s = begin;;) {
        const qsizetype plain = vectortext::cellBytes(s, end - s, s == begin ? 0 : s[-1], latin1, out);
        s += plain;
        out += plain;
        if (s == end)
            return out;
        const QByteArrayView e = entity(*s, s == begin ? 0 : s[-1]);
        if (!e.isEmpty()) {
            std::memcpy(out, e.data(), size_t(e.size()));
            out += e.size();
            ++s;
            continue;
        }
        // A surrogate pair is one character, and one byte.
        const qsizetype size = QChar::isHighSurrogate(*s) && end - s > 1 && QChar::isLowSurrogate(s[1]) ? 2 : 1;
        out += CodePage::encodeSingleByteInto(QStringView(s, size), out);
        s += size;
    }
}

// Blanks and control characters off both ends, as TrimText.
inline QStringView trimmed(QStringView text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.sliced(begin, end - begin);
}

// The cells' texts a row at a time, the next rows already on their way into
// the processor's cache. The strings of a long grid lie scattered over the
// heap: reading each only when its turn comes would wait for memory at
// every cell, longer than encoding and writing it takes.
class RowFeed
{
public:
    RowFeed(const SpreadsheetCells &cell, int rowCount, int columnCount)
        : m_cell(cell), m_rowCount(rowCount), m_columnCount(columnCount),
          m_places(size_t(Ahead) * size_t(columnCount)), m_texts(2 * size_t(columnCount))
    {
        for (int row = 0; row < Ahead && row < rowCount; ++row)
            locate(row);
        if (rowCount > 0)
            gather(0);
    }

    // The texts of the next row, in the columns' order.
    const QStringView *next()
    {
        const int row = m_row++;
        if (row + 1 < m_rowCount)
            gather(row + 1);
        if (row + Ahead < m_rowCount)
            locate(row + Ahead);
        return texts(row);
    }

private:
    // How many rows ahead the strings themselves are fetched; their
    // characters are fetched a row ahead.
    static constexpr int Ahead = 2;

    const QString **places(int row) { return m_places.data() + (row % Ahead) * m_columnCount; }
    QStringView *texts(int row) { return m_texts.data() + (row % 2) * m_columnCount; }

    void locate(int row)
    {
        const QString **at = places(row);
        m_cell.row(row, m_columnCount, at);
        // Neighbouring strings share a cache line, and fetching one twice
        // costs less than the mispredicted branch that would skip it.
        for (int column = 0; column < m_columnCount; ++column)
            vectortext::prefetch(at[column]);
    }

    void gather(int row)
    {
        const QString *const *at = places(row);
        QStringView *into = texts(row);
        for (int column = 0; column < m_columnCount; ++column) {
            const QStringView text = *at[column];
            into[column] = text;
            // Both ends, for the trimming looks at both first (an empty
            // text's end is its start).
            vectortext::prefetch(text.utf16());
            vectortext::prefetch(text.utf16() + std::max<qsizetype>(text.size() - 1, 0));
        }
    }

    const SpreadsheetCells &m_cell;
    const int m_rowCount, m_columnCount;
    int m_row = 0;
    std::vector<const QString *> m_places;
    std::vector<QStringView> m_texts;
};

// Excel reads every cell of an "x:str" table as text; LibreOffice ignores
// that and needs each cell's own number format "@" (text), which Excel in
// turn ignores. Without it codes lose their leading zeros and a value
// beginning with "=" becomes a live formula.
constexpr char TextCell[] = " sdnum=\"1040;0;@\"";

} // namespace

QString SpreadsheetCharset(int codePage)
{
    switch (codePage) {
    case 932: return QStringLiteral("shift_jis");
    case 936: return QStringLiteral("gbk");
    case 949: return QStringLiteral("ks_c_5601-1987");
    case 950: return QStringLiteral("big5");
    default: return QStringLiteral("windows-") + QString::number(codePage);
    }
}

void WriteSpreadsheetExportDocument(const QString &path, const QString &worksheetName,
                                    const QList<SpreadsheetColumn> &columns, int rowCount,
                                    const SpreadsheetCells &cell)
{
    DocumentFile file(path);
    const QString head[] = {
        QStringLiteral("<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
                       "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
                       "xmlns=\"http://www.w3.org/TR/REC-html40\">"),
        QStringLiteral("<head>"),
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=")
            + SpreadsheetCharset(CodePage::current()) + QStringLiteral("\">"),
        QStringLiteral("<!--[if gte mso 9]><xml>"),
        QStringLiteral("<x:ExcelWorkbook>"),
        QStringLiteral("<x:ExcelWorksheets>"),
        QStringLiteral("<x:ExcelWorksheet>"),
    };
    for (const QString &piece : head)
        file.write(piece);
    file.write(QStringLiteral("<x:Name>"));
    writeEscaped(file, worksheetName);
    file.write(QStringLiteral("</x:Name>"));
    const QString options[] = {
        QStringLiteral("<x:WorksheetOptions>"),
        QStringLiteral("<x:Selected/>"),
        QStringLiteral("<x:Panes>"),
        QStringLiteral("<x:Pane>"),
        QStringLiteral("<x:Number>1</x:Number>"),
        QStringLiteral("<x:ActiveRow>3</x:ActiveRow>"),
        QStringLiteral("</x:Pane>"),
        QStringLiteral("</x:Panes>"),
        QStringLiteral("<x:ProtectContents>False</x:ProtectContents>"),
        QStringLiteral("<x:ProtectObjects>False</x:ProtectObjects>"),
        QStringLiteral("<x:ProtectScenarios>False</x:ProtectScenarios>"),
        QStringLiteral("</x:WorksheetOptions>"),
        QStringLiteral("</x:ExcelWorksheet>"),
        QStringLiteral("</x:ExcelWorksheets>"),
        QStringLiteral("</x:ExcelWorkbook>"),
        QStringLiteral("</xml><![endif]-->"),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
        QStringLiteral("<table x:str>"),
    };
    for (const QString &piece : options)
        file.write(piece);

    file.write(QStringLiteral("<tr>"));
    for (const SpreadsheetColumn &column : columns) {
        file.write(QStringLiteral("<td style=\"text-align: left; font-weight: bold;\"") + QLatin1String(TextCell)
                   + QStringLiteral(" width=") + QString::number(column.width) + QLatin1Char('>'));
        writeEscaped(file, column.title);
        file.write(QStringLiteral("</td>"));
    }
    file.write(QStringLiteral("</tr>"));

    // The markup around the cells is ASCII, the same bytes in every page.
    // Their sizes are constants, so that copying them costs no call.
    static constexpr char CellOpen[] = "<td style=\"text-align: left;\"";
    static constexpr char CellEnd[] = "</td>";
    static constexpr char RowOpen[] = "<tr>";
    static constexpr char RowEnd[] = "</tr>";
    constexpr qsizetype RowOpenSize = sizeof RowOpen - 1, RowEndSize = sizeof RowEnd - 1;
    constexpr qsizetype OpenSize = sizeof CellOpen - 1, TextCellSize = sizeof TextCell - 1;
    constexpr qsizetype StartSize = OpenSize + TextCellSize + 1, EndSize = sizeof CellEnd - 1;
    char cellStart[StartSize];
    std::memcpy(cellStart, CellOpen, OpenSize);
    std::memcpy(cellStart + OpenSize, TextCell, TextCellSize);
    cellStart[StartSize - 1] = '>';
    const bool singleByte = CodePage::isSingleByte();
    const bool latin1 = CodePage::keepsLatin1();
    const int columnCount = int(columns.size());
    RowFeed feed(cell, rowCount, columnCount);
    for (int row = 0; row < rowCount; ++row) {
        const QStringView *const current = feed.next();
        if (!singleByte) {
            file.writeBytes(QByteArrayView(RowOpen, RowOpenSize));
            for (int column = 0; column < columnCount; ++column) {
                file.writeBytes(QByteArrayView(cellStart, StartSize));
                writeEscaped(file, trimmed(current[column]));
                file.writeBytes(QByteArrayView(CellEnd, EndSize));
            }
            file.writeBytes(QByteArrayView(RowEnd, RowEndSize));
            continue;
        }
        // Every row of a long export comes through here: one piece of room
        // for the whole row, markup and texts put straight into it.
        qsizetype room = RowOpenSize + RowEndSize;
        for (int column = 0; column < columnCount; ++column)
            room += StartSize + 5 * current[column].size() + EndSize;
        char *const start = file.room(room);
        std::memcpy(start, RowOpen, RowOpenSize);
        char *out = start + RowOpenSize;
        for (int column = 0; column < columnCount; ++column) {
            std::memcpy(out, cellStart, StartSize);
            out = encodedCell(trimmed(current[column]), latin1, out + StartSize);
            std::memcpy(out, CellEnd, EndSize);
            out += EndSize;
        }
        std::memcpy(out, RowEnd, RowEndSize);
        out += RowEndSize;
        file.wrote(out - start);
    }

    file.write(QStringLiteral("</table>"));
    file.write(QStringLiteral("</body>"));
    file.write(QStringLiteral("</html>"));
    file.close();
}
