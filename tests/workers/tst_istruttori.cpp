// The worker editor driven through its real window: typing along the Return
// chain, saving into Dipendenti.pro (checked byte by byte against the record
// layout), the save checks, browsing, and the buttons that lead elsewhere.

#include "workers/Istruttori.h"

#include "common/CodePage.h"
#include "common/ProgramFolder.h"
#include "shell/AllegaCartella.h"
#include "shell/Avvio.h"
#include "shell/Guida.h"
#include "app/Startup.h"
#include "common/RecordFile.h"
#include "support/Controls.h"
#include "support/Fakes.h"
#include "support/Faults.h"
#include "support/RefusedFiles.h"
#include "workers/Carta.h"
#include "workers/CodFisc.h"
#include "workers/Iban.h"
#include "workers/PartitaIVA.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using platform::MessageKind;

namespace {

// Every stored worker takes exactly this many bytes, laid end to end, so record n starts at (n -
// 1) * 4043; the last slot ends here: 3792 + 1 length byte + 250 = 4043.
constexpr int RecordSize = 4043;

// Where each value lives in a stored worker: the length byte at `offset`,
// then room for `size` bytes of text.
struct Slot
{
    // Byte position of the length byte, counted from the start of the record; the text itself
    // begins one byte later.
    int offset;
    // Room for text after the length byte; each slot begins right after the previous one ends,
    // e.g. {0, 50} is followed by 0 + 1 + 50 = 51.
    int size;
};

// The 51 fields in file order, as the record layout gives them.
const Slot Layout[51] = {
    {0, 50},    {51, 50},   {102, 16},  {119, 1},   {121, 10},  {132, 50},  {183, 2},
    {186, 11},  {198, 50},  {249, 5},   {255, 50},  {306, 2},   {309, 50},  {360, 250},
    {611, 50},  {662, 50},  {713, 50},  {764, 50},  {815, 50},  {866, 50},  {917, 250},
    {1168, 50}, {1219, 27}, {1247, 50}, {1298, 50}, {1349, 50}, {1400, 10}, {1411, 250},
    {1662, 120}, {1783, 250}, {2034, 50}, {2085, 50}, {2136, 50}, {2187, 10}, {2198, 10},
    {2209, 30}, {2240, 50}, {2291, 50}, {2342, 50}, {2393, 10}, {2404, 10}, {2415, 3},
    {2419, 15}, {2435, 50}, {2486, 50}, {2537, 250}, {2788, 250}, {3039, 250}, {3290, 250},
    {3541, 250}, {3792, 250},
};
// Indices into Layout for the fields the tests pick out by name; the first 45 indices also match
// Fields and Chain. ContractStart + 1 is the contract end date. Indices 45 to 50 are the six
// values held in labels, following RecordControls: three paths (45–47), then three descriptions
// (48–50).
enum { Surname = 0, GivenName = 1, BirthProvince = 6, Address = 8, HomeProvince = 11,
       ContractStart = 39, TotalPay = 42, InstalmentAmount = 44, Attachment1Path = 45,
       Attachment1Description = 48 };

// The 45 input fields in tab order, which is also the Return chain and the
// record order: caption above the field, characters the user can type, a key
// the field accepts, caption in red.
struct FieldSpec
{
    // Object name of the control, looked up with findChild.
    const char *name;
    // Expected caption text, compared as UTF-8.
    const char *caption;
    // Most characters the field accepts; fieldTable types limit + 1 and expects exactly limit to
    // remain.
    int limit;
    // Character typed to fill the field: '1' for the fields that take only digits, 'A' for the
    // rest, since an upper-case letter also survives the fields that upper-case what is typed.
    char key;
    // Whether the caption's foreground colour is expected to be red.
    bool red;
};
// Entry i describes the control of record field i, and each limit equals Layout[i].size except
// txtRata's (15 against 50); txtTotale's 15 matches its 15-byte slot, which is why a normalised
// pay gets cut on save.
const FieldSpec Fields[45] = {
    {"txtCognome", "Cognome:", 50, 'A', false},
    {"txtNome", "Nome:", 50, 'A', false},
    {"txtCodFisc", "Codice fiscale:", 16, 'A', false},
    {"txtSesso", "Sesso:", 1, 'A', false},
    {"txtDataNasc", "Data di nascita:", 10, 'A', false},
    {"txtComuneNasc", "Comune di nascita:", 50, 'A', false},
    {"txtProvNasc", "Prov.", 2, 'A', false},
    {"txtIva", "Partita IVA:", 11, '1', false},
    {"txtIndirizzo", "Via e numero civico:", 50, 'A', false},
    {"txtCap", "CAP:", 5, 'A', false},
    {"txtComuneRes", "Comune di residenza:", 50, 'A', false},
    {"txtProvRes", "Prov.", 2, 'A', false},
    {"txtStato", "Stato civile:", 50, 'A', false},
    {"txtFamiliari", "Giorni e orari disponibilità:", 250, 'A', false},
    {"txtRecapito", "Recapito preferenziale:", 50, 'A', false},
    {"txtTelCasa", "Tel. casa:", 50, 'A', false},
    {"txtTelCel", "Tel. cellulare:", 50, 'A', false},
    {"txtTelUff", "Tel. ufficio:", 50, 'A', false},
    {"txtFax", "Fax:", 50, 'A', false},
    {"txtEmail", "E-mail:", 50, 'A', false},
    {"txtQualifiche", "Qualifica principale:", 250, 'A', false},
    {"txtProfessione", "Altri titoli:", 50, 'A', false},
    {"txtIban", "IBAN:", 27, 'A', false},
    {"txtIntestatario", "Intestatario C/C:", 50, 'A', false},
    {"txtBanca", "Banca:", 50, 'A', false},
    {"txtCarta", "Carta di credito n.", 50, '1', false},
    {"txtScadeCarta", "Scadenza:", 10, 'A', false},
    {"txtProdotti", "Equipaggiamento assegnato:", 250, 'A', false},
    {"txtPagamento", "Modalità di pagamento:", 120, 'A', false},
    {"txtNote", "Note:", 250, 'A', false},
    {"txtTipoDoc", "Tipo di documento:", 50, 'A', false},
    {"txtNumDoc", "Numero:", 50, 'A', false},
    {"txtEnteRil", "Ente di rilascio:", 50, 'A', false},
    {"txtDataRil", "Data di rilascio:", 10, 'A', false},
    {"txtDataSca", "Data di scadenza:", 10, 'A', false},
    {"txtCodice", "Mansione:", 30, 'A', false},
    {"txtCategoria", "Categoria:", 50, 'A', false},
    {"txtZona", "Livello:", 50, 'A', false},
    {"txtAcquisto", "Tipo contratto:", 50, 'A', false},
    {"txtDecorrenza", "Data assunzione:", 10, 'A', false},
    {"txtScadenza", "Prossima scadenza:", 10, 'A', true},
    {"txtPreavviso", "Giorni di preavviso:", 3, '1', true},
    {"txtTotale", "Compenso totale: €", 15, '1', false},
    {"txtFrazionamento", "Frazionamento:", 50, 'A', false},
    // 15 characters, though the record keeps 50 bytes for it
    {"txtRata", "Importo rata: €", 15, '1', false},
};

// The Return chain.
const QStringList Chain = [] {
    // Built once, at static initialisation, from the names in Fields, so the chain and the table
    // cannot drift apart.
    QStringList names;
    for (const FieldSpec &f : Fields)
        names << QString::fromLatin1(f.name);
    // Holds 45 names; RecordControls appends the six label names to reach the 51 record fields.
    return names;
}();

// The controls of the 51 record fields, in file order.
const QStringList RecordControls =
    Chain + QStringList{"lblFile01", "lblFile02", "lblFile03", "lblDesc01", "lblDesc02", "lblDesc03"};

// Compared exactly, so the "\n\r\n\r" line break must stay as written. It is expected when the
// archive name is a folder and when a save targets a record number past the end of the file.
const QString AccessMessage = QStringLiteral(
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
    "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");
// Shown as an Information message when a browse button finds no records.
const QString EmptyArchive = QStringLiteral("L'archivio non contiene nessuna scheda.");
// Expected after a save that appends a new record.
const QString Inserted = QStringLiteral("La scheda corrente è stata inserita in archivio.");
// Expected after a save that overwrites the record whose number is on screen.
const QString Updated =
    QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");

// Expected bytes go through CodePage::encode, so values written here in UTF-8 compare with the
// archive's one-byte-per-character text.
QByteArray cp1252(const QString &s) { return CodePage::encode(s); }

// The value stored in field `f` of record `n` (1-based): its length byte and
// the bytes it counts.
QByteArray storedValue(const QByteArray &file, int n, int f)
{
    // Byte offset of the length byte; for example, record 2, field GivenName gives 4043 + 51 =
    // 4094.
    const int base = (n - 1) * RecordSize + Layout[f].offset;
    // The quint8 cast keeps lengths above 127 positive; without it a stored 250 would read as the
    // signed char -6.
    const int length = quint8(file.at(base));
    // QByteArray::mid stops at the end of the array, so reading a record past the end of a short
    // file gives fewer bytes, not a crash.
    return file.mid(base + 1, length);
}

QByteArray readArchive()
{
    // The same path the tests check with folder->file, inside the program folder.
    QFile file(ProgramFolder::file(QStringLiteral("Dipendenti.pro")));
    // A file that is missing and an empty file both read back as an empty array; tests that need
    // to tell them apart use QFile::exists.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // Returns the whole archive; callers index into it with storedValue.
    return file.readAll();
}

// A worker written byte by byte: each value gets its length byte and text.
QByteArray workerBytes(const QHash<int, QByteArray> &values)
{
    // Zero-filled, so any field not listed has a length byte of 0 and reads back as empty.
    QByteArray record(RecordSize, '\0');
    // Slots do not overlap, so the order in which the QHash hands back its entries does not
    // matter.
    for (auto it = values.begin(); it != values.end(); ++it) {
        // The key must be a field index from 0 to 50, and each value must fit its slot's size;
        // nothing in this helper checks either.
        const Slot s = Layout[it.key()];
        // The length byte is the value's byte count; values that should come back trimmed carry
        // their blanks inside this count.
        record[s.offset] = char(it.value().size());
        // Overwrites the same number of zero bytes, so the record keeps its fixed size.
        record.replace(s.offset + 1, it.value().size(), it.value());
    }
    // Concatenating several results gives a multi-record archive, as threeWorkers does.
    return record;
}

// Replaces any earlier archive completely; an empty argument leaves a zero-length file.
void writeArchive(const QByteArray &bytes)
{
    QFile file(ProgramFolder::file(QStringLiteral("Dipendenti.pro")));
    // On failure these macros return from this helper only, and the failure is recorded for the
    // test that is running.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A short write would leave an archive whose record count differs from what the caller built.
    QCOMPARE(file.write(bytes), bytes.size());
}

// Three workers whose stored values carry blanks around them.
QByteArray threeWorkers()
{
    // Record 1's surname has blanks on both sides, record 2's given name has one leading blank and
    // its address ends in a tab; browsing and loadingTrims expect these values on screen as
    // Bianchi, Luca and "Via Roma 1". Only record 1 has a birth province and only record 3 a home
    // province.
    return workerBytes({{Surname, "  Bianchi "}, {GivenName, "Anna"}, {BirthProvince, "TO"}}) +
           workerBytes({{Surname, "Verdi"}, {GivenName, " Luca"}, {Address, "Via Roma 1\t"}}) +
           workerBytes({{Surname, "Neri"}, {GivenName, "Sara"}, {HomeProvince, "NA"}});
}

} // namespace

