/*
 * Checks how CodePage turns locale names and the LC_ALL, LC_CTYPE and LANG variables into Windows
 * code page numbers, and how it encodes and decodes text in the current page. Each conversion test
 * first sets the page with ScopedCodePage, since encode and decode take no page argument, then
 * compares the result with a data row. Other tests cover byte limits that must not split a
 * multi-byte character, malformed bytes that must decode without throwing, and the refusal of an
 * unsupported page.
 */
#include "common/CodePage.h"
#include "support/CoreFakes.h"

#include <QtTest>


class TestCodePage : public QObject
{
    Q_OBJECT

private slots:
    void pageFromLocaleName_data();
    void pageFromLocaleName();
    void pageFromEnvironment_data();
    void pageFromEnvironment();

    void encodes_data();
    void encodes();
    void decodes_data();
    void decodes();
    void singleBytePagesRoundTripEveryDefinedByte_data();
    void singleBytePagesRoundTripEveryDefinedByte();

    void cutNeverSplitsACharacter_data();
    void cutNeverSplitsACharacter();
    void brokenBytesDecodeWithoutFailing();
    void unknownPageIsRefused();
};

void TestCodePage::pageFromLocaleName_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("page");

    // C, POSIX, the empty name and the Italian, English, German and French names all give 1252.
    QTest::newRow("Italian") << "it_IT.UTF-8" << 1252;
    QTest::newRow("C") << "C" << 1252;
    QTest::newRow("C.UTF-8") << "C.UTF-8" << 1252;
    QTest::newRow("POSIX") << "POSIX" << 1252;
    QTest::newRow("empty") << "" << 1252;
    QTest::newRow("English") << "en_US.UTF-8" << 1252;
    QTest::newRow("German") << "de_DE" << 1252;
    QTest::newRow("language only") << "fr" << 1252;
    // "PL_pl" giving 1250 shows the language part is matched regardless of case.
    QTest::newRow("upper-case language") << "PL_pl" << 1250;
    QTest::newRow("Czech") << "cs_CZ.UTF-8" << 1250;
    QTest::newRow("Croatian") << "hr_HR" << 1250;
    QTest::newRow("Hungarian") << "hu_HU" << 1250;
    QTest::newRow("Romanian") << "ro_RO" << 1250;
    QTest::newRow("Slovak") << "sk_SK" << 1250;
    QTest::newRow("Slovene") << "sl_SI" << 1250;
    QTest::newRow("Albanian") << "sq_AL" << 1250;
    // For Serbian the script decides: the latin modifier or a Latn tag gives 1250, no script or a
    // Cyrl tag gives 1251; hyphens separate the parts as well as underscores.
    QTest::newRow("Serbian Latin (modifier)") << "sr_RS@latin" << 1250;
    QTest::newRow("Serbian Latin (script tag)") << "sr_Latn_RS" << 1250;
    QTest::newRow("Serbian Cyrillic (implied)") << "sr_RS.UTF-8" << 1251;
    QTest::newRow("Serbian Cyrillic (script tag)") << "sr-Cyrl-RS" << 1251;
    QTest::newRow("Russian") << "ru_RU.UTF-8" << 1251;
    QTest::newRow("Ukrainian") << "uk_UA" << 1251;
    QTest::newRow("Belarusian") << "be_BY" << 1251;
    QTest::newRow("Bulgarian") << "bg_BG" << 1251;
    QTest::newRow("Kazakh") << "kk_KZ" << 1251;
    QTest::newRow("Macedonian") << "mk_MK" << 1251;
    // Azerbaijani and Uzbek give 1254 without a script and 1251 with the cyrillic modifier; the
    // rows for Iran and Afghanistan give 1252 and 1256.
    QTest::newRow("Azerbaijani Latin (implied)") << "az_AZ" << 1254;
    QTest::newRow("Azerbaijani Cyrillic") << "az_AZ@cyrillic" << 1251;
    QTest::newRow("Azerbaijani Arabic") << "az_IR" << 1252;
    QTest::newRow("Uzbek Latin (implied)") << "uz_UZ" << 1254;
    QTest::newRow("Uzbek Cyrillic") << "uz_UZ@cyrillic" << 1251;
    QTest::newRow("Uzbek Arabic (implied)") << "uz_AF" << 1256;
    QTest::newRow("Uzbek Arabic (script tag)") << "uz_Arab_AF" << 1256;
    QTest::newRow("Punjabi Gurmukhi") << "pa_IN" << 1252;
    QTest::newRow("Punjabi Arabic") << "pa_PK" << 1256;
    QTest::newRow("Greek") << "el_GR.UTF-8" << 1253;
    QTest::newRow("Turkish") << "tr_TR" << 1254;
    QTest::newRow("Hebrew") << "he_IL" << 1255;
    QTest::newRow("Arabic") << "ar_EG" << 1256;
    QTest::newRow("Persian") << "fa_IR" << 1256;
    QTest::newRow("Urdu") << "ur_PK" << 1256;
    QTest::newRow("Estonian") << "et_EE" << 1257;
    QTest::newRow("Latvian") << "lv_LV" << 1257;
    QTest::newRow("Lithuanian") << "lt_LT" << 1257;
    QTest::newRow("Vietnamese") << "vi_VN" << 1258;
    QTest::newRow("Thai") << "th_TH.UTF-8" << 874;
    QTest::newRow("Japanese") << "ja_JP.UTF-8" << 932;
    QTest::newRow("Korean") << "ko_KR.EUC-KR" << 949;
    QTest::newRow("Chinese Taiwan") << "zh_TW.UTF-8" << 950;
    QTest::newRow("Chinese Hong Kong") << "zh_HK" << 950;
    QTest::newRow("Chinese Macao") << "zh_MO" << 950;
    QTest::newRow("Chinese Taiwan with script") << "zh_Hant_TW" << 936;
    QTest::newRow("Chinese mainland") << "zh_CN.GB18030" << 936;
    QTest::newRow("Chinese Singapore") << "zh_SG" << 936;
    QTest::newRow("Chinese without region") << "zh" << 936;
}

