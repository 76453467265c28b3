#include "common/TextRoutines.h"

#include "common/Clock.h"
#include "common/ExtendedRounding.h"
#include "common/FormatSettings.h"

#include <QByteArray>
#include <QtCore/qnamespace.h>
#include <charconv>
#include <cmath>

namespace {

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// ---------------------------------------------------------------- dates

// Reads a date text the way users have always typed them: blanks anywhere
// between the parts, one to four digits per number, the year optional.
class DateScanner
{
public:
    DateScanner(QStringView text, QChar separator) : s(text), sep(separator) {}

    void skipBlanks()
    {
        while (pos < s.size() && s.at(pos) == QLatin1Char(' '))
            ++pos;
    }

    bool scanSeparator()
    {
        skipBlanks();
        if (pos < s.size() && s.at(pos) == sep) {
            ++pos;
            return true;
        }
        return false;
    }

    // Digits are taken while the value read so far is below 1000, so a number
    // never exceeds 9999 and "20145" leaves its "5" unread.
    bool scanNumber(int &value, int &chars)
    {
        skipBlanks();
        int i = pos;
        int n = 0;
        while (i < s.size() && isAsciiDigit(s.at(i)) && n < 1000) {
            n = n * 10 + (s.at(i).unicode() - '0');
            ++i;
        }
        if (i == pos)
            return false;
        chars = i - pos;
        value = n;
        pos = i;
        return true;
    }

    bool atEnd() const { return pos >= s.size(); }

private:
    QStringView s;
    QChar sep;
    int pos = 0;
};

// A year of one or two characters falls into the hundred years that begin
// fifty years before the current one.
int windowedYear(int year)
{
    const int base = Clock::today().year() - 50;
    year += base / 100 * 100;
    if (year < base)
        year += 100;
    return year;
}

// ---------------------------------------------------------------- numbers

const int kSignificantDigits = 15;

struct Decimal
{
    bool negative = false;
    QByteArray digits;  // significant digits without trailing zeros; "0" for zero
    int exponent = 0;   // value = d.ddd × 10^exponent
};

// The value rounded to 15 significant digits. std::to_chars rounds correctly
// and, unlike printf, never follows the numeric locale the application object
// takes from the environment (under Italian printf writes "1,25e+01").
Decimal toDecimal(double value)
{
    char buffer[64];
    const std::to_chars_result written = std::to_chars(
        buffer, buffer + sizeof buffer, value, std::chars_format::scientific, kSignificantDigits - 1);
    // buffer: [-]d.dddddddddddddde[+-]xx
    Decimal d;
    const char *p = buffer;
    const char *const end = written.ptr;
    if (p < end && *p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p < end && *p != 'e'; ++p) {
        if (*p != '.')
            d.digits.append(*p);
    }
    if (p < end && *p == 'e') {
        ++p;
        if (p < end && *p == '+')
            ++p;
        std::from_chars(p, end, d.exponent);
    }
    while (d.digits.size() > 1 && d.digits.endsWith('0'))
        d.digits.chop(1);
    if (d.digits == "0") {
        d.negative = false;
        d.exponent = 0;
    }
    return d;
}

QString fixedForm(const Decimal &d)
{
    QString out;
    if (d.negative)
        out += QLatin1Char('-');
    const int count = d.digits.size();
    const QChar comma = FormatSettings::decimalSeparator();
    if (d.exponent < 0) {
        out += QLatin1Char('0');
        out += comma;
        out += QString(-d.exponent - 1, QLatin1Char('0'));
        out += QString::fromLatin1(d.digits);
    } else if (d.exponent + 1 >= count) {
        out += QString::fromLatin1(d.digits);
        out += QString(d.exponent + 1 - count, QLatin1Char('0'));
    } else {
        out += QString::fromLatin1(d.digits.left(d.exponent + 1));
        out += comma;
        out += QString::fromLatin1(d.digits.mid(d.exponent + 1));
    }
    return out;
}

// "1E15", "1,5E-7": the exponent without "+" and without leading zeros.
QString scientificForm(const Decimal &d)
{
    QString out;
    if (d.negative)
        out += QLatin1Char('-');
    out += QLatin1Char(d.digits.at(0));
    if (d.digits.size() > 1) {
        out += FormatSettings::decimalSeparator();
        out += QString::fromLatin1(d.digits.mid(1));
    }
    out += QLatin1Char('E');
    out += QString::number(d.exponent);
    return out;
}

bool nonFinite(double value, QString &out)
{
    if (std::isnan(value)) {
        out = QStringLiteral("NAN");
        return true;
    }
    if (std::isinf(value)) {
        out = value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
        return true;
    }
    return false;
}

} // namespace

