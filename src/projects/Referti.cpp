/*
 * Project editor window. A static table of field definitions drives both the layout and the data.
 * It says which line edit or memo sits in the header, the left column or one of five tab panels.
 * The same table pairs each input with its ProjectRecord field when a record is loaded or saved.
 * Building is handed to buildControls, which lays out the status bar, toolbar, header, tabs,
 * fields and hints in that order, because fields need the panels that the header and tabs
 * register, and hints need the built controls. Toolbar actions work on the archive given by
 * setArchive, while attachment texts wait in hidden labels until the next save.
 */
#include "projects/Referti.h"

#include "common/CallerTags.h"
#include "common/ProjectRecord.h"
#include "common/ProjectSheet.h"
#include "common/RecordBrowser.h"
#include "common/RecordFile.h"
#include "common/TextRoutines.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "projects/CreaRTF.h"
#include "projects/ExpReferti.h"
#include "projects/ProjectArchiveHelp.h"
#include "projects/ProgettiScaduti.h"
#include "projects/ProjectLook.h"
#include "projects/TrovaProgetti.h"
#include "shell/EditorKit.h"
#include "shell/FieldRow.h"
#include "shell/AllegaCartella.h"
#include "shell/Calendario.h"
#include "shell/Controls.h"
#include "shell/DeferredContents.h"
#include "shell/FieldKeys.h"
#include "shell/FocusFrame.h"
#include "shell/Pictures.h"
#include "shell/StatusHints.h"
#include "shell/WindowFrame.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTextDocument>
#include <optional>

namespace {

// Where a field sits: the header band, the left column, or one of the tabs.
enum class Place { Header, Left, Descrizione, Partecipanti, Materiali, Registro, Costi };

// What a field does besides showing its focus frame.
enum class Keys { Plain, Date, Money, Count };

using R = ProjectRecord;
using F = TfrmReferti;
// Shorthands for the table's alignment column: plain text left, dates and counts centred, amounts
// right.
constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Centre = Qt::AlignCenter;
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

// The table names the private controls, so it lives in a class of the editor's own.
struct TfrmReferti::Table
{
    using C = Controls;

    // One input of the editor: its record field, its caption and where both go.
    // Edits have `edit` set and a typing limit; memos have `memo` set, no limit.
    struct FieldDef
    {
        // Record field this input reads from in LoadProjectIntoEditor and writes to in fillRecord;
        // row i of the table always pairs with this field.
        ProjectRecord::Field field;
        // Object name given to the input.
        const char *name;
        // Caption text; it is read as UTF-8 in buildFields, so accented captions such as
        // "Attività" survive.
        const char *caption;
        // Index into ui->places. The matching frame must already be registered by buildHeader or
        // buildTabs before buildFields runs.
        Place place;
        // Input rectangle inside its place; buildFields derives the caption's rectangle from it.
        QRect geometry;
        // Set for single-line inputs. buildFields, fieldText and setFieldText test this first and
        // fall back to memo when it is null.
        QLineEdit *C::*edit;
        // Set for multi-line inputs, whose typing limit is 0.
        QPlainTextEdit *C::*memo;
        // Maximum characters that can be typed, passed through the FieldRow; for example, the Nome
        // field takes 120.
        int typingLimit;
        // Picks the extra key behaviour in buildFields: calendar for dates, money filter for
        // amounts, or digits for counts.
        Keys keys;
        Qt::Alignment alignment;
        bool captionBeside;  // caption to the left instead of above
    };

