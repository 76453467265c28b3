// The project export: the grid filled from the year archive the editor has
// open, typing only where allowed and never into the archive, and the
// document written as Progetti.xls with its questions, opener and failure.

#include "ProjectBytes.h"
#include "projects/ExpReferti.h"
#include "projects/Referti.h"
#include "shell/Guida.h"
#include "app/Startup.h"
#include "support/Controls.h"
#include "support/ExportTestSupport.h"
#include "support/Fakes.h"
#include "support/WindowTestFakes.h"

#include <QAbstractButton>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>

using namespace exporttest;
namespace pb = projectbytes;

namespace {

// Three projects: blanks around a name, markup characters, a finished flag
// "Sì" (53 EC), a line break inside a field.
QByteArray threeProjects()
{
    // Three records concatenated into the archive bytes; Notes is set on the first one but has no
    // column in the grid, so it must not appear in the export.
    return pb::record({{pb::Name, "  Alfa  "}, {pb::Code, "A-01"}, {pb::Scope, "Ricerca"},
                       {pb::Summary, "Uno <due> & tre"}, {pb::StartDate, "01/02/2014"},
                       {pb::DueDate, "31/12/2014"}, {pb::PlannedCost, "1500,00"}, {pb::Progress, "In corso"},
                       {pb::Manager, "Rossi Mario"}, {pb::ManagerContact, "0612345678"},
                       {pb::Goals, "Obiettivo"}, {pb::TeamSize, "3"}, {pb::TotalPaid, "0,00"},
                       {pb::Finished, QByteArray("\x53\xEC", 2)}, {pb::Notes, "non esportate"}})
           + pb::record({{pb::Name, "Beta"}, {pb::Code, "007"}, {pb::Scope, "Sviluppo"},
                         {pb::PlannedCost, "0,00"}, {pb::Manager, "Neri"}, {pb::Finished, "No"}})
           + pb::record({{pb::Name, "Gamma"}, {pb::OpenIssues, "riga1\r\nriga2\r\n"}, {pb::Finished, "No"}});
}

} // namespace

// The editor is the window's parent and the source of its archive path; the folder, messages and
// opener fakes are rebuilt for every test function by init.
class tst_ExpReferti : public QObject, WindowTestFakes
{
    Q_OBJECT

    TfrmReferti *editor = nullptr;

    QString archive() const { return folder->file(QStringLiteral("2014.prg")); }
    QString document() const { return folder->file(QStringLiteral("Progetti.xls")); }
    // Golden files are looked up in the test data folder relative to this source file.
    static QByteArray golden(const QString &name) { return readFile(QFINDTESTDATA("../data/" + name)); }

    // Every test opens the window the way the editor does, passing on the editor's own archive
    // path instead of building one.
    std::unique_ptr<TfrmExpReferti> openWindow()
    {
        // The archive as the editor gives it.
        auto window = std::make_unique<TfrmExpReferti>(editor);
        window->setArchive(editor->archivePath());
        // The window is shown and made active so that hovering and typing in the tests act on a
        // live, visible window.
        window->show();
        QApplication::setActiveWindow(window.get());
        return window;
    }

private slots:
    void initTestCase() { Startup::initProcess(); }

    void init()
    {
        makeFakes();
        // Owned by the test and deleted in cleanup before the fakes are dropped.
        editor = new TfrmReferti;
        // The editor hands the path on trimmed.
        editor->setArchive(QLatin1Char(' ') + archive() + QLatin1Char(' '), QStringLiteral("2014"));
    }

    void cleanup()
    {
        delete editor;
        editor = nullptr;
        dropFakes();
    }

