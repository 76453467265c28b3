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
constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Centre = Qt::AlignCenter;
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

// The table names the private controls, so it lives in a class of the editor's own.
struct TfrmReferti::Table
{
    // One input of the editor: its record field, its caption and where both go.
    // Edits have `edit` set and a typing limit; memos have `memo` set, no limit.
    struct FieldDef
    {
        ProjectRecord::Field field;
        const char *name;
        const char *caption;
        Place place;
        QRect geometry;
        QLineEdit *TfrmReferti::*edit;
        QPlainTextEdit *TfrmReferti::*memo;
        int typingLimit;
        Keys keys;
        Qt::Alignment alignment;
        bool captionBeside;  // caption to the left instead of above
    };

    // In tab order: the header, the notes, then each panel from top to bottom.
    static inline const FieldDef Fields[] = {
        {R::Name, "txtNome", "Nome progetto:", Place::Header, {84, 34, 440, 24}, &F::txtNome, nullptr, 120, Keys::Plain, Left, false},
        {R::Code, "txtCodice", "Codice identificativo:", Place::Header, {540, 34, 200, 24}, &F::txtCodice, nullptr, 30, Keys::Plain, Left, false},
        {R::Scope, "txtAmbito", "Ambito:", Place::Header, {756, 34, 219, 24}, &F::txtAmbito, nullptr, 50, Keys::Plain, Left, false},
        {R::Notes, "txtAnnotazioni", "Annotazioni:", Place::Left, {10, 228, 210, 252}, nullptr, &F::txtAnnotazioni, 0, Keys::Plain, Left, false},

        {R::Summary, "txtDescrizione", "Descrizione sintetica:", Place::Descrizione, {14, 30, 713, 24}, &F::txtDescrizione, nullptr, 250, Keys::Plain, Left, false},
        {R::StartDate, "txtDataInizio", "Data inizio:", Place::Descrizione, {14, 82, 120, 24}, &F::txtDataInizio, nullptr, 10, Keys::Date, Centre, false},
        {R::DueDate, "txtDataScade", "Data scadenza:", Place::Descrizione, {150, 82, 120, 24}, &F::txtDataScade, nullptr, 10, Keys::Date, Centre, false},
        {R::PlannedCost, "txtCostoPrev", "Costo preventivato:", Place::Descrizione, {286, 82, 150, 24}, &F::txtCostoPrev, nullptr, 12, Keys::Money, Right, false},
        {R::Progress, "txtStato", "Stato avanzamento:", Place::Descrizione, {452, 82, 275, 24}, &F::txtStato, nullptr, 50, Keys::Plain, Left, false},
        {R::Manager, "txtResponsabile", "Responsabile:", Place::Descrizione, {14, 134, 318, 24}, &F::txtResponsabile, nullptr, 50, Keys::Plain, Left, false},
        {R::ManagerContact, "txtRecapito", "Recapito preferenziale:", Place::Descrizione, {382, 134, 345, 24}, &F::txtRecapito, nullptr, 50, Keys::Plain, Left, false},
        {R::Goals, "txtObiettivi", "Obiettivi finali:", Place::Descrizione, {14, 186, 713, 24}, &F::txtObiettivi, nullptr, 250, Keys::Plain, Left, false},
        {R::OpenIssues, "txtQuestioni", "Questioni in sospeso:", Place::Descrizione, {14, 238, 713, 24}, &F::txtQuestioni, nullptr, 250, Keys::Plain, Left, false},
        {R::Phases, "txtFasi", "Fasi previste:", Place::Descrizione, {14, 290, 713, 146}, nullptr, &F::txtFasi, 0, Keys::Plain, Left, false},

        {R::TeamMembers, "txtMembri", "Membri del team e compiti assegnati:", Place::Partecipanti, {14, 30, 713, 390}, nullptr, &F::txtMembri, 0, Keys::Plain, Left, false},
        {R::TeamSize, "txtTotMembri", "Totale partecipanti:", Place::Partecipanti, {637, 440, 90, 24}, &F::txtTotMembri, nullptr, 4, Keys::Count, Centre, true},

        {R::Materials, "txtMateriali", "Materiali e strumenti:", Place::Materiali, {14, 30, 713, 196}, nullptr, &F::txtMateriali, 0, Keys::Plain, Left, false},
        {R::Techniques, "txtTecniche", "Tecniche di lavoro:", Place::Materiali, {14, 266, 713, 196}, nullptr, &F::txtTecniche, 0, Keys::Plain, Left, false},

        {R::DoneActivities, "txtEspletate", "Attività espletate:", Place::Registro, {14, 30, 713, 196}, nullptr, &F::txtEspletate, 0, Keys::Plain, Left, false},
        {R::PendingActivities, "txtSvolgere", "Attività da svolgere:", Place::Registro, {14, 266, 713, 196}, nullptr, &F::txtSvolgere, 0, Keys::Plain, Left, false},

        {R::PlannedCostItems, "txtCosti", "Elenco costi preventivati:", Place::Costi, {14, 30, 713, 112}, nullptr, &F::txtCosti, 0, Keys::Plain, Left, false},
        {R::PaymentsMade, "txtEffettuati", "Pagamenti effettuati:", Place::Costi, {14, 172, 713, 112}, nullptr, &F::txtEffettuati, 0, Keys::Plain, Left, false},
        {R::PaymentsDue, "txtEffettuare", "Pagamenti da effettuare:", Place::Costi, {14, 314, 713, 112}, nullptr, &F::txtEffettuare, 0, Keys::Plain, Left, false},
        // The stored field holds 12 characters, but only 10 can be typed here.
        {R::TotalPaid, "txtTotCosti", "TOTALE IMPORTI VERSATI ALLA DATA ATTUALE:", Place::Costi, {577, 444, 150, 24}, &F::txtTotCosti, nullptr, 10, Keys::Money, Right, true},
    };
};

