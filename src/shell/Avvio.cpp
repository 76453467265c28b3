/*
 * Builds the start window: a framed panel with the title pictures, three tiles and picture buttons
 * for information, help, credits, the web site and exit. The controls are made in buildControls,
 * which the constructor hands to kit::buildContents instead of calling it. A tile's picture,
 * button and description all run one handler, which only emits a signal asking for the worker
 * editor, the year chooser or the cost summary. Closing the window or pressing Esci calls
 * platform::terminateApplication, and the help text is kept here as a list of paragraphs.
 */
#include "shell/Avvio.h"

#include "platform/Modal.h"
#include "platform/ProgramEnd.h"
#include "shell/Controls.h"
#include "shell/DeferredContents.h"
#include "shell/Fonts.h"
#include "shell/Guida.h"
#include "shell/Info.h"
#include "shell/MakerInfo.h"
#include "shell/OpenURL.h"
#include "shell/Password.h"
#include "shell/Pictures.h"
#include "shell/Splash.h"
#include "shell/WindowFrame.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>

namespace {
// SteelBlue and white are the two colours given to the window's gradient; Bisque goes with white
// to the panel's rectangle.
const QColor SteelBlue(0x46, 0x82, 0xB4);
const QColor Bisque(0xFF, 0xE4, 0xC4);
} // namespace

TfrmAvvio::TfrmAvvio(QWidget *parent) : kit::LazyWindow(parent)
{
    setObjectName(QStringLiteral("frmAvvio"));
    kit::setupWindow(this, QStringLiteral("Corvalume"), kit::Placement::Maximised);
    kit::setGradientBackground(this, SteelBlue, Qt::white);
    panContainer = kit::addContainer(this, QSize(995, 692));
    // 1016 by 713 is 21 more than the container in each direction.
    resize(1016, 713);
    // buildControls is passed to kit::buildContents rather than called here, so the tiles, buttons
    // and their connections exist only once it runs.
    kit::buildContents(this, [this]() { buildControls(); });
}

