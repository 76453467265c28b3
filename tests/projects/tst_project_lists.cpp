// The project search and the overdue list through their real windows, over
// small year archives: filters, count, order, find, and the double click that
// loads a project into the editor (and the save after it).

#include "ProjectBytes.h"
#include "shell/ShellTestSupport.h"
#include "shell/DeferredContents.h"
#include "support/Controls.h"
#include "support/Faults.h"
#include "support/ResultListTesting.h"

#include "common/ProjectRecord.h"
#include "common/ProjectScans.h"
#include "common/RecordFile.h"
#include "platform/Modal.h"
#include "projects/ProgettiScaduti.h"
#include "projects/Referti.h"
#include "projects/TrovaProgetti.h"
#include "report/ListPrint.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace shelltest;
namespace pb = projectbytes;
using platform::MessageKind;

namespace {

// Describes one record for the test archives: seven text fields, the finished flag, and optional
// raw bytes that replace the flag's stored value.
struct Project
{
    // Manager, contact and scope may be left out; they default to empty.
    Project(const QString &nameText, const QString &codeText, const QString &startText, const QString &dueText,
            const QString &managerText = {}, const QString &contactText = {}, const QString &scopeText = {})
        : name(nameText), code(codeText), start(startText), due(dueText), manager(managerText), contact(contactText),
          scope(scopeText)
    {
    }
    // Finished, or with `bytes` stored as the flag.
    Project flagged(bool isFinished, const QByteArray &bytes = QByteArray()) const
    {
        // Returns a changed copy; the project it is called on stays as it was.
        Project p = *this;
        p.finished = isFinished;
        p.finishedBytes = bytes;
        return p;
    }

    QString name, code, start, due, manager, contact, scope;
    bool finished = false;
    QByteArray finishedBytes;  // set: stored as is instead of the flag
};

// Builds one record of exactly ProjectRecord::Size bytes. Summary, planned cost, progress and
// total paid are fixed values, and an empty scope is stored as "Ambito". This is why the twin test
// sets scope explicitly to tell its two records apart.
QByteArray encode(const Project &p)
{
    ProjectRecord r;
    r.set(ProjectRecord::Name, p.name);
    r.set(ProjectRecord::Code, p.code);
    r.set(ProjectRecord::Scope, p.scope.isEmpty() ? QStringLiteral("Ambito") : p.scope);
    r.set(ProjectRecord::Summary, QStringLiteral("Sintesi"));
    r.set(ProjectRecord::StartDate, p.start);
    r.set(ProjectRecord::DueDate, p.due);
    r.set(ProjectRecord::PlannedCost, QStringLiteral("100,00"));
    r.set(ProjectRecord::Progress, QStringLiteral("Avviato"));
    r.set(ProjectRecord::Manager, p.manager);
    r.set(ProjectRecord::ManagerContact, p.contact);
    r.set(ProjectRecord::TotalPaid, QStringLiteral("0,00"));
    r.setFinished(p.finished);
    QByteArray bytes(r.data(), ProjectRecord::Size);
    // Tested with isNull, not isEmpty: a default QByteArray leaves whatever setFinished wrote. Set
    // bytes are padded with NULs to the flag's span and written over it. For example, "No "
    // becomes 'N','o',' ' followed by NULs.
    if (!p.finishedBytes.isNull()) {
        const pb::Span s = pb::span(pb::Finished);
        bytes.replace(s.offset, s.size, p.finishedBytes.leftJustified(s.size, '\0'));
    }
    return bytes;
}

// Records are written back to back from the start of a truncated file. Each write must return
// exactly ProjectRecord::Size, and an empty list leaves a zero-length file.
void writeArchive(const QString &path, const QList<Project> &projects)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const Project &p : projects)
        QCOMPARE(file.write(encode(p)), qint64(ProjectRecord::Size));
}