    void windowAndGrid()
    {
        auto window = openWindow();
        QCOMPARE(window->windowTitle(), QStringLiteral(" Esporta archivio progetti in Microsoft Excel"));
        QCOMPARE(window->size(), QSize(862, 560));
        QCOMPARE(ctl<QLabel>(window, "panInfo")->text(), QStringLiteral("Esportazione archivio in Microsoft Excel."));
        const QStringList headers{"N.", "Nome progetto", "Codice identificativo", "Ambito", "Descrizione sintetica",
                                  "Data inizio", "Data scadenza", "Costo preventivato", "Stato avanzamento",
                                  "Responsabile", "Recapito preferenziale", "Obiettivi finali",
                                  "Questioni in sospeso", "Totale membri", "Totale versato", "Progetto terminato"};
        // One width per header, in the same order, checked pairwise in the loop below.
        const int widths[] = {60, 250, 200, 250, 250, 150, 150, 150, 250, 250, 200, 300, 300, 150, 150, 120};
        QAbstractItemModel *model = ctl<ExportGrid>(window, "grdRecords")->model();
        QCOMPARE(model->columnCount(), headers.size());
        for (int c = 0; c < headers.size(); ++c) {
            QCOMPARE(model->headerData(c, Qt::Horizontal).toString(), headers.at(c));
            QCOMPARE(ctl<ExportGrid>(window, "grdRecords")->columnWidth(c), widths[c]);
        }
        // Every grid row is 21 pixels high by default.
        QCOMPARE(ctl<ExportGrid>(window, "grdRecords")->verticalHeader()->defaultSectionSize(), 21);
        QVERIFY(ctl<ExportGrid>(window, "grdRecords")->alternatingRowColors());
    }

    // A missing archive is created empty; the grid keeps its 10 empty rows
    // and they are what the export writes.
    void emptyArchiveExportsTenEmptyRows()
    {
        auto window = openWindow();
        // Opening the window creates the missing archive as a zero-byte file.
        QVERIFY(QFile::exists(archive()));
        QCOMPARE(QFileInfo(archive()).size(), 0);
        // With no records the grid still shows 10 rows, and every one of their 16 cells is empty.
        QCOMPARE(window->rowCount(), 10);
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 16; ++c)
                QCOMPARE(window->cellText(r, c), QString());

