#pragma once
// The spreadsheet export document shared by the project and worker exports:
// an HTML table with the spreadsheet namespaces, opened by spreadsheet
// programs as one worksheet with a row of bold header cells and then one row
// of text cells per grid row. Written as one line of 8-bit text, piece by
// piece (see DocumentFile).

#include <QList>
#include <QString>
#include <QStringView>
#include <memory>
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
// order, a reference to the QString that holds the text in the grid. Only a
// callable that returns such a reference is taken: one that returned a copy
// would leave the writer a text already gone when it is read, so it does not
// compile. The writer asks for the cells of the rows ahead of the one it
// writes, and reads them later. Holds the callable by reference: made for the
// call it is passed to, it must not outlive the callable.
class SpreadsheetCells
{
public:
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, SpreadsheetCells>>,
              typename = std::enable_if_t<std::is_same_v<std::invoke_result_t<F &, int, int>, const QString &>>>
    SpreadsheetCells(F &&cell)
        : m_cell(const_cast<void *>(static_cast<const void *>(std::addressof(cell)))),
          m_row(&rowOf<std::remove_reference_t<F>>)
    {
    }
    // Where the texts of the row's first `columns` cells stand, into `texts`.
    void row(int row, int columns, const QString **texts) const { m_row(m_cell, row, columns, texts); }

private:
    // One call a row: the cells of a row cost no call of their own.
    template <typename F>
    static void rowOf(void *cell, int row, int columns, const QString **texts)
    {
        F &f = *static_cast<F *>(cell);
        for (int column = 0; column < columns; ++column)
            texts[column] = &f(row, column);
    }

    void *m_cell;
    void (*m_row)(void *, int, int, const QString **);
};

// Writes the document into `path`. Each cell's text must stay in place until
// the call returns; it is written trimmed. Every blank that follows a blank
// is written as a character reference, which HTML readers keep, where they
// would fold a run of blanks into one. Throws
// DocumentError when the file cannot be created or written; the previous
// document then stays as it was.
void WriteSpreadsheetExportDocument(const QString &path, const QString &worksheetName,
                                    const QList<SpreadsheetColumn> &columns, int rowCount,
                                    const SpreadsheetCells &cell);
