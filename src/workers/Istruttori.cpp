/*
 * Builds and runs the worker editor. Its controls are created once, deferred through
 * kit::buildContents, from the tables in TfrmIstruttori::Table: the tool groups, the 45 field rows
 * and the buttons beside fields. Field index f maps to a control through fieldControl: the first
 * 45 are the table rows, the rest are six hidden attachment labels. Saving and browsing go through
 * RecordBrowser and the shared WorkerBuffer, and the position label holds the record number on
 * screen. The checker, preview, print, export, search and renewal windows open modally; the last
 * two give a chosen worker back through showWorker.
 */
#include "workers/Istruttori.h"

#include "common/CallerTags.h"
#include "common/Clock.h"
#include "common/RecordBrowser.h"
#include "common/TextRoutines.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "shell/EditorKit.h"
#include "shell/FieldRow.h"
#include "shell/AllegaCartella.h"
#include "shell/Guida.h"
#include "shell/OpenURL.h"
#include "shell/Controls.h"
#include "shell/DeferredContents.h"
#include "shell/FieldKeys.h"
#include "shell/FocusFrame.h"
#include "shell/Fonts.h"
#include "shell/Pictures.h"
#include "shell/StatusHints.h"
#include "shell/WindowFrame.h"
#include "workers/AnteprimaIstruttore.h"
#include "workers/Carta.h"
#include "workers/CodFisc.h"
#include "workers/DaRinnovare.h"
#include "workers/ExpIstruttori.h"
#include "workers/Iban.h"
#include "workers/PartitaIVA.h"
#include "workers/StampaIstruttore.h"
#include "workers/TrovaIstruttori.h"
#include "workers/WorkerSheet.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QUrl>
#include <array>
#include <functional>

namespace {

using Field = WorkerRecord::Field;

// What a field does with keys besides following the Return chain.
enum KeyRule : unsigned {
    // Chain means the field has no rule of its own; it only takes part in the Return chain every
    // field shares.
    Chain = 0,
    Upper = 1u << 0,        // trimmed and upper-cased at every key release
    Trim = 1u << 1,         // trimmed at every key release
    Digits = 1u << 2,       // digit key filter
    // Money and ZeroWhenEmpty act through the focus frame's exit callback set up in
    // attachFieldBehaviour.
    Money = 1u << 3,        // amount key filter, normalised when left
    ZeroWhenEmpty = 1u << 4 // "0" when left empty
};

enum Section { Left, Right };

// Geometry of the record panel: a row is a caption and an edit below it.
constexpr int kRowTop = 10;
constexpr int kRowPitch = 52;
constexpr int kCaptionHeight = 15;
constexpr int kEditOffset = 19; // from the row's top to the edit's top
constexpr int kEditHeight = 24;

// Rows are 1-based: row 1 starts at 10, row 2 at 62, row 12 at 582.
int rowTop(int row) { return kRowTop + (row - 1) * kRowPitch; }

constexpr int kToolTop = 6;
constexpr int kToolHeight = 56;
constexpr int kToolButtonSize = 48;
constexpr int kPositionWidth = 56;


} // namespace

// The tables name the private controls, so they live in a class of the editor's own.
struct TfrmIstruttori::Table
{
    using C = Controls;

    struct FieldRow
    {
        // Pointers to members of Controls, applied to ui with ->* once the controls exist.
        QLineEdit *C::*edit; // one of edit and combo is set
        QComboBox *C::*combo;
        const char *name;
        const char *caption;
        // Passed as the control's maximum length through kit::FieldRow.
        int maxLength;
        Section section;
        int row;   // 1-based, from the top of the section
        int x;     // inside the section
        int width;
        unsigned keys;
        // A red caption uses redLook for the caption only; the input still uses the plain look.
        bool redCaption;
    };

// Each macro fills three initializers, the edit pointer, the combo pointer and the object name, so
// every control's object name is exactly its member's name.
#define EDIT(member) &C::member, nullptr, #member
#define COMBO(member) nullptr, &C::member, #member

