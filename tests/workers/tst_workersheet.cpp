// The worker sheet: the template's rows, the values taken from the worker
// editor's controls, the one-page layout and the footer; the print and
// preview dialogs opened from the editor's tool bar.

#include "workers/WorkerSheet.h"

#include "common/FormatSettings.h"
#include "report/Preview.h"
#include "app/Startup.h"
#include "support/Controls.h"
#include "support/Fakes.h"
#include "workers/AnteprimaIstruttore.h"
#include "workers/Istruttori.h"
#include "workers/StampaIstruttore.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

using namespace report;

namespace {
// Fixed moment that FixedClock pins the clock to, so the footer text in footerWithDateAndTime is
// the same on every run.
const QDateTime When(QDate(2024, 3, 5), QTime(9, 30, 15));
// Positions come out of millimetre-to-unit arithmetic in floating point, so they are matched
// within a thousandth of a unit instead of exactly.
bool near(double a, double b) { return qAbs(a - b) < 0.001; }
// A millimetre position inside the 10 mm margins, in page units.
double at(double millimetres) { return mm(10 + millimetres); }

// Every control that reaches the sheet, with the row (1-based) where it shows.
const QList<QPair<QString, int>> SheetControls = {
    {"txtCognome", 1}, {"txtNome", 1}, {"txtCodFisc", 2}, {"txtSesso", 3}, {"txtDataNasc", 4},
    {"txtComuneNasc", 5}, {"txtProvNasc", 5}, {"txtIva", 6}, {"txtIndirizzo", 7}, {"txtCap", 8},
    {"txtComuneRes", 9}, {"txtProvRes", 9}, {"txtStato", 10}, {"txtFamiliari", 11}, {"txtRecapito", 12},
    {"txtTelCasa", 13}, {"txtTelCel", 14}, {"txtTelUff", 15}, {"txtFax", 16}, {"txtEmail", 17},
    {"txtQualifiche", 18}, {"txtProfessione", 19}, {"txtIban", 20}, {"txtIntestatario", 21},
    {"txtBanca", 22}, {"txtCarta", 23}, {"txtScadeCarta", 24}, {"txtProdotti", 25}, {"txtPagamento", 26},
    {"txtNote", 27}, {"txtTipoDoc", 28}, {"txtNumDoc", 29}, {"txtEnteRil", 30}, {"txtDataRil", 31},
    {"txtDataSca", 32}, {"txtCodice", 33}, {"txtCategoria", 34}, {"txtZona", 35}, {"txtAcquisto", 36},
    {"txtDecorrenza", 37}, {"txtScadenza", 38}, {"txtTotale", 39}, {"txtFrazionamento", 40}, {"txtRata", 41},
};
} // namespace

class tst_WorkerSheet : public QObject
{
    Q_OBJECT

    TfrmIstruttori *editor = nullptr;

    // Looks for a line edit first, then an editable combo box, by object name. QFAIL returns only
    // from this helper, so the calling test goes on but is already marked failed; a misspelt name
    // in SheetControls shows up here.
    void setControl(const QString &name, const QString &text)
    {
        if (auto *edit = editor->findChild<QLineEdit *>(name))
            edit->setText(text);
        else if (auto *combo = editor->findChild<QComboBox *>(name))
            combo->setEditText(text);
        else
            QFAIL(qPrintable("no control " + name));
    }
    // Empties every sheet control so a result depends only on what the test sets, whatever a new
    // editor starts with.
    void clearAll()
    {
        for (const auto &c : SheetControls)
            setControl(c.first, QString());
    }
    // The value memo of a row on the prepared page.
    static const ReportObject *valueInRow(const PreparedPage &page, int row)
    {
        // Row k's memos sit half a millimetre below the row frame's top, which is 7 mm plus 5 mm
        // per earlier row. Row 27 gives 7 + 130 + 0.5 = 137.5 mm inside the margin.
        const double top = at(7 + 5 * (row - 1) + 0.5);
        // The 44 mm left edge is the value column, so caption memos at 2 mm in the same row are
        // not matched.
        for (const ReportObject &o : page.objects)
            if (o.kind == ObjectKind::Memo && near(o.rect.left(), at(44)) && near(o.rect.top(), top))
                return &o;
        // Null when the row has no value memo; the caller then reports the row number.
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        // Runs once before any test; the tests build editors and dialogs only after this.
        Startup::initProcess();
        // The footer's date is built with this separator, which footerWithDateAndTime expects to
        // be slashes whatever the system locale says.
        FormatSettings::setDateSeparator(QLatin1Char('/'));
    }

