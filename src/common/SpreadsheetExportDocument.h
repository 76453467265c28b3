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
#include <type_traits>
#include <utility>

struct SpreadsheetColumn
{
    QString title;
    int width;  // the header cell's width
};

// The charset the document declares: the one its bytes are written in
// ("windows-1252" under Italian and most locales).
QString SpreadsheetCharset(int codePage);

// The texts of the data cells: `cell(row, column)`, column in the columns'
// order. Only a callable that itself returns a QStringView is taken: one that
// returned a QString would leave the writer a view of a copy already gone
// when the view is read, so it does not compile.
class SpreadsheetCells
{
public:
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, SpreadsheetCells>>>
    SpreadsheetCells(F &&cell) : m_cell(std::forward<F>(cell))
    {
        static_assert(std::is_same_v<std::invoke_result_t<F &, int, int>, QStringView>,
                      "a cell's text must come as a QStringView of text that stays in place");
    }
    QStringView operator()(int row, int column) const { return m_cell(row, column); }

private:
    std::function<QStringView(int, int)> m_cell;
};

// Writes the document into `path`. Each cell's text must stay in place until
// the call returns; it is written trimmed. Throws
// DocumentError when the file cannot be created or written; what was written
// before the failure stays in the file.
void WriteSpreadsheetExportDocument(const QString &path, const QString &worksheetName,
                                    const QList<SpreadsheetColumn> &columns, int rowCount,
                                    const SpreadsheetCells &cell);
