/*
 * Builds a spreadsheet export window from an ExportWindowSpec and holds the archive's rows in
 * ExportGridModel, which the grid shows and the export reads. The grid starts with blank rows and
 * is filled once, on the first programmatic show, through the subclass's readRows. If that read
 * fails, the reason is kept in m_unread, and "Esporta" then repeats it instead of writing.
 * Otherwise "Esporta" commits any open cell editor and asks for confirmation. It then writes the
 * model's exported columns through WriteSpreadsheetExportDocument and offers to open the result.
 */
#include "shell/ExportWindow.h"

#include "common/DocumentFile.h"
#include "common/ExportScans.h"
#include "common/ProgramFolder.h"
#include "common/SpreadsheetExportDocument.h"
#include "platform/Messages.h"
#include "shell/Controls.h"
#include "shell/Guida.h"
#include "shell/OpenURL.h"
#include "shell/Pictures.h"
#include "shell/StatusHints.h"
#include "shell/UnfinishedRead.h"
#include "shell/WindowFrame.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <new>

// The grid's cells as plain texts; only the typing columns are editable.
class ExportGridModel : public QAbstractTableModel
{
public:
    // Starts with InitialRows (10) rows of empty strings, one per column, so the grid shows blank
    // rows until an archive replaces them.
    explicit ExportGridModel(const QList<ExportGridColumn> &columns, QObject *parent)
        : QAbstractTableModel(parent), m_columns(columns),
          m_rows(ExportWindow::InitialRows, QStringList(QVector<QString>(columns.size())))
    {
    }

    // The rows of the whole archive, each as wide as the grid.
    void setRows(QVector<QStringList> rows)
    {
        // A reset makes the view query every row and column again. text() reads with at(), so each
        // row must hold at least as many strings as there are columns.
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }

    const QString &text(int row, int column) const { return m_rows.at(row).at(column); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_rows.size();
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_columns.size();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return text(index.row(), index.column());
        return QVariant();
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
            return false;
        // Only typing columns get here; the change stays in m_rows, which is what the export
        // reads.
        m_rows[index.row()][index.column()] = value.toString();
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Editability comes from the column's typing flag alone; an invalid index is only enabled
        // and selectable.
        if (index.isValid() && m_columns.at(index.column()).typing)
            f |= Qt::ItemIsEditable;
        return f;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The vertical header gets nothing; the window hides it anyway.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return QString::fromUtf8(m_columns.at(section).header);
        return QVariant();
    }

private:
    QList<ExportGridColumn> m_columns;
    QVector<QStringList> m_rows;
};

void ExportGrid::commitOpenEditor()
{
    // The current cell's open editor, if there is one, is written to the model through setData and
    // then closed without moving on. An export started mid-typing therefore includes that text.
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

namespace {

const QSize ClientSize(862, 560);
const QSize PanelSize(837, 533);
const QColor SlateBlue(0x6A, 0x5A, 0xCD);

// The middle help paragraph, the same for every export window; the first comes from the spec and
// the last is fixed in cmdGuidaClick.
QString helpSecondParagraph()
{
    return QStringLiteral("Dopo aver aperto la finestra contenente la griglia dei dati, bisogna fare "
                          "clic sull'icona di Excel. Questa operazione crea in tempo reale un file in")
           + QStringLiteral(" formato .XLS contenente le schede in archivio, che potrà essere aperto "
                            "immediatamente rispondendo affermativamente al messaggio di domanda che "
                            "appare.");
}

} // namespace

ExportWindow::ExportWindow(QWidget *owner, const ExportWindowSpec &spec) : QDialog(owner), m_spec(spec)
{
    setObjectName(spec.objectName);
    kit::setupWindow(this, spec.caption, kit::Placement::ScreenCentre);
    // The selector names the dialog itself, so its child widgets do not take on this background.
    setStyleSheet(QStringLiteral("QDialog#%1 { background: #EEEDED; }").arg(spec.objectName));
    kit::closeOnlyThroughButtons(this);
    panContainer = kit::addContainer(this, PanelSize, true, ClientSize);

    shpSfondo = kit::addRectangle(panContainer, QStringLiteral("shpSfondo"), QRect(8, 8, 821, 65), Qt::white,
                                  QColor(0xBD, 0xBD, 0xBD));
    imgLogo = kit::addPicture(panContainer, QStringLiteral("imgLogo"), QStringLiteral(":/pictures/logo.svg"),
                              QRect(16, 11, 236, 59));
    icoHand = kit::addPicture(panContainer, QStringLiteral("icoHand"),
                              QStringLiteral(":/pictures/esporta_mano.svg"), QRect(600, 20, 40, 40));
    cmdEsporta = kit::addPictureButton(panContainer, QStringLiteral("cmdEsporta"), spec.exportPicture,
                                       QRect(648, 16, 48, 48));
    cmdGuida = kit::addPictureButton(panContainer, QStringLiteral("cmdGuida"),
                                     spec.helpPicture, QRect(712, 16, 48, 48));
    cmdEsci = kit::addPictureButton(panContainer, QStringLiteral("cmdEsci"),
                                    spec.exitPicture, QRect(772, 16, 48, 48));
    connect(cmdEsporta, &QAbstractButton::clicked, this, &ExportWindow::cmdEsportaClick);
    connect(cmdGuida, &QAbstractButton::clicked, this, &ExportWindow::cmdGuidaClick);
    connect(cmdEsci, &QAbstractButton::clicked, this, &ExportWindow::cmdEsciClick);

    grdRecords = kit::named(new ExportGrid(panContainer), QStringLiteral("grdRecords"));
    grdRecords->setGeometry(8, 79, 821, 409);
    // Parented to the grid, so the model is destroyed with it.
    m_model = new ExportGridModel(spec.columns, grdRecords);
    grdRecords->setModel(m_model);
    grdRecords->verticalHeader()->hide();
    grdRecords->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdRecords->verticalHeader()->setDefaultSectionSize(21);
    grdRecords->setAlternatingRowColors(true);
    grdRecords->setSelectionMode(QAbstractItemView::SingleSelection);
    grdRecords->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Any key starts editing, but flags() leaves only the typing columns editable.
    grdRecords->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                | QAbstractItemView::AnyKeyPressed);
    grdRecords->setWordWrap(false);
    for (int c = 0; c < spec.columns.size(); ++c)
        grdRecords->setColumnWidth(c, spec.columns.at(c).screenWidth);

    shpInfo = kit::addRectangle(panContainer, QStringLiteral("shpInfo"), QRect(8, 493, 821, 32), SlateBlue);
    panInfo = kit::addStatusLine(panContainer, QStringLiteral("Esportazione archivio in Microsoft Excel."),
                                 QRect(16, 498, 805, 22));
    // Kept above the slate rectangle it is drawn on.
    panInfo->raise();

    kit::setHint(cmdEsporta, panInfo, QStringLiteral("Esporta l'archivio in formato Microsoft Excel."));
    kit::setHint(cmdGuida, panInfo, QStringLiteral("Visualizza la pagina della guida sensibile al contesto."));
    kit::setHint(cmdEsci, panInfo, QStringLiteral("Esci da questo ambiente di lavoro."));
    // These background parts of the window, the grid included, reset panInfo's hint, undoing what
    // the buttons' hints set.
    for (QWidget *background : {static_cast<QWidget *>(this), panContainer, static_cast<QWidget *>(shpSfondo),
                                static_cast<QWidget *>(shpInfo), static_cast<QWidget *>(grdRecords),
                                grdRecords->viewport(), grdRecords->horizontalHeader()->viewport()})
        kit::clearsHint(background, panInfo);
}