void TestCodePage::pageFromLocaleName()
{
    QFETCH(QString, locale);
    QFETCH(int, page);
    QCOMPARE(CodePage::forLocaleName(locale), page);
}

void TestCodePage::pageFromEnvironment_data()
{
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lcCtype");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<int>("page");

    // Precedence is LC_ALL, then LC_CTYPE, then LANG, an empty column meaning the variable is
    // unset; the C locale row shows a C value in LC_ALL is used as it is, giving 1252, instead of
    // passing on to LC_CTYPE.
    QTest::newRow("LC_ALL first") << QByteArray("el_GR.UTF-8") << QByteArray("ru_RU") << QByteArray("ja_JP") << 1253;
    QTest::newRow("then LC_CTYPE") << QByteArray() << QByteArray("ru_RU.UTF-8") << QByteArray("ja_JP") << 1251;
    QTest::newRow("then LANG") << QByteArray() << QByteArray() << QByteArray("ja_JP.UTF-8") << 932;
    QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray() << 1252;
    QTest::newRow("C locale") << QByteArray("C.UTF-8") << QByteArray("ru_RU") << QByteArray() << 1252;
}

void TestCodePage::pageFromEnvironment()
{
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lcCtype);
    QFETCH(QByteArray, lang);
    QFETCH(int, page);

    const char *names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    const QByteArray values[] = {lcAll, lcCtype, lang};
    // Both the value and whether it was set are kept, because qgetenv returns an empty array for
    // an unset variable and for an empty one alike.
    QByteArray saved[3];
    bool wasSet[3];
    for (int i = 0; i < 3; ++i) {
        wasSet[i] = qEnvironmentVariableIsSet(names[i]);
        saved[i] = qgetenv(names[i]);
        if (values[i].isEmpty())
            qunsetenv(names[i]);
        else
            qputenv(names[i], values[i]);
    }
    ScopedCodePage scoped(1252);
    // Setting 1250 first means a row expecting 1252 can only pass if initFromSystem chose 1252,
    // not because the scoped page was left in place.
    CodePage::setCurrent(1250);
    CodePage::initFromSystem();
    const int picked = CodePage::current();
    // The environment is restored before QCOMPARE, which returns from the function on failure and
    // would otherwise leave the variables changed for later tests.
    for (int i = 0; i < 3; ++i) {
        if (wasSet[i])
            qputenv(names[i], saved[i]);
        else
            qunsetenv(names[i]);
    }
    QCOMPARE(picked, page);
}

