#include "common/SpreadsheetExportDocument.h"

#include "common/CodePage.h"
#include "common/DocumentFile.h"
#include "common/TextRoutines.h"

namespace {

// A value can never break the markup: the three characters HTML reads as
// markup in a cell become entities.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        default: out += c;
        }
    }
    return out;
}

// Excel reads every cell of an "x:str" table as text; LibreOffice ignores
// that and needs each cell's own number format "@" (text), which Excel in
// turn ignores. Without it codes lose their leading zeros and a value
// beginning with "=" becomes a live formula.
const QLatin1String TextCell(" sdnum=\"1040;0;@\"");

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
                                    const std::function<QString(int row, int column)> &cell)
{
    DocumentFile file(path);
    const QString preamble[] = {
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
        QStringLiteral("<x:Name>") + escaped(worksheetName) + QStringLiteral("</x:Name>"),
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
    for (const QString &piece : preamble)
        file.write(piece);

    file.write(QStringLiteral("<tr>"));
    for (const SpreadsheetColumn &column : columns) {
        file.write(QStringLiteral("<td style=\"text-align: left; font-weight: bold;\"") + TextCell
                   + QStringLiteral(" width=") + QString::number(column.width) + QLatin1Char('>')
                   + escaped(column.title) + QStringLiteral("</td>"));
    }
    file.write(QStringLiteral("</tr>"));

    const QString cellStart = QStringLiteral("<td style=\"text-align: left;\"") + TextCell + QLatin1Char('>');
    const QString cellEnd = QStringLiteral("</td>");
    for (int row = 0; row < rowCount; ++row) {
        file.write(QStringLiteral("<tr>"));
        for (int column = 0; column < columns.size(); ++column)
            file.write(cellStart + escaped(TrimText(cell(row, column))) + cellEnd);
        file.write(QStringLiteral("</tr>"));
    }

    file.write(QStringLiteral("</table>"));
    file.write(QStringLiteral("</body>"));
    file.write(QStringLiteral("</html>"));
    file.close();
}