    void init()
    {
        // init runs before every test function and every data row, so each starts from a freshly
        // built editor.
        editor = new TfrmIstruttori;
    }

    void cleanup()
    {
        // Any dialog or preview a test opened must be closed by now. The editor itself is skipped
        // here because it is deleted next.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != editor)
                QVERIFY2(!w->isVisible(), qPrintable(w->objectName() + " left visible"));
        delete editor;
        editor = nullptr;
        // Checked again after the editor is gone, so nothing it owned or opened is left on screen.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName() + " left visible"));
    }

    void templateAsDesigned()
    {
        const Template t = WorkerSheetTemplate();
        QCOMPARE(t.name, QStringLiteral("Scheda Lavoratore"));
        QCOMPARE(t.pageLayout().pageSize().id(), QPageSize::A4);
        QCOMPARE(t.orientation, QPageLayout::Portrait);
        QCOMPARE(t.margins, QMarginsF(10, 10, 10, 10));
        // No bands: every object is placed directly on the single page.
        QVERIFY(t.bands.isEmpty());
        QCOMPARE(t.object("titArcataSup")->text, QStringLiteral("SCHEDA INFORMATIVA LAVORATORE"));
        QCOMPARE(t.object("txtCalce")->text, QStringLiteral("Data e ora stampa"));
        // Shape23 is the footer strip at 217 mm, below row 41's frame, which ends at 211.6 mm.
        QCOMPARE(t.object("Shape23")->rect, QRectF(mm(1), mm(217), mm(188), mm(5.8)));
        QCOMPARE(t.object("Line2")->rect.topLeft(), QPointF(mm(42), mm(7)));
        // The divider at 42 mm runs from the first row's top down to the bottom of row 41: 7 + 200
        // + 4.6 = 211.6 mm.
        QVERIFY(near(t.object("Line2")->rect.bottom(), mm(7 + 5 * 40 + 4.6)));

        // 41 framed rows, five millimetres apart, the frames named Shape2 to
        // Shape43 less Shape23; caption and value memos one line each.
        const auto &rows = workerSheetRows();
        for (int k = 1; k <= WorkerSheetRowCount; ++k) {
            const double top = 7 + 5 * (k - 1);
            // Frame names skip Shape23. Rows 1–21 use Shape2–Shape22, and row 22 jumps to Shape24,
            // so row 41 is Shape43.
            const ReportObject *frame = t.object(QStringLiteral("Shape%1").arg(k <= 21 ? k + 1 : k + 2));
            QVERIFY(frame);
            QCOMPARE(frame->rect, QRectF(mm(1), mm(top), mm(188), mm(4.6)));
            // Frames are outlined and never filled, so the memos inside stay readable.
            QVERIFY(frame->frame.isValid() && !frame->fill.isValid());
            const ReportObject *caption = t.object(QLatin1String(rows[k - 1].captionMemo));
            const ReportObject *value = t.object(QLatin1String(rows[k - 1].valueMemo));
            QVERIFY(caption && value);
            // The caption spans 2 to 39.8 mm and the value spans 44 to 188 mm, both inside the
            // frame's 1 to 189 mm and clear of the 42 mm divider.
            QCOMPARE(caption->rect, QRectF(mm(2), mm(top + 0.5), mm(37.8), mm(3.5)));
            QCOMPARE(value->rect, QRectF(mm(44), mm(top + 0.5), mm(144), mm(3.5)));
            QVERIFY(!caption->wordWrap && !value->wordWrap);
            QCOMPARE(value->fontSize, 7.0);
        }
        QCOMPARE(t.object(QLatin1String(rows[0].captionMemo))->text, QStringLiteral("Cognome e nome:"));
        // Index 40 is row 41, the last one.
        QCOMPARE(t.object(QLatin1String(rows[40].captionMemo))->text, QStringLiteral("Importo rata: €"));
    }