    // In tab order: the header, the notes, then each panel from top to bottom.
    static inline const FieldDef Fields[] = {
        {R::Name, "txtNome", "Nome progetto:", Place::Header, {84, 34, 440, 24}, &C::txtNome, nullptr, 120, Keys::Plain, Left, false},
        {R::Code, "txtCodice", "Codice identificativo:", Place::Header, {540, 34, 200, 24}, &C::txtCodice, nullptr, 30, Keys::Plain, Left, false},
        {R::Scope, "txtAmbito", "Ambito:", Place::Header, {756, 34, 219, 24}, &C::txtAmbito, nullptr, 50, Keys::Plain, Left, false},
        {R::Notes, "txtAnnotazioni", "Annotazioni:", Place::Left, {10, 228, 210, 252}, nullptr, &C::txtAnnotazioni, 0, Keys::Plain, Left, false},

        {R::Summary, "txtDescrizione", "Descrizione sintetica:", Place::Descrizione, {14, 30, 713, 24}, &C::txtDescrizione, nullptr, 250, Keys::Plain, Left, false},
        {R::StartDate, "txtDataInizio", "Data inizio:", Place::Descrizione, {14, 82, 120, 24}, &C::txtDataInizio, nullptr, 10, Keys::Date, Centre, false},
        {R::DueDate, "txtDataScade", "Data scadenza:", Place::Descrizione, {150, 82, 120, 24}, &C::txtDataScade, nullptr, 10, Keys::Date, Centre, false},
        {R::PlannedCost, "txtCostoPrev", "Costo preventivato:", Place::Descrizione, {286, 82, 150, 24}, &C::txtCostoPrev, nullptr, 12, Keys::Money, Right, false},
        {R::Progress, "txtStato", "Stato avanzamento:", Place::Descrizione, {452, 82, 275, 24}, &C::txtStato, nullptr, 50, Keys::Plain, Left, false},
        {R::Manager, "txtResponsabile", "Responsabile:", Place::Descrizione, {14, 134, 318, 24}, &C::txtResponsabile, nullptr, 50, Keys::Plain, Left, false},
        {R::ManagerContact, "txtRecapito", "Recapito preferenziale:", Place::Descrizione, {382, 134, 345, 24}, &C::txtRecapito, nullptr, 50, Keys::Plain, Left, false},
        {R::Goals, "txtObiettivi", "Obiettivi finali:", Place::Descrizione, {14, 186, 713, 24}, &C::txtObiettivi, nullptr, 250, Keys::Plain, Left, false},
        {R::OpenIssues, "txtQuestioni", "Questioni in sospeso:", Place::Descrizione, {14, 238, 713, 24}, &C::txtQuestioni, nullptr, 250, Keys::Plain, Left, false},
        {R::Phases, "txtFasi", "Fasi previste:", Place::Descrizione, {14, 290, 713, 146}, nullptr, &C::txtFasi, 0, Keys::Plain, Left, false},

        {R::TeamMembers, "txtMembri", "Membri del team e compiti assegnati:", Place::Partecipanti, {14, 30, 713, 390}, nullptr, &C::txtMembri, 0, Keys::Plain, Left, false},
        {R::TeamSize, "txtTotMembri", "Totale partecipanti:", Place::Partecipanti, {637, 440, 90, 24}, &C::txtTotMembri, nullptr, 4, Keys::Count, Centre, true},

        {R::Materials, "txtMateriali", "Materiali e strumenti:", Place::Materiali, {14, 30, 713, 196}, nullptr, &C::txtMateriali, 0, Keys::Plain, Left, false},
        {R::Techniques, "txtTecniche", "Tecniche di lavoro:", Place::Materiali, {14, 266, 713, 196}, nullptr, &C::txtTecniche, 0, Keys::Plain, Left, false},

        {R::DoneActivities, "txtEspletate", "Attività espletate:", Place::Registro, {14, 30, 713, 196}, nullptr, &C::txtEspletate, 0, Keys::Plain, Left, false},
        {R::PendingActivities, "txtSvolgere", "Attività da svolgere:", Place::Registro, {14, 266, 713, 196}, nullptr, &C::txtSvolgere, 0, Keys::Plain, Left, false},

        {R::PlannedCostItems, "txtCosti", "Elenco costi preventivati:", Place::Costi, {14, 30, 713, 112}, nullptr, &C::txtCosti, 0, Keys::Plain, Left, false},
        {R::PaymentsMade, "txtEffettuati", "Pagamenti effettuati:", Place::Costi, {14, 172, 713, 112}, nullptr, &C::txtEffettuati, 0, Keys::Plain, Left, false},
        {R::PaymentsDue, "txtEffettuare", "Pagamenti da effettuare:", Place::Costi, {14, 314, 713, 112}, nullptr, &C::txtEffettuare, 0, Keys::Plain, Left, false},
        // The stored field holds 12 characters, but only 10 can be typed here.
        {R::TotalPaid, "txtTotCosti", "TOTALE IMPORTI VERSATI ALLA DATA ATTUALE:", Place::Costi, {577, 444, 150, 24}, &C::txtTotCosti, nullptr, 10, Keys::Money, Right, true},
    };
};

namespace {

// These labels are never shown; they hold the archive path and the attachment texts that
// fillRecord, cmdFileClick and clearAttachments read and write.
QLabel *hiddenLabel(QWidget *parent, const QString &name)
{
    auto *label = kit::named(new QLabel(parent), name);
    label->hide();
    return label;
}

// Idle text of the status line, set when buildStatusBar creates it.
const QString ReadyText = QStringLiteral("Pronto per archiviare una nuova scheda...");

} // namespace

using projectlook::verdana;

// m_container is set before buildContents receives the build step, because buildControls places
// everything on it.
TfrmReferti::TfrmReferti(QWidget *parent) : kit::LazyWindow(parent)
{
    m_container = projectlook::setupMainWindow(this, QStringLiteral("frmReferti"));
    kit::buildContents(this, [this]() { buildControls(); });
}

void TfrmReferti::buildControls()
{
    // Backgrounds collect every panel on which the status hint is cleared again; attachHints walks
    // this list at the end.
    ui->backgrounds << this << m_container;

    buildStatusBar(m_container);
    buildToolBar(m_container);
    buildHeader(m_container);
    buildTabs(m_container);
    buildFields();
    attachHints();

    // Starts with the description panel visible and the other four hidden.
    showTab(Descrizione);
}

void TfrmReferti::buildToolBar(QWidget *container)
{
    using C = Controls;
    // Each row names the Controls slot, object name, picture, place and click handler of one
    // button, so a single loop creates, stores and connects them all.
    struct Tool
    {
        QAbstractButton *C::*member;
        const char *name;
        const char *picture;
        QRect geometry;
        void (TfrmReferti::*handler)();
    };
    const Tool tools[] = {
        {&C::cmdNuovo, "cmdNuovo", "progetti_nuovo", {14, 14, 48, 48}, &F::cmdNuovoClick},
        {&C::cmdDuplica, "cmdDuplica", "progetti_duplica", {66, 14, 48, 48}, &F::cmdDuplicaClick},
        {&C::cmdSalva, "cmdSalva", "progetti_salva", {118, 14, 48, 48}, &F::cmdSalvaClick},
        {&C::cmdTrova, "cmdTrova", "progetti_trova", {170, 14, 48, 48}, &F::cmdTrovaClick},
        {&C::cmdFile, "cmdFile", "progetti_allega", {242, 14, 104, 48}, &F::cmdFileClick},
        {&C::cmdStampa, "cmdStampa", "progetti_stampa", {370, 14, 104, 48}, &F::cmdStampaClick},
        {&C::cmdPrimo, "cmdPrimo", "progetti_primo", {500, 20, 36, 36}, &F::cmdPrimoClick},
        {&C::cmdIndietro, "cmdIndietro", "progetti_indietro", {540, 20, 36, 36}, &F::cmdIndietroClick},
        {&C::cmdAvanti, "cmdAvanti", "progetti_avanti", {644, 20, 36, 36}, &F::cmdAvantiClick},
        {&C::cmdUltimo, "cmdUltimo", "progetti_ultimo", {684, 20, 36, 36}, &F::cmdUltimoClick},
        {&C::cmdEsporta, "cmdEsporta", "progetti_esporta", {748, 14, 48, 48}, &F::cmdEsportaClick},
        {&C::cmdScaduti, "cmdScaduti", "progetti_scaduti", {800, 14, 48, 48}, &F::cmdScadutiClick},
        {&C::cmdGuida, "cmdGuida", "progetti_guida", {878, 14, 48, 48}, &F::cmdGuidaClick},
        {&C::cmdEsci, "cmdEsci", "progetti_esci", {932, 14, 48, 48}, &F::cmdEsciClick},
    };
    // Six rounded boxes that group the buttons; the pre-increment below names them shpStrumenti1
    // to shpStrumenti6.
    const QRect boxes[] = {{6, 6, 220, 64},   {234, 6, 120, 64}, {362, 6, 120, 64},
                           {490, 6, 240, 64}, {738, 6, 118, 64}, {864, 6, 125, 64}};
    int boxNumber = 0;
    for (const QRect &r : boxes)
        ui->backgrounds << projectlook::addBox(container, QStringLiteral("shpStrumenti%1").arg(++boxNumber), r);

    for (const Tool &t : tools) {
        QAbstractButton *button = kit::addPictureButton(
            container, QLatin1String(t.name), QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(t.picture)),
            t.geometry);
        // Stores the button in the Controls member the row points to, so later code reaches it as
        // ui->cmdNuovo and the like.
        ui->*t.member = button;
        connect(button, &QAbstractButton::clicked, this, t.handler);
    }