    // The 45 input controls in tab order, which is also the Return chain and the
    // record order (row i shows WorkerRecord field i). Maximum lengths equal the
    // record widths but for txtRata, which takes 15 characters like txtTotale.
    static inline const std::array<FieldRow, 45> kFields = {{
        {EDIT(txtCognome), "Cognome:", 50, Left, 1, 12, 170, Chain, false},
        {EDIT(txtNome), "Nome:", 50, Left, 1, 190, 160, Chain, false},
        {EDIT(txtCodFisc), "Codice fiscale:", 16, Left, 1, 358, 174, Upper, false},
        {EDIT(txtSesso), "Sesso:", 1, Left, 2, 12, 36, Upper, false},
        {EDIT(txtDataNasc), "Data di nascita:", 10, Left, 2, 56, 112, Chain, false},
        {EDIT(txtComuneNasc), "Comune di nascita:", 50, Left, 2, 176, 148, Chain, false},
        {COMBO(txtProvNasc), "Prov.", 2, Left, 2, 332, 62, Upper, false},
        {EDIT(txtIva), "Partita IVA:", 11, Left, 2, 402, 130, Digits, false},
        {EDIT(txtIndirizzo), "Via e numero civico:", 50, Left, 3, 12, 222, Chain, false},
        {EDIT(txtCap), "CAP:", 5, Left, 3, 242, 66, Chain, false},
        {EDIT(txtComuneRes), "Comune di residenza:", 50, Left, 3, 316, 176, Chain, false},
        {COMBO(txtProvRes), "Prov.", 2, Left, 3, 500, 62, Upper, false},
        {EDIT(txtStato), "Stato civile:", 50, Left, 4, 12, 160, Chain, false},
        {EDIT(txtFamiliari), "Giorni e orari disponibilità:", 250, Left, 4, 180, 340, Chain, false},
        {EDIT(txtRecapito), "Recapito preferenziale:", 50, Left, 5, 12, 180, Chain, false},
        {EDIT(txtTelCasa), "Tel. casa:", 50, Left, 5, 200, 176, Chain, false},
        {EDIT(txtTelCel), "Tel. cellulare:", 50, Left, 5, 384, 178, Chain, false},
        {EDIT(txtTelUff), "Tel. ufficio:", 50, Left, 6, 12, 180, Chain, false},
        {EDIT(txtFax), "Fax:", 50, Left, 6, 200, 150, Chain, false},
        {EDIT(txtEmail), "E-mail:", 50, Left, 6, 358, 174, Trim, false},
        {EDIT(txtQualifiche), "Qualifica principale:", 250, Left, 7, 12, 300, Chain, false},
        {EDIT(txtProfessione), "Altri titoli:", 50, Left, 7, 320, 200, Chain, false},
        {EDIT(txtIban), "IBAN:", 27, Left, 8, 12, 320, Upper, false},
        {EDIT(txtIntestatario), "Intestatario C/C:", 50, Left, 8, 366, 196, Chain, false},
        {EDIT(txtBanca), "Banca:", 50, Left, 9, 12, 196, Chain, false},
        {EDIT(txtCarta), "Carta di credito n.", 50, Left, 9, 216, 196, Digits, false},
        {EDIT(txtScadeCarta), "Scadenza:", 10, Left, 9, 446, 116, Chain, false},
        {EDIT(txtProdotti), "Equipaggiamento assegnato:", 250, Left, 10, 12, 508, Chain, false},
        {EDIT(txtPagamento), "Modalità di pagamento:", 120, Left, 11, 12, 250, Chain, false},
        {EDIT(txtNote), "Note:", 250, Left, 11, 270, 250, Chain, false},
        {EDIT(txtTipoDoc), "Tipo di documento:", 50, Right, 1, 12, 300, Chain, false},
        {EDIT(txtNumDoc), "Numero:", 50, Right, 2, 12, 300, Chain, false},
        {EDIT(txtEnteRil), "Ente di rilascio:", 50, Right, 3, 12, 300, Chain, false},
        {EDIT(txtDataRil), "Data di rilascio:", 10, Right, 4, 12, 140, Chain, false},
        {EDIT(txtDataSca), "Data di scadenza:", 10, Right, 4, 172, 140, Chain, false},
        {EDIT(txtCodice), "Mansione:", 30, Right, 5, 12, 300, Chain, false},
        {EDIT(txtCategoria), "Categoria:", 50, Right, 6, 12, 300, Chain, false},
        {EDIT(txtZona), "Livello:", 50, Right, 7, 12, 300, Chain, false},
        {EDIT(txtAcquisto), "Tipo contratto:", 50, Right, 8, 12, 300, Chain, false},
        {EDIT(txtDecorrenza), "Data assunzione:", 10, Right, 9, 12, 140, Chain, false},
        {EDIT(txtScadenza), "Prossima scadenza:", 10, Right, 9, 172, 140, Chain, true},
        {EDIT(txtPreavviso), "Giorni di preavviso:", 3, Right, 10, 12, 140, Digits | ZeroWhenEmpty, true},
        {EDIT(txtTotale), "Compenso totale: €", 15, Right, 10, 172, 180, Money, false},
        {EDIT(txtFrazionamento), "Frazionamento:", 50, Right, 11, 12, 140, Chain, false},
        {EDIT(txtRata), "Importo rata: €", 15, Right, 11, 172, 180, Money, false},
    }};

#undef EDIT
#undef COMBO

    // The buttons that sit right of their field.
    struct FieldButton
    {
        QAbstractButton *C::*button;
        const char *name;
        // The field whose geometry places the button: 5 pixels right of its edge, one pixel lower.
        QLineEdit *C::*field;
        const char *picture;
        const char *hint;
        // Connected directly to the button's clicked signal in buildRecordPanel.
        void (TfrmIstruttori::*click)();
    };

    static inline const std::array<FieldButton, 5> kFieldButtons = {{
        {&C::btnCodFisc, "btnCodFisc", &C::txtCodFisc, "lav_controlla.svg",
         "Controlla il codice fiscale.", &TfrmIstruttori::btnCodFiscClick},
        {&C::btnIva, "btnIva", &C::txtIva, "lav_controlla.svg",
         "Controlla il numero di partita IVA.", &TfrmIstruttori::btnIvaClick},
        {&C::btnEmail, "btnEmail", &C::txtEmail, "lav_email.svg",
         "Invia una e-mail all'indirizzo indicato.", &TfrmIstruttori::btnEmailClick},
        {&C::btnIban, "btnIban", &C::txtIban, "lav_controlla.svg",
         "Controlla l'IBAN.", &TfrmIstruttori::btnIbanClick},
        {&C::btnCarta, "btnCarta", &C::txtCarta, "lav_controlla.svg",
         "Controlla il numero di carta di credito.", &TfrmIstruttori::btnCartaClick},
    }};

    // The tool bar: groups of picture buttons on white rectangles.
    struct ToolButton
    {
        QAbstractButton *C::*button;
        const char *name;
        const char *picture;
        // The button width also sets its group's width in buildToolBar.
        int width;
        const char *hint;
        void (TfrmIstruttori::*click)(); // nullptr: the window it opens is not there yet
    };

    struct ToolGroup
    {
        QFrame *C::*frame;
        const char *name;
        std::vector<ToolButton> buttons;
    };

