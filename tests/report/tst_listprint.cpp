// The list printout: the template as designed, filled with title and lines,
// laid out on pages, and printed through the print seam.

#include "common/FormatSettings.h"
#include "report/ListPrint.h"
#include "support/Fakes.h"

#include <QPrinter>
#include <QtTest>

using namespace report;

namespace {
// Fixed moment that FixedClock installs in the tests that check the footer, so the printing date
// written in it is predictable.
const QDateTime When(QDate(2026, 3, 5), QTime(9, 7, 30));
const double Top = mm(10);  // the top margin, where the first band starts

// Builds `count` lines numbered from 1 and zero-padded to four digits, so 7 gives "Riga 0007" and
// 1000 gives "Riga 1000". Distinct lines let a lost, repeated or reordered line show up when the
// printed lines are compared with the input.
QStringList numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(QStringLiteral("Riga %1").arg(i, 4, 10, QLatin1Char('0')));
    return lines;
}

// Absolute tolerance of 0.001 for layout coordinates, which come from floating-point sums of band
// heights and offsets and would fail an exact comparison.
bool near(double a, double b) { return qAbs(a - b) < 0.001; }
} // namespace

class tst_ListPrint : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests. With a slash separator, the footer's [DATE] comes out day, month
    // and year joined by slashes, the form the expected footer strings use.
    void initTestCase() { FormatSettings::setDateSeparator(QLatin1Char('/')); }

    // Checks the bare template before fillListPrint touches it: its name, landscape A4 with equal
    // margins, the three bands in this order, and the design-time geometry and text of the memos.
    void templateAsDesigned()
    {
        const Template t = ListPrintTemplate();
        QCOMPARE(t.name, QStringLiteral("Riepilogo dati"));
        QCOMPARE(t.pageLayout().pageSize().id(), QPageSize::A4);
        QCOMPARE(t.orientation, QPageLayout::Landscape);
        QCOMPARE(t.margins, QMarginsF(10, 10, 10, 10));
        // 297 is the long side of an A4 sheet, so it is the width in landscape; the expected value
        // puts the page size at 3.77953 units per millimetre.
        QVERIFY(near(t.pageSizeUnits().width(), 297 * 3.77953));
        QStringList bands;
        for (const Band &b : t.bands)
            bands.append(b.name);
        QCOMPARE(bands, (QStringList{"ReportTitle", "MasterData", "Footer"}));
        // The list band may split across pages, which the long-list tests rely on.
        QVERIFY(t.band("MasterData")->allowSplit);
        QCOMPARE(t.object("txtTitolo")->text, QStringLiteral("Riepilogo"));
        // The design rect is left, top, width and height; filling the template replaces its
        // height, as bodySizedToTheLines checks.
        QCOMPARE(t.object("txtRiepilogo")->rect, QRectF(11.33859, 0, 1031.81169, 102.04731));
        QCOMPARE(t.object("txtRiepilogo")->fontFamily, QStringLiteral("Courier New"));
        // Without wrapping, each list line stays one printed line.
        QVERIFY(!t.object("txtRiepilogo")->wordWrap);
        QCOMPARE(t.object("txtPagina")->text, QStringLiteral("Stampa eseguita in data [DATE]"));
        // Looking up a name the template lacks gives null instead of failing; later tests use this
        // to ask whether a page carries the title or the footer.
        QCOMPARE(t.object("nessuno"), nullptr);
    }

    // Body height is the line count times 12.822, and the band is 10 taller: one line gives 12.822
    // and 22.822, ten lines give 128.22 and 138.22, and no lines leave an empty body in a band of
    // 10.
    void bodySizedToTheLines_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("bodyHeight");
        QTest::addColumn<double>("bandHeight");
        QTest::newRow("empty") << 0 << 0.0 << 10.0;
        QTest::newRow("one") << 1 << 12.822 << 22.822;
        QTest::newRow("ten") << 10 << 128.22 << 138.22;
    }
    void bodySizedToTheLines()
    {
        QFETCH(int, count);
        QFETCH(double, bodyHeight);
        QFETCH(double, bandHeight);
        Template t = ListPrintTemplate();
        fillListPrint(t, QStringLiteral("Riepilogo progetti in archivio"), numberedLines(count));
        QVERIFY(near(t.object("txtRiepilogo")->rect.height(), bodyHeight));
        QVERIFY(near(t.band("MasterData")->height, bandHeight));
    }

    void onePageList()
    {
        FixedClock clock(When);
        const QStringList lines{"alfa   Cod. 1", "Beta   Cod. 2", "Gamma  Cod. 3"};
        const PreparedReport r = prepareList(QStringLiteral("Riepilogo lavoratori in archivio"), lines);
        QCOMPARE(r.pages.size(), 1);
        QCOMPARE(r.layout.orientation(), QPageLayout::Landscape);
        const PreparedPage &page = r.pages.first();
        QCOMPARE(page.object("txtTitolo")->text, QStringLiteral("Riepilogo lavoratori in archivio"));
        QCOMPARE(page.object("txtRiepilogo")->lines(), lines);
        QCOMPARE(page.object("txtPagina")->text, QStringLiteral("Stampa eseguita in data 05/03/2026"));

        // Bands one under the other from the top margin.
        QVERIFY(near(page.band("ReportTitle")->top, Top));
        // The list band begins where the title band ends, 30.23624 below the top margin.
        QVERIFY(near(page.band("MasterData")->top, Top + 30.23624));
        QVERIFY(near(page.band("MasterData")->height, 3 * 12.822 + 10));
        // With three lines the footer starts right under the list band, so no gap is left between
        // bands.
        QVERIFY(near(page.band("Footer")->top, Top + 30.23624 + 3 * 12.822 + 10));
        // Memos placed inside their bands, margins included.
        QVERIFY(near(page.object("txtTitolo")->rect.top(), Top + 3.77953));
        QVERIFY(near(page.object("txtTitolo")->rect.left(), mm(10) + 7.55906));
        QVERIFY(near(page.object("txtRiepilogo")->rect.top(), page.band("MasterData")->top));
        QVERIFY(near(page.object("txtRiepilogo")->rect.height(), 3 * 12.822));
        QVERIFY(near(page.object("txtPagina")->rect.top(), page.band("Footer")->top + 7.55906));
    }

    void emptyListStillPrintsTitleBandAndFooter()
    {
        FixedClock clock(When);
        // With no lines the page still has all three bands, and the list band shrinks to its 10 of
        // spacing.
        const PreparedReport r = prepareList(QStringLiteral("Riepilogo contratti in scadenza o scaduti"), {});
        QCOMPARE(r.pages.size(), 1);
        const PreparedPage &page = r.pages.first();
        QCOMPARE(page.bands.size(), 3);
        QVERIFY(near(page.band("MasterData")->height, 10));
        QCOMPARE(page.object("txtRiepilogo")->text, QString());
        QCOMPARE(page.object("txtPagina")->text, QStringLiteral("Stampa eseguita in data 05/03/2026"));
        QVERIFY(near(page.band("Footer")->top, Top + 30.23624 + 10));
    }

    // A list taller than a page goes on over the next pages: every line once,
    // in order, nothing below the bottom margin, the title on the first page
    // only and the footer after the last line.
    void longListSplitsAcrossPages_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("200 lines") << 200;
        // The last line fills the first page exactly, so the footer has no room there and opens a
        // second page; the page-count check below expects this.
        QTest::newRow("last line exactly fills page one") << 53;
        QTest::newRow("1000 lines") << 1000;
    }
    void longListSplitsAcrossPages()
    {
        QFETCH(int, count);
        FixedClock clock(When);
        const QStringList lines = numberedLines(count);
        const PreparedReport r = prepareList(QStringLiteral("Riepilogo progetti in archivio"), lines);
        // The edge of the bottom margin in page coordinates: the page height less a 10 mm margin.
        const double bottom = r.pageSize.height() - mm(10);
        QStringList printed;
        int titles = 0;
        int footers = 0;
        for (int p = 0; p < r.pages.size(); ++p) {
            const PreparedPage &page = r.pages[p];
            for (const ReportObject &o : page.objects) {
                // Every object on every page must lie between the top and bottom margins, with the
                // same 0.001 slack that near uses.
                QVERIFY2(o.rect.bottom() <= bottom + 0.001, qPrintable(o.name));
                QVERIFY(o.rect.top() >= Top - 0.001);
                if (o.name == QLatin1String("txtRiepilogo")) {
                    printed += o.lines();
                    // A body piece must be tall enough for the lines it holds, so none is drawn
                    // outside its rect.
                    QVERIFY(o.rect.height() >= o.lines().size() * o.lineHeight() - 0.001);
                }
            }
            if (page.object("txtTitolo")) {
                ++titles;
                QCOMPARE(p, 0);
            }
            if (page.object("txtPagina")) {
                ++footers;
                QCOMPARE(p, r.pages.size() - 1);
            }
            // Every page after the first starts with the body at the top margin.
            if (p > 0)
                QVERIFY(near(page.band("MasterData")->top, Top));
        }
        // Each line is printed exactly once, in input order, across all pages.
        QCOMPARE(printed, lines);
        QCOMPARE(titles, 1);
        QCOMPARE(footers, 1);
        QVERIFY(r.pages.size() > 1);
        // Pages are filled: a page after which another follows holds as many
        // lines as fit above the bottom margin.
        const double pitch = r.pages.first().object("txtRiepilogo")->lineHeight();
        const int onFirst = r.pages.first().object("txtRiepilogo")->lines().size();
        // The first page holds as many whole lines as fit between the end of the title band and
        // the bottom margin. int() drops a partial line, and min covers a list shorter than that.
        QCOMPARE(onFirst, std::min(count, int((bottom - Top - 30.23624) / pitch)));
    }

    // Brackets in the data are the data's own: only the footer's [DATE] is
    // the printing date.
    void dataPrintedAsItIs()
    {
        FixedClock clock(When);
        // Brackets in a line and in the title stay as typed; only the footer's [DATE] in the
        // template is replaced.
        const QStringList lines{"Progetto [DATE] [TIME]"};
        const PreparedReport r = prepareList(QStringLiteral("Titolo [DATE]"), lines);
        const PreparedPage &page = r.pages.first();
        QCOMPARE(page.object("txtTitolo")->text, QStringLiteral("Titolo [DATE]"));
        QCOMPARE(page.object("txtRiepilogo")->lines(), lines);
        QCOMPARE(page.object("txtPagina")->text, QStringLiteral("Stampa eseguita in data 05/03/2026"));
    }

    // A line holding a line break prints as two: the body grows past the
    // height computed from the line count instead of running off the page.
    void lineBreaksInsideLinesStayOnThePage()
    {
        QStringList lines;
        // Sixty entries, each holding one line break, must print as 120 lines ending with the
        // second half of the last entry.
        for (int i = 0; i < 60; ++i)
            lines.append(QStringLiteral("riga %1\nseguito %1").arg(i));
        const PreparedReport r = prepareList(QStringLiteral("t"), lines);
        const double bottom = r.pageSize.height() - mm(10);
        QStringList printed;
        for (const PreparedPage &page : r.pages) {
            for (const ReportObject &o : page.objects) {
                QVERIFY2(o.rect.bottom() <= bottom + 0.001, qPrintable(o.name));
                if (o.name == QLatin1String("txtRiepilogo"))
                    printed += o.lines();
            }
        }
        QCOMPARE(printed.size(), 120);
        QCOMPARE(printed.last(), QStringLiteral("seguito 59"));
        QVERIFY(r.pages.last().object("txtPagina"));
    }

    void printedThroughTheDialog()
    {
        FixedClock clock(When);
        FakePrinting printing;
        // With no answers set, FakePrinting accepts the dialog and records both the dialog request
        // and the job; the parent is null.
        printList(nullptr, QStringLiteral("Riepilogo progetti in archivio"), numberedLines(150));
        QCOMPARE(printing.requests.size(), 1);
        // The dialog's document name is the template's name, not the list title.
        QCOMPARE(printing.requests.first().documentName, QStringLiteral("Riepilogo dati"));
        QCOMPARE(printing.jobs.size(), 1);
        const PrintedJob &job = printing.jobs.first();
        QCOMPARE(job.layout.orientation(), QPageLayout::Landscape);
        QCOMPARE(job.layout.pageSize().id(), QPageSize::A4);
        // The job has as many pages as preparing the same 150 lines under another title.
        QCOMPARE(job.pageCount(), prepareList(QStringLiteral("x"), numberedLines(150)).pages.size());
    }

    void cancelledDialogPrintsNothing()
    {
        FakePrinting printing;
        // The dialog is answered with cancel, so the request is still recorded but no job is made.
        printing.answers = {false};
        printList(nullptr, QStringLiteral("Riepilogo progetti in archivio"), numberedLines(3));
        QCOMPARE(printing.requests.size(), 1);
        QCOMPARE(printing.jobs.size(), 0);
    }

    // A printer that cannot make copies itself (the PDF one) gets the pages
    // once per copy.
    void copiesChosenInTheDialog()
    {
        FakePrinting printing;
        // The hook runs when the dialog is shown and sets two copies on the printer, as a user
        // would.
        printing.onDialog = [](QPrinter &p) { p.setCopyCount(2); };
        const PreparedReport r = prepareList(QStringLiteral("t"), numberedLines(3));
        QCOMPARE(print(nullptr, r), PrintOutcome::Printed);
        QCOMPARE(printing.jobs.size(), 1);
        QCOMPARE(printing.jobs.first().pageCount(), 2 * r.pages.size());
    }

    void pageRangeChosenInTheDialog()
    {
        FakePrinting printing;
        printing.onDialog = [](QPrinter &p) {
            p.setPrintRange(QPrinter::PageRange);
            // Pages 2 to 3 inclusive make two pages. Requiring at least four pages leaves pages on
            // both sides of the range.
            p.setFromTo(2, 3);
        };
        const PreparedReport r = prepareList(QStringLiteral("t"), numberedLines(300));
        QVERIFY(r.pages.size() >= 4);
        QCOMPARE(print(nullptr, r), PrintOutcome::Printed);
        QCOMPARE(printing.jobs.size(), 1);
        QCOMPARE(printing.jobs.first().pageCount(), 2);
    }
};

QTEST_MAIN(tst_ListPrint)
#include "tst_listprint.moc"