    // Record number of the sheet on screen, placed between Indietro and Avanti. It is cleared for
    // a new or duplicated sheet, read by Salva, browsing and Duplica, and rewritten after a save.
    ui->lblPosizione = kit::named(new QLabel(container), QStringLiteral("lblPosizione"));
    ui->lblPosizione->setGeometry(578, 20, 64, 36);
    ui->lblPosizione->setAlignment(Qt::AlignCenter);
    ui->lblPosizione->setFont(verdana(16, true));
    ui->lblPosizione->setStyleSheet(QStringLiteral("color: #173f70;"));

    // Three attachment paths and three descriptions, kept out of sight and filled only by
    // cmdFileClick or by loading a record.
    ui->lblFile01 = hiddenLabel(container, QStringLiteral("lblFile01"));
    ui->lblFile02 = hiddenLabel(container, QStringLiteral("lblFile02"));
    ui->lblFile03 = hiddenLabel(container, QStringLiteral("lblFile03"));
    ui->lblDesc01 = hiddenLabel(container, QStringLiteral("lblDesc01"));
    ui->lblDesc02 = hiddenLabel(container, QStringLiteral("lblDesc02"));
    ui->lblDesc03 = hiddenLabel(container, QStringLiteral("lblDesc03"));
}

void TfrmReferti::buildHeader(QWidget *container)
{
    // White band across the top; registering it as Place::Header is what lets the Nome, Codice and
    // Ambito rows land in it.
    QFrame *band = projectlook::addBox(container, QStringLiteral("shpTestata"), QRect(6, 76, 983, 70), QStringLiteral("white"));
    ui->backgrounds << band;
    ui->places[int(Place::Header)] = band;
    kit::addPicture(band, QStringLiteral("imgProgetto"), QStringLiteral(":/pictures/progetti_logo.svg"),
                    QRect(14, 8, 54, 54));
}

