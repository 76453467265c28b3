// The worker search (both callers) and the contracts-to-renew list through
// their real windows, over small worker archives.

#include "shell/ShellTestSupport.h"
#include "shell/DeferredContents.h"
#include "support/Controls.h"
#include "support/Faults.h"
#include "support/RefusedFiles.h"
#include "support/ResultListTesting.h"

#include "common/WorkerRecord.h"
#include "common/WorkerScans.h"
#include "projects/Referti.h"
#include "workers/DaRinnovare.h"
#include "workers/Istruttori.h"
#include "workers/TrovaIstruttori.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>

using namespace shelltest;
using W = WorkerRecord;

namespace {

// Describes one worker as the tests want it stored. The contract fields have their own defaults so
// that only the tests that care about them need to set them.
struct Worker
{
    Worker() = default;
    // Only surname and given name are required. The remaining text fields default to empty
    // strings, which encode() stores as they are.
    Worker(const QString &surnameText, const QString &givenNameText, const QString &taxCodeText = {},
           const QString &dutyText = {}, const QString &contactText = {}, const QString &notesText = {})
        : surname(surnameText), givenName(givenNameText), taxCode(taxCodeText), duty(dutyText), contact(contactText),
          notes(notesText)
    {
    }

    QString surname, givenName, taxCode, duty, contact, notes;
    // The end date lies far past the fixed clock's date, so a worker shows up in the renewal list
    // only when a test moves this date.
    QString contractEnd = QStringLiteral("31/12/2099");
    QString noticeDays = QStringLiteral("30");
    QString contractType = QStringLiteral("Tempo determinato");
    QString town;  // HomeTown: tells apart workers with equal lines
};

// Packs a Worker into one record of exactly W::Size bytes. Pay amounts and province are fixed
// here. The renewal line checks rely on "24000,00" and "2000,00", and the editor check relies on
// "ZZ".
QByteArray encode(const Worker &w)
{
    WorkerRecord r;
    r.set(W::Surname, w.surname);
    r.set(W::GivenName, w.givenName);
    r.set(W::TaxCode, w.taxCode);
    r.set(W::Duty, w.duty);
    r.set(W::PreferredContact, w.contact);
    r.set(W::Notes, w.notes);
    r.set(W::ContractEnd, w.contractEnd);
    r.set(W::NoticeDays, w.noticeDays);
    r.set(W::ContractType, w.contractType);
    r.set(W::TotalPay, QStringLiteral("24000,00"));
    r.set(W::InstalmentAmount, QStringLiteral("2000,00"));
    r.set(W::HomeTown, w.town);
    r.set(W::HomeProvince, QStringLiteral("ZZ"));
    // Every record has the same length, so the archive is a plain run of records. The editor's
    // lblPosizione then reads as the one-based record number.
    return QByteArray(r.data(), W::Size);
}

// Truncates the archive and writes the workers in list order. A failed check returns from this
// helper, and the test is recorded as failed.
void writeArchive(const QList<Worker> &workers)
{
    QFile file(WorkerArchivePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const Worker &w : workers)
        QCOMPARE(file.write(encode(w)), qint64(W::Size));
}

} // namespace

class TestWorkerLists : public QObject
{
    Q_OBJECT

    std::unique_ptr<FixedClock> clock;
    // Rebuilt in each init(), so each test starts with fresh windows and an empty message log.
    std::unique_ptr<Session> s;

