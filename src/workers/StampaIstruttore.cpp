/*
 * The print variant of the worker sheet dialog. The constructor gives WorkerSheetDialog its name,
 * caption, width, info lines and action button. The output method sends the sheet the base has
 * prepared to the print dialog.
 */
#include "workers/StampaIstruttore.h"

TfrmStampaIstruttore::TfrmStampaIstruttore(QWidget *owner)
    : WorkerSheetDialog(owner, {QStringLiteral("frmStampaIstruttore"),
                                QStringLiteral("Stampa scheda"),
                                364,
                                QStringLiteral("Stampa scheda corrente"),
                                {QStringLiteral("Questa operazione provvederà a"),
                                 QStringLiteral("stampare la scheda corrente su carta"),
                                 QStringLiteral("con i dati immessi dall'utente."),
                                 QStringLiteral("Premere il pulsante Stampa per"),
                                 QStringLiteral("dare avvio alla stampa oppure"),
                                 QStringLiteral("premere Annulla per annullare"),
                                 QStringLiteral("l'operazione.")},
                                QStringLiteral("Stampa")})
{
}

// WorkerSheetDialog closes itself on true, so only a failed print keeps the window open for
// another try.
bool TfrmStampaIstruttore::output(const report::PreparedReport &sheet)
{
    // A cancelled print dialog closes the window like a finished print.
    return report::print(this, sheet) != report::PrintOutcome::Failed;
}