void TfrmReferti::buildTabs(QWidget *container)
{
    using C = Controls;
    // A tab has two pictures at the same spot: a clickable one to open it and a static one marking
    // it as open. showTab shows exactly one of the two.
    struct TabDef
    {
        QAbstractButton *C::*open;
        QLabel *C::*shown;
        QWidget *C::*panel;
        const char *name;
        void (TfrmReferti::*handler)();
    };
    // The order must follow Place from Descrizione onward, since panel i is stored at
    // places[Descrizione + i] and in ui->tabs[i].
    const TabDef tabs[TabCount] = {
        {&C::btnDescrizione_A, &C::btnDescrizione_B, &C::panDescrizione, "Descrizione", &F::btnDescrizione_AClick},
        {&C::btnPartecipanti_A, &C::btnPartecipanti_B, &C::panPartecipanti, "Partecipanti", &F::btnPartecipanti_AClick},
        {&C::btnMateriali_A, &C::btnMateriali_B, &C::panMateriali, "Materiali", &F::btnMateriali_AClick},
        {&C::btnRegistro_A, &C::btnRegistro_B, &C::panRegistro, "Registro", &F::btnRegistro_AClick},
        {&C::btnCosti_A, &C::btnCosti_B, &C::panCosti, "Costi", &F::btnCosti_AClick},
    };

    // The left column holds the tab pictures and, as Place::Left, the Annotazioni memo.
    QFrame *left = projectlook::addBox(container, QStringLiteral("shpSinistra"), QRect(6, 154, 230, 490), QStringLiteral("#eef3f9"));
    ui->backgrounds << left;
    ui->places[int(Place::Left)] = left;

    for (int i = 0; i < TabCount; ++i) {
        const TabDef &t = tabs[i];
        const QString name = QLatin1String(t.name);
        // %1 takes the lower-cased name and %2 stays for the next arg. For example, Materiali
        // becomes ":/pictures/progetti_tab_materiali_%2.svg", then "…_a.svg" for the button and
        // "…_b.svg" for the open mark.
        const QString picture = QStringLiteral(":/pictures/progetti_tab_%1_%2.svg").arg(name.toLower());
        // Tabs stack 40 pixels apart, 34 high with a 6-pixel gap. For example, Costi (i = 4) sits
        // at y = 166.
        const QRect geometry(6, 6 + i * 40, 218, 34);
        ui->*t.open = kit::addPictureButton(left, QStringLiteral("btn%1_A").arg(name), picture.arg(QStringLiteral("a")),
                                            geometry);
        ui->*t.shown = kit::addPicture(left, QStringLiteral("btn%1_B").arg(name), picture.arg(QStringLiteral("b")),
                                       geometry);
        connect(ui->*t.open, &QAbstractButton::clicked, this, t.handler);

        // All five panels share one rectangle and overlap; only showTab decides which is visible.
        QFrame *panel = projectlook::addBox(container, QStringLiteral("pan%1").arg(name), QRect(246, 154, 743, 490),
                            QStringLiteral("white"));
        ui->*t.panel = panel;
        ui->backgrounds << panel;
        ui->places[int(Place::Descrizione) + i] = panel;
        // firstField stays null here and is filled at the end of buildFields, after the inputs
        // exist.
        ui->tabs[i] = {ui->*t.open, ui->*t.shown, panel, nullptr};
    }
}

void TfrmReferti::buildFields()
{
    // Caption font, input font, caption style and a flag passed unchanged to every field's caption
    // and input.
    const kit::FieldLook look{verdana(11, true), verdana(12, true),
                              QStringLiteral("color: #173f70; background: transparent;"), false};
    // The tab order follows the table row by row; the checkbox is inserted after Fasi.
    QWidget *previous = nullptr;
    for (const Table::FieldDef &def : Table::Fields) {
        QWidget *parent = ui->places[int(def.place)];
        const QRect &g = def.geometry;
        // A caption beside its input runs from x = 14 to 10 pixels before it; for example, the
        // total-paid field at x = 577 gives a caption 553 wide. A caption above sits 21 pixels
        // higher and is 17 tall; for example, Descrizione at y = 30 gives a caption at y = 9.
        const kit::FieldRow row{QLatin1String(def.name), QString::fromUtf8(def.caption), g,
                                def.captionBeside ? QRect(14, g.y(), g.x() - 24, g.height())
                                                  : QRect(g.x(), g.y() - 21, g.width(), 17),
                                def.typingLimit};
        QWidget *input = nullptr;
        if (def.edit) {
            auto *edit = kit::addFieldInput<QLineEdit>(parent, row, look);
            edit->setAlignment(def.alignment);
            // Dates cannot be typed; they come only from the calendar, or are emptied by the key
            // handler below.
            edit->setReadOnly(def.keys == Keys::Date);
            ui->*def.edit = edit;
            input = edit;
        } else {
            auto *memo = kit::addFieldInput<QPlainTextEdit>(parent, row, look);
            // Long lines wrap at the memo's width instead of scrolling sideways.
            memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            // Return makes a new line; Tab still leaves the memo.
            memo->setTabChangesFocus(true);
            ui->*def.memo = memo;
            input = memo;
        }
        QLabel *caption = kit::addFieldCaption(parent, row, look);
        if (def.captionBeside)
            caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

        // Run by the focus frame when the field is left; it stays empty for plain and date fields.
        std::function<void()> onExit;
        auto *edit = qobject_cast<QLineEdit *>(input);
        switch (def.keys) {
        case Keys::Plain:
            break;
        case Keys::Date: {
            // The tag tells openCalendar which of the two date fields receives the chosen date.
            const QString tag = def.field == ProjectRecord::StartDate ? CallerTag::RefertiDataInizio
                                                                       : CallerTag::RefertiDataScade;
            // Returning true consumes the key; returning false lets it go on to the window.
            kit::onKeyPress(edit, [this, edit, tag](int key, const QString &) {
                if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
                    edit->clear();
                    return true;
                }
                // Tab and the modifier keys alone belong to the window, so that
                // Shift+Tab can leave the field.
                switch (key) {
                case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Shift: case Qt::Key_Control:
                case Qt::Key_Alt: case Qt::Key_Meta: case Qt::Key_AltGr:
                    return false;
                default:
                    // Any other key, letters included, opens the calendar instead of typing.
                    openCalendar(tag);
                    return true;
                }
            });
            break;
        }
        case Keys::Money:
            // Return is swallowed too: this window has no Return chain.
            kit::installKeyFilter(edit, kit::KeyFilter::Money);
            // On leaving, the amount is rewritten by NormaliseMoneyText, so the stored text is the
            // normalised form.
            onExit = [edit]() { edit->setText(NormaliseMoneyText(edit->text())); };
            break;
        case Keys::Count:
            kit::installKeyFilter(edit, kit::KeyFilter::Digits);
            // A count left blank, or only spaces, becomes "0" so it never stays empty.
            onExit = [edit]() {
                if (TrimText(edit->text()).isEmpty())
                    edit->setText(QStringLiteral("0"));
            };
            break;
        }
        kit::addFocusFrame(input, onExit);

        if (previous)
            setTabOrder(previous, input);
        previous = input;
        // The checkbox goes on the same panel as Fasi, below it, and follows it in the tab order.
        if (def.field == ProjectRecord::Phases) {
            ui->chkTerminato = kit::named(new QCheckBox(QStringLiteral("Progetto terminato"), parent),
                                          QStringLiteral("chkTerminato"));
            ui->chkTerminato->setFont(verdana(12, true));
            ui->chkTerminato->setStyleSheet(QStringLiteral("color: #173f70;"));
            ui->chkTerminato->setGeometry(14, 448, 260, 26);
            setTabOrder(previous, ui->chkTerminato);
            previous = ui->chkTerminato;
        }
        // The import button sits beside Responsabile on the description panel.
        if (def.field == ProjectRecord::Manager) {
            ui->impResponsabile = kit::addPictureButton(parent, QStringLiteral("impResponsabile"),
                                                        QStringLiteral(":/pictures/progetti_importa.svg"),
                                                        QRect(340, 132, 28, 28));
            // It only emits personInChargeWanted; the name and contact come back through
            // setPersonInCharge.
            connect(ui->impResponsabile, &QAbstractButton::clicked, this, &TfrmReferti::impResponsabileClick);
        }
    }
    // The field each tab focuses when opened by openTab; it must be one of that tab's own inputs.
    ui->tabs[Descrizione].firstField = ui->txtDescrizione;
    ui->tabs[Partecipanti].firstField = ui->txtMembri;
    ui->tabs[Materiali].firstField = ui->txtMateriali;
    ui->tabs[Registro].firstField = ui->txtEspletate;
    ui->tabs[Costi].firstField = ui->txtCosti;
}

