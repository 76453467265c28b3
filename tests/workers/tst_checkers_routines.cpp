// The check routines of the four identifier checkers, without windows.

#include "workers/IdentifierChecks.h"

#include <QSet>
#include <QTest>

// Checks the identifier routines directly through Qt Test data rows: the Italian VAT number and
// its office table, the tax code, card numbers and card names, and the IBAN steps from letter
// conversion to the full check. Each `_data` slot lists inputs and expected results, and its slot
// compares one routine's answer per row. No windows or application object take part, so the cases
// run in any order and share no state.
class TestCheckerRoutines : public QObject
{
    Q_OBJECT

private slots:
    void vatNumber_data();
    void vatNumber();
    void vatOffice_data();
    void vatOffice();
    void vatOfficeTableShape();

    void taxCode_data();
    void taxCode();

    void cardTypeCode_data();
    void cardTypeCode();
    void cardName_data();
    void cardName();

    void changeAlpha_data();
    void changeAlpha();
    void ibanRemainder_data();
    void ibanRemainder();
    void ibanRemainderMatchesLongDivision();
    void iban_data();
    void iban();
};

void TestCheckerRoutines::vatNumber_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("valid");
    // Under the standard VAT check, the odd-place digits 1,3,5,7,5 of 12345670587 sum to 21 and
    // the even-place 2,4,6,0,8, doubled with 9 taken from any result over 9, give 4,8,3,0,7 = 22.
    // The total is 43, so the check digit is (10 − 3) = 7. Digits 8–10, "058", are the office
    // code.
    QTest::newRow("Roma 1") << "12345670587" << true;
    QTest::newRow("code 120") << "98765431204" << true;
    // Office code 103 passes the VAT check even though VatOfficeName leaves 103 unassigned, so the
    // number check does not consult the office table.
    QTest::newRow("code 103") << "11111111032" << true;
    QTest::newRow("all zeros") << "00000000000" << true;
    // Here a doubled digit goes over 9 and must be brought back to one digit; the row fails if
    // that reduction is skipped.
    QTest::newRow("doubled digit over 9") << "01234567897" << true;
    QTest::newRow("wrong check digit") << "12345670588" << false;
    QTest::newRow("neighbour digits swapped") << "21345670587" << false;
    QTest::newRow("10 digits") << "1234567058" << false;
    QTest::newRow("12 digits") << "123456705870" << false;
    QTest::newRow("letter") << "1234567058A" << false;
    QTest::newRow("blank") << "1234567 587" << false;
    QTest::newRow("empty") << "" << false;
}

void TestCheckerRoutines::vatNumber()
{
    QFETCH(QString, number);
    QFETCH(bool, valid);
    QCOMPARE(CheckPIVA(number), valid);
}

void TestCheckerRoutines::vatOffice_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("first") << "001" << "Torino";
    QTest::newRow("accent") << "040" << QString::fromUtf8("Forl\xc3\xac");
    QTest::newRow("Roma 1") << "058" << "Roma 1";
    QTest::newRow("Monza") << "096" << "Monza (Milano 2)";
    QTest::newRow("Prato") << "097" << "Prato (Firenze 2)";
    QTest::newRow("Chiavari") << "099" << "Chiavari (Genova 2)";
    QTest::newRow("last of the run") << "102" << "Napoli 2";
    // Codes between the two runs of the table, the code 000, and any text that is not exactly
    // three digits must all give an empty name rather than a near match.
    QTest::newRow("103 unassigned") << "103" << "";
    QTest::newRow("119 unassigned") << "119" << "";
    QTest::newRow("120") << "120" << "Bologna 2";
    QTest::newRow("121") << "121" << "Napoli 2";
    QTest::newRow("122") << "122" << "";
    QTest::newRow("000") << "000" << "";
    QTest::newRow("two digits") << "58" << "";
    QTest::newRow("padded") << " 58" << "";
}

void TestCheckerRoutines::vatOffice()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QCOMPARE(VatOfficeName(code), name);
}

void TestCheckerRoutines::vatOfficeTableShape()
{
    // 001 to 102 without gaps, then 120 and 121, each code once.
    QStringList codes;
    // Requires the table in ascending order with no gaps or duplicates; a lookup that trusts this
    // order would break if it were reordered.
    for (const VatOffice &office : VatOfficeTable)
        codes << QString::fromLatin1(office.code);
    QStringList expected;
    for (int c = 1; c <= 102; ++c)
        expected << QStringLiteral("%1").arg(c, 3, 10, QLatin1Char('0'));
    expected << QStringLiteral("120") << QStringLiteral("121");
    QCOMPARE(codes, expected);
}

