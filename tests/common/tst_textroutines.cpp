/*
 * Unit tests for the shared text helpers: trimming and ASCII casing, 1-based substring cuts, digit
 * checks, rounding to a number of decimals, day/month/year dates with a configurable separator and
 * a sliding two-digit year window, comma-decimal number text, money-field normalisation and key
 * filters for money and digit fields. Most checks are Qt data-driven pairs, where a _data slot
 * builds rows and its twin fetches each row and compares. Date parsing reads "today" through
 * FixedClock and the separator through FormatSettings, which is global state, so cleanup puts the
 * separator back after every test function.
 */
#include "common/FormatSettings.h"
#include "common/TextRoutines.h"
#include "support/CoreFakes.h"

#include <QtTest>
#include <clocale>
#include <cmath>
#include <cstdlib>

namespace {
// Doubles compared by their shortest exact form, so a rounding that is off by
// one unit in the last place shows instead of being forgiven.
QString exact(double v) { return QString::number(v, 'g', 17); }

// Fixed "now" handed to FixedClock, so dates written without a year and two-digit years resolve
// against 2014.
const QDateTime kToday2014(QDate(2014, 6, 15), QTime(10, 0));
} // namespace

// Qt Test runs every private slot as a test function; each name ending in _data supplies the rows
// for the slot of the same name without the suffix.
class TestTextRoutines : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls cleanup after each test function; resetting to '/' keeps a separator changed
    // by fullStopSeparator or separatorFromLocale from leaking into the date tests that follow.
    void cleanup() { FormatSettings::setDateSeparator(QLatin1Char('/')); }

    void trimText_data();
    void trimText();
    void asciiCasing();

    void leftRightStr_data();
    void leftRightStr();
    void midStr_data();
    void midStr();

    void isStrANumber_data();
    void isStrANumber();

    void rounder_data();
    void rounder();

    void dateToText_data();
    void dateToText();
    void textToDate_data();
    void textToDate();
    void refusedDates_data();
    void refusedDates();
    void twoDigitYearWindow_data();
    void twoDigitYearWindow();
    void fullStopSeparator();
    void separatorFromLocale_data();
    void separatorFromLocale();

    void numberToText_data();
    void numberToText();
    void textToNumber_data();
    void textToNumber();
    void refusedNumbers_data();
    void refusedNumbers();

    void normaliseMoneyText_data();
    void normaliseMoneyText();

    void keyFilters_data();
    void keyFilters();
};

// The rows expect characters with codes up to 32 (blanks and control characters) to be cut from
// both ends only, while the no-break space and '!', code 33, survive.
void TestTextRoutines::trimText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("blanks") << "  a b  " << "a b";
    QTest::newRow("control characters") << "\t\r\n\x01x\x1f " << "x";
    QTest::newRow("only blanks") << " \t " << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("no-break space stays") << QStringLiteral("\u00a0x\u00a0") << QStringLiteral("\u00a0x\u00a0");
    QTest::newRow("code 33 stays") << "!x!" << "!x!";
}

void TestTextRoutines::trimText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(TrimText(text), expected);
}

// Only the ASCII letters change case: accented letters stay as they are, and the neighbours '{',
// '@' and '[' just outside the letter ranges are left alone.
void TestTextRoutines::asciiCasing()
{
    QCOMPARE(UpperAscii(QStringLiteral("pergamenodrilo è é ÿ z{")), QStringLiteral("PERGAMENODRILO è é ÿ Z{"));
    QCOMPARE(LowerAscii(QStringLiteral("ABC É À Z@[")), QStringLiteral("abc É À z@["));
}

// A count past the length returns the whole text, and zero returns an empty string, for both ends.
void TestTextRoutines::leftRightStr_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::newRow("n beyond the length") << "abc" << 5 << "abc" << "abc";
    QTest::newRow("n far beyond the length") << "abc" << 9 << "abc" << "abc";
    QTest::newRow("zero") << "abc" << 0 << "" << "";
    QTest::newRow("cut") << "abcdef" << 2 << "ab" << "ef";
    // 65535 is the largest quint16, the type the count is cast to below.
    QTest::newRow("largest count") << "abc" << 65535 << "abc" << "abc";
    QTest::newRow("empty") << "" << 3 << "" << "";
    QTest::newRow("amount tail") << "12,5" << 2 << "12" << ",5";
}

