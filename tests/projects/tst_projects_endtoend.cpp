// A working session through the real windows: login, start screen, a year
// whose archive does not exist yet, two projects typed in and saved, the
// arrows, a duplicate and a change to the first record, each step checked
// against the bytes of the year's file.

#include "ProjectBytes.h"
#include "shell/ShellTestSupport.h"

#include "projects/MenuReferti.h"
#include "projects/Referti.h"
#include "shell/AllegaCartella.h"
#include "shell/Avvio.h"
#include "shell/Calendario.h"
#include "shell/Password.h"
#include "support/Controls.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace shelltest;
using platform::MessageKind;
namespace pb = projectbytes;

// Runs one working session through the real windows in a fixed order: login, start screen, year
// menu and project editor, then back to the start screen. init installs answers for the two modal
// dialogs the editor opens. The calendar answer picks whatever nextDate holds, and the attachments
// answer fills two of its three file slots and applies. Each Salva is followed by a read of the
// year archive, with every field compared through the projectbytes helpers. Each message the
// program shows must be claimed by expectMessage, which clears it, so the count checks between
// steps catch any extra message.
class TestProjectsEndToEnd : public QObject
{
    Q_OBJECT

    std::unique_ptr<FixedClock> clock;
    std::unique_ptr<Session> s;
    // Must be set before the key that opens the calendar, because the calendar handler runs inside
    // that key press and reads it then.
    QDate nextDate;  // what the calendar picks when it opens

    QString archive() const { return s->folder.file(QStringLiteral("2014.prg")); }

    // Sends a real mouse click, so the button's own click handling runs just as for a user.
    void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Types into an edit as a user does: focus, select all, type, Tab away.
    void typeInto(QWidget *field, const QString &text)
    {
        // The editor window must be active for this to take, which is why the test activates it
        // before the first field.
        field->setFocus();
        // A failed comparison here returns from this helper only, but the failure is still
        // recorded against the test.
        QCOMPARE(QApplication::focusWidget(), field);
        // Selecting first makes the typed text replace any default, e.g. the "0,00" a new record
        // shows in the amount fields, instead of being added to it.
        if (auto *e = qobject_cast<QLineEdit *>(field))
            e->selectAll();
        // typeText also moves the focus on, so the field's leave handling (amount formatting) has
        // run when this returns.
        typeText(field, text);
    }
    void typeMemo(QPlainTextEdit *memo, const QStringList &lines)
    {
        memo->setFocus();
        // A Return goes only between lines, never after the last, so {"Rilievo"} stays one line
        // and three lines give two line feeds, as the stored bytes expect.
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(memo, Qt::Key_Return);
            typeText(memo, lines[i]);
        }
    }
    // Any key in a date field opens the calendar; the test varies the key (A, Return, Space,
    // Right) to show that none is special.
    void pickDate(QLineEdit *field, Qt::Key key, const QDate &date)
    {
        // Read by the calendar handler installed in init while the key click below is still
        // running.
        nextDate = date;
        field->setFocus();
        QTest::keyClick(field, key);
    }
    // Requires exactly one message since the last clear, so a second message or a missing one
    // fails here.
    void expectMessage(MessageKind kind, const QString &text)
    {
        QCOMPARE(s->messages.count(), 1);
        QCOMPARE(s->messages.last().kind, kind);
        QCOMPARE(s->messages.last().text, text);
        // Cleared so that the next expectMessage or count check sees only messages raised after
        // this point.
        s->messages.clear();
    }