void TfrmReferti::buildStatusBar(QWidget *container)
{
    // Dark bar at the bottom carrying the hint line.
    QFrame *bar = projectlook::addBox(container, QStringLiteral("shpStato"), QRect(6, 652, 983, 34), QStringLiteral("#1f4e8c"),
                      QStringLiteral("#173f70"));
    ui->backgrounds << bar;
    ui->panInfo = kit::addStatusLine(bar, ReadyText, QRect(14, 7, 940, 20));
    // Holds the archive path that setArchive sets.
    ui->lblFile = hiddenLabel(bar, QStringLiteral("lblFile"));
}

void TfrmReferti::attachHints()
{
    // These pointers must already exist, which is why attachHints runs after the toolbar and
    // buildFields.
    const std::pair<QWidget *, const char *> hints[] = {
        {ui->cmdNuovo, "Predisponi la schermata per l'inserimento di una nuova scheda."},
        {ui->cmdDuplica, "Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti."},
        {ui->cmdSalva, "Salva la scheda corrente in archivio."},
        {ui->cmdTrova, "Trova una scheda in archivio."},
        {ui->cmdFile, "Allega file alla scheda corrente."},
        {ui->cmdStampa, "Stampa la scheda riepilogativa del progetto corrente."},
        {ui->cmdPrimo, "Visualizza la prima scheda in archivio."},
        {ui->cmdIndietro, "Visualizza la scheda precedente in archivio."},
        {ui->cmdAvanti, "Visualizza la scheda successiva in archivio."},
        {ui->cmdUltimo, "Visualizza l'ultima scheda in archivio."},
        {ui->cmdEsporta, "Esporta le schede in archivio in un file di Microsoft Excel."},
        {ui->cmdScaduti, "Visualizza il riepilogo dei progetti non ultimati alla data di scadenza."},
        {ui->cmdGuida, "Visualizza la guida in linea."},
        {ui->cmdEsci, "Esci da questa schermata di lavoro."},
        {ui->impResponsabile, "Importa i dati dall'archivio anagrafico dei lavoratori."},
        {ui->txtDataInizio, "Premi un tasto qualsiasi per importare una data dal calendario."},
        {ui->txtDataScade, "Premi un tasto qualsiasi per importare una data dal calendario."},
    };
    // Each control shows its hint in panInfo.
    for (const auto &[control, hint] : hints)
        kit::setHint(control, ui->panInfo, QString::fromUtf8(hint));
    // Hovering any background panel clears the hint again.
    for (QWidget *background : ui->backgrounds)
        kit::clearsHint(background, ui->panInfo);
}

// ---- tabs ------------------------------------------------------------------