void TestTextRoutines::leftRightStr()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, left);
    QFETCH(QString, right);
    // The int column is cast to quint16, the count type both helpers take; every row stays within
    // 0..65535.
    QCOMPARE(LeftStr(text, quint16(n)), left);
    QCOMPARE(RightStr(text, quint16(n)), right);
}

// Start is 1-based: with "12345678901", start 8 and count 3 give characters 8, 9 and 10, "890".
void TestTextRoutines::midStr_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    QTest::newRow("office code") << "12345678901" << 8 << 3 << "890";
    QTest::newRow("start beyond the end") << "1234567" << 8 << 3 << "";
    QTest::newRow("start just past the end") << "abc" << 4 << 1 << "";
    // Start 0 behaves like start 1 rather than failing.
    QTest::newRow("start 0 counts as 1") << "abc" << 0 << 2 << "ab";
    QTest::newRow("start 1") << "abc" << 1 << 2 << "ab";
    QTest::newRow("last character") << "abc" << 3 << 1 << "c";
    QTest::newRow("count beyond the end") << "abcdef" << 3 << 65535 << "cdef";
    QTest::newRow("count 0") << "abc" << 2 << 0 << "";
}

void TestTextRoutines::midStr()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(QString, expected);
    QCOMPARE(MidStr(text, quint16(start), quint16(count)), expected);
}

void TestTextRoutines::isStrANumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    // The empty string counts as a number, so callers that need a digit must also check the
    // length.
    QTest::newRow("empty") << "" << true;
    QTest::newRow("all digits") << "0123456789" << true;
    QTest::newRow("letter") << "12a" << false;
    QTest::newRow("leading blank") << " 12" << false;
    QTest::newRow("comma") << "1,2" << false;
    QTest::newRow("sign") << "-1" << false;
    // Only the ASCII digits 0 to 9 pass; Arabic-Indic digits and the superscript two are refused
    // even though Unicode treats them as numeric.
    QTest::newRow("other script digits") << QStringLiteral("\u0661\u0662") << false;
    QTest::newRow("superscript two") << QStringLiteral("1\u00b2") << false;
}

void TestTextRoutines::isStrANumber()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(IsStrANumber(text), expected);
}

// Rows give a value, the number of decimals to keep and the exact double expected back.
void TestTextRoutines::rounder_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("digits");
    QTest::addColumn<double>("expected");
    QTest::newRow("12.34567") << 12.34567 << 4 << 12.3457;
    QTest::newRow("1.99999") << 1.99999 << 4 << 2.0;
    QTest::newRow("0.00001") << 0.00001 << 4 << 0.0;
    // Halves round away from zero, so 2.5 gives 3 and not the even 2; the negative rows below
    // mirror this, -2.5 giving -3.
    QTest::newRow("2.5 to units") << 2.5 << 0 << 3.0;
    QTest::newRow("0.5 to units") << 0.5 << 0 << 1.0;
    QTest::newRow("zero") << 0.0 << 4 << 0.0;
    QTest::newRow("already four decimals") << 12.345 << 4 << 12.345;
    // Negative decimal counts act like zero decimals: 12.7 rounds to 13.
    QTest::newRow("negative digits scale by 1") << 12.7 << -2 << 13.0;
    // The double nearest 1.00005 lies above the half: rounds up.
    QTest::newRow("1.00005") << 1.00005 << 4 << 1.0001;
    // These lie just below the half. A product rounded to double on the way
    // reaches the half and rounds up; the extended product does not.
    QTest::newRow("2.00005") << 2.00005 << 4 << 2.0;
    QTest::newRow("0.00035") << 0.00035 << 4 << 0.0003;
    QTest::newRow("0.00095") << 0.00095 << 4 << 0.0009;
    // The double just below the one nearest 0.00005 must round down to 0 at four decimals.
    QTest::newRow("just below 0.00005") << std::nextafter(0.00005, 0.0) << 4 << 0.0;
    QTest::newRow("just below a half") << 0.49999999999999994 << 0 << 0.0;
    // The nearest double to this literal rounds at the fourth decimal up to 10^12, carrying
    // through all twelve whole digits.
    QTest::newRow("large amount") << 999999999999.99995 << 4 << 1000000000000.0;
    QTest::newRow("negative like positive") << -12.34567 << 4 << -12.3457;
    QTest::newRow("negative half") << -2.5 << 0 << -3.0;
    QTest::newRow("negative just below a half") << -0.00035 << 4 << -0.0003;
}

