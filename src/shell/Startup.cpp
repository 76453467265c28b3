#include "shell/Startup.h"

#include "common/CodePage.h"
#include "common/FormatSettings.h"
#include "shell/Globals.h"
#include "shell/WindowKit.h"
#include "projects/MenuReferti.h"
#include "projects/Referti.h"
#include "workers/Istruttori.h"

namespace Startup {

void initProcess()
{
    CodePage::initFromSystem();
    FormatSettings::initDateSeparatorFromSystem();
    FormatSettings::apply();
    kit::installFontSubstitutions();
}

void createWindows()
{
    initProcess();
    // Creation order: login, start screen, password change, worker editor,
    // year chooser, project editor, cost summary parameters. Dialogs are made
    // fresh for each use, so none is created here.
    frmIstruttori = new TfrmIstruttori;
    frmMenuReferti = new TfrmMenuReferti;
    frmReferti = new TfrmReferti;
}

void destroyWindows()
{
    delete frmReferti;
    frmReferti = nullptr;
    delete frmMenuReferti;
    frmMenuReferti = nullptr;
    delete frmIstruttori;
    frmIstruttori = nullptr;
}

} // namespace Startup
