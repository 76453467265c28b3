/*
 * Holds the main windows' global pointers, null until start-up sets them, and the program's exit
 * call.
 */
#include "shell/Globals.h"

#include <QCoreApplication>

TfrmPassword *frmPassword = nullptr;
TfrmAvvio *frmAvvio = nullptr;
TfrmCambiaPassword *frmCambiaPassword = nullptr;
TfrmIstruttori *frmIstruttori = nullptr;
TfrmMenuReferti *frmMenuReferti = nullptr;
TfrmReferti *frmReferti = nullptr;
TfrmMenuRiepilogoPagamenti *frmMenuRiepilogoPagamenti = nullptr;

// Exit code 0 ends the event loop.
void terminateApplication() { QCoreApplication::exit(0); }