void TestCheckerRoutines::taxCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("valid");
    // At the odd places A and 0 each count 1 and at the even places they count 0. That gives eight
    // odd places × 1 = 8, and 8 mod 26 picks the ninth letter, I.
    QTest::newRow("sum 8") << "AAAAAA00A00A000I" << true;
    QTest::newRow("sum 8, J") << "AAAAAA00A00A000J" << false;
    // A colon at place 15 must add nothing where a 0 there adds 1, so the sum becomes 7 and the
    // check letter H. The next row shows H is wrong once the 0 is back.
    QTest::newRow("colon counts 0") << "AAAAAA00A00A00:H" << true;
    QTest::newRow("zero where colon was") << "AAAAAA00A00A000H" << false;
    QTest::newRow("real shape") << "RSSMRA85T10A562S" << true;
    QTest::newRow("real shape, other letter") << "RSSMRA85T10A562T" << false;
    QTest::newRow("another") << "BNCGVN70A01F205K" << true;
    QTest::newRow("Z at odd and even") << "ZZZZZZ00A00A000T" << true;
    QTest::newRow("lower-case") << "aaaaaa00a00a000i" << false;
    QTest::newRow("lower-case check letter") << "AAAAAA00A00A000i" << false;
    QTest::newRow("blank inside") << "AAAAA 00A00A000I" << false;
    // The characters just below '0' and just above 'Z' must be refused rather than mapped through
    // the tables.
    QTest::newRow("below 0") << "/AAAAA00A00A000I" << false;
    QTest::newRow("above Z") << "[AAAAA00A00A000I" << false;
    QTest::newRow("accent") << QString::fromUtf8("\xc3\x80" "AAAAA00A00A000I") << false;
    QTest::newRow("15 characters") << "AAAAAA00A00A000" << false;
    QTest::newRow("17 characters") << "AAAAAA00A00A000IA" << false;
    QTest::newRow("empty") << "" << false;
}

void TestCheckerRoutines::taxCode()
{
    QFETCH(QString, code);
    QFETCH(bool, valid);
    QCOMPARE(CheckCF(code), valid);
}

void TestCheckerRoutines::cardTypeCode_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("typeCode");
    QTest::newRow("Visa") << "4111111111111111" << 2;
    QTest::newRow("Visa, last digit wrong") << "4111111111111112" << 0;
    QTest::newRow("MasterCard") << "5555555555554444" << 3;
    QTest::newRow("Discover") << "6011111111111117" << 4;
    QTest::newRow("American Express") << "378282246310005" << 1;
    QTest::newRow("Diner's Club") << "30569309025904" << 1;
    QTest::newRow("JCB") << "3530111333300000" << 1;
    QTest::newRow("begins with 2") << "2223000048400011" << 0;
    // The rows expect 0 when the Luhn check fails or there are no digits, and 1 for all prefixes
    // of 3. A leading 7 gives 5, "0" alone gives −2, and "18" gives −1.
    QTest::newRow("begins with 7") << "79927398713" << 5;
    QTest::newRow("single 0") << "0" << -2;
    QTest::newRow("single 5") << "5" << 0;
    QTest::newRow("leading 1") << "18" << -1;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("no digits") << "abc" << 0;
    // Separators are skipped before the check, so these characters must not count as digits.
    QTest::newRow("separators dropped") << "4111-1111 1111/1111" << 2;
    // 19 characters of groups, a blank as the 20th, a "1" as the 21st:
    // counted, the extra digit would break the check.
    QTest::newRow("21st character ignored") << "4111 1111 1111 1111 1" << 2;
    // Seventeen digits that pass the digit check are still refused (0).
    QTest::newRow("17 digits") << "41111111111111111" << 0;
}

void TestCheckerRoutines::cardTypeCode()
{
    QFETCH(QString, number);
    QFETCH(int, typeCode);
    QCOMPARE(Vc(number), typeCode);
}

void TestCheckerRoutines::cardName_data()
{
    QTest::addColumn<int>("typeCode");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("name");
    const QString diners = QStringLiteral("Diner's Club / Carte Blanche");
    // Only with code 1 does the two-character prefix choose between these names. One character, or
    // an unlisted prefix such as 32, gives empty.
    QTest::newRow("30") << 1 << "30" << diners;
    QTest::newRow("36") << 1 << "36" << diners;
    QTest::newRow("38") << 1 << "38" << diners;
    QTest::newRow("34") << 1 << "34" << "American Express";
    QTest::newRow("37") << 1 << "37" << "American Express";
    QTest::newRow("31") << 1 << "31" << "JCB";
    QTest::newRow("33") << 1 << "33" << "JCB";
    QTest::newRow("35") << 1 << "35" << "JCB";
    QTest::newRow("32 unknown") << 1 << "32" << "";
    QTest::newRow("39 unknown") << 1 << "39" << "";
    QTest::newRow("one character") << 1 << "3" << "";
    QTest::newRow("Visa, any prefix") << 2 << "99" << "Visa";
    QTest::newRow("MasterCard, no prefix") << 3 << "" << "MasterCard";
    QTest::newRow("Discover") << 4 << "60" << "Discover";
    QTest::newRow("code 0") << 0 << "30" << "";
    QTest::newRow("code 5") << 5 << "79" << "";
    QTest::newRow("code -2") << -2 << "0" << "";
    // With a code other than 1 the prefix is ignored, so a prefix that would mean Diner's Club
    // still yields Visa.
    QTest::newRow("prefix with type 2") << 2 << "30" << "Visa";
}

