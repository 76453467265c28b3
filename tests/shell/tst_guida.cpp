// The help window: the caller's title and paragraphs as shown, and the PDF
// manual of the program folder opened through the system opener.

#include "shell/Guida.h"
#include "common/ProgramFolder.h"
#include "shell/Links.h"
#include "support/Controls.h"
#include "support/Fakes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

namespace {
// Points the program folder at a folder of the test's choosing.
struct ProgramFolderAt
{
    // Sets the override when the helper is built, so the window under test looks for its files in
    // the folder the test chose.
    explicit ProgramFolderAt(const QString &folder) { ProgramFolder::setOverride(folder); }
    // Clearing the override on scope exit keeps the chosen folder from leaking into later tests.
    ~ProgramFolderAt() { ProgramFolder::setOverride(QString()); }
};
} // namespace

// Tests the help window: how it joins the paragraphs, what it shows, its layout, closing it, and
// opening the PDF manual through the faked opener.
class tst_Guida : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test. A top-level window still visible at that point fails the test that
    // left it open, instead of disturbing the next one.
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName() + " left visible"));
    }

    void joinParagraphs_data()
    {
        QTest::addColumn<QStringList>("paragraphs");
        QTest::addColumn<QString>("text");
        // No paragraphs give an empty string, with no separator at all.
        QTest::newRow("none") << QStringList() << QString();
        QTest::newRow("one") << QStringList{"Solo."} << QStringLiteral("Solo.");
        // Paragraphs are joined by two CRLF pairs. Three paragraphs get two separators of four
        // characters each.
        QTest::newRow("three") << QStringList{"Uno.", "Due.", "Tre."}
                               << QStringLiteral("Uno.\r\n\r\nDue.\r\n\r\nTre.");
        // An empty paragraph still takes its place between two blank lines.
        QTest::newRow("empty middle") << QStringList{"A", "", "B"}
                                      << QStringLiteral("A\r\n\r\n\r\n\r\nB");
    }
    void joinParagraphs()
    {
        QFETCH(QStringList, paragraphs);
        QFETCH(QString, text);
        // JoinParagraphs is called as a static, with no window built.
        QCOMPARE(TfrmGuida::JoinParagraphs(paragraphs), text);
    }

    // What the user sees: the title, then the paragraphs with exactly one
    // blank line between two of them and none after the last.
    void showHelpShowsTitleAndParagraphs_data()
    {
        // One paragraph has no blank line after it, two have exactly one, and 27 test a long text.
        QTest::addColumn<int>("count");
        QTest::newRow("1") << 1;
        QTest::newRow("2") << 2;
        QTest::newRow("27") << 27;
    }
    void showHelpShowsTitleAndParagraphs()
    {
        QFETCH(int, count);
        QStringList paragraphs;
        for (int i = 1; i <= count; ++i)
            paragraphs << QStringLiteral("Paragrafo %1: à è ì ò ù, %2").arg(i).arg(QString(i * 7, 'x'));

        QWidget owner;
        FakeModal modal;
        QPointer<TfrmGuida> seen;
        QString title;
        QStringList blocks;
        bool readOnly = false;
        // The starting values differ from the expected ones, so a handler that never runs fails
        // the checks below.
        QPlainTextEdit::LineWrapMode wrap = QPlainTextEdit::NoWrap;
        QWidget *parent = nullptr;
        QString caption;
        // Every value is read inside the handler, while the modal window exists, because the
        // window is expected to be gone once ShowHelp returns.
        modal.on(QStringLiteral("TfrmGuida"), [&](QDialog *d) {
            auto *g = qobject_cast<TfrmGuida *>(d);
            seen = g;
            parent = g->parentWidget();
            caption = g->windowTitle();
            title = ctl<QLabel>(g, "lblTitolo")->text();
            readOnly = ctl<QPlainTextEdit>(g, "txtGuida")->isReadOnly();
            wrap = ctl<QPlainTextEdit>(g, "txtGuida")->lineWrapMode();
            // Each text block is one line. With one blank line between paragraphs, n paragraphs
            // give 2n − 1 blocks.
            for (QTextBlock b = ctl<QPlainTextEdit>(g, "txtGuida")->document()->begin(); b.isValid(); b = b.next())
                blocks << b.text();
        });

        // ShowHelp returns only after the faked modal run has called the handler.
        TfrmGuida::ShowHelp(&owner, QStringLiteral("Uno sguardo a Corvalume."), paragraphs);

        // Exactly one modal window was shown, matched by its class name. The next line checks its
        // object name.
        QCOMPARE(modal.shown, QStringList{QStringLiteral("TfrmGuida")});
        QCOMPARE(modal.objectNamesSeen, QStringList{QStringLiteral("frmGuida")});
        QVERIFY2(seen.isNull(), "the help window must be deleted once closed");
        QCOMPARE(parent, &owner);
        QCOMPARE(caption, QStringLiteral(" Guida all'utilizzo del software"));
        QCOMPARE(title, QStringLiteral("Uno sguardo a Corvalume."));
        QVERIFY(readOnly);
        QCOMPARE(wrap, QPlainTextEdit::WidgetWidth);

        // For example, count 2 gives 3 blocks: the first paragraph, an empty line, the second
        // paragraph.
        QCOMPARE(blocks.size(), 2 * count - 1);
        QStringList shown;
        // Odd indexes must be the blank lines. Even indexes are collected and must equal the input
        // paragraphs in order.
        for (int i = 0; i < blocks.size(); ++i) {
            if (i % 2 == 1)
                QCOMPARE(blocks.at(i), QString());
            else
                shown << blocks.at(i);
        }
        QCOMPARE(shown, paragraphs);
    }

    void titleLabelFitsTheCallersTitle()
    {
        TfrmGuida g;
        // The label is set directly on a default window, without ShowHelp, to test only its
        // sizing.
        ctl<QLabel>(&g, "lblTitolo")->setText(QStringLiteral("Esportazione archivio lavoratori in Microsoft Excel."));
        g.show();
        // Width at least the size hint means the title is not cut. The next check keeps its right
        // edge inside the panel.
        QVERIFY(ctl<QLabel>(&g, "lblTitolo")->width() >= ctl<QLabel>(&g, "lblTitolo")->sizeHint().width());
        QVERIFY(ctl<QLabel>(&g, "lblTitolo")->geometry().right() < ctl<QWidget>(&g, "panContainer")->width());
        g.close();
    }

    void layout()
    {
        TfrmGuida g;
        // The window, panel and text box have fixed sizes. The text box starts empty, under a
        // placeholder title.
        QCOMPARE(g.size(), QSize(670, 572));
        QCOMPARE(ctl<QWidget>(&g, "panContainer")->size(), QSize(642, 540));
        QCOMPARE(ctl<QPlainTextEdit>(&g, "txtGuida")->size(), QSize(625, 350));
        QCOMPARE(ctl<QPushButton>(&g, "btnChiudi")->text(), QStringLiteral("Chiudi"));
        QCOMPARE(ctl<QLabel>(&g, "lnkWeb")->text(), QStringLiteral("Visualizza guida in formato PDF"));
        QCOMPARE(ctl<QLabel>(&g, "lblTitolo")->text(), QStringLiteral("Argomento della guida."));
        QVERIFY(ctl<QPlainTextEdit>(&g, "txtGuida")->toPlainText().isEmpty());
        // Every control lies inside the panel.
        for (QWidget *w : ctl<QWidget>(&g, "panContainer")->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY2(ctl<QWidget>(&g, "panContainer")->rect().contains(w->geometry()), qPrintable(w->objectName()));
        // Focus starts on the close button.
        QCOMPARE(g.focusWidget(), ctl<QPushButton>(&g, "btnChiudi"));
        // A non-transparent pixel at (30, 30) shows that the logo image was loaded.
        QVERIFY(ctl<QLabel>(&g, "imgLogo")->pixmap().toImage().pixelColor(30, 30).alpha() > 0);
        // The PDF picture is a button whose icon must render at 40×44.
        QVERIFY(!ctl<QAbstractButton>(&g, "imgPDF")->icon().pixmap(40, 44).isNull());
    }

    void chiudiCloses()
    {
        TfrmGuida g;
        g.show();
        QVERIFY(g.isVisible());
        // A click on the close button hides the window.
        QTest::mouseClick(ctl<QPushButton>(&g, "btnChiudi"), Qt::LeftButton);
        QVERIFY(!g.isVisible());
    }

    // The manual is opened from the program folder, also when its path holds
    // blanks: it reaches the opener whole, without the surrounding quotes.
    void pdfLinkOpensTheManual_data()
    {
        // Both the link text and the PDF picture must open the same manual.
        QTest::addColumn<QString>("clicked");
        QTest::newRow("link text") << QStringLiteral("lnkWeb");
        QTest::newRow("PDF picture") << QStringLiteral("imgPDF");
    }
    void pdfLinkOpensTheManual()
    {
        QFETCH(QString, clicked);
        QTemporaryDir root;
        // The blank in the folder name checks that the path reaches the opener whole.
        const QString folder = root.path() + QStringLiteral("/Programmi Ufficio/Corvalume");
        QVERIFY(QDir().mkpath(folder));
        // The override lasts until the end of this test.
        ProgramFolderAt programFolder(folder);
        // The fake records each target instead of launching anything.
        FakeOpener opener;

        TfrmGuida g;
        g.show();
        QWidget *w = g.findChild<QWidget *>(clicked);
        QVERIFY(w);
        QTest::mouseClick(w, Qt::LeftButton);

        // Exactly one target is recorded: the folder plus /Guida.pdf, with no quotes.
        QCOMPARE(opener.targets, QStringList{folder + QStringLiteral("/Guida.pdf")});
        // After the click the link colour is back to normal, and the window stays open.
        QCOMPARE(ctl<QLabel>(&g, "lnkWeb")->palette().color(QPalette::WindowText), kit::linkColour());
        QVERIFY(g.isVisible());
        g.close();
    }

    void pressingThePictureColoursTheLink()
    {
        FakeOpener opener;
        TfrmGuida g;
        g.show();
        // Pressing alone only colours the link as pressed. The manual opens on release, exactly
        // once, and the normal colour comes back.
        QTest::mousePress(ctl<QAbstractButton>(&g, "imgPDF"), Qt::LeftButton);
        QCOMPARE(ctl<QLabel>(&g, "lnkWeb")->palette().color(QPalette::WindowText), kit::linkPressedColour());
        QVERIFY(opener.targets.isEmpty());
        QTest::mouseRelease(ctl<QAbstractButton>(&g, "imgPDF"), Qt::LeftButton);
        QCOMPARE(ctl<QLabel>(&g, "lnkWeb")->palette().color(QPalette::WindowText), kit::linkColour());
        QCOMPARE(opener.targets.size(), 1);
        g.close();
    }

};

QTEST_MAIN(tst_Guida)
#include "tst_guida.moc"
