#include "common/SpreadsheetExportDocument.h"

#include "common/CodePage.h"
#include "common/DocumentFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

QByteArrayView entity(QChar markup)
{
    switch (markup.unicode()) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    default: return "&gt;";
    }
}

// Where the first character HTML reads as markup stands, or the text's size.
qsizetype firstMarkup(QStringView text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i)
        if (text[i] == u'&' || text[i] == u'<' || text[i] == u'>')
            return i;
    return n;
}

// A value can never break the markup: the three characters HTML reads as
// markup become entities, and the rest goes in as it is.
void writeEscaped(DocumentFile &file, QStringView text)
{
    for (;;) {
        const qsizetype at = firstMarkup(text);
        file.write(text.first(at));
        if (at == text.size())
            return;
        file.writeBytes(entity(text[at]));
        text = text.sliced(at + 1);
    }
}

// Characters that are their own byte and not markup: ASCII in every
// single-byte page, and with `latin1` (see CodePage::keepsLatin1) also U+00A0
// to U+00FF.
struct PlainCharacters
{
    bool latin1;

    bool has(char16_t c) const
    {
        if (c < 0x80)
            return c != u'&' && c != u'<' && c != u'>';
        return latin1 && c >= 0xA0 && c <= 0xFF;
    }

#if defined(__SSE2__)
    // Whether the characters in `lanes`, packed into `bytes`, are all plain.
    bool hasAll(__m128i lanes, __m128i bytes) const
    {
        // Above the page's plain range, or (packed) from 0x80 to 0x9F.
        const __m128i high = _mm_and_si128(lanes, _mm_set1_epi16(short(latin1 ? 0xFF00 : 0xFF80)));
        const __m128i c1 = _mm_cmpeq_epi8(_mm_and_si128(bytes, _mm_set1_epi8(char(0xE0))), _mm_set1_epi8(char(0x80)));
        const __m128i markup = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('&')),
                                                         _mm_cmpeq_epi8(bytes, _mm_set1_epi8('<'))),
                                            _mm_cmpeq_epi8(bytes, _mm_set1_epi8('>')));
        const __m128i other = _mm_or_si128(_mm_or_si128(high, c1), markup);
        return _mm_movemask_epi8(_mm_cmpeq_epi8(other, _mm_setzero_si128())) == 0xFFFF;
    }

    // Sixteen characters, or eight, put into `out` as their bytes when they
    // are all plain; otherwise nothing is written.
    bool sixteen(const char16_t *s, char *out) const
    {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + 8));
        const __m128i bytes = _mm_packus_epi16(a, b);
        if (!hasAll(_mm_or_si128(a, b), bytes))
            return false;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), bytes);
        return true;
    }

    bool eight(const char16_t *s, char *out) const
    {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s));
        const __m128i bytes = _mm_packus_epi16(a, a);
        if (!hasAll(a, bytes))
            return false;
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out), bytes);
        return true;
    }
#endif

    // How many characters from the start of a text of at least eight are
    // plain, put into `out` in blocks: `n` when all are, else where the
    // block with the first other character begins.
    qsizetype blocks(const char16_t *s, qsizetype n, char *out) const
    {
        qsizetype i = 0;
#if defined(__SSE2__)
        for (; i + 16 <= n; i += 16) {
            if (!sixteen(s + i, out + i))
                return i;
        }
        if (i + 8 <= n) {
            if (!eight(s + i, out + i))
                return i;
            i += 8;
        }
        // The last few: the eight characters that end the text, some of
        // them written already, so that no character goes one at a time.
        if (i < n && eight(s + n - 8, out + n - 8))
            i = n;
#else
        Q_UNUSED(s);
        Q_UNUSED(n);
        Q_UNUSED(out);
#endif
        return i;
    }
};

// A cell's text in a single-byte page, escaped as writeEscaped() does, into
// `out`, which has room for five bytes a character; returns the end of what
// was written. Most characters are plain and go straight through, sixteen at
// a time; each other one is put in on its own, and the plain run goes on.
inline char *encodedCell(QStringView text, PlainCharacters plain, char *out)
{
    const char16_t *s = text.utf16();
    const char16_t *const end = s + text.size();
    for (;;) {
        const qsizetype left = end - s;
        qsizetype i = left >= 8 ? plain.blocks(s, left, out) : 0;
        for (; i < left && plain.has(s[i]); ++i)
            out[i] = char(s[i]);
        s += i;
        out += i;
        if (s == end)
            return out;
        if (*s == u'&' || *s == u'<' || *s == u'>') {
            const QByteArrayView e = entity(QChar(*s));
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
            __builtin_prefetch(at[column]);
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
            __builtin_prefetch(text.utf16());
            __builtin_prefetch(text.utf16() + std::max<qsizetype>(text.size() - 1, 0));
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
    const PlainCharacters plain{CodePage::keepsLatin1()};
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
            out = encodedCell(trimmed(current[column]), plain, out + StartSize);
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
