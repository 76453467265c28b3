#include "app/HandOvers.h"

#include "projects/MenuReferti.h"
#include "projects/MenuRiepilogoPagamenti.h"
#include "projects/Referti.h"
#include "shell/AllegaCartella.h"
#include "shell/Avvio.h"
#include "shell/Calendario.h"
#include "shell/Globals.h"
#include "shell/DeferredContents.h"
#include "common/CallerTags.h"
#include "workers/Istruttori.h"
#include "workers/TrovaIstruttori.h"

#include <QLabel>
#include <QLineEdit>

namespace app {

namespace {

template <typename Editor>
QList<QLabel *> attachmentLabels(Editor *editor)
{
    if (!editor)
        return {};
    kit::ensureContents(editor);
    return {editor->lblFile01, editor->lblDesc01, editor->lblFile02,
            editor->lblDesc02, editor->lblFile03, editor->lblDesc03};
}

} // namespace

void connectHandOvers()
{
    // Start screen tiles.
    TfrmAvvio::workerEditor = []() -> QWidget * { return frmIstruttori; };
    TfrmAvvio::yearChooser = []() -> QWidget * { return frmMenuReferti; };
    TfrmAvvio::costSummary = []() -> QWidget * { return frmMenuRiepilogoPagamenti; };

    // Calendar and attachments dialog write into the editors.
    TfrmCalendario::startDateField = []() { return frmReferti ? kit::built(frmReferti)->txtDataInizio : nullptr; };
    TfrmCalendario::dueDateField = []() { return frmReferti ? kit::built(frmReferti)->txtDataScade : nullptr; };
    TfrmAllegaCartella::workerAttachmentLabels = []() { return attachmentLabels(frmIstruttori); };
    TfrmAllegaCartella::projectAttachmentLabels = []() { return attachmentLabels(frmReferti); };

    // The project editor's person in charge comes from the worker registry.
    TfrmReferti::openPersonInChargeSearch = [](QWidget *owner) {
        TfrmTrovaIstruttori::open(owner, CallerTag::Referti);
    };
    TfrmTrovaIstruttori::writePersonInCharge = [](const QString &name, const QString &contact) {
        TfrmReferti *editor = kit::built(frmReferti);
        editor->txtResponsabile->setText(name);
        editor->txtRecapito->setText(contact);
    };
}

} // namespace app