namespace {

QLabel *hiddenLabel(QWidget *parent, const QString &name)
{
    auto *label = kit::named(new QLabel(parent), name);
    label->hide();
    return label;
}

const QString ReadyText = QStringLiteral("Pronto per archiviare una nuova scheda...");

} // namespace

using projectlook::verdana;

TfrmReferti::TfrmReferti(QWidget *parent) : kit::LazyWindow(parent)
{
    m_container = projectlook::setupMainWindow(this, QStringLiteral("frmReferti"));
    kit::buildContents(this, [this]() { buildControls(); });
}

void TfrmReferti::buildControls()
{
    m_backgrounds << this << m_container;

    buildStatusBar(m_container);
    buildToolBar(m_container);
    buildHeader(m_container);
    buildTabs(m_container);
    buildFields();
    attachHints();

    showTab(Descrizione);
}

void TfrmReferti::buildToolBar(QWidget *container)
{
    struct Tool
    {
        QAbstractButton *TfrmReferti::*member;
        const char *name;
        const char *picture;
        QRect geometry;
        void (TfrmReferti::*handler)();
    };
    const Tool tools[] = {
        {&F::cmdNuovo, "cmdNuovo", "progetti_nuovo", {14, 14, 48, 48}, &F::cmdNuovoClick},
        {&F::cmdDuplica, "cmdDuplica", "progetti_duplica", {66, 14, 48, 48}, &F::cmdDuplicaClick},
        {&F::cmdSalva, "cmdSalva", "progetti_salva", {118, 14, 48, 48}, &F::cmdSalvaClick},
        {&F::cmdTrova, "cmdTrova", "progetti_trova", {170, 14, 48, 48}, &F::cmdTrovaClick},
        {&F::cmdFile, "cmdFile", "progetti_allega", {242, 14, 104, 48}, &F::cmdFileClick},
        {&F::cmdStampa, "cmdStampa", "progetti_stampa", {370, 14, 104, 48}, &F::cmdStampaClick},
        {&F::cmdPrimo, "cmdPrimo", "progetti_primo", {500, 20, 36, 36}, &F::cmdPrimoClick},
        {&F::cmdIndietro, "cmdIndietro", "progetti_indietro", {540, 20, 36, 36}, &F::cmdIndietroClick},
        {&F::cmdAvanti, "cmdAvanti", "progetti_avanti", {644, 20, 36, 36}, &F::cmdAvantiClick},
        {&F::cmdUltimo, "cmdUltimo", "progetti_ultimo", {684, 20, 36, 36}, &F::cmdUltimoClick},
        {&F::cmdEsporta, "cmdEsporta", "progetti_esporta", {748, 14, 48, 48}, &F::cmdEsportaClick},
        {&F::cmdScaduti, "cmdScaduti", "progetti_scaduti", {800, 14, 48, 48}, &F::cmdScadutiClick},
        {&F::cmdGuida, "cmdGuida", "progetti_guida", {878, 14, 48, 48}, &F::cmdGuidaClick},
        {&F::cmdEsci, "cmdEsci", "progetti_esci", {932, 14, 48, 48}, &F::cmdEsciClick},
    };
    const QRect boxes[] = {{6, 6, 220, 64},   {234, 6, 120, 64}, {362, 6, 120, 64},
                           {490, 6, 240, 64}, {738, 6, 118, 64}, {864, 6, 125, 64}};
    int boxNumber = 0;
    for (const QRect &r : boxes)
        m_backgrounds << projectlook::addBox(container, QStringLiteral("shpStrumenti%1").arg(++boxNumber), r);

    for (const Tool &t : tools) {
        QAbstractButton *button = kit::addPictureButton(
            container, QLatin1String(t.name), QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(t.picture)),
            t.geometry);
        this->*t.member = button;
        connect(button, &QAbstractButton::clicked, this, t.handler);
    }

    lblPosizione = kit::named(new QLabel(container), QStringLiteral("lblPosizione"));
    lblPosizione->setGeometry(578, 20, 64, 36);
    lblPosizione->setAlignment(Qt::AlignCenter);
    lblPosizione->setFont(verdana(16, true));
    lblPosizione->setStyleSheet(QStringLiteral("color: #173f70;"));

    lblFile01 = hiddenLabel(container, QStringLiteral("lblFile01"));
    lblFile02 = hiddenLabel(container, QStringLiteral("lblFile02"));
    lblFile03 = hiddenLabel(container, QStringLiteral("lblFile03"));
    lblDesc01 = hiddenLabel(container, QStringLiteral("lblDesc01"));
    lblDesc02 = hiddenLabel(container, QStringLiteral("lblDesc02"));
    lblDesc03 = hiddenLabel(container, QStringLiteral("lblDesc03"));
}

