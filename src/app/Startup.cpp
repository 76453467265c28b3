#include "app/Startup.h"

#include "common/CodePage.h"
#include "common/FormatSettings.h"
#include "platform/QtTranslations.h"
#include "shell/Avvio.h"
#include "shell/CambiaPassword.h"
#include "shell/Password.h"
#include "shell/DeferredContents.h"
#include "shell/Fonts.h"
#include "projects/MenuReferti.h"
#include "projects/MenuRiepilogoPagamenti.h"
#include "projects/Referti.h"
#include "workers/Istruttori.h"

#include <QApplication>

namespace Startup {

void initProcess()
{
    CodePage::initFromSystem();
    FormatSettings::initDateSeparatorFromSystem();
    kit::installFontSubstitutions();
    platform::installQtTranslations();
}

Windows::Windows()
{
    // Creation order: login, start screen, password change, worker editor,
    // year chooser, project editor, cost summary parameters. Dialogs are made
    // fresh for each use, so none is created here.
    frmPassword = new TfrmPassword;
    {
        // The login alone is shown now; the others get their controls when
        // they are first shown or used.
        const kit::BuildContentsOnFirstUse later;
        frmAvvio = new TfrmAvvio;
        frmCambiaPassword = new TfrmCambiaPassword;
        frmIstruttori = new TfrmIstruttori;
        frmMenuReferti = new TfrmMenuReferti;
        frmReferti = new TfrmReferti;
        frmMenuRiepilogoPagamenti = new TfrmMenuRiepilogoPagamenti;
    }
    app::connectHandOvers(*this);
}

Windows::~Windows()
{
    // Reverse creation order; a window's destruction sends no close event.
    delete frmMenuRiepilogoPagamenti;
    delete frmReferti;
    delete frmMenuReferti;
    delete frmIstruttori;
    delete frmCambiaPassword;
    delete frmAvvio;
    delete frmPassword;
}

std::unique_ptr<Windows> createWindows()
{
    initProcess();
    // Only the ways out that the windows offer end the program: hiding the
    // last visible window during a swap must not.
    QApplication::setQuitOnLastWindowClosed(false);
    auto windows = std::make_unique<Windows>();
    windows->frmPassword->show();
    return windows;
}

} // namespace Startup