    // Every control lands in its row, trimmed; what is not on the sheet
    // (notice days, record number, attachments) is nowhere on it.
    void valuesFromTheEditor()
    {
        FixedClock clock(When);
        for (const auto &c : SheetControls)
            setControl(c.first, QStringLiteral("  v_") + c.first + QStringLiteral(" \t"));
        // These three controls are not in SheetControls. Their distinctive markers are searched
        // for in every object of the page further down.
        ctl<QLineEdit>(editor, "txtPreavviso")->setText(QStringLiteral("PREAVVISO"));
        ctl<QLabel>(editor, "lblPosizione")->setText(QStringLiteral("POSIZIONE"));
        ctl<QLabel>(editor, "lblFile01")->setText(QStringLiteral("ALLEGATO"));

        const PreparedReport sheet = prepareWorkerSheet(editor->sheetValues());
        QCOMPARE(sheet.pages.size(), 1);
        QCOMPARE(sheet.layout.orientation(), QPageLayout::Portrait);
        const PreparedPage &page = sheet.pages.first();
        for (int row = 1; row <= WorkerSheetRowCount; ++row) {
            QStringList expected;
            // Rows fed by two controls (1, 5 and 9) expect both values joined by one space, in
            // list order; row 1 expects the surname value, a space, then the name value.
            for (const auto &c : SheetControls)
                if (c.second == row)
                    expected.append(QStringLiteral("v_") + c.first);
            const ReportObject *value = valueInRow(page, row);
            QVERIFY2(value, qPrintable(QString::number(row)));
            QCOMPARE(value->text, expected.join(QLatin1Char(' ')));
        }
        for (const ReportObject &o : page.objects) {
            QVERIFY(!o.text.contains(QLatin1String("PREAVVISO")));
            QVERIFY(!o.text.contains(QLatin1String("POSIZIONE")));
            QVERIFY(!o.text.contains(QLatin1String("ALLEGATO")));
        }
    }

    void townJoinedToProvince_data()
    {
        QTest::addColumn<QString>("town");
        QTest::addColumn<QString>("province");
        QTest::addColumn<QString>("shown");
        QTest::newRow("with province") << " Roma " << "RM" << "Roma RM";
        // The two parts are always joined by one space, even when one side is empty. "Roma" with
        // no province shows as "Roma ", and two empty fields give a single blank.
        QTest::newRow("without province") << "Roma" << "" << "Roma ";
        QTest::newRow("neither") << "" << "" << " ";
        QTest::newRow("province only") << "" << "MI" << " MI";
    }
    void townJoinedToProvince()
    {
        QFETCH(QString, town);
        QFETCH(QString, province);
        QFETCH(QString, shown);
        // A data row reuses nothing from the previous one, but the editor's initial values are
        // blanked so only town and province count.
        clearAll();
        setControl("txtComuneNasc", town);
        setControl("txtProvNasc", province);
        setControl("txtComuneRes", town);
        setControl("txtProvRes", province);
        const PreparedPage page = prepareWorkerSheet(editor->sheetValues()).pages.first();
        QCOMPARE(page.object("txtComuneNasc")->text, shown);
        QCOMPARE(page.object("txtComuneRes")->text, shown);
        // Nobody's name: a single blank.
        QCOMPARE(page.object("txtIstruttore")->text, QStringLiteral(" "));
    }

    // A 250-character note stays on one line, cut where its memo ends: no
    // ink between the memo's right edge and the row's frame, none in the row
    // below.
    void longNoteCutAtTheMemoEdge()
    {
        clearAll();
        // 250 wide letters at 7 points are far wider than the 144 mm value memo, so the text
        // cannot fit on one line.
        const QString note = QString(250, QLatin1Char('W'));
        setControl("txtNote", note);
        const PreparedReport sheet = prepareWorkerSheet(editor->sheetValues());
        QCOMPARE(sheet.pages.size(), 1);
        const ReportObject *memo = sheet.pages.first().object("txtNote");
        QCOMPARE(memo->text, note);
        QVERIFY(!memo->wordWrap);
        // shownLines gives the lines actually visible in the memo. Exactly one line, longer than
        // 20 and shorter than 250 characters, means the text was cut and not wrapped or dropped.
        const QStringList shown = shownLines(*memo);
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().size() > 20);
        QVERIFY(shown.first().size() < 250);
        QVERIFY(note.startsWith(shown.first()));