void TestCodePage::encodes_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("1252 ASCII") << 1252 << "Progetto 2024/A" << QByteArray("Progetto 2024/A");
    QTest::newRow("1252 accents") << 1252 << QString::fromUtf8("attività è già") << QByteArray("attivit\xE0 \xE8 gi\xE0");
    QTest::newRow("1252 euro") << 1252 << QString::fromUtf8("€ 10,00") << QByteArray("\x80 10,00");
    QTest::newRow("1252 0x80-0x9F block")
        << 1252 << QString::fromUtf8("‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ")
        << QByteArray("\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96\x97\x98\x99"
                      "\x9A\x9B\x9C\x9E\x9F");
    QTest::newRow("1252 upper half") << 1252 << QString::fromUtf8("\u00A0ÿ×") << QByteArray("\xA0\xFF\xD7");
    // Each character the page cannot hold becomes one '?'.
    QTest::newRow("1252 Greek letter") << 1252 << QString::fromUtf8("αβ") << QByteArray("??");
    // U+0080 becomes '?', while U+0081, whose byte 0x81 is undefined in 1252, encodes to 0x81;
    // this matches the decode rows, where undefined bytes come back as the C1 code point of the
    // same value.
    QTest::newRow("1252 C1 control without a character") << 1252 << QString(QChar(0x80)) << QByteArray("?");
    QTest::newRow("1252 undefined byte's C1 control") << 1252 << QString(QChar(0x81)) << QByteArray("\x81");
    // A character outside 16 bits is a surrogate pair in QString yet becomes a single '?'; a lone
    // surrogate and a byte-order mark also become '?', so the mark is not dropped.
    QTest::newRow("1252 character beyond 16 bits") << 1252 << QString::fromUtf8("a😀b") << QByteArray("a?b");
    QTest::newRow("1252 lone surrogate") << 1252 << QString(QChar(0xD800)) << QByteArray("?");
    QTest::newRow("1252 no byte-order mark") << 1252 << QString(QChar(0xFEFF)) + "a" << QByteArray("?a");
    QTest::newRow("1250 Polish") << 1250 << QString::fromUtf8("Łódź") << QByteArray("\xA3\xF3\x64\x9F");
    QTest::newRow("1250 euro") << 1250 << QString::fromUtf8("€") << QByteArray("\x80");
    QTest::newRow("1251 Russian") << 1251 << QString::fromUtf8("Привет") << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2");
    QTest::newRow("1251 Latin accent missing") << 1251 << QString::fromUtf8("è") << QByteArray("?");
    QTest::newRow("1253 Greek") << 1253 << QString::fromUtf8("αβΩ") << QByteArray("\xE1\xE2\xD9");
    QTest::newRow("1254 Turkish") << 1254 << QString::fromUtf8("ğİş") << QByteArray("\xF0\xDD\xFE");
    QTest::newRow("1255 Hebrew") << 1255 << QString::fromUtf8("אב") << QByteArray("\xE0\xE1");
    QTest::newRow("1256 Arabic") << 1256 << QString::fromUtf8("عربي") << QByteArray("\xDA\xD1\xC8\xED");
    QTest::newRow("1257 Lithuanian") << 1257 << QString::fromUtf8("ąž") << QByteArray("\xE0\xFE");
    QTest::newRow("1258 Vietnamese") << 1258 << QString::fromUtf8("đơ") << QByteArray("\xF0\xF5");
    QTest::newRow("874 Thai") << 874 << QString::fromUtf8("กข€") << QByteArray("\xA1\xA2\x80");
    // The literal is split so that 'a' is not swallowed by the hex escape before it, which in C++
    // takes every following hex digit.
    QTest::newRow("932 Japanese") << 932 << QString::fromUtf8("日本a") << QByteArray("\x93\xFA\x96\x7B" "a");
    QTest::newRow("932 half-width katakana") << 932 << QString::fromUtf8("ｱ") << QByteArray("\xB1");
    QTest::newRow("932 Thai missing") << 932 << QString::fromUtf8("aกb") << QByteArray("a?b");
    QTest::newRow("936 Chinese") << 936 << QString::fromUtf8("中文") << QByteArray("\xD6\xD0\xCE\xC4");
    QTest::newRow("949 Korean") << 949 << QString::fromUtf8("한국") << QByteArray("\xC7\xD1\xB1\xB9");
    QTest::newRow("950 Chinese") << 950 << QString::fromUtf8("中文") << QByteArray("\xA4\xA4\xA4\xE5");
    QTest::newRow("950 beyond 16 bits missing") << 950 << QString::fromUtf8("😀") << QByteArray("?");
}

