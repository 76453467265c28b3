#pragma once
// The window the two spreadsheet exports share: a grid of the archive, one
// row per record, filled when the window is shown; some columns take typing,
// which changes only what the next export writes. "Esporta" writes the grid
// as a spreadsheet document into the program folder and offers to open it.
// An archive that cannot be read whole, or whose rows memory cannot hold,
// is told, and then leaves the grid empty and "Esporta" without a document.
// The window closes through its exit picture alone.

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QTableView>

class QAbstractButton;
class QFrame;
class QLabel;
class ExportGridModel;
struct ExportRows;

struct ExportGridColumn
{
    const char *name;    // colNome ...
    const char *header;  // the grid's and the document's header
    int screenWidth;
    bool typing;
    int documentWidth;   // 0: not exported (the row number)
};

struct ExportWindowSpec
{
    QString objectName;
    QString caption;            // without its leading blank
    QList<ExportGridColumn> columns;
    QString fileName;           // in the program folder
    QString worksheetName;
    // The three tool pictures, in the look of the editor that opens the window.
    QString exportPicture;
    QString helpPicture;
    QString exitPicture;
    QString helpTitle;
    QString helpFirstParagraph;
};

// The grid: a table view whose open cell editor can be committed before an
// export, so a text being typed is written too.
class ExportGrid : public QTableView
{
    Q_OBJECT
public:
    using QTableView::QTableView;
    void commitOpenEditor();
};

class ExportWindow : public QDialog
{
    Q_OBJECT
public:
    static constexpr int InitialRows = 10;

    // The text of a grid cell as an export would take it.
    QString cellText(int row, int column) const;
    int rowCount() const;
    // The full path the export writes.
    QString documentPath() const;

public slots:
    void FormShow();
    void cmdEsportaClick();
    void cmdGuidaClick();
    void cmdEsciClick();

protected:
    ExportWindow(QWidget *owner, const ExportWindowSpec &spec);
    // The archive's rows for the grid, read when the window is shown: all
    // of them, or ArchiveError or std::bad_alloc (see ExportScans).
    virtual ExportRows readRows() const = 0;
    void showEvent(QShowEvent *event) override;

private:
    ExportWindowSpec m_spec;
    ExportGridModel *m_model = nullptr;
    bool m_filled = false;
    // Why the grid holds none of the archive; empty when it holds all of it.
    QString m_unread;

protected:
    QWidget *panContainer = nullptr;
    QFrame *shpSfondo = nullptr;
    QLabel *imgLogo = nullptr;
    QLabel *icoHand = nullptr;
    QAbstractButton *cmdEsporta = nullptr;
    QAbstractButton *cmdGuida = nullptr;
    QAbstractButton *cmdEsci = nullptr;
    ExportGrid *grdRecords = nullptr;
    QFrame *shpInfo = nullptr;
    QLabel *panInfo = nullptr;
};
