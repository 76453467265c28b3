#pragma once
// The global objects of the main windows, created once at start-up and set by
// app/. A main window shows the next one through these and asks it for what
// it needs through its public methods, never its controls. Dialogs are made
// fresh for each use and have no global.

class TfrmPassword;
class TfrmAvvio;
class TfrmCambiaPassword;
class TfrmIstruttori;
class TfrmMenuReferti;
class TfrmReferti;
class TfrmMenuRiepilogoPagamenti;

extern TfrmPassword *frmPassword;
extern TfrmAvvio *frmAvvio;
extern TfrmCambiaPassword *frmCambiaPassword;
extern TfrmIstruttori *frmIstruttori;
extern TfrmMenuReferti *frmMenuReferti;
extern TfrmReferti *frmReferti;
extern TfrmMenuRiepilogoPagamenti *frmMenuRiepilogoPagamenti;

// Ends the event loop and with it the program. No window is closed on the way
// out and nothing is written.
void terminateApplication();
