#pragma once
// The process-wide format settings every date and number conversion uses.

#include <QChar>
#include <QString>

class FormatSettings
{
public:
    // "," in every amount, stored or shown, whatever the locale; dates are
    // always day, month and year ("dd/mm/yyyy"), in that order.
    static QChar decimalSeparator();

    // The date separator D, read once from the system locale at start (the C
    // library's date format: "/" under Italian and C, "." under German).
    static QChar dateSeparator();
    // Reads D from the C library's LC_TIME date format of the user's locale.
    static void initDateSeparatorFromSystem();
    // For tests.
    static void setDateSeparator(QChar d);
};
