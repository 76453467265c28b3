// The routines that go through many characters at a time, the plain twins
// and, where the processor has them, the vector ones, on the same inputs:
// texts of every length up to a few blocks, with the character that ends a
// run at every place. Each must stop where that character stands and give
// the characters before it, so the twins agree with each other as well. The
// texts lie in buffers of their exact size: a routine that reads past the
// end shows under the address sanitizer.

#include "common/VectorText.h"

#include <QtTest>

#include <string>
#include <vector>

namespace {

struct Routines
{
    const char *name;
    qsizetype (*narrowAscii)(const char16_t *, qsizetype, char *);
    qsizetype (*widenAscii)(const unsigned char *, qsizetype, char16_t *);
    qsizetype (*firstDifference)(const char16_t *, const char16_t *, qsizetype, qsizetype);
    vectortext::FoldedEight (*foldEight)(const char16_t *);
    qsizetype (*cellBytes)(const char16_t *, qsizetype, char16_t, bool, char *);
};

// Every twin built on this machine.
const std::vector<Routines> &routines()
{
    namespace plain = vectortext::plain;
    static const std::vector<Routines> all{
        {"plain", plain::narrowAscii, plain::widenAscii, plain::firstDifference, plain::foldEight, plain::cellBytes},
#if defined(__SSE2__)
        {"sse2", vectortext::sse2::narrowAscii, vectortext::sse2::widenAscii, vectortext::sse2::firstDifference,
         vectortext::sse2::foldEight, vectortext::sse2::cellBytes},
#endif
    };
    return all;
}

// Longer than three blocks of sixteen, so that every way a text ends after
// whole blocks (sixteen, eight, fewer) comes up.
constexpr int MaxLength = 56;

// Characters every routine takes as they are: ASCII, with its first and last
// character, blanks never two in a row, and no markup.
const std::u16string &plainText()
{
    static const std::u16string text = std::u16string(u"Via Roma 1, 00100 - Lazio\t#~\x7F\x01 ") + char16_t(0);
    return text;
}

std::vector<char16_t> plainCharacters(int length)
{
    std::vector<char16_t> s(size_t(length), 0);
    for (int i = 0; i < length; ++i)
        s[size_t(i)] = plainText()[size_t(i) % plainText().size()];
    return s;
}

// Runs `routine(text, length, out)` over texts of every length, each with
// `other` at every place it fits, and checks that it stops `stopsAt`
// characters into `other` (-1: runs on to the end) and gives the
// characters before as `Out`.
template <typename In, typename Out, typename Routine>
void checkRuns(const char *name, Routine routine, const std::vector<In> &other, int stopsAt)
{
    for (int length = 0; length <= MaxLength; ++length) {
        for (int at = 0; at + int(other.size()) <= length; ++at) {
            const std::vector<char16_t> text = plainCharacters(length);
            std::vector<In> s(text.begin(), text.end());
            std::copy(other.begin(), other.end(), s.begin() + at);
            std::vector<Out> out(size_t(length), Out(0xAA));
            const qsizetype n = routine(s.data(), qsizetype(length), out.data());
            const qsizetype expected = stopsAt < 0 ? length : at + stopsAt;
            QVERIFY2(n == expected,
                     qPrintable(QStringLiteral("%1: %2 of %3, not %4").arg(name).arg(n).arg(length).arg(expected)));
            for (qsizetype i = 0; i < n; ++i)
                QCOMPARE(out[size_t(i)], Out(s[size_t(i)]));
        }
    }
}

} // namespace

class tst_VectorText : public QObject
{
    Q_OBJECT

private slots:
    void asciiNarrowed_data()
    {
        QTest::addColumn<char16_t>("other");
        QTest::newRow("first beyond ASCII") << char16_t(0x80);
        QTest::newRow("last Latin-1") << char16_t(0xFF);
        QTest::newRow("first beyond Latin-1") << char16_t(0x100);
        QTest::newRow("ASCII in its low byte") << char16_t(0x0141);
        QTest::newRow("high surrogate") << char16_t(0xD83D);
        QTest::newRow("last") << char16_t(0xFFFF);
    }
    void asciiNarrowed()
    {
        QFETCH(char16_t, other);
        for (const Routines &r : routines()) {
            checkRuns<char16_t, char>(r.name, r.narrowAscii, {other}, 0);
            checkRuns<char16_t, char>(r.name, r.narrowAscii, {}, -1);
        }
    }

    void asciiWidened_data()
    {
        QTest::addColumn<uchar>("other");
        QTest::newRow("first beyond ASCII") << uchar(0x80);
        QTest::newRow("a lead byte") << uchar(0xC3);
        QTest::newRow("last") << uchar(0xFF);
    }
    void asciiWidened()
    {
        QFETCH(uchar, other);
        for (const Routines &r : routines()) {
            checkRuns<unsigned char, char16_t>(r.name, r.widenAscii, {other}, 0);
            checkRuns<unsigned char, char16_t>(r.name, r.widenAscii, {}, -1);
        }
    }

    // Two texts alike but at one place, compared from every place before
    // it; the characters compared are whole, not their bytes.
    void firstDifference_data()
    {
        QTest::addColumn<char16_t>("change");
        QTest::newRow("low byte") << char16_t(0x0001);
        QTest::newRow("high byte") << char16_t(0x0100);
        QTest::newRow("both") << char16_t(0x8080);
    }
    void firstDifference()
    {
        QFETCH(char16_t, change);
        for (const Routines &r : routines()) {
            for (int length = 0; length <= MaxLength; ++length) {
                for (int at = 0; at <= length; ++at) {
                    const std::vector<char16_t> a = plainCharacters(length);
                    std::vector<char16_t> b = a;
                    if (at < length)
                        b[size_t(at)] ^= change;
                    for (int from = 0; from <= at; ++from) {
                        const qsizetype n = r.firstDifference(a.data(), b.data(), from, length);
                        QVERIFY2(n == at, qPrintable(QStringLiteral("%1: %2 from %3 of %4, not %5")
                                                         .arg(r.name).arg(n).arg(from).arg(length).arg(at)));
                    }
                }
            }
        }
    }