        constexpr double pxPerMm = 10;
        // Ten pixels per millimetre over the whole A4 sheet gives a 2100 by 2970 image; drawPage
        // fills the image rect with the page.
        QImage image(qRound(210 * pxPerMm), qRound(297 * pxPerMm), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            drawPage(painter, sheet.pages.first(), sheet.pageSize, QRectF(image.rect()));
        }
        // Coordinates are millimetres inside the margin, so 10 mm is added before scaling. Any
        // pixel darker than grey level 200 counts as ink.
        const auto inkIn = [&](double left, double top, double right, double bottom) {
            for (int y = qRound((10 + top) * pxPerMm); y < qRound((10 + bottom) * pxPerMm); ++y)
                for (int x = qRound((10 + left) * pxPerMm); x < qRound((10 + right) * pxPerMm); ++x)
                    if (qGray(image.pixel(x, y)) < 200)
                        return true;
            return false;
        };
        // Row 27 holds the note: 7 + 5 × 26 = 137 mm.
        const double rowTop = 7 + 5 * 26;  // row 27
        QVERIFY(inkIn(44, rowTop + 0.5, 188, rowTop + 4));                 // the note is there
        // The strip lies between the memo's right edge at 188 mm and the frame's line at 189 mm,
        // leaving room for the frame stroke itself.
        QVERIFY(!inkIn(188.2, rowTop + 0.5, 188.7, rowTop + 4));          // nothing past its edge
        // Row 28 spans 142 to 146.6 mm. Scanning 142.4 to 146.2 mm and stopping at 188.7 mm keeps
        // the row's own frame lines out of the check.
        QVERIFY(!inkIn(44, rowTop + 5 + 0.4, 188.7, rowTop + 5 + 4.2));   // nothing in row 28
    }

    // A value holding a line break (data from the archive, a paste) keeps to
    // its row: the first line reads as it would alone, the rest is cut off.
    void lineBreakInAValueShowsTheFirstLine_data()
    {
        QTest::addColumn<QString>("note");
        QTest::newRow("LF") << "prima riga\nseconda riga";
        QTest::newRow("CR LF, three lines") << "prima riga\r\nseconda riga\r\nterza riga";
    }
    void lineBreakInAValueShowsTheFirstLine()
    {
        QFETCH(QString, note);
        QStringList shown;
        const auto render = [&](const QString &text) {
            clearAll();
            setControl("txtNote", text);
            const PreparedReport sheet = prepareWorkerSheet(editor->sheetValues());
            // Same scale as longNoteCutAtTheMemoEdge: ten pixels per millimetre.
            QImage image(2100, 2970, QImage::Format_RGB32);  // 10 pixels per mm
            image.fill(Qt::white);
            QPainter painter(&image);
            drawPage(painter, sheet.pages.first(), sheet.pageSize, QRectF(image.rect()));
            // Painting is ended before the image is copied, so the copy holds the finished page.
            painter.end();
            shown = shownLines(*sheet.pages.first().object("txtNote"));
            // Row 27 starts at 10 + 137 = 147 mm, pixel row 1470. The 50-pixel strip copied next
            // is exactly one 5 mm row pitch.
            const int rowTop = qRound((10 + 7 + 5 * 26) * 10.0);  // row 27
            return image.copy(0, rowTop, image.width(), 50);
        };
        const QImage alone = render(QStringLiteral("prima riga"));
        // A pixel-for-pixel match with the single-line render shows both things at once: the first
        // line is drawn identically, and nothing of the later lines reaches the row.
        QCOMPARE(render(note), alone);
        QCOMPARE(shown, QStringList{"prima riga"});
    }

    void alwaysOnePage_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("empty editor") << 0;
        QTest::newRow("every field 250 characters with line breaks") << 250;
    }
    void alwaysOnePage()
    {
        QFETCH(int, length);
        for (const auto &c : SheetControls) {
            QString text;
            for (int i = 0; i < length; ++i)
                text += i % 40 == 39 ? QLatin1Char('\n') : QLatin1Char('x');
            setControl(c.first, text);
        }
        const PreparedReport sheet = prepareWorkerSheet(editor->sheetValues());
        QCOMPARE(sheet.pages.size(), 1);
        // The same object count as the template means no value spilled into extra objects or onto
        // another page.
        QCOMPARE(sheet.pages.first().objects.size(), WorkerSheetTemplate().pageObjects.size());
    }

    void footerWithDateAndTime()
    {
        FixedClock clock(When);
        // Placeholder-looking text typed by the user must reach the sheet unchanged; only the
        // footer gets the date and time.
        ctl<QLineEdit>(editor, "txtNote")->setText(QStringLiteral("[DATE] [TIME]"));  // the worker's own text
        const PreparedPage page = prepareWorkerSheet(editor->sheetValues()).pages.first();
        // The footer replaces the template's "Data e ora stampa" caption with the fixed moment,
        // formatted day/month/year with the slash separator.
        QCOMPARE(page.object("txtCalce")->text, QStringLiteral("Stampa eseguita in data 05/03/2024 alle ore 09:30:15"));
        QCOMPARE(page.object("txtNote")->text, QStringLiteral("[DATE] [TIME]"));
    }

    void dialogTexts_data()
    {
        QTest::addColumn<bool>("preview");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("action");
        QTest::newRow("print") << false << " Stampa scheda" << 364 << "Stampa scheda corrente"
                               << "Questa operazione provvederà a" << "l'operazione." << "Stampa";
        QTest::newRow("preview") << true << " Anteprima di stampa" << 348 << "Anteprima di stampa"
                                 << "Questa operazione consente di" << "la stampa su carta." << "Mostra anteprima";
    }
    void dialogTexts()
    {
        QFETCH(bool, preview);
        QFETCH(QString, caption);
        QFETCH(int, width);
        QFETCH(QString, title);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, action);
        // Both dialogs are held through their common base, so one set of checks covers each data
        // row.
        std::unique_ptr<WorkerSheetDialog> dialog;
        if (preview)
            dialog.reset(new TfrmAnteprimaIstruttore(editor));
        else
            dialog.reset(new TfrmStampaIstruttore(editor));
        QCOMPARE(dialog->windowTitle(), caption);
        QCOMPARE(dialog->size(), QSize(width, 287));
        QCOMPARE(ctl<QLabel>(dialog, "lblTitolo")->text(), title);
        QCOMPARE(ctl<QLabel>(dialog, "lblInfo01")->text(), first);
        QCOMPARE(ctl<QLabel>(dialog, "lblInfo07")->text(), last);
        QCOMPARE(ctl<QPushButton>(dialog, "btnStampa")->text(), action);
        QCOMPARE(ctl<QPushButton>(dialog, "btnAnnulla")->text(), QStringLiteral("Annulla"));
        // The preview also carries an unused picture, hidden beyond the client area.
        const auto *imgTemp = dialog->findChild<QLabel *>(QStringLiteral("imgTemp"));
        // The picture label exists only in the preview dialog.
        QCOMPARE(imgTemp != nullptr, preview);
        if (imgTemp) {
            QVERIFY(imgTemp->isHidden());
            // Its geometry lies wholly outside the dialog's rect, besides being hidden.
            QVERIFY(!dialog->rect().intersects(imgTemp->geometry()));
        }
    }

    // The print button of the editor: unsaved edits printed on one portrait
    // page; a cancelled print dialog prints nothing; either way the window closes.
    void printFromTheEditor_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("jobs");
        QTest::newRow("Stampa") << "btnStampa" << true << 1;
        QTest::newRow("Stampa, dialog cancelled") << "btnStampa" << false << 0;
        // Annulla never reaches the print request, so both counts are zero. A cancelled dialog
        // leaves one request but no job.
        QTest::newRow("Annulla") << "btnAnnulla" << true << 0;
    }
    void printFromTheEditor()
    {
        QFETCH(QString, button);
        QFETCH(bool, accept);
        QFETCH(int, jobs);
        FakeModal modal;
        FakePrinting printing;
        // One queued answer, consumed by the single print request a Stampa click makes.
        printing.answers = {accept};
        bool closed = false;
        modal.on("TfrmStampaIstruttore", [&](QDialog *d) {
            QTest::mouseClick(d->findChild<QPushButton *>(button), Qt::LeftButton);
            // Read inside the handler, right after the click, while the dialog object still
            // exists.
            closed = !d->isVisible();
        });
        // Set but never saved, so the printed page must be built from the controls themselves.
        ctl<QLineEdit>(editor, "txtCognome")->setText(QStringLiteral("Bianchi"));
        ctl<QAbstractButton>(editor, "cmdStampa")->click();
        QCOMPARE(modal.shown, QStringList{"TfrmStampaIstruttore"});
        QVERIFY(closed);
        // Only the Stampa button asks for a print dialog; accept then decides whether a job
        // follows.
        QCOMPARE(printing.requests.size(), button == QLatin1String("btnStampa") ? 1 : 0);
        QCOMPARE(printing.jobs.size(), jobs);
        if (jobs) {
            QCOMPARE(printing.requests.first().documentName, QStringLiteral("Scheda Lavoratore"));
            QCOMPARE(printing.jobs.first().layout.orientation(), QPageLayout::Portrait);
            QCOMPARE(printing.jobs.first().pageCount(), 1);
        }
    }

    // A printer that cannot start the job: the user is told, and the window
    // stays open for another try or Annulla.
    void printerFailureKeepsTheWindowOpen()
    {
        FakeModal modal;
        FakeMessages messages;
        FakePrinting printing;
        printing.printerFails = true;
        bool stillOpen = false;
        modal.on("TfrmStampaIstruttore", [&](QDialog *d) {
            QTest::mouseClick(d->findChild<QPushButton *>("btnStampa"), Qt::LeftButton);
            // After the failed job the dialog must still be visible, so the user can try again or
            // press Annulla.
            stillOpen = d->isVisible();
        });
        ctl<QAbstractButton>(editor, "cmdStampa")->click();
        QVERIFY(stillOpen);
        QCOMPARE(messages.count(), 1);
        // The single message is an error whose text starts with "Attenzione: ".
        QCOMPARE(messages.last().kind, platform::MessageKind::Error);
        QVERIFY(messages.last().text.startsWith(QLatin1String("Attenzione: ")));
        // A printer that fails to start produces no job.
        QCOMPARE(printing.jobs.size(), 0);
    }

    // The preview button: the preview window shows the one page with the
    // unsaved edits, prints from there, zooms, shows thumbnails and closes;
    // then the dialog is gone too.
    void previewFromTheEditor()
    {
        // Pinned so the preview renders the same footer time as the other tests.
        FixedClock clock(When);
        FakeModal modal;
        FakePrinting printing;
        bool dialogClosed = false;
        modal.on("TfrmAnteprimaIstruttore", [&](QDialog *d) {
            QTest::mouseClick(d->findChild<QPushButton *>("btnStampa"), Qt::LeftButton);
            dialogClosed = !d->isVisible();
        });
        // The preview window opens from the dialog's button. It is listed after the dialog because
        // it is shown second.
        modal.on("report::PreviewWindow", [&](QDialog *d) {
            auto *preview = static_cast<PreviewWindow *>(d);
            // With one page the counter reads " di 1 ", both arrows are disabled and there is one
            // thumbnail.
            QCOMPARE(ctl<QLabel>(preview, "lblPagine")->text(), QStringLiteral(" di 1 "));
            QVERIFY(!ctl<QAction>(preview, "actSuccessiva")->isEnabled());
            QVERIFY(!ctl<QAction>(preview, "actPrecedente")->isEnabled());
            QCOMPARE(ctl<QListWidget>(preview, "lstMiniature")->count(), 1);
            const double zoom = preview->zoom();
            ctl<QAction>(preview, "actZoomPiu")->trigger();
            QVERIFY(preview->zoom() > zoom);
            // The page picture is the A4 page in page units multiplied by the current zoom, so it
            // grows with each zoom step.
            QCOMPARE(ctl<QLabel>(preview, "imgPagina")->size(),
                     (QSizeF(mm(210), mm(297)) * preview->zoom()).toSize());
            ctl<QAction>(preview, "actMiniature")->trigger();
            QVERIFY(ctl<QListWidget>(preview, "lstMiniature")->isVisible());
            // Printing from inside the preview is the one job counted once the editor's click
            // returns.
            ctl<QAction>(preview, "actStampa")->trigger();
            ctl<QAction>(preview, "actChiudi")->trigger();
            // Closing hides the preview window; cleanup would fail if it stayed visible.
            QVERIFY(!preview->isVisible());
        });
        ctl<QLineEdit>(editor, "txtCognome")->setText(QStringLiteral("Verdi"));
        ctl<QLineEdit>(editor, "txtNome")->setText(QStringLiteral("Anna"));
        ctl<QAbstractButton>(editor, "cmdAnteprima")->click();
        // The preview dialog is shown first and the preview window second, and no other modal
        // appears.
        QCOMPARE(modal.shown, (QStringList{"TfrmAnteprimaIstruttore", "report::PreviewWindow"}));
        QVERIFY(dialogClosed);
        QCOMPARE(printing.jobs.size(), 1);
        QCOMPARE(printing.jobs.first().pageCount(), 1);
    }
};

// Builds the QApplication the widget tests need, then runs every private slot in declaration
// order.
QTEST_MAIN(tst_WorkerSheet)
#include "tst_workersheet.moc"