        ctl<QAbstractButton>(window, "cmdEsporta")->click();
        QCOMPARE(messages->count(), 2);
        QCOMPARE(messages->messages.at(0).kind, platform::MessageKind::Confirmation);
        QCOMPARE(messages->messages.at(0).text, FirstQuestion);
        QCOMPARE(messages->messages.at(1).kind, platform::MessageKind::Confirmation);
        QCOMPARE(messages->messages.at(1).text, SecondQuestion);
        QCOMPARE(readFile(document()), golden(QStringLiteral("progetti_vuoto.xls")));
        QCOMPARE(opener->targets, QStringList{document()});
        // The window stays open after a successful export.
        QVERIFY(window->isVisible());
    }

    // Three records fill three numbered rows, trimmed; typing reaches the
    // document in the columns that take it and never the archive.
    void threeRecordsWithTyping()
    {
        QVERIFY(writeFile(archive(), threeProjects()));
        auto window = openWindow();
        // One grid row per record; the 10 empty rows appear only for an empty archive.
        QCOMPARE(window->rowCount(), 3);
        const QStringList first{"1", "Alfa", "A-01", "Ricerca", "Uno <due> & tre", "01/02/2014", "31/12/2014",
                                "1500,00", "In corso", "Rossi Mario", "0612345678", "Obiettivo", "", "3", "0,00",
                                QStringLiteral("Sì")};
        for (int c = 0; c < 16; ++c)
            QCOMPARE(window->cellText(0, c), first.at(c));
        QCOMPARE(window->cellText(1, 0), QStringLiteral("2"));
        QCOMPARE(window->cellText(2, 0), QStringLiteral("3"));
        // The inner line break is kept in the cell while the trailing \r\n is trimmed away.
        QCOMPARE(window->cellText(2, 12), QStringLiteral("riga1\r\nriga2"));

        // Columns N., Ambito, Descrizione sintetica and the two dates take no typing.
        for (int column : {0, 3, 4, 5, 6}) {
            // For each locked column, typing must be refused and must leave the cell text
            // unchanged; the column number is printed if it fails.
            const QString before = window->cellText(0, column);
            QVERIFY2(!typeIntoCell(*window, 0, column, QStringLiteral("x")), qPrintable(QString::number(column)));
            QCOMPARE(window->cellText(0, column), before);
        }
        // A character the code page lacks is exported as "?".
        QVERIFY(typeIntoCell(*window, 1, 9, QStringLiteral("Ωmega Rossi")));
        // The grid itself keeps the Greek letter; the golden document shows what the export writes
        // for it.
        QCOMPARE(window->cellText(1, 9), QStringLiteral("Ωmega Rossi"));

        ctl<QAbstractButton>(window, "cmdEsporta")->click();
        QCOMPARE(readFile(document()), golden(QStringLiteral("progetti_tre.xls")));
        // The archive bytes are unchanged, so typing in the grid never writes back to the archive.
        QCOMPARE(readFile(archive()), threeProjects());

        // A second export from the same window writes the same bytes.
        QVERIFY(QFile::remove(document()));
        // The document was removed first, so this second export must recreate it with the same
        // bytes.
        ctl<QAbstractButton>(window, "cmdEsporta")->click();
        QCOMPARE(readFile(document()), golden(QStringLiteral("progetti_tre.xls")));
    }

    // A cell still being typed in when Esporta is clicked is exported as typed.
    void openCellEditorIsExported()
    {
        QVERIFY(writeFile(archive(), threeProjects()));
        auto window = openWindow();
        // The final false argument leaves the cell editor open, so the new text has not yet been
        // committed when Esporta is clicked.
        QVERIFY(typeIntoCell(*window, 0, 1, QStringLiteral("Nuovo nome"), false));
        ctl<QAbstractButton>(window, "cmdEsporta")->click();
        // The exported cell markup is expected literally, including its style and sdnum
        // attributes.
        QVERIFY(readFile(document()).contains("<td style=\"text-align: left;\" sdnum=\"1040;0;@\">Nuovo nome</td>"));
        // The archive still holds the original records.
        QCOMPARE(readFile(archive()), threeProjects());
    }

    void questionsAnsweredNo_data()
    {
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("written");
        QTest::addColumn<int>("questions");
        QTest::newRow("no to exporting") << QList<bool>{false} << false << 1;
        // Yes to exporting and no to opening: both questions are asked and the document is
        // replaced.
        QTest::newRow("no to opening") << QList<bool>{true, false} << true << 2;
    }

    void questionsAnsweredNo()
    {
        QFETCH(QList<bool>, answers);
        QFETCH(bool, written);
        QFETCH(int, questions);
        // The document is pre-written with old content so the test can tell whether it was
        // overwritten.
        QVERIFY(writeFile(document(), "vecchio"));
        auto window = openWindow();
        messages->answers = answers;
        ctl<QAbstractButton>(window, "cmdEsporta")->click();
        QCOMPARE(messages->count(), questions);
        QCOMPARE(readFile(document()) == "vecchio", !written);
        // No archive exists here, so a written document must equal the golden export of 10 empty
        // rows.
        QCOMPARE(readFile(document()) == golden(QStringLiteral("progetti_vuoto.xls")), written);
        QVERIFY(opener->targets.isEmpty());
        // Declining either question does not close the window.
        QVERIFY(window->isVisible());
    }

    // The document cannot be created (a folder stands in its place).
    void failureMessage()
    {
        // A directory with the document's name makes the file impossible to create.
        QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("Progetti.xls")));
        auto window = openWindow();
        ctl<QAbstractButton>(window, "cmdEsporta")->click();
        // The first question, answered yes, and then the failure message.
        QCOMPARE(messages->count(), 2);
        QCOMPARE(messages->last().kind, platform::MessageKind::Plain);
        QCOMPARE(messages->last().text, Failure);
        QVERIFY(opener->targets.isEmpty());
        QVERIFY(window->isVisible());
    }

    // A folder where the archive should be: it can be neither opened nor created.
    void unreadableArchiveIsTold()
    {
        // A directory in place of the archive file means it can be neither read nor created.
        QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("2014.prg")));
        auto window = openWindow();
        // The shared helper checks that the archive message is shown and that no document is
        // written.
        checkToldAndNotExported(*window, *messages, document(), ArchiveAccessMessage());
    }

    void hintsAndHelp()
    {
        auto window = openWindow();
        auto hover = [](QWidget *w) {
            // A move with no buttons pressed at point (2, 2) inside the widget, with its global
            // position worked out from the widget's.
            QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(w, &move);
        };
        hover(ctl<QAbstractButton>(window, "cmdEsporta"));
        QCOMPARE(ctl<QLabel>(window, "panInfo")->text(), QStringLiteral("Esporta l'archivio in formato Microsoft Excel."));
        // Hovering the grid's viewport clears the hint left by the export button.
        hover(ctl<ExportGrid>(window, "grdRecords")->viewport());
        QCOMPARE(ctl<QLabel>(window, "panInfo")->text(), QString());
        // The header row is part of the grid too.
        hover(ctl<QAbstractButton>(window, "cmdEsporta"));
        // The button is hovered first so the hint is not already empty; the header viewport must
        // clear it as the body does.
        hover(ctl<ExportGrid>(window, "grdRecords")->horizontalHeader()->viewport());
        QCOMPARE(ctl<QLabel>(window, "panInfo")->text(), QString());
        hover(ctl<QAbstractButton>(window, "cmdGuida"));
        QCOMPARE(ctl<QLabel>(window, "panInfo")->text(), QStringLiteral("Visualizza la pagina della guida sensibile al contesto."));
        // The background frame also clears the hint.
        hover(ctl<QFrame>(window, "shpSfondo"));
        QCOMPARE(ctl<QLabel>(window, "panInfo")->text(), QString());
        hover(ctl<QAbstractButton>(window, "cmdEsci"));
        QCOMPARE(ctl<QLabel>(window, "panInfo")->text(), QStringLiteral("Esci da questo ambiente di lavoro."));

        // A local FakeModal intercepts the help dialog, reads its title and text, and lets the
        // click return.
        FakeModal modal;
        QString title, text;
        modal.on(QStringLiteral("TfrmGuida"), [&](QDialog *d) {
            auto *help = static_cast<TfrmGuida *>(d);
            title = ctl<QLabel>(help, "lblTitolo")->text();
            text = ctl<QPlainTextEdit>(help, "txtGuida")->toPlainText();
        });
        ctl<QAbstractButton>(window, "cmdGuida")->click();
        QCOMPARE(title, QStringLiteral("Esportazione archivio progetti in Microsoft Excel."));
        QVERIFY(text.startsWith(QStringLiteral("Il pulsante Esporta archivio consente di esportare l'archivio "
                                               "annuale dei progetti")));
        QVERIFY(text.contains(QStringLiteral("crea in tempo reale un file in formato .XLS contenente")));
        QVERIFY(text.endsWith(QStringLiteral("assegnandogli un nome qualsiasi.")));

        ctl<QAbstractButton>(window, "cmdEsci")->click();
        // cmdEsci hides the window.
        QVERIFY(!window->isVisible());
    }

    void aFileTooBigForMemory_data()
    {
        addFileTooBigForMemoryColumns();
        // A decimal gigabyte, 10^9 bytes; since GB is qint64, 15000 * GB = 1.5 × 10^13 bytes (15
        // TB) is computed in 64 bits without overflow.
        const qint64 GB = 1000 * 1000 * 1000;
        QTest::newRow("15 TB, the machine's memory") << 15000 * GB << qint64(0);
        // The second value of each row is the amount named after the comma in the row's title.
        QTest::newRow("4 TB, 1 GB of address space") << 4000 * GB << GB;
    }

    void aFileTooBigForMemory()
    {
        // The window is created through a lambda, so the shared helper controls when the archive
        // is opened.
        checkFileTooBigForMemory(archive(), pb::RecordSize, [this] { return openWindow(); }, *messages, document());
    }

    void aStalledSave_data() { addStalledSaveColumns(); }

    void aStalledSave()
    {
        // The same shared pattern as above, using the record size of the project archive.
        checkStalledSave(archive(), pb::RecordSize, 50000, [this] { return openWindow(); }, *messages, document());
    }

    // The editor's export button opens the window over the editor's archive.
    void openedFromTheEditor()
    {
        // Three records on disk, so the row count seen in the handler shows which archive the
        // window opened.
        QVERIFY(writeFile(archive(), threeProjects()));
        FakeModal modal;
        int rows = -1;
        modal.on(QStringLiteral("TfrmExpReferti"), [&](QDialog *d) {
            auto *window = static_cast<TfrmExpReferti *>(d);
            rows = window->rowCount();
            // Closing through cmdEsciClick ends the modal display, so the editor's click can
            // return.
            window->cmdEsciClick();
        });
        ctl<QAbstractButton>(editor, "cmdEsporta")->click();
        QCOMPARE(modal.shown, QStringList{QStringLiteral("TfrmExpReferti")});
        // Three rows, one for each record written to the editor's archive.
        QCOMPARE(rows, 3);
    }
};

// Supplies main for this test executable; the moc include is needed for the Q_OBJECT class defined
// in this .cpp file.
QTEST_MAIN(tst_ExpReferti)
#include "tst_expreferti.moc"
