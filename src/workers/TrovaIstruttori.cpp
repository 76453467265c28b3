/*
 * Searches the worker archive through SearchWindow. The filter table decides which edits the base
 * builds and which field each one matches. searchLines runs the search over the archive file.
 * loadLine turns a chosen result line back into a worker and signals it to the opener named by the
 * tag in lblMemory.
 */
#include "workers/TrovaIstruttori.h"

#include "common/CallerTags.h"
#include "common/TextRoutines.h"
#include "common/WorkerScans.h"

#include <QLabel>
#include <QLineEdit>

namespace {

using W = WorkerRecord;

const QList<SearchWindow::Filter> &filterTable()
{
    // It is static so the base gets one table that outlives the window, and its order sets each
    // edit's index in filters.
    static const QList<SearchWindow::Filter> table = {
        {"txtCognome", "Cognome:", W::Surname},
        {"txtNome", "Nome:", W::GivenName},
        {"txtCodice", "Mansione:", W::Duty},
        {"txtCategoria", "Categoria:", W::Category},
        {"txtCodFisc", "Codice fiscale:", W::TaxCode},
        {"txtIva", "Partita IVA:", W::VatNumber},
        {"txtFamiliari", "Giorni e orari disponibilità:", W::Availability},
        {"txtProdotti", "Equipaggiamento assegnato:", W::Equipment},
        {"txtAcquisto", "Tipo contratto:", W::ContractType},
        {"txtNote", "Note:", W::Notes},
    };
    return table;
}

} // namespace

TfrmTrovaIstruttori::TfrmTrovaIstruttori(QWidget *owner)
    : SearchWindow(owner,
                   {"frmTrovaIstruttori", QStringLiteral("Trova lavoratori in archivio"),
                    resultlist::ListKind::WorkerSearch, QStringLiteral("Riepilogo lavoratori in archivio"),
                    QStringLiteral(":/pictures/logo.svg"), true},
                   filterTable())
{
    // filters follows the table's order, so moving a row there means changing its index here.
    txtCognome = filters[0];
    txtNome = filters[1];
    txtCodice = filters[2];
    txtCategoria = filters[3];
    txtCodFisc = filters[4];
    txtIva = filters[5];
    txtFamiliari = filters[6];
    txtProdotti = filters[7];
    txtAcquisto = filters[8];
    txtNote = filters[9];
}

QStringList TfrmTrovaIstruttori::searchLines(const FieldSearch &search)
{
    return SearchWorkerLines(WorkerArchivePath(), search);
}

void TfrmTrovaIstruttori::loadLine(const QString &line)
{
    const QString tag = TrimText(lblMemory->text());
    // The callback runs for each stored worker whose line, as WorkerListLine builds it, matches
    // the chosen one, and each run sends its own signal.
    ForEachWorkerWithLine(WorkerArchivePath(), line, WorkerListLine, [this, &tag](qint64 n, const WorkerRecord &record) {
        // Any other trimmed tag, an empty one included, sends nothing.
        if (tag == CallerTag::Istruttori)
            emit workerChosen(record, n);
        else if (tag == CallerTag::Referti)
            emit personInChargeChosen(TrimText(record.get(W::Surname)) + QLatin1Char(' ')
                                          + TrimText(record.get(W::GivenName)),
                                      TrimText(record.get(W::PreferredContact)));
    });
}
