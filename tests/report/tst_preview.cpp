// The preview window over several pages: navigation, thumbnails, zoom,
// full screen, printing from it and closing.

#include "report/ListPrint.h"
#include "report/Preview.h"
#include "support/Controls.h"
#include "support/Fakes.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QSpinBox>
#include <QtTest>

using namespace report;

namespace {
// Prepares a list report of `lines` entries from "Riga 0" onward; callers ask for enough lines to
// get the page count they need.
PreparedReport pages(int lines)
{
    QStringList list;
    for (int i = 0; i < lines; ++i)
        list.append(QStringLiteral("Riga %1").arg(i));
    return prepareList(QStringLiteral("Riepilogo"), list);
}
} // namespace

class tst_Preview : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test: any top-level window still visible fails that test and is named by its
    // object name.
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName() + " left visible"));
    }

    void navigatesThePages()
    {
        const PreparedReport report = pages(200);
        const int count = report.pages.size();
        QVERIFY(count >= 4);
        PreviewWindow preview(report);
        preview.show();
        QCOMPARE(preview.currentPage(), 0);
        // The total label reads " di N ", with the spaces included.
        QCOMPARE(ctl<QLabel>(&preview, "lblPagine")->text(), QStringLiteral(" di %1 ").arg(count));
        // On the first page the first and previous actions are disabled; on the last page, next
        // and last are.
        QVERIFY(!ctl<QAction>(&preview, "actPrima")->isEnabled() && !ctl<QAction>(&preview, "actPrecedente")->isEnabled());
        ctl<QAction>(&preview, "actSuccessiva")->trigger();
        QCOMPARE(preview.currentPage(), 1);
        // The spin box is 1-based, so page index 1 shows 2, and setting it to 2 goes back to index
        // 1.
        QCOMPARE(ctl<QSpinBox>(&preview, "spnPagina")->value(), 2);
        ctl<QAction>(&preview, "actUltima")->trigger();
        QCOMPARE(preview.currentPage(), count - 1);
        QVERIFY(!ctl<QAction>(&preview, "actSuccessiva")->isEnabled() && !ctl<QAction>(&preview, "actUltima")->isEnabled());
        ctl<QAction>(&preview, "actPrecedente")->trigger();
        QCOMPARE(preview.currentPage(), count - 2);
        ctl<QSpinBox>(&preview, "spnPagina")->setValue(2);
        QCOMPARE(preview.currentPage(), 1);
        // The spin box, the thumbnail list and the current page stay in step whichever of them
        // changes.
        QCOMPARE(ctl<QListWidget>(&preview, "lstMiniature")->currentRow(), 1);
        ctl<QListWidget>(&preview, "lstMiniature")->setCurrentRow(count - 1);
        QCOMPARE(preview.currentPage(), count - 1);
        ctl<QAction>(&preview, "actPrima")->trigger();
        QCOMPARE(preview.currentPage(), 0);
        QCOMPARE(ctl<QListWidget>(&preview, "lstMiniature")->count(), count);
        preview.close();
    }

    void zoomsWithinBounds()
    {
        PreviewWindow preview(pages(3));
        preview.show();
        // Twenty steps reach either end: zoom stops at 4.0, where zoom-in is disabled, and at
        // 0.25, shown as 25%.
        for (int i = 0; i < 20; ++i)
            ctl<QAction>(&preview, "actZoomPiu")->trigger();
        QCOMPARE(preview.zoom(), 4.0);
        QVERIFY(!ctl<QAction>(&preview, "actZoomPiu")->isEnabled());
        for (int i = 0; i < 20; ++i)
            ctl<QAction>(&preview, "actZoomMeno")->trigger();
        QCOMPARE(preview.zoom(), 0.25);
        QCOMPARE(ctl<QLabel>(&preview, "lblZoom")->text(), QStringLiteral("25%"));
        // Whole-page fit: the page image fits inside the viewport and comes within 12 pixels of it
        // in at least one direction.
        ctl<QAction>(&preview, "actPaginaIntera")->trigger();
        const QSize shown = ctl<QLabel>(&preview, "imgPagina")->size();
        const QSize room = ctl<QScrollArea>(&preview, "scrPagina")->viewport()->size();
        QVERIFY(shown.width() <= room.width() && shown.height() <= room.height());
        QVERIFY(shown.width() >= room.width() - 12 || shown.height() >= room.height() - 12);
        preview.close();
    }

    void fullScreenAndBack()
    {
        PreviewWindow preview(pages(3));
        preview.show();
        ctl<QAction>(&preview, "actSchermoIntero")->trigger();
        QVERIFY(preview.isFullScreen());
        // Escape leaves full screen without closing the window; the close action then hides it.
        QTest::keyClick(&preview, Qt::Key_Escape);
        QVERIFY(!preview.isFullScreen());
        QVERIFY(preview.isVisible());
        ctl<QAction>(&preview, "actChiudi")->trigger();
        QVERIFY(!preview.isVisible());
    }

    void printsEveryPage()
    {
        FakePrinting printing;
        const PreparedReport report = pages(200);
        PreviewWindow preview(report);
        preview.show();
        // Printing from the preview sends every page, tells the dialog the page count and leaves
        // the preview open.
        ctl<QAction>(&preview, "actStampa")->trigger();
        QCOMPARE(printing.jobs.size(), 1);
        QCOMPARE(printing.jobs.first().pageCount(), report.pages.size());
        QCOMPARE(printing.requests.first().pageCount, report.pages.size());
        QVERIFY(preview.isVisible());
        preview.close();
    }
};

QTEST_MAIN(tst_Preview)
#include "tst_preview.moc"