QString TrimText(const QString &s)
{
    int begin = 0;
    int end = s.size();
    while (begin < end && s.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && s.at(end - 1).unicode() <= 32)
        --end;
    return s.mid(begin, end - begin);
}

QString UpperAscii(const QString &s)
{
    QString out = s;
    for (QChar &c : out) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    }
    return out;
}

QString LowerAscii(const QString &s)
{
    QString out = s;
    for (QChar &c : out) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    return out;
}

QString LeftStr(const QString &text, quint16 n) { return text.left(n); }

QString RightStr(const QString &text, quint16 n)
{
    const int count = qMin<int>(n, text.size());
    return text.right(count);
}

QString MidStr(const QString &text, quint16 start, quint16 count)
{
    const int from = (start == 0 ? 1 : start) - 1;
    if (from >= text.size())
        return QString();
    return text.mid(from, count);
}

double Rounder(double x, int digits)
{
    // Negative amounts are rounded like their positive counterparts (half
    // away from zero); truncating x*F+0.5 toward zero would round every
    // negative value toward zero instead.
    if (x < 0)
        return -Rounder(-x, digits);
    // Kept in extended precision throughout, so that a product lying just
    // below a half is not pushed up to it by an intermediate double rounding.
    return extended::roundScaled(x, extended::decimalScale(digits));
}

bool IsStrANumber(const QString &text)
{
    for (QChar c : text) {
        if (!isAsciiDigit(c))
            return false;
    }
    return true;
}