void TfrmAvvio::buildControls()
{
    // p is the container every control here is placed on; all rectangles below are in its
    // coordinates.
    QWidget *p = panContainer;
    // Covers the whole container, 995 by 692. Being created first, it is drawn beneath every later
    // sibling.
    ui->shpSfondo = kit::addRectangle(p, QStringLiteral("shpSfondo"), QRect(0, 0, 995, 692), Qt::white,
                                      Bisque, 3);

    ui->imgInfo = kit::addPictureButton(p, QStringLiteral("imgInfo"),
                                        QStringLiteral(":/pictures/avvio_info.svg"), QRect(18, 18, 48, 48));
    // The two top corner buttons mirror each other: x 18 on the left, and 929 on the right, since
    // 929 + 48 = 977 leaves the same 18 to the edge at 995.
    ui->imgGuida = kit::addPictureButton(p, QStringLiteral("imgGuida"),
                                         QStringLiteral(":/pictures/avvio_guida.svg"), QRect(929, 18, 48, 48));

    // The program icon sits left of the title pictures: 262 + 96 = 358, 14 short of their left
    // edge at 372.
    ui->imgIcona = kit::addPicture(p, QStringLiteral("imgIcona"), QStringLiteral(":/pictures/app_logo.svg"),
                                   QRect(262, 20, 96, 96));
    ui->imgTitolo = kit::addPicture(p, QStringLiteral("imgTitolo"),
                                    QStringLiteral(":/pictures/avvio_titolo.svg"),
                                    QRect(372, 22, 360, 60));
    // Title and subtitle share x 372 and width 360; the subtitle starts at 84, two below the
    // title's bottom at 82.
    ui->imgSottotitolo = kit::addPicture(p, QStringLiteral("imgSottotitolo"),
                                         QStringLiteral(":/pictures/avvio_sottotitolo.svg"),
                                         QRect(372, 84, 360, 30));

    // The three tiles: picture, button band and description, one above the
    // other; every part of a tile leads to the same window.
    struct Tile
    {
        // Addresses of the three fields a tile's buttons are stored into, so the loop can fill
        // them.
        QAbstractButton **picture;
        QAbstractButton **button;
        QAbstractButton **description;
        const char *name;
        // The handler that all three parts of the tile are connected to.
        void (TfrmAvvio::*click)();
    };
    // The order here is the order on screen, left to right, since each tile's x follows the one
    // before.
    const Tile tiles[] = {
        {&ui->imgAnagrafica, &ui->btnAnagrafica, &ui->infAnagrafica, "Anagrafica",
         &TfrmAvvio::imgAnagraficaClick},
        {&ui->imgArchivio, &ui->btnArchivio, &ui->infArchivio, "Archivio", &TfrmAvvio::imgArchivioClick},
        {&ui->imgRiepilogo, &ui->btnRiepilogo, &ui->infRiepilogo, "Riepilogo", &TfrmAvvio::imgRiepilogoClick},
    };
    // Tiles start at x 31, 352 and 673, 321 apart. At width 289 the last ends at 962, 33 inside
    // the container's right edge, as the first starts 31 inside the left.
    int x = 31;
    for (const Tile &t : tiles) {
        const QString name = QString::fromLatin1(t.name);
        // The lower-cased name picks the pictures, while the object names keep it as written: for
        // Archivio, imgArchivio shows :/pictures/avvio_tessera_archivio.svg.
        const QString file = name.toLower();
        *t.picture = kit::addPictureButton(p, QStringLiteral("img") + name,
                                           QStringLiteral(":/pictures/avvio_tessera_%1.svg").arg(file),
                                           QRect(x, 136, 289, 253));
        *t.button = kit::addPictureButton(p, QStringLiteral("btn") + name,
                                          QStringLiteral(":/pictures/avvio_pulsante_%1.svg").arg(file),
                                          QRect(x + 4, 397, 281, 42));
        *t.description = kit::addPictureButton(
            p, QStringLiteral("inf") + name, QStringLiteral(":/pictures/avvio_descrizione_%1.svg").arg(file),
            QRect(x, 447, 290, 105));
        // The three parts of one tile share the handler, so a click anywhere on the tile does the
        // same thing.
        for (QAbstractButton *b : {*t.picture, *t.button, *t.description})
            connect(b, &QAbstractButton::clicked, this, t.click);
        x += 321;
    }

    // The site band runs across the panel from 18 to 977, the same margins as the corner buttons.
    ui->imgSito = kit::addPictureButton(p, QStringLiteral("imgSito"),
                                        QStringLiteral(":/pictures/avvio_sito.svg"),
                                        QRect(18, 566, 959, 48));
    // The address is written over the band rather than drawn into it, so
    // that it is kept in one place only.
    QString shownAddress = Maker::WebAddress;
    shownAddress.remove(QStringLiteral("https://"));
    // The label is a child of imgSito, so its rectangle is relative to the band, starting 70 from
    // the band's left edge and 860 wide.
    auto *siteText = kit::addLabel(ui->imgSito, QStringLiteral("lblSito"),
                                   Maker::Name + QStringLiteral("  ·  ") + shownAddress,
                                   QRect(70, 0, 860, 48),
                                   kit::pixelFont(QStringLiteral("Tahoma"), 17, true), Qt::white);
    // Mouse events go through the label to imgSito beneath it, so a click on the text still runs
    // imgSitoClick.
    siteText->setAttribute(Qt::WA_TransparentForMouseEvents);

    ui->imgCopyright = kit::addPictureButton(p, QStringLiteral("imgCopyright"),
                                             QStringLiteral(":/pictures/avvio_crediti.svg"),
                                             QRect(18, 626, 48, 48));
    // Esci and credits sit in the bottom corners at y 626, below the site band, which ends at 614.
    ui->imgEsci = kit::addPictureButton(p, QStringLiteral("imgEsci"),
                                        QStringLiteral(":/pictures/avvio_esci.svg"), QRect(929, 626, 48, 48));

    // Tooltips give each corner button its meaning in words.
    ui->imgInfo->setToolTip(QStringLiteral("Informazioni su Corvalume"));
    ui->imgGuida->setToolTip(QStringLiteral("Guida"));
    ui->imgCopyright->setToolTip(QStringLiteral("Riconoscimenti"));
    ui->imgEsci->setToolTip(QStringLiteral("Esci"));
    // The tooltip shows the full address, scheme included, unlike the text on the band.
    ui->imgSito->setToolTip(Maker::WebAddress);

    // Only the corner buttons and the site band are connected here; the tiles were connected in
    // the loop above.
    connect(ui->imgInfo, &QAbstractButton::clicked, this, &TfrmAvvio::imgInfoClick);
    connect(ui->imgGuida, &QAbstractButton::clicked, this, &TfrmAvvio::imgGuidaClick);
    connect(ui->imgCopyright, &QAbstractButton::clicked, this, &TfrmAvvio::imgCopyrightClick);
    connect(ui->imgEsci, &QAbstractButton::clicked, this, &TfrmAvvio::imgEsciClick);
    connect(ui->imgSito, &QAbstractButton::clicked, this, &TfrmAvvio::imgSitoClick);
}