void TfrmReferti::showTab(Tab tab)
{
    // Shows the open mark and the panel of the chosen tab only, and the clickable picture of every
    // other tab.
    for (int i = 0; i < TabCount; ++i) {
        ui->tabs[i].open->setVisible(i != tab);
        ui->tabs[i].shown->setVisible(i == tab);
        ui->tabs[i].panel->setVisible(i == tab);
    }
}

void TfrmReferti::openTab(Tab tab)
{
    showTab(tab);
    // Unlike showTab, this also moves focus to the tab's first field, so it needs buildFields to
    // have set firstField.
    ui->tabs[tab].firstField->setFocus(Qt::OtherFocusReason);
}

// Each tab button opens its own tab.
void TfrmReferti::btnDescrizione_AClick() { openTab(Descrizione); }
void TfrmReferti::btnPartecipanti_AClick() { openTab(Partecipanti); }
void TfrmReferti::btnMateriali_AClick() { openTab(Materiali); }
void TfrmReferti::btnRegistro_AClick() { openTab(Registro); }
void TfrmReferti::btnCosti_AClick() { openTab(Costi); }

// ---- window events -----------------------------------------------------------

void TfrmReferti::showEvent(QShowEvent *event)
{
    // A spontaneous show comes from the system, such as a restore; others come from the program
    // calling show().
    QWidget::showEvent(event);
    // Every showing opens on an empty new record; a window coming back from
    // being minimised keeps what it shows.
    if (!event->spontaneous())
        subNuovoRecord();
}

void TfrmReferti::closeEvent(QCloseEvent *event)
{
    // Unsaved changes are dropped without a question.
    event->accept();
    // startScreenWanted is emitted only when the close did not come while the window was hidden.
    if (!kit::closedWhileHidden(this))
        emit startScreenWanted();
}

// Goes through closeEvent, so Esci also drops unsaved changes.
void TfrmReferti::cmdEsciClick() { close(); }

// ---- field texts ---------------------------------------------------------------

// toPlainText() would also turn non-breaking spaces into plain ones,
// changing a stored text on every save.
QString memoText(const QPlainTextEdit *memo)
{
    // Raw text keeps non-breaking spaces; only Unicode paragraph and line separators become '\n'.
    // For example, two lines typed as "a" and "b" come back as "a\nb".
    QString text = memo->document()->toRawText();
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    return text;
}

// index is a row of Table::Fields; line edits give their text, memos go through memoText.
QString TfrmReferti::fieldText(int index) const
{
    const Table::FieldDef &def = Table::Fields[index];
    return def.edit ? (ui->*def.edit)->text() : memoText(ui->*def.memo);
}

// Writes a field without running its leave handler.
void TfrmReferti::setFieldText(int index, const QString &text)
{
    const Table::FieldDef &def = Table::Fields[index];
    if (def.edit) {
        // A long value shows from its beginning, not from where setText
        // leaves the caret (its end).
        (ui->*def.edit)->setText(text);
        (ui->*def.edit)->setCursorPosition(0);
    } else
        (ui->*def.memo)->setPlainText(text);
}

// Copies the table fields in row order, then the finished flag, then the six hidden attachment
// texts, all untrimmed.
void TfrmReferti::fillRecord(ProjectRecord &record) const
{
    for (int i = 0; i < int(std::size(Table::Fields)); ++i)
        record.set(Table::Fields[i].field, fieldText(i));
    record.setFinished(ui->chkTerminato->isChecked());
    record.set(ProjectRecord::Attachment1Path, ui->lblFile01->text());
    record.set(ProjectRecord::Attachment2Path, ui->lblFile02->text());
    record.set(ProjectRecord::Attachment3Path, ui->lblFile03->text());
    record.set(ProjectRecord::Attachment1Description, ui->lblDesc01->text());
    record.set(ProjectRecord::Attachment2Description, ui->lblDesc02->text());
    record.set(ProjectRecord::Attachment3Description, ui->lblDesc03->text());
}

void TfrmReferti::LoadProjectIntoEditor(const ProjectRecord &record, qint64 number)
{
    // Texts as stored, untrimmed; no leave handler runs, so amounts show
    // exactly as they were saved.
    for (int i = 0; i < int(std::size(Table::Fields)); ++i)
        setFieldText(i, record.get(Table::Fields[i].field));
    // Only "Sì" or "No", after trimming, change the checkbox. Any other text leaves whatever state
    // it had before.
    const QString finished = TrimText(record.finishedText());
    if (finished == QStringLiteral("Sì"))
        ui->chkTerminato->setChecked(true);
    else if (finished == QStringLiteral("No"))
        ui->chkTerminato->setChecked(false);
    ui->lblFile01->setText(TrimText(record.get(ProjectRecord::Attachment1Path)));
    ui->lblFile02->setText(TrimText(record.get(ProjectRecord::Attachment2Path)));
    ui->lblFile03->setText(TrimText(record.get(ProjectRecord::Attachment3Path)));
    ui->lblDesc01->setText(TrimText(record.get(ProjectRecord::Attachment1Description)));
    ui->lblDesc02->setText(TrimText(record.get(ProjectRecord::Attachment2Description)));
    ui->lblDesc03->setText(TrimText(record.get(ProjectRecord::Attachment3Description)));
    // The number becomes the position label, so the next Salva or browse step starts from this
    // record.
    ui->lblPosizione->setText(QString::number(number));
}