QString ExportWindow::cellText(int row, int column) const { return m_model->text(row, column); }

int ExportWindow::rowCount() const { return m_model->rowCount(); }

// The spec's file name resolved inside the program folder; the export writes there and the open
// offer uses the same path.
QString ExportWindow::documentPath() const { return ProgramFolder::file(m_spec.fileName); }

void ExportWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The base class runs first. The fill happens only on the first non-spontaneous show, the one
    // the program asks for, so a later re-show or a window-system show does not read the archive
    // again.
    if (!m_filled && !event->spontaneous()) {
        m_filled = true;
        FormShow();
    }
}

void ExportWindow::FormShow()
{
    // A grid that could not read its whole archive holds none of it: it
    // keeps its empty rows, says why, and writes no document.
    ExportRows read;
    // An empty result means the read finished; only then is `read` used.
    m_unread = kit::whyReadFailed([&] { read = readRows(); });
    if (!m_unread.isEmpty())
        kit::sayOnceShown(this, platform::MessageKind::Plain, m_unread);
    else if (!read.rows.isEmpty())
        m_model->setRows(std::move(read.rows));
}

void ExportWindow::cmdEsportaClick()
{
    // Committed first, so text still being typed into a cell goes into the document.
    grdRecords->commitOpenEditor();
    // A grid without the archive writes nothing; the same reason is told again.
    if (!m_unread.isEmpty()) {
        platform::plain(this, m_unread);
        return;
    }
    if (!platform::confirm(this, QStringLiteral("L'esportazione dei dati in Excel può richiedere diversi "
                                                "minuti a seconda del numero di schede presenti in "
                                                "archivio.\r\n\r\nSi vuole esportare i dati adesso?")))
        return;

    // Column 0, the row number, stays on screen only.
    QList<SpreadsheetColumn> columns;
    // sources maps each document column to its grid column. With documentWidth 0, 30 and 20,
    // columns gets two entries, sources is {1, 2}, and document column 0 reads grid column 1.
    QList<int> sources;
    for (int c = 0; c < m_spec.columns.size(); ++c) {
        const ExportGridColumn &column = m_spec.columns.at(c);
        if (column.documentWidth > 0) {
            columns.append({QString::fromUtf8(column.header), column.documentWidth});
            sources.append(c);
        }
    }
    // One message serves both failures that the write may throw.
    const auto failed = [this] {
        platform::plain(this, QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                                             "Accertarsi che il file di Excel non sia già aperto."));
    };
    try {
        // The writer asks for each cell by row and document column. The callback turns the
        // document column into the grid column through sources and reads the model's current text.
        WriteSpreadsheetExportDocument(documentPath(), m_spec.worksheetName, columns, m_model->rowCount(),
                                       [&](int row, int column) -> const QString & {
                                           return m_model->text(row, sources.at(column));
                                       });
    } catch (const DocumentError &) {
        failed();
        return;
    } catch (const std::bad_alloc &) {
        failed();
        return;
    }
    // The offer to open the document comes only after a write that threw nothing.
    if (platform::confirm(this, QStringLiteral("Le schede in archivio sono state esportate con successo."
                                               "\r\n\r\nSi vuole aprire il file di Excel?")))
        TMisc::Open(QLatin1Char('"') + documentPath() + QLatin1Char('"'));
}

void ExportWindow::cmdGuidaClick()
{
    // The help has three paragraphs: the spec's own, the shared middle one and a fixed closing
    // one.
    TfrmGuida::ShowHelp(this, m_spec.helpTitle,
                        {m_spec.helpFirstParagraph, helpSecondParagraph(),
                         QStringLiteral("A questo punto è sufficiente salvare il file sul proprio disco "
                                        "fisso assegnandogli un nome qualsiasi.")});
}

// The exit picture closes the dialog with a rejected result.
void ExportWindow::cmdEsciClick() { reject(); }