QString DateToText(const QDate &date)
{
    if (!date.isValid())
        return QString();
    const QChar d = FormatSettings::dateSeparator();
    return QStringLiteral("%1%2%3%4%5")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(d)
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(d)
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

std::optional<QDate> TextToDate(QStringView text)
{
    DateScanner scan(text, FormatSettings::dateSeparator());
    int first = 0, second = 0, third = 0;
    int chars = 0;
    if (!scan.scanNumber(first, chars) || !scan.scanSeparator() || !scan.scanNumber(second, chars))
        return std::nullopt;

    int day = first;
    int month = second;
    int year = 0;
    if (scan.scanSeparator()) {
        if (!scan.scanNumber(third, chars))
            return std::nullopt;
        year = chars <= 2 ? windowedYear(third) : third;
        scan.scanSeparator();
    } else {
        year = Clock::today().year();
    }
    scan.skipBlanks();
    if (!scan.atEnd())
        return std::nullopt;

    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

bool IsDate(const QString &text) { return TextToDate(text).has_value(); }

QString NumberToText(double value)
{
    QString out;
    if (nonFinite(value, out))
        return out;
    const Decimal d = toDecimal(value);
    // Fixed form while the whole part fits the 15 digits and the value is
    // not below 0,0001; the exponent form otherwise.
    if (d.exponent >= kSignificantDigits || d.exponent < -4)
        return scientificForm(d);
    return fixedForm(d);
}

std::optional<double> TextToNumber(const QString &text)
{
    const int size = text.size();
    int i = 0;
    auto skipBlanks = [&] {
        while (i < size && text.at(i) == QLatin1Char(' '))
            ++i;
    };

    skipBlanks();
    bool negative = false;
    if (i < size && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }

    // Mantissa digits without the separator; `pointAt` digits stand before it.
    QByteArray mantissa;
    int pointAt = -1;
    while (i < size && isAsciiDigit(text.at(i)))
        mantissa.append(char(text.at(i++).unicode()));
    if (i < size && text.at(i) == FormatSettings::decimalSeparator()) {
        pointAt = mantissa.size();
        ++i;
        while (i < size && isAsciiDigit(text.at(i)))
            mantissa.append(char(text.at(i++).unicode()));
    }
    if (mantissa.isEmpty() && pointAt < 0)
        return std::nullopt;
    if (pointAt < 0)
        pointAt = mantissa.size();

    // The exponent saturates: anything that large overflows or underflows anyway.
    long exponent = 0;
    if (i < size && (text.at(i) == QLatin1Char('E') || text.at(i) == QLatin1Char('e'))) {
        ++i;
        bool expNegative = false;
        if (i < size && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
            expNegative = text.at(i) == QLatin1Char('-');
            ++i;
        }
        const int expStart = i;
        while (i < size && isAsciiDigit(text.at(i))) {
            if (exponent < 100000)
                exponent = exponent * 10 + (text.at(i).unicode() - '0');
            ++i;
        }
        if (i == expStart)
            return std::nullopt;
        if (expNegative)
            exponent = -exponent;
    }
    skipBlanks();
    if (i != size)
        return std::nullopt;

    // Normalise to 0.ddd × 10^e with a leading non-zero digit.
    int lead = 0;
    while (lead < mantissa.size() && mantissa.at(lead) == '0')
        ++lead;
    if (lead == mantissa.size())
        return negative ? -0.0 : 0.0;
    const QByteArray significant = mantissa.mid(lead);
    const long e = exponent + (pointAt - lead);
    if (e > 400)
        return std::nullopt;
    if (e < -400)
        return negative ? -0.0 : 0.0;

    const QByteArray plain = QByteArray("0.") + significant + 'e' + QByteArray::number(qint64(e));
    bool ok = false;
    double value = plain.toDouble(&ok);
    // Qt answers an overflow with 0 and its failure flag: only a result too
    // small for a double (a positive e cannot be one) may read as zero.
    if (!std::isfinite(value) || (!ok && (value != 0.0 || e > 0)))
        return std::nullopt;
    return negative ? -value : value;
}

QString NormaliseMoneyText(const QString &text)
{
    const QString zero = QStringLiteral("0,00");
    if (TrimText(text).isEmpty())
        return zero;
    const std::optional<double> value = TextToNumber(text);
    if (!value)
        return zero;
    const double rounded = Rounder(*value, 4);
    QString out;
    if (nonFinite(rounded, out))
        return zero;
    // An amount is never written with an exponent: above the 15 digits it
    // keeps its 15 significant digits and is padded with zeros.
    const Decimal d = toDecimal(rounded);
    out = fixedForm(d);
    const QChar comma = FormatSettings::decimalSeparator();
    if (!out.contains(comma))
        out += comma + QStringLiteral("00");
    else if (RightStr(out, 2).startsWith(comma))
        out += QLatin1Char('0');
    return out;
}

namespace {
bool editingKey(int qtKey)
{
    return qtKey == Qt::Key_Backspace || qtKey == Qt::Key_Delete || qtKey == Qt::Key_Left
        || qtKey == Qt::Key_Right;
}
} // namespace

bool MoneyKeyFilter(int qtKey, const QString &text)
{
    if (editingKey(qtKey))
        return true;
    return text.size() == 1
        && (isAsciiDigit(text.at(0)) || text.at(0) == FormatSettings::decimalSeparator());
}

bool DigitKeyFilter(int qtKey, const QString &text)
{
    if (editingKey(qtKey))
        return true;
    return text.size() == 1 && isAsciiDigit(text.at(0));
}
