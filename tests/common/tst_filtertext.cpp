/*
 * Checks FilterText's substring search over stored bytes against a plain reference rule: decode
 * the bytes in the current code page, fold ASCII letters only, then look for the typed text. Each
 * test sets the code page through a PageScope, which restores the earlier page when it goes out of
 * scope. Table rows pin single cases, a sweep over every byte of several pages compares FilterText
 * with the rule, and a last test checks CodePage::decodeInto against CodePage::decode when it
 * refills the same QString.
 */
#include "common/CodePage.h"
#include "common/FilterText.h"
#include "common/TextRoutines.h"

#include <QtTest>

namespace {

// The search rule as it reads: the typed text, lower-cased, inside the
// decoded stored text, lower-cased (ASCII letters only).
bool reference(const QByteArray &stored, const QString &typed)
{
    // Both sides are folded the same way, so an accented or Cyrillic letter matches only its own
    // case, as the rows "accents do not fold" and "Cyrillic does not fold" expect.
    return LowerAscii(CodePage::decode(stored)).contains(LowerAscii(typed));
}

// Sets the current code page for its lifetime and puts the earlier one back when destroyed, so a
// failing QCOMPARE, which returns early, still leaves the page as it found it.
class PageScope
{
public:
    explicit PageScope(int page) : m_saved(CodePage::current()) { CodePage::setCurrent(page); }
    ~PageScope() { CodePage::setCurrent(m_saved); }

private:
    int m_saved;
};

} // namespace

class TestFilterText : public QObject
{
    Q_OBJECT

private slots:
    void matchesAsTheRuleReads_data();
    void matchesAsTheRuleReads();
    void agreesWithTheRuleForEveryByte_data();
    void agreesWithTheRuleForEveryByte();
    void decodeIntoReusesItsBuffer_data();
    void decodeIntoReusesItsBuffer();
};

void TestFilterText::matchesAsTheRuleReads_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("found");

    QTest::newRow("ASCII letters fold") << 1252 << QByteArray("Rossi Bianchi") << "ROSSI" << true;
    QTest::newRow("anywhere in the field") << 1252 << QByteArray("De Rossi") << "ross" << true;
    QTest::newRow("trailing blank kept") << 1252 << QByteArray("Rossi Bianchi") << "rossi " << true;
    // Here the field ends right after "Rossi", so the filter's trailing blank has nothing to
    // match.
    QTest::newRow("trailing blank at the end") << 1252 << QByteArray("Mario Rossi") << "rossi " << false;
    QTest::newRow("accents do not fold") << 1252 << QByteArray("\xC8tna") << QString::fromUtf8("ètna") << false;
    QTest::newRow("same accent") << 1252 << QByteArray("\xC8tna") << QString::fromUtf8("Ètna") << true;
    QTest::newRow("euro sign") << 1252 << QByteArray("\x80 12,00") << QString::fromUtf8("€ 12") << true;
    // The typed alpha is compared as itself, not as the "?" stored in its place, so the search
    // fails.
    QTest::newRow("character the page lacks") << 1252 << QByteArray("a?b") << QString::fromUtf8("aαb") << false;
    QTest::newRow("longer than the field") << 1252 << QByteArray("ab") << "abc" << false;
    QTest::newRow("empty field") << 1252 << QByteArray() << "a" << false;
    // The row expects byte 0x81 to decode to the control character U+0081 in this page, so typing
    // that character finds it.
    QTest::newRow("undefined byte as its control") << 1252 << QByteArray("x\x81y") << QString(QChar(0x81)) << true;
    QTest::newRow("Cyrillic") << 1251 << QByteArray("\xC8\xE2\xE0\xED\xEE\xE2") << QString::fromUtf8("Иван") << true;
    QTest::newRow("Cyrillic does not fold") << 1251 << QByteArray("\xC8\xE2\xE0\xED") << QString::fromUtf8("иван") << false;
    // The row expects an undefined Greek byte to decode to U+FFFD, the replacement character,
    // which a typed U+FFFD then finds.
    QTest::newRow("Greek undefined byte") << 1253 << QByteArray("a\xAA") << QString(QChar(0xFFFD)) << true;
    QTest::newRow("multi-byte page") << 932 << QByteArray("\x93\xfa\x96\x7b Tokyo") << "TOKYO" << true;
    // The second byte of a two-byte character is "A"; it is no letter A.
    QTest::newRow("multi-byte trail byte") << 932 << QByteArray("\x83\x41") << "a" << false;
}