void TfrmReferti::buildHeader(QWidget *container)
{
    QFrame *band = projectlook::addBox(container, QStringLiteral("shpTestata"), QRect(6, 76, 983, 70), QStringLiteral("white"));
    m_backgrounds << band;
    m_places[int(Place::Header)] = band;
    kit::addPicture(band, QStringLiteral("imgProgetto"), QStringLiteral(":/pictures/progetti_logo.svg"),
                    QRect(14, 8, 54, 54));
}

void TfrmReferti::buildTabs(QWidget *container)
{
    struct TabDef
    {
        QAbstractButton *TfrmReferti::*open;
        QLabel *TfrmReferti::*shown;
        QWidget *TfrmReferti::*panel;
        const char *name;
        void (TfrmReferti::*handler)();
    };
    const TabDef tabs[TabCount] = {
        {&F::btnDescrizione_A, &F::btnDescrizione_B, &F::panDescrizione, "Descrizione", &F::btnDescrizione_AClick},
        {&F::btnPartecipanti_A, &F::btnPartecipanti_B, &F::panPartecipanti, "Partecipanti", &F::btnPartecipanti_AClick},
        {&F::btnMateriali_A, &F::btnMateriali_B, &F::panMateriali, "Materiali", &F::btnMateriali_AClick},
        {&F::btnRegistro_A, &F::btnRegistro_B, &F::panRegistro, "Registro", &F::btnRegistro_AClick},
        {&F::btnCosti_A, &F::btnCosti_B, &F::panCosti, "Costi", &F::btnCosti_AClick},
    };

    QFrame *left = projectlook::addBox(container, QStringLiteral("shpSinistra"), QRect(6, 154, 230, 490), QStringLiteral("#eef3f9"));
    m_backgrounds << left;
    m_places[int(Place::Left)] = left;

    for (int i = 0; i < TabCount; ++i) {
        const TabDef &t = tabs[i];
        const QString name = QLatin1String(t.name);
        const QString picture = QStringLiteral(":/pictures/progetti_tab_%1_%2.svg").arg(name.toLower());
        const QRect geometry(6, 6 + i * 40, 218, 34);
        this->*t.open = kit::addPictureButton(left, QStringLiteral("btn%1_A").arg(name), picture.arg(QStringLiteral("a")),
                                              geometry);
        this->*t.shown = kit::addPicture(left, QStringLiteral("btn%1_B").arg(name), picture.arg(QStringLiteral("b")),
                                         geometry);
        connect(this->*t.open, &QAbstractButton::clicked, this, t.handler);

        QFrame *panel = projectlook::addBox(container, QStringLiteral("pan%1").arg(name), QRect(246, 154, 743, 490),
                            QStringLiteral("white"));
        this->*t.panel = panel;
        m_backgrounds << panel;
        m_places[int(Place::Descrizione) + i] = panel;
        m_tabs[i] = {this->*t.open, this->*t.shown, panel, nullptr};
    }
}