    // Built once on the first call and shared by buildToolBar and attachFieldBehaviour.
    static const std::vector<ToolGroup> &toolGroups()
    {
        using T = TfrmIstruttori;
        static const std::vector<ToolGroup> groups = {
            {&C::shpNuovo, "shpNuovo",
             {{&C::cmdNuovo, "cmdNuovo", "lav_nuovo.svg", 48,
               "Prepara la schermata per la registrazione di una nuova scheda.", &T::cmdNuovoClick},
              {&C::cmdSalva, "cmdSalva", "lav_salva.svg", 48, "Salva la scheda corrente in archivio.",
               &T::cmdSalvaClick},
              {&C::cmdTrova, "cmdTrova", "lav_trova.svg", 48, "Trova una scheda in archivio.", &T::cmdTrovaClick}}},
            {&C::shpFile, "shpFile",
             {{&C::cmdFile, "cmdFile", "lav_allega.svg", 112, "Allega file alla scheda corrente.",
               &T::cmdFileClick}}},
            {&C::shpStampa, "shpStampa",
             {{&C::cmdAnteprima, "cmdAnteprima", "lav_anteprima.svg", 48,
               "Visualizza l'anteprima di stampa della scheda corrente.", &T::cmdAnteprimaClick},
              {&C::cmdStampa, "cmdStampa", "lav_stampa.svg", 112, "Stampa la scheda corrente.", &T::cmdStampaClick}}},
            {&C::shpRecord, "shpRecord",
             {{&C::cmdPrimo, "cmdPrimo", "lav_primo.svg", 40, "Visualizza la prima scheda in archivio.",
               &T::cmdPrimoClick},
              {&C::cmdIndietro, "cmdIndietro", "lav_indietro.svg", 40,
               "Visualizza la scheda precedente in archivio.", &T::cmdIndietroClick},
              // lblPosizione sits here, between the two pairs of arrows
              {&C::cmdAvanti, "cmdAvanti", "lav_avanti.svg", 40,
               "Visualizza la scheda successiva in archivio.", &T::cmdAvantiClick},
              {&C::cmdUltimo, "cmdUltimo", "lav_ultimo.svg", 40, "Visualizza l'ultima scheda in archivio.",
               &T::cmdUltimoClick}}},
            {&C::shpRiepiloghi, "shpRiepiloghi",
             {{&C::cmdEsporta, "cmdEsporta", "lav_esporta.svg", 48,
               "Esporta le schede in archivio in un file di Microsoft Excel.", &T::cmdEsportaClick},
              {&C::cmdScaduti, "cmdScaduti", "lav_scaduti.svg", 48,
               "Visualizza il riepilogo dei contratti in scadenza o scaduti.", &T::cmdScadutiClick}}},
            {&C::shpEsci, "shpEsci",
             {{&C::cmdGuida, "cmdGuida", "lav_guida.svg", 48, "Visualizza la guida in linea.",
               &T::cmdGuidaClick},
              {&C::cmdEsci, "cmdEsci", "lav_esci.svg", 48, "Esci da questa schermata di lavoro.",
               &T::cmdEsciClick}}},
        };
        return groups;
    }

};

namespace {

// Pictures without behaviour that mark the parts of the record.
struct Decoration
{
    Section section;
    const char *name;
    // A file name under the ":/pictures/" resource prefix.
    const char *picture;
    int x;
    // The row sets the top through rowTop; the size and the offset down from it depend on the
    // section.
    int row;
};

const std::array<Decoration, 6> kDecorations = {{
    {Left, "imgLavoratore", "lav_lavoratore.svg", 528, 4},
    {Left, "imgTelefono", "lav_telefono.svg", 528, 7},
    {Left, "imgCarta", "lav_carta.svg", 528, 10},
    {Left, "imgNote", "lav_note.svg", 528, 11},
    {Right, "imgDocumento", "lav_documento.svg", 326, 2},
    {Right, "imgAgente", "lav_agente.svg", 326, 6},
}};

// The size the editor has when not maximised, and the fixed size of the panel inside it.
constexpr QSize kDesignClient(1016, 713);
constexpr QSize kContainer(995, 692);
const QColor kTopColour(157, 181, 202);
const QColor kContainerColour(200, 214, 227);
const QColor kStatusColour(48, 48, 221);
const QColor kSeparatorColour(65, 105, 225); // royal blue

// The paragraph break inside the save refusal messages.
const QString kLfCrLfCr = QStringLiteral("\n\r\n\r");

// The help window's title and its eight paragraphs.
const QString kHelpTitle = QStringLiteral("Applicazione Anagrafica Lavoratori.");

// Built once and passed to TfrmGuida::ShowHelp each time help is shown.
const QStringList &helpParagraphs()
{
    static const QStringList paragraphs = {
        QStringLiteral(
            "L'applicazione Anagrafica Lavoratori archivia i dati dei dipendenti e di tutti coloro che "
            "collaborano con l'organizzazione alla realizzazione dei progetti. Dalla scheda di ogni "
            "lavoratore è possibile inviare una e-mail e controllare il codice fiscale, la partita IVA, "
            "il numero di carta di credito e l'IBAN. I dati dei lavoratori possono essere importati "
            "durante la pianificazione dei progetti per indicare il responsabile di un progetto e il suo "
            "recapito telefonico preferenziale."),
        QStringLiteral(
            "Ogni scheda raccoglie la mansione, la categoria, il livello professionale, la qualifica "
            "principale e gli altri titoli, l'indirizzo, i giorni e gli orari di disponibilità, i numeri "
            "di telefono di casa, dell'ufficio e del cellulare, il fax, l'indirizzo e-mail, il recapito "
            "preferenziale, il codice fiscale, la partita IVA, il documento di riconoscimento, il numero "
            "della carta di credito con la sua scadenza, l'IBAN, l'equipaggiamento assegnato e la "
            "modalità di pagamento. Nel campo Note si può annotare qualsiasi altra informazione."),
        QStringLiteral(
            "Per ogni lavoratore si registrano anche i dati del contratto: la data di assunzione e la "
            "prossima scadenza, così da ricordare al lavoratore di sottoscrivere il nuovo contratto; il "
            "compenso totale e l'importo di una rata, il frazionamento dei pagamenti e con quanti giorni "
            "di anticipo si desidera essere avvisati. Un clic sull'icona con il segnale di pericolo "
            "visualizza e stampa l'elenco dei contratti in scadenza o già scaduti."),
        QStringLiteral(
            "Con Allega file si possono allegare alla scheda di ogni lavoratore tre file di qualsiasi "
            "tipo, ad esempio il contratto di assunzione o la scansione del documento di "
            "riconoscimento."),
        QStringLiteral(
            "Per inserire una nuova scheda fare clic su Nuovo, compilare i campi e premere Salva: alcuni "
            "campi sono obbligatori. Per aggiornare una scheda basta richiamarla, modificarla e premere "
            "Salva. Una scheda si richiama con la ricerca, con le frecce che portano alla scheda "
            "precedente e a quella successiva, oppure con i pulsanti che portano alla prima e "
            "all'ultima."),
        QStringLiteral(
            "I pulsanti accanto ai campi controllano il codice fiscale, il numero di carta di credito, "
            "l'IBAN e la partita IVA; per una partita IVA corretta viene indicato anche l'ufficio "
            "provinciale che l'ha rilasciata. Il pulsante accanto al campo E-mail avvia il programma di "
            "posta elettronica del computer con il destinatario già compilato."),
        QStringLiteral(
            "Trova cerca le schede con chiavi parziali (una o più parole consecutive contenute nei campi "
            "di testo) e con uno o più filtri alla volta: ad esempio tutti i lavoratori con determinate "
            "note o disponibili in certi giorni od orari. I risultati della ricerca si possono "
            "stampare."),
        QStringLiteral(
            "L'intero archivio dei lavoratori può essere esportato in Microsoft Excel e ogni singola "
            "scheda può essere stampata su carta."),
    };
    return paragraphs;
}

// The editor's rectangles: square when plain, rounded when bordered.
QFrame *addRectangle(QWidget *parent, const char *name, const QRect &geometry, const QColor &fill,
                     const QColor &border = QColor())
{
    // A one-pixel border with corners of radius 4 when a border colour is given; square corners
    // without one.
    return kit::addRectangle(parent, QString::fromLatin1(name), geometry, fill, border, 1,
                             border.isValid() ? 4 : 0);
}

} // namespace

