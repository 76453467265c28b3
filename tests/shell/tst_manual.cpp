// The user manual the help window opens: rendered by the build into the
// program folder, beside the program (and beside this test).

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

class tst_Manual : public QObject
{
    Q_OBJECT

private slots:
    void manualIsACompletePdfInTheProgramFolder()
    {
        QFile pdf(QCoreApplication::applicationDirPath() + QStringLiteral("/Guida.pdf"));
        QVERIFY2(pdf.open(QIODevice::ReadOnly), qPrintable(pdf.fileName() + " is missing"));
        const QByteArray bytes = pdf.readAll();

        QCOMPARE(bytes.left(5), QByteArray("%PDF-"));
        QCOMPARE(bytes.trimmed().right(5), QByteArray("%%EOF"));

        // A handful of pages, not an empty or one-page stub.
        const qsizetype pages = bytes.count("/Type /Page\n");
        QVERIFY2(pages >= 2 && pages <= 12, qPrintable(QString::number(pages)));

        // The document title, as the viewer shows it (UTF-16 in the PDF).
        const QString title = QStringLiteral("Corvalume - Guida all'utilizzo del software");
        QByteArray utf16{"\xFE\xFF", 2};
        for (QChar c : title) {
            utf16.append(char(c.unicode() >> 8));
            utf16.append(char(c.unicode() & 0xFF));
        }
        QVERIFY(bytes.contains(utf16));
    }
};

QTEST_GUILESS_MAIN(tst_Manual)
#include "tst_manual.moc"
