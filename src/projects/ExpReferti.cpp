/*
 * Describes the project export window to the shared export base and supplies its rows. The
 * constructor hands the base a spec built by spec(): the window's name and caption, sixteen grid
 * columns, the output file Progetti.xls with its worksheet name, the pictures and the help text.
 * When the base asks for rows, readRows() reads whichever archive path setArchive() stored last.
 */
#include "projects/ExpReferti.h"

#include "common/ExportScans.h"

namespace {

ExportWindowSpec spec()
{
    ExportWindowSpec s;
    s.objectName = QStringLiteral("frmExpReferti");
    s.caption = QStringLiteral("Esporta archivio progetti in Microsoft Excel");
    s.columns = {
        {"colNum", "N.", 60, false, 0},
        {"colNome", "Nome progetto", 250, true, 250},
        {"colCodice", "Codice identificativo", 200, true, 250},
        {"colAmbito", "Ambito", 250, false, 250},
        {"colDescrizione", "Descrizione sintetica", 250, false, 300},
        {"colDataInizio", "Data inizio", 150, false, 150},
        {"colDataScade", "Data scadenza", 150, false, 150},
        {"colCostoPrev", "Costo preventivato", 150, true, 200},
        {"colStato", "Stato avanzamento", 250, true, 250},
        {"colResponsabile", "Responsabile", 250, true, 250},
        {"colRecapito", "Recapito preferenziale", 200, true, 200},
        {"colObiettivi", "Obiettivi finali", 300, true, 350},
        {"colQuestioni", "Questioni in sospeso", 300, true, 350},
        {"colTotMembri", "Totale membri", 150, true, 150},
        {"colTotCosti", "Totale versato", 150, true, 200},
        {"colTerminato", "Progetto terminato", 120, true, 150},
    };
    s.fileName = QStringLiteral("Progetti.xls");
    s.worksheetName = QStringLiteral("Riepilogo Progetti");
    s.exportPicture = QStringLiteral(":/pictures/progetti_esporta.svg");
    s.helpPicture = QStringLiteral(":/pictures/progetti_guida.svg");
    s.exitPicture = QStringLiteral(":/pictures/progetti_esci.svg");
    s.helpTitle = QStringLiteral("Esportazione archivio progetti in Microsoft Excel.");
    s.helpFirstParagraph = QStringLiteral(
        "Il pulsante Esporta archivio consente di esportare l'archivio annuale dei progetti in un "
        "foglio di lavoro di Microsoft Excel, che potrà essere aperto con qualsiasi software in grado "
        "di gestire i file in formato .XLS (ad esempio, Open Office, Libre Office o Microsoft Office).");
    return s;
}

} // namespace

TfrmExpReferti::TfrmExpReferti(QWidget *owner) : ExportWindow(owner, spec()) {}

// Only stored here: readRows() is the only reader of the path, so the archive can be set at any
// time before rows are asked for.
void TfrmExpReferti::setArchive(const QString &path) { m_archive = path; }

// Reads the path as it stands at call time; if setArchive() was never called,
// ReadProjectExportRows gets an empty path.
ExportRows TfrmExpReferti::readRows() const { return ReadProjectExportRows(m_archive); }
