#include "shell/Globals.h"

TfrmPassword *frmPassword = nullptr;
TfrmAvvio *frmAvvio = nullptr;
TfrmCambiaPassword *frmCambiaPassword = nullptr;
TfrmGuida *frmGuida = nullptr;
TfrmInfo *frmInfo = nullptr;
TfrmSplash *frmSplash = nullptr;
TfrmIstruttori *frmIstruttori = nullptr;
TfrmPartitaIva *frmPartitaIva = nullptr;
TfrmCodFisc *frmCodFisc = nullptr;
TfrmCarta *frmCarta = nullptr;
TfrmIban *frmIban = nullptr;
TfrmAllegaCartella *frmAllegaCartella = nullptr;
TfrmMenuReferti *frmMenuReferti = nullptr;
TfrmReferti *frmReferti = nullptr;
TfrmCalendario *frmCalendario = nullptr;
TfrmMenuRiepilogoPagamenti *frmMenuRiepilogoPagamenti = nullptr;
