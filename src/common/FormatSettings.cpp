/*
 * Keeps the date separator in a file-local value that every caller reads, set once from the
 * locale's date format at start or directly by tests; the decimal separator is always a comma.
 */
#include "common/FormatSettings.h"

#include <clocale>
#include <langinfo.h>
#include <cctype>
#include <string>

namespace {
QChar separator = QLatin1Char('/');
} // namespace

QChar FormatSettings::decimalSeparator() { return QLatin1Char(','); }

QChar FormatSettings::dateSeparator() { return separator; }

void FormatSettings::initDateSeparatorFromSystem()
{
    // The first non-alphanumeric character of the locale's date format
    // ("%d/%m/%Y" under Italian, "%m/%d/%y" under C, "%d.%m.%Y" under German).
    const char *previous = std::setlocale(LC_TIME, nullptr);
    // Copied because the next setlocale call may overwrite the string it returned.
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_TIME, "");
    const char *format = nl_langinfo(D_FMT);
    QChar found = QLatin1Char('/');
    if (format) {
        for (const char *p = format; *p; ++p) {
            // A conversion and its letter are skipped, so "%d.%m.%Y" gives '.'.
            if (*p == '%') {
                if (*(p + 1))
                    ++p;
                continue;
            }
            const unsigned char c = static_cast<unsigned char>(*p);
            // Blanks and bytes beyond ASCII are passed over; a format with no other mark keeps the
            // default '/'.
            if (c < 0x80 && !std::isalnum(c) && c != ' ') {
                found = QLatin1Char(static_cast<char>(c));
                break;
            }
        }
    }
    std::setlocale(LC_TIME, saved.c_str());
    separator = found;
}

void FormatSettings::setDateSeparator(QChar d) { separator = d; }