void TestTextRoutines::rounder()
{
    QFETCH(double, x);
    QFETCH(int, digits);
    QFETCH(double, expected);
    // Both sides go through exact, so a result one unit in the last place away from the expected
    // double fails.
    QCOMPARE(exact(Rounder(x, digits)), exact(expected));
}

// Output pads day and month to two digits and the year to four, with the current separator; an
// invalid date gives an empty string.
void TestTextRoutines::dateToText_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");
    QTest::newRow("7 March 2014") << QDate(2014, 3, 7) << "07/03/2014";
    QTest::newRow("year 1") << QDate(1, 1, 1) << "01/01/0001";
    QTest::newRow("last day") << QDate(9999, 12, 31) << "31/12/9999";
    QTest::newRow("invalid") << QDate() << "";
}

void TestTextRoutines::dateToText()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    QCOMPARE(DateToText(date), expected);
    // Each valid date must also read back through TextToDate; the year is written in full, so no
    // clock is needed.
    if (date.isValid())
        QCOMPARE(TextToDate(expected).value_or(QDate()), date);
}

// Accepted inputs: blanks around parts, one trailing separator and a missing year, each paired
// with the date it must yield.
void TestTextRoutines::textToDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("leap day") << "29/02/2012" << QDate(2012, 2, 29);
    QTest::newRow("leap day 2000") << "29/02/2000" << QDate(2000, 2, 29);
    QTest::newRow("blanks around") << " 1/2/2014 " << QDate(2014, 2, 1);
    QTest::newRow("blanks between") << "01 / 02 / 2014" << QDate(2014, 2, 1);
    QTest::newRow("trailing separator") << "01/02/2014/" << QDate(2014, 2, 1);
    QTest::newRow("trailing separator and blanks") << "01/02/2014 / " << QDate(2014, 2, 1);
    // With no year the current year from the fixed clock is used: 1 February 2014.
    QTest::newRow("current year") << "1/2" << QDate(2014, 2, 1);
    QTest::newRow("current year, blanks") << " 28 / 12 " << QDate(2014, 12, 28);
    // Leading zeros do not count toward the digit limits: "02014" is still year 2014 and "00001"
    // is day 1.
    QTest::newRow("leading zeros") << "0001/0002/02014" << QDate(2014, 2, 1);
    QTest::newRow("leading zeros not counted") << "00001/2/2014" << QDate(2014, 2, 1);
    // A two-digit year goes through the window tested below; a three-digit one is taken as
    // written, so "014" is year 14, not 2014.
    QTest::newRow("two-digit year") << "07/03/14" << QDate(2014, 3, 7);
    QTest::newRow("three-digit year as written") << "1/2/014" << QDate(14, 2, 1);
    QTest::newRow("last day") << "31/12/9999" << QDate(9999, 12, 31);
    QTest::newRow("first day") << "1/1/0001" << QDate(1, 1, 1);
}

void TestTextRoutines::textToDate()
{
    // Pins the current date to 15 June 2014 for this row, so yearless and two-digit-year rows give
    // fixed results.
    FixedClock clock(kToday2014);
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    QCOMPARE(TextToDate(text).value_or(QDate()), expected);
    // IsDate must agree with TextToDate on every accepted text.
    QCOMPARE(IsDate(text), true);
}

