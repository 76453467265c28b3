// The RTF project sheet: the 24 values taken from the project editor's
// controls as they stand, written as Scheda_Progetto.rtf, the caller tag,
// the two questions, the opener and the failure message.

#include "ProjectBytes.h"
#include "common/ProjectRecord.h"
#include "projects/CreaRTF.h"
#include "projects/Referti.h"
#include "app/Startup.h"
#include "support/Controls.h"
#include "support/ExportTestSupport.h"
#include "support/Fakes.h"
#include "support/WindowTestFakes.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

using exporttest::readFile;
using exporttest::writeFile;

namespace {

// The values of the golden sheet, in field order: blanks to trim, "Sì", a
// path with backslashes and braces, a letter outside the code page, a memo
// of three lines ending in a line break, empty fields.
const QStringList SheetValues = {
    QStringLiteral("  Progetto Sì  "), QStringLiteral("C:\\dati\\{01}"), QStringLiteral("Ambito"), QString(),
    QStringLiteral("01/02/2014"), QStringLiteral("31/12/2014"), QStringLiteral("1500,00"), QStringLiteral("Stato"),
    QStringLiteral("Ωmega"), QString(), QString(), QString(),
    QStringLiteral("fase 1\nfase 2\nfase 3\n"), QString(), QStringLiteral("3"), QString(),
    QString(), QString(), QString(), QString(),
    QString(), QString(), QStringLiteral("0,00"), QStringLiteral("nota {a}\n\n"),
};

// Expected text of the first confirmation, compared with QCOMPARE, so every character counts,
// including the \r\n pairs between the sentences.
const QString FirstQuestion = QStringLiteral(
    "Questa procedura esporterà la scheda del progetto corrente in un documento in formato RTF.\r\n\r\n"
    "Si conferma la creazione del file?");
const QString SecondQuestion = QStringLiteral("Il file RTF è stato creato con successo.\r\n\r\n"
                                              "Si vuole aprire il documento?");
// Expected text of the plain message shown when the sheet cannot be written; its line-break
// characters are compared exactly as written here.
const QString SheetFailure = QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                                            "Accertarsi che il documento non sia già aperto.");

} // namespace

// The folder, messages and opener objects used below are not declared in this class; init builds
// them with makeFakes and cleanup drops them, so each test function starts with a fresh folder and
// empty message and opener records.
class tst_CreaRTF : public QObject, WindowTestFakes
{
    Q_OBJECT

    std::unique_ptr<FakeModal> modal;
    // Owned by the test: created in init, deleted in cleanup, so no editor state carries over
    // between test functions.
    TfrmReferti *editor = nullptr;

    // The sheet is expected inside the fake folder under this fixed name; tests read it, pre-write
    // it, or block it with a directory of the same name.
    QString sheet() const { return folder->file(QStringLiteral("Scheda_Progetto.rtf")); }

    void fillEditor(const QStringList &values)
    {
        // Twenty-four controls in the same order as SheetValues, so values[i] lands in
        // controls[i]; the array mixes only line edits and plain text edits.
        QWidget *controls[] = {
            ctl<QLineEdit>(editor, "txtNome"),      ctl<QLineEdit>(editor, "txtCodice"),    ctl<QLineEdit>(editor, "txtAmbito"),    ctl<QLineEdit>(editor, "txtDescrizione"),
            ctl<QLineEdit>(editor, "txtDataInizio"), ctl<QLineEdit>(editor, "txtDataScade"), ctl<QLineEdit>(editor, "txtCostoPrev"), ctl<QLineEdit>(editor, "txtStato"),
            ctl<QLineEdit>(editor, "txtResponsabile"), ctl<QLineEdit>(editor, "txtRecapito"), ctl<QLineEdit>(editor, "txtObiettivi"), ctl<QLineEdit>(editor, "txtQuestioni"),
            ctl<QPlainTextEdit>(editor, "txtFasi"),      ctl<QPlainTextEdit>(editor, "txtMembri"),    ctl<QLineEdit>(editor, "txtTotMembri"), ctl<QPlainTextEdit>(editor, "txtMateriali"),
            ctl<QPlainTextEdit>(editor, "txtTecniche"),  ctl<QPlainTextEdit>(editor, "txtEspletate"), ctl<QPlainTextEdit>(editor, "txtSvolgere"),  ctl<QPlainTextEdit>(editor, "txtCosti"),
            ctl<QPlainTextEdit>(editor, "txtEffettuati"), ctl<QPlainTextEdit>(editor, "txtEffettuare"), ctl<QLineEdit>(editor, "txtTotCosti"), ctl<QPlainTextEdit>(editor, "txtAnnotazioni"),
        };
        // The count is fixed at 24, so the list passed in must hold at least 24 entries, otherwise
        // values.at(i) is out of range; SheetValues has exactly 24.
        for (int i = 0; i < 24; ++i) {
            // qobject_cast picks out the line edits; anything else is cast straight to
            // QPlainTextEdit, which holds only because the array contains just those two types.
            if (auto *edit = qobject_cast<QLineEdit *>(controls[i]))
                edit->setText(values.at(i));
            else
                static_cast<QPlainTextEdit *>(controls[i])->setPlainText(values.at(i));
        }
    }

