// The worker export: the grid filled from Dipendenti.pro (created empty when
// missing), typing only where allowed and never into the archive, and the
// document written as Personale_Interno.xls.

#include "common/RecordFile.h"
#include "common/WorkerRecord.h"
#include "app/Startup.h"
#include "support/Controls.h"
#include "support/ExportTestSupport.h"
#include "support/Fakes.h"
#include "support/RefusedFiles.h"
#include "support/WindowTestFakes.h"
#include "workers/ExpIstruttori.h"
#include "workers/Istruttori.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QtTest>
#include <memory>

using namespace exporttest;
using W = WorkerRecord;

namespace {

// Two raw records of W::Size bytes each, one after the other. The first has every exported field
// plus three that are left out of the export. The second has only a surname padded with blanks.
QByteArray twoWorkers()
{
    W first;
    const QList<std::pair<W::Field, QString>> values = {
        {W::Surname, "Bianchi"}, {W::GivenName, "Anna"}, {W::TaxCode, "BNCNNA80A41H501U"},
        {W::BirthDate, "01/01/1980"}, {W::BirthTown, "Roma"}, {W::VatNumber, "01234567897"},
        {W::Address, "Via Roma 1"}, {W::HomeTown, "Milano"}, {W::PreferredContact, "cellulare"},
        {W::PhoneHome, "0612345678"}, {W::PhoneMobile, "3331234567"}, {W::Email, "anna@example.it"},
        {W::Category, "Impiegati"}, {W::MainQualification, "Ingegnere"}, {W::Availability, "Lun-Ven 9-18"},
        {W::Iban, "IT60X0542811101000000123456"}, {W::AccountHolder, "Anna Bianchi"},
        {W::PaymentMethod, "Bonifico"}, {W::Equipment, "Portatile"},
        {W::DocumentType, QStringLiteral("Carta d'identità")}, {W::DocumentNumber, "AB1234567"},
        {W::DocumentIssuer, "Comune di Roma"}, {W::DocumentIssueDate, "02/03/2015"},
        {W::DocumentExpiry, "02/03/2025"}, {W::Duty, "Analista"}, {W::Notes, "Nota <1> & 2"},
        // Not in the export.
        {W::Sex, "F"}, {W::CardNumber, "4111111111111111"}, {W::TotalPay, "1000,00"},
    };
    for (const auto &[field, text] : values)
        first.set(field, text);
    W second;
    // The blanks around the surname test trimming. recordsAndTyping expects "Verdi " on screen.
    second.set(W::Surname, QStringLiteral("  Verdi "));
    return QByteArray(first.data(), W::Size) + QByteArray(second.data(), W::Size);
}

} // namespace

// WindowTestFakes supplies the folder, messages and opener fakes, which are made before each test
// and dropped after it.
class tst_ExpIstruttori : public QObject, WindowTestFakes
{
    Q_OBJECT


    QString archive() const { return folder->file(QStringLiteral("Dipendenti.pro")); }
    QString document() const { return folder->file(QStringLiteral("Personale_Interno.xls")); }
    // Reference documents are looked up with QFINDTESTDATA in the data folder next to the tests.
    static QByteArray golden(const QString &name) { return readFile(QFINDTESTDATA("../data/" + name)); }

    // Shown and made the active window so that typing into cells reaches the grid.
    std::unique_ptr<TfrmExpIstruttori> openWindow()
    {
        auto window = std::make_unique<TfrmExpIstruttori>();
        window->show();
        QApplication::setActiveWindow(window.get());
        return window;
    }

private slots:
    void initTestCase() { Startup::initProcess(); }

    void init()
    {
        makeFakes();
    }

    void cleanup()
    {
        dropFakes();
    }

    // No worker archive: opening creates it empty, and the 10 empty rows of
    // 25 exported cells are the document.
    void missingArchiveExportsTenEmptyRows()
    {
        // The grid shows 26 columns, but the comment above counts 25 exported cells.
        auto window = openWindow();
        QCOMPARE(window->windowTitle(), QStringLiteral(" Esporta archivio lavoratori in Microsoft Excel"));
        QCOMPARE(ctl<QLabel>(window, "panInfo")->text(), QStringLiteral("Esportazione archivio in Microsoft Excel."));
        QCOMPARE(ctl<ExportGrid>(window, "grdRecords")->model()->columnCount(), 26);
        QCOMPARE(ctl<ExportGrid>(window, "grdRecords")->model()->headerData(14, Qt::Horizontal).toString(),
                 QStringLiteral("Giorni e orari disponibilità"));
        QCOMPARE(ctl<ExportGrid>(window, "grdRecords")->columnWidth(25), 300);
        // Opening the window alone creates the archive as a zero-byte file.
        QVERIFY(QFile::exists(archive()));
        QCOMPARE(QFileInfo(archive()).size(), 0);
        QCOMPARE(window->rowCount(), 10);

        ctl<QAbstractButton>(window, "cmdEsporta")->click();
        // The export asks its two questions before the document is written and passed to the
        // opener once.
        QCOMPARE(messages->count(), 2);
        QCOMPARE(messages->messages.at(0).text, FirstQuestion);
        QCOMPARE(messages->messages.at(1).text, SecondQuestion);
        QCOMPARE(readFile(document()), golden(QStringLiteral("personale_vuoto.xls")));
        QCOMPARE(opener->targets, QStringList{document()});
    }