void TestCheckerRoutines::cardName()
{
    QFETCH(int, typeCode);
    QFETCH(QString, prefix);
    QFETCH(QString, name);
    QCOMPARE(CardTypeByPrefix(typeCode, prefix), name);
}

void TestCheckerRoutines::changeAlpha_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("numbers");
    QTest::newRow("A") << "A" << "10";
    QTest::newRow("Z") << "Z" << "35";
    // Each letter becomes its place from A = 10: I = 18, T = 29 and X = 33. Digits stay as they
    // are, so IT60X becomes 18296033.
    QTest::newRow("mixed") << "IT60X" << "18296033";
    QTest::newRow("others stay") << "a-1 ?" << "a-1 ?";
    QTest::newRow("empty") << "" << "";
}

void TestCheckerRoutines::changeAlpha()
{
    QFETCH(QString, text);
    QFETCH(QString, numbers);
    QCOMPARE(ChangeAlpha(text), numbers);
}

void TestCheckerRoutines::ibanRemainder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("remainder");
    // A remainder of 1 marks a well-formed IBAN. Raising the last digit from 6 to 7 gives 28, and
    // changing the check digits from 60 to 61 gives 2.
    QTest::newRow("Italian") << "IT60X0542811101000000123456" << 1;
    QTest::newRow("lower case") << "it60x0542811101000000123456" << 1;
    QTest::newRow("last digit") << "IT60X0542811101000000123457" << 28;
    QTest::newRow("check digits") << "IT61X0542811101000000123456" << 2;
    QTest::newRow("British") << "GB82WEST12345698765432" << 1;
    QTest::newRow("German") << "DE89370400440532013000" << 1;
    // The four letters "IBAN" are dropped wherever they occur, so these rows still give 1.
    QTest::newRow("IBAN prefix dropped") << "IBANIT60X0542811101000000123456" << 1;
    QTest::newRow("IBAN inside dropped") << "IT60X054IBAN2811101000000123456" << 1;
    // The rows expect 0 whenever a character is neither a letter nor a digit, and also for empty
    // text.
    QTest::newRow("dash") << "IT60X0542811101000000123-56" << 0;
    QTest::newRow("blank") << "IT60X0542811101000000123 56" << 0;
    QTest::newRow("sign") << "IT60X+542811101000000123456" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("short") << "97" << 0;
    // For text shorter than four characters the move of the first four to the end leaves it
    // unchanged: 98 mod 97 = 1 and 97 mod 97 = 0.
    QTest::newRow("short, 98") << "98" << 1;
}

void TestCheckerRoutines::ibanRemainder()
{
    QFETCH(QString, text);
    QFETCH(int, remainder);
    QCOMPARE(CalculateDigits(text), remainder);
}

void TestCheckerRoutines::ibanRemainderMatchesLongDivision()
{
    // The piecewise reduction must agree with digit-by-digit long division for
    // every length, whatever remainders are carried between the pieces.
    const QString alphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // A fixed seed for this linear congruential generator makes every run draw the same texts.
    // (seed >> 16) % 36 picks the character, and up to 40 lengths × 25 rounds gives 1000 cases.
    quint32 seed = 12345;
    for (int length = 1; length <= 40; ++length) {
        for (int round = 0; round < 25; ++round) {
            QString text;
            for (int i = 0; i < length; ++i) {
                seed = seed * 1103515245u + 12345u;
                text += alphabet.at((seed >> 16) % alphabet.size());
            }
            // Texts that contain "IBAN" are skipped, because CalculateDigits drops that word and
            // the reference division below does not.
            if (text.contains(QLatin1String("IBAN")))
                continue;
            // The reference moves the first four characters to the end, converts the letters, then
            // divides one digit at a time, keeping (r × 10 + d) mod 97.
            const QString moved = text.mid(4) + text.left(4);
            int expected = 0;
            for (QChar c : ChangeAlpha(moved))
                expected = (expected * 10 + (c.unicode() - '0')) % 97;
            QCOMPARE(CalculateDigits(text), expected);
        }
    }
}

void TestCheckerRoutines::iban_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("Italian") << "IT60X0542811101000000123456" << true;
    QTest::newRow("groups of four") << "IT60 X054 2811 1010 0000 0123 456" << true;
    // A leading blank and blanks between groups are accepted, but a tab is not, as the row at 828
    // shows.
    QTest::newRow("blank at the front") << " IT60X0542811101000000123456" << true;
    QTest::newRow("lower case") << "it60x0542811101000000123456" << true;
    QTest::newRow("last digit") << "IT60X0542811101000000123457" << false;
    QTest::newRow("check digits") << "IT61X0542811101000000123456" << false;
    QTest::newRow("dash") << "IT60X0542811101000000123-56" << false;
    QTest::newRow("tab is not a blank") << "IT60X0542811101000000123456\t" << false;
    QTest::newRow("empty") << "" << false;
}

void TestCheckerRoutines::iban()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(CheckIBAN(text), valid);
}

// The main function creates no QApplication, which works only because none of these routines needs
// one.
QTEST_APPLESS_MAIN(TestCheckerRoutines)
#include "tst_checkers_routines.moc"