void TfrmAvvio::closeEvent(QCloseEvent *event)
{
    event->accept();
    // The close is always accepted; platform::terminateApplication is called unless
    // kit::closedWhileHidden holds for this window.
    if (!kit::closedWhileHidden(this))
        platform::terminateApplication();
}

// Esci calls platform::terminateApplication directly, with no kit::closedWhileHidden check.
void TfrmAvvio::imgEsciClick() { platform::terminateApplication(); }

// TfrmInfo and TfrmSplash are run through platform::runModal with this window as owner.
void TfrmAvvio::imgInfoClick() { platform::runModal<TfrmInfo>(this); }

void TfrmAvvio::imgCopyrightClick() { platform::runModal<TfrmSplash>(this); }

// The site button opens the full address, scheme included.
void TfrmAvvio::imgSitoClick() { TMisc::Open(Maker::WebAddress); }

// The title and the paragraphs are passed to TfrmGuida::ShowHelp as a list; helpText gives the
// same paragraphs as one text.
void TfrmAvvio::imgGuidaClick() { TfrmGuida::ShowHelp(this, helpTitle(), helpParagraphs()); }

// The tile handlers only emit; whatever is connected to these signals opens the windows.
void TfrmAvvio::imgAnagraficaClick() { emit workerEditorWanted(); }

void TfrmAvvio::imgArchivioClick() { emit yearChooserWanted(); }

void TfrmAvvio::imgRiepilogoClick() { emit costSummaryWanted(); }

QString TfrmAvvio::helpTitle() { return QStringLiteral("Uno sguardo a Corvalume."); }

// Paragraphs are separated by an empty line with CRLF endings: two paragraphs A and B give A, CR
// LF CR LF, B.
QString TfrmAvvio::helpText() { return helpParagraphs().join(QStringLiteral("\r\n\r\n")); }

