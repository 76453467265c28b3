#include "app/HandOvers.h"

#include "common/CallerTags.h"
#include "platform/Modal.h"
#include "projects/MenuReferti.h"
#include "projects/MenuRiepilogoPagamenti.h"
#include "projects/Referti.h"
#include "shell/Avvio.h"
#include "shell/CambiaPassword.h"
#include "shell/Password.h"
#include "workers/Istruttori.h"
#include "workers/TrovaIstruttori.h"

#include <QtGlobal>

namespace app {

void connectHandOvers(const MainWindows &w)
{
    const std::pair<const void *, const char *> required[] = {
        {w.frmPassword, "login"},
        {w.frmAvvio, "start screen"},
        {w.frmCambiaPassword, "password change"},
        {w.frmIstruttori, "worker editor"},
        {w.frmMenuReferti, "year chooser"},
        {w.frmReferti, "project editor"},
        {w.frmMenuRiepilogoPagamenti, "cost summary parameters"},
    };
    for (const auto &[window, name] : required) {
        if (!window)
            qFatal("connectHandOvers: no %s", name);
    }

    // Every swap shows the window asked for while the one that asked is still
    // on screen; the asking window hides itself afterwards.
    TfrmPassword *login = w.frmPassword;
    TfrmAvvio *start = w.frmAvvio;
    QObject::connect(login, &TfrmPassword::loginAccepted, start, &QWidget::show);
    QObject::connect(login, &TfrmPassword::passwordChangeWanted, w.frmCambiaPassword, &QWidget::show);
    QObject::connect(w.frmCambiaPassword, &TfrmCambiaPassword::loginWanted, login, &TfrmPassword::showEmpty);

    // Start screen tiles: the window asked for takes the start screen's place.
    const auto swapTo = [start](QWidget *next) {
        return [start, next]() {
            next->show();
            start->hide();
        };
    };
    QObject::connect(start, &TfrmAvvio::workerEditorWanted, w.frmIstruttori, swapTo(w.frmIstruttori));
    QObject::connect(start, &TfrmAvvio::yearChooserWanted, w.frmMenuReferti, swapTo(w.frmMenuReferti));
    QObject::connect(start, &TfrmAvvio::costSummaryWanted, w.frmMenuRiepilogoPagamenti,
                     swapTo(w.frmMenuRiepilogoPagamenti));

    // Back to the start screen from each of them.
    QObject::connect(w.frmIstruttori, &TfrmIstruttori::startScreenWanted, start, &QWidget::show);
    QObject::connect(w.frmMenuReferti, &TfrmMenuReferti::startScreenWanted, start, &QWidget::show);
    QObject::connect(w.frmReferti, &TfrmReferti::startScreenWanted, start, &QWidget::show);
    QObject::connect(w.frmMenuRiepilogoPagamenti, &TfrmMenuRiepilogoPagamenti::startScreenWanted, start,
                     &QWidget::show);

    // The year chooser opens the project editor on the chosen year.
    TfrmReferti *editor = w.frmReferti;
    QObject::connect(w.frmMenuReferti, &TfrmMenuReferti::yearChosen, editor,
                     [editor](const QString &archivePath, const QString &year) {
                         editor->setArchive(archivePath, year);
                         editor->show();
                     });

    // The project editor's person in charge comes from the worker registry.
    QObject::connect(editor, &TfrmReferti::personInChargeWanted, editor, [editor]() {
        platform::runModal<TfrmTrovaIstruttori>(editor, [editor](TfrmTrovaIstruttori &search) {
            search.setCallerTag(CallerTag::Referti);
            QObject::connect(&search, &TfrmTrovaIstruttori::personInChargeChosen, editor,
                             &TfrmReferti::setPersonInCharge);
        });
    });
}

} // namespace app