// ---------------------------------------------------------------------------
// window

TfrmIstruttori::TfrmIstruttori(QWidget *parent) : kit::LazyWindow(parent)
{
    setObjectName(QStringLiteral("frmIstruttori"));

    // The size it has when it is restored; resizing after the window is set up
    // would cancel its maximised state.
    resize(kDesignClient);
    kit::setupWindow(this, QStringLiteral("Corvalume - Anagrafica Lavoratori"), kit::Placement::Maximised);
    kit::setGradientBackground(this, kTopColour, Qt::white);
    // Only the container exists after construction; everything inside it waits for buildControls.
    panContainer = kit::addContainer(this, kContainer);
    // The lambda builds the controls later, and sheetValues forces that build with
    // kit::ensureContents before it searches for controls.
    kit::buildContents(this, [this]() { buildControls(); });
}

void TfrmIstruttori::buildControls()
{
    using C = Controls;
    // Drawn first, so the tool bar, record panel and status line created after it sit above it.
    ui->shpContainer = addRectangle(panContainer, "shpContainer", QRect(QPoint(0, 0), kContainer),
                                    kContainerColour);

    // panRecord must exist before buildStatusLine, which places itself under it, and every field
    // before attachFieldBehaviour.
    buildToolBar();
    buildRecordPanel();
    buildStatusLine();
    attachFieldBehaviour();

    // The attachment slots of the record on screen, never shown.
    QLabel *C::*const attachments[] = {&C::lblFile01, &C::lblFile02,
                                              &C::lblFile03, &C::lblDesc01,
                                              &C::lblDesc02, &C::lblDesc03};
    const char *const slotNames[] = {"lblFile01", "lblFile02", "lblFile03",
                                     "lblDesc01", "lblDesc02", "lblDesc03"};
    // These six labels hold the attachment paths and descriptions that travel with the record but
    // are never shown.
    for (int i = 0; i < 6; ++i) {
        ui->*attachments[i] = kit::named(new QLabel(panContainer), QString::fromLatin1(slotNames[i]));
        (ui->*attachments[i])->hide();
    }

    const QList<QWidget *> backgrounds = {
        this,          panContainer,  ui->shpContainer,  ui->panRecord,    ui->shpNuovo,
        ui->shpFile,       ui->shpStampa,     ui->shpRecord,     ui->shpRiepiloghi, ui->shpEsci,
        ui->shpSezione01,  ui->shpSezione02,  ui->shpSepara01,   ui->shpSepara02,  ui->shpSepara03,
        ui->shpSepara04};
    // kit::clearsHint ties each plain background to panInfo, the line the tool and field buttons
    // write their hints to.
    for (QWidget *background : backgrounds)
        kit::clearsHint(background, ui->panInfo);
}

TfrmIstruttori::~TfrmIstruttori() = default;

void TfrmIstruttori::buildToolBar()
{
    using C = Controls;
    // The groups span the tool bar, with equal gaps between them.
    const auto groupWidth = [](const Table::ToolGroup &group) {
        // 8 pixels before the first button, 6 after the last, and 2 after each button.
        int width = 8 + 6;
        for (const Table::ToolButton &b : group.buttons)
            width += b.width + 2;
        // The record group also holds the 56-pixel position label.
        if (group.frame == &C::shpRecord)
            width += kPositionWidth + 2;
        return width;
    };
    int used = 0;
    for (const Table::ToolGroup &group : Table::toolGroups())
        used += groupWidth(group);
    const int groups = int(Table::toolGroups().size());
    // The groups measure 164, 128, 178, 240, 114 and 114, 938 pixels in all, so the gap is (995 -
    // 16 - 938) / 5 = 8. The integer division leaves the last group ending at 986 instead of 987.
    const int gap = (kContainer.width() - 16 - used) / (groups - 1);

    int left = 8;
    for (const Table::ToolGroup &group : Table::toolGroups()) {
        const int width = groupWidth(group);
        ui->*group.frame = addRectangle(panContainer, group.name, QRect(left, kToolTop, width, kToolHeight),
                                        Qt::white, QColor(150, 170, 190));
        left += width + gap;
        int x = 8;
        for (const Table::ToolButton &b : group.buttons) {
            // The position label goes in just before cmdAvanti, so it sits between the back and
            // forward pairs.
            if (b.button == &C::cmdAvanti) {
                ui->lblPosizione = kit::named(new QLabel(ui->*group.frame), QStringLiteral("lblPosizione"));
                ui->lblPosizione->setGeometry(x, 4, kPositionWidth, kToolHeight - 8);
                ui->lblPosizione->setAlignment(Qt::AlignCenter);
                ui->lblPosizione->setFont(kit::verdana(16, true));
                x += kPositionWidth + 2;
            }
            // (56 - 48) / 2 = 4 centres each button vertically in its group.
            QAbstractButton *button = kit::addPictureButton(
                ui->*group.frame, QString::fromLatin1(b.name),
                QStringLiteral(":/pictures/") + QString::fromLatin1(b.picture),
                QRect(x, (kToolHeight - kToolButtonSize) / 2, b.width, kToolButtonSize));
            ui->*b.button = button;
            // A button without a click handler is still built and still gets its hint.
            if (b.click)
                connect(button, &QAbstractButton::clicked, this, b.click);
            x += b.width + 2;
        }
    }
}