    // Opens the dialog from the editor's print button and clicks "Esporta e
    // stampa"; true when the dialog was closed by it.
    bool exportFromEditor(const QString &tag = QString())
    {
        // Set inside the handler; it stays false if no TfrmCreaRTF dialog is ever shown.
        bool closed = false;
        // The handler captures tag and closed by reference, so it must run before the print click
        // below returns; the value read back at the end depends on that.
        modal->on(QStringLiteral("TfrmCreaRTF"), [&](QDialog *d) {
            auto *dialog = static_cast<TfrmCreaRTF *>(d);
            // A null tag, the default, leaves the label as the dialog set it; an empty but
            // non-null string is still written, which the "empty" row of callerTag relies on.
            if (!tag.isNull())
                ctl<QLabel>(dialog, "lblMemory")->setText(tag);
            ctl<QPushButton>(dialog, "btnStampa")->click();
            // Read right after the click: the dialog counts as closed only if the export button
            // itself hid it.
            closed = !dialog->isVisible();
        });
        // Clicking the editor's print button is what opens the dialog and so triggers the handler
        // registered above.
        ctl<QAbstractButton>(editor, "cmdStampa")->click();
        return closed;
    }

private slots:
    // Runs once before all tests, not once per test function.
    void initTestCase() { Startup::initProcess(); }

    void init()
    {
        makeFakes();
        modal = std::make_unique<FakeModal>();
        editor = new TfrmReferti;
        // Every test uses the year archive 2014.prg in the fake folder.
        editor->setArchive(folder->file(QStringLiteral("2014.prg")), QStringLiteral("2014"));
    }

    void cleanup()
    {
        // The editor is deleted before the modal fake and the other fakes are dropped, the reverse
        // of the order init built them in.
        delete editor;
        editor = nullptr;
        modal.reset();
        dropFakes();
    }

    void dialog()
    {
        TfrmCreaRTF dialog(editor);
        // The leading blank in the expected title is part of the compared string.
        QCOMPARE(dialog.windowTitle(), QStringLiteral(" Esporta scheda in RTF"));
        QCOMPARE(dialog.size(), QSize(377, 292));
        QCOMPARE(ctl<QPushButton>(&dialog, "btnAnnulla")->text(), QStringLiteral("Annulla"));
        QCOMPARE(ctl<QPushButton>(&dialog, "btnStampa")->text(), QStringLiteral("Esporta e stampa"));
        QCOMPARE(ctl<QPushButton>(&dialog, "btnAnnulla")->size(), QSize(145, 28));
        QCOMPARE(ctl<QPushButton>(&dialog, "btnStampa")->size(), QSize(145, 28));
        // The caller-tag label exists but is hidden; exportFromEditor can still set its text.
        QVERIFY(ctl<QLabel>(&dialog, "lblMemory")->isHidden());
        // The six lines read from the top: 02, 01, 03, then 04, 05, 06.
        const QList<QLabel *> fromTop{ctl<QLabel>(&dialog, "lblInfo02"), ctl<QLabel>(&dialog, "lblInfo01"), ctl<QLabel>(&dialog, "lblInfo03"),
                                      ctl<QLabel>(&dialog, "lblInfo04"), ctl<QLabel>(&dialog, "lblInfo05"), ctl<QLabel>(&dialog, "lblInfo06")};
        QCOMPARE(fromTop.first()->text(), QStringLiteral("Fare clic sul pulsante in calce"));
        QCOMPARE(fromTop.last()->text(), QStringLiteral("procedere alla stampa su carta."));
        // Each label must sit strictly lower than the one before it, which fixes the on-screen
        // order 02, 01, 03, 04, 05, 06 regardless of the names.
        for (int i = 1; i < fromTop.size(); ++i)
            QVERIFY(fromTop.at(i)->y() > fromTop.at(i - 1)->y());
        QVERIFY(ctl<QFrame>(&dialog, "shpSepara")->y() > ctl<QLabel>(&dialog, "lblInfo03")->y() && ctl<QFrame>(&dialog, "shpSepara")->y() < ctl<QLabel>(&dialog, "lblInfo04")->y());
    }

