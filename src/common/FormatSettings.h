#pragma once
// The process-wide format settings every date and number conversion uses.

#include <QChar>
#include <QString>

class FormatSettings
{
public:
    // What a window's create handler sets: short date format "dd/mm/yyyy"
    // and "," as decimal separator. Idempotent.
    static void apply();

    static QString shortDateFormat();
    static QChar decimalSeparator();

    // The date separator D, read once from the system locale at start (the C
    // library's date format: "/" under Italian and C, "." under German).
    static QChar dateSeparator();
    // Reads D from the C library's LC_TIME date format of the user's locale.
    static void initDateSeparatorFromSystem();
    // For tests.
    static void setDateSeparator(QChar d);
};
