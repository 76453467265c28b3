#pragma once
// Small text and number routines shared by both archives' windows.
// Texts are QStrings (16-bit characters); positions are 1-based like the
// program's list-line rules.

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

// Trimming removes every leading and trailing character with a code of 32 or less.
QString TrimText(const QString &s);
// Casing touches only the ASCII letters; accented letters stay as they are.
QString UpperAscii(const QString &s);
QString LowerAscii(const QString &s);

QString LeftStr(const QString &text, quint16 n);
QString RightStr(const QString &text, quint16 n);
QString MidStr(const QString &text, quint16 start, quint16 count);

// Rounds half up at the last kept decimal, computed in extended precision:
// trunc(x * 10^digits + 0.5) / 10^digits.
double Rounder(double x, int digits);

// True when every character is "0".."9"; true for the empty text.
bool IsStrANumber(const QString &text);

// Date text <-> date under the process-wide settings (day, month, year with
// the date separator D; see FormatSettings).
QString DateToText(const QDate &date);
std::optional<QDate> TextToDate(QStringView text);
bool IsDate(const QString &text);

// Number text <-> double: general format, 15 significant digits, "," as the
// decimal separator, no grouping.
QString NumberToText(double value);
std::optional<double> TextToNumber(const QString &text);

// The stored form of a typed amount: "0,00" when empty or unconvertible,
// otherwise rounded to four decimals and shown with at least two.
QString NormaliseMoneyText(const QString &text);

// Key filters of amount and digit-only fields. `qtKey` is the Qt::Key code,
// `text` the character the key produces (empty for none). True when the key
// may reach the field; false when it must be swallowed.
bool MoneyKeyFilter(int qtKey, const QString &text);
bool DigitKeyFilter(int qtKey, const QString &text);
