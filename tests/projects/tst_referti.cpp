// The project editor: its fields, tabs and status line, and what Salva,
// Duplica, Nuovo and the four arrows do to the year archive.

#include "ProjectBytes.h"
#include "common/ProjectRecord.h"
#include "common/RecordFile.h"
#include "projects/Referti.h"
#include "app/Startup.h"
#include "support/Controls.h"
#include "support/Fakes.h"
#include "support/Faults.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using platform::MessageKind;
namespace pb = projectbytes;

// Tests the project editor TfrmReferti on its own, against a temporary program folder and a
// FakeMessages that records each message the editor shows. init builds a fresh editor for each
// test and points it at the 2014 archive in that folder. It then shows the editor unmaximised and
// active, so focus and key events behave as on a desktop. Tests either click the real controls or
// call the click slots directly, then check the widgets and, after a save, the archive bytes
// through the projectbytes helpers. Faults come from the support fakes: a path below a regular
// file, a failing disk sync, a full small file system and a folder where the archive should be.
Q_DECLARE_METATYPE(platform::MessageKind)

namespace {

// Information text when a browsing button finds no record in the archive.
const QString NoRecords = QStringLiteral("L'archivio non contiene nessuna scheda.");
// Shown after a Salva that appends a new record.
const QString Inserted = QStringLiteral("La scheda corrente è stata inserita in archivio.");
// Shown after a Salva that rewrites the record whose position is on screen.
const QString Updated = QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");

// A record file of `names.size()` records, each with only its name set.
QByteArray archiveOf(const QList<QByteArray> &names)
{
    // Records are concatenated in list order, so name i is record i + 1; an empty list gives an
    // empty file.
    QByteArray bytes;
    for (const QByteArray &name : names)
        bytes += pb::record({{pb::Name, name}});
    return bytes;
}

} // namespace

// The members are rebuilt in init for each test; editor is a plain pointer owned by the fixture
// and deleted in cleanup.
class TestReferti : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder;
    // Recreated for each test, so its count starts at zero.
    std::unique_ptr<FakeMessages> messages;
    // Null between tests; cleanup deletes it and resets it here.
    TfrmReferti *editor = nullptr;

    // The same path that init hands to setArchive.
    QString archive() const { return folder->file(QStringLiteral("2014.prg")); }

    // Looks a control up by a name known only at run time, such as a data-driven row's name or
    // "btn" plus a tab name.
    template <typename T>
    T *control(const QString &name) const
    {
        T *c = editor->findChild<T *>(name);
        // qFatal ends the whole run, so a misspelt or renamed control stops the tests at once
        // instead of failing on a null pointer.
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }
    // Returns the one visible panel, nullptr if none is visible, or the editor itself if two or
    // more are, so a comparison against a single panel fails in both wrong cases.
    QWidget *visiblePanel() const
    {
        QWidget *shown = nullptr;
        for (QWidget *p : {ctl<QWidget>(editor, "panDescrizione"), ctl<QWidget>(editor, "panPartecipanti"), ctl<QWidget>(editor, "panMateriali"),
                           ctl<QWidget>(editor, "panRegistro"), ctl<QWidget>(editor, "panCosti")})
            if (p->isVisibleTo(editor))
                shown = shown ? editor : p;  // two visible panels show up as the window itself
        return shown;
    }
    // Collects the visible focus frames; by the checks below each one is named "eff" plus its
    // field's name without "txt".
    QStringList visibleFrames() const
    {
        QStringList names;
        for (QFrame *f : editor->findChildren<QFrame *>())
            if (f->objectName().startsWith(QLatin1String("eff")) && f->isVisibleTo(editor))
                names << f->objectName();
        return names;
    }
    // The fields that Salva tests, all filled.
    void fillMandatory()
    {
        // Exactly the seven fields Salva refuses to save blank, filled with valid values, so a
        // test can blank just the one it is about.
        ctl<QLineEdit>(editor, "txtNome")->setText(QStringLiteral("Magazzino"));
        ctl<QLineEdit>(editor, "txtCodice")->setText(QStringLiteral("M-1"));
        ctl<QLineEdit>(editor, "txtAmbito")->setText(QStringLiteral("Logistica"));
        // Dates and amounts are already in the shown formats, so no leave handler would change
        // them.
        ctl<QLineEdit>(editor, "txtDataInizio")->setText(QStringLiteral("07/03/2014"));
        ctl<QLineEdit>(editor, "txtDataScade")->setText(QStringLiteral("30/09/2014"));
        ctl<QLineEdit>(editor, "txtCostoPrev")->setText(QStringLiteral("100,00"));
        ctl<QLineEdit>(editor, "txtTotCosti")->setText(QStringLiteral("20,00"));
    }
    void showActive()
    {
        editor->show();
        // The test screen is smaller than the window's design size: unmaximised,
        // every control lies inside the window.
        editor->setWindowState(Qt::WindowNoState);
        // Lets the state change take effect before the resize, or the window might still be
        // maximised when the new size is applied.
        QCoreApplication::processEvents();
        editor->resize(995, 692);
        // The window system may apply the resize later, so this waits until the size is really
        // set.
        QTRY_COMPARE(editor->size(), QSize(995, 692));
        // Active so that setFocus and the key events in the tests reach the editor's fields.
        QApplication::setActiveWindow(editor);
        QVERIFY(QTest::qWaitForWindowActive(editor));
    }
    void leave(QWidget *field)
    {
        // The field must really get the focus first, or moving away would not count as leaving it.
        field->setFocus();
        QCOMPARE(QApplication::focusWidget(), field);
        // Moving the focus to the name field makes the left field run its leave handling, e.g.
        // turning "12" into "12,00".
        ctl<QLineEdit>(editor, "txtNome")->setFocus();
        QCOMPARE(QApplication::focusWidget(), ctl<QLineEdit>(editor, "txtNome"));
    }