void TfrmReferti::buildFields()
{
    const kit::FieldLook look{verdana(11, true), verdana(12, true),
                              QStringLiteral("color: #173f70; background: transparent;"), false};
    QWidget *previous = nullptr;
    for (const Table::FieldDef &def : Table::Fields) {
        QWidget *parent = m_places[int(def.place)];
        const QRect &g = def.geometry;
        const kit::FieldRow row{QLatin1String(def.name), QString::fromUtf8(def.caption), g,
                                def.captionBeside ? QRect(14, g.y(), g.x() - 24, g.height())
                                                  : QRect(g.x(), g.y() - 21, g.width(), 17),
                                def.typingLimit};
        QWidget *input = nullptr;
        if (def.edit) {
            auto *edit = kit::addFieldInput<QLineEdit>(parent, row, look);
            edit->setAlignment(def.alignment);
            edit->setReadOnly(def.keys == Keys::Date);
            this->*def.edit = edit;
            input = edit;
        } else {
            auto *memo = kit::addFieldInput<QPlainTextEdit>(parent, row, look);
            memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            // Return makes a new line; Tab still leaves the memo.
            memo->setTabChangesFocus(true);
            this->*def.memo = memo;
            input = memo;
        }
        QLabel *caption = kit::addFieldCaption(parent, row, look);
        if (def.captionBeside)
            caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

        std::function<void()> onExit;
        auto *edit = qobject_cast<QLineEdit *>(input);
        switch (def.keys) {
        case Keys::Plain:
            break;
        case Keys::Date: {
            const QString tag = def.field == ProjectRecord::StartDate ? CallerTag::RefertiDataInizio
                                                                       : CallerTag::RefertiDataScade;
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
                    openCalendar(tag);
                    return true;
                }
            });
            break;
        }
        case Keys::Money:
            // Return is swallowed too: this window has no Return chain.
            kit::installKeyFilter(edit, kit::KeyFilter::Money);
            onExit = [edit]() { edit->setText(NormaliseMoneyText(edit->text())); };
            break;
        case Keys::Count:
            kit::installKeyFilter(edit, kit::KeyFilter::Digits);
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
        if (def.field == ProjectRecord::Phases) {
            chkTerminato = kit::named(new QCheckBox(QStringLiteral("Progetto terminato"), parent),
                                      QStringLiteral("chkTerminato"));
            chkTerminato->setFont(verdana(12, true));
            chkTerminato->setStyleSheet(QStringLiteral("color: #173f70;"));
            chkTerminato->setGeometry(14, 448, 260, 26);
            setTabOrder(previous, chkTerminato);
            previous = chkTerminato;
        }
        if (def.field == ProjectRecord::Manager) {
            impResponsabile = kit::addPictureButton(parent, QStringLiteral("impResponsabile"),
                                                    QStringLiteral(":/pictures/progetti_importa.svg"),
                                                    QRect(340, 132, 28, 28));
            connect(impResponsabile, &QAbstractButton::clicked, this, &TfrmReferti::impResponsabileClick);
        }
    }
    m_tabs[Descrizione].firstField = txtDescrizione;
    m_tabs[Partecipanti].firstField = txtMembri;
    m_tabs[Materiali].firstField = txtMateriali;
    m_tabs[Registro].firstField = txtEspletate;
    m_tabs[Costi].firstField = txtCosti;
}