void TfrmIstruttori::buildRecordPanel()
{
    // Starts 6 pixels under the tool bar: 6 + 56 + 6 = 68.
    const int panelTop = kToolTop + kToolHeight + 6;
    // Room for 11 rows: rowTop(12) + 4 = 586.
    const int panelHeight = rowTop(12) + 4;
    ui->panRecord = kit::named(new QWidget(panContainer), QStringLiteral("panRecord"));
    ui->panRecord->setGeometry(8, panelTop, kContainer.width() - 16, panelHeight);

    const int leftWidth = 576;
    ui->shpSezione01 = addRectangle(ui->panRecord, "shpSezione01", QRect(0, 0, leftWidth, panelHeight), Qt::white);
    // The right section takes what is left: 979 - 576 - 8 = 395 pixels.
    ui->shpSezione02 = addRectangle(ui->panRecord, "shpSezione02",
                                    QRect(leftWidth + 8, 0, ui->panRecord->width() - leftWidth - 8, panelHeight),
                                    Qt::white);

    // Royal blue bars split each section in three: personal data, contacts,
    // bank data on the left; document, job, contract on the right.
    const auto bar = [this](QFrame *section, const char *name, int afterRow) {
        // Three pixels high, 4 above the first row after the split. After row 4 this is 214,
        // between row 4's edit ending at 209 and row 5's caption at 218.
        return addRectangle(section, name,
                            QRect(8, rowTop(afterRow + 1) - 4, section->width() - 16, 3), kSeparatorColour);
    };
    ui->shpSepara01 = bar(ui->shpSezione01, "shpSepara01", 4);
    ui->shpSepara02 = bar(ui->shpSezione01, "shpSepara02", 7);
    ui->shpSepara03 = bar(ui->shpSezione02, "shpSepara03", 4);
    ui->shpSepara04 = bar(ui->shpSezione02, "shpSepara04", 8);

    // The same input font as the project editor's.
    const kit::FieldLook look{kit::verdana(11), kit::verdana(12, true), QString(), true};
    const kit::FieldLook redLook{kit::verdana(11), kit::verdana(12, true), QStringLiteral("color: red;"), true};

    for (const Table::FieldRow &row : Table::kFields) {
        QFrame *section = row.section == Left ? ui->shpSezione01 : ui->shpSezione02;
        const int top = rowTop(row.row);
        // The caption is 40 pixels wider than the input, so it can run past a narrow edit.
        const kit::FieldRow field{QString::fromLatin1(row.name), QString::fromUtf8(row.caption),
                                  QRect(row.x, top + kEditOffset, row.width, kEditHeight),
                                  QRect(row.x, top, row.width + 40, kCaptionHeight), row.maxLength};
        kit::addFieldCaption(section, field, row.redCaption ? redLook : look);

        if (row.edit) {
            ui->*row.edit = kit::addFieldInput<QLineEdit>(section, field, look);
        } else {
            auto *combo = kit::addFieldInput<QComboBox>(section, field, look);
            // Typing picks nothing by itself: what is typed stays as typed,
            // and Return never adds the text to the list.
            combo->setCompleter(nullptr);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->addItems(provinceCodes());
            combo->setMaxVisibleItems(16);
            // No province is picked at first; the edit text stays empty until one is typed or
            // chosen.
            combo->setCurrentIndex(-1);
            ui->*row.combo = combo;
        }
    }

    for (const Table::FieldButton &b : Table::kFieldButtons) {
        QLineEdit *field = ui->*b.field;
        // Parented to the field's own section so the field's geometry applies unchanged. For
        // txtCodFisc the right edge is 531, so the button spans 536 to 557 of the 576-pixel left
        // section.
        QAbstractButton *button = kit::addPictureButton(
            field->parentWidget(), QString::fromLatin1(b.name),
            QStringLiteral(":/pictures/") + QString::fromLatin1(b.picture),
            QRect(field->geometry().right() + 5, field->y() + 1, 22, 22));
        ui->*b.button = button;
        connect(button, &QAbstractButton::clicked, this, b.click);
    }

    for (const Decoration &d : kDecorations) {
        QFrame *section = d.section == Left ? ui->shpSezione01 : ui->shpSezione02;
        // 34 pixels at rowTop + 10 on the left, 56 pixels at rowTop + 24 on the right.
        const int size = d.section == Left ? 34 : 56;
        QLabel *picture = kit::addPicture(
            section, QString::fromLatin1(d.name), QStringLiteral(":/pictures/") + QString::fromLatin1(d.picture),
            QRect(d.x, rowTop(d.row) + (d.section == Left ? 10 : 24), size, size));
        // Mouse events pass through the picture to whatever is beneath it.
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void TfrmIstruttori::buildStatusLine()
{
    // geometry().bottom() is the last pixel row (68 + 586 - 1 = 653), so the status bar starts at
    // 659 and ends at 685, inside the 692-high container.
    const int top = ui->panRecord->geometry().bottom() + 6;
    ui->shpInfo = addRectangle(panContainer, "shpInfo", QRect(8, top, kContainer.width() - 16, 26), kStatusColour);
    ui->panInfo = kit::addStatusLine(panContainer, QStringLiteral("Pronto per salvare una nuova scheda..."),
                                     QRect(16, top + 2, kContainer.width() - 32, 22));
    // Raised so the text shows above shpInfo, which is drawn just before it.
    ui->panInfo->raise();
}

void TfrmIstruttori::attachFieldBehaviour()
{
    QList<QWidget *> chain;
    // The chain follows kFields, so the Return order, the tab order and the record order stay one
    // list.
    for (const Table::FieldRow &row : Table::kFields)
        chain.append(row.edit ? static_cast<QWidget *>(ui->*row.edit) : ui->*row.combo);
    kit::returnChain(chain);

    for (int i = 0; i < int(Table::kFields.size()); ++i) {
        const Table::FieldRow &row = Table::kFields[size_t(i)];
        QWidget *control = chain[i];
        // The last field's next control is the first field.
        QWidget *next = chain[(i + 1) % chain.size()];
        // A combo's rules work on its line edit, where the typing happens.
        QLineEdit *edit = row.edit ? ui->*row.edit : (ui->*row.combo)->lineEdit();

        if (row.keys & Digits)
            kit::installKeyFilter(control, kit::KeyFilter::Digits, next);
        if (row.keys & Money)
            kit::installKeyFilter(control, kit::KeyFilter::Money, next);

        // With Upper the text is also upper-cased; Trim alone only trims it.
        if (row.keys & (Upper | Trim))
            kit::trimOnKeyRelease(edit, row.keys & Upper);

        std::function<void()> onExit;
        if (row.keys & Money)
            onExit = [edit] { edit->setText(NormaliseMoneyText(edit->text())); };
        else if (row.keys & ZeroWhenEmpty)
            onExit = [edit] {
                if (TrimText(edit->text()).isEmpty())
                    edit->setText(QStringLiteral("0"));
            };
        // Every field gets a focus frame; onExit stays empty for fields with neither Money nor
        // ZeroWhenEmpty.
        kit::addFocusFrame(control, onExit);
    }

    for (const Table::ToolGroup &group : Table::toolGroups())
        for (const Table::ToolButton &b : group.buttons)
            kit::setHint(ui->*b.button, ui->panInfo, QString::fromUtf8(b.hint));
    for (const Table::FieldButton &b : Table::kFieldButtons)
        kit::setHint(ui->*b.button, ui->panInfo, QString::fromUtf8(b.hint));
}

const QStringList &TfrmIstruttori::provinceCodes()
{
    // Split on single blanks into the list both province combos show.
    static const QStringList codes = QStringLiteral(
        "AG AL AN AO AP AQ AR AT AV BA BG BI BL BN BO BR BS BT BZ CA CB CE CH CI CL CN CO CR CS CT "
        "CZ EE EN FC FE FG FI FM FO FR GE GO GR IM IS KR LC LE LI LO LT LU MB MC MD ME MI MN MO MS "
        "MT NA NO NU OG OR OT PA PC PD PE PG PI PN PO PR PT PU PV PZ RA RC RE RG RI RM RN RO SA SI "
        "SO SP SR SS SV TA TE TN TO TP TR TS TV UD VA VB VC VE VI VR VT VV")
                                         .split(QLatin1Char(' '));
    return codes;
}

void TfrmIstruttori::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Every showing starts on a new blank record; a window coming back from
    // the task bar is not a new showing.
    if (!event->spontaneous())
        NewWorkerRecord();
}

void TfrmIstruttori::closeEvent(QCloseEvent *event)
{
    // Back to the start screen: shown first, then the editor hides (it is
    // never destroyed).
    event->accept();
    if (!kit::closedWhileHidden(this))
        emit startScreenWanted();
}

// ---------------------------------------------------------------------------
// the 51 controls of the record

QWidget *TfrmIstruttori::fieldControl(WorkerRecord::Field f) const
{
    // Indexes below 45 are table rows; from 45 the attachment labels follow, paths first and then
    // descriptions.
    if (f < int(Table::kFields.size())) {
        const Table::FieldRow &row = Table::kFields[size_t(f)];
        return row.edit ? static_cast<QWidget *>(ui->*row.edit) : ui->*row.combo;
    }
    QLabel *const attachments[] = {ui->lblFile01, ui->lblFile02, ui->lblFile03, ui->lblDesc01, ui->lblDesc02, ui->lblDesc03};
    return attachments[f - int(Table::kFields.size())];
}

QString TfrmIstruttori::fieldText(WorkerRecord::Field f) const
{
    QWidget *control = fieldControl(f);
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->currentText();
    // Anything other than an edit or a combo is one of the attachment labels returned by
    // fieldControl.
    return static_cast<QLabel *>(control)->text();
}

void TfrmIstruttori::setFieldText(WorkerRecord::Field f, const QString &text)
{
    QWidget *control = fieldControl(f);
    // A long value shows from its beginning.
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        edit->setText(text);
        edit->setCursorPosition(0);
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        // setEditText keeps any text, even one not among the province codes.
        combo->setEditText(text);
        combo->lineEdit()->setCursorPosition(0);
    }
    else
        static_cast<QLabel *>(control)->setText(text);
}