private slots:
    // Process-wide setup, done once before the first test.
    void initTestCase() { Startup::initProcess(); }

    void init()
    {
        // The folder comes first, since archive() builds its path from it.
        folder = std::make_unique<TempProgramFolder>();
        messages = std::make_unique<FakeMessages>();
        // The messages fake is created before the editor, so every message the editor shows is
        // recorded.
        editor = new TfrmReferti;
        // The archive is set before the window is shown; nothing is created on disk until a save
        // or a browse.
        editor->setArchive(archive(), QStringLiteral("2014"));
        showActive();
    }

    void cleanup()
    {
        // Hidden before deletion, then the fakes and the folder are released only after the editor
        // is gone.
        editor->hide();
        delete editor;
        editor = nullptr;
        messages.reset();
        folder.reset();
        // Catches dialogs or windows a test left open, naming the first one found.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName() + QStringLiteral(" left visible")));
    }

    // ---- the window ------------------------------------------------------------

    void opensOnAnEmptyNewRecord()
    {
        // Leaves old values, a position, a tick and another tab on screen, so the reshow below has
        // something to reset.
        ctl<QLineEdit>(editor, "txtNome")->setText(QStringLiteral("vecchio"));
        ctl<QPlainTextEdit>(editor, "txtFasi")->setPlainText(QStringLiteral("vecchio"));
        ctl<QLabel>(editor, "lblPosizione")->setText(QStringLiteral("4"));
        ctl<QLabel>(editor, "lblDesc02")->setText(QStringLiteral("vecchio"));
        ctl<QCheckBox>(editor, "chkTerminato")->setChecked(true);
        editor->btnCosti_AClick();
        // Hiding and showing again must bring back a blank new record.
        editor->hide();
        showActive();

        for (QLineEdit *e : editor->findChildren<QLineEdit *>()) {
            const QString name = e->objectName();
            // The two amount fields start at "0,00" and the participant count at "0"; every other
            // line edit is empty.
            const QString expected = (name == QLatin1String("txtCostoPrev") || name == QLatin1String("txtTotCosti"))
                                         ? QStringLiteral("0,00")
                                     : name == QLatin1String("txtTotMembri") ? QStringLiteral("0")
                                                                              : QString();
            QCOMPARE(e->text(), expected);
        }
        for (QPlainTextEdit *m : editor->findChildren<QPlainTextEdit *>())
            QCOMPARE(m->toPlainText(), QString());
        // Attachment labels and the position are emptied too, so a following Salva appends.
        for (QLabel *l : {ctl<QLabel>(editor, "lblFile01"), ctl<QLabel>(editor, "lblFile02"), ctl<QLabel>(editor, "lblFile03"), ctl<QLabel>(editor, "lblDesc01"),
                          ctl<QLabel>(editor, "lblDesc02"), ctl<QLabel>(editor, "lblDesc03"), ctl<QLabel>(editor, "lblPosizione")})
            QCOMPARE(l->text(), QString());
        QVERIFY(!ctl<QCheckBox>(editor, "chkTerminato")->isChecked());
        // The description panel is open again, though the costs tab was open before the hide.
        QCOMPARE(visiblePanel(), ctl<QWidget>(editor, "panDescrizione"));
        QCOMPARE(QApplication::focusWidget(), ctl<QLineEdit>(editor, "txtNome"));
        QCOMPARE(ctl<QLabel>(editor, "lblFile")->text(), archive());
        QCOMPARE(ctl<QLabel>(editor, "panInfo")->text(), QStringLiteral("Pronto per archiviare una nuova scheda..."));
        // Opening the editor does not create the year file.
        QVERIFY(!QFile::exists(archive()));
        QCOMPARE(messages->count(), 0);
    }

    void isAMaximisedSizeableMainWindow()
    {
        // Shown without showActive, so the window's own default state is what is checked.
        editor->hide();
        editor->show();
        QVERIFY(editor->windowState() & Qt::WindowMaximized);
        QVERIFY(editor->windowFlags() & Qt::WindowMaximizeButtonHint);
        // No maximum size, so the window can be resized and maximised freely.
        QCOMPARE(editor->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        // Its minimum is the design size that showActive resizes to.
        QCOMPARE(editor->minimumSize(), QSize(995, 692));
        QCOMPARE(editor->windowTitle(), QStringLiteral(" Corvalume - Archivio progetti anno 2014"));
    }

    void inputsTakeTheirTypingLimits_data()
    {
        // The field, the key that fills it (a digit for the filtered fields) and the length it
        // stops at; -1 means a memo with no limit.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QChar>("key");
        QTest::addColumn<int>("limit");
        QTest::newRow("txtNome") << "txtNome" << QChar('x') << 120;
        QTest::newRow("txtCodice") << "txtCodice" << QChar('x') << 30;
        QTest::newRow("txtAmbito") << "txtAmbito" << QChar('x') << 50;
        QTest::newRow("txtDescrizione") << "txtDescrizione" << QChar('x') << 250;
        // Digits are used because this field swallows letters, which would test the filter instead
        // of the limit.
        QTest::newRow("txtCostoPrev") << "txtCostoPrev" << QChar('9') << 12;
        QTest::newRow("txtStato") << "txtStato" << QChar('x') << 50;
        QTest::newRow("txtResponsabile") << "txtResponsabile" << QChar('x') << 50;
        QTest::newRow("txtRecapito") << "txtRecapito" << QChar('x') << 50;
        QTest::newRow("txtObiettivi") << "txtObiettivi" << QChar('x') << 250;
        QTest::newRow("txtQuestioni") << "txtQuestioni" << QChar('x') << 250;
        QTest::newRow("txtTotMembri") << "txtTotMembri" << QChar('9') << 4;
        // Two characters short of its 12-byte field.
        QTest::newRow("txtTotCosti") << "txtTotCosti" << QChar('9') << 10;
        QTest::newRow("txtFasi memo") << "txtFasi" << QChar('x') << -1;
        QTest::newRow("txtAnnotazioni memo") << "txtAnnotazioni" << QChar('x') << -1;
    }
    // Types 300 keys, more than any limit, so each line edit must stop at exactly its limit while
    // a memo keeps all 300.
    void inputsTakeTheirTypingLimits()
    {
        QFETCH(QString, field);
        QFETCH(QChar, key);
        QFETCH(int, limit);
        const int typed = 300;
        QWidget *w = control<QWidget>(field);
        // Cleared first so that a default such as "0,00" does not take part of the limit.
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->clear();
        QTest::keyClicks(w, QString(typed, key));
        if (auto *e = qobject_cast<QLineEdit *>(w))
            QCOMPARE(e->text(), QString(limit, key));
        else
            QCOMPARE(qobject_cast<QPlainTextEdit *>(w)->toPlainText(), QString(typed, key));
    }

    void programmedTextsLongerThanTheLimitStayWhole()
    {
        fillMandatory();
        // Twelve characters, though typing stops this field at ten: text set by code is kept
        // whole.
        ctl<QLineEdit>(editor, "txtTotCosti")->setText(QStringLiteral("123456789,00"));
        QCOMPARE(ctl<QLineEdit>(editor, "txtTotCosti")->text(), QStringLiteral("123456789,00"));
        ctl<QLineEdit>(editor, "txtCostoPrev")->setText(QStringLiteral("999999999999"));
        // Leaving the field adds ",00" even past the typing limit: "999999999999" becomes the
        // fifteen-character "999999999999,00".
        leave(ctl<QLineEdit>(editor, "txtCostoPrev"));
        QCOMPARE(ctl<QLineEdit>(editor, "txtCostoPrev")->text(), QStringLiteral("999999999999,00"));
        // Salva cuts them to their 12-byte fields; the screen keeps them whole.
        ctl<QLineEdit>(editor, "txtTotCosti")->setText(QStringLiteral("1234567890,125"));
        // Salva stores the first twelve bytes of each amount and does not reformat it.
        editor->cmdSalvaClick();
        QCOMPARE(messages->last().text, Inserted);
        const QByteArray file = pb::readFile(archive());
        // The first twelve of "999999999999,00" are the twelve nines, then the terminator.
        QCOMPARE(pb::raw(file, 1, pb::PlannedCost), QByteArray("999999999999\0", 13));
        // "1234567890,125" cut to twelve bytes gives "1234567890,1"; this field was never left, so
        // Salva saw it unformatted.
        QCOMPARE(pb::raw(file, 1, pb::TotalPaid), QByteArray("1234567890,1\0", 13));
        // The cut happens only in the file; the field on screen is unchanged.
        QCOMPARE(ctl<QLineEdit>(editor, "txtCostoPrev")->text(), QStringLiteral("999999999999,00"));
    }

    void tabsShowOnePanelAndFocusItsFirstField_data()
    {
        // The tab name, its panel and the field that must get the focus when it opens.
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("first");
        QTest::newRow("Partecipanti") << "Partecipanti" << "panPartecipanti" << "txtMembri";
        QTest::newRow("Materiali") << "Materiali" << "panMateriali" << "txtMateriali";
        QTest::newRow("Registro") << "Registro" << "panRegistro" << "txtEspletate";
        QTest::newRow("Costi") << "Costi" << "panCosti" << "txtCosti";
        QTest::newRow("Descrizione") << "Descrizione" << "panDescrizione" << "txtDescrizione";
    }
    void tabsShowOnePanelAndFocusItsFirstField()
    {
        QFETCH(QString, tab);
        QFETCH(QString, panel);
        QFETCH(QString, first);
        // Start from another tab so that every row changes something.
        editor->btnRegistro_AClick();
        if (tab == QLatin1String("Registro"))
            editor->btnMateriali_AClick();
        auto *open = control<QAbstractButton>(QStringLiteral("btn%1_A").arg(tab));
        // A real click on the tab's _A button, so its wiring is tested and not only its slot.
        QTest::mouseClick(open, Qt::LeftButton);
        QCOMPARE(visiblePanel(), control<QWidget>(panel));
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(first));
        const QStringList tabs{"Descrizione", "Partecipanti", "Materiali", "Registro", "Costi"};
        for (const QString &t : tabs) {
            // Only the open tab shows its _B picture; every other tab shows its clickable _A
            // button.
            QCOMPARE(control<QWidget>(QStringLiteral("btn%1_A").arg(t))->isVisibleTo(editor), t != tab);
            QCOMPARE(control<QWidget>(QStringLiteral("btn%1_B").arg(t))->isVisibleTo(editor), t == tab);
        }
        // The open tab's picture is no button: clicking it changes nothing.
        ctl<QLineEdit>(editor, "txtNome")->setFocus();
        QTest::mouseClick(control<QWidget>(QStringLiteral("btn%1_B").arg(tab)), Qt::LeftButton);
        QCOMPARE(visiblePanel(), control<QWidget>(panel));
        // The focus placed on the name field stays there: the click on the _B picture neither
        // moved it nor reopened the panel.
        QCOMPARE(QApplication::focusWidget(), ctl<QLineEdit>(editor, "txtNome"));
    }

    void focusFramesFollowTheFocusInTabOrder()
    {
        // The Tab-key chain of the description panel, in order; the notes memo comes fourth,
        // between the scope and the description.
        const QStringList order{
            "txtNome", "txtCodice", "txtAmbito", "txtAnnotazioni", "txtDescrizione", "txtDataInizio",
            "txtDataScade", "txtCostoPrev", "txtStato", "txtResponsabile", "txtRecapito", "txtObiettivi",
            "txtQuestioni", "txtFasi"};
        ctl<QLineEdit>(editor, "txtNome")->setFocus();
        for (const QString &name : order) {
            QCOMPARE(QApplication::focusWidget()->objectName(), name);
            // Exactly one frame is visible, the focused field's: txtNome shows effNome and nothing
            // else.
            QCOMPARE(visibleFrames(), QStringList{QStringLiteral("eff") + name.mid(3)});
            // Tab is sent to the focused widget, moving the focus along the chain.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // The check box has no frame.
        QCOMPARE(QApplication::focusWidget(), ctl<QCheckBox>(editor, "chkTerminato"));
        // No frame is left visible while the check box has the focus.
        QCOMPARE(visibleFrames(), QStringList());

        // Fields on the other panels, checked by opening their panel and setting the focus
        // directly instead of tabbing.
        const QStringList elsewhere{"txtMembri", "txtTotMembri", "txtMateriali", "txtTecniche",
                                    "txtEspletate", "txtSvolgere", "txtCosti", "txtEffettuati",
                                    "txtEffettuare", "txtTotCosti"};
        // Parallel to elsewhere: entry i opens the panel that holds field i, so the two lists must
        // stay the same length and order.
        const QList<void (TfrmReferti::*)()> opens{
            &TfrmReferti::btnPartecipanti_AClick, &TfrmReferti::btnPartecipanti_AClick,
            &TfrmReferti::btnMateriali_AClick,    &TfrmReferti::btnMateriali_AClick,
            &TfrmReferti::btnRegistro_AClick,     &TfrmReferti::btnRegistro_AClick,
            &TfrmReferti::btnCosti_AClick,        &TfrmReferti::btnCosti_AClick,
            &TfrmReferti::btnCosti_AClick,        &TfrmReferti::btnCosti_AClick};
        for (int i = 0; i < elsewhere.size(); ++i) {
            (editor->*opens[i])();
            control<QWidget>(elsewhere[i])->setFocus();
            QCOMPARE(visibleFrames(), QStringList{QStringLiteral("eff") + elsewhere[i].mid(3)});
        }
        int frames = 0;
        for (QFrame *f : editor->findChildren<QFrame *>())
            frames += f->objectName().startsWith(QLatin1String("eff"));
        // The 14 fields in the chain and the 10 elsewhere make 24, so every "eff" frame in the
        // window has been checked once.
        QCOMPARE(frames, 24);
    }

    void hintsFollowTheMouse_data()
    {
        // The control under the mouse and the exact status-line text it must show.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("hint");
        QTest::newRow("cmdNuovo") << "cmdNuovo" << "Predisponi la schermata per l'inserimento di una nuova scheda.";
        QTest::newRow("cmdDuplica") << "cmdDuplica" << "Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti.";
        QTest::newRow("cmdSalva") << "cmdSalva" << "Salva la scheda corrente in archivio.";
        QTest::newRow("cmdTrova") << "cmdTrova" << "Trova una scheda in archivio.";
        QTest::newRow("cmdFile") << "cmdFile" << "Allega file alla scheda corrente.";
        QTest::newRow("cmdStampa") << "cmdStampa" << "Stampa la scheda riepilogativa del progetto corrente.";
        QTest::newRow("cmdPrimo") << "cmdPrimo" << "Visualizza la prima scheda in archivio.";
        QTest::newRow("cmdIndietro") << "cmdIndietro" << "Visualizza la scheda precedente in archivio.";
        QTest::newRow("cmdAvanti") << "cmdAvanti" << "Visualizza la scheda successiva in archivio.";
        QTest::newRow("cmdUltimo") << "cmdUltimo" << "Visualizza l'ultima scheda in archivio.";
        QTest::newRow("cmdEsporta") << "cmdEsporta" << "Esporta le schede in archivio in un file di Microsoft Excel.";
        QTest::newRow("cmdScaduti") << "cmdScaduti" << "Visualizza il riepilogo dei progetti non ultimati alla data di scadenza.";
        QTest::newRow("cmdGuida") << "cmdGuida" << "Visualizza la guida in linea.";
        QTest::newRow("cmdEsci") << "cmdEsci" << "Esci da questa schermata di lavoro.";
        QTest::newRow("impResponsabile") << "impResponsabile" << "Importa i dati dall'archivio anagrafico dei lavoratori.";
        QTest::newRow("txtDataInizio") << "txtDataInizio" << "Premi un tasto qualsiasi per importare una data dal calendario.";
        QTest::newRow("txtDataScade") << "txtDataScade" << "Premi un tasto qualsiasi per importare una data dal calendario.";
    }
    void hintsFollowTheMouse()
    {
        QFETCH(QString, control);
        QFETCH(QString, hint);
        QWidget *w = this->control<QWidget>(control);
        // The move is sent straight to the widget at (3, 3); no real cursor is needed.
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers it at once, so the status line can be checked on the next line.
        QApplication::sendEvent(w, &move);
        QCOMPARE(ctl<QLabel>(editor, "panInfo")->text(), hint);
        // The background of every panel clears it.
        for (const char *background : {"panContainer", "panDescrizione", "shpStato"}) {
            // The hint is put back before each background, so each of the three must clear it on
            // its own.
            ctl<QLabel>(editor, "panInfo")->setText(hint);
            QWidget *b = this->control<QWidget>(QLatin1String(background));
            QMouseEvent out(QEvent::MouseMove, QPointF(1, 1), b->mapToGlobal(QPointF(1, 1)), Qt::NoButton,
                            Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(b, &out);
            QCOMPARE(ctl<QLabel>(editor, "panInfo")->text(), QString());
        }
    }

    // ---- keys and leaving the fields -------------------------------------------------

    void filteredFieldsSwallowOtherKeys_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Digits and the comma survive, everything else is swallowed: "1a2 ,5.-x" leaves "12,5".
        QTest::newRow("amount keeps digits and comma") << "txtCostoPrev" << "1a2 ,5.-x" << "12,5";
        QTest::newRow("total paid keeps digits and comma") << "txtTotCosti" << "+7,e5" << "7,5";
        // The participant count keeps digits only, so the comma is swallowed too: "1,a2. " leaves
        // "12".
        QTest::newRow("participants keep digits only") << "txtTotMembri" << "1,a2. " << "12";
    }
    void filteredFieldsSwallowOtherKeys()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        auto *e = control<QLineEdit>(field);
        // Cleared so the typed keys start from an empty field, not from the "0,00" or "0" default.
        e->clear();
        QTest::keyClicks(e, typed);
        QCOMPARE(e->text(), kept);
        // Return is swallowed too, and the focus stays; Backspace still edits.
        e->setFocus();
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), e);
        QCOMPARE(e->text(), kept);
        QTest::keyClick(e, Qt::Key_Backspace);
        // One Backspace removes the last kept character, e.g. "12,5" becomes "12,".
        QCOMPARE(e->text(), kept.chopped(1));
        QCOMPARE(messages->count(), 0);
    }

    void returnMovesNoFocusAndMakesMemoLines()
    {
        // No Return chain in this window: the focus stays where it is.
        for (QLineEdit *e : {ctl<QLineEdit>(editor, "txtNome"), ctl<QLineEdit>(editor, "txtCodice"), ctl<QLineEdit>(editor, "txtAmbito"), ctl<QLineEdit>(editor, "txtDescrizione"),
                             ctl<QLineEdit>(editor, "txtStato"), ctl<QLineEdit>(editor, "txtResponsabile"), ctl<QLineEdit>(editor, "txtRecapito"), ctl<QLineEdit>(editor, "txtObiettivi"),
                             ctl<QLineEdit>(editor, "txtQuestioni")}) {
            // For each plain field, the text must stay "ab" and the focus must not move when
            // Return is pressed.
            e->setFocus();
            QTest::keyClicks(e, QStringLiteral("ab"));
            QTest::keyClick(e, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), e);
            QCOMPARE(e->text(), QStringLiteral("ab"));
        }
        ctl<QPlainTextEdit>(editor, "txtFasi")->setFocus();
        QTest::keyClicks(ctl<QPlainTextEdit>(editor, "txtFasi"), QStringLiteral("a"));
        // In a memo Return makes a new line: "a", Return, "b" gives "a\nb".
        QTest::keyClick(ctl<QPlainTextEdit>(editor, "txtFasi"), Qt::Key_Return);
        QTest::keyClicks(ctl<QPlainTextEdit>(editor, "txtFasi"), QStringLiteral("b"));
        QCOMPARE(QApplication::focusWidget(), ctl<QPlainTextEdit>(editor, "txtFasi"));
        QCOMPARE(ctl<QPlainTextEdit>(editor, "txtFasi")->toPlainText(), QStringLiteral("a\nb"));
        QCOMPARE(messages->count(), 0);
    }

    void leavingNormalisesAmountsAndCounts_data()
    {
        // The field, the text put in it and the text it must show after the focus leaves.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("left");
        QTest::newRow("whole amount") << "txtCostoPrev" << "12" << "12,00";
        QTest::newRow("one decimal") << "txtCostoPrev" << "12,5" << "12,50";
        // Three decimals are kept as given; only fewer than two are padded.
        QTest::newRow("four decimals kept") << "txtCostoPrev" << "12,345" << "12,345";
        // More than four decimals are rounded to four: "12,34567" becomes "12,3457".
        QTest::newRow("rounded to four") << "txtTotCosti" << "12,34567" << "12,3457";
        QTest::newRow("leading comma") << "txtTotCosti" << ",5" << "0,50";
        QTest::newRow("empty amount") << "txtTotCosti" << "" << "0,00";
        QTest::newRow("blank amount") << "txtCostoPrev" << "   " << "0,00";
        // Text that is no number becomes "0,00" instead of being kept.
        QTest::newRow("unconvertible") << "txtCostoPrev" << "1,2,3" << "0,00";
        QTest::newRow("already normal") << "txtTotCosti" << "0,00" << "0,00";
        // Leading zeros go with the reformatting: "007" becomes "7,00".
        QTest::newRow("leading zeros") << "txtCostoPrev" << "007" << "7,00";
        QTest::newRow("empty count") << "txtTotMembri" << "" << "0";
        QTest::newRow("blank count") << "txtTotMembri" << "  " << "0";
        // The count is filled only when blank; a typed "07" keeps its zero.
        QTest::newRow("count kept as typed") << "txtTotMembri" << "07" << "07";
        // Fields without a format keep the text exactly, blanks included.
        QTest::newRow("plain field untouched") << "txtStato" << " 5 " << " 5 ";
    }
    void leavingNormalisesAmountsAndCounts()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, left);
        auto *e = control<QLineEdit>(field);
        // The panel holding the field is opened first, since a hidden field cannot take the focus
        // that leave needs.
        if (field == QLatin1String("txtTotCosti"))
            editor->btnCosti_AClick();
        else if (field == QLatin1String("txtTotMembri"))
            editor->btnPartecipanti_AClick();
        e->setText(text);
        leave(e);
        QCOMPARE(e->text(), left);
    }

    void dateFieldsOpenTheCalendarOnAnyKey_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        // The expected value is the calendar's lblMemory text at the moment it opens; an empty tag
        // means the calendar must not open.
        QTest::addColumn<QString>("tag");  // empty: no calendar
        QTest::addColumn<QString>("text");
        QTest::newRow("letter") << "txtDataInizio" << int(Qt::Key_X) << "referti_datainizio" << "01/02/2014";
        QTest::newRow("arrow") << "txtDataScade" << int(Qt::Key_Up) << "referti_datascade" << "01/02/2014";
        QTest::newRow("digit") << "txtDataScade" << int(Qt::Key_5) << "referti_datascade" << "01/02/2014";
        // Delete and Backspace empty the field and open nothing.
        QTest::newRow("Delete empties") << "txtDataInizio" << int(Qt::Key_Delete) << "" << "";
        QTest::newRow("Backspace empties") << "txtDataScade" << int(Qt::Key_Backspace) << "" << "";
        // Shift+Tab starts with Shift alone: it must leave the field usable.
        QTest::newRow("Shift alone") << "txtDataInizio" << int(Qt::Key_Shift) << "" << "01/02/2014";
        // Tab leaves the field with its date and without a calendar.
        QTest::newRow("Tab") << "txtDataScade" << int(Qt::Key_Tab) << "" << "01/02/2014";
    }
    void dateFieldsOpenTheCalendarOnAnyKey()
    {
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(QString, tag);
        QFETCH(QString, text);
        // A local fake for this test; its handler only records the tag and picks no date, so the
        // field keeps its text when the calendar opens.
        FakeModal modal;
        QString seen;
        modal.on(QStringLiteral("TfrmCalendario"), [&seen](QDialog *d) {
            seen = d->findChild<QLabel *>(QStringLiteral("lblMemory"))->text();
        });
        auto *e = control<QLineEdit>(field);
        // Read-only, so no key can write into the field itself; only the calendar or emptying can
        // change it.
        QVERIFY(e->isReadOnly());
        e->setText(QStringLiteral("01/02/2014"));
        e->setFocus();
        QTest::keyClick(e, Qt::Key(key));
        // The calendar opened exactly once, or not at all when no tag is expected.
        QCOMPARE(modal.shown, tag.isEmpty() ? QStringList() : QStringList{"TfrmCalendario"});
        QCOMPARE(seen, tag);
        QCOMPARE(e->text(), text);
    }

    void attachmentsDialogGetsAndGivesBackTheSixTexts()
    {
        // Slot 1 fully set and slot 3 with a path only, so the dialog must receive both filled and
        // empty texts.
        ctl<QLabel>(editor, "lblFile01")->setText(QStringLiteral("/a/uno.pdf"));
        ctl<QLabel>(editor, "lblDesc01")->setText(QStringLiteral("uno"));
        ctl<QLabel>(editor, "lblFile03")->setText(QStringLiteral("/a/tre.odt"));
        FakeModal modal;
        QStringList filled;
        modal.on(QStringLiteral("TfrmAllegaCartella"), [&filled](QDialog *d) {
            // Reads the memory label and the six edits in slot order, recording what the dialog
            // was given on opening.
            for (const char *name : {"lblMemory", "txtFile01", "txtDesc01", "txtFile02", "txtDesc02", "txtFile03",
                                     "txtDesc03"}) {
                const QString n = QLatin1String(name);
                filled << (n.startsWith(QLatin1String("lbl")) ? d->findChild<QLabel *>(n)->text()
                                                               : d->findChild<QLineEdit *>(n)->text());
            }
            // Slot 2 gets outer blanks and slot 3 is cleared, testing trimming and emptying on the
            // way back.
            d->findChild<QLineEdit *>(QStringLiteral("txtFile02"))->setText(QStringLiteral(" /a/due.txt "));
            d->findChild<QLineEdit *>(QStringLiteral("txtDesc02"))->setText(QStringLiteral(" due "));
            d->findChild<QLineEdit *>(QStringLiteral("txtFile03"))->clear();
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("btnApplica")), Qt::LeftButton);
        });
        QTest::mouseClick(ctl<QAbstractButton>(editor, "cmdFile"), Qt::LeftButton);
        QCOMPARE(modal.shown, QStringList{"TfrmAllegaCartella"});
        // The memory label holds "referti", followed by the six editor label texts in slot order.
        QCOMPARE(filled, QStringList({"referti", "/a/uno.pdf", "uno", "", "", "/a/tre.odt", ""}));
        QCOMPARE(ctl<QLabel>(editor, "lblFile02")->text(), QStringLiteral("/a/due.txt"));
        QCOMPARE(ctl<QLabel>(editor, "lblDesc02")->text(), QStringLiteral("due"));
        // A cleared slot comes back as an empty label, dropping the earlier path.
        QCOMPARE(ctl<QLabel>(editor, "lblFile03")->text(), QString());
        // They reach the archive with Salva.
        fillMandatory();
        editor->cmdSalvaClick();
        const QByteArray file = pb::readFile(archive());
        QCOMPARE(pb::value(file, 1, pb::Attachment1Path), QByteArray("/a/uno.pdf"));
        QCOMPARE(pb::value(file, 1, pb::Attachment2Path), QByteArray("/a/due.txt"));
        QCOMPARE(pb::value(file, 1, pb::Attachment2Description), QByteArray("due"));
        QCOMPARE(pb::value(file, 1, pb::Attachment3Path), QByteArray());
    }

    // ---- Salva --------------------------------------------------------------------

    void saveChecksSevenFieldsInOrder_data()
    {
        QTest::addColumn<QStringList>("blank");
        // The exact end of the warning, after its fixed opening.
        QTest::addColumn<QString>("words");
        // The panel that must be open after the warning, and the field that must hold the focus.
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("focus");
        // The panel open before Salva is panRegistro: the first three fields
        // are always visible and leave it open.
        QTest::newRow("all blank: name first")
            << QStringList{"txtNome", "txtCodice", "txtAmbito", "txtDataInizio", "txtDataScade", "txtCostoPrev", "txtTotCosti"}
            << "il nome del progetto." << "panRegistro" << "txtNome";
        // Only the name is blank, so the same warning is raised for a single blank field.
        QTest::newRow("name only blanks") << QStringList{"txtNome"} << "il nome del progetto." << "panRegistro" << "txtNome";
        // Two fields blank: the earlier one in the check order, the code, is reported and the
        // later one ignored.
        QTest::newRow("code") << QStringList{"txtCodice", "txtTotCosti"} << "il codice identificativo del progetto."
                              << "panRegistro" << "txtCodice";
        QTest::newRow("scope") << QStringList{"txtAmbito", "txtDataInizio"} << "l'ambito del progetto."
                               << "panRegistro" << "txtAmbito";
        // Reporting a date opens the description panel, where the dates are.
        QTest::newRow("start date") << QStringList{"txtDataInizio", "txtDataScade"}
                                    << "la data di inizio del progetto." << "panDescrizione" << "txtDataInizio";
        QTest::newRow("due date") << QStringList{"txtDataScade"} << "la data di scadenza del progetto."
                                  << "panDescrizione" << "txtDataScade";
        QTest::newRow("planned cost") << QStringList{"txtCostoPrev", "txtTotCosti"}
                                      << "il costo totale preventivato del progetto." << "panDescrizione"
                                      << "txtCostoPrev";
        // The last field checked lives on the costs panel, which Salva opens to report it.
        QTest::newRow("total paid") << QStringList{"txtTotCosti"}
                                    << "il totale degli importi versati alla data corrente." << "panCosti"
                                    << "txtTotCosti";
    }
    void saveChecksSevenFieldsInOrder()
    {
        QFETCH(QStringList, blank);
        QFETCH(QString, words);
        QFETCH(QString, panel);
        QFETCH(QString, focus);
        fillMandatory();
        // Blanks and a tab count as empty, so the check trims before testing.
        for (const QString &name : blank)
            control<QLineEdit>(name)->setText(QStringLiteral(" \t "));
        // Registro is open before Salva, so the rows can show which warnings switch panel and
        // which leave it.
        editor->btnRegistro_AClick();
        QTest::mouseClick(ctl<QAbstractButton>(editor, "cmdSalva"), Qt::LeftButton);

        QCOMPARE(messages->count(), 1);
        QCOMPARE(messages->last().kind, MessageKind::Warning);
        QCOMPARE(messages->last().text,
                 QStringLiteral("Attenzione: per salvare la scheda è necessario indicare ") + words);
        QCOMPARE(visiblePanel(), control<QWidget>(panel));
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(focus));
        // A refused save writes nothing, not even an empty file.
        QVERIFY(!QFile::exists(archive()));
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), QString());
    }

    void saveAppendsANewRecordThenRewritesIt()
    {
        fillMandatory();
        // Outer blanks are stored as typed; Salva does not trim the status.
        ctl<QLineEdit>(editor, "txtStato")->setText(QStringLiteral("  avviato  "));
        // A letter the 8-bit code page lacks is stored as "?".
        ctl<QLineEdit>(editor, "txtAmbito")->setText(QStringLiteral("Ωmega è"));
        // A ticked box and one attachment in slot 2 let the flag bytes and a middle slot be
        // checked.
        ctl<QCheckBox>(editor, "chkTerminato")->setChecked(true);
        ctl<QLabel>(editor, "lblFile02")->setText(QStringLiteral("/doc/piano.pdf"));
        ctl<QLabel>(editor, "lblDesc02")->setText(QStringLiteral("Piano"));
        editor->cmdSalvaClick();
        QCOMPARE(messages->count(), 1);
        QCOMPARE(messages->last().kind, MessageKind::Information);
        QCOMPARE(messages->last().text, Inserted);
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), QStringLiteral("1"));
        QByteArray file = pb::readFile(archive());
        // The first Salva on an empty archive writes exactly one record.
        QCOMPARE(file.size(), pb::RecordSize);
        QCOMPARE(pb::value(file, 1, pb::Name), QByteArray("Magazzino"));
        // Stored untrimmed.
        QCOMPARE(pb::value(file, 1, pb::Progress), QByteArray("  avviato  "));
        QCOMPARE(pb::value(file, 1, pb::Scope), QByteArray("?mega \xe8"));
        // raw includes the terminator, so all three stored bytes of the ticked flag are pinned.
        QCOMPARE(pb::raw(file, 1, pb::Finished), QByteArray("\x53\xEC\x00", 3));
        QCOMPARE(pb::value(file, 1, pb::Attachment1Path), QByteArray());
        QCOMPARE(pb::value(file, 1, pb::Attachment2Path), QByteArray("/doc/piano.pdf"));
        QCOMPARE(pb::value(file, 1, pb::Attachment2Description), QByteArray("Piano"));

        // A second Salva of the shown record rewrites it in place.
        ctl<QLineEdit>(editor, "txtNome")->setText(QStringLiteral("Magazzino nord"));
        ctl<QCheckBox>(editor, "chkTerminato")->setChecked(false);
        editor->cmdSalvaClick();
        QCOMPARE(messages->last().kind, MessageKind::Information);
        QCOMPARE(messages->last().text, Updated);
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), QStringLiteral("1"));
        file = pb::readFile(archive());
        // Still one record: nothing was appended.
        QCOMPARE(file.size(), pb::RecordSize);
        QCOMPARE(pb::value(file, 1, pb::Name), QByteArray("Magazzino nord"));
        // Unticking stores the other three-byte flag value in the same place.
        QCOMPARE(pb::raw(file, 1, pb::Finished), QByteArray("\x4E\x6F\x00", 3));
    }

    void saveRewritesTheShownRecordOfALongerArchive()
    {
        // Four records, so the rewritten record has neighbours on both sides.
        QVERIFY(pb::writeFile(archive(), archiveOf({"uno", "due", "tre", "quattro"})));
        // Position 3 on screen means Salva rewrites record 3, whatever was loaded.
        ctl<QLabel>(editor, "lblPosizione")->setText(QStringLiteral("3"));
        fillMandatory();
        editor->cmdSalvaClick();
        QCOMPARE(messages->last().text, Updated);
        const QByteArray file = pb::readFile(archive());
        QCOMPARE(file.size(), 4 * pb::RecordSize);
        // Records 2 and 4 still hold their own names: only record 3 was written.
        QCOMPARE(pb::value(file, 2, pb::Name), QByteArray("due"));
        QCOMPARE(pb::value(file, 3, pb::Name), QByteArray("Magazzino"));
        QCOMPARE(pb::value(file, 4, pb::Name), QByteArray("quattro"));
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), QStringLiteral("3"));
    }

    void appendGoesOverATrailingPartialRecord()
    {
        // One whole record and 100 stray bytes; the tail is not a record.
        QVERIFY(pb::writeFile(archive(), archiveOf({"uno"}) + QByteArray(100, 'z')));
        fillMandatory();
        editor->cmdSalvaClick();
        // The new record becomes record 2 and overwrites the tail, so the file ends at exactly two
        // whole records.
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), QStringLiteral("2"));
        const QByteArray file = pb::readFile(archive());
        QCOMPARE(file.size(), 2 * pb::RecordSize);
        QCOMPARE(pb::value(file, 2, pb::Name), QByteArray("Magazzino"));
    }

    void memosAreCutToTheirFields_data()
    {
        // The memo, its record field and how many characters of it Salva keeps.
        QTest::addColumn<QString>("memo");
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("kept");
        QTest::newRow("phases") << "txtFasi" << int(pb::Phases) << 5000;
        QTest::newRow("done activities") << "txtEspletate" << int(pb::DoneActivities) << 10000;
        QTest::newRow("pending activities") << "txtSvolgere" << int(pb::PendingActivities) << 10000;
        QTest::newRow("payments due") << "txtEffettuare" << int(pb::PaymentsDue) << 5000;
        QTest::newRow("notes") << "txtAnnotazioni" << int(pb::Notes) << 5000;
    }
    void memosAreCutToTheirFields()
    {
        QFETCH(QString, memo);
        QFETCH(int, field);
        QFETCH(int, kept);
        // 12,000 characters in lines of 99 letters and a line feed.
        QString text;
        // 120 lines of 100 characters each make exactly 12,000, more than any of the memo fields
        // keeps.
        for (int i = 0; text.size() < 12000; ++i)
            text += QString(99, QChar('a' + i % 26)) + QLatin1Char('\n');
        text.truncate(12000);
        fillMandatory();
        auto *m = control<QPlainTextEdit>(memo);
        m->setPlainText(text);
        editor->cmdSalvaClick();
        QCOMPARE(messages->last().text, Inserted);
        // The screen keeps the whole text until another record is loaded.
        QCOMPARE(m->toPlainText().size(), 12000);
        const QByteArray file = pb::readFile(archive());
        // All letters are ASCII, so the Latin-1 bytes match the kept characters one for one.
        QCOMPARE(pb::value(file, 1, field), text.left(kept).toLatin1());
        // The kept text still leaves room for the field's terminator.
        QVERIFY(pb::terminated(file, 1, field));

        // Loading the record back shows the cut text, the same length as the stored value.
        editor->cmdPrimoClick();
        QCOMPARE(m->toPlainText(), text.left(kept));
    }

    void saveFailureShowsThePlainArchiveMessage()
    {
        // A folder below a regular file cannot be created, whoever runs the test.
        QFile blocker(folder->file(QStringLiteral("bloccato")));
        // Creates an empty regular file, so the folder path below it cannot exist.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The archive path runs through that file, so every attempt to open or create it fails.
        editor->setArchive(folder->file(QStringLiteral("bloccato/2014.prg")), QStringLiteral("2014"));
        fillMandatory();
        editor->cmdSalvaClick();
        QCOMPARE(messages->count(), 1);
        // A save failure is shown as a Plain message, not as a Warning or Error.
        QCOMPARE(messages->last().kind, MessageKind::Plain);
        // Both checks are kept: the shared helper's text and the exact wording the user sees.
        QCOMPARE(messages->last().text, ArchiveAccessMessage());
        QCOMPARE(messages->last().text,
                 QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                                "Accertarsi di possedere i privilegi di scrittura nella cartella di "
                                "installazione del programma."));
        // Everything stays for another try.
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), QString());
        // The typed name is still on screen after the failure.
        QCOMPARE(ctl<QLineEdit>(editor, "txtNome")->text(), QStringLiteral("Magazzino"));
    }

    // A save whose bytes cannot be made to reach the disk is no save: the
    // user sees the access message, never "saved", and the archive is as it was.
    void saveNotReachingTheDiskIsNotReported_data()
    {
        // An empty position makes Salva append; "2" makes it rewrite record 2.
        QTest::addColumn<QString>("position");
        QTest::newRow("new record") << "";
        QTest::newRow("shown record") << "2";
    }
    void saveNotReachingTheDiskIsNotReported()
    {
        QFETCH(QString, position);
        QVERIFY(pb::writeFile(archive(), archiveOf({"uno", "due", "tre"})));
        const QByteArray before = pb::readFile(archive());
        ctl<QLabel>(editor, "lblPosizione")->setText(position);
        fillMandatory();
        // The fake disk sync fails from its first call on, while the fake exists.
        FakeDiskSync sync;
        sync.failFrom = 1;
        editor->cmdSalvaClick();
        // A single sync call: Salva stops at the first failure instead of retrying.
        QCOMPARE(sync.calls.load(), 1);
        QCOMPARE(messages->count(), 1);
        QCOMPARE(messages->last().text, ArchiveAccessMessage());
        // The archive is byte-for-byte as before, for the append and for the rewrite.
        QCOMPARE(pb::readFile(archive()), before);
        // The position is unchanged, so a new record stays new and record 2 stays shown.
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), position);
    }

    // A disk that is full when Salva appends: the access message, and the
    // archive as it was.
    void saveOnAFullDiskShowsTheAccessMessage()
    {
        // A small file system of 512 KiB, which the test can fill.
        SmallFileSystem fs(512 * 1024);
        // Skipped where the file system cannot be set up, with the reason it gives.
        if (!fs.mounted())
            QSKIP(qPrintable(fs.error()));
        const QString path = fs.path() + QStringLiteral("2014.prg");
        QVERIFY(pb::writeFile(path, archiveOf({"uno", "due"})));
        const QByteArray before = pb::readFile(path);
        // Filled after the two records are written, so the append is the write that runs out of
        // room.
        QVERIFY(fs.fill());
        editor->setArchive(path, QStringLiteral("2014"));
        fillMandatory();
        editor->cmdSalvaClick();
        QCOMPARE(messages->count(), 1);
        QCOMPARE(messages->last().text, ArchiveAccessMessage());
        // What fitted of the new record may stay behind as a partial tail,
        // which is no record and is written over by the next append.
        const QByteArray after = pb::readFile(path);
        // The two records already there are untouched.
        QCOMPARE(after.left(before.size()), before);
        // Less than a whole record was added, so at most a partial tail is left behind.
        QVERIFY(after.size() < before.size() + pb::RecordSize);
        // RecordFile counts whole records only, so the partial tail is not one: the count stays
        // two.
        QCOMPARE(RecordFile(path, pb::RecordSize).count(), qint64(2));
        // No position is shown, since the record was not saved.
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), QString());
    }

    // A folder where the year archive should be: the access message, and
    // the folder left alone.
    void archiveThatIsAFolderShowsTheAccessMessage()
    {
        // A folder stands where the year archive should be, with a file inside it.
        QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("2014.prg")));
        QVERIFY(pb::writeFile(folder->file(QStringLiteral("2014.prg/dentro")), "x"));
        fillMandatory();
        editor->cmdSalvaClick();
        QCOMPARE(messages->count(), 1);
        QCOMPARE(messages->last().text, ArchiveAccessMessage());
        // The folder and its one file are still there after the failed save.
        QVERIFY(QFileInfo(archive()).isDir());
        QCOMPARE(QDir(archive()).entryList(QDir::Files), QStringList{QStringLiteral("dentro")});
    }

    // A save cut short earlier (a killed program, a full disk) left part of
    // a record at the end: the next save takes its place, the records before
    // it untouched.
    void saveOverAPartialTail()
    {
        // Two whole records followed by 1000 stray bytes.
        const QByteArray whole = archiveOf({"uno", "due"});
        QVERIFY(pb::writeFile(archive(), whole + QByteArray(1000, 'p')));
        fillMandatory();
        editor->cmdSalvaClick();
        QCOMPARE(messages->last().text, Inserted);
        // The stray bytes count for nothing: the new record gets position 3.
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), QStringLiteral("3"));
        const QByteArray file = pb::readFile(archive());
        // Exactly three records: the tail was overwritten, not kept after the new record.
        QCOMPARE(file.size(), 3 * pb::RecordSize);
        // The first two records are byte-for-byte as they were.
        QCOMPARE(file.left(whole.size()), whole);
        QCOMPARE(pb::value(file, 3, pb::Name), QByteArray("Magazzino"));
    }

    void browsingFailureShowsTheErrorMessage_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("first") << "cmdPrimo";
        QTest::newRow("previous") << "cmdIndietro";
        QTest::newRow("next") << "cmdAvanti";
        QTest::newRow("last") << "cmdUltimo";
    }
    void browsingFailureShowsTheErrorMessage()
    {
        QFETCH(QString, button);
        // The same blocked path as the save failure test: an empty file standing where the folder
        // should be.
        QFile blocker(folder->file(QStringLiteral("bloccato")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        editor->setArchive(folder->file(QStringLiteral("bloccato/2014.prg")), QStringLiteral("2014"));
        ctl<QLineEdit>(editor, "txtNome")->setText(QStringLiteral("sullo schermo"));
        QTest::mouseClick(control<QAbstractButton>(button), Qt::LeftButton);
        QCOMPARE(messages->count(), 1);
        // Browsing failures are shown as Error, unlike the Plain message of a failed save.
        QCOMPARE(messages->last().kind, MessageKind::Error);
        QCOMPARE(messages->last().text, ArchiveAccessMessage());
        // The screen keeps what was on it; no record was loaded.
        QCOMPARE(ctl<QLineEdit>(editor, "txtNome")->text(), QStringLiteral("sullo schermo"));
    }

    // ---- browsing -------------------------------------------------------------------

    void browsingAnEmptyArchive_data()
    {
        QTest::addColumn<QString>("button");
        // The position shown before the click, whether the no-records message is expected, and the
        // position after.
        QTest::addColumn<QString>("position");
        QTest::addColumn<bool>("reported");
        QTest::addColumn<QString>("after");
        QTest::newRow("first on a new record") << "cmdPrimo" << "" << true << "";
        // Primo on an empty archive reports it but leaves the old position "4" on screen.
        QTest::newRow("first keeps the label") << "cmdPrimo" << "4" << true << "4";
        QTest::newRow("previous on a new record") << "cmdIndietro" << "" << true << "";
        // Indietro from position 1 stops before reading the archive count, so no message is shown.
        QTest::newRow("previous from 1 says nothing") << "cmdIndietro" << "1" << false << "1";
        QTest::newRow("next on a new record") << "cmdAvanti" << "" << true << "";
        // Avanti on an empty archive empties the position while reporting.
        QTest::newRow("next empties the label") << "cmdAvanti" << "4" << true << "";
        QTest::newRow("last") << "cmdUltimo" << "" << true << "";
    }
    void browsingAnEmptyArchive()
    {
        QFETCH(QString, button);
        QFETCH(QString, position);
        QFETCH(bool, reported);
        QFETCH(QString, after);
        ctl<QLabel>(editor, "lblPosizione")->setText(position);
        ctl<QLineEdit>(editor, "txtNome")->setText(QStringLiteral("sullo schermo"));
        QTest::mouseClick(control<QAbstractButton>(button), Qt::LeftButton);
        QCOMPARE(messages->count(), reported ? 1 : 0);
        if (reported) {
            QCOMPARE(messages->last().kind, MessageKind::Information);
            QCOMPARE(messages->last().text, NoRecords);
        }
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), after);
        // Nothing is loaded into the fields on an empty archive.
        QCOMPARE(ctl<QLineEdit>(editor, "txtNome")->text(), QStringLiteral("sullo schermo"));
        // Touching the year creates its file, empty.
        QVERIFY(QFile::exists(archive()));
        QCOMPARE(QFileInfo(archive()).size(), 0);
    }

    void browsingThreeRecords_data()
    {
        QTest::addColumn<QString>("button");
        // The position before the click, the expected position after, and the name expected on
        // screen.
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("name");  // empty: nothing loaded
        QTest::newRow("first") << "cmdPrimo" << "3" << "1" << "uno";
        QTest::newRow("previous on a new record") << "cmdIndietro" << "" << "1" << "uno";
        QTest::newRow("previous from 2") << "cmdIndietro" << "2" << "1" << "uno";
        QTest::newRow("previous from 3") << "cmdIndietro" << "3" << "2" << "due";
        // Already at the first record: the position stays 1 and nothing is reloaded.
        QTest::newRow("previous from 1 stays") << "cmdIndietro" << "1" << "1" << "";
        QTest::newRow("next on a new record") << "cmdAvanti" << "" << "1" << "uno";
        QTest::newRow("next from 1") << "cmdAvanti" << "1" << "2" << "due";
        QTest::newRow("next from 2") << "cmdAvanti" << "2" << "3" << "tre";
        // Already at the last record: the position stays 3 and nothing is reloaded.
        QTest::newRow("next from the last stays") << "cmdAvanti" << "3" << "3" << "";
        QTest::newRow("last on a new record") << "cmdUltimo" << "" << "3" << "tre";
        QTest::newRow("last from 1") << "cmdUltimo" << "1" << "3" << "tre";
    }
    void browsingThreeRecords()
    {
        QFETCH(QString, button);
        QFETCH(QString, position);
        QFETCH(QString, after);
        QFETCH(QString, name);
        QVERIFY(pb::writeFile(archive(), archiveOf({"uno", "due", "tre"})));
        ctl<QLabel>(editor, "lblPosizione")->setText(position);
        ctl<QLineEdit>(editor, "txtNome")->setText(QStringLiteral("sullo schermo"));
        QTest::mouseClick(control<QAbstractButton>(button), Qt::LeftButton);
        // Moving through a non-empty archive shows no message, even when a button cannot move.
        QCOMPARE(messages->count(), 0);
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), after);
        QCOMPARE(ctl<QLineEdit>(editor, "txtNome")->text(), name.isEmpty() ? QStringLiteral("sullo schermo") : name);
        // Browsing never changes the file size: nothing is written.
        QCOMPARE(QFileInfo(archive()).size(), 3 * pb::RecordSize);
    }

    // A loaded value longer than its field's width shows from its first
    // character, whichever field had the caret before.
    void loadedLongTextsShowFromTheirStart()
    {
        // 120 digits, longer than the name field can show at once.
        QByteArray digits;
        for (int i = 0; i < 12; ++i)
            digits += "1234567890";
        // Three long values of 120, 40 and 60 digits, each wider than its field.
        QVERIFY(pb::writeFile(archive(), pb::record({{pb::Name, digits}, {pb::Code, digits.left(40)},
                                                     {pb::Manager, digits.left(60)}})));
        ctl<QLineEdit>(editor, "txtNome")->setFocus();
        ctl<QLineEdit>(editor, "txtNome")->setText(QStringLiteral("prima"));
        // The caret is placed at the end of a focused field, the case that could leave the view
        // scrolled.
        ctl<QLineEdit>(editor, "txtNome")->end(false);
        editor->cmdPrimoClick();
        QCOMPARE(ctl<QLineEdit>(editor, "txtNome")->text(), QString::fromLatin1(digits));
        // Every line edit, not only the three long ones, has its caret at the start after loading.
        for (QLineEdit *e : editor->findChildren<QLineEdit *>())
            QVERIFY2(e->cursorPosition() == 0, qPrintable(e->objectName()));
        // What is drawn starts with the first character: the caret at 0 sits
        // at the left edge of the text area.
        QVERIFY(ctl<QLineEdit>(editor, "txtNome")->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < 10);
    }

    void loadingShowsTheStoredTexts()
    {
        // The name field has bytes after its terminator; only the part before it, blanks included,
        // is shown.
        QByteArray one = pb::record({
            {pb::Name, QByteArray("  Rete  \0resti di un nome precedente", 36)},
            {pb::Summary, "Attivit\xe0 \x80 5"},
            {pb::PlannedCost, "999999999999"},
            {pb::TeamMembers, "Rossi: analisi\nBianchi: collaudo\n"},
            {pb::TeamSize, "07"},
            {pb::TotalPaid, "123456789,00"},
            {pb::Finished, QByteArray("\x53\xEC\x00", 3)},
            {pb::Attachment1Path, " /doc/a b.pdf\t"},
            {pb::Attachment3Description, "  Verbale  "},
        });
        QVERIFY(pb::writeFile(archive(), one));
        // The costs tab is open with the focus in its total before loading, to check that loading
        // keeps both.
        editor->btnCosti_AClick();
        ctl<QLineEdit>(editor, "txtTotCosti")->setFocus();
        editor->cmdPrimoClick();

        // Blanks before the terminator are shown, not trimmed.
        QCOMPARE(ctl<QLineEdit>(editor, "txtNome")->text(), QStringLiteral("  Rete  "));
        QCOMPARE(ctl<QLineEdit>(editor, "txtDescrizione")->text(), QStringLiteral("Attività € 5"));
        // Shown as stored: no leave handler runs, no typing limit cuts.
        QCOMPARE(ctl<QLineEdit>(editor, "txtCostoPrev")->text(), QStringLiteral("999999999999"));
        QCOMPARE(ctl<QLineEdit>(editor, "txtTotCosti")->text(), QStringLiteral("123456789,00"));
        QCOMPARE(ctl<QLineEdit>(editor, "txtTotMembri")->text(), QStringLiteral("07"));
        QCOMPARE(ctl<QPlainTextEdit>(editor, "txtMembri")->toPlainText(), QStringLiteral("Rossi: analisi\nBianchi: collaudo\n"));
        QVERIFY(ctl<QCheckBox>(editor, "chkTerminato")->isChecked());
        // Attachment texts are trimmed on loading: blanks and a tab around the path are dropped.
        QCOMPARE(ctl<QLabel>(editor, "lblFile01")->text(), QStringLiteral("/doc/a b.pdf"));
        QCOMPARE(ctl<QLabel>(editor, "lblDesc03")->text(), QStringLiteral("Verbale"));
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), QStringLiteral("1"));
        // Loading keeps the open tab, the focus and the archive path.
        QCOMPARE(visiblePanel(), ctl<QWidget>(editor, "panCosti"));
        QCOMPARE(QApplication::focusWidget(), ctl<QLineEdit>(editor, "txtTotCosti"));
        QCOMPARE(ctl<QLabel>(editor, "lblFile")->text(), archive());
    }

    void aLoadedRecordIsSavedBackUnchanged()
    {
        // Blanks, tabs, control bytes, non-breaking spaces (0xA0) and an
        // over-long amount: a record saved again as loaded keeps every value.
        const QList<std::pair<int, QByteArray>> values{
            {pb::Name, " Rete\tnord "},
            {pb::Code, "R-\xa0" "1"},
            {pb::Scope, "Impianti \x81"},
            {pb::StartDate, "01/02/2014"},
            {pb::DueDate, "28/02/2014"},
            {pb::PlannedCost, "999999999999"},
            {pb::Phases, "1.\xa0Rilievo\n\n  2. Posa  \n"},
            {pb::Finished, QByteArray("\x53\xEC\x00", 3)},
            {pb::TeamSize, "07"},
            {pb::PaymentsDue, "\xa0"},
            {pb::TotalPaid, " 12,5"},
            {pb::Notes, "\tnota\xa0\x80"},
            {pb::Attachment2Path, "/doc/a b.pdf"},
            {pb::Attachment2Description, "Verbale"},
        };
        QVERIFY(pb::writeFile(archive(), pb::record(values)));
        // Loading sets position 1, so Salva rewrites that record with what is on screen.
        editor->cmdPrimoClick();
        editor->cmdSalvaClick();
        QCOMPARE(messages->last().text, Updated);
        const QByteArray before = pb::record(values);
        const QByteArray after = pb::readFile(archive());
        // Still one record: the rewrite did not append.
        QCOMPARE(after.size(), pb::RecordSize);
        // Each field, attachments included, holds the same bytes as before the load and save.
        for (int field = pb::Name; field <= pb::Attachment3Description; ++field)
            QCOMPARE(pb::value(after, 1, field), pb::value(before, 1, field));
    }

    void finishedFlagReadsBackByItsBytes_data()
    {
        // The stored flag bytes, the box state before loading and the state expected after.
        QTest::addColumn<QByteArray>("flag");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        QTest::newRow("Sì ticks") << QByteArray("\x53\xEC\x00", 3) << false << true;
        QTest::newRow("No unticks") << QByteArray("No\0", 3) << true << false;
        // Bytes that match neither flag value leave the box as it was, ticked or not.
        QTest::newRow("zeros leave it ticked") << QByteArray(3, '\0') << true << true;
        QTest::newRow("zeros leave it unticked") << QByteArray(3, '\0') << false << false;
        QTest::newRow("other text leaves it") << QByteArray("Si\0", 3) << true << true;
    }
    void finishedFlagReadsBackByItsBytes()
    {
        QFETCH(QByteArray, flag);
        QFETCH(bool, before);
        QFETCH(bool, after);
        QVERIFY(pb::writeFile(archive(), pb::record({{pb::Name, "uno"}, {pb::Finished, flag}})));
        ctl<QCheckBox>(editor, "chkTerminato")->setChecked(before);
        // With one record in the file, Ultimo loads that record.
        editor->cmdUltimoClick();
        QCOMPARE(ctl<QCheckBox>(editor, "chkTerminato")->isChecked(), after);
    }

    void finishedFlagKeepsItsBytesUnderAnotherCodePage()
    {
        // Another 8-bit code page is set for this test only, undone when the scope ends.
        ScopedCodePage greek(1253);
        fillMandatory();
        ctl<QCheckBox>(editor, "chkTerminato")->setChecked(true);
        editor->cmdSalvaClick();
        // The ticked flag is stored with the same three bytes as under the default code page.
        QCOMPARE(pb::raw(pb::readFile(archive()), 1, pb::Finished), QByteArray("\x53\xEC\x00", 3));
        ctl<QCheckBox>(editor, "chkTerminato")->setChecked(false);
        editor->cmdPrimoClick();
        // Loading recognises those bytes and ticks the box under this code page too.
        QVERIFY(ctl<QCheckBox>(editor, "chkTerminato")->isChecked());
    }

    // ---- Duplica and Nuovo ------------------------------------------------------------

    void duplicateNeedsAStoredRecord()
    {
        // Data on screen but no position, so nothing has been stored to duplicate.
        fillMandatory();
        editor->cmdDuplicaClick();
        QCOMPARE(messages->count(), 1);
        QCOMPARE(messages->last().kind, MessageKind::Warning);
        QCOMPARE(messages->last().text,
                 QStringLiteral("Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che "
                                "questa è stata inserita in archivio."));
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), QString());
        // The refusal writes nothing, not even an empty file.
        QVERIFY(!QFile::exists(archive()));
    }

    void duplicateMakesANewCopyWithoutAttachments()
    {
        QVERIFY(pb::writeFile(archive(), archiveOf({"uno", "due", "tre"})));
        // Loads record 3 ("tre"), setting position 3.
        editor->cmdUltimoClick();
        // The screen is edited after loading, so the duplicate takes the screen's values, not the
        // file's.
        fillMandatory();
        ctl<QLineEdit>(editor, "txtNome")->setText(QStringLiteral("tre"));
        ctl<QCheckBox>(editor, "chkTerminato")->setChecked(true);
        ctl<QLabel>(editor, "lblFile01")->setText(QStringLiteral("/a"));
        ctl<QLabel>(editor, "lblFile03")->setText(QStringLiteral("/c"));
        ctl<QLabel>(editor, "lblDesc02")->setText(QStringLiteral("b"));
        // Costs is open when Duplica runs, so the checks below can show it returns to the
        // description.
        editor->btnCosti_AClick();

        editor->cmdDuplicaClick();
        QCOMPARE(messages->count(), 1);
        QCOMPARE(messages->last().kind, MessageKind::Information);
        QCOMPARE(messages->last().text,
                 QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\r"
                                "Al termine premere Salva per inserire la scheda in archivio."));
        // The attachments and the position are emptied, making the copy a new record without
        // files.
        for (QLabel *l : {ctl<QLabel>(editor, "lblFile01"), ctl<QLabel>(editor, "lblFile02"), ctl<QLabel>(editor, "lblFile03"), ctl<QLabel>(editor, "lblDesc01"),
                          ctl<QLabel>(editor, "lblDesc02"), ctl<QLabel>(editor, "lblDesc03"), ctl<QLabel>(editor, "lblPosizione")})
            QCOMPARE(l->text(), QString());
        // The other fields, including the tick, stay as on screen.
        QCOMPARE(ctl<QLineEdit>(editor, "txtNome")->text(), QStringLiteral("tre"));
        QVERIFY(ctl<QCheckBox>(editor, "chkTerminato")->isChecked());
        QCOMPARE(visiblePanel(), ctl<QWidget>(editor, "panDescrizione"));
        QCOMPARE(QApplication::focusWidget(), ctl<QLineEdit>(editor, "txtNome"));
        // Nothing is written until Salva, which appends.
        QCOMPARE(QFileInfo(archive()).size(), 3 * pb::RecordSize);
        editor->cmdSalvaClick();
        // Salva appends the copy as record 4.
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), QStringLiteral("4"));
        const QByteArray file = pb::readFile(archive());
        QCOMPARE(file.size(), 4 * pb::RecordSize);
        // Record 3 is unchanged: it has its name but no code, as archiveOf wrote it.
        QCOMPARE(pb::value(file, 3, pb::Name), QByteArray("tre"));
        QCOMPARE(pb::value(file, 3, pb::Code), QByteArray());
        QCOMPARE(pb::value(file, 4, pb::Name), QByteArray("tre"));
        // The copy carries the code typed on screen, not the one stored in record 3.
        QCOMPARE(pb::value(file, 4, pb::Code), QByteArray("M-1"));
        // No attachment slot is copied.
        QCOMPARE(pb::value(file, 4, pb::Attachment1Path), QByteArray());
        QCOMPARE(pb::value(file, 4, pb::Attachment3Path), QByteArray());
    }

    void newEmptiesTheEditorWithoutTouchingTheArchive()
    {
        QVERIFY(pb::writeFile(archive(), archiveOf({"uno"})));
        editor->cmdPrimoClick();
        editor->btnRegistro_AClick();
        ctl<QPlainTextEdit>(editor, "txtEspletate")->setPlainText(QStringLiteral("fatto"));
        // A real click on Nuovo, after a record was loaded and a memo on another panel was edited.
        QTest::mouseClick(ctl<QAbstractButton>(editor, "cmdNuovo"), Qt::LeftButton);
        QCOMPARE(ctl<QLineEdit>(editor, "txtNome")->text(), QString());
        QCOMPARE(ctl<QPlainTextEdit>(editor, "txtEspletate")->toPlainText(), QString());
        // The amount fields return to their defaults, as on a freshly opened editor.
        QCOMPARE(ctl<QLineEdit>(editor, "txtCostoPrev")->text(), QStringLiteral("0,00"));
        QCOMPARE(ctl<QLabel>(editor, "lblPosizione")->text(), QString());
        QCOMPARE(visiblePanel(), ctl<QWidget>(editor, "panDescrizione"));
        QCOMPARE(QApplication::focusWidget(), ctl<QLineEdit>(editor, "txtNome"));
        QCOMPARE(messages->count(), 0);
        // Nuovo does not write: the file still holds its one record.
        QCOMPARE(QFileInfo(archive()).size(), pb::RecordSize);
    }

    void exitHidesTheEditor()
    {
        // Esci only hides the window; the editor object still exists for cleanup to delete.
        QTest::mouseClick(ctl<QAbstractButton>(editor, "cmdEsci"), Qt::LeftButton);
        QVERIFY(!editor->isVisible());
    }
};

// Creates the application object the widgets need and runs the test slots.
QTEST_MAIN(TestReferti)
#include "tst_referti.moc"