// Every row here must give no date from TextToDate and false from IsDate.
void TestTextRoutines::refusedDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("31 April") << "31/04/2014";
    QTest::newRow("29 Feb, not leap") << "29/02/2013";
    // 1900 is divisible by 100 but not by 400, so it has no 29 February.
    QTest::newRow("29 Feb 1900") << "29/02/1900";
    QTest::newRow("dashes") << "01-02-2014";
    QTest::newRow("full stops") << "01.02.2014";
    QTest::newRow("with a time") << "01/02/2014 10:00";
    QTest::newRow("separator without year") << "1/2/";
    QTest::newRow("day 0") << "00/01/2014";
    QTest::newRow("month 13") << "01/13/2014";
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
    QTest::newRow("one number") << "12";
    QTest::newRow("five-digit year") << "01/02/20145";
    QTest::newRow("five-digit day") << "10000/02/2014";
    QTest::newRow("year 0") << "01/02/0000";
    QTest::newRow("three-digit year 0") << "01/02/000";
    QTest::newRow("two trailing separators") << "01/02/2014//";
    QTest::newRow("empty middle") << "1//2014";
    QTest::newRow("leading separator") << "/1/2/2014";
    // Only spaces count as blanks around a date; a tab makes the text invalid even though TrimText
    // would strip it.
    QTest::newRow("tab is not a blank") << "01/02/2014\t";
    QTest::newRow("trailing letter") << "1/2 x";
    QTest::newRow("sign") << "+1/2/2014";
}

void TestTextRoutines::refusedDates()
{
    FixedClock clock(kToday2014);
    QFETCH(QString, text);
    QCOMPARE(TextToDate(text).value_or(QDate()), QDate());
    QCOMPARE(IsDate(text), false);
}

// The window maps a one- or two-digit year into the 100 years from the current year minus 50 to
// plus 49. In 2014 that is 1964..2063, so 63 gives 2063 and 64 gives 1964; in 2051 it is
// 2001..2100, so 00 gives 2100; in 2099 it is 2049..2148, so 48 gives 2148.
void TestTextRoutines::twoDigitYearWindow_data()
{
    QTest::addColumn<int>("currentYear");
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("expected");
    QTest::newRow("14 in 2014") << 2014 << "14" << 2014;
    QTest::newRow("63 in 2014") << 2014 << "63" << 2063;
    QTest::newRow("64 in 2014") << 2014 << "64" << 1964;
    QTest::newRow("99 in 2014") << 2014 << "99" << 1999;
    QTest::newRow("00 in 2014") << 2014 << "00" << 2000;
    QTest::newRow("one digit 5 in 2014") << 2014 << "5" << 2005;
    QTest::newRow("00 in 2051") << 2051 << "00" << 2100;
    QTest::newRow("01 in 2051") << 2051 << "01" << 2001;
    QTest::newRow("48 in 2099") << 2099 << "48" << 2148;
    QTest::newRow("49 in 2099") << 2099 << "49" << 2049;
    QTest::newRow("50 in 2099") << 2099 << "50" << 2050;
}

void TestTextRoutines::twoDigitYearWindow()
{
    QFETCH(int, currentYear);
    QFETCH(QString, year);
    QFETCH(int, expected);
    // Each row needs its own current year, so the clock is built from the row's year rather than
    // kToday2014.
    FixedClock clock(QDateTime(QDate(currentYear, 6, 15), QTime(10, 0)));
    QCOMPARE(TextToDate(QStringLiteral("03/04/") + year).value_or(QDate()), QDate(expected, 4, 3));
}

void TestTextRoutines::fullStopSeparator()
{
    FixedClock clock(kToday2014);
    // Changes the global separator; cleanup restores '/' afterwards.
    FormatSettings::setDateSeparator(QLatin1Char('.'));
    QCOMPARE(DateToText(QDate(2014, 3, 7)), QStringLiteral("07.03.2014"));
    QCOMPARE(TextToDate(QStringLiteral("07.03.2014")).value_or(QDate()), QDate(2014, 3, 7));
    QCOMPARE(TextToDate(QStringLiteral(" 7 . 3 ")).value_or(QDate()), QDate(2014, 3, 7));
    // Once the separator is '.', a date written with '/' is no longer accepted.
    QCOMPARE(IsDate(QStringLiteral("01/02/2014")), false);
}