    // A stored record edited on screen and never saved: the sheet shows the
    // edited texts, byte for byte as the golden sheet.
    void sheetOfTheEditedProject()
    {
        // A stored record with its own name, notes and finished flag; none of these may reach the
        // sheet, because fillEditor overwrites the controls afterwards.
        ProjectRecord stored;
        stored.set(ProjectRecord::Name, QStringLiteral("Vecchio nome"));
        stored.set(ProjectRecord::Notes, QStringLiteral("Vecchie note"));
        stored.setFinished(true);
        // Loaded as record 1, then edited on screen without saving, so the golden file proves the
        // export reads the controls and not the stored record.
        editor->LoadProjectIntoEditor(stored, 1);
        fillEditor(SheetValues);

        QVERIFY(exportFromEditor());
        // Exactly one modal dialog was shown, the export dialog.
        QCOMPARE(modal->shown, QStringList{QStringLiteral("TfrmCreaRTF")});
        // Two questions with both answers yes: confirm the export, then offer to open the
        // document.
        QCOMPARE(messages->count(), 2);
        QCOMPARE(messages->messages.at(0).kind, platform::MessageKind::Confirmation);
        QCOMPARE(messages->messages.at(0).text, FirstQuestion);
        QCOMPARE(messages->messages.at(1).kind, platform::MessageKind::Confirmation);
        QCOMPARE(messages->messages.at(1).text, SecondQuestion);
        // Byte-for-byte comparison with the golden RTF file from the test data folder.
        QCOMPARE(readFile(sheet()), readFile(QFINDTESTDATA("../data/scheda_progetto.rtf")));
        // Answering yes to the second question hands the sheet's path to the opener exactly once.
        QCOMPARE(opener->targets, QStringList{sheet()});
    }

    // A non-breaking space stays one in an edit and in a memo alike, as the
    // editor's save keeps it.
    void nonBreakingSpaceKept()
    {
        // Under code page 1252 the non-breaking space is byte A0 and ì is byte EC, which the byte
        // checks below depend on.
        ScopedCodePage page(1252);
        QStringList values = SheetValues;
        values[0] = QStringLiteral("Progetto\u00A0Sì");
        // Index 12 is txtFasi, a plain text edit, so the memo path is tested as well as the line
        // edit at index 0.
        values[12] = QStringLiteral("fase\u00A01\nfase 2");
        fillEditor(values);
        // The control round trip must not turn U+00A0 into an ordinary space before the export
        // reads the values.
        QCOMPARE(editor->sheetValues().at(0), values.at(0));
        QCOMPARE(editor->sheetValues().at(12), values.at(12));
        QVERIFY(exportFromEditor());
        const QByteArray bytes = readFile(sheet());
        QVERIFY(bytes.contains("Progetto\xA0S\xEC"));
        // The literal is split so that \xA0 is not read together with the following 1 as a longer
        // hex escape.
        QVERIFY(bytes.contains("fase\xA0" "1"));
    }