    // Each character that is, or is next to, a letter to fold, at each of
    // the eight places.
    void eightFolded_data()
    {
        QTest::addColumn<char16_t>("character");
        for (const char16_t c : {u'`', u'a', u'm', u'z', u'{', u'A', u'Z', u'@', char16_t(0), char16_t(0x61 + 0x100),
                                 char16_t(0x61 + 0x8000), char16_t(0x7FFF), char16_t(0xFFFF)})
            QTest::addRow("U+%04X", unsigned(c)) << c;
    }
    void eightFolded()
    {
        QFETCH(char16_t, character);
        const char16_t letters[] = u"abcdefgh";
        const vectortext::FoldedEight abc = vectortext::plain::foldEight(letters);
        QCOMPARE(abc.high, Q_UINT64_C(0x0041004200430044));
        QCOMPARE(abc.low, Q_UINT64_C(0x0045004600470048));
        for (int at = 0; at < 8; ++at) {
            std::vector<char16_t> s(letters, letters + 8);
            s[size_t(at)] = character;
            const char16_t folded = vectortext::foldAsciiUpper(character);
            const quint64 expected = quint64(folded) << (16 * (3 - at % 4));
            const quint64 kept = ~(Q_UINT64_C(0xFFFF) << (16 * (3 - at % 4)));
            for (const Routines &r : routines()) {
                const vectortext::FoldedEight f = r.foldEight(s.data());
                QVERIFY2(f.high == (at < 4 ? (abc.high & kept) | expected : abc.high), r.name);
                QVERIFY2(f.low == (at < 4 ? abc.low : (abc.low & kept) | expected), r.name);
            }
        }
    }

    // The characters that a spreadsheet cell of a single-byte page takes as
    // their own bytes run on until one that does not, such as a blank after
    // a blank.
    void cellBytes_data()
    {
        QTest::addColumn<bool>("latin1");
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("stopsAt");  // -1: never
        for (const bool latin1 : {true, false}) {
            const char *page = latin1 ? "Latin-1 page" : "other page";
            const auto row = [&](const char *name, const QString &other, int stopsAt) {
                QTest::addRow("%s, %s", page, name) << latin1 << other << stopsAt;
            };
            row("nothing else", QString(), -1);
            row("&", QStringLiteral("&"), 0);
            row("<", QStringLiteral("<"), 0);
            row(">", QStringLiteral(">"), 0);
            row("first C1", QString(QChar(0x80)), 0);
            row("last C1", QString(QChar(0x9F)), 0);
            row("nbsp", QString(QChar(0xA0)), latin1 ? -1 : 0);
            row("last Latin-1", QString(QChar(0xFF)), latin1 ? -1 : 0);
            row("first beyond", QString(QChar(0x100)), 0);
            row("< in its low byte", QString(QChar(0x13C)), 0);
            row("euro", QStringLiteral("€"), 0);
            row("surrogate pair", QString::fromUtf16(u"\U0001F600"), 0);
            row("last", QString(QChar(0xFFFF)), 0);
            row("two blanks", QStringLiteral("x  y"), 2);
            row("three blanks", QStringLiteral("x   y"), 2);
            row("blanks apart", QStringLiteral("x \t y"), -1);
        }
    }
    void cellBytes()
    {
        QFETCH(bool, latin1);
        QFETCH(QString, other);
        QFETCH(int, stopsAt);
        for (const Routines &r : routines()) {
            const auto routine = [&](const char16_t *s, qsizetype n, char *out) {
                return r.cellBytes(s, n, 0, latin1, out);
            };
            checkRuns<char16_t, char>(r.name, routine, {other.utf16(), other.utf16() + other.size()}, stopsAt);
        }
    }

    // Blanks at the start of a text: the first stops the run only after a
    // blank before the text (the text goes on from one), not at a cell's
    // start nor after another character.
    void cellBytesAfterTheCharacterBefore_data()
    {
        QTest::addColumn<char16_t>("before");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("stopsAt");  // -1: never
        QTest::newRow("blank after a blank") << u' ' << QStringLiteral(" ") << 0;
        QTest::newRow("blank at the start") << char16_t(0) << QStringLiteral(" ") << -1;
        QTest::newRow("blank after another") << u'x' << QStringLiteral(" ") << -1;
        QTest::newRow("two blanks at the start") << char16_t(0) << QStringLiteral("  ") << 1;
        QTest::newRow("x after a blank") << u' ' << QStringLiteral("x") << -1;
    }
    void cellBytesAfterTheCharacterBefore()
    {
        QFETCH(char16_t, before);
        QFETCH(QString, start);
        QFETCH(int, stopsAt);
        for (const Routines &r : routines()) {
            for (int length = int(start.size()); length <= MaxLength; ++length) {
                std::vector<char16_t> s = plainCharacters(length);
                std::copy(start.utf16(), start.utf16() + start.size(), s.begin());
                std::vector<char> out(size_t(length), 0);
                QCOMPARE(r.cellBytes(s.data(), length, before, true, out.data()), stopsAt < 0 ? length : stopsAt);
            }
        }
    }
};

QTEST_GUILESS_MAIN(tst_VectorText)
#include "tst_vectortext.moc"
