#pragma once
// The hand-overs between windows that may not know each other. Dependencies
// run one way (shell <- projects, workers <- app): a window that needs a
// window of a layer it may not include emits a signal, and connectHandOvers()
// connects it to the window that answers. The connections belong to the
// windows given, so they end with them.

class TfrmAvvio;
class TfrmIstruttori;
class TfrmMenuReferti;
class TfrmMenuRiepilogoPagamenti;
class TfrmReferti;

namespace app {

struct MainWindows
{
    TfrmAvvio *start;
    TfrmIstruttori *workerEditor;
    TfrmMenuReferti *yearChooser;
    TfrmReferti *projectEditor;
    TfrmMenuRiepilogoPagamenti *costSummary;
};

// Every window must exist: a missing one ends the program with its name.
void connectHandOvers(const MainWindows &windows);

} // namespace app