void TestFilterText::matchesAsTheRuleReads()
{
    QFETCH(int, page);
    QFETCH(QByteArray, stored);
    QFETCH(QString, typed);
    QFETCH(bool, found);
    const PageScope scope(page);
    QCOMPARE(reference(stored, typed), found);
    // The reference and FilterText must both give the row's answer, so a wrong row is caught as
    // well as a wrong filter.
    QCOMPARE(FilterText(typed).occursIn(stored), found);
}

void TestFilterText::agreesWithTheRuleForEveryByte_data()
{
    QTest::addColumn<int>("page");
    for (int page : {1252, 1250, 1251, 1253, 1255, 1258, 874, 936})
        QTest::addRow("%d", page) << page;
}

// Every byte of the page, in the middle of a field, against filters made of
// that byte's character, its ASCII neighbours in either case and a few
// characters the page may lack.
void TestFilterText::agreesWithTheRuleForEveryByte()
{
    QFETCH(int, page);
    const PageScope scope(page);
    int mismatches = 0;
    QString first;
    // Byte 0 is skipped; the byte sits between ASCII text so that filters crossing it test how its
    // neighbours are read, which in a multi-byte page may change when the byte starts a character.
    for (int b = 1; b < 256; ++b) {
        const QByteArray stored = QByteArray("kA") + char(b) + QByteArray("Zq");
        // The byte decoded alone, which may differ from how it decodes beside "Zq".
        const QString c = CodePage::decode(QByteArray(1, char(b)));
        const QStringList filters = {c, UpperAscii(c), QStringLiteral("a") + c, QStringLiteral("A") + c + QStringLiteral("z"),
                                     c + QStringLiteral("Zq"), QString(QChar(0xFFFD)), QString::fromUtf8("α"),
                                     QString::fromUtf8("è"), QStringLiteral("kaz")};
        for (const QString &typed : filters) {
            if (FilterText(typed).occursIn(stored) != reference(stored, typed)) {
                // Only the first mismatch is kept for the message; the count still covers every
                // byte and filter.
                if (mismatches++ == 0)
                    first = QStringLiteral("byte %1, filter %2").arg(b).arg(typed);
            }
        }
    }
    QVERIFY2(mismatches == 0, qPrintable(first));
}

void TestFilterText::decodeIntoReusesItsBuffer_data()
{
    QTest::addColumn<int>("page");
    for (int page : {1252, 1251, 1253, 932})
        QTest::addRow("%d", page) << page;
}

void TestFilterText::decodeIntoReusesItsBuffer()
{
    QFETCH(int, page);
    const PageScope scope(page);
    QByteArray every;
    for (int b = 1; b < 256; ++b)
        every += char(b);
    QString out;
    // Decoding all 255 bytes first makes out's buffer as large as it gets in this test.
    CodePage::decodeInto(every.constData(), int(every.size()), out);
    QCOMPARE(out, CodePage::decode(every));
    // A shorter text after a longer one, and a copy kept by someone else
    // keeps its own text.
    const QString kept = out;
    // The shorter text must replace the longer one whole, and kept, which shares out's data after
    // the copy, must keep the earlier text.
    CodePage::decodeInto("Rossi", 5, out);
    QCOMPARE(out, QStringLiteral("Rossi"));
    QCOMPARE(kept, CodePage::decode(every));
    // Zero bytes must leave out empty.
    CodePage::decodeInto("", 0, out);
    QCOMPARE(out, QString());
}

QTEST_GUILESS_MAIN(TestFilterText)
#include "tst_filtertext.moc"
