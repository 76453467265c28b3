#include "app/HandOvers.h"

#include "common/CallerTags.h"
#include "platform/Modal.h"
#include "projects/MenuReferti.h"
#include "projects/MenuRiepilogoPagamenti.h"
#include "projects/Referti.h"
#include "shell/Avvio.h"
#include "workers/Istruttori.h"
#include "workers/TrovaIstruttori.h"

#include <QtGlobal>

namespace app {

void connectHandOvers(const MainWindows &w)
{
    const std::pair<const void *, const char *> required[] = {
        {w.start, "start screen"},
        {w.workerEditor, "worker editor"},
        {w.yearChooser, "year chooser"},
        {w.projectEditor, "project editor"},
        {w.costSummary, "cost summary parameters"},
    };
    for (const auto &[window, name] : required) {
        if (!window)
            qFatal("connectHandOvers: no %s", name);
    }

    // Start screen tiles: the window asked for takes the start screen's place.
    TfrmAvvio *start = w.start;
    const auto swapTo = [start](QWidget *next) {
        return [start, next]() {
            next->show();
            start->hide();
        };
    };
    QObject::connect(start, &TfrmAvvio::workerEditorWanted, w.workerEditor, swapTo(w.workerEditor));
    QObject::connect(start, &TfrmAvvio::yearChooserWanted, w.yearChooser, swapTo(w.yearChooser));
    QObject::connect(start, &TfrmAvvio::costSummaryWanted, w.costSummary, swapTo(w.costSummary));

    // The project editor's person in charge comes from the worker registry.
    TfrmReferti *editor = w.projectEditor;
    QObject::connect(editor, &TfrmReferti::personInChargeWanted, editor, [editor]() {
        platform::runModal<TfrmTrovaIstruttori>(editor, [editor](TfrmTrovaIstruttori &search) {
            search.setCallerTag(CallerTag::Referti);
            QObject::connect(&search, &TfrmTrovaIstruttori::personInChargeChosen, editor,
                             &TfrmReferti::setPersonInCharge);
        });
    });
}

} // namespace app