    void recordsAndTyping()
    {
        QVERIFY(writeFile(archive(), twoWorkers()));
        auto window = openWindow();
        // Only the two records are listed, not the 10 empty rows shown for an empty archive.
        QCOMPARE(window->rowCount(), 2);
        QCOMPARE(window->cellText(0, 0), QStringLiteral("1"));
        QCOMPARE(window->cellText(0, 1), QStringLiteral("Bianchi Anna"));
        QCOMPARE(window->cellText(0, 23), QStringLiteral("02/03/2025"));
        QCOMPARE(window->cellText(0, 25), QStringLiteral("Nota <1> & 2"));
        // An empty given name leaves the blank on screen; the export trims it.
        QCOMPARE(window->cellText(1, 0), QStringLiteral("2"));
        QCOMPARE(window->cellText(1, 1), QStringLiteral("Verdi "));

        // "Cognome e nome", "Codice fiscale", "E-mail" and "Data scadenza" take no typing.
        for (int column : {0, 1, 2, 11, 23}) {
            const QString before = window->cellText(1, column);
            QVERIFY2(!typeIntoCell(*window, 1, column, QStringLiteral("x")), qPrintable(QString::number(column)));
            QCOMPARE(window->cellText(1, column), before);
        }
        QVERIFY(typeIntoCell(*window, 1, 25, QStringLiteral("Nota scritta a mano")));

        ctl<QAbstractButton>(window, "cmdEsporta")->click();
        QCOMPARE(readFile(document()), golden(QStringLiteral("personale_due.xls")));
        // The archive is unchanged byte for byte after typing and exporting, so edits reach only
        // the document.
        QCOMPARE(readFile(archive()), twoWorkers());
    }

    void failureAndNo()
    {
        auto window = openWindow();
        // The first question is answered no. The click then stops after one message and writes
        // nothing.
        messages->answers = {false};
        ctl<QAbstractButton>(window, "cmdEsporta")->click();
        QCOMPARE(messages->count(), 1);
        QVERIFY(!QFile::exists(document()));

        // A directory with the document's name makes writing fail. The click adds two messages,
        // the last being the plain Failure text; nothing is opened and the window stays open.
        QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("Personale_Interno.xls")));
        ctl<QAbstractButton>(window, "cmdEsporta")->click();
        QCOMPARE(messages->count(), 3);
        QCOMPARE(messages->last().kind, platform::MessageKind::Plain);
        QCOMPARE(messages->last().text, Failure);
        QVERIFY(opener->targets.isEmpty());
        QVERIFY(window->isVisible());
    }

    void aFileTooBigForMemory_data()
    {
        addFileTooBigForMemoryColumns();
        // GB is a qint64, so 4000 * GB = 4,000,000,000,000 is computed without overflowing an int.
        const qint64 GB = 1000 * 1000 * 1000;
        QTest::newRow("4 TB, the machine's memory") << 4000 * GB << qint64(0);
        QTest::newRow("400 GB, 1 GB of address space") << 400 * GB << GB;
    }

    void aFileTooBigForMemory()
    {
        checkFileTooBigForMemory(archive(), W::Size, [this] { return openWindow(); }, *messages, document());
    }

    void aStalledSave_data() { addStalledSaveColumns(); }

    void aStalledSave()
    {
        checkStalledSave(archive(), W::Size, 150000, [this] { return openWindow(); }, *messages, document());
    }

    void aRefusedArchive_data() { refusedfiles::addRows(refusedfiles::Of::Archive); }

    // The archive is no file to use (see RefusedFiles.h): the grid says what
    // is wrong with it, holds nothing, and exports nothing.
    void aRefusedArchive()
    {
        QFETCH(QString, how);
        QFETCH(QString, message);
        // make() returns a reason when this system cannot produce the refused archive, and the row
        // is then skipped. An empty result means the archive was made.
        const QString why = refusedfiles::make(archive(), twoWorkers(), how);
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        const auto window = openWindow();
        checkToldAndNotExported(*window, *messages, document(), message);
    }

    // The worker editor's export button opens the window.
    void openedFromTheEditor()
    {
        QVERIFY(writeFile(archive(), twoWorkers()));
        auto *editor = new TfrmIstruttori;
        FakeModal modal;
        int rows = -1;
        // The hook reads the row count while the export window is shown modally from the editor.
        // The two archive records give 2.
        modal.on(QStringLiteral("TfrmExpIstruttori"), [&](QDialog *d) {
            rows = static_cast<TfrmExpIstruttori *>(d)->rowCount();
        });
        ctl<QAbstractButton>(editor, "cmdEsporta")->click();
        QCOMPARE(modal.shown, QStringList{QStringLiteral("TfrmExpIstruttori")});
        QCOMPARE(rows, 2);
        // The editor was made with new and has no parent, so it is deleted here.
        delete editor;
    }
};

QTEST_MAIN(tst_ExpIstruttori)
#include "tst_expistruttori.moc"