// Each private slot is one test; init and cleanup rebuild both windows and all the fakes around
// every test and every data row.
class TestIstruttori : public QObject
{
    Q_OBJECT

private:
    // Temporary program folder for one test; the archive is read and written inside it.
    std::unique_ptr<TempProgramFolder> folder;
    // Records every message box the editor raises, with its kind and text.
    std::unique_ptr<FakeMessages> messages;
    // Runs a handler registered with on() for a dialog class when that dialog is shown, and lists
    // the dialogs shown.
    std::unique_ptr<FakeModal> modal;
    // Collects the targets passed to the system opener, which the e-mail button test reads back.
    std::unique_ptr<FakeOpener> opener;
    // Fixed at 5 March 2024, 09:30; the blank record's default dates expected as 05/03/2024 match
    // this day.
    std::unique_ptr<FixedClock> clock;
    // Owned by the test and deleted in cleanup.
    TfrmAvvio *startScreen = nullptr;
    // Owned by the test and deleted in cleanup; every control lookup searches this window.
    TfrmIstruttori *editor = nullptr;

    // Finds a named child of the editor; a missing control ends the whole run through qFatal
    // rather than failing only one test, since every later step would use a null pointer.
    template <typename T = QWidget>
    T *control(const QString &name) const
    {
        T *w = editor->findChild<T *>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    // Reads a combo's current text, a label's text, and treats any other control as a QLineEdit.
    QString text(const QString &name) const
    {
        QWidget *w = control(name);
        if (auto *combo = qobject_cast<QComboBox *>(w))
            return combo->currentText();
        if (auto *label = qobject_cast<QLabel *>(w))
            return label->text();
        return qobject_cast<QLineEdit *>(w)->text();
    }
    // Writes a combo's edit text rather than choosing an item, so any text, even one not in the
    // list, can be placed there.
    void setText(const QString &name, const QString &value)
    {
        QWidget *w = control(name);
        if (auto *combo = qobject_cast<QComboBox *>(w))
            combo->setEditText(value);
        else if (auto *label = qobject_cast<QLabel *>(w))
            label->setText(value);
        else
            qobject_cast<QLineEdit *>(w)->setText(value);
    }
    // The caption label right above a field, at its left edge.
    QLabel *captionOf(QWidget *field) const
    {
        // Only direct children of the field's parent are candidates: a label counts as the caption
        // when it has the same left edge and its bottom lies above the field's top by at most 12
        // pixels (for example, a bottom of 100 and a field at y 108 is a gap of 8).
        QLabel *found = nullptr;
        for (QLabel *label : field->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            const QRect g = label->geometry();
            if (g.x() == field->x() && g.bottom() < field->y() && field->y() - g.bottom() <= 12) {
                // A second match ends the run, since captions must be unambiguous for fieldTable.
                if (found)
                    qFatal("two captions above %s", qPrintable(field->objectName()));
                found = label;
            }
        }
        // Null when no label qualifies; fieldTable turns that into a failure message.
        return found;
    }
    QString focusName() const
    {
        // Empty when no widget has the focus.
        QWidget *w = QApplication::focusWidget();
        // An editable combo types into its line edit.
        if (w && qobject_cast<QComboBox *>(w->parentWidget()))
            w = w->parentWidget();
        // A combo is reported by its own name, e.g. txtProvNasc, not by the name of its inner line
        // edit.
        return w ? w->objectName() : QString();
    }
    // As the user gets there: the start screen's workers tile.
    void showEditor()
    {
        // The click below goes to the start screen, so the start screen must be visible first;
        // init's connection then shows the editor and hides the start screen.
        startScreen->show();
        // The imgAnagrafica tile; fromAndBackToTheStartScreen also opens the editor through
        // btnAnagrafica.
        QTest::mouseClick(ctl<QAbstractButton>(startScreen, "imgAnagrafica"), Qt::LeftButton);
        // Proves the click reached the tile and the connection ran.
        QVERIFY(!startScreen->isVisible());
        // Key events are sent to QApplication::focusWidget, which is set only inside the active
        // window.
        QApplication::setActiveWindow(editor);
        // Waits until the window system reports the editor active, failing after QTest's timeout.
        QVERIFY(QTest::qWaitForWindowActive(editor));
    }
    // Keys go where the user's keys go: to the focused control.
    void type(const QString &keys)
    {
        // One key per character, each to whatever has the focus at that moment, so a field that
        // moves the focus part-way through a string sends the rest of the keys to the next field.
        for (const QChar c : keys) {
            QWidget *w = QApplication::focusWidget();
            // ASCII characters go through keyClick, which turns them into key codes such as Key_A.
            if (c.unicode() < 128)
                QTest::keyClick(w, char(c.unicode()));
            else // a letter of an Italian keyboard: no key code of its own here
                QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // Used mainly for Return, to follow the chain exactly as the user does.
    void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    // A real mouse click, so the button's clicked signal and its slot run as they do for the user.
    void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    void focusOn(const QString &name)
    {
        // As the Tab key brings it there: an edit's text gets selected.
        control(name)->setFocus(Qt::TabFocusReason);
        // Fails when the control cannot take the focus, for example when it is hidden or disabled.
        QCOMPARE(focusName(), name);
    }

private slots:
    // Runs once, before the first test.
    void initTestCase() { Startup::initProcess(); }

    // Builds a fresh world for each test and data row: an empty program folder, fresh fakes, and
    // two new windows.
    void init()
    {
        folder = std::make_unique<TempProgramFolder>();
        messages = std::make_unique<FakeMessages>();
        modal = std::make_unique<FakeModal>();
        opener = std::make_unique<FakeOpener>();
        // Only the date matters to the expectations; the time is never checked.
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
        // The fakes already exist when the two windows are built.
        startScreen = new TfrmAvvio;
        // Starts hidden; the tile's connection below is what shows it.
        editor = new TfrmIstruttori;
        // The workers tile, and the way back when the editor closes, as the
        // wiring connects them.
        connect(startScreen, &TfrmAvvio::workerEditorWanted, editor, [this]() {
            // Shows the editor first, then hides the start screen, matching the order showEditor
            // checks.
            editor->show();
            startScreen->hide();
        });
        // Emitted when the editor closes; fromAndBackToTheStartScreen checks that both Esci and
        // the title bar lead here.
        connect(editor, &TfrmIstruttori::startScreenWanted, startScreen, &QWidget::show);
    }

    // Undoes init in reverse order: the windows go first, then the fakes, then the folder.
    void cleanup()
    {
        // Dialogs die with their owner: look for them before it goes.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != editor && w != startScreen)
                QVERIFY2(!w->isVisible(), qPrintable(w->objectName() + " left visible"));
        // Hidden before deletion, so that deletion does not also close the window.
        editor->hide();
        delete editor;
        editor = nullptr;
        startScreen->hide();
        delete startScreen;
        startScreen = nullptr;
        // The fakes and the folder outlive the windows.
        clock.reset();
        opener.reset();
        modal.reset();
        messages.reset();
        folder.reset();
        // Nothing may remain visible once everything is gone, the start screen included.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName() + " left visible"));
    }

    // Checks the editor's state on first showing, then that a second showing wipes whatever the
    // first one left.
    void opensOnABlankRecord()
    {
        showEditor();
        // The title starts with a blank, which the comparison keeps.
        QCOMPARE(editor->windowTitle(), QStringLiteral(" Corvalume - Anagrafica Lavoratori"));
        // A main window: maximised, and sizeable when restored.
        QVERIFY(editor->windowState() & Qt::WindowMaximized);
        // QWIDGETSIZE_MAX on both axes means no maximum size has been set.
        QCOMPARE(editor->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        // The two contract dates default to the clock's day.
        QCOMPARE(text("txtDecorrenza"), QStringLiteral("05/03/2024"));
        QCOMPARE(text("txtScadenza"), QStringLiteral("05/03/2024"));
        // The fields for days of notice, pay and instalment start with their normalised empty
        // values.
        QCOMPARE(text("txtPreavviso"), QStringLiteral("0"));
        QCOMPARE(text("txtTotale"), QStringLiteral("0,00"));
        QCOMPARE(text("txtRata"), QStringLiteral("0,00"));
        // An empty record number marks a record not yet in the archive; saving it appends.
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), QString());
        // Index -1 means no province is chosen.
        QCOMPARE(ctl<QComboBox>(editor, "txtProvNasc")->currentIndex(), -1);
        // 112 provinces, in alphabetical order from AG to VV; the home-province list has at least
        // as many items.
        QCOMPARE(ctl<QComboBox>(editor, "txtProvNasc")->count(), 112);
        QCOMPARE(ctl<QComboBox>(editor, "txtProvNasc")->itemText(0), QStringLiteral("AG"));
        QCOMPARE(ctl<QComboBox>(editor, "txtProvRes")->itemText(111), QStringLiteral("VV"));
        // The first field of the chain has the focus.
        QCOMPARE(focusName(), QStringLiteral("txtCognome"));
        // The status text shown when nothing is under the pointer.
        QCOMPARE(ctl<QLabel>(editor, "panInfo")->text(), QStringLiteral("Pronto per salvare una nuova scheda..."));
        // Nothing is read or written before the user asks.
        QVERIFY(!QFile::exists(folder->file("Dipendenti.pro")));

        // Whatever was on screen, the next showing starts blank again.
        ctl<QLineEdit>(editor, "txtCognome")->setText("Rossi");
        // Sets a number, an attachment and a province, none of which a blank record should keep.
        ctl<QLabel>(editor, "lblPosizione")->setText("4");
        ctl<QLabel>(editor, "lblFile01")->setText("/tmp/a.pdf");
        ctl<QComboBox>(editor, "txtProvRes")->setCurrentIndex(5);
        // A plain close, as from the title bar.
        editor->close();
        QVERIFY(!editor->isVisible());
        // Opens the editor again through the tile, as a user would.
        showEditor();
        QCOMPARE(text("txtCognome"), QString());
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), QString());
        QCOMPARE(ctl<QLabel>(editor, "lblFile01")->text(), QString());
        // The combo is reset to no choice, not merely given an empty edit text.
        QCOMPARE(ctl<QComboBox>(editor, "txtProvRes")->currentIndex(), -1);
        QCOMPARE(text("txtProvRes"), QString());
    }