void TestCodePage::encodes()
{
    QFETCH(int, page);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    ScopedCodePage scoped(page);
    QCOMPARE(CodePage::encode(text), bytes);
}

void TestCodePage::decodes_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("1252 accents") << 1252 << QByteArray("citt\xE0 \xE8 \x80") << QString::fromUtf8("città è €");
    QTest::newRow("1252 specials") << 1252 << QByteArray("\x8A\x85\x9F\x99") << QString::fromUtf8("Š…Ÿ™");
    // Bytes the page leaves undefined decode to the C1 code point with the same number rather than
    // to U+FFFD.
    QTest::newRow("1252 undefined bytes") << 1252 << QByteArray("\x81\x8D\x8F\x90\x9D")
                                          << QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D");
    // The explicit size keeps all six bytes; tab, newline and 0x01 pass through unchanged.
    QTest::newRow("1252 control bytes kept") << 1252 << QByteArray("a\tb\nc\x01", 6) << QString::fromUtf8("a\tb\nc\x01");
    // A 300-byte ASCII run before 0x80 checks that a long plain stretch does not disturb the
    // mapping of the byte after it.
    QTest::newRow("1252 long ASCII run then a special")
        << 1252 << QByteArray(300, 'x') + "\x80" << QString(300, QLatin1Char('x')) + QString::fromUtf8("€");
    QTest::newRow("1251") << 1251 << QByteArray("\xCF\xF0\xE8") << QString::fromUtf8("При");
    // Pages differ on undefined bytes: 1251 keeps 0x98 as U+0098, while 1253 turns 0xAA into
    // U+FFFD.
    QTest::newRow("1251 undefined 0x98") << 1251 << QByteArray("\x98") << QString(QChar(0x98));
    QTest::newRow("1253 undefined 0xAA") << 1253 << QByteArray("\xAA") << QString(QChar(0xFFFD));
    // The combining mark after 'a' stays a character of its own, not composed with the letter.
    QTest::newRow("1258 combining mark stays apart") << 1258 << QByteArray("a\xD2") << QString::fromUtf16(u"a\u0309");
    QTest::newRow("932") << 932 << QByteArray("\x93\xFA\x96\x7B") << QString::fromUtf8("日本");
    QTest::newRow("932 backslash") << 932 << QByteArray("C:\\") << QString::fromUtf8("C:\\");
    QTest::newRow("949") << 949 << QByteArray("\xC7\xD1\xB1\xB9") << QString::fromUtf8("한국");
}

void TestCodePage::decodes()
{
    QFETCH(int, page);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    ScopedCodePage scoped(page);
    QCOMPARE(CodePage::decode(bytes), text);
}

void TestCodePage::singleBytePagesRoundTripEveryDefinedByte_data()
{
    QTest::addColumn<int>("page");
    for (int page : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258})
        QTest::newRow(QByteArray::number(page).constData()) << page;
}