void TfrmReferti::buildStatusBar(QWidget *container)
{
    QFrame *bar = projectlook::addBox(container, QStringLiteral("shpStato"), QRect(6, 652, 983, 34), QStringLiteral("#1f4e8c"),
                      QStringLiteral("#173f70"));
    m_backgrounds << bar;
    panInfo = kit::addStatusLine(bar, ReadyText, QRect(14, 7, 940, 20));
    lblFile = hiddenLabel(bar, QStringLiteral("lblFile"));
}

void TfrmReferti::attachHints()
{
    const std::pair<QWidget *, const char *> hints[] = {
        {cmdNuovo, "Predisponi la schermata per l'inserimento di una nuova scheda."},
        {cmdDuplica, "Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti."},
        {cmdSalva, "Salva la scheda corrente in archivio."},
        {cmdTrova, "Trova una scheda in archivio."},
        {cmdFile, "Allega file alla scheda corrente."},
        {cmdStampa, "Stampa la scheda riepilogativa del progetto corrente."},
        {cmdPrimo, "Visualizza la prima scheda in archivio."},
        {cmdIndietro, "Visualizza la scheda precedente in archivio."},
        {cmdAvanti, "Visualizza la scheda successiva in archivio."},
        {cmdUltimo, "Visualizza l'ultima scheda in archivio."},
        {cmdEsporta, "Esporta le schede in archivio in un file di Microsoft Excel."},
        {cmdScaduti, "Visualizza il riepilogo dei progetti non ultimati alla data di scadenza."},
        {cmdGuida, "Visualizza la guida in linea."},
        {cmdEsci, "Esci da questa schermata di lavoro."},
        {impResponsabile, "Importa i dati dall'archivio anagrafico dei lavoratori."},
        {txtDataInizio, "Premi un tasto qualsiasi per importare una data dal calendario."},
        {txtDataScade, "Premi un tasto qualsiasi per importare una data dal calendario."},
    };
    for (const auto &[control, hint] : hints)
        kit::setHint(control, panInfo, QString::fromUtf8(hint));
    for (QWidget *background : m_backgrounds)
        kit::clearsHint(background, panInfo);
}

// ---- tabs ------------------------------------------------------------------

void TfrmReferti::showTab(Tab tab)
{
    for (int i = 0; i < TabCount; ++i) {
        m_tabs[i].open->setVisible(i != tab);
        m_tabs[i].shown->setVisible(i == tab);
        m_tabs[i].panel->setVisible(i == tab);
    }
}

void TfrmReferti::openTab(Tab tab)
{
    showTab(tab);
    m_tabs[tab].firstField->setFocus(Qt::OtherFocusReason);
}

void TfrmReferti::btnDescrizione_AClick() { openTab(Descrizione); }
void TfrmReferti::btnPartecipanti_AClick() { openTab(Partecipanti); }
void TfrmReferti::btnMateriali_AClick() { openTab(Materiali); }
void TfrmReferti::btnRegistro_AClick() { openTab(Registro); }
void TfrmReferti::btnCosti_AClick() { openTab(Costi); }

// ---- window events -----------------------------------------------------------

void TfrmReferti::showEvent(QShowEvent *event)
{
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
    if (!kit::closedWhileHidden(this))
        emit startScreenWanted();
}

void TfrmReferti::cmdEsciClick() { close(); }

// ---- field texts ---------------------------------------------------------------

// toPlainText() would also turn non-breaking spaces into plain ones,
// changing a stored text on every save.
QString memoText(const QPlainTextEdit *memo)
{
    QString text = memo->document()->toRawText();
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    return text;
}

QString TfrmReferti::fieldText(int index) const
{
    const Table::FieldDef &def = Table::Fields[index];
    return def.edit ? (this->*def.edit)->text() : memoText(this->*def.memo);
}

void TfrmReferti::setFieldText(int index, const QString &text)
{
    const Table::FieldDef &def = Table::Fields[index];
    if (def.edit) {
        // A long value shows from its beginning, not from where setText
        // leaves the caret (its end).
        (this->*def.edit)->setText(text);
        (this->*def.edit)->setCursorPosition(0);
    } else
        (this->*def.memo)->setPlainText(text);
}