void TestTextRoutines::separatorFromLocale_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QChar>("expected");
    QTest::newRow("C") << QByteArray("C") << QChar(QLatin1Char('/'));
    QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8") << QChar(QLatin1Char('/'));
    QTest::newRow("Italian") << QByteArray("it_IT.UTF-8") << QChar(QLatin1Char('/'));
    QTest::newRow("German") << QByteArray("de_DE.UTF-8") << QChar(QLatin1Char('.'));
}

// Points LC_ALL at the row's locale, checks that the system can load it, then lets FormatSettings
// derive the separator from the system time format.
void TestTextRoutines::separatorFromLocale()
{
    QFETCH(QByteArray, locale);
    QFETCH(QChar, expected);
    const QByteArray saved = qgetenv("LC_ALL");
    qputenv("LC_ALL", locale);
    // Passing an empty name makes setlocale take the locale from the environment; it returns null
    // when that locale is not installed.
    const char *available = std::setlocale(LC_TIME, "");
    // The process locale is put back to "C" at once, so only the LC_ALL variable still carries the
    // tested locale.
    std::setlocale(LC_TIME, "C");
    if (!available) {
        qputenv("LC_ALL", saved);
        QSKIP("locale not installed on this machine");
    }
    // Seeding '#' shows whether initDateSeparatorFromSystem actually wrote a value, because no row
    // expects '#'.
    FormatSettings::setDateSeparator(QLatin1Char('#'));
    FormatSettings::initDateSeparatorFromSystem();
    // LC_ALL is restored before the compare, because a failing QCOMPARE returns from the slot and
    // would skip the restore.
    qputenv("LC_ALL", saved);
    QCOMPARE(FormatSettings::dateSeparator(), expected);
}

// Output uses a comma for decimals, no grouping and up to 15 significant digits; from 10^15 upward
// and below 0,0001 it switches to exponent form with a capital E.
void TestTextRoutines::numberToText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0.0 << "0";
    // Negative zero prints as "0", not "-0".
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("whole") << 12.0 << "12";
    QTest::newRow("hundred") << 100.0 << "100";
    QTest::newRow("one decimal") << 12.5 << "12,5";
    QTest::newRow("smallest amount") << 0.0001 << "0,0001";
    QTest::newRow("negative") << -12.5 << "-12,5";
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0,3";
    QTest::newRow("one third") << 1.0 / 3.0 << "0,333333333333333";
    QTest::newRow("two thirds rounds up") << 2.0 / 3.0 << "0,666666666666667";
    QTest::newRow("no grouping") << 1234567.125 << "1234567,125";
    QTest::newRow("15 digits") << 123456789012345.0 << "123456789012345";
    // 16 significant digits are cut to 15 with rounding: 1234567890123.4567 becomes
    // 1234567890123,46.
    QTest::newRow("16 digits rounded") << 1234567890123.4567 << "1234567890123,46";
    QTest::newRow("10^15") << 1e15 << "1E15";
    // Rounding to 15 digits reaches 10^15, so the exponent form is chosen after rounding.
    QTest::newRow("rounds up to 10^15") << 999999999999999.9 << "1E15";
    QTest::newRow("large") << 1.5e20 << "1,5E20";
    QTest::newRow("below 0,0001") << 0.00001 << "1E-5";
    QTest::newRow("tiny") << -1.5e-7 << "-1,5E-7";
    QTest::newRow("huge") << 1e100 << "1E100";
    QTest::newRow("infinite") << double(INFINITY) << "INF";
}

void TestTextRoutines::numberToText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(NumberToText(value), expected);
}

