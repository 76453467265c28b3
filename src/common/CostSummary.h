#pragma once
// The cost summary over one year archive: which projects lie in an interval
// of days (optionally within a scope), the line each one shows, and the sum
// of what has been paid for them. No widgets: the result window shows what
// this finds.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace CostSummary {

// What the user asked for. `scopeKey` is the scope exactly as typed: a key of
// blanks only means every scope, any other key must occur as typed (trailing
// blanks included) anywhere in the project's scope, ASCII letters folded.
struct Parameters
{
    QString scopeKey;
    QDate from;
    QDate to;
};

struct Totals
{
    double total = 0;       // sum of the amounts that could be read, in file order
    int listed = 0;         // lines handed out
    int unreadAmounts = 0;  // listed projects whose amount paid is not a number
    int unreadDates = 0;    // projects in scope left out because their start date is not a date
};

// True when the scope filter is in use at all.
bool HasScope(const QString &scopeKey);
bool ScopeMatches(const QString &scopeKey, const QString &scope);

// The fixed-width line of one project: name 40, progress 25, start and due
// date 10 each, person in charge 30, then the amount paid as stored.
QString CostLine(const QString &name, const QString &progress, const QString &startDate,
                 const QString &dueDate, const QString &manager, const QString &totalPaid);
QString CostLine(const char *projectRecord);

// Reads the archive at `archivePath` once, in file order (a missing archive is
// created empty), and hands every project that passes the scope and interval
// tests (both ends included) to `onLine`. Throws ArchiveError when the file
// cannot be opened or read; lines handed out before stay handed out.
Totals Scan(const QString &archivePath, const Parameters &parameters,
            const std::function<void(const QString &line)> &onLine);

// The total as the window shows it: rounded to four decimals, two to four
// decimals shown ("0,30", "1234,50", "2,2345").
QString TotalText(double total);

// ---- the printout ------------------------------------------------------------

// The fonts of the printout, all Courier New: the title 14 bold underlined,
// the list lines 10 (smaller where the longest line would not fit the page's
// width), the total and the interval 12 bold, the time of printing 12 bold
// underlined.
enum class PrintFont { Title, Line, Closing, ClosingUnderlined };

struct PrintedText
{
    int page;  // 0 for the first page
    int y;     // top of the text, in printer dots
    PrintFont font;
    QString text;
};

// Where every text of one copy goes. `lineHeight` (H) is the advance of every
// line; a list line that would start at `pageHeight` - 3H or lower starts a
// new page at 2H instead, without title. The three closing lines follow the
// last list line; only when they would run past the printable bottom
// (`pageHeight` - 200) do they start a new page of their own.
QList<PrintedText> LayOutPrintout(const QString &title, const QStringList &lines,
                                  const QStringList &closingLines, int lineHeight, int pageHeight);

} // namespace CostSummary
