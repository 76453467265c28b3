/*
 * Sets up the shared export window for the worker archive: the spec gives it its name, caption,
 * grid columns, output file, worksheet, pictures and help text, and readRows supplies the rows,
 * read from the archive each time they are asked for.
 */
#include "workers/ExpIstruttori.h"

#include "common/ExportScans.h"
#include "common/WorkerRecord.h"

namespace {

// The spec is built anew on each call and handed by value to the ExportWindow constructor.
ExportWindowSpec spec()
{
    ExportWindowSpec s;
    s.objectName = QStringLiteral("frmExpIstruttori");
    s.caption = QStringLiteral("Esporta archivio lavoratori in Microsoft Excel");
    // 26 columns in this order. Some captions differ from the column names, for example
    // colFamiliari is headed with the availability text and colCodice with "Mansione".
    s.columns = {
        {"colNum", "N.", 60, false, 0},
        {"colDipendente", "Cognome e nome", 250, false, 250},
        {"colCodFisc", "Codice fiscale", 150, false, 200},
        {"colDataNasc", "Data di nascita", 120, false, 200},
        {"colComuneNasc", "Comune / Stato estero di nascita", 250, false, 250},
        {"colIva", "Partita IVA", 150, true, 200},
        {"colIndirizzo", "Indirizzo di residenza", 250, false, 250},
        {"colComuneRes", "Comune di residenza", 250, true, 250},
        {"colRecapito", "Recapito preferenziale", 200, false, 250},
        {"colTelCasa", "Tel. casa", 200, true, 200},
        {"colTelCel", "Tel. cellulare", 200, false, 200},
        {"colEmail", "E-mail", 250, false, 250},
        {"colCategoria", "Categoria", 250, false, 250},
        {"colQualifiche", "Qualifica principale", 250, false, 250},
        {"colFamiliari", "Giorni e orari disponibilità", 300, false, 300},
        {"colIban", "IBAN", 250, true, 300},
        {"colIntestatario", "Intestatario C/C", 250, false, 250},
        {"colPagamento", "Modalità di pagamento", 250, false, 250},
        {"colProdotti", "Equipaggiamento assegnato", 300, false, 300},
        {"colTipoDoc", "Tipo documento", 250, true, 250},
        {"colNumDoc", "Numero documento", 200, true, 250},
        {"colEnteRil", "Ente rilascio", 250, true, 250},
        {"colDataRil", "Data rilascio", 200, true, 200},
        {"colDataSca", "Data scadenza", 200, false, 200},
        {"colCodice", "Mansione", 250, true, 250},
        {"colNote", "Note", 300, true, 300},
    };
    // The file and worksheet names stay fixed for every export.
    s.fileName = QStringLiteral("Personale_Interno.xls");
    s.worksheetName = QStringLiteral("Personale Interno");
    s.exportPicture = QStringLiteral(":/pictures/lav_esporta.svg");
    s.helpPicture = QStringLiteral(":/pictures/lav_guida.svg");
    s.exitPicture = QStringLiteral(":/pictures/lav_esci.svg");
    s.helpTitle = QStringLiteral("Esportazione archivio lavoratori in Microsoft Excel.");
    s.helpFirstParagraph = QStringLiteral(
        "Il pulsante Esporta archivio consente di esportare i dati anagrafici di tutti i lavoratori in "
        "un foglio di lavoro di Microsoft Excel, che potrà essere aperto con qualsiasi software in "
        "grado di gestire i file in formato .XLS (ad esempio, Open Office, Libre Office o Microsoft "
        "Office).");
    return s;
}

} // namespace

TfrmExpIstruttori::TfrmExpIstruttori(QWidget *owner) : ExportWindow(owner, spec()) {}

// Each call reads the whole worker archive again; nothing is cached in the window.
ExportRows TfrmExpIstruttori::readRows() const { return ReadWorkerExportRows(WorkerArchivePath()); }