// Accepted forms: comma decimal, optional sign, blanks around, missing whole or fractional part,
// and an exponent with either case of E.
void TestTextRoutines::textToNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("whole") << "12" << 12.0;
    QTest::newRow("decimal") << "12,5" << 12.5;
    QTest::newRow("no whole part") << ",5" << 0.5;
    QTest::newRow("no fraction") << "5," << 5.0;
    QTest::newRow("separator alone") << "," << 0.0;
    QTest::newRow("blanks and sign") << "  -3,25  " << -3.25;
    QTest::newRow("plus") << "+7" << 7.0;
    QTest::newRow("leading zeros") << "007" << 7.0;
    QTest::newRow("exponent") << "1E3" << 1000.0;
    QTest::newRow("exponent lower case, signed") << "1,5e-2" << 0.015;
    QTest::newRow("exponent plus") << "2e+2" << 200.0;
    QTest::newRow("nearest double") << "0,1" << 0.1;
    QTest::newRow("many digits") << "123456789,123456789" << 123456789.123456789;
    // Digits past what a double holds still round to the nearest double, here exactly 0.3.
    QTest::newRow("long fraction") << "0,30000000000000000000000000000000001" << 0.3;
    // Values below the smallest denormal are accepted as zero, unlike overflow, which is refused.
    QTest::newRow("underflow is zero") << "1E-400" << 0.0;
    QTest::newRow("underflow past the denormals is zero") << "1E-330" << 0.0;
    QTest::newRow("largest double") << "1,7976931348623157E308" << 1.7976931348623157e308;
    QTest::newRow("largest negative double") << "-1,7976931348623157E308" << -1.7976931348623157e308;
    QTest::newRow("largest amount") << "999999999999" << 999999999999.0;
}

void TestTextRoutines::textToNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    const std::optional<double> value = TextToNumber(text);
    // The failure message names the text that was refused.
    QVERIFY2(value.has_value(), qPrintable(text));
    QCOMPARE(exact(*value), exact(expected));
}

// Every row must make TextToNumber return no value.
void TestTextRoutines::refusedNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("full stop") << "1.5";
    QTest::newRow("thousands full stop") << "1.000";
    QTest::newRow("grouped amount") << "1.000,50";
    QTest::newRow("two separators") << "1,2,3";
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
    QTest::newRow("sign alone") << "-";
    QTest::newRow("exponent without mantissa") << "E5";
    QTest::newRow("exponent without digits") << "1E";
    QTest::newRow("blank inside") << "1 2";
    QTest::newRow("letters") << "12a";
    QTest::newRow("tab is not a blank") << "\t1";
    // Overflow is refused: anything beyond the largest double, with or without an exponent, as the
    // 310 nines row shows.
    QTest::newRow("overflow") << "1E400";
    QTest::newRow("just past the largest double") << "1E309";
    QTest::newRow("negative past the largest double") << "-1,8E308";
    QTest::newRow("many digits past the largest double") << QString(310, QLatin1Char('9'));
    QTest::newRow("two signs") << "--1";
}

void TestTextRoutines::refusedNumbers()
{
    QFETCH(QString, text);
    const std::optional<double> value = TextToNumber(text);
    // Comparing against "refused" makes a wrongly accepted row print the value it parsed.
    QCOMPARE(value ? exact(*value) : QStringLiteral("refused"), QStringLiteral("refused"));
}

// The expected text has at least two and at most four decimals, rounding past the fourth; anything
// unparsable gives "0,00".
void TestTextRoutines::normaliseMoneyText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole") << "12" << "12,00";
    QTest::newRow("one decimal") << "12,5" << "12,50";
    QTest::newRow("three decimals kept") << "12,345" << "12,345";
    // Five decimals round at the fourth: 12,34567 becomes 12,3457.
    QTest::newRow("five decimals rounded") << "12,34567" << "12,3457";
    QTest::newRow("no whole part") << ",5" << "0,50";
    QTest::newRow("no fraction") << "5," << "5,00";
    QTest::newRow("separator alone") << "," << "0,00";
    QTest::newRow("leading zeros") << "007" << "7,00";
    QTest::newRow("rounds to whole") << "1,99999" << "2,00";
    QTest::newRow("rounds to zero") << "0,00001" << "0,00";
    QTest::newRow("already normal zero") << "0,00" << "0,00";
    QTest::newRow("already normal") << "12,50" << "12,50";
    QTest::newRow("empty") << "" << "0,00";
    QTest::newRow("blanks only") << "    " << "0,00";
    QTest::newRow("control characters only") << "\t\r\n" << "0,00";
    // Text that TextToNumber refuses normalises to "0,00" rather than being kept.
    QTest::newRow("two separators") << "1,2,3" << "0,00";
    QTest::newRow("full stop") << "1.000" << "0,00";
    QTest::newRow("letters") << "abc" << "0,00";
    QTest::newRow("longer than the field") << "999999999999" << "999999999999,00";
    QTest::newRow("blanks around") << " 3,5 " << "3,50";
    QTest::newRow("smallest amount") << "0,0001" << "0,0001";
    QTest::newRow("just below a half") << "2,00005" << "2,00";
    QTest::newRow("above a half") << "1,00005" << "1,0001";
    QTest::newRow("exponent") << "1E3" << "1000,00";
    // Unlike NumberToText, the money form never uses an exponent, so 1E15 is written out in full.
    QTest::newRow("10^15 without exponent") << "1E15" << "1000000000000000,00";
    // Only 15 significant digits survive: 1234567890123456789 becomes 1234567890123460000.
    QTest::newRow("beyond 15 digits") << "1234567890123456789" << "1234567890123460000,00";
    QTest::newRow("negative") << "-1,5" << "-1,50";
    // A negative value rounding to zero gives "0,00" without a minus sign.
    QTest::newRow("negative rounds to zero") << "-0,00001" << "0,00";
    QTest::newRow("overflow") << "1E999" << "0,00";
}