void TestCodePage::singleBytePagesRoundTripEveryDefinedByte()
{
    QFETCH(int, page);
    ScopedCodePage scoped(page);
    QByteArray all;
    // Byte 0 is left out, so the buffer holds 255 bytes; requiring one QChar per byte means no
    // single-byte page yields a surrogate pair or drops a byte.
    for (int b = 1; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = CodePage::decode(all);
    QCOMPARE(text.size(), all.size());
    QByteArray expected = all;
    // Only bytes that decode to U+FFFD are expected back as '?'; every other byte must encode to
    // itself, so 1253's 0xAA, for one, comes back as '?'.
    for (int i = 0; i < text.size(); ++i)
        if (text[i] == QChar(0xFFFD))
            expected[i] = '?';
    QCOMPARE(CodePage::encode(text), expected);
}

void TestCodePage::cutNeverSplitsACharacter_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("1252 at the limit") << 1252 << "abcdef" << 6 << QByteArray("abcdef");
    // The cut stops before the character that would pass maxBytes: here à takes one byte, so
    // "àbcd" fills the 4.
    QTest::newRow("1252 over the limit") << 1252 << QString::fromUtf8("àbcdef") << 4 << QByteArray("\xE0" "bcd");
    // The pair becomes one '?' byte, leaving room for 'a' in the second.
    QTest::newRow("1252 pair counts once") << 1252 << QString::fromUtf8("😀ab") << 2 << QByteArray("?a");
    QTest::newRow("1252 zero") << 1252 << "abc" << 0 << QByteArray();
    // 'a' takes 1 byte and 日 2, making 3; 本 would need 5, so the result stops at 3 and one byte
    // stays unused rather than holding half a character.
    QTest::newRow("932 before a split") << 932 << QString::fromUtf8("a日本") << 4 << QByteArray("a\x93\xFA");
    QTest::newRow("932 exact") << 932 << QString::fromUtf8("日本") << 4 << QByteArray("\x93\xFA\x96\x7B");
    QTest::newRow("932 one byte left for a double") << 932 << QString::fromUtf8("日") << 1 << QByteArray();
    // With 5 allowed, two double-byte characters use 4 and the third would need 6.
    QTest::newRow("936 odd limit") << 936 << QString::fromUtf8("中文字") << 5 << QByteArray("\xD6\xD0\xCE\xC4");
    QTest::newRow("949 odd limit") << 949 << QString::fromUtf8("a한국") << 4 << QByteArray("a\xC7\xD1");
    QTest::newRow("950 odd limit") << 950 << QString::fromUtf8("中文") << 3 << QByteArray("\xA4\xA4");
}

void TestCodePage::cutNeverSplitsACharacter()
{
    QFETCH(int, page);
    QFETCH(QString, text);
    QFETCH(int, maxBytes);
    QFETCH(QByteArray, bytes);
    ScopedCodePage scoped(page);
    QCOMPARE(CodePage::encode(text, maxBytes), bytes);
}

void TestCodePage::brokenBytesDecodeWithoutFailing()
{
    ScopedCodePage scoped(932);
    // A lead byte cut off by the end of a field, and one followed by a byte
    // that cannot trail it.
    QCOMPARE(CodePage::decode(QByteArray("ab\x93")), QString::fromUtf16(u"ab\uFFFD"));
    // Only the last two characters are checked: the newline and 'c' must survive the bad lead
    // byte, whatever it decodes to.
    QCOMPARE(CodePage::decode(QByteArray("\x93\x0A" "c")).right(2), QStringLiteral("\nc"));
    // A complete pair followed by a lone lead byte gives the character and then U+FFFD.
    QCOMPARE(CodePage::decode(QByteArray("\x93\xFA\x93")), QString::fromUtf16(u"\u65E5\uFFFD"));
}

void TestCodePage::unknownPageIsRefused()
{
    ScopedCodePage scoped(1252);
    // 65001 is not among the supported pages; setting it throws invalid_argument and leaves the
    // current page at 1252.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, CodePage::setCurrent(65001));
    QCOMPARE(CodePage::current(), 1252);
}

QTEST_APPLESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