void TfrmReferti::fillRecord(ProjectRecord &record) const
{
    for (int i = 0; i < int(std::size(Table::Fields)); ++i)
        record.set(Table::Fields[i].field, fieldText(i));
    record.setFinished(chkTerminato->isChecked());
    record.set(ProjectRecord::Attachment1Path, lblFile01->text());
    record.set(ProjectRecord::Attachment2Path, lblFile02->text());
    record.set(ProjectRecord::Attachment3Path, lblFile03->text());
    record.set(ProjectRecord::Attachment1Description, lblDesc01->text());
    record.set(ProjectRecord::Attachment2Description, lblDesc02->text());
    record.set(ProjectRecord::Attachment3Description, lblDesc03->text());
}

void TfrmReferti::LoadProjectIntoEditor(const ProjectRecord &record, qint64 number)
{
    kit::ensureContents(this);
    // Texts as stored, untrimmed; no leave handler runs, so amounts show
    // exactly as they were saved.
    for (int i = 0; i < int(std::size(Table::Fields)); ++i)
        setFieldText(i, record.get(Table::Fields[i].field));
    const QString finished = TrimText(record.finishedText());
    if (finished == QStringLiteral("Sì"))
        chkTerminato->setChecked(true);
    else if (finished == QStringLiteral("No"))
        chkTerminato->setChecked(false);
    lblFile01->setText(TrimText(record.get(ProjectRecord::Attachment1Path)));
    lblFile02->setText(TrimText(record.get(ProjectRecord::Attachment2Path)));
    lblFile03->setText(TrimText(record.get(ProjectRecord::Attachment3Path)));
    lblDesc01->setText(TrimText(record.get(ProjectRecord::Attachment1Description)));
    lblDesc02->setText(TrimText(record.get(ProjectRecord::Attachment2Description)));
    lblDesc03->setText(TrimText(record.get(ProjectRecord::Attachment3Description)));
    lblPosizione->setText(QString::number(number));
}

void TfrmReferti::clearAttachments()
{
    for (QLabel *label : {lblFile01, lblFile02, lblFile03, lblDesc01, lblDesc02, lblDesc03})
        label->clear();
}

void TfrmReferti::setArchive(const QString &path, const QString &year)
{
    kit::ensureContents(this);
    m_archivePath = path;
    lblFile->setText(path);
    setWindowTitle(QStringLiteral(" Corvalume - Archivio progetti anno ") + year);
}

QString TfrmReferti::archivePath() const { return TrimText(m_archivePath); }

void TfrmReferti::setPersonInCharge(const QString &name, const QString &contact)
{
    kit::ensureContents(this);
    txtResponsabile->setText(name);
    txtRecapito->setText(contact);
}