    // Registers a handler for the next modal dialog whose class is className. The handler flags
    // that it ran, activates the dialog and passes it to act, cast to Window. `ran` is captured by
    // reference, so the caller's flag must live until the dialog has come and gone.
    template <typename Window>
    void on(const char *className, const std::function<void(Window *)> &act, bool &ran)
    {
        s->modal.on(QString::fromLatin1(className), [&ran, act](QDialog *dialog) {
            ran = true;
            listtest::activate(dialog);
            act(qobject_cast<Window *>(dialog));
        });
    }
    // Registers the search handler before clicking the opener. The check after the click expects
    // the handler to have run during that click, so an opener that opens nothing fails here.
    void withSearch(QAbstractButton *opener, const std::function<void(TfrmTrovaIstruttori *)> &act)
    {
        bool ran = false;
        on<TfrmTrovaIstruttori>("TfrmTrovaIstruttori", act, ran);
        QTest::mouseClick(opener, Qt::LeftButton);
        QVERIFY(ran);
    }
    // Same pattern as withSearch(), for the renewal list opened by the editor's cmdScaduti button.
    void withRenewals(const std::function<void(TfrmDaRinnovare *)> &act)
    {
        bool ran = false;
        on<TfrmDaRinnovare>("TfrmDaRinnovare", act, ran);
        QTest::mouseClick(ctl<QAbstractButton>(s->windows->frmIstruttori, "cmdScaduti"), Qt::LeftButton);
        QVERIFY(ran);
    }
    // A plain findChild lookup by object name. It returns null when no QLineEdit has that name.
    QLineEdit *edit(QWidget *w, const char *name) { return w->findChild<QLineEdit *>(QString::fromLatin1(name)); }

private slots:
    // Fixes today at 15/03/2014 10:00. The renewal cases below count their due dates from this
    // date.
    void init()
    {
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2014, 3, 15), QTime(10, 0)));
        s = std::make_unique<Session>();
        // The lists are opened from the editor's tool bar, as once it is shown.
        kit::ensureContents(s->windows->frmIstruttori);
    }
    // `s` is not reset here; the next init() replaces it.
    void cleanup()
    {
        checkNothingLeftOpen(s);
        clock.reset();
    }

    // In the worker line the name is trimmed and padded to 28 columns ("Rossi Mario" plus 17
    // spaces). Duty is cut to 24 characters ("Responsabile del magazzi"), contact to 14 ("0123
    // 456789 in"), and the notes are trimmed. The renewal line pads the name to 30 columns
    // instead.
    void lines()
    {
        Worker w{"  Rossi ", "Mario", "RSSMRA80A01H501U", "Responsabile del magazzino centrale",
                 "0123 456789 interno 12", " Disponibile il sabato "};
        w.contractEnd = QStringLiteral("30/06/2014");
        const QByteArray bytes = encode(w);
        QCOMPARE(WorkerListLine(bytes.constData()),
                 "Rossi Mario" + QString(17, ' ') + "  C.F. RSSMRA80A01H501U  Mans. Responsabile del magazzi" +
                     "  Tel. 0123 456789 in  Note: Disponibile il sabato");
        QCOMPARE(RenewalListLine(bytes.constData()),
                 "Rossi Mario" + QString(19, ' ') + "  Tel. 0123 456789   Scad. 30/06/2014  Tot. \u20AC 24000,00    " +
                     "  Rata: \u20AC 2000,00     " + "  Tipo: Tempo determinato");
        // An all-empty worker still yields a 28-column blank name, so the tax-code label does not
        // shift left.
        const QByteArray nameless = encode({});
        QCOMPARE(WorkerListLine(nameless.constData()).left(35), QString(28, ' ') + "  C.F. ");
    }

    // Six records go into the archive. "ROSS" is matched against the surname only,
    // case-insensitively: Bianchi Rossa, with Ross only in her given name, stays out. A blank
    // given name filters nothing, and "tecn" against the duty drops the cook Rossi Luca. This
    // leaves records 1, 2 and 5.
    void searchForTheWorkerEditor()
    {
        Worker twin{"Rossi", "Mario", "RSSMRA80A01H501U", "Tecnico", "333"};
        twin.town = QStringLiteral("Siena");
        Worker later = twin;
        later.town = QStringLiteral("Arezzo");
        writeArchive({twin, {"Rossini", "Anna", "", "Tecnico", "444"}, {"Bianchi", "Rossa", "", "Tecnico", "555"},
                      {"Rossi", "Luca", "", "Cuoco", "666"}, later, {"Verdi", "Gino", "", "Tecnico", "777"}});
        withSearch(ctl<QAbstractButton>(s->windows->frmIstruttori, "cmdTrova"), [this](TfrmTrovaIstruttori *w) {
            QCOMPARE(ctl<QLabel>(w, "lblMemory")->text(), QStringLiteral("istruttori"));
            QCOMPARE(w->windowTitle(), QStringLiteral(" Trova lavoratori in archivio"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ctl<QLineEdit>(w, "txtCognome")));
            QTest::keyClicks(ctl<QLineEdit>(w, "txtCognome"), QStringLiteral("ROSS"));
            QTest::keyClick(ctl<QLineEdit>(w, "txtCognome"), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ctl<QLineEdit>(w, "txtNome")));
            QTest::keyClicks(ctl<QLineEdit>(w, "txtNome"), QStringLiteral(" "));
            QTest::keyClicks(edit(w, "txtCodice"), QStringLiteral("tecn"));
            // Press and release are split so the test can see the wait label shown on press,
            // before the search runs on release.
            QTest::mousePress(ctl<QPushButton>(w, "btnCerca"), Qt::LeftButton);
            QVERIFY(ctl<QLabel>(w, "lblAttendere")->isVisible());
            QTest::mouseRelease(ctl<QPushButton>(w, "btnCerca"), Qt::LeftButton);
            QCOMPARE(ctl<QLabel>(w, "lblConta")->text(), QStringLiteral("2"));
            // Results come in line order, not archive order, so Rossini Anna (record 2) follows
            // both Rossi Mario lines (records 1 and 5).
            QCOMPARE(listtest::firstColumn(w, 28), (QStringList{"Rossi Mario", "Rossi Mario", "Rossini Anna"}));
            QCOMPARE(ctl<QLabel>(w, "lblTrovate")->text(), QStringLiteral("Il presente riepilogo contiene 3 schede."));
            listtest::find(w, QStringLiteral("anna"));
            // The list's find selects the third row (index 2), Rossini Anna's, even though the
            // text was typed in lower case.
            QCOMPARE(kit::selectedResultLine(ctl<kit::ResultListBox>(w, "lstRecords")), 2);
            // Row 0 is one of two identical lines. The editor checks below show it loads record 5,
            // the Arezzo twin.
            listtest::doubleClickRow(w, 0);
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(ctl<QLineEdit>(s->windows->frmIstruttori, "txtCognome")->text(), QStringLiteral("Rossi"));
        QCOMPARE(ctl<QLineEdit>(s->windows->frmIstruttori, "txtComuneRes")->text(), QStringLiteral("Arezzo"));
        QCOMPARE(ctl<QComboBox>(s->windows->frmIstruttori, "txtProvRes")->currentText(), QStringLiteral("ZZ"));
        QCOMPARE(ctl<QLabel>(s->windows->frmIstruttori, "lblPosizione")->text(), QStringLiteral("5"));
        QCOMPARE(s->messages.count(), 0);
    }

    // The "no name" row expects a single space: an empty surname and given name are joined but not
    // trimmed away, while the named row loses its outer spaces.
    void searchForThePersonInCharge_data()
    {
        QTest::addColumn<Worker>("worker");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("contact");
        QTest::newRow("named") << Worker{" Bianchi ", "Anna", "", "", " anna@example.it "} << "Bianchi Anna"
                               << "anna@example.it";
        QTest::newRow("no name") << Worker{"", "", "", "", "555"} << " " << "555";
    }
    void searchForThePersonInCharge()
    {
        QFETCH(Worker, worker);
        QFETCH(QString, name);
        QFETCH(QString, contact);
        writeArchive({worker});
        // The project's name is set beforehand to show that choosing a person in charge leaves
        // other fields of the form alone.
        ctl<QLineEdit>(kit::built(s->windows->frmReferti), "txtNome")->setText(QStringLiteral("Progetto"));
        withSearch(ctl<QAbstractButton>(s->windows->frmReferti, "impResponsabile"), [](TfrmTrovaIstruttori *w) {
            QCOMPARE(ctl<QLabel>(w, "lblMemory")->text(), QStringLiteral("referti"));
            // With no criteria filled in, the search lists the whole one-record archive.
            QTest::mouseClick(ctl<QPushButton>(w, "btnCerca"), Qt::LeftButton);
            QCOMPARE(ctl<kit::ResultListBox>(w, "lstRecords")->count(), 1);
            listtest::doubleClickRow(w, 0);
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(ctl<QLineEdit>(s->windows->frmReferti, "txtResponsabile")->text(), name);
        QCOMPARE(ctl<QLineEdit>(s->windows->frmReferti, "txtRecapito")->text(), contact);
        QCOMPARE(ctl<QLineEdit>(s->windows->frmReferti, "txtNome")->text(), QStringLiteral("Progetto"));
        // The worker editor is not touched.
        QCOMPARE(ctl<QLabel>(s->windows->frmIstruttori, "lblPosizione")->text(), QString());
    }

    // A contract is listed when its end date minus its notice days is on or before today,
    // 15/03/2014. For example, 14/04/2014 minus 30 days is 15/03/2014, so that contract is listed.
    // 15/04/2014 gives 16/03/2014, so that one is not. An end date already past is listed whatever
    // its notice.
    void renewals_data()
    {
        QTest::addColumn<QList<Worker>>("workers");
        QTest::addColumn<QStringList>("names");
        // Today is 15/03/2014.
        auto contract = [](const char *name, const char *end, const char *notice) {
            Worker w{QString::fromLatin1(name), "X"};
            w.contractEnd = QString::fromLatin1(end);
            w.noticeDays = QString::fromLatin1(notice);
            return w;
        };
        QTest::newRow("notice 0") << QList<Worker>{contract("Ieri", "14/03/2014", "0"),
                                                   contract("Oggi", "15/03/2014", "0"),
                                                   contract("Domani", "16/03/2014", "0")}
                                  << QStringList{"Ieri X", "Oggi X"};
        QTest::newRow("notice 30") << QList<Worker>{contract("Dovuto ieri", "13/04/2014", "30"),
                                                    contract("Dovuto oggi", "14/04/2014", "30"),
                                                    contract("Dovuto domani", "15/04/2014", "30"),
                                                    contract("Scaduto", "01/01/2010", "30")}
                                   << QStringList{"Dovuto ieri X", "Dovuto oggi X", "Scaduto X"};
        // An end or notice that does not convert leaves that worker out, not the ones after it.
        QTest::newRow("damaged in the middle") << QList<Worker>{contract("Primo", "01/03/2014", "0"),
                                                                contract("Preavviso", "01/03/2014", "tre"),
                                                                contract("Fine", "", "0"),
                                                                contract("Ultimo", "02/03/2014", "0")}
                                               << QStringList{"Primo X", "Ultimo X"};
    }
    void renewals()
    {
        QFETCH(QList<Worker>, workers);
        QFETCH(QStringList, names);
        writeArchive(workers);
        withRenewals([&](TfrmDaRinnovare *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral(" Riepilogo contratti in scadenza o scaduti"));
            // The first 30 columns hold exactly the padded name, so they compare against the bare
            // names.
            QCOMPARE(listtest::firstColumn(w, 30), names);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ctl<QLineEdit>(w, "txtTrova")));
        });
        QCOMPARE(s->messages.count(), 0);
    }

    // Both twins produce the same line, because the town is not part of it. Double-clicking row 0
    // loads the later record, number 2 in Lucca.
    void renewalDoubleClickLoadsTheLaterTwin()
    {
        Worker twin{"Neri", "Carla", "", "", "111"};
        twin.contractEnd = QStringLiteral("01/03/2014");
        twin.town = QStringLiteral("Siena");
        Worker later = twin;
        later.town = QStringLiteral("Lucca");
        writeArchive({twin, later});
        withRenewals([](TfrmDaRinnovare *w) {
            QCOMPARE(ctl<kit::ResultListBox>(w, "lstRecords")->count(), 2);
            QCOMPARE(listtest::lines(w).at(0), listtest::lines(w).at(1));
            QVERIFY(listtest::lines(w).at(0).contains(QStringLiteral("Tot. \u20AC 24000,00")));
            listtest::doubleClickRow(w, 0);
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(ctl<QLineEdit>(s->windows->frmIstruttori, "txtComuneRes")->text(), QStringLiteral("Lucca"));
        QCOMPARE(ctl<QLabel>(s->windows->frmIstruttori, "lblPosizione")->text(), QStringLiteral("2"));
    }

    // Another workstation's save holds the archive, longer than a read waits
    // for it, from before the list is opened: the list says so once it is on
    // the screen, holds nothing, and prints nothing.
    void renewalListOfAStalledArchive()
    {
        // The archive is written before the save starts holding it. The wait and the held save
        // live until the end of the test, so both apply while the list opens.
        Worker due{"Neri", "Carla"};
        due.contractEnd = QStringLiteral("01/03/2014");
        writeArchive({due});
        const LockWait wait(200);
        StalledSave save(WorkerArchivePath(), W::Size, false);
        // Checked first, so the test cannot pass with an archive that was never held.
        QVERIFY(save.holding());
        FakePrinting printing;
        withRenewals([&](TfrmDaRinnovare *w) { listtest::checkToldAndNotPrinted(w, s->messages, printing); });
    }

    // One row for each way the archive can be refused, each with its expected message.
    void renewalListOfARefusedArchive_data() { refusedfiles::addRows(refusedfiles::Of::Archive); }

    // The archive is no file to use (see RefusedFiles.h): the list says
    // what is wrong with it, holds nothing, and prints nothing.
    void renewalListOfARefusedArchive()
    {
        QFETCH(QString, how);
        QFETCH(QString, message);
        Worker due{"Neri", "Carla"};
        due.contractEnd = QStringLiteral("01/03/2014");
        // A non-empty reason means this way of refusing the file cannot be set up here, so the row
        // is skipped rather than failed.
        const QString why = refusedfiles::make(WorkerArchivePath(), encode(due), how);
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        FakePrinting printing;
        withRenewals([&](TfrmDaRinnovare *w) { listtest::checkToldAndNotPrinted(w, s->messages, printing, message); });
    }

    // Starts with no workers written. The find button on an empty list gives exactly one message,
    // and double-clicking no row closes the window without loading anyone into the editor.
    void emptyRenewalList()
    {
        withRenewals([this](TfrmDaRinnovare *w) {
            QCOMPARE(ctl<kit::ResultListBox>(w, "lstRecords")->count(), 0);
            QTest::mouseClick(ctl<QPushButton>(w, "btnTrova"), Qt::LeftButton);
            QCOMPARE(s->messages.count(), 1);
            QCOMPARE(s->messages.last().text,
                     QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
            listtest::doubleClickNothing(w);
            QVERIFY(!w->isVisible());
        });
        QVERIFY(QFile::exists(WorkerArchivePath()));
        QCOMPARE(ctl<QLabel>(s->windows->frmIstruttori, "lblPosizione")->text(), QString());
    }
};

// Runs every private slot as a test, with init() before and cleanup() after each one.
QTEST_MAIN(TestWorkerLists)
#include "tst_worker_lists.moc"