// Empties the six hidden attachment labels; used by a new sheet and by Duplica.
void TfrmReferti::clearAttachments()
{
    for (QLabel *label : {ui->lblFile01, ui->lblFile02, ui->lblFile03, ui->lblDesc01, ui->lblDesc02, ui->lblDesc03})
        label->clear();
}

// The path is stored as given and trimmed only when read through archivePath. The year appears
// only in the title, giving " Corvalume - Archivio progetti anno " followed by the year.
void TfrmReferti::setArchive(const QString &path, const QString &year)
{
    m_archivePath = path;
    ui->lblFile->setText(path);
    setWindowTitle(QStringLiteral(" Corvalume - Archivio progetti anno ") + year);
}

QString TfrmReferti::archivePath() const { return TrimText(m_archivePath); }

// Overwrites the manager and contact fields outright.
void TfrmReferti::setPersonInCharge(const QString &name, const QString &contact)
{
    ui->txtResponsabile->setText(name);
    ui->txtRecapito->setText(contact);
}

// Builds the values for the printed sheet from the controls at this moment, so unsaved edits are
// printed too.
QStringList TfrmReferti::sheetValues()
{
    // The sheet's order is not the record's: the notes come last.
    const QWidget *controls[ProjectSheet::FieldCount] = {
        ui->txtNome,      ui->txtCodice,    ui->txtAmbito,    ui->txtDescrizione, ui->txtDataInizio,
        ui->txtDataScade, ui->txtCostoPrev, ui->txtStato,     ui->txtResponsabile, ui->txtRecapito,
        ui->txtObiettivi, ui->txtQuestioni, ui->txtFasi,      ui->txtMembri,      ui->txtTotMembri,
        ui->txtMateriali, ui->txtTecniche,  ui->txtEspletate, ui->txtSvolgere,    ui->txtCosti,
        ui->txtEffettuati, ui->txtEffettuare, ui->txtTotCosti, ui->txtAnnotazioni,
    };
    QStringList values;
    for (const QWidget *control : controls) {
        // Line edits are found by qobject_cast; every other control is taken as a memo, and each
        // value is trimmed.
        if (const auto *edit = qobject_cast<const QLineEdit *>(control))
            values.append(TrimText(edit->text()));
        else
            values.append(TrimText(memoText(static_cast<const QPlainTextEdit *>(control))));
    }
    return values;
}

// ---- record operations -----------------------------------------------------------

void TfrmReferti::subNuovoRecord()
{
    // A new sheet gets "0,00" in both amounts, "0" as team size and empty text elsewhere.
    const QString zeroAmount = QStringLiteral("0,00");
    for (int i = 0; i < int(std::size(Table::Fields)); ++i) {
        switch (Table::Fields[i].field) {
        case ProjectRecord::PlannedCost:
        case ProjectRecord::TotalPaid:
            setFieldText(i, zeroAmount);
            break;
        case ProjectRecord::TeamSize:
            setFieldText(i, QStringLiteral("0"));
            break;
        default:
            setFieldText(i, QString());
        }
    }
    // Also clears attachments, the finished flag and the position label, so the next Salva does
    // not reuse a record number.
    clearAttachments();
    ui->chkTerminato->setChecked(false);
    showTab(Descrizione);
    ui->lblPosizione->clear();
    ui->txtNome->setFocus(Qt::OtherFocusReason);
}

void TfrmReferti::cmdNuovoClick() { subNuovoRecord(); }

void TfrmReferti::cmdSalvaClick()
{
    struct Mandatory
    {
        QLineEdit *field;
        const char *words;
        std::optional<Tab> tab;
    };
    // Checked in list order and only the first empty one is reported. Header fields need no tab,
    // since the header is always visible; the others bring their panel forward before taking
    // focus.
    const Mandatory mandatory[] = {
        {ui->txtNome, "il nome del progetto.", std::nullopt},
        {ui->txtCodice, "il codice identificativo del progetto.", std::nullopt},
        {ui->txtAmbito, "l'ambito del progetto.", std::nullopt},
        {ui->txtDataInizio, "la data di inizio del progetto.", Descrizione},
        {ui->txtDataScade, "la data di scadenza del progetto.", Descrizione},
        {ui->txtCostoPrev, "il costo totale preventivato del progetto.", Descrizione},
        {ui->txtTotCosti, "il totale degli importi versati alla data corrente.", Costi},
    };
    for (const Mandatory &m : mandatory) {
        if (!TrimText(m.field->text()).isEmpty())
            continue;
        platform::warning(this, QStringLiteral("Attenzione: per salvare la scheda è necessario indicare ") +
                                    QString::fromUtf8(m.words));
        if (m.tab)
            showTab(*m.tab);
        m.field->setFocus(Qt::OtherFocusReason);
        return;
    }

    // The record is filled inside the callback from the controls as they are when RecordBrowser
    // asks for its bytes.
    ProjectRecord record;
    const RecordBrowser::Saved saved =
        RecordBrowser::save(archivePath(), ProjectRecord::Size, ui->lblPosizione->text(), [&]() {
            fillRecord(record);
            return record.data();
        });
    // On failure the message is shown plainly and the position label stays as it was.
    if (!saved.ok) {
        platform::plain(this, saved.failure);
        return;
    }
    // The label takes the number RecordBrowser reports, so Duplica and browsing then work from the
    // saved record.
    ui->lblPosizione->setText(RecordBrowser::labelText(saved.number));
    platform::information(this, saved.notice);
}