    // A new record never saved: empty fields give paragraphs with an empty value.
    void emptyNewRecord()
    {
        // No record is loaded and no control is filled, so every field is empty.
        QVERIFY(exportFromEditor());
        const QByteArray bytes = readFile(sheet());
        // Twenty-three fields give this empty-value paragraph; the 24th, Annotazioni, ends in a
        // different form, checked on the next line.
        QCOMPARE(bytes.count("\\b0\\f1  \\f0 \\par"), 23);
        QVERIFY(bytes.endsWith("Annotazioni:\\b0\\f1  \\f0 \\b\\par\\par }"));
        // The empty sheet contains no CR or LF bytes at all.
        QVERIFY(!bytes.contains('\n') && !bytes.contains('\r'));
    }

    void answeredNo_data()
    {
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("written");
        // Declining the first question stops after one message and leaves the old file in place.
        QTest::newRow("no to writing") << QList<bool>{false} << false;
        // Declining only the second question still writes the file but opens nothing.
        QTest::newRow("no to opening") << QList<bool>{true, false} << true;
    }

    void answeredNo()
    {
        QFETCH(QList<bool>, answers);
        QFETCH(bool, written);
        // A known old content, so the test can tell whether the export overwrote the file.
        QVERIFY(writeFile(sheet(), "vecchio"));
        // The fake answers the questions in order, so the number of answers equals the number of
        // questions expected.
        messages->answers = answers;
        QVERIFY(exportFromEditor());
        QCOMPARE(messages->count(), answers.size());
        QCOMPARE(readFile(sheet()) != "vecchio", written);
        // A written file must begin with an RTF header declaring ANSI code page 1252.
        QCOMPARE(readFile(sheet()).startsWith("{\\rtf1\\ansi\\ansicpg1252"), written);
        QVERIFY(opener->targets.isEmpty());
    }

    // The sheet cannot be created (a folder stands in its place): the
    // message, and the dialog closes all the same.
    void failure()
    {
        // A directory with the sheet's name makes the file impossible to create.
        QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("Scheda_Progetto.rtf")));
        QVERIFY(exportFromEditor());
        // The first question, answered yes, and then the failure message; the second question is
        // never asked.
        QCOMPARE(messages->count(), 2);
        QCOMPARE(messages->last().kind, platform::MessageKind::Plain);
        QCOMPARE(messages->last().text, SheetFailure);
        QVERIFY(opener->targets.isEmpty());
    }

    // Only the editor's tag lets the button work; otherwise it does nothing
    // and the dialog stays open.
    void callerTag_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("works");
        QTest::newRow("editor's tag") << QStringLiteral("referti") << true;
        QTest::newRow("tag with blanks") << QStringLiteral(" referti ") << true;
        QTest::newRow("other editor") << QStringLiteral("istruttori") << false;
        // Built from an empty Latin-1 literal so that it is empty but not null, which makes
        // exportFromEditor write it into the label.
        QTest::newRow("empty") << QString(QLatin1String("")) << false;
    }

    void callerTag()
    {
        QFETCH(QString, tag);
        QFETCH(bool, works);
        QCOMPARE(exportFromEditor(tag), works);
        // When the tag is rejected nothing is asked at all; when accepted, both questions are
        // asked.
        QCOMPARE(messages->count(), works ? 2 : 0);
        // No file is created unless the tag is accepted.
        QCOMPARE(QFile::exists(sheet()), works);
    }

    void cancel()
    {
        bool closed = false;
        // The Annulla button alone must hide the dialog.
        modal->on(QStringLiteral("TfrmCreaRTF"), [&](QDialog *d) {
            ctl<QPushButton>(d, "btnAnnulla")->click();
            closed = !d->isVisible();
        });
        ctl<QAbstractButton>(editor, "cmdStampa")->click();
        QVERIFY(closed);
        QCOMPARE(messages->count(), 0);
        // Cancelling writes no file and asks nothing.
        QVERIFY(!QFile::exists(sheet()));
    }
};

// Supplies main for this test executable; the moc include below is required because the class uses
// Q_OBJECT in a .cpp file.
QTEST_MAIN(tst_CreaRTF)
#include "tst_crearf.moc"
