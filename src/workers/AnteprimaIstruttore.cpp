/*
 * A print-preview worker dialog: the constructor hands WorkerSheetDialog the window's name,
 * caption, heading, explanatory lines and button text, and adds one hidden picture. `output`
 * receives a prepared report and passes `platform::runModalMade` a factory that makes a
 * `report::PreviewWindow` for that report, parented to this dialog.
 */
#include "workers/AnteprimaIstruttore.h"

#include "platform/Modal.h"
#include "report/Preview.h"
#include "shell/Controls.h"

#include <QLabel>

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
    // A picture the window carries by design though nothing shows or reads
    // it: hidden, beyond the client area.
    auto *imgTemp = kit::named(new QLabel(this), QStringLiteral("imgTemp"));
    // The x position is 8 past the dialog's width as it stands at this point, so the label sits
    // outside the visible area even apart from being hidden.
    imgTemp->setGeometry(width() + 8, 8, 32, 32);
    imgTemp->hide();
}

bool TfrmAnteprimaIstruttore::output(const report::PreparedReport &sheet)
{
    // The factory captures `sheet` by reference, so the preview must be made while `output` is
    // still running.
    platform::runModalMade([&]() { return new report::PreviewWindow(sheet, this); });
    // The result is true on every path, whatever happens in the preview.
    return true;
}