// The help is built from this list; helpText only joins it.
QStringList TfrmAvvio::helpParagraphs()
{
    // Paragraphs in the order the help shows them. The first-access paragraph takes
    // TfrmPassword::firstAccessPassword() through %1 rather than having the password written into
    // the text.
    return {
        QStringLiteral(
            "Corvalume è un programma di gestione dei progetti semplice da usare, pensato per "
            "aziende, associazioni, enti pubblici e scuole: permette di pianificare progetti di "
            "ogni genere e di seguirne i costi, lo stato di avanzamento, gli incarichi e le "
            "attività svolte e da svolgere. Conserva inoltre i dati anagrafici dei lavoratori e "
            "somma i costi sostenuti in qualsiasi periodo di un anno solare."),
        QStringLiteral(
            "Il programma aiuta chi pianifica a scandire le fasi di un progetto verso il suo "
            "obiettivo: per ogni progetto il responsabile registra le date di inizio e di "
            "scadenza, le risorse (strumenti, materiali, tecniche) assegnate ai componenti del "
            "gruppo e alle attività, le attività svolte e quelle ancora da svolgere, lo stato di "
            "avanzamento e molto altro."),
        QStringLiteral(
            "L'Anagrafica Lavoratori raccoglie i dati di dipendenti e collaboratori. Da qui si può "
            "inviare un messaggio di posta elettronica al lavoratore e verificare il codice "
            "fiscale, la partita IVA, il numero della carta di credito e l'IBAN; i dati di un "
            "lavoratore possono essere importati nei campi del responsabile e del recapito di un "
            "progetto."),
        QStringLiteral(
            "Una scheda lavoratore contiene la mansione, la categoria, il livello, il titolo di "
            "studio principale e gli altri titoli, l'indirizzo, i giorni e gli orari di "
            "disponibilità, i numeri di telefono di casa, dell'ufficio, del cellulare e del fax, "
            "l'indirizzo e-mail, il recapito preferito, il codice fiscale, la partita IVA, il "
            "documento di riconoscimento, la carta di credito con la sua scadenza, l'IBAN, le "
            "dotazioni assegnate, la modalità di pagamento e uno spazio per le note."),
        QStringLiteral(
            "I dati del contratto: data di assunzione e prossima scadenza (per ricordare al "
            "lavoratore di firmare un nuovo contratto), compenso totale e importo della rata, "
            "rateizzazione e giorni di preavviso desiderati. Un clic sull'icona con il punto "
            "esclamativo elenca, pronti da stampare, tutti i contratti in scadenza o già "
            "scaduti."),
        QStringLiteral(
            "La funzione Allega file collega a ogni scheda lavoratore tre file di qualsiasi tipo, "
            "per esempio il contratto o la scansione di un documento di identità."),
        QStringLiteral(
            "Per inserire una nuova scheda premere Nuovo, compilare i campi e premere Salva; "
            "alcuni campi sono obbligatori. Per aggiornare una scheda basta richiamarla, "
            "modificarla e premere Salva. Le schede si richiamano con la ricerca oppure con le "
            "frecce (precedente, successiva, prima, ultima)."),
        QStringLiteral(
            "Appositi pulsanti verificano il codice fiscale, il numero della carta di credito, "
            "l'IBAN e la partita IVA; di una partita IVA valida viene indicato anche l'ufficio "
            "provinciale che l'ha rilasciata. Accanto al campo E-mail un pulsante apre il "
            "programma di posta con l'indirizzo già inserito."),
        QStringLiteral(
            "Trova esegue ricerche con chiavi parziali (una o più parole consecutive contenute "
            "nei campi), anche con più filtri alla volta; i risultati si possono stampare."),
        QStringLiteral(
            "L'intero archivio dei lavoratori può essere esportato in un foglio di calcolo, e "
            "ogni singola scheda può essere stampata."),
        QStringLiteral(
            "L'Archivio Progetti conserva i progetti in archivi annuali; ogni progetto è "
            "identificato da un nome, da un codice scelto dall'utente, da un ambito e da note. "
            "Dopo aver scelto l'anno: Nuovo, compilare i campi, Salva. Una scheda può essere "
            "aggiornata in qualsiasi momento, richiamandola con Trova o con le frecce."),
        QStringLiteral(
            "La scheda di un progetto è divisa in cinque sezioni (descrizione, partecipanti e "
            "incarichi, materiali e strumenti, registro delle attività, costi e pagamenti), "
            "ciascuna raggiungibile con la sua linguetta azzurra."),
        QStringLiteral(
            "Prima sezione: breve descrizione, date di inizio e di scadenza, costo totale "
            "previsto, stato di avanzamento, responsabile e suo recapito preferito, obiettivi, "
            "criticità e fasi. Il responsabile (cognome, nome e recapito) può essere importato "
            "dall'Anagrafica Lavoratori con il pulsante a freccia rossa accanto al campo. La "
            "casella Progetto terminato va spuntata quando tutto il lavoro è concluso; il "
            "pulsante con il triangolo di avvertimento elenca i progetti scaduti e non ancora "
            "segnati come terminati."),
        QStringLiteral(
            "Seconda sezione: i componenti del gruppo di lavoro e i loro incarichi, con un campo "
            "in fondo per il numero totale dei partecipanti; qui si possono annotare anche i "
            "cambiamenti nella composizione del gruppo."),
        QStringLiteral(
            "Terza sezione: le risorse non umane, cioè materiali, strumenti e tecniche di "
            "lavoro."),
        QStringLiteral(
            "Quarta sezione: il registro delle attività, con le attività svolte nel primo campo "
            "e quelle da svolgere nel secondo; conviene tenerlo sempre aggiornato."),
        QStringLiteral(
            "Quinta sezione: tutte le spese, cioè i costi previsti, i pagamenti effettuati e "
            "quelli da effettuare; il campo in fondo riporta il totale effettivamente pagato fino "
            "a oggi, che è l'importo sommato dai riepiloghi dei costi."),
        QStringLiteral(
            "Duplica: per pianificare un progetto simile a uno precedente, visualizzare la "
            "vecchia scheda, premere Duplica, modificare ciò che cambia e premere Salva."),
        QStringLiteral(
            "Trova richiama le schede dei progetti con uno o più filtri (ambito, responsabile, "
            "obiettivi...); un doppio clic su una voce dell'elenco porta la scheda nella "
            "finestra principale."),
        QStringLiteral(
            "Il pulsante Allega file collega a ogni progetto tre file di qualsiasi tipo."),
        QStringLiteral(
            "Stampa crea subito una scheda riassuntiva in formato RTF del progetto selezionato, "
            "da stampare o da consegnare ai componenti del gruppo; l'intero archivio dei "
            "progetti può essere esportato in un foglio di calcolo."),
        QStringLiteral(
            "Il Riepilogo Costi riporta le spese effettivamente pagate in un periodo, "
            "ricavandole dall'archivio annuale dei progetti: premere il suo pulsante nella "
            "schermata iniziale, indicare se si desidera un ambito e scegliere le date di inizio "
            "e di fine; senza un ambito il riepilogo comprende tutti i progetti."),
        QStringLiteral(
            "Il prospetto elenca ogni spesa del periodo con il nome del progetto, lo stato di "
            "avanzamento, le date di inizio e di scadenza, il responsabile e l'importo pagato, "
            "con il totale in fondo; può essere stampato."),
        QStringLiteral(
            "Il programma può essere usato anche in una rete locale, condividendo gli archivi "
            "tra più postazioni di lavoro."),
        QStringLiteral(
            "Funziona anche da una chiavetta USB: basta copiarvi la cartella del programma e "
            "fare doppio clic sull'applicazione. Copiare la cartella su un supporto esterno è "
            "anche il modo più rapido per fare una copia di sicurezza di tutti i dati."),
        QStringLiteral("L'accesso al programma è protetto da una password che l'utente può "
                       "cambiare in qualsiasi momento; per il primo accesso la parola chiave è "
                       "\"%1\" (senza le virgolette).")
            .arg(TfrmPassword::firstAccessPassword()),
        QStringLiteral(
            "Corvalume è lo strumento ideale per seguire e documentare ogni aspetto dei propri "
            "progetti con piani dettagliati e sempre aggiornati, e non richiede praticamente "
            "alcun tempo di apprendimento."),
    };
}
