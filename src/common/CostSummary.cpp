#include "common/CostSummary.h"

#include "common/ProjectRecord.h"
#include "common/RecordFile.h"
#include "common/TextRoutines.h"

#include <QList>

namespace CostSummary {

namespace {

// The trimmed text filled with blanks or cut to exactly `width` characters.
QString column(const QString &text, int width)
{
    return LeftStr(TrimText(text) + QString(width, QLatin1Char(' ')), quint16(width));
}

} // namespace

bool HasScope(const QString &scopeKey) { return !TrimText(scopeKey).isEmpty(); }

bool ScopeMatches(const QString &scopeKey, const QString &scope)
{
    if (!HasScope(scopeKey))
        return true;
    return LowerAscii(scope).contains(LowerAscii(scopeKey));
}

QString CostLine(const QString &name, const QString &progress, const QString &startDate,
                 const QString &dueDate, const QString &manager, const QString &totalPaid)
{
    return column(name, 40) + QStringLiteral("  Stato: ") + column(progress, 25)
        + QStringLiteral("  Inizio: ") + column(startDate, 10) + QStringLiteral("  Scad. ")
        + column(dueDate, 10) + QStringLiteral("  ") + column(manager, 30)
        + QStringLiteral("  Tot. versato: ") + TrimText(totalPaid);
}

QString CostLine(const char *record)
{
    using R = ProjectRecord;
    return CostLine(R::get(record, R::Name), R::get(record, R::Progress), R::get(record, R::StartDate),
                    R::get(record, R::DueDate), R::get(record, R::Manager), R::get(record, R::TotalPaid));
}

Totals Scan(const QString &archivePath, const Parameters &parameters,
            const std::function<void(const QString &line)> &onLine)
{
    Totals totals;
    RecordFile archive(archivePath, ProjectRecord::Size);
    // Of each project only the bytes of the fields the list shows and sums.
    using R = ProjectRecord;
    const std::vector<RecordFile::ByteRange> ranges = ProjectFieldRanges(
        {R::Name, R::Scope, R::StartDate, R::DueDate, R::Progress, R::Manager, R::TotalPaid});
    archive.scanRanges(ranges, [&](const RecordFile::RangedRecord &ranged) {
        const char *record = ranged.data();
        if (!ScopeMatches(parameters.scopeKey, ProjectRecord::get(record, ProjectRecord::Scope)))
            return true;
        // A start date that is not a date lies in no interval; the projects
        // after it are still summed.
        const std::optional<QDate> start = TextToDate(ProjectRecord::get(record, ProjectRecord::StartDate));
        if (!start) {
            ++totals.unreadDates;
            return true;
        }
        if (*start < parameters.from || *start > parameters.to)
            return true;
        onLine(CostLine(record));
        ++totals.listed;
        // The line stays even when its amount cannot be read; the caller
        // says that the total leaves it out.
        if (const std::optional<double> paid = TextToNumber(ProjectRecord::get(record, ProjectRecord::TotalPaid)))
            totals.total += *paid;
        else
            ++totals.unreadAmounts;
        return true;
    });
    return totals;
}

QString TotalText(double total)
{
    // The running total is written in the general number format first and
    // that text is then normalised like a typed amount.
    return NormaliseMoneyText(NumberToText(total));
}

QList<PrintedText> LayOutPrintout(const QString &title, const QStringList &lines,
                                  const QStringList &closingLines, int lineHeight, int pageHeight)
{
    const int H = lineHeight;
    QList<PrintedText> out;
    int page = 0;
    int y = H;
    out.append({page, y, PrintFont::Title, title});
    y += 2 * H;
    for (const QString &line : lines) {
        if (y >= pageHeight - 3 * H) {
            ++page;
            y = 2 * H;
        }
        out.append({page, y, PrintFont::Line, line});
        y += H;
    }
    // Each closing line is drawn one line below y and y then moves on by two:
    // the last one ends 2H * count from here. Printed past the bottom edge it
    // would be lost, so then they go together to a page of their own.
    const int count = int(closingLines.size());
    if (count > 0 && y + 2 * H * count > pageHeight - 200) {
        ++page;
        y = 2 * H;
    }
    for (int i = 0; i < count; ++i) {
        const PrintFont font = i == count - 1 ? PrintFont::ClosingUnderlined : PrintFont::Closing;
        out.append({page, y + H, font, closingLines.at(i)});
        y += 2 * H;
    }
    return out;
}

} // namespace CostSummary