QStringList TfrmReferti::sheetValues()
{
    kit::ensureContents(this);
    // The sheet's order is not the record's: the notes come last.
    const QWidget *controls[ProjectSheet::FieldCount] = {
        txtNome,      txtCodice,    txtAmbito,    txtDescrizione, txtDataInizio,
        txtDataScade, txtCostoPrev, txtStato,     txtResponsabile, txtRecapito,
        txtObiettivi, txtQuestioni, txtFasi,      txtMembri,      txtTotMembri,
        txtMateriali, txtTecniche,  txtEspletate, txtSvolgere,    txtCosti,
        txtEffettuati, txtEffettuare, txtTotCosti, txtAnnotazioni,
    };
    QStringList values;
    for (const QWidget *control : controls) {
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
    kit::ensureContents(this);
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
    clearAttachments();
    chkTerminato->setChecked(false);
    showTab(Descrizione);
    lblPosizione->clear();
    txtNome->setFocus(Qt::OtherFocusReason);
}

void TfrmReferti::cmdNuovoClick()
{
    try {
        subNuovoRecord();
    } catch (...) {
        // Preparing an empty record touches no file; nothing worth a message.
    }
}

void TfrmReferti::cmdSalvaClick()
{
    struct Mandatory
    {
        QLineEdit *field;
        const char *words;
        std::optional<Tab> tab;
    };
    const Mandatory mandatory[] = {
        {txtNome, "il nome del progetto.", std::nullopt},
        {txtCodice, "il codice identificativo del progetto.", std::nullopt},
        {txtAmbito, "l'ambito del progetto.", std::nullopt},
        {txtDataInizio, "la data di inizio del progetto.", Descrizione},
        {txtDataScade, "la data di scadenza del progetto.", Descrizione},
        {txtCostoPrev, "il costo totale preventivato del progetto.", Descrizione},
        {txtTotCosti, "il totale degli importi versati alla data corrente.", Costi},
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

    ProjectRecord record;
    const RecordBrowser::Saved saved =
        RecordBrowser::save(archivePath(), ProjectRecord::Size, lblPosizione->text(), [&]() {
            fillRecord(record);
            return record.data();
        });
    if (!saved.ok) {
        platform::plain(this, ArchiveAccessMessage());
        return;
    }
    lblPosizione->setText(RecordBrowser::labelText(saved.number));
    platform::information(this, saved.notice);
}

void TfrmReferti::cmdDuplicaClick()
{
    try {
        if (TrimText(lblPosizione->text()).isEmpty()) {
            platform::warning(this, QStringLiteral("Attenzione: la duplicazione di una scheda può avvenire soltanto "
                                                   "dopo che questa è stata inserita in archivio."));
            return;
        }
        // The copy keeps every field but the attachments, and becomes a new
        // record: it reaches the archive with the next Salva.
        clearAttachments();
        lblPosizione->clear();
        showTab(Descrizione);
        txtNome->setFocus(Qt::OtherFocusReason);
        platform::information(this, QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda "
                                                   "corrente.\n\r\n\rAl termine premere Salva per inserire la "
                                                   "scheda in archivio."));
    } catch (...) {
        platform::error(this, ArchiveAccessMessage());
    }
}

void TfrmReferti::browse(RecordBrowser::Step step)
{
    ProjectRecord record;
    const RecordBrowser::Decision d = RecordBrowser::browse(archivePath(), ProjectRecord::Size, step, lblPosizione->text(),
                                             RecordBrowser::LabelRule::NotANumberIsZero, record.data());
    kit::showBrowseStep(this, lblPosizione, d, [&](qint64 n) { LoadProjectIntoEditor(record, n); });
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
            if (result != QDialog::Accepted)
                return;
            QLineEdit *field = callerTag == CallerTag::RefertiDataInizio ? txtDataInizio : txtDataScade;
            field->setText(DateToText(calendar.chosenDate()));
        });
}

void TfrmReferti::cmdFileClick()
{
    // "Applica e chiudi" gives the six texts back for the hidden labels;
    // they reach the archive with the next Salva.
    QLabel *const labels[6] = {lblFile01, lblDesc01, lblFile02, lblDesc02, lblFile03, lblDesc03};
    Attachments shown;
    for (int i = 0; i < 6; ++i)
        shown[i] = labels[i]->text();
    if (const std::optional<Attachments> chosen = TfrmAllegaCartella::edit(this, CallerTag::Referti, shown)) {
        for (int i = 0; i < 6; ++i)
            labels[i]->setText((*chosen)[i]);
    }
}

void TfrmReferti::cmdGuidaClick() { ShowProjectArchiveHelp(this); }

// The search and the overdue list read this editor's archive and give their
// choice back to it.
void TfrmReferti::cmdTrovaClick()
{
    platform::runModal<TfrmTrovaProgetti>(this, [this](TfrmTrovaProgetti &search) {
        search.setCallerTag(CallerTag::Referti);
        search.setArchive(archivePath());
        connect(&search, &TfrmTrovaProgetti::projectChosen, this, &TfrmReferti::LoadProjectIntoEditor);
    });
}

void TfrmReferti::cmdScadutiClick()
{
    platform::runModal<TfrmProgettiScaduti>(this, [this](TfrmProgettiScaduti &list) {
        list.setArchive(archivePath());
        connect(&list, &TfrmProgettiScaduti::projectChosen, this, &TfrmReferti::LoadProjectIntoEditor);
    });
}

void TfrmReferti::impResponsabileClick() { emit personInChargeWanted(); }

void TfrmReferti::cmdStampaClick()
{
    platform::runModal<TfrmCreaRTF>(this, [this](TfrmCreaRTF &sheet) {
        sheet.setCallerTag(CallerTag::Referti);
        sheet.setSheetValues(sheetValues());
    });
}

void TfrmReferti::cmdEsportaClick()
{
    platform::runModal<TfrmExpReferti>(this, [this](TfrmExpReferti &exporter) { exporter.setArchive(archivePath()); });
}
