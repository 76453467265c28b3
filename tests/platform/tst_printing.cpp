// The print seam: the dialog's answer, the orientation kept through the
// dialog, and direct drawing in several jobs.

#include "platform/Printing.h"
#include "support/Fakes.h"

#include <QPainter>
#include <QPrinter>
#include <QtTest>

using platform::PrintRequest;

namespace {
// Builds the request every dialog case uses: the document name "Prova", an A4 page with 10 mm
// margins on each side in the given orientation, and 1 as its third member.
PrintRequest a4(QPageLayout::Orientation orientation)
{
    return {QStringLiteral("Prova"),
            QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(10, 10, 10, 10),
                        QPageLayout::Millimeter),
            1};
}
} // namespace

class tst_Printing : public QObject
{
    Q_OBJECT

private slots:
    // The dialog's only answer is false, so choosePrinter gives back an empty result. FakePrinting
    // still records the one request it was shown, and no job was started.
    void cancelledDialogGivesNoPrinter()
    {
        FakePrinting printing;
        printing.answers = {false};
        QVERIFY(!platform::choosePrinter(nullptr, a4(QPageLayout::Landscape)));
        QCOMPARE(printing.requests.size(), 1);
        QCOMPARE(printing.jobs.size(), 0);
    }

    // Orientations travel through the data columns as int and are cast back to
    // QPageLayout::Orientation. In each row the dialog turns the page to `turnedByDialog`, and the
    // printer must still come back with `wanted`.
    void orientationSurvivesTheDialog_data()
    {
        QTest::addColumn<int>("wanted");
        QTest::addColumn<int>("turnedByDialog");
        QTest::newRow("landscape kept") << int(QPageLayout::Landscape) << int(QPageLayout::Landscape);
        QTest::newRow("landscape turned") << int(QPageLayout::Landscape) << int(QPageLayout::Portrait);
        QTest::newRow("portrait turned") << int(QPageLayout::Portrait) << int(QPageLayout::Landscape);
    }
    void orientationSurvivesTheDialog()
    {
        QFETCH(int, wanted);
        QFETCH(int, turnedByDialog);
        FakePrinting printing;
        // onDialog runs on the printer while the dialog is up, so it acts as the user's choice in
        // the dialog.
        printing.onDialog = [&](QPrinter &p) {
            p.setPageOrientation(QPageLayout::Orientation(turnedByDialog));
        };
        const auto printer = platform::choosePrinter(nullptr, a4(QPageLayout::Orientation(wanted)));
        QVERIFY(printer);
        // The orientation asked for beats the dialog's. The page size and the document name from
        // a4() also come through.
        QCOMPARE(int(printer->pageLayout().orientation()), wanted);
        QCOMPARE(printer->pageLayout().pageSize().id(), QPageSize::A4);
        QCOMPARE(printer->docName(), QStringLiteral("Prova"));
    }

    void setOrientationTurnsPageWithWideMargins()
    {
        // A real QPrinter writing PDF, with no FakePrinting involved, so setOrientation is checked
        // against Qt's own layout rules.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // 60 mm top and bottom margins fit a portrait A4 but leave a landscape one
        // with a usable height that some checks reject; the page must turn anyway.
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(5, 100, 5, 100), QPageLayout::Millimeter));
        // Both things must hold: setOrientation reports success, and the layout has really turned.
        QVERIFY(platform::setOrientation(printer, QPageLayout::Landscape));
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
    }

    // What the cost summary does: copies asked in the dialog, 1200 dpi and
    // landscape set afterwards, one job per copy.
    void directDrawingOneJobPerCopy()
    {
        FakePrinting printing;
        // The dialog raises the copy count to 3 after the request asked for 2. From then on the
        // printer's copyCount decides how many passes the loop makes.
        printing.onDialog = [](QPrinter &p) { p.setCopyCount(3); };
        PrintRequest request;
        request.copies = 2;
        const auto printer = platform::choosePrinter(nullptr, request);
        QVERIFY(printer);
        // The request itself still holds the 2 the caller asked for, so the change came only from
        // the dialog.
        QCOMPARE(printing.requests.first().copies, 2);
        printer->setResolution(1200);
        QVERIFY(platform::setOrientation(*printer, QPageLayout::Landscape));
        const int copies = printer->copyCount();
        QCOMPARE(copies, 3);
        for (int i = 0; i < copies; ++i) {
            QPainter painter;
            // Each pass opens a separate job with beginJob, draws two pages split by newPage and
            // ends the painter. FakePrinting records each job with its own file.
            QVERIFY(platform::beginJob(painter, *printer));
            painter.drawText(200, 200, QStringLiteral("Riepilogo costi"));
            printer->newPage();
            painter.drawText(200, 200, QStringLiteral("seconda pagina"));
            painter.end();
        }
        QCOMPARE(printing.jobs.size(), 3);
        QStringList files;
        for (const PrintedJob &job : printing.jobs) {
            QCOMPARE(job.pageCount(), 2);
            QCOMPARE(job.resolution, 1200);
            QCOMPARE(job.layout.orientation(), QPageLayout::Landscape);
            files.append(job.file);
        }
        // Three distinct files after removing duplicates means each copy became a job of its own.
        files.removeDuplicates();
        QCOMPARE(files.size(), 3);
    }
};

QTEST_MAIN(tst_Printing)
#include "tst_printing.moc"