// Five projects built once. They mix upper and lower case, accented initials and shared managers,
// so each search_data row picks a different subset.
const QList<Project> &searchArchive()
{
    static const QList<Project> projects = {
        {"Rossi Bianchi", "A-1", "01/03/2014", "30/06/2014", "Neri", "111", {}},
        {"Villa Rossi", "B-2", "15/02/2014", "30/06/2014", "Neri", "222", {}},
        {"ROSSI srl", "C-3", "20/03/2014", "30/06/2014", "Verdi", "333", {}},
        {"Èra", "D-4", "01/04/2014", "30/06/2014", "Verdi", "444", {}},
        {"èra nuova", "E-5", "01/05/2014", "30/06/2014", "Gialli", "555", {}},
    };
    return projects;
}

} // namespace

class TestProjectLists : public QObject
{
    Q_OBJECT

    std::unique_ptr<FixedClock> clock;
    // A new Session is made in each init, so every test gets its own folder and windows.
    std::unique_ptr<Session> s;

    // The archive each test writes and the editor reads: "2014.prg" in the session folder.
    QString archive() const { return s->folder.file(QStringLiteral("2014.prg")); }

    // Opens the search from the editor's tool bar; `act` runs while it is shown.
    void withSearch(const std::function<void(TfrmTrovaProgetti *)> &act)
    {
        // ran records that the handler was called. Without the check, a search window that never
        // opened would let the test pass with none of its assertions run.
        bool ran = false;
        s->modal.on(QStringLiteral("TfrmTrovaProgetti"), [&](QDialog *dialog) {
            ran = true;
            listtest::activate(dialog);
            act(qobject_cast<TfrmTrovaProgetti *>(dialog));
        });
        QTest::mouseClick(ctl<QAbstractButton>(s->windows->frmReferti, "cmdTrova"), Qt::LeftButton);
        QVERIFY(ran);
    }
    // Same as withSearch, but for the overdue list opened by the editor's "cmdScaduti" button.
    void withOverdue(const std::function<void(TfrmProgettiScaduti *)> &act)
    {
        bool ran = false;
        s->modal.on(QStringLiteral("TfrmProgettiScaduti"), [&](QDialog *dialog) {
            ran = true;
            listtest::activate(dialog);
            act(qobject_cast<TfrmProgettiScaduti *>(dialog));
        });
        QTest::mouseClick(ctl<QAbstractButton>(s->windows->frmReferti, "cmdScaduti"), Qt::LeftButton);
        QVERIFY(ran);
    }

private slots:
    void init()
    {
        // 15/03/2014 is the "today" the overdue rows are built around.
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2014, 3, 15), QTime(10, 0)));
        s = std::make_unique<Session>();
        // The path is padded with blanks. missingArchiveGivesEmptyList then finds the file at
        // archive() itself, which shows the blanks do not reach the file name.
        s->windows->frmReferti->setArchive(QStringLiteral("  ") + archive() + QStringLiteral(" "), QStringLiteral("2014"));
    }
    void cleanup()
    {
        checkNothingLeftOpen(s);
        clock.reset();
    }

    void search_data()
    {
        // Filters come in pairs. lblConta counts only the filters that are not all blanks: ("ros",
        // " ") counts 1, and "rossi " counts 1 because its blank stays part of the word.
        QTest::addColumn<QStringList>("filters");  // edit name, text, edit name, text...
        QTest::addColumn<QString>("counted");
        QTest::addColumn<QStringList>("names");   // in list order

        // Filters match as case-insensitive substrings ("ros" finds Villa Rossi), and every
        // counted filter must match. "È" finds only "Èra", so È and è are not paired. In the list
        // order, both accented names come after "Villa Rossi".
        QTest::newRow("all blank") << QStringList{"txtCodice", "   "} << "0"
                                   << QStringList{"Rossi Bianchi", "ROSSI srl", "Villa Rossi", "Èra", "èra nuova"};
        QTest::newRow("blank filter ignored") << QStringList{"txtNome", "ros", "txtCodice", " "} << "1"
                                              << QStringList{"Rossi Bianchi", "ROSSI srl", "Villa Rossi"};
        // The blank typed after the word is part of what must occur.
        QTest::newRow("trailing blank") << QStringList{"txtNome", "rossi "} << "1"
                                        << QStringList{"Rossi Bianchi", "ROSSI srl"};
        QTest::newRow("every filter must occur") << QStringList{"txtNome", "ROSSI", "txtResponsabile", "neri"} << "2"
                                                 << QStringList{"Rossi Bianchi", "Villa Rossi"};
        QTest::newRow("accents do not fold") << QStringList{"txtNome", "È"} << "1" << QStringList{"Èra"};
        // Dates are matched as text: "/03/2014" finds the two start dates in March.
        QTest::newRow("dates match as text") << QStringList{"txtDataInizio", "/03/2014"} << "1"
                                             << QStringList{"Rossi Bianchi", "ROSSI srl"};
        // One counted filter that matches nothing gives an empty list.
        QTest::newRow("nothing found") << QStringList{"txtQuestioni", "x"} << "1" << QStringList{};
    }
    void search()
    {
        QFETCH(QStringList, filters);
        QFETCH(QString, counted);
        QFETCH(QStringList, names);
        // Filters are typed into the edits, not set, so they pass through the same path as the
        // keyboard.
        writeArchive(archive(), searchArchive());
        withSearch([&](TfrmTrovaProgetti *w) {
            QCOMPARE(ctl<QLabel>(w, "lblMemory")->text(), QStringLiteral("referti"));
            QVERIFY(ctl<QWidget>(w, "panAvvio")->isVisible());
            QVERIFY(!ctl<QWidget>(w, "panContainer")->isVisible());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ctl<QLineEdit>(w, "txtNome")));
            for (int i = 0; i < filters.size(); i += 2) {
                auto *edit = w->findChild<QLineEdit *>(filters[i]);
                QVERIFY(edit);
                QTest::keyClicks(edit, filters[i + 1]);
            }
            // Press and release are split so the wait label can be seen while the button is held.
            // The results are checked only after the release completes the click.
            QTest::mousePress(ctl<QPushButton>(w, "btnCerca"), Qt::LeftButton);
            QVERIFY(ctl<QLabel>(w, "lblAttendere")->isVisible());
            QTest::mouseRelease(ctl<QPushButton>(w, "btnCerca"), Qt::LeftButton);
            // After a search the filter pane gives way to the results pane, the summary counts the
            // lines, and focus moves to the find box.
            QCOMPARE(ctl<QLabel>(w, "lblConta")->text(), counted);
            QVERIFY(ctl<QWidget>(w, "panContainer")->isVisible());
            QVERIFY(!ctl<QWidget>(w, "panAvvio")->isVisible());
            QCOMPARE(listtest::firstColumn(w, 40), names);
            QCOMPARE(ctl<QLabel>(w, "lblTrovate")->text(),
                     QStringLiteral("Il presente riepilogo contiene %1 schede.").arg(names.size()));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ctl<QLineEdit>(w, "txtTrova")));
            // Closing empties the list and hides the wait label, so the next showing starts clean.
            QTest::mouseClick(ctl<QPushButton>(w, "btnChiudi"), Qt::LeftButton);
            QVERIFY(!w->isVisible());
            QCOMPARE(ctl<kit::ResultListBox>(w, "lstRecords")->count(), 0);
            QVERIFY(!ctl<QLabel>(w, "lblAttendere")->isVisible());
        });
        QCOMPARE(s->messages.count(), 0);
    }

    void filtersAndReturnChain()
    {
        withSearch([](TfrmTrovaProgetti *w) {
            const QStringList chain{"txtNome",       "txtCodice",    "txtAmbito",       "txtDescrizione",
                                    "txtDataInizio", "txtDataScade", "txtStato",        "txtResponsabile",
                                    "txtObiettivi",  "txtQuestioni", "txtNome"};
            // Return moves focus through the ten filter edits in this order and then back to
            // txtNome. The frame named "eff" plus the edit's name without "txt" (for example
            // "effNome") is visible while its edit has focus and hidden once focus leaves it.
            for (int i = 0; i + 1 < chain.size(); ++i) {
                QWidget *edit = w->findChild<QLineEdit *>(chain[i]);
                QCOMPARE(QApplication::focusWidget(), edit);
                auto *frame = w->findChild<QWidget *>(QStringLiteral("eff") + chain[i].mid(3));
                QVERIFY(frame && frame->isVisible());
                QTest::keyClick(edit, Qt::Key_Return);
                QVERIFY(!frame->isVisible() || chain[i + 1] == chain[i]);
            }
            // Exactly ten labels match lblCampo plus two digits.
            QCOMPARE(w->findChildren<QLabel *>(QRegularExpression(QStringLiteral("^lblCampo\\d\\d$"))).size(), 10);
            QCOMPARE(ctl<QLabel>(w, "lblCampo06")->text(), QStringLiteral("Data scadenza (gg/mm/aaaa):"));
            QCOMPARE(w->windowTitle(), QStringLiteral(" Trova progetti in archivio"));
        });
    }

    void lineLayout()
    {
        // Each field is cut or padded to a fixed width: name 40, code 26, each date 10. Here a
        // 50-character name keeps 40 characters and a 30-character code keeps 26. The manager's
        // outer blanks do not appear in the line.
        const Project p{QString(50, QLatin1Char('N')), QStringLiteral("C").repeated(30), "01/03/2014", "30/06/2014",
                        " Rossi Mario ", "0123 456789", {}};
        const QByteArray bytes = encode(p);
        const QString line = ProjectListLine(bytes.constData());
        QCOMPARE(line, QString(40, QLatin1Char('N')) + "  Cod. " + QString(26, QLatin1Char('C')) +
                           "  Inizio: 01/03/2014  Scad. 30/06/2014  Rossi Mario  Tel. 0123 456789");
        // Empty fields still take their width. An empty manager leaves its two separating blanks
        // before "  Tel. ", which gives "    Tel. ", and an empty contact adds nothing at the end.
        const QByteArray shortOne = encode({"Alfa", "A1", "", "", "", "", {}});
        QCOMPARE(ProjectListLine(shortOne.constData()),
                 "Alfa" + QString(36, ' ') + "  Cod. A1" + QString(24, ' ') + "  Inizio: " + QString(10, ' ') +
                     "  Scad. " + QString(10, ' ') + "    Tel. ");
    }

    void findNext()
    {
        // The names differ in case, and the list sorts them without regard to case: rosa, Rosso,
        // verde.
        writeArchive(archive(), {{"rosa", "1", "", "30/06/2014", "", "", {}},
                                 {"verde", "2", "", "30/06/2014", "", "", {}},
                                 {"Rosso", "3", "", "30/06/2014", "", "", {}}});
        withSearch([](TfrmTrovaProgetti *w) {
            QTest::mouseClick(ctl<QPushButton>(w, "btnCerca"), Qt::LeftButton);
            QCOMPARE(listtest::firstColumn(w, 40), (QStringList{"rosa", "Rosso", "verde"}));
            // Find runs over the whole line and ignores case. Each repeat of the same key starts
            // after the current selection and wraps at the end. A new key starts again at the top:
            // "cod. 3" matches Rosso's "Cod. 3". A key with no match keeps the selection but is
            // still stored as the last key.
            listtest::find(w, QStringLiteral("ROS"));
            QCOMPARE(listtest::selectedLine(w).left(4), QStringLiteral("rosa"));
            listtest::find(w, QStringLiteral("ROS"));
            QCOMPARE(listtest::selectedLine(w).left(5), QStringLiteral("Rosso"));
            listtest::find(w, QStringLiteral("ROS"));  // wraps past verde
            QCOMPARE(listtest::selectedLine(w).left(4), QStringLiteral("rosa"));
            listtest::find(w, QStringLiteral("cod. 3"));  // a new key starts again at the top
            QCOMPARE(listtest::selectedLine(w).left(5), QStringLiteral("Rosso"));
            listtest::find(w, QStringLiteral("blu"));
            QCOMPARE(listtest::selectedLine(w).left(5), QStringLiteral("Rosso"));
            QCOMPARE(resultlist::LastSearchKey(resultlist::ListKind::ProjectSearch), QStringLiteral("blu"));
        });
        // Showing the window again forgets the last key.
        withSearch([](TfrmTrovaProgetti *) {
            QCOMPARE(resultlist::LastSearchKey(resultlist::ListKind::ProjectSearch), QString());
        });
        QCOMPARE(s->messages.count(), 0);
    }

    // Each list prints under its own title.
    void print_data()
    {
        QTest::addColumn<bool>("overdueList");
        QTest::addColumn<QString>("title");
        QTest::newRow("search") << false << "Riepilogo progetti in archivio";
        QTest::newRow("overdue") << true << "Riepilogo progetti non ultimati alla data di scadenza";
    }
    // The two names are written in the opposite of list order, so the print must follow the sorted
    // list ("alfa" before "Beta") and not the file.
    void print()
    {
        QFETCH(bool, overdueList);
        QFETCH(QString, title);
        writeArchive(archive(), {{"Beta", "1", "", "01/03/2014", "", "", {}}, {"alfa", "2", "", "01/03/2014", "", "", {}}});
        FakePrinting printing;
        const auto printIt = [&](ResultListWindow *w) {
            // What the print gets: the title and the lines in list order.
            const report::PreparedReport expected = report::prepareList(title, listtest::lines(w));
            QCOMPARE(listtest::firstColumn(w, 40), (QStringList{"alfa", "Beta"}));
            // Return in the list is no way to print.
            ctl<kit::ResultListBox>(w, "lstRecords")->setFocus();
            QTest::keyClick(ctl<kit::ResultListBox>(w, "lstRecords"), Qt::Key_Return);
            QCOMPARE(printing.jobs.size(), 0);
            QTest::mouseClick(ctl<QPushButton>(w, "btnStampa"), Qt::LeftButton);
            QCOMPARE(printing.jobs.size(), 1);
            QCOMPARE(printing.jobs.first().documentName, expected.name);
            QCOMPARE(printing.jobs.first().pageCount(), 1);
            QVERIFY(w->isVisible());
        };
        if (overdueList) {
            withOverdue([&](TfrmProgettiScaduti *w) { printIt(w); });
        } else {
            withSearch([&](TfrmTrovaProgetti *w) {
                QTest::mouseClick(ctl<QPushButton>(w, "btnCerca"), Qt::LeftButton);
                printIt(w);
            });
        }
    }

    // A search on an archive that does not exist gives an empty list and no message. It also
    // leaves behind an empty file at that path.
    void missingArchiveGivesEmptyList()
    {
        QVERIFY(!QFile::exists(archive()));
        withSearch([this](TfrmTrovaProgetti *w) {
            QTest::mouseClick(ctl<QPushButton>(w, "btnCerca"), Qt::LeftButton);
            QCOMPARE(ctl<kit::ResultListBox>(w, "lstRecords")->count(), 0);
            QCOMPARE(ctl<QLabel>(w, "lblTrovate")->text(), QStringLiteral("Il presente riepilogo contiene 0 schede."));
            // Find on an empty list gives one plain message instead of searching.
            QTest::mouseClick(ctl<QPushButton>(w, "btnTrova"), Qt::LeftButton);
            QCOMPARE(s->messages.count(), 1);
            QCOMPARE(s->messages.last().kind, MessageKind::Plain);
            QCOMPARE(s->messages.last().text,
                     QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
        });
        QVERIFY(QFile::exists(archive()));
        QCOMPARE(QFileInfo(archive()).size(), 0);
    }

    void unreadableArchiveKeepsTheFilters()
    {
        // A folder where the archive should be: it cannot be opened as a file.
        QVERIFY(QDir().mkpath(archive()));
        // When the archive cannot be opened, the search gives one plain message with
        // ArchiveAccessMessage(). The filter pane stays in view, so the typed filters remain, and
        // the wait label stays visible.
        withSearch([this](TfrmTrovaProgetti *w) {
            QTest::mousePress(ctl<QPushButton>(w, "btnCerca"), Qt::LeftButton);
            QTest::mouseRelease(ctl<QPushButton>(w, "btnCerca"), Qt::LeftButton);
            QCOMPARE(s->messages.count(), 1);
            QCOMPARE(s->messages.last().kind, MessageKind::Plain);
            QCOMPARE(s->messages.last().text, ArchiveAccessMessage());
            QVERIFY(ctl<QWidget>(w, "panAvvio")->isVisible());
            QVERIFY(ctl<QLabel>(w, "lblAttendere")->isVisible());
        });
    }

    void doubleClickLoadsTheLaterTwinAndSaveRewritesIt()
    {
        Project twin{"Gemello", "G-1", "01/03/2014", "30/06/2014", "Neri", "999", QStringLiteral("Primo")};
        // The later twin shares every field shown in a list line. Only its scope and finished flag
        // differ, so the two list lines are the same.
        Project later = twin.flagged(true);
        later.scope = QStringLiteral("Secondo");
        writeArchive(archive(), {twin, {"Altro", "X", "", "30/06/2014", "", "", {}}, later});
        const QByteArray before = pb::readFile(archive());

        // Both twins match "gem". A double click on the first line loads the later record
        // (position 3, scope "Secondo", finished checked), and the window closes.
        withSearch([](TfrmTrovaProgetti *w) {
            QTest::keyClicks(ctl<QLineEdit>(w, "txtNome"), QStringLiteral("gem"));
            QTest::mouseClick(ctl<QPushButton>(w, "btnCerca"), Qt::LeftButton);
            QCOMPARE(ctl<kit::ResultListBox>(w, "lstRecords")->count(), 2);
            listtest::doubleClickRow(w, 0);
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(ctl<QLineEdit>(s->windows->frmReferti, "txtNome")->text(), QStringLiteral("Gemello"));
        QCOMPARE(ctl<QLineEdit>(s->windows->frmReferti, "txtAmbito")->text(), QStringLiteral("Secondo"));
        QVERIFY(ctl<QCheckBox>(s->windows->frmReferti, "chkTerminato")->isChecked());
        QCOMPARE(ctl<QLabel>(s->windows->frmReferti, "lblPosizione")->text(), QStringLiteral("3"));

        ctl<QLineEdit>(s->windows->frmReferti, "txtObiettivi")->setText(QStringLiteral("Nuovo obiettivo"));
        QTest::mouseClick(ctl<QAbstractButton>(s->windows->frmReferti, "cmdSalva"), Qt::LeftButton);
        QCOMPARE(s->messages.last().text,
                 QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio."));
        // The save rewrites only record 3. The file size stays the same, the first two records
        // stay byte for byte the same, and record 3's Goals field holds the new text.
        const QByteArray after = pb::readFile(archive());
        QCOMPARE(after.size(), before.size());
        QCOMPARE(pb::value(after, 3, pb::Goals), QByteArray("Nuovo obiettivo"));
        QCOMPARE(after.left(2 * pb::RecordSize), before.left(2 * pb::RecordSize));
    }

    void doubleClickAfterTheArchiveChanged()
    {
        writeArchive(archive(), {{"Alfa", "A", "", "30/06/2014"}, {"Beta", "B", "", "30/06/2014"}});
        // The archive is rewritten while the list is open. The double-clicked line then matches no
        // record, so the editor stays empty and no message is given.
        withSearch([this](TfrmTrovaProgetti *w) {
            QTest::mouseClick(ctl<QPushButton>(w, "btnCerca"), Qt::LeftButton);
            QCOMPARE(ctl<kit::ResultListBox>(w, "lstRecords")->count(), 2);
            // Another workstation renames Alfa meanwhile: no record gives its line any more.
            writeArchive(archive(), {{"Alfa bis", "A", "", "30/06/2014"}, {"Beta", "B", "", "30/06/2014"}});
            listtest::doubleClickRow(w, 0);
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(ctl<QLineEdit>(s->windows->frmReferti, "txtNome")->text(), QString());
        QCOMPARE(ctl<QLabel>(s->windows->frmReferti, "lblPosizione")->text(), QString());
        QCOMPARE(s->messages.count(), 0);
    }

    // Two cases where a double click leaves the editor empty: lblMemory tagged for another caller,
    // or no line chosen.
    void doubleClickWritesNothing_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("selectLine");
        QTest::newRow("another caller") << "istruttori" << true;
        QTest::newRow("no line selected") << "referti" << false;
    }
    void doubleClickWritesNothing()
    {
        QFETCH(QString, tag);
        QFETCH(bool, selectLine);
        writeArchive(archive(), {{"Alfa", "A", "", "30/06/2014", "", "", {}}});
        // Here the window is built directly instead of through the editor's button, so its
        // lblMemory tag can be set before showModal. The handler runs while it is shown.
        s->modal.on(QStringLiteral("TfrmTrovaProgetti"), [&](QDialog *dialog) {
            auto *w = qobject_cast<TfrmTrovaProgetti *>(dialog);
            listtest::activate(w);
            QTest::mouseClick(ctl<QPushButton>(w, "btnCerca"), Qt::LeftButton);
            if (selectLine)
                listtest::doubleClickRow(w, 0);
            else
                listtest::doubleClickNothing(w);
            QVERIFY(!w->isVisible());
        });
        auto *w = new TfrmTrovaProgetti(s->windows->frmReferti);
        ctl<QLabel>(w, "lblMemory")->setText(tag);
        platform::showModal(w);
        // Deleted right after showModal returns, instead of being left to its parent, the editor.
        delete w;
        QCOMPARE(ctl<QLineEdit>(s->windows->frmReferti, "txtNome")->text(), QString());
        QCOMPARE(ctl<QLabel>(s->windows->frmReferti, "lblPosizione")->text(), QString());
    }

    void overdue_data()
    {
        QTest::addColumn<QList<Project>>("projects");
        QTest::addColumn<QStringList>("names");
        // Today is 15/03/2014.
        QTest::newRow("around today") << QList<Project>{{"Ieri", "1", "", "14/03/2014", "", "", {}},
                                                        {"Oggi", "2", "", "15/03/2014", "", "", {}},
                                                        {"Domani", "3", "", "16/03/2014", "", "", {}},
                                                        {"Anno scorso", "4", "", "31/12/2013", "", "", {}}}
                                      << QStringList{"Anno scorso", "Ieri"};
        // Only an unfinished project with a due date before today is listed. "Oggi" (due today)
        // and "Domani" are left out, while last year's date counts. "Finito" and a flag stored as
        // "no" are left out, while "No " counts as not finished.
        const Project finished = Project("Finito", "5", "", "14/03/2014").flagged(true);
        const Project oddFlag = Project("Segno strano", "6", "", "14/03/2014").flagged(false, "no");
        const Project paddedNo = Project("No con spazi", "7", "", "14/03/2014").flagged(false, "No ");
        QTest::newRow("finished flag") << QList<Project>{finished, oddFlag, paddedNo} << QStringList{"No con spazi"};
        // A due date that is not a date leaves that project out, not the ones after it.
        QTest::newRow("damaged in the middle")
            << QList<Project>{{"Primo", "1", "", "01/03/2014", "", "", {}},
                              {"Senza data", "2", "", "", "", "", {}},
                              {"Data storta", "3", "", "31/02/2014", "", "", {}},
                              {"Ultimo", "4", "", "02/03/2014", "", "", {}}}
            << QStringList{"Primo", "Ultimo"};
    }
    // Unlike the search, the overdue list has no lblTrovate label, and focus starts in the find
    // box.
    void overdue()
    {
        QFETCH(QList<Project>, projects);
        QFETCH(QStringList, names);
        writeArchive(archive(), projects);
        withOverdue([&](TfrmProgettiScaduti *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral(" Riepilogo progetti scaduti non ultimati"));
            QCOMPARE(listtest::firstColumn(w, 40), names);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ctl<QLineEdit>(w, "txtTrova")));
            QVERIFY(!w->findChild<QLabel *>(QStringLiteral("lblTrovate")));
        });
        QCOMPARE(s->messages.count(), 0);
    }

    // Another workstation's save holds the archive, longer than a read waits
    // for it, from before the list is opened: the list says so once it is on
    // the screen, holds nothing, and prints nothing.
    void overdueListOfAStalledArchive()
    {
        writeArchive(archive(), {{"Scaduto", "S-1", "", "01/03/2014", "", "", {}}});
        // Both objects live to the end of the test, so the wait setting and the held save are in
        // force while the list is opened.
        const LockWait wait(200);
        StalledSave save(archive(), ProjectRecord::Size, false);
        // Checks that the save really holds the archive before the list is opened. Otherwise the
        // test would not be exercising the stalled case.
        QVERIFY(save.holding());
        FakePrinting printing;
        withOverdue([&](TfrmProgettiScaduti *w) { listtest::checkToldAndNotPrinted(w, s->messages, printing); });
    }

    // The save comes once the list is read: the double click cannot read the
    // chosen line's projects, says so, and the window closes as ever.
    void doubleClickOnAStalledArchive()
    {
        writeArchive(archive(), {{"Scaduto", "S-1", "", "01/03/2014", "", "", {}}});
        const LockWait wait(200);
        // Kept outside the handler so the save starts only after the list has been read, and stays
        // held until the test ends.
        std::unique_ptr<StalledSave> save;
        withOverdue([&](TfrmProgettiScaduti *w) {
            QCOMPARE(ctl<kit::ResultListBox>(w, "lstRecords")->count(), 1);
            save = std::make_unique<StalledSave>(archive(), ProjectRecord::Size, false);
            QVERIFY(save->holding());
            listtest::doubleClickRow(w, 0);
            QVERIFY(!w->isVisible());
        });
        // The failed read gives exactly one plain message with ArchiveAccessMessage(), and no
        // record is loaded into the editor.
        QCOMPARE(s->messages.count(), 1);
        QCOMPARE(s->messages.last().kind, MessageKind::Plain);
        QCOMPARE(s->messages.last().text, ArchiveAccessMessage());
        QCOMPARE(ctl<QLabel>(s->windows->frmReferti, "lblPosizione")->text(), QString());
    }

    void doubleClickBelowTheLinesLoadsTheChosenLine()
    {
        writeArchive(archive(), {{"Alfa", "A", "", "01/03/2014", "", "", {}}, {"Beta", "B", "", "01/03/2014", "", "", {}}});
        withOverdue([](TfrmProgettiScaduti *w) {
            QCOMPARE(ctl<kit::ResultListBox>(w, "lstRecords")->count(), 2);
            kit::ResultListBox *list = ctl<kit::ResultListBox>(w, "lstRecords");
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->model()->index(1, 0)).topLeft() + QPoint(20, 4));
            // The point is checked to lie below every line, so the clicks really land on empty
            // space.
            const QPoint below(20, list->viewport()->height() - 5);
            QVERIFY(!list->indexAt(below).isValid());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below);
            QCOMPARE(kit::selectedResultLine(list), 1);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, below);
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(ctl<QLineEdit>(s->windows->frmReferti, "txtNome")->text(), QStringLiteral("Beta"));
        QCOMPARE(ctl<QLabel>(s->windows->frmReferti, "lblPosizione")->text(), QStringLiteral("2"));
    }

    void overdueDoubleClickLoads()
    {
        // Only "Scaduto" is listed: its due date is before 15/03/2014, while "In tempo" is due in
        // December.
        writeArchive(archive(), {{"Scaduto", "S-1", "01/01/2014", "01/03/2014", "Neri", "1", {}},
                                 {"In tempo", "T-1", "01/01/2014", "01/12/2014", "Neri", "2", {}}});
        withOverdue([](TfrmProgettiScaduti *w) {
            QCOMPARE(ctl<kit::ResultListBox>(w, "lstRecords")->count(), 1);
            listtest::find(w, QStringLiteral("scad"));
            QCOMPARE(kit::selectedResultLine(ctl<kit::ResultListBox>(w, "lstRecords")), 0);
            listtest::doubleClickRow(w, 0);
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(ctl<QLineEdit>(s->windows->frmReferti, "txtNome")->text(), QStringLiteral("Scaduto"));
        QCOMPARE(ctl<QLineEdit>(s->windows->frmReferti, "txtDataScade")->text(), QStringLiteral("01/03/2014"));
        QCOMPARE(ctl<QLabel>(s->windows->frmReferti, "lblPosizione")->text(), QStringLiteral("1"));
    }
};

// The moc include below is needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(TestProjectLists)
#include "tst_project_lists.moc"
