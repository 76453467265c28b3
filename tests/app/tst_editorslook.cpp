// The two editors look alike: every input in the same bold Verdana, and the
// tool-bar captions, drawn into their pictures, on one line that fits.

#include "projects/Referti.h"
#include "app/Startup.h"
#include "support/Fakes.h"
#include "workers/Istruttori.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QXmlStreamReader>
#include <QtTest>
#include <memory>

namespace {

// "family pixels bold" of every input control of a window.
QStringList inputFonts(const QWidget *window)
{
    QStringList fonts;
    // For a 12-pixel bold Verdana this gives "Verdana 12 bold". A font sized in points has a
    // `pixelSize` of -1, so such a control cannot match the expected text.
    const auto describe = [](const QWidget *w) {
        const QFont f = w->font();
        return QStringLiteral("%1 %2 %3").arg(f.family()).arg(f.pixelSize()).arg(f.bold() ? "bold" : "plain");
    };
    // `findChildren` searches recursively, so a combo box's own line edit is counted as a line
    // edit too.
    for (const QLineEdit *e : window->findChildren<QLineEdit *>())
        fonts << describe(e);
    for (const QPlainTextEdit *m : window->findChildren<QPlainTextEdit *>())
        fonts << describe(m);
    for (const QComboBox *c : window->findChildren<QComboBox *>())
        fonts << describe(c);
    // When every input agrees, one entry is left; any disagreement leaves several, and the
    // comparison fails.
    fonts.removeDuplicates();
    return fonts;
}

// One `<text>` element of an SVG picture, with the attributes needed to measure it.
struct Caption
{
    QString text;
    // A missing or non-numeric attribute reads as 0.
    double x = 0, y = 0, size = 0;
    bool bold = false;
};

} // namespace

class TestEditorsLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Startup::initProcess(); }

    void sameInputFont()
    {
        TempProgramFolder folder;
        FakeMessages messages;
        // Both windows are declared after `folder` and `messages`, so they are destroyed before
        // those fakes.
        std::unique_ptr<TfrmReferti> projects(new TfrmReferti);
        std::unique_ptr<TfrmIstruttori> workers(new TfrmIstruttori);
        const QStringList expected{QStringLiteral("Verdana 12 bold")};
        QCOMPARE(inputFonts(projects.get()), expected);
        QCOMPARE(inputFonts(workers.get()), expected);
    }

    // Each tool-bar picture of the editors carries at most one line of text,
    // and that line ends inside the picture.
    void toolBarCaptionsOnOneLine_data()
    {
        QTest::addColumn<QString>("picture");
        const QDir pictures(QStringLiteral(":/pictures"));
        int rows = 0;
        // Only pictures whose names start with `lav_` or `progetti_` are checked.
        for (const QString &name : pictures.entryList({"lav_*.svg", "progetti_*.svg"})) {
            if (name == QLatin1String("progetti_banner.svg"))  // title and subtitle, by design
                continue;
            QTest::newRow(qPrintable(name)) << pictures.filePath(name);
            ++rows;
        }
        // Guards against a name filter that matches nothing, which would leave no rows and let the
        // test pass vacuously.
        QVERIFY(rows > 10);
    }
    void toolBarCaptionsOnOneLine()
    {
        QFETCH(QString, picture);
        QFile file(picture);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        double width = 0;
        QList<Caption> captions;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            // A width carrying a unit, such as "100px", does not convert and reads as 0, which
            // fails the check below.
            if (xml.name() == QLatin1String("svg"))
                width = a.value(QLatin1String("width")).toDouble();
            if (xml.name() == QLatin1String("text")) {
                Caption c;
                c.x = a.value(QLatin1String("x")).toDouble();
                c.y = a.value(QLatin1String("y")).toDouble();
                c.size = a.value(QLatin1String("font-size")).toDouble();
                c.bold = a.value(QLatin1String("font-weight")) == QLatin1String("bold");
                // A child element inside the text, such as a `tspan`, makes `readElementText`
                // raise an error, which `hasError` below catches.
                c.text = xml.readElementText();
                captions << c;
            }
        }
        QVERIFY(!xml.hasError());
        QVERIFY(width > 0);
        QVERIFY2(captions.size() <= 1, qPrintable(QStringLiteral("%1 lines").arg(captions.size())));
        for (const Caption &c : captions) {
            QFont font(QStringLiteral("Verdana"));
            // The font size is truncated to whole pixels before measuring.
            font.setPixelSize(int(c.size));
            font.setBold(c.bold);
            // The caption is taken to start at `x` and run rightward by its advance in the same
            // font, e.g. x 10 plus advance 80 ends at 90, which must not exceed the picture's
            // width.
            const double right = c.x + QFontMetricsF(font).horizontalAdvance(c.text);
            QVERIFY2(right <= width, qPrintable(QStringLiteral("\"%1\" ends at %2 of %3").arg(c.text).arg(right).arg(width)));
        }
    }
};

QTEST_MAIN(TestEditorsLook)
#include "tst_editorslook.moc"