void TfrmIstruttori::NewWorkerRecord()
{
    // Clears the fields up to ContractType; the contract fields after it get the defaults set just
    // below.
    for (int f = WorkerRecord::Surname; f <= WorkerRecord::ContractType; ++f)
        setFieldText(Field(f), QString());
    const QString today = DateToText(Clock::today());
    ui->txtDecorrenza->setText(today);
    ui->txtScadenza->setText(today);
    // These defaults match the rules of the fields: "0" for the ZeroWhenEmpty notice days, "0,00"
    // for the two Money fields.
    ui->txtPreavviso->setText(QStringLiteral("0"));
    ui->txtTotale->setText(QStringLiteral("0,00"));
    ui->txtFrazionamento->clear();
    ui->txtRata->setText(QStringLiteral("0,00"));
    for (int f = WorkerRecord::Attachment1Path; f < WorkerRecord::FieldCount; ++f)
        setFieldText(Field(f), QString());
    // Drops any selection left in the combos, beyond the text cleared above.
    ui->txtProvNasc->setCurrentIndex(-1);
    ui->txtProvRes->setCurrentIndex(-1);
    // An empty position label is what the next Salva passes to RecordBrowser::save.
    ui->lblPosizione->clear();
    ui->txtCognome->setFocus();
}

void TfrmIstruttori::FillWorkerRecord()
{
    // Every field is copied trimmed, the hidden attachment labels included.
    for (int f = 0; f < WorkerRecord::FieldCount; ++f)
        WorkerBuffer.set(Field(f), TrimText(fieldText(Field(f))));
}

