#include "common/CodePage.h"
#include "common/LineBuilder.h"
#include "common/TextRoutines.h"

#include <QtTest>

class TestLineBuilder : public QObject
{
    Q_OBJECT

private slots:
    void piecesAsTheLinesRead_data();
    void piecesAsTheLinesRead();
    void reusedForTheNextLine();
};

void TestLineBuilder::piecesAsTheLinesRead_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("width");  // -1: whole

    QTest::newRow("padded") << 1252 << QByteArray("Rossi") << 10;
    QTest::newRow("cut") << 1252 << QByteArray("Ristrutturazione sede centrale") << 12;
    QTest::newRow("exactly the width") << 1252 << QByteArray("0123456789") << 10;
    QTest::newRow("blanks and controls trimmed") << 1252 << QByteArray(" \t Rossi \r\n") << 8;
    QTest::newRow("only blanks") << 1252 << QByteArray("    ") << 4;
    QTest::newRow("empty") << 1252 << QByteArray() << 3;
    QTest::newRow("accents and euro") << 1252 << QByteArray("\x80 1.500,00 \xE8") << 6;
    QTest::newRow("whole") << 1252 << QByteArray("  una nota lunga  ") << -1;
    QTest::newRow("multi-byte characters count as one") << 932 << QByteArray(" \x93\xfa\x96\x7b ") << 3;
}

void TestLineBuilder::piecesAsTheLinesRead()
{
    QFETCH(int, page);
    QFETCH(QByteArray, stored);
    QFETCH(int, width);
    const int saved = CodePage::current();
    CodePage::setCurrent(page);
    const QString text = TrimText(CodePage::decode(stored));
    const QString expected = QStringLiteral("[") +
                             (width < 0 ? text : LeftStr(text + QString(width, QLatin1Char(' ')), quint16(width))) +
                             QStringLiteral("]");
    LineBuilder b;
    b.append(u"[");
    if (width < 0)
        b.appendTrimmed(stored);
    else
        b.appendTrimmed(stored, width);
    b.append(u"]");
    CodePage::setCurrent(saved);
    QCOMPARE(b.line(), expected);
}

void TestLineBuilder::reusedForTheNextLine()
{
    LineBuilder b;
    b.append(u"  ");
    const int from = b.size();
    b.appendTrimmed("Rossi");
    b.append(u" ");
    b.appendTrimmed("Mario");
    b.bring(from, 8);
    b.append(u"  Tel. ");
    QCOMPARE(b.line(), QStringLiteral("  Rossi Ma  Tel. "));
    QCOMPARE(b.trimmedLine().toString(), QStringLiteral("Rossi Ma  Tel."));
    const QString kept = b.line();
    b.clear();
    b.appendTrimmed("Bianchi", 3);
    QCOMPARE(b.line(), QStringLiteral("Bia"));
    QCOMPARE(kept, QStringLiteral("  Rossi Ma  Tel. "));
    b.clear();
    QCOMPARE(b.trimmedLine().toString(), QString());
}

QTEST_GUILESS_MAIN(TestLineBuilder)
#include "tst_linebuilder.moc"