    // A worker typed field by field, Return moving along the chain; then a
    // second one; browsing between them; an update in place.
    void typeSaveBrowseAndUpdate()
    {
        // Types a whole worker along the Return chain, saves it, saves a second one, browses
        // between the two and then updates the first in place.
        showEditor();
        struct Typed
        {
            // Typed as keys into the focused field.
            const char *keys;    // typed into the field (all of a field's text is
                                 // selected when Return brings the focus to it)
            const char *screen;  // what the field shows once left
            const char *stored;  // the value in the file (UTF-8 here)
        };
        // Worked cases: "rssmra80a01h501u " becomes upper-case and loses its blank; the x of
        // "0123456789x7" is refused in a digit field; " mi" loses its blank; "4111 1111-1111.1111"
        // keeps its 16 digits; "3a0," keeps "30"; "1500" becomes "1500,00" and "125,5" becomes
        // "125,50" on leaving; "  Rossi " stays on screen but is stored as "Rossi".
        const Typed typed[45] = {
            {"  Rossi ", "  Rossi ", "Rossi"},
            {"Niccolò", "Niccolò", "Niccolò"},
            {"rssmra80a01h501u ", "RSSMRA80A01H501U", "RSSMRA80A01H501U"},
            {"m", "M", "M"},
            {"01/01/1980", "01/01/1980", "01/01/1980"},
            {"Roma", "Roma", "Roma"},
            {"rm", "RM", "RM"},
            {"0123456789x7", "01234567897", "01234567897"},
            {"Via Appia 12", "Via Appia 12", "Via Appia 12"},
            {"00100", "00100", "00100"},
            {"Milano", "Milano", "Milano"},
            {" mi", "MI", "MI"},
            {"Coniugato", "Coniugato", "Coniugato"},
            {"Lun-Ven 9-13", "Lun-Ven 9-13", "Lun-Ven 9-13"},
            {"333 1234567", "333 1234567", "333 1234567"},
            {"06 1234567", "06 1234567", "06 1234567"},
            {"347 7654321", "347 7654321", "347 7654321"},
            {"02 7654321", "02 7654321", "02 7654321"},
            {"02 7654322", "02 7654322", "02 7654322"},
            {" m.rossi@example.it ", "m.rossi@example.it", "m.rossi@example.it"},
            {"Ingegnere", "Ingegnere", "Ingegnere"},
            {"Dottorato", "Dottorato", "Dottorato"},
            {"it60x0542811101000000123456", "IT60X0542811101000000123456",
             "IT60X0542811101000000123456"},
            {"Mario Rossi", "Mario Rossi", "Mario Rossi"},
            {"Banca Esempio", "Banca Esempio", "Banca Esempio"},
            {"4111 1111-1111.1111", "4111111111111111", "4111111111111111"},
            {"12/2026", "12/2026", "12/2026"},
            {"Portatile  ", "Portatile  ", "Portatile"},
            {"Bonifico", "Bonifico", "Bonifico"},
            {"Nessuna", "Nessuna", "Nessuna"},
            {"Carta d'identità", "Carta d'identità", "Carta d'identità"},
            {"AX1234567", "AX1234567", "AX1234567"},
            {"Comune di Roma", "Comune di Roma", "Comune di Roma"},
            {"01/02/2020", "01/02/2020", "01/02/2020"},
            {"01/02/2030", "01/02/2030", "01/02/2030"},
            {"Tecnico", "Tecnico", "Tecnico"},
            {"Impiegato", "Impiegato", "Impiegato"},
            {"3", "3", "3"},
            {"Tempo determinato", "Tempo determinato", "Tempo determinato"},
            {"01/04/2024", "01/04/2024", "01/04/2024"},
            {"31/03/2025", "31/03/2025", "31/03/2025"},
            {"3a0,", "30", "30"},
            {"1500", "1500,00", "1500,00"},
            {"Mensile", "Mensile", "Mensile"},
            {"125,5", "125,50", "125,50"},
        };
        // The focus is checked before each field's keys go in, so a single step out of place in
        // the chain fails at that field.
        for (int i = 0; i < 45; ++i) {
            QCOMPARE(focusName(), Chain[i]);
            type(QString::fromUtf8(typed[i].keys));
            // Return moves the focus on and triggers the normalisation a field applies when it is
            // left.
            press(Qt::Key_Return);
        }
        // Return in the last field leads back to the first.
        QCOMPARE(focusName(), QStringLiteral("txtCognome"));
        // Screen values are read after the whole round, when every field has been left at least
        // once.
        for (int i = 0; i < 45; ++i)
            QCOMPARE(text(Chain[i]), QString::fromUtf8(typed[i].screen));

        // The attachments dialog writes the hidden labels; it limits no
        // length, the record cuts at 250 bytes.
        const QString longDescription = QString(300, QLatin1Char('d'));
        // The handler fills the first attachment row with a blank-padded path and a 300-character
        // description, then applies.
        modal->on("TfrmAllegaCartella", [&](QDialog *d) {
            auto *dialog = qobject_cast<TfrmAllegaCartella *>(d);
            ctl<QLineEdit>(dialog, "txtFile01")->setText(" /home/ufficio/contratto rossi.pdf ");
            ctl<QLineEdit>(dialog, "txtDesc01")->setText(longDescription);
            QTest::mouseClick(ctl<QPushButton>(dialog, "btnApplica"), Qt::LeftButton);
        });
        click(ctl<QAbstractButton>(editor, "cmdFile"));
        // The path comes back trimmed; the description is left at its full 300 characters until
        // the save.
        QCOMPARE(ctl<QLabel>(editor, "lblFile01")->text(), QStringLiteral("/home/ufficio/contratto rossi.pdf"));

        // The save is made while the focus is on txtCognome, where the chain ended.
        click(ctl<QAbstractButton>(editor, "cmdSalva"));
        QCOMPARE(messages->count(), 1);
        QCOMPARE(messages->last().kind, MessageKind::Information);
        QCOMPARE(messages->last().text, Inserted);
        // The new record's number is 1.
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), QStringLiteral("1"));
        // The screen keeps what was typed; the focus stays where it was.
        QCOMPARE(text("txtCognome"), QStringLiteral("  Rossi "));
        QCOMPARE(focusName(), QStringLiteral("txtCognome"));

        // Exactly one record has been written.
        QByteArray file = readArchive();
        QCOMPARE(file.size(), RecordSize);
        // All 45 input fields, stored trimmed in the archive's 8-bit encoding.
        for (int f = 0; f < 45; ++f)
            QCOMPARE(storedValue(file, 1, f), cp1252(QString::fromUtf8(typed[f].stored)));
        // 8-bit text: "ò" and "à" are one byte each.
        QCOMPARE(storedValue(file, 1, GivenName), QByteArray("Niccol\xF2"));
        QCOMPARE(storedValue(file, 1, Attachment1Path), QByteArray("/home/ufficio/contratto rossi.pdf"));
        // A 300-character description keeps only its slot's 250 bytes.
        QCOMPARE(storedValue(file, 1, Attachment1Description), QByteArray(250, 'd'));
        // The length byte itself reads 250, the slot's size.
        QCOMPARE(quint8(file.at(Layout[Attachment1Description].offset)), quint8(250));
        // The other two paths and descriptions, never filled in, are stored with length 0.
        for (int f = Attachment1Path + 1; f < 51; ++f)
            if (f != Attachment1Description)
                QCOMPARE(storedValue(file, 1, f), QByteArray());

        // A second worker. Both amount fields take 15 characters; normalised
        // they grow to 18, which the 50-byte instalment field keeps whole and
        // the 15-byte pay field cuts.
        messages->clear();
        // Clears the screen for a new record and puts the focus back on the first field.
        click(ctl<QAbstractButton>(editor, "cmdNuovo"));
        QCOMPARE(focusName(), QStringLiteral("txtCognome"));
        QCOMPARE(text("txtNome"), QString());
        QCOMPARE(ctl<QLabel>(editor, "lblFile01")->text(), QString());
        type("Bianchi");
        press(Qt::Key_Return);
        type("Anna");
        // Jumps across the chain; the fields left out keep their blank or default values.
        focusOn("txtTotale");
        // txtTotale accepts 15 characters, so only fifteen nines go in.
        type("9999999999999999"); // the sixteenth digit is refused
        press(Qt::Key_Return);
        // On leaving, ",00" is added, giving 18 characters.
        QCOMPARE(text("txtTotale"), QStringLiteral("999999999999999,00"));
        // The first Return moved from txtTotale to txtFrazionamento; this one moves on to txtRata.
        press(Qt::Key_Return);
        QCOMPARE(focusName(), QStringLiteral("txtRata"));
        type("999999999999999");
        press(Qt::Key_Return);
        QCOMPARE(text("txtRata"), QStringLiteral("999999999999999,00"));
        // This record has no number yet, so the save appends.
        click(ctl<QAbstractButton>(editor, "cmdSalva"));
        QCOMPARE(messages->last().text, Inserted);
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), QStringLiteral("2"));
        file = readArchive();
        QCOMPARE(file.size(), 2 * RecordSize);
        QCOMPARE(storedValue(file, 2, Surname), QByteArray("Bianchi"));
        // The contract start was never typed, so its default date is what gets saved.
        QCOMPARE(storedValue(file, 2, ContractStart), QByteArray("05/03/2024"));
        // The 15-byte slot keeps the first 15 characters: the nines without ",00".
        QCOMPARE(storedValue(file, 2, TotalPay), QByteArray("999999999999999"));
        // The 50-byte instalment slot holds all 18 characters.
        QCOMPARE(storedValue(file, 2, InstalmentAmount), QByteArray("999999999999999,00"));
        QCOMPARE(storedValue(file, 2, Address), QByteArray());
        // Appending leaves record 1 as it was.
        QCOMPARE(storedValue(file, 1, Surname), QByteArray("Rossi"));

        // Browsing: values come back trimmed, with their number.
        messages->clear();
        // Loads record 1 with the values trimmed, whatever was on screen before.
        click(ctl<QAbstractButton>(editor, "cmdPrimo"));
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), QStringLiteral("1"));
        QCOMPARE(text("txtCognome"), QStringLiteral("Rossi"));
        QCOMPARE(text("txtNome"), QStringLiteral("Niccolò"));
        QCOMPARE(text("txtProdotti"), QStringLiteral("Portatile"));
        QCOMPARE(text("txtProvNasc"), QStringLiteral("RM"));
        // The description comes back at its stored 250 characters.
        QCOMPARE(ctl<QLabel>(editor, "lblDesc01")->text(), QString(250, QLatin1Char('d')));
        click(ctl<QAbstractButton>(editor, "cmdAvanti"));
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), QStringLiteral("2"));
        QCOMPARE(text("txtCognome"), QStringLiteral("Bianchi"));
        // Record 2 has no birth province, so the combo is emptied.
        QCOMPARE(text("txtProvNasc"), QString());
        QCOMPARE(ctl<QLabel>(editor, "lblDesc01")->text(), QString());
        // The value is shown as stored, cut and without ",00"; loading does not normalise it
        // again.
        QCOMPARE(text("txtTotale"), QStringLiteral("999999999999999"));
        click(ctl<QAbstractButton>(editor, "cmdAvanti")); // no record after the last
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), QStringLiteral("2"));
        click(ctl<QAbstractButton>(editor, "cmdIndietro"));
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), QStringLiteral("1"));
        QCOMPARE(text("txtCognome"), QStringLiteral("Rossi"));
        click(ctl<QAbstractButton>(editor, "cmdIndietro")); // none before the first
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), QStringLiteral("1"));
        click(ctl<QAbstractButton>(editor, "cmdUltimo"));
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), QStringLiteral("2"));
        QCOMPARE(text("txtCognome"), QStringLiteral("Bianchi"));
        // Browsing between existing records raises no message, not even at either end.
        QCOMPARE(messages->count(), 0);

        // An update in place: same number, same file size, only that record.
        click(ctl<QAbstractButton>(editor, "cmdPrimo"));
        // The Tab focus reason selects the text; selectAll makes sure the typed name replaces all
        // of it.
        focusOn("txtNome");
        ctl<QLineEdit>(editor, "txtNome")->selectAll();
        // The trailing blank is typed on purpose and is dropped when stored.
        type("Nicola ");
        click(ctl<QAbstractButton>(editor, "cmdSalva"));
        QCOMPARE(messages->count(), 1);
        QCOMPARE(messages->last().kind, MessageKind::Information);
        QCOMPARE(messages->last().text, Updated);
        // An update keeps the number on screen.
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), QStringLiteral("1"));
        const QByteArray updated = readArchive();
        // No record is added.
        QCOMPARE(updated.size(), 2 * RecordSize);
        // The updated record holds the new given name, trimmed.
        QCOMPARE(storedValue(updated, 1, GivenName), QByteArray("Nicola"));
        QCOMPARE(storedValue(updated, 1, Surname), QByteArray("Rossi"));
        QCOMPARE(storedValue(updated, 1, Attachment1Description), QByteArray(250, 'd'));
        // Every byte of record 2 is unchanged.
        QCOMPARE(updated.mid(RecordSize), file.mid(RecordSize));
    }

    // Each field's caption, the characters the user can type into it, and the
    // two captions in red.
    void fieldTable_data()
    {
        // One row per input field; the row is named after its control.
        QTest::addColumn<int>("row");
        for (int i = 0; i < 45; ++i)
            QTest::newRow(Fields[i].name) << i;
    }

    // Checks a field's caption, whether that caption is red, and how many characters the field
    // takes.
    void fieldTable()
    {
        QFETCH(int, row);
        const FieldSpec &spec = Fields[row];
        const QString name = QString::fromLatin1(spec.name);
        showEditor();
        // Fails through QVERIFY2 when no caption qualifies.
        QLabel *caption = captionOf(control(name));
        QVERIFY2(caption, "no caption above the field");
        QCOMPARE(caption->text(), QString::fromUtf8(spec.caption));
        // The colour is read through the label's foreground role, so only a red text colour
        // counts.
        QCOMPARE(caption->palette().color(caption->foregroundRole()) == QColor(Qt::red), spec.red);

        // The focus goes to the field first, because keyClicks types into the focused widget.
        focusOn(name);
        // Empties the field, so the count starts from zero whatever default it held.
        setText(name, QString());
        // One character more than the limit, e.g. six 'A's into txtCap, whose limit is 5.
        QTest::keyClicks(QApplication::focusWidget(), QString(spec.limit + 1, QLatin1Char(spec.key)));
        // Only the first limit characters remain; the extra one is refused.
        QCOMPARE(text(name), QString(spec.limit, QLatin1Char(spec.key)));
    }

    // Every one of the 51 fields goes to its own control when a record is
    // shown and comes back from it when it is saved, trimmed both ways.
    void allFieldsBothWays()
    {
        // Field f holds its number; the contract dates hold dates so that the
        // record can be saved again.
        QStringList values;
        // Field f holds its own number as text, so a value that ends up in the wrong control shows
        // which field it came from.
        for (int f = 0; f < 51; ++f)
            values << QString::number(f);
        // The two contract dates must hold real dates, or the save check would refuse the record.
        values[ContractStart] = "01/02/2024";
        values[ContractStart + 1] = "01/03/2024";
        QHash<int, QByteArray> stored;
        // A value is wrapped in a leading 0x01 byte and a trailing tab only when both extra bytes
        // fit; e.g. field 9 ("9", slot 5) becomes 3 bytes, while field 6 ("6", slot 2), field 41
        // ("41", slot 3) and the 10-character dates stay bare.
        for (int f = 0; f < 51; ++f) {
            QByteArray value = values[f].toLatin1();
            if (value.size() + 2 <= Layout[f].size)
                value = "\x01" + value + "\t";
            stored.insert(f, value);
        }
        // A second record, so that saving record 1 has to overwrite it in place rather than
        // append.
        writeArchive(workerBytes(stored) + workerBytes({{Surname, "Secondo"}}));

        showEditor();
        click(ctl<QAbstractButton>(editor, "cmdPrimo"));
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), QStringLiteral("1"));
        // The control characters and blanks at both ends are gone on screen.
        for (int f = 0; f < 51; ++f)
            QCOMPARE(text(RecordControls[f]), values[f]);

        // Blanks and control characters at both ends (only blanks around the
        // two dates, which must stay dates) are not stored.
        for (int f = 0; f < 51; ++f) {
            // The dates get blanks only, since control characters would make them fail the date
            // check.
            const bool date = f == ContractStart || f == ContractStart + 1;
            // Other fields get an escape byte and a blank before the value and blank, CR and LF
            // after it, written straight into the control.
            setText(RecordControls[f], date ? "  " + values[f] + " " : "\x1b " + values[f] + " \r\n");
        }
        // The record number on screen is 1, so this save updates.
        click(ctl<QAbstractButton>(editor, "cmdSalva"));
        QCOMPARE(messages->count(), 1);
        QCOMPARE(messages->last().text, Updated);
        const QByteArray file = readArchive();
        QCOMPARE(file.size(), 2 * RecordSize);
        // Each field is stored as the bare number, or as the bare date.
        for (int f = 0; f < 51; ++f)
            QCOMPARE(storedValue(file, 1, f), values[f].toLatin1());
        // The second record is kept.
        QCOMPARE(storedValue(file, 2, Surname), QByteArray("Secondo"));
    }

    // Each row passes the checks that come before its own, so the rows show the order in which the
    // checks run: surname, given name, start, end, whether each date exists, their order, and days
    // of notice last. Rows 5 to 7 leave the notice empty and still get date messages.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");

        // Missing values give a Warning; dates that do not exist or come in the wrong order give a
        // Plain message.
        const auto warning = int(MessageKind::Warning);
        const auto plain = int(MessageKind::Plain);
        const QString mandatory =
            QStringLiteral("Attenzione: per salvare la scheda è necessario indicare ");
        const QString validDate = QStringLiteral(
            "\n\r\n\rPer poter salvare la scheda è necessario indicare una data valida nel formato "
            "gg/mm/aaaa.");

        // Blanks alone count as a missing surname.
        QTest::newRow("1 surname before everything") << "  " << "" << "" << "" << ""
            << warning << mandatory + "il cognome del lavoratore." << "txtCognome";
        QTest::newRow("2 given name") << "Rossi" << " \t" << "" << "" << ""
            << warning << mandatory + "il nome del lavoratore." << "txtNome";
        // With both dates missing, the start is reported first.
        QTest::newRow("3 start date before end date") << "Rossi" << "Mario" << "" << "" << "5"
            << warning << mandatory + "la data di decorrenza del contratto di assunzione."
            << "txtDecorrenza";
        QTest::newRow("4 end") << "Rossi" << "Mario" << "01/04/2024" << "  " << "5"
            << warning << mandatory + "la data di scadenza del contratto di assunzione."
            << "txtScadenza";
        // The date is trimmed before being quoted in the message.
        QTest::newRow("5 no such start day") << "Rossi" << "Mario" << " 31/02/2024 " << "01/04/2025"
            << "" << plain
            << "Attenzione: la data di decorrenza del contratto 31/02/2024 non esiste." + validDate
            << "txtDecorrenza";
        QTest::newRow("6 end not a date") << "Rossi" << "Mario" << "01/04/2024" << "2025-04-01" << ""
            << plain
            << "Attenzione: la data di scadenza del contratto 2025-04-01 non esiste." + validDate
            << "txtScadenza";
        // The focus stays on txtNote, where the test put it, since the interval message moves it
        // nowhere.
        QTest::newRow("7 end before start") << "Rossi" << "Mario" << "10/05/2024" << "09/05/2024" << ""
            << plain
            << QStringLiteral("Attenzione: la data di scadenza del contratto (09/05/2024) non può "
                              "essere anteriore a quella di decorrenza (10/05/2024).\n\r\n\rPer poter "
                              "salvare la scheda è necessario indicare un intervallo di tempo valido.")
            << "txtNote";
        // Equal dates pass; a notice of blanks alone counts as missing.
        QTest::newRow("8 days of notice") << "Rossi" << "Mario" << "10/05/2024" << "10/05/2024" << " "
            << warning << mandatory + "i giorni di preavviso." << "txtPreavviso";
    }

    // Fills five fields straight into the controls, saves, and expects one message, a focus move,
    // and nothing written.
    void saveChecks()
    {
        QFETCH(QString, surname);
        QFETCH(QString, name);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, notice);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(QString, focus);

        showEditor();
        ctl<QLineEdit>(editor, "txtCognome")->setText(surname);
        ctl<QLineEdit>(editor, "txtNome")->setText(name);
        ctl<QLineEdit>(editor, "txtDecorrenza")->setText(start);
        ctl<QLineEdit>(editor, "txtScadenza")->setText(end);
        // Setting text directly skips the normalisation a field applies when it is left, so a
        // blank notice stays blank.
        ctl<QLineEdit>(editor, "txtPreavviso")->setText(notice);
        // The focus starts elsewhere, so that the check's move shows.
        focusOn("txtNote");

        click(ctl<QAbstractButton>(editor, "cmdSalva"));
        QCOMPARE(messages->count(), 1);
        QCOMPARE(int(messages->last().kind), kind);
        QCOMPARE(messages->last().text, message);
        QCOMPARE(focusName(), focus);
        // No number is given, since nothing was saved.
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), QString());
        // A refused save does not even create the archive.
        QVERIFY(!QFile::exists(folder->file("Dipendenti.pro")));
    }

    // Equal dates are a valid interval.
    void saveOnEqualDates()
    {
        // Saves with only the two names, relying on the default dates.
        showEditor();
        ctl<QLineEdit>(editor, "txtCognome")->setText("Rossi");
        ctl<QLineEdit>(editor, "txtNome")->setText("Mario");
        // Both dates hold the clock's day, so the interval check sees equal dates and accepts
        // them.
        click(ctl<QAbstractButton>(editor, "cmdSalva"));
        QCOMPARE(messages->count(), 1);
        QCOMPARE(messages->last().text, Inserted);
        QCOMPARE(readArchive().size(), RecordSize);
        // Saving again at once updates record 1.
        click(ctl<QAbstractButton>(editor, "cmdSalva"));
        QCOMPARE(messages->last().text, Updated);
        QCOMPARE(readArchive().size(), RecordSize);
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), QStringLiteral("1"));
    }

    // A save that cannot be made to reach the disk: the access message, never
    // "saved", and the worker archive as it was, for a new record and for an
    // update alike.
    void saveNotReachingTheDiskIsNotReported()
    {
        // A first, successful save creates a one-record archive to compare against.
        showEditor();
        ctl<QLineEdit>(editor, "txtCognome")->setText("Rossi");
        ctl<QLineEdit>(editor, "txtNome")->setText("Mario");
        click(ctl<QAbstractButton>(editor, "cmdSalva"));
        QCOMPARE(messages->last().text, Inserted);
        const QByteArray before = readArchive();
        // "1" makes the save an update of record 1; an empty number makes it an append.
        for (const QString &position : {QStringLiteral("1"), QString()}) {
            messages->clear();
            ctl<QLabel>(editor, "lblPosizione")->setText(position);
            ctl<QLineEdit>(editor, "txtNome")->setText("Maria");
            // A fresh fake for each pass, set with failFrom 1; the test expects the save to call
            // it exactly once.
            FakeDiskSync sync;
            sync.failFrom = 1;
            click(ctl<QAbstractButton>(editor, "cmdSalva"));
            QCOMPARE(sync.calls.load(), 1);
            QCOMPARE(messages->count(), 1);
            // The only message is the access message, never Inserted or Updated.
            QCOMPARE(messages->last().text, ArchiveAccessMessage());
            // The archive bytes are exactly as they were before the failed save, in both cases.
            QCOMPARE(readArchive(), before);
            // The number on screen is left alone: an append that failed gets no number.
            QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), position);
        }
    }

    void browsing_data()
    {
        // Each row starts from either an empty archive or the three workers of threeWorkers, sets
        // the record number on screen, and clicks one browse button.
        QTest::addColumn<bool>("emptyArchive");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("position");   // lblPosizione before
        QTest::addColumn<QString>("expected");   // lblPosizione after
        QTest::addColumn<QString>("surname");    // shown after ("=" unchanged)
        QTest::addColumn<bool>("emptyNotice");

        QTest::newRow("empty: first") << true << "cmdPrimo" << "" << "" << "=" << true;
        QTest::newRow("empty: previous from new") << true << "cmdIndietro" << "" << "" << "=" << true;
        QTest::newRow("empty: next from new") << true << "cmdAvanti" << "" << "" << "=" << true;
        QTest::newRow("empty: last") << true << "cmdUltimo" << "" << "" << "=" << true;
        // On an empty archive, Next from 3 clears the number, while First from 3 keeps it and
        // Previous from 1 keeps it and raises no notice.
        QTest::newRow("empty: next forgets a number") << true << "cmdAvanti" << "3" << "" << "=" << true;
        QTest::newRow("empty: previous on 1 is quiet") << true << "cmdIndietro" << "1" << "1" << "=" << false;
        QTest::newRow("empty: first keeps a number") << true << "cmdPrimo" << "3" << "3" << "=" << true;

        // With three records, an empty number behaves as if before the first record for both Next
        // and Previous.
        QTest::newRow("first") << false << "cmdPrimo" << "2" << "1" << "Bianchi" << false;
        QTest::newRow("next from new") << false << "cmdAvanti" << "" << "1" << "Bianchi" << false;
        QTest::newRow("previous from new") << false << "cmdIndietro" << "" << "1" << "Bianchi" << false;
        QTest::newRow("next") << false << "cmdAvanti" << "1" << "2" << "Verdi" << false;
        QTest::newRow("previous") << false << "cmdIndietro" << "3" << "2" << "Verdi" << false;
        QTest::newRow("previous on first") << false << "cmdIndietro" << "1" << "1" << "=" << false;
        QTest::newRow("next on last") << false << "cmdAvanti" << "3" << "3" << "=" << false;
        // A number past the end stays as it is, and the screen is left alone.
        QTest::newRow("next beyond last") << false << "cmdAvanti" << "7" << "7" << "=" << false;
        QTest::newRow("last from new") << false << "cmdUltimo" << "" << "3" << "Neri" << false;
    }

    // Runs one browse row and checks the number, the screen and any notice.
    void browsing()
    {
        QFETCH(bool, emptyArchive);
        QFETCH(QString, button);
        QFETCH(QString, position);
        QFETCH(QString, expected);
        QFETCH(QString, surname);
        QFETCH(bool, emptyNotice);

        // An empty array leaves a zero-length archive, which is not the same as a missing file.
        writeArchive(emptyArchive ? QByteArray() : threeWorkers());
        showEditor();
        // A marker surname shows whether the click loaded a record or left the screen as it was.
        ctl<QLineEdit>(editor, "txtCognome")->setText("sullo schermo");
        ctl<QLabel>(editor, "lblPosizione")->setText(position);

        click(control<QAbstractButton>(button));
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), expected);
        // "=" stands for the marker kept on screen.
        QCOMPARE(text("txtCognome"), surname == "=" ? QStringLiteral("sullo schermo") : surname);
        QCOMPARE(messages->count(), emptyNotice ? 1 : 0);
        if (emptyNotice) {
            QCOMPARE(messages->last().kind, MessageKind::Information);
            QCOMPARE(messages->last().text, EmptyArchive);
        }
        // Browsing never changes the file.
        QCOMPARE(readArchive().size(), emptyArchive ? 0 : 3 * RecordSize);
    }

    // Stored values come back trimmed into every kind of control.
    void loadingTrims()
    {
        // Browses the records of threeWorkers, whose stored values carry blanks and a tab.
        writeArchive(threeWorkers());
        showEditor();
        click(ctl<QAbstractButton>(editor, "cmdPrimo"));
        // The birth-province combo shows the stored "TO".
        QCOMPARE(text("txtProvNasc"), QStringLiteral("TO"));
        click(ctl<QAbstractButton>(editor, "cmdAvanti"));
        QCOMPARE(text("txtNome"), QStringLiteral("Luca"));
        QCOMPARE(text("txtIndirizzo"), QStringLiteral("Via Roma 1"));
        // Record 2 has no birth province, so the combo shows nothing.
        QCOMPARE(text("txtProvNasc"), QString());
        // Fields the record leaves empty are emptied, the defaults too.
        QCOMPARE(text("txtPreavviso"), QString());
        QCOMPARE(text("txtDecorrenza"), QString());
    }

    // Browsing when no archive exists at all.
    void browsingMissingArchiveCreatesIt()
    {
        showEditor();
        // The archive is created as an empty file and reported as having no records.
        click(ctl<QAbstractButton>(editor, "cmdUltimo"));
        QCOMPARE(messages->last().text, EmptyArchive);
        QVERIFY(QFile::exists(folder->file("Dipendenti.pro")));
        QCOMPARE(readArchive().size(), 0);
    }

    // Crosses every refused kind of archive with the save button and the four browse buttons.
    void archiveFailures_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");
        // A folder under the name, where the archive can be neither opened
        // nor created; or an archive that is no file to use, which the
        // message names.
        QList<refusedfiles::Way> ways = refusedfiles::ways();
        // An extra way, a folder under the archive's name, put first and expecting AccessMessage.
        ways.prepend({"folder", AccessMessage, QString()});
        // Each row's name joins the way and the button, e.g. "folder, cmdSalva".
        for (const refusedfiles::Way &way : ways) {
            for (const char *button : {"cmdSalva", "cmdPrimo", "cmdIndietro", "cmdAvanti", "cmdUltimo"})
                QTest::addRow("%s, %s", way.how, button) << button << QString::fromLatin1(way.how) << way.archiveMessage;
        }
    }

    // Sets up one refused archive, clicks one button and expects one Error message, no record
    // number, and the screen left as it was.
    void archiveFailures()
    {
        QFETCH(QString, button);
        QFETCH(QString, how);
        QFETCH(QString, message);
        // One valid record, used as the content of the refused file.
        const QByteArray records = workerBytes({{Surname, "Bianchi"}});
        if (how == QLatin1String("folder")) {
            // A directory with the archive's name, so it can be neither opened nor created as a
            // file.
            QVERIFY(QDir(folder->path()).mkdir("Dipendenti.pro"));
        } else {
            // A non-empty reason means this way cannot be set up here, and the row is skipped.
            const QString why = refusedfiles::make(folder->file("Dipendenti.pro"), records, how);
            if (!why.isEmpty())
                QSKIP(qPrintable(why));
        }
        showEditor();
        ctl<QLineEdit>(editor, "txtCognome")->setText("Rossi");
        ctl<QLineEdit>(editor, "txtNome")->setText("Mario");
        // The editor holds typed names, so a save button press would pass the field checks and
        // reach the archive.
        click(control<QAbstractButton>(button));
        QCOMPARE(messages->count(), 1);
        QCOMPARE(messages->last().kind, MessageKind::Error);
        QCOMPARE(messages->last().text, message);
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), QString());
        // The typed surname is not replaced by anything loaded.
        QCOMPARE(text("txtCognome"), QStringLiteral("Rossi"));
        // The file the refused name leads to is left as it was.
        QFile other(folder->file("altro"));
        // Checked only when that file exists and opens.
        if (other.open(QIODevice::ReadOnly))
            QCOMPARE(other.readAll(), records);
    }

    // Each row types keys into an empty field and expects what is shown after the last key.
    void keys_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown"); // after the last key is released

        // Digit fields refuse blanks, letters and punctuation: "12 a.-,34" keeps "1234".
        QTest::newRow("VAT number takes digits") << "txtIva" << "12 a.-,34" << "1234";
        QTest::newRow("card number takes digits") << "txtCarta" << "4111 x1111" << "41111111";
        QTest::newRow("notice takes digits") << "txtPreavviso" << "3,0" << "30";
        // The amount fields take a comma but no dot and no blank, as "12,5." and "1 0,2" show.
        QTest::newRow("pay takes a comma") << "txtTotale" << "12,5." << "12,5";
        QTest::newRow("instalment takes a comma") << "txtRata" << "1 0,2" << "10,2";
        // Both province combos upper-case what is typed in their edit.
        QTest::newRow("province upper-cased") << "txtProvRes" << "rm" << "RM";
        QTest::newRow("birth province upper-cased") << "txtProvNasc" << "ee" << "EE";
        QTest::newRow("sex upper-cased") << "txtSesso" << "f" << "F";
        // The tax code loses its blanks as it is typed, as well as being upper-cased.
        QTest::newRow("tax code trimmed") << "txtCodFisc" << "  rss " << "RSS";
        QTest::newRow("IBAN loses a trailing blank") << "txtIban" << "it60 " << "IT60";
        QTest::newRow("e-mail trimmed, case kept") << "txtEmail" << " A@b.IT " << "A@b.IT";
        // The accented letter keeps its case while the plain b is upper-cased.
        QTest::newRow("accents keep their case") << "txtCodFisc" << "àb" << "àB";
        // txtCap stops at 5 characters: "0010099" keeps "00100".
        QTest::newRow("typing stops at the limit") << "txtCap" << "0010099" << "00100";
        // Date fields accept any text; dates are checked only on save.
        QTest::newRow("dates are free text") << "txtDataNasc" << "ieri" << "ieri";
    }

    // Types one row's keys and compares the result.
    void keys()
    {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        showEditor();
        focusOn(field);
        // Only line edits are cleared; the combos start empty on a fresh editor.
        if (auto *edit = qobject_cast<QLineEdit *>(control(field)))
            edit->clear();
        type(keys);
        QCOMPARE(text(field), shown);
    }

    // What a field shows once the focus leaves it, for the fields that normalise on leaving and
    // one field that does not.
    void leavingAField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");

        // An empty or blank notice becomes "0"; digits are kept as typed, leading zero included.
        QTest::newRow("notice empty") << "txtPreavviso" << "" << "0";
        QTest::newRow("notice blank") << "txtPreavviso" << "  " << "0";
        QTest::newRow("notice with digits") << "txtPreavviso" << "07" << "07";
        // Pay always gets two decimals, but more decimals are rounded to four: "12,34567" becomes
        // "12,3457".
        QTest::newRow("pay empty") << "txtTotale" << "" << "0,00";
        QTest::newRow("pay whole") << "txtTotale" << "12" << "12,00";
        QTest::newRow("pay rounded") << "txtTotale" << "12,34567" << "12,3457";
        // Text that cannot be read as a number becomes "0,00".
        QTest::newRow("pay unconvertible") << "txtTotale" << "1,2,3" << "0,00";
        // A value starting with the comma is read as zero before it: ",5" becomes "0,50".
        QTest::newRow("instalment one decimal") << "txtRata" << ",5" << "0,50";
        QTest::newRow("instalment twice normal") << "txtRata" << "12,50" << "12,50";
        // Fields that do not normalise keep even a lone blank.
        QTest::newRow("other fields untouched") << "txtFrazionamento" << " " << " ";
    }

    // Checks the focus frame and the value normalised on leaving.
    void leavingAField()
    {
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(QString, after);
        showEditor();
        focusOn(field);
        // Each field has a frame named "eff" plus its name without "txt", e.g. txtPreavviso gives
        // effPreavviso.
        const QString frame = QStringLiteral("eff") + field.mid(3);
        // The frame is shown while its field has the focus.
        QVERIFY(control<QFrame>(frame)->isVisible());
        // Written directly, so only the leaving step acts on the value.
        qobject_cast<QLineEdit *>(control(field))->setText(before);
        // Tab, not Return, leaves the field, so normalisation does not depend on the Return chain.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(focusName() != field);
        // The frame is hidden once the focus is gone.
        QVERIFY(!control<QFrame>(frame)->isVisible());
        QCOMPARE(text(field), after);
    }

    // Tabbing shows one frame at a time, the focused field's.
    void focusFrames()
    {
        // Tabs through all 45 fields from the start focus on txtCognome.
        showEditor();
        for (int i = 0; i < 45; ++i) {
            QCOMPARE(focusName(), Chain[i]);
            // Counts the visible frames among all 45; exactly one, the focused field's, may be
            // shown.
            int visible = 0;
            for (const QString &name : Chain)
                visible += control<QFrame>("eff" + name.mid(3))->isVisible() ? 1 : 0;
            QCOMPARE(visible, 1);
            QVERIFY(control<QFrame>("eff" + Chain[i].mid(3))->isVisible());
            // Tab follows the same order as the Return chain.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // After 45 Tabs the focus is back on the first field.
        QCOMPARE(focusName(), QStringLiteral("txtCognome"));
    }

    // The status text expected when the pointer is over each button.
    void hints_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("hint");
        QTest::newRow("cmdNuovo") << "cmdNuovo" << "Prepara la schermata per la registrazione di una nuova scheda.";
        QTest::newRow("cmdSalva") << "cmdSalva" << "Salva la scheda corrente in archivio.";
        QTest::newRow("cmdTrova") << "cmdTrova" << "Trova una scheda in archivio.";
        QTest::newRow("cmdFile") << "cmdFile" << "Allega file alla scheda corrente.";
        QTest::newRow("cmdAnteprima") << "cmdAnteprima" << "Visualizza l'anteprima di stampa della scheda corrente.";
        QTest::newRow("cmdStampa") << "cmdStampa" << "Stampa la scheda corrente.";
        QTest::newRow("cmdPrimo") << "cmdPrimo" << "Visualizza la prima scheda in archivio.";
        QTest::newRow("cmdIndietro") << "cmdIndietro" << "Visualizza la scheda precedente in archivio.";
        QTest::newRow("cmdAvanti") << "cmdAvanti" << "Visualizza la scheda successiva in archivio.";
        QTest::newRow("cmdUltimo") << "cmdUltimo" << "Visualizza l'ultima scheda in archivio.";
        QTest::newRow("cmdEsporta") << "cmdEsporta" << "Esporta le schede in archivio in un file di Microsoft Excel.";
        QTest::newRow("cmdScaduti") << "cmdScaduti" << "Visualizza il riepilogo dei contratti in scadenza o scaduti.";
        QTest::newRow("cmdGuida") << "cmdGuida" << "Visualizza la guida in linea.";
        QTest::newRow("cmdEsci") << "cmdEsci" << "Esci da questa schermata di lavoro.";
        QTest::newRow("btnCodFisc") << "btnCodFisc" << "Controlla il codice fiscale.";
        QTest::newRow("btnIva") << "btnIva" << "Controlla il numero di partita IVA.";
        QTest::newRow("btnEmail") << "btnEmail" << "Invia una e-mail all'indirizzo indicato.";
        QTest::newRow("btnIban") << "btnIban" << "Controlla l'IBAN.";
        QTest::newRow("btnCarta") << "btnCarta" << "Controlla il numero di carta di credito.";
    }

    // Moves the pointer over one control, checks its status text, then moves it onto a bare part
    // of a section and checks that the text is empty.
    void hints()
    {
        QFETCH(QString, control);
        QFETCH(QString, hint);
        showEditor();
        // Room for the whole design size: the test screen is smaller.
        editor->setWindowState(Qt::WindowNoState);
        // 1016 by 713 is the design size, so every control lies inside the window.
        editor->resize(1016, 713);
        // Lets the resize and the relayout happen before the pointer moves.
        QCoreApplication::processEvents();
        // Moves go through the window, which hands them to the control under
        // the pointer, as the real pointer does.
        const auto moveOver = [this](QWidget *w, QPoint at) {
            // The point is mapped into editor coordinates and sent to the editor's window, so Qt
            // delivers the move to the widget under it.
            QTest::mouseMove(editor->windowHandle(), w->mapTo(editor, at));
        };
        QWidget *w = this->control(control);
        // The centre of the control is surely over it.
        moveOver(w, w->rect().center());
        QCOMPARE(ctl<QLabel>(editor, "panInfo")->text(), hint);
        // The section background clears it.
        moveOver(ctl<QFrame>(editor, "shpSezione02"), QPoint(ctl<QFrame>(editor, "shpSezione02")->width() - 3, 3));
        QCOMPARE(ctl<QLabel>(editor, "panInfo")->text(), QString());
    }

    // The address read from the field and the single mailto target expected at the opener.
    void emailButton_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("target");
        // The system opener gets the address as one argument, without the
        // double quotes it travels in.
        QTest::newRow("pasted with blanks") << "  m.rossi@example.it\t" << "mailto:m.rossi@example.it";
        // An empty field still opens a bare "mailto:".
        QTest::newRow("empty") << "" << "mailto:";
        // Whatever else the field holds is part of the address, never a
        // query or a second recipient.
        QTest::newRow("query") << "a@b?attach=/home/x/.ssh/id_rsa"
                               << "mailto:a@b%3Fattach%3D%2Fhome%2Fx%2F.ssh%2Fid_rsa";
        QTest::newRow("second recipient and header") << "a@b,c@d&cc=e@f"
                                                     << "mailto:a@b%2Cc@d%26cc%3De@f";
        QTest::newRow("blank, percent and accent") << "m rossi%20@é.it"
                                                   << "mailto:m%20rossi%2520@%C3%A9.it";
    }

    // Sets the field, clicks the button and expects exactly one target.
    void emailButton()
    {
        QFETCH(QString, address);
        QFETCH(QString, target);
        showEditor();
        ctl<QLineEdit>(editor, "txtEmail")->setText(address);
        click(ctl<QAbstractButton>(editor, "btnEmail"));
        QCOMPARE(opener->targets, QStringList{target});
    }

    // Each row: the checker button, the field it reads, the field's value, the dialog class
    // expected, the dialog's edit, and the text expected there.
    void checkerButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("checker");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("filled");

        QTest::newRow("tax code") << "btnCodFisc" << "txtCodFisc" << " RSSMRA80A01H501U "
            << "TfrmCodFisc" << "txtCodFisc" << "RSSMRA80A01H501U";
        QTest::newRow("tax code empty") << "btnCodFisc" << "txtCodFisc" << "  "
            << "TfrmCodFisc" << "txtCodFisc" << "";
        // A tax code of digits alone opens the VAT checker instead, trimmed.
        QTest::newRow("digits in the tax code") << "btnCodFisc" << "txtCodFisc" << "01234567897 "
            << "TfrmPartitaIva" << "txtPartitaIva" << "01234567897";
        QTest::newRow("VAT number") << "btnIva" << "txtIva" << "01234567897"
            << "TfrmPartitaIva" << "txtPartitaIva" << "01234567897";
        QTest::newRow("IBAN") << "btnIban" << "txtIban" << "IT60X0542811101000000123456 "
            << "TfrmIban" << "txtIban" << "IT60X0542811101000000123456";
        // The card field holds 50 digits, more than the checker lets one type.
        QTest::newRow("card, longer than the checker types")
            << "btnCarta" << "txtCarta" << QString(40, QLatin1Char('4'))
            << "TfrmCarta" << "txtNumero" << QString(40, QLatin1Char('4'));
    }

    // Clicks a checker button and records what the dialog received and who owns it.
    void checkerButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, checker);
        QFETCH(QString, edit);
        QFETCH(QString, filled);
        showEditor();
        qobject_cast<QLineEdit *>(control(field))->setText(value);
        QString seen;
        QWidget *owner = nullptr;
        // Runs while the dialog is shown, reading its edit and its parent.
        modal->on(checker, [&](QDialog *dialog) {
            seen = dialog->findChild<QLineEdit *>(edit)->text();
            owner = dialog->parentWidget();
        });
        click(control<QAbstractButton>(button));
        // Exactly one dialog was shown, of the expected class.
        QCOMPARE(modal->shown, QStringList{checker});
        QCOMPARE(seen, filled);
        // The dialog is parented to the editor.
        QCOMPARE(owner, editor);
        // Thrown away once closed.
        QCOMPARE(editor->findChildren<QDialog *>().size(), 0);
        // The editor's field keeps its untrimmed value; the checker only reads it.
        QCOMPARE(qobject_cast<QLineEdit *>(control(field))->text(), value);
    }

    // The hidden labels hold blank-padded values, and the attachment dialog is cancelled.
    void attachments()
    {
        showEditor();
        // Leading and trailing blanks, an empty path beside a description, and a path without one.
        ctl<QLabel>(editor, "lblFile01")->setText(" /a/uno.pdf ");
        ctl<QLabel>(editor, "lblDesc01")->setText("Contratto ");
        ctl<QLabel>(editor, "lblFile02")->setText("");
        ctl<QLabel>(editor, "lblDesc02")->setText(" Documento");
        ctl<QLabel>(editor, "lblFile03")->setText("/c/tre.png");
        ctl<QLabel>(editor, "lblDesc03")->setText("");
        QStringList seen;
        modal->on("TfrmAllegaCartella", [&](QDialog *d) {
            auto *dialog = qobject_cast<TfrmAllegaCartella *>(d);
            // Reads the dialog's hidden lblMemory label and its six edits before anything is
            // changed.
            seen << ctl<QLabel>(dialog, "lblMemory")->text() << ctl<QLineEdit>(dialog, "txtFile01")->text() << ctl<QLineEdit>(dialog, "txtDesc01")->text()
                 << ctl<QLineEdit>(dialog, "txtFile02")->text() << ctl<QLineEdit>(dialog, "txtDesc02")->text() << ctl<QLineEdit>(dialog, "txtFile03")->text()
                 << ctl<QLineEdit>(dialog, "txtDesc03")->text();
            // lblMemory is not visible to the user.
            QVERIFY(!ctl<QLabel>(dialog, "lblMemory")->isVisible());
            // Cancelled: nothing comes back.
            ctl<QLineEdit>(dialog, "txtDesc01")->setText("cambiata");
            QTest::mouseClick(ctl<QPushButton>(dialog, "btnAnnulla"), Qt::LeftButton);
        });
        click(ctl<QAbstractButton>(editor, "cmdFile"));
        // The dialog receives "istruttori" in lblMemory and every value trimmed, empty ones
        // included.
        QCOMPARE(seen, (QStringList{"istruttori", "/a/uno.pdf", "Contratto", "", "Documento",
                                    "/c/tre.png", ""}));
        // After the cancel the label keeps its own untrimmed text.
        QCOMPARE(ctl<QLabel>(editor, "lblDesc01")->text(), QStringLiteral("Contratto "));
        // The attachment dialog does not save, so no record number appears.
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), QString());
        // The dialog is gone once it has closed.
        QCOMPARE(editor->findChildren<QDialog *>().size(), 0);
    }

    // Opens the help dialog and checks its title and the order of its paragraphs.
    void help()
    {
        showEditor();
        QString title;
        QStringList paragraphs;
        modal->on("TfrmGuida", [&](QDialog *d) {
            auto *dialog = qobject_cast<TfrmGuida *>(d);
            title = ctl<QLabel>(dialog, "lblTitolo")->text();
            // Splits on any run of CR and LF characters, so both line-ending styles give one entry
            // per paragraph.
            for (const QString &line : ctl<QPlainTextEdit>(dialog, "txtGuida")->toPlainText().split(QRegularExpression("[\r\n]+")))
                if (!line.trimmed().isEmpty())
                    paragraphs << line;
        });
        click(ctl<QAbstractButton>(editor, "cmdGuida"));
        QCOMPARE(modal->shown, QStringList{"TfrmGuida"});
        QCOMPARE(title, QStringLiteral("Applicazione Anagrafica Lavoratori."));
        // In their order: what the application is for, what a record holds,
        // the contract, attachments, new/update/recall, the checkers, the
        // search, export and print.
        const QStringList marks = {"responsabile", "Note", "segnale di pericolo", "Allega file",
                                   "Nuovo", "ufficio provinciale", "Trova", "Excel"};
        // Exactly as many paragraphs as marks.
        QCOMPARE(paragraphs.size(), marks.size());
        for (int i = 0; i < marks.size(); ++i)
            QVERIFY2(paragraphs.at(i).contains(marks.at(i)), qPrintable(marks.at(i)));
    }

    // The record number on screen is no longer in the file (it was replaced
    // meanwhile): nothing is written past the end.
    void saveOfANumberNotInTheArchive()
    {
        // A one-record archive, while the screen claims record 3.
        writeArchive(workerBytes({{Surname, "Bianchi"}}));
        showEditor();
        ctl<QLineEdit>(editor, "txtCognome")->setText("Rossi");
        ctl<QLineEdit>(editor, "txtNome")->setText("Mario");
        // A number past the end of the file turns the save into an update of a record that does
        // not exist.
        ctl<QLabel>(editor, "lblPosizione")->setText("3");
        click(ctl<QAbstractButton>(editor, "cmdSalva"));
        QCOMPARE(messages->count(), 1);
        QCOMPARE(messages->last().kind, MessageKind::Error);
        // Refused with AccessMessage as an Error.
        QCOMPARE(messages->last().text, AccessMessage);
        const QByteArray file = readArchive();
        // Still one record; nothing is written at record 3's offset or beyond.
        QCOMPARE(file.size(), RecordSize);
        QCOMPARE(storedValue(file, 1, Surname), QByteArray("Bianchi"));
        // The number on screen is left as it was.
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), QStringLiteral("3"));
    }

    // The start screen's workers tile opens the editor on a blank record;
    // closing it, by Esci or by the title bar, goes back.
    void fromAndBackToTheStartScreen_data()
    {
        // true closes the editor as the title bar does; false clicks Esci.
        QTest::addColumn<bool>("titleBar");
        QTest::newRow("Esci") << false;
        QTest::newRow("title bar") << true;
    }

    // Leaves the editor by one of the two ways, checks that the start screen is back, then opens
    // the editor again.
    void fromAndBackToTheStartScreen()
    {
        QFETCH(bool, titleBar);
        showEditor();
        QVERIFY(editor->isVisible());
        // Unsaved text on screen does not stop the editor closing, and raises no message.
        ctl<QLineEdit>(editor, "txtCognome")->setText("Rossi");
        // QWidget::close, the path a title-bar close also takes.
        if (titleBar)
            editor->close();
        else
            click(ctl<QAbstractButton>(editor, "cmdEsci"));
        // The startScreenWanted connection made in init has shown the start screen again.
        QVERIFY(startScreen->isVisible());
        QVERIFY(!editor->isVisible());
        QCOMPARE(messages->count(), 0);

        // The second workers control of the start screen, btnAnagrafica, also opens the editor.
        QTest::mouseClick(ctl<QAbstractButton>(startScreen, "btnAnagrafica"), Qt::LeftButton);
        QVERIFY(!startScreen->isVisible());
        // The unsaved surname is gone: the editor opens on a blank record.
        QCOMPARE(text("txtCognome"), QString());
        // The defaults are back as well.
        QCOMPARE(text("txtDecorrenza"), QStringLiteral("05/03/2024"));
    }
};

// Creates the QApplication and runs every private slot in the order declared, each wrapped in init
// and cleanup.
QTEST_MAIN(TestIstruttori)
#include "tst_istruttori.moc"