void TfrmIstruttori::LoadWorkerIntoEditor(const WorkerRecord &record)
{
    for (int f = 0; f < WorkerRecord::FieldCount; ++f)
        setFieldText(Field(f), TrimText(record.get(Field(f))));
}

void TfrmIstruttori::showWorker(const WorkerRecord &record, qint64 number)
{
    LoadWorkerIntoEditor(record);
    // showWorker is the slot the search and renewal windows connect to; the label shows the record
    // number given with the record.
    ui->lblPosizione->setText(RecordBrowser::labelText(number));
}

QStringList TfrmIstruttori::sheetValues()
{
    // The sheet names its controls: they must be there to be found.
    kit::ensureContents(this);
    const auto controlText = [this](const char *name) {
        // Controls are found by object name, which the EDIT and COMBO macros make equal to the
        // member's name.
        const QString objectName = QLatin1String(name);
        if (auto *edit = findChild<QLineEdit *>(objectName))
            return edit->text();
        if (auto *combo = findChild<QComboBox *>(objectName))
            return combo->currentText();
        return QString();
    };
    QStringList values;
    for (const WorkerSheetRow &row : workerSheetRows()) {
        QString value = TrimText(controlText(row.control));
        // Joined from the trimmed parts, the result untrimmed: a town without
        // a province keeps its trailing blank.
        if (row.secondControl)
            value += QLatin1Char(' ') + TrimText(controlText(row.secondControl));
        values.append(value);
    }
    return values;
}

// ---------------------------------------------------------------------------
// record operations

void TfrmIstruttori::cmdNuovoClick() { NewWorkerRecord(); }

bool TfrmIstruttori::checkBeforeSave()
{
    // The lambda always returns false, so each failed test can return its result directly. A null
    // focus leaves the focus where it is.
    const auto refuse = [this](platform::MessageKind kind, const QString &text, QWidget *focus) {
        if (kind == platform::MessageKind::Warning)
            platform::warning(this, text);
        else
            platform::plain(this, text);
        if (focus)
            focus->setFocus();
        return false;
    };
    using platform::MessageKind;

    // Tests run in order and stop at the first failure: required texts, then date validity, then
    // date order, then notice days.
    if (TrimText(ui->txtCognome->text()).isEmpty())
        return refuse(MessageKind::Warning,
                          QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il "
                                         "cognome del lavoratore."),
                          ui->txtCognome);
    if (TrimText(ui->txtNome->text()).isEmpty())
        return refuse(MessageKind::Warning,
                          QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il nome "
                                         "del lavoratore."),
                          ui->txtNome);
    if (TrimText(ui->txtDecorrenza->text()).isEmpty())
        return refuse(MessageKind::Warning,
                          QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la data "
                                         "di decorrenza del contratto di assunzione."),
                          ui->txtDecorrenza);
    if (TrimText(ui->txtScadenza->text()).isEmpty())
        return refuse(MessageKind::Warning,
                          QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la data "
                                         "di scadenza del contratto di assunzione."),
                          ui->txtScadenza);

    const QString start = TrimText(ui->txtDecorrenza->text());
    const QString end = TrimText(ui->txtScadenza->text());
    const QString askValidDate = kLfCrLfCr + QStringLiteral("Per poter salvare la scheda è necessario "
                                                            "indicare una data valida nel formato "
                                                            "gg/mm/aaaa.");
    // The validity test takes the raw text, while the message shows the trimmed one.
    if (!IsDate(ui->txtDecorrenza->text()))
        return refuse(MessageKind::Plain,
                          QStringLiteral("Attenzione: la data di decorrenza del contratto ") + start +
                              QStringLiteral(" non esiste.") + askValidDate,
                          ui->txtDecorrenza);
    if (!IsDate(ui->txtScadenza->text()))
        return refuse(MessageKind::Plain,
                          QStringLiteral("Attenzione: la data di scadenza del contratto ") + end +
                              QStringLiteral(" non esiste.") + askValidDate,
                          ui->txtScadenza);
    // Reached only after both IsDate tests have passed. Equal dates are allowed; only an end date
    // before the start is refused.
    if (*TextToDate(ui->txtDecorrenza->text()) > *TextToDate(ui->txtScadenza->text()))
        return refuse(MessageKind::Plain,
                          QStringLiteral("Attenzione: la data di scadenza del contratto (") + end +
                              QStringLiteral(") non può essere anteriore a quella di decorrenza (") + start +
                              QStringLiteral(").") + kLfCrLfCr +
                              QStringLiteral("Per poter salvare la scheda è necessario indicare un "
                                             "intervallo di tempo valido."),
                          nullptr);
    if (TrimText(ui->txtPreavviso->text()).isEmpty())
        return refuse(MessageKind::Warning,
                          QStringLiteral("Attenzione: per salvare la scheda è necessario indicare i giorni "
                                         "di preavviso."),
                          ui->txtPreavviso);
    return true;
}

void TfrmIstruttori::cmdSalvaClick()
{
    if (!checkBeforeSave())
        return;
    // The lambda fills WorkerBuffer only when RecordBrowser::save calls it.
    const RecordBrowser::Saved saved =
        RecordBrowser::save(WorkerArchivePath(), WorkerRecord::Size, ui->lblPosizione->text(), [this]() {
            FillWorkerRecord();
            return WorkerBuffer.data();
        });
    if (!saved.ok) {
        platform::error(this, saved.failure);
        return;
    }
    // The label then shows the number the record was saved under, so a later Salva is given that
    // position.
    ui->lblPosizione->setText(RecordBrowser::labelText(saved.number));
    platform::information(this, saved.notice);
}

