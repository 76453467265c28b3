#pragma once
// The global window objects: the instances created once at start-up. The
// main windows reach each other, and dialogs reach the editors, only through
// these.

class TfrmPassword;
class TfrmAvvio;
class TfrmCambiaPassword;
class TfrmGuida;
class TfrmInfo;
class TfrmSplash;
class TfrmIstruttori;
class TfrmPartitaIva;
class TfrmCodFisc;
class TfrmCarta;
class TfrmIban;
class TfrmAllegaCartella;
class TfrmMenuReferti;
class TfrmReferti;
class TfrmCalendario;
class TfrmMenuRiepilogoPagamenti;

extern TfrmPassword *frmPassword;
extern TfrmAvvio *frmAvvio;
extern TfrmCambiaPassword *frmCambiaPassword;
extern TfrmGuida *frmGuida;
extern TfrmInfo *frmInfo;
extern TfrmSplash *frmSplash;
extern TfrmIstruttori *frmIstruttori;
extern TfrmPartitaIva *frmPartitaIva;
extern TfrmCodFisc *frmCodFisc;
extern TfrmCarta *frmCarta;
extern TfrmIban *frmIban;
extern TfrmAllegaCartella *frmAllegaCartella;
extern TfrmMenuReferti *frmMenuReferti;
extern TfrmReferti *frmReferti;
extern TfrmCalendario *frmCalendario;
extern TfrmMenuRiepilogoPagamenti *frmMenuRiepilogoPagamenti;