void TestTextRoutines::normaliseMoneyText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(NormaliseMoneyText(text), expected);
    // Leaving the field a second time changes nothing.
    QCOMPARE(NormaliseMoneyText(expected), expected);
}

// Each row gives a key code, the text the key would type, and whether the money filter and the
// digit filter should accept it.
void TestTextRoutines::keyFilters_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("money");
    QTest::addColumn<bool>("digit");
    // Backspace, Delete, Left and Right are accepted by both filters for editing.
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << "\b" << true << true;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << "\x7f" << true << true;
    QTest::newRow("Left") << int(Qt::Key_Left) << "" << true << true;
    QTest::newRow("Right") << int(Qt::Key_Right) << "" << true << true;
    QTest::newRow("0") << int(Qt::Key_0) << "0" << true << true;
    QTest::newRow("9") << int(Qt::Key_9) << "9" << true << true;
    QTest::newRow("keypad 5") << int(Qt::Key_5) << "5" << true << true;
    // The comma is the one key the money filter accepts and the digit filter refuses.
    QTest::newRow("comma") << int(Qt::Key_Comma) << "," << true << false;
    QTest::newRow("full stop") << int(Qt::Key_Period) << "." << false << false;
    QTest::newRow("minus") << int(Qt::Key_Minus) << "-" << false << false;
    QTest::newRow("Return") << int(Qt::Key_Return) << "\r" << false << false;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << "\r" << false << false;
    QTest::newRow("Space") << int(Qt::Key_Space) << " " << false << false;
    QTest::newRow("letter") << int(Qt::Key_A) << "a" << false << false;
    QTest::newRow("accented letter") << int(Qt::Key_Egrave) << QStringLiteral("\u00e8") << false << false;
    // Up, Down, Home and End are refused, unlike Left and Right.
    QTest::newRow("Up") << int(Qt::Key_Up) << "" << false << false;
    QTest::newRow("Down") << int(Qt::Key_Down) << "" << false << false;
    QTest::newRow("Home") << int(Qt::Key_Home) << "" << false << false;
    QTest::newRow("End") << int(Qt::Key_End) << "" << false << false;
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << "\x16" << false << false;
    // The text, not only the key code, is checked: Key_1 carrying "12" is refused.
    QTest::newRow("two characters") << int(Qt::Key_1) << "12" << false << false;
    // A non-ASCII digit is refused even though it is a digit in Unicode.
    QTest::newRow("other script digit") << int(Qt::Key_unknown) << QStringLiteral("\u0663") << false << false;
}

void TestTextRoutines::keyFilters()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(bool, money);
    QFETCH(bool, digit);
    QCOMPARE(MoneyKeyFilter(key, text), money);
    QCOMPARE(DigitKeyFilter(key, text), digit);
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestTextRoutines)
#include "tst_textroutines.moc"
