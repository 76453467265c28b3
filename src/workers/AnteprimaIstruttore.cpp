#include "workers/AnteprimaIstruttore.h"

#include "platform/Modal.h"
#include "report/Preview.h"

TfrmAnteprimaIstruttore::TfrmAnteprimaIstruttore(QWidget *owner)
    : WorkerSheetDialog(owner, {QStringLiteral("frmAnteprimaIstruttore"),
                                QStringLiteral("Anteprima di stampa"),
                                348,
                                QStringLiteral("Anteprima di stampa"),
                                {QStringLiteral("Questa operazione consente di"),
                                 QStringLiteral("visualizzare in anteprima i dati che"),
                                 QStringLiteral("appariranno in stampa."),
                                 QStringLiteral("Fare clic su Mostra anteprima"),
                                 QStringLiteral("per visualizzare il documento"),
                                 QStringLiteral("sullo schermo prima di eseguire"),
                                 QStringLiteral("la stampa su carta.")},
                                QStringLiteral("Mostra anteprima")})
{
}

bool TfrmAnteprimaIstruttore::output(const report::PreparedReport &sheet)
{
    auto *preview = new report::PreviewWindow(sheet, this);
    platform::showModal(preview);
    delete preview;
    return true;
}