void TfrmReferti::cmdDuplicaClick()
{
    // An empty position label means the sheet was never saved, so there is nothing to duplicate.
    if (TrimText(ui->lblPosizione->text()).isEmpty()) {
        platform::warning(this, QStringLiteral("Attenzione: la duplicazione di una scheda può avvenire soltanto "
                                               "dopo che questa è stata inserita in archivio."));
        return;
    }
    // The copy keeps every field but the attachments, and becomes a new
    // record: it reaches the archive with the next Salva, so nothing here
    // can fail on the archive.
    clearAttachments();
    // Clearing the position is what turns the copy into a new record on the next Salva.
    ui->lblPosizione->clear();
    showTab(Descrizione);
    ui->txtNome->setFocus(Qt::OtherFocusReason);
    platform::information(this, QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda "
                                               "corrente.\n\r\n\rAl termine premere Salva per inserire la "
                                               "scheda in archivio."));
}

void TfrmReferti::browse(RecordBrowser::Step step)
{
    ProjectRecord record;
    // record.data() is the buffer RecordBrowser reads into; the step and the current label decide
    // which record that is.
    const RecordBrowser::Decision d = RecordBrowser::browse(archivePath(), ProjectRecord::Size, step, ui->lblPosizione->text(),
                                             RecordBrowser::LabelRule::NotANumberIsZero, record.data());
    // kit::showBrowseStep applies the decision, and its callback loads the filled record and its
    // number into the controls.
    kit::showBrowseStep(this, ui->lblPosizione, d, [&](qint64 n) { LoadProjectIntoEditor(record, n); });
}

void TfrmReferti::cmdPrimoClick() { browse(RecordBrowser::Step::First); }

void TfrmReferti::cmdIndietroClick() { browse(RecordBrowser::Step::Back); }

void TfrmReferti::cmdAvantiClick() { browse(RecordBrowser::Step::Next); }

void TfrmReferti::cmdUltimoClick() { browse(RecordBrowser::Step::Last); }

// ---- dialogs -----------------------------------------------------------------------

void TfrmReferti::openCalendar(const QString &callerTag)
{
    // The tag names the field the chosen date lands in.
    platform::runModal<TfrmCalendario>(
        this, [&](TfrmCalendario &calendar) { calendar.setCallerTag(callerTag); },
        [&](TfrmCalendario &calendar, int result) {
            // Cancelling the calendar leaves the field untouched.
            if (result != QDialog::Accepted)
                return;
            // Any tag other than the start-date tag fills the due date.
            QLineEdit *field = callerTag == CallerTag::RefertiDataInizio ? ui->txtDataInizio : ui->txtDataScade;
            field->setText(DateToText(calendar.chosenDate()));
        });
}

void TfrmReferti::cmdFileClick()
{
    // "Applica e chiudi" gives the six texts back for the hidden labels;
    // they reach the archive with the next Salva.
    QLabel *const labels[6] = {ui->lblFile01, ui->lblDesc01, ui->lblFile02, ui->lblDesc02, ui->lblFile03, ui->lblDesc03};
    // The six current texts go to the dialog in the interleaved order path, description, path,
    // description, path, description.
    Attachments shown;
    for (int i = 0; i < 6; ++i)
        shown[i] = labels[i]->text();
    // Without an applied choice the labels keep their texts.
    if (const std::optional<Attachments> chosen = TfrmAllegaCartella::edit(this, CallerTag::Referti, shown)) {
        for (int i = 0; i < 6; ++i)
            labels[i]->setText((*chosen)[i]);
    }
}

// The help window is owned by this editor.
void TfrmReferti::cmdGuidaClick() { ShowProjectArchiveHelp(this); }

// The search and the overdue list read this editor's archive and give their
// choice back to it.
void TfrmReferti::cmdTrovaClick()
{
    // The connection is made before the dialog runs, so a project chosen in the search loads
    // straight into this editor.
    platform::runModal<TfrmTrovaProgetti>(this, [this](TfrmTrovaProgetti &search) {
        search.setCallerTag(CallerTag::Referti);
        search.setArchive(archivePath());
        connect(&search, &TfrmTrovaProgetti::projectChosen, this, &TfrmReferti::LoadProjectIntoEditor);
    });
}

void TfrmReferti::cmdScadutiClick()
{
    // The overdue list gets the same archive, and its choice loads here through the same slot as
    // the search.
    platform::runModal<TfrmProgettiScaduti>(this, [this](TfrmProgettiScaduti &list) {
        list.setArchive(archivePath());
        connect(&list, &TfrmProgettiScaduti::projectChosen, this, &TfrmReferti::LoadProjectIntoEditor);
    });
}

void TfrmReferti::impResponsabileClick() { emit personInChargeWanted(); }

// The print dialog gets the caller tag and the trimmed values of the sheet on screen.
void TfrmReferti::cmdStampaClick()
{
    platform::runModal<TfrmCreaRTF>(this, [this](TfrmCreaRTF &sheet) {
        sheet.setCallerTag(CallerTag::Referti);
        sheet.setSheetValues(sheetValues());
    });
}

void TfrmReferti::cmdEsportaClick()
{
    // The exporter gets only the archive path, not the fields on screen.
    platform::runModal<TfrmExpReferti>(this, [this](TfrmExpReferti &exporter) { exporter.setArchive(archivePath()); });
}
