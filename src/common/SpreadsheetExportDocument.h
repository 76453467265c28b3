#pragma once
// The spreadsheet export document shared by the project and worker exports:
// an HTML table with the spreadsheet namespaces, opened by spreadsheet
// programs as one worksheet with a row of bold header cells and then one row
// of text cells per grid row. Written as one line of 8-bit text, piece by
// piece (see DocumentFile).

#include <QList>
#include <QString>
#include <QStringView>
#include <functional>

struct SpreadsheetColumn
{
    QString title;
    int width;  // the header cell's width
};

// The charset the document declares: the one its bytes are written in
// ("windows-1252" under Italian and most locales).
QString SpreadsheetCharset(int codePage);

// Writes the document into `path`. `cell(row, column)` gives the text of a
// data cell (column in `columns` order), which must stay in place until the
// call returns; it is written trimmed. Throws
// DocumentError when the file cannot be created or written; what was written
// before the failure stays in the file.
void WriteSpreadsheetExportDocument(const QString &path, const QString &worksheetName,
                                    const QList<SpreadsheetColumn> &columns, int rowCount,
                                    const std::function<QStringView(int row, int column)> &cell);