void TfrmIstruttori::browse(RecordBrowser::Step step)
{
    // WorkerBuffer.data() is handed to the browse, and the callback below loads the editor from
    // WorkerBuffer.
    const RecordBrowser::Decision d =
        RecordBrowser::browse(WorkerArchivePath(), WorkerRecord::Size, step, ui->lblPosizione->text(),
                              RecordBrowser::LabelRule::Strict, WorkerBuffer.data());
    kit::showBrowseStep(this, ui->lblPosizione, d, [this](qint64 n) {
        LoadWorkerIntoEditor(WorkerBuffer);
        ui->lblPosizione->setText(RecordBrowser::labelText(n));
    });
}

void TfrmIstruttori::cmdPrimoClick() { browse(RecordBrowser::Step::First); }

void TfrmIstruttori::cmdIndietroClick() { browse(RecordBrowser::Step::Back); }

void TfrmIstruttori::cmdAvantiClick() { browse(RecordBrowser::Step::Next); }

void TfrmIstruttori::cmdUltimoClick() { browse(RecordBrowser::Step::Last); }

// ---------------------------------------------------------------------------
// buttons that lead elsewhere

void TfrmIstruttori::cmdFileClick()
{
    // "Applica e chiudi" gives the six texts back for the hidden labels;
    // they reach the archive with the next Salva.
    QLabel *const labels[6] = {ui->lblFile01, ui->lblDesc01, ui->lblFile02, ui->lblDesc02, ui->lblFile03, ui->lblDesc03};
    // The six texts go in interleaved (path, description, for each of three attachments), an order
    // that differs from fieldControl's.
    Attachments shown;
    for (int i = 0; i < 6; ++i)
        shown[i] = labels[i]->text();
    // Without a choice the labels are left untouched.
    if (const std::optional<Attachments> chosen = TfrmAllegaCartella::edit(this, CallerTag::Istruttori, shown)) {
        for (int i = 0; i < 6; ++i)
            labels[i]->setText((*chosen)[i]);
    }
}

void TfrmIstruttori::cmdEsportaClick() { platform::runModal<TfrmExpIstruttori>(this); }

void TfrmIstruttori::cmdGuidaClick() { TfrmGuida::ShowHelp(this, kHelpTitle, helpParagraphs()); }

void TfrmIstruttori::cmdEsciClick() { close(); }

void TfrmIstruttori::btnEmailClick()
{
    // The field is shared with every workstation that can write the worker
    // file: percent-encoded, it can only ever name an address, never add a
    // query (attachments, other recipients) to the new message.
    const QByteArray address = QUrl::toPercentEncoding(TrimText(ui->txtEmail->text()), "@");
    // Only "@" is left unencoded; the whole URL is wrapped in double quotes for TMisc::Open.
    TMisc::Open(QStringLiteral("\"mailto:") + QString::fromLatin1(address) + QLatin1Char('"'));
}
namespace {

// A checker is filled, shown over the editor and thrown away; it hands
// nothing back.
template <typename Checker>
void runChecker(QWidget *editor, const QString &value)
{
    // value is captured by reference; it outlives the lambda because runModal finishes before
    // runChecker returns.
    platform::runModal<Checker>(editor, [&value](Checker &dialog) { dialog.setValue(value); });
}

} // namespace

void TfrmIstruttori::cmdAnteprimaClick()
{
    // The values are read when the dialog is set up, so the sheet shows the editor's fields as
    // they are at that moment.
    platform::runModal<TfrmAnteprimaIstruttore>(
        this, [this](TfrmAnteprimaIstruttore &dialog) { dialog.setValues(sheetValues()); });
}

void TfrmIstruttori::cmdStampaClick()
{
    platform::runModal<TfrmStampaIstruttore>(this,
                                             [this](TfrmStampaIstruttore &dialog) { dialog.setValues(sheetValues()); });
}

void TfrmIstruttori::btnCodFiscClick()
{
    // An all-digit code is a VAT number typed where the tax code goes.
    const QString code = TrimText(ui->txtCodFisc->text());
    // An empty code goes to the tax code checker. A code that IsStrANumber accepts goes to the VAT
    // number checker instead.
    if (code.isEmpty() || !IsStrANumber(code))
        runChecker<TfrmCodFisc>(this, code);
    else
        runChecker<TfrmPartitaIva>(this, code);
}

void TfrmIstruttori::btnIvaClick()
{
    runChecker<TfrmPartitaIva>(this, TrimText(ui->txtIva->text()));
}

void TfrmIstruttori::btnIbanClick() { runChecker<TfrmIban>(this, TrimText(ui->txtIban->text())); }

void TfrmIstruttori::btnCartaClick() { runChecker<TfrmCarta>(this, TrimText(ui->txtCarta->text())); }

// ---------------------------------------------------------------------------
// The search and the renewal list give their choice back to this editor.

void TfrmIstruttori::cmdTrovaClick()
{
    platform::runModal<TfrmTrovaIstruttori>(this, [this](TfrmTrovaIstruttori &search) {
        // The connection is made on each new search dialog, so a chosen worker reaches showWorker
        // only from the dialog currently open.
        search.setCallerTag(CallerTag::Istruttori);
        connect(&search, &TfrmTrovaIstruttori::workerChosen, this, &TfrmIstruttori::showWorker);
    });
}

void TfrmIstruttori::cmdScadutiClick()
{
    platform::runModal<TfrmDaRinnovare>(this, [this](TfrmDaRinnovare &list) {
        // As with the search, the renewal list's choice loads the worker into this editor through
        // showWorker.
        connect(&list, &TfrmDaRinnovare::workerChosen, this, &TfrmIstruttori::showWorker);
    });
}