private slots:
    void init()
    {
        // A fixed date in March 2014, so the year menu proposes 2014 on every run.
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2014, 3, 7), QTime(9, 30)));
        // A fresh session per test; the folder, windows and message record all start empty.
        s = std::make_unique<Session>();
        // Handlers are keyed by dialog class name and run while the dialog is up; the names shown
        // are also recorded and compared at the end of the test.
        s->modal.on(QStringLiteral("TfrmCalendario"), [this](QDialog *dialog) {
            auto *calendar = qobject_cast<TfrmCalendario *>(dialog);
            // The date must be selected before the import button is pressed, since the press hands
            // the selected date back to the field that opened the calendar.
            ctl<QCalendarWidget>(calendar, "calAppuntamenti")->setSelectedDate(nextDate);
            QTest::mouseClick(ctl<QPushButton>(calendar, "btnImportaData"), Qt::LeftButton);
        });
        s->modal.on(QStringLiteral("TfrmAllegaCartella"), [](QDialog *dialog) {
            auto *attachments = qobject_cast<TfrmAllegaCartella *>(dialog);
            // Slot 2 is left empty, and slot 3 has a path but no description, so empty entries in
            // the record are checked as well.
            ctl<QLineEdit>(attachments, "txtFile01")->setText(QStringLiteral("/srv/progetti/piano lavori.pdf"));
            ctl<QLineEdit>(attachments, "txtDesc01")->setText(QStringLiteral("  Piano dei lavori  "));
            ctl<QLineEdit>(attachments, "txtFile03")->setText(QStringLiteral("/srv/progetti/preventivo.xls"));
            // Apply closes the dialog and passes the six texts back to the editor's labels.
            QTest::mouseClick(ctl<QPushButton>(attachments, "btnApplica"), Qt::LeftButton);
        });
    }
    void cleanup()
    {
        checkNothingLeftOpen(s);
        // Released after the session has been checked, so the fixed time stays in force while the
        // windows are inspected.
        clock.reset();
    }

    void aYearOfProjects()
    {
        // ---- login, start screen, year chooser --------------------------------------
        writeStore(s->folder, DefaultStore);
        // The store is written before login because the password window reads it; the first-access
        // password opens the program.
        QTest::keyClicks(ctl<QLineEdit>(s->windows->frmPassword, "txtPassword"), TfrmPassword::firstAccessPassword());
        click(ctl<QPushButton>(s->windows->frmPassword, "cmdOK"));
        // The login window must be gone and only the start screen shown.
        QCOMPARE(visibleWindows(), QList<QWidget *>{s->windows->frmAvvio});
        click(ctl<QAbstractButton>(s->windows->frmAvvio, "imgArchivio"));
        QCOMPARE(visibleWindows(), QList<QWidget *>{s->windows->frmMenuReferti});
        QCOMPARE(ctl<QLineEdit>(s->windows->frmMenuReferti, "txtAnnoPreventivi")->text(), QStringLiteral("2014"));
        // The editor must cope with a year that has no file yet; the first Salva creates it.
        QVERIFY(!QFile::exists(archive()));
        // Return in the year field, then the open button, as a user would confirm the year and
        // open it.
        QTest::keyClick(ctl<QLineEdit>(s->windows->frmMenuReferti, "txtAnnoPreventivi"), Qt::Key_Return);
        click(ctl<QPushButton>(s->windows->frmMenuReferti, "btnApriPreventivi"));
        QCOMPARE(visibleWindows(), QList<QWidget *>{s->windows->frmReferti});
        QCOMPARE(s->windows->frmReferti->windowTitle(), QStringLiteral(" Corvalume - Archivio progetti anno 2014"));
        // The status label shows the full path of the year file being edited.
        QCOMPARE(ctl<QLabel>(s->windows->frmReferti, "lblFile")->text(), archive());
        // The editor must be the active window, or setFocus in typeInto would not move the
        // keyboard focus and its focus check would fail.
        QApplication::setActiveWindow(s->windows->frmReferti);
        QVERIFY(QTest::qWaitForWindowActive(s->windows->frmReferti));
        TfrmReferti *e = s->windows->frmReferti;

        // ---- the first project --------------------------------------------------
        typeInto(ctl<QLineEdit>(e, "txtNome"), QStringLiteral("Ristrutturazione magazzino"));
        typeInto(ctl<QLineEdit>(e, "txtCodice"), QStringLiteral("MAG-07"));
        typeInto(ctl<QLineEdit>(e, "txtAmbito"), QStringLiteral("Logistica"));
        typeInto(ctl<QLineEdit>(e, "txtDescrizione"), QStringLiteral("Nuove scaffalature e corsie"));
        pickDate(ctl<QLineEdit>(e, "txtDataInizio"), Qt::Key_A, QDate(2014, 3, 10));
        pickDate(ctl<QLineEdit>(e, "txtDataScade"), Qt::Key_Return, QDate(2014, 9, 30));
        QCOMPARE(ctl<QLineEdit>(e, "txtDataInizio")->text(), QStringLiteral("10/03/2014"));
        QCOMPARE(ctl<QLineEdit>(e, "txtDataScade")->text(), QStringLiteral("30/09/2014"));
        // A comma decimal with one digit; formatted to two decimals when the focus leaves, checked
        // two lines on.
        typeInto(ctl<QLineEdit>(e, "txtCostoPrev"), QStringLiteral("15000,5"));
        typeInto(ctl<QLineEdit>(e, "txtStato"), QStringLiteral("Attività avviata"));
        // Checked after the next field is typed, because the formatting happens only once the
        // focus has left txtCostoPrev.
        QCOMPARE(ctl<QLineEdit>(e, "txtCostoPrev")->text(), QStringLiteral("15000,50"));
        typeInto(ctl<QLineEdit>(e, "txtResponsabile"), QStringLiteral("Rossi Mario"));
        typeInto(ctl<QLineEdit>(e, "txtRecapito"), QStringLiteral("0123 456789"));
        typeInto(ctl<QLineEdit>(e, "txtObiettivi"), QStringLiteral("Prelievi più rapidi"));
        typeInto(ctl<QLineEdit>(e, "txtQuestioni"), QStringLiteral("Permessi comunali"));
        typeMemo(ctl<QPlainTextEdit>(e, "txtFasi"), {"1. Rilievo", "2. Montaggio", "3. Collaudo"});
        // Ticked here; the stored flag is checked at the Finished entry below, and Nuovo must
        // untick it for the second project.
        click(ctl<QCheckBox>(e, "chkTerminato"));
        // Each panel's tab is opened before its fields are typed, since a widget on a hidden panel
        // cannot take the focus.
        click(ctl<QAbstractButton>(e, "btnPartecipanti_A"));
        typeMemo(ctl<QPlainTextEdit>(e, "txtMembri"), {"Rossi: direzione", "Bianchi: acquisti"});
        typeInto(ctl<QLineEdit>(e, "txtTotMembri"), QStringLiteral("2"));
        click(ctl<QAbstractButton>(e, "btnMateriali_A"));
        typeMemo(ctl<QPlainTextEdit>(e, "txtMateriali"), {"Scaffali", "Carrelli"});
        typeMemo(ctl<QPlainTextEdit>(e, "txtTecniche"), {"Lean"});
        click(ctl<QAbstractButton>(e, "btnRegistro_A"));
        typeMemo(ctl<QPlainTextEdit>(e, "txtEspletate"), {"Rilievo"});
        typeMemo(ctl<QPlainTextEdit>(e, "txtSvolgere"), {"Montaggio", "Collaudo"});
        click(ctl<QAbstractButton>(e, "btnCosti_A"));
        typeMemo(ctl<QPlainTextEdit>(e, "txtCosti"), {"Scaffali 12.000", "Posa 3.000,50"});
        typeMemo(ctl<QPlainTextEdit>(e, "txtEffettuati"), {"Acconto"});
        typeMemo(ctl<QPlainTextEdit>(e, "txtEffettuare"), {"Saldo"});
        typeInto(ctl<QLineEdit>(e, "txtTotCosti"), QStringLiteral("2500"));
        typeMemo(ctl<QPlainTextEdit>(e, "txtAnnotazioni"), {"Riunione il lunedì", "ore 9"});
        // "2500" typed, "2500,00" shown: the same leave formatting as the planned cost, checked
        // after the focus has moved to the notes memo.
        QCOMPARE(ctl<QLineEdit>(e, "txtTotCosti")->text(), QStringLiteral("2500,00"));
        // Opens the attachments dialog, answered by the handler from init.
        click(ctl<QAbstractButton>(e, "cmdFile"));
        QCOMPARE(ctl<QLabel>(e, "lblDesc01")->text(), QStringLiteral("Piano dei lavori"));
        // Nothing typed so far has raised a message; the first expected one is Salva's.
        QCOMPARE(s->messages.count(), 0);

        // The first Salva on a new record appends it and shows its position, 1.
        click(ctl<QAbstractButton>(e, "cmdSalva"));
        expectMessage(MessageKind::Information, QStringLiteral("La scheda corrente è stata inserita in archivio."));
        QCOMPARE(ctl<QLabel>(e, "lblPosizione")->text(), QStringLiteral("1"));

        QByteArray file = pb::readFile(archive());
        // Exactly one fixed-size record: no header and no partial tail.
        QCOMPARE(file.size(), pb::RecordSize);
        // Expected stored bytes per field, in the archive's 8-bit encoding; accented letters are
        // single bytes, and empty entries are the attachment slots left blank.
        const QList<std::pair<int, QByteArray>> first{
            {pb::Name, "Ristrutturazione magazzino"},
            {pb::Code, "MAG-07"},
            {pb::Scope, "Logistica"},
            {pb::Summary, "Nuove scaffalature e corsie"},
            {pb::StartDate, "10/03/2014"},
            {pb::DueDate, "30/09/2014"},
            {pb::PlannedCost, "15000,50"},
            {pb::Progress, "Attivit\xe0 avviata"},
            {pb::Manager, "Rossi Mario"},
            {pb::ManagerContact, "0123 456789"},
            {pb::Goals, "Prelievi pi\xf9 rapidi"},
            {pb::OpenIssues, "Permessi comunali"},
            {pb::Phases, "1. Rilievo\n2. Montaggio\n3. Collaudo"},
            {pb::Finished, "S\xec"},
            {pb::TeamMembers, "Rossi: direzione\nBianchi: acquisti"},
            {pb::TeamSize, "2"},
            {pb::Materials, "Scaffali\nCarrelli"},
            {pb::Techniques, "Lean"},
            {pb::DoneActivities, "Rilievo"},
            {pb::PendingActivities, "Montaggio\nCollaudo"},
            {pb::PlannedCostItems, "Scaffali 12.000\nPosa 3.000,50"},
            {pb::PaymentsMade, "Acconto"},
            {pb::PaymentsDue, "Saldo"},
            {pb::TotalPaid, "2500,00"},
            {pb::Notes, "Riunione il luned\xec\nore 9"},
            {pb::Attachment1Path, "/srv/progetti/piano lavori.pdf"},
            {pb::Attachment2Path, ""},
            {pb::Attachment3Path, "/srv/progetti/preventivo.xls"},
            {pb::Attachment1Description, "Piano dei lavori"},
            {pb::Attachment2Description, ""},
            {pb::Attachment3Description, ""},
        };
        // Guards the list itself: each of the 31 fields must be listed once, so a dropped entry
        // cannot pass unnoticed.
        QCOMPARE(first.size(), 31);
        for (const auto &[field, bytes] : first) {
            // value gives the bytes up to the field's terminator; terminated checks that one
            // exists within the field's width.
            QCOMPARE(pb::value(file, 1, field), bytes);
            QVERIFY(pb::terminated(file, 1, field));
        }

        // ---- a second project ---------------------------------------------------
        click(ctl<QAbstractButton>(e, "cmdNuovo"));
        // Nuovo empties the position, the fields and the tick, so the next Salva appends instead
        // of rewriting record 1.
        QCOMPARE(ctl<QLabel>(e, "lblPosizione")->text(), QString());
        QCOMPARE(ctl<QLineEdit>(e, "txtNome")->text(), QString());
        QVERIFY(!ctl<QCheckBox>(e, "chkTerminato")->isChecked());
        typeInto(ctl<QLineEdit>(e, "txtNome"), QStringLiteral("Portale clienti"));
        typeInto(ctl<QLineEdit>(e, "txtCodice"), QStringLiteral("WEB-01"));
        typeInto(ctl<QLineEdit>(e, "txtAmbito"), QStringLiteral("Informatica"));
        // Space and Right open the calendar just as A and Return did for the first project.
        pickDate(ctl<QLineEdit>(e, "txtDataInizio"), Qt::Key_Space, QDate(2014, 4, 1));
        pickDate(ctl<QLineEdit>(e, "txtDataScade"), Qt::Key_Right, QDate(2014, 12, 19));
        click(ctl<QAbstractButton>(e, "cmdSalva"));
        expectMessage(MessageKind::Information, QStringLiteral("La scheda corrente è stata inserita in archivio."));
        QCOMPARE(ctl<QLabel>(e, "lblPosizione")->text(), QStringLiteral("2"));
        file = pb::readFile(archive());
        // Appended after record 1, so the file grows by exactly one record.
        QCOMPARE(file.size(), 2 * pb::RecordSize);
        QCOMPARE(pb::value(file, 2, pb::Name), QByteArray("Portale clienti"));
        // The amounts and the count were never touched, so their defaults "0,00" and "0" are what
        // Salva stores.
        QCOMPARE(pb::value(file, 2, pb::PlannedCost), QByteArray("0,00"));
        QCOMPARE(pb::value(file, 2, pb::TeamSize), QByteArray("0"));
        QCOMPARE(pb::value(file, 2, pb::TotalPaid), QByteArray("0,00"));
        // raw keeps the terminator byte, so this pins all three bytes of the unticked flag.
        QCOMPARE(pb::raw(file, 2, pb::Finished), QByteArray("No\0", 3));
        QCOMPARE(pb::value(file, 2, pb::Attachment1Path), QByteArray());

        // ---- the arrows ----------------------------------------------------------
        const struct
        {
            QAbstractButton *button;
            const char *position;
            const char *name;
        } steps[] = {
            {ctl<QAbstractButton>(e, "cmdPrimo"), "1", "Ristrutturazione magazzino"},
            {ctl<QAbstractButton>(e, "cmdAvanti"), "2", "Portale clienti"},
            {ctl<QAbstractButton>(e, "cmdAvanti"), "2", "Portale clienti"},
            {ctl<QAbstractButton>(e, "cmdIndietro"), "1", "Ristrutturazione magazzino"},
            {ctl<QAbstractButton>(e, "cmdIndietro"), "1", "Ristrutturazione magazzino"},
            {ctl<QAbstractButton>(e, "cmdUltimo"), "2", "Portale clienti"},
        };
        for (const auto &step : steps) {
            click(step.button);
            QCOMPARE(ctl<QLabel>(e, "lblPosizione")->text(), QString::fromLatin1(step.position));
            QCOMPARE(ctl<QLineEdit>(e, "txtNome")->text(), QString::fromLatin1(step.name));
        }
        QCOMPARE(s->messages.count(), 0);
        click(ctl<QAbstractButton>(e, "cmdPrimo"));
        // Loading record 1 back refills the memos, the status, the tick and the attachment labels,
        // not only the name.
        QCOMPARE(ctl<QPlainTextEdit>(e, "txtFasi")->toPlainText(), QStringLiteral("1. Rilievo\n2. Montaggio\n3. Collaudo"));
        QCOMPARE(ctl<QLineEdit>(e, "txtStato")->text(), QStringLiteral("Attività avviata"));
        QVERIFY(ctl<QCheckBox>(e, "chkTerminato")->isChecked());
        QCOMPARE(ctl<QLabel>(e, "lblFile03")->text(), QStringLiteral("/srv/progetti/preventivo.xls"));

        // ---- a duplicate of the first, saved as a third record --------------------
        click(ctl<QAbstractButton>(e, "cmdDuplica"));
        expectMessage(MessageKind::Information,
                      QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\r"
                                     "Al termine premere Salva per inserire la scheda in archivio."));
        QCOMPARE(ctl<QLabel>(e, "lblPosizione")->text(), QString());
        click(ctl<QAbstractButton>(e, "cmdSalva"));
        expectMessage(MessageKind::Information, QStringLiteral("La scheda corrente è stata inserita in archivio."));
        // Salva after Duplica appends, so the copy becomes record 3.
        QCOMPARE(ctl<QLabel>(e, "lblPosizione")->text(), QStringLiteral("3"));
        file = pb::readFile(archive());
        QCOMPARE(file.size(), 3 * pb::RecordSize);
        // Relies on the field numbering in projectbytes: Name through Notes are the data fields,
        // and all of them are copied.
        for (int field = pb::Name; field <= pb::Notes; ++field)
            QCOMPARE(pb::value(file, 3, field), pb::value(file, 1, field));
        // The six attachment entries follow Notes in that numbering; Duplica drops them, so the
        // copy has none.
        for (int field = pb::Attachment1Path; field <= pb::Attachment3Description; ++field)
            QCOMPARE(pb::value(file, 3, field), QByteArray());
        // The source record keeps its attachment: the copy took nothing away from it.
        QCOMPARE(pb::value(file, 1, pb::Attachment1Path), QByteArray("/srv/progetti/piano lavori.pdf"));

        // ---- a change to the first record, rewritten in place ----------------------
        click(ctl<QAbstractButton>(e, "cmdPrimo"));
        typeInto(ctl<QLineEdit>(e, "txtStato"), QStringLiteral("Concluso"));
        click(ctl<QAbstractButton>(e, "cmdSalva"));
        expectMessage(MessageKind::Information,
                      QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio."));
        QCOMPARE(ctl<QLabel>(e, "lblPosizione")->text(), QStringLiteral("1"));
        // The file as it stood after the third record, before the rewrite.
        const QByteArray before = file;
        file = pb::readFile(archive());
        QCOMPARE(file.size(), 3 * pb::RecordSize);
        QCOMPARE(pb::value(file, 1, pb::Progress), QByteArray("Concluso"));
        QCOMPARE(pb::value(file, 1, pb::Name), QByteArray("Ristrutturazione magazzino"));
        QCOMPARE(pb::value(file, 1, pb::Attachment1Path), QByteArray("/srv/progetti/piano lavori.pdf"));
        // Everything after the first record is byte-for-byte unchanged: the rewrite touched only
        // record 1.
        QCOMPARE(file.mid(pb::RecordSize), before.mid(pb::RecordSize));

        // ---- and back to the start screen -------------------------------------------
        click(ctl<QAbstractButton>(e, "cmdEsci"));
        QCOMPARE(visibleWindows(), QList<QWidget *>{s->windows->frmAvvio});
        // Four calendars, two per project, and one attachments dialog, in the order they were
        // opened.
        QCOMPARE(s->modal.shown, QStringList({"TfrmCalendario", "TfrmCalendario", "TfrmAllegaCartella",
                                             "TfrmCalendario", "TfrmCalendario"}));
        // Hidden so that no window of the session is left showing when cleanup runs
        // checkNothingLeftOpen.
        s->windows->frmAvvio->hide();
    }
};

// Creates the application object the widgets need and runs the test slots.
QTEST_MAIN(TestProjectsEndToEnd)
#include "tst_projects_endtoend.moc"
