#pragma once
// The main windows and the hand-overs between them. A window that wants
// another one on screen says so with a signal; connectHandOvers() connects it
// to the window that answers, so no window needs to know another to show it
// (and dependencies still run one way: shell <- projects, workers <- app).
// The connections belong to the windows given, so they end with them.

class TfrmAvvio;
class TfrmCambiaPassword;
class TfrmIstruttori;
class TfrmMenuReferti;
class TfrmMenuRiepilogoPagamenti;
class TfrmPassword;
class TfrmReferti;

namespace app {

// The seven main windows, in creation order.
struct MainWindows
{
    TfrmPassword *frmPassword = nullptr;
    TfrmAvvio *frmAvvio = nullptr;
    TfrmCambiaPassword *frmCambiaPassword = nullptr;
    TfrmIstruttori *frmIstruttori = nullptr;
    TfrmMenuReferti *frmMenuReferti = nullptr;
    TfrmReferti *frmReferti = nullptr;
    TfrmMenuRiepilogoPagamenti *frmMenuRiepilogoPagamenti = nullptr;
};

// Every window must exist: a missing one ends the program with its name.
void connectHandOvers(const MainWindows &windows);

} // namespace app
