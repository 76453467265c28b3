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
    void linesStayTheirOwn();
    void followsTheCodePage();
    void findsTheLineLookedFor_data();
    void findsTheLineLookedFor();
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
    // Long texts are decoded in runs of eight and sixteen bytes: bytes beyond
    // ASCII at the edges of those runs, and runs that do not start aligned.
    const QByteArray ascii("Ristrutturazione della sede centrale, lotto 2");
    QTest::newRow("long, whole") << 1252 << ascii << -1;
    QTest::newRow("long, cut") << 1252 << (" \t" + ascii) << 37;
    for (const int at : {0, 7, 8, 15, 16, 23, 24, 31, 44}) {
        QByteArray text = ascii;
        text[at] = '\x80';  // the euro sign: not where Latin-1 has it
        QTest::addRow("beyond ASCII at %d", at) << 1252 << text << -1;
    }
    QTest::newRow("every byte beyond ASCII") << 1252 << QByteArray(40, '\x80') << 33;
    QTest::newRow("another single-byte page") << 1251 << QByteArray("  \xcf\xf0\xe8\xe2\xe5\xf2 \xec\xe8\xf0, "
                                                                   "\xea\xe0\xea \xe4\xe5\xeb\xe0?\xa0")
                                              << -1;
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
    b.lookFor(expected);  // never given up on the way to the line it builds
    b.append(u"[");
    if (width < 0)
        b.appendTrimmed(stored);
    else
        b.appendTrimmed(stored, width);
    b.append(u"]");
    CodePage::setCurrent(saved);
    QCOMPARE(b.line(), expected);
    QVERIFY(b.isTarget());
}

void TestLineBuilder::reusedForTheNextLine()
{
    LineBuilder b;
    b.append(u"  ");
    b.beginGroup();
    b.appendTrimmed("Rossi");
    b.append(u" ");
    b.appendTrimmed("Mario");
    b.bring(8);
    b.append(u"  Tel. ");
    QCOMPARE(b.line(), QStringLiteral("  Rossi Ma  Tel. "));
    const QString kept = b.line();
    b.clear();
    b.appendTrimmed("Bianchi", 3);
    QCOMPARE(b.line(), QStringLiteral("Bia"));
    QCOMPARE(kept, QStringLiteral("  Rossi Ma  Tel. "));
}

// Lines handed out share memory with one another and with the lines of
// earlier lists: every line must keep its text while the memory of lines
// dropped is filled again, and a line changed must change alone.
void TestLineBuilder::linesStayTheirOwn()
{
    const auto text = [](int n) {
        return QStringLiteral("Riga %1 ").arg(n) + QString(n % 300, QChar(u'a' + n % 26));
    };
    LineBuilder b;
    const auto built = [&](int n) {
        b.clear();
        b.append(text(n));
        return b.line();
    };
    QStringList kept;
    for (int n = 0; n < 20000; ++n) {
        const QString line = built(n);
        if (n % 7 == 0)
            kept.append(line);
    }
    // Lists made and dropped while the kept lines live on.
    for (int round = 0; round < 3; ++round) {
        QStringList dropped;
        for (int n = 0; n < 20000; ++n)
            dropped.append(built(n + 1));
    }
    int wrong = 0;
    for (int i = 0; i < kept.size(); ++i)
        if (kept.at(i) != text(i * 7) || kept.at(i).utf16()[kept.at(i).size()] != 0)
            ++wrong;
    QCOMPARE(wrong, 0);

    QString changed = kept.at(1);
    changed.append(QStringLiteral(" cambiata"));
    changed[0] = QLatin1Char('X');
    QCOMPARE(kept.at(1), text(7));
    QCOMPARE(kept.at(2), text(14));
    QCOMPARE(changed, QLatin1Char('X') + text(7).mid(1) + QStringLiteral(" cambiata"));
}

// A builder kept from line to line decodes each line in the page current
// when the line was started.
void TestLineBuilder::followsTheCodePage()
{
    const int saved = CodePage::current();
    const QByteArray stored("\xC0\xE8 ");
    LineBuilder b;
    for (const int page : {1252, 1251, 932, 1252}) {
        CodePage::setCurrent(page);
        b.clear();
        b.appendTrimmed(stored);
        const QString expected = TrimText(CodePage::decode(stored));
        CodePage::setCurrent(saved);
        QCOMPARE(b.line(), expected);
    }
}

// A line looked for is found exactly where building it whole and comparing
// it trimmed finds it, although lines that cannot be it are given up early.
void TestLineBuilder::findsTheLineLookedFor_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("found");
    // The line built below: "  " + "Rossi Mar" cut to 8 + "  Tel. " + "333" + blanks.
    QTest::newRow("itself, trimmed") << "Rossi Ma  Tel. 333" << true;
    QTest::newRow("another name") << "Rossi Mo  Tel. 333" << false;
    QTest::newRow("only its start") << "Rossi Ma" << false;
    QTest::newRow("more after it") << "Rossi Ma  Tel. 3334" << false;
    QTest::newRow("another contact") << "Rossi Ma  Tel. 334" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("the name uncut") << "Rossi Mario  Tel. 333" << false;
    QTest::newRow("another surname") << "Rossa Ma  Tel. 333" << false;
}

void TestLineBuilder::findsTheLineLookedFor()
{
    QFETCH(QString, target);
    QFETCH(bool, found);
    LineBuilder b;
    b.lookFor(target);
    // Each way twice: the group's width given at its start (tested inside
    // the group) or only at its end; the second round reuses the buffer.
    for (const int groupWidth : {-1, -1, 8, 8}) {
        b.clear();
        b.append(u"  ");
        b.beginGroup(groupWidth);
        b.appendTrimmed(" Rossi ");
        b.append(u" ");
        b.appendTrimmed("Mario");
        b.bring(8);
        b.append(u"  Tel. ");
        b.appendTrimmed("333 \t");
        b.append(u"   ");
        QCOMPARE(b.isTarget(), found);
    }
}

QTEST_GUILESS_MAIN(TestLineBuilder)
#include "tst_linebuilder.moc"
