#include "common/WorkerScans.h"

#include "common/RecordFile.h"
#include "common/TextRoutines.h"

#include <cstring>

namespace {

using W = WorkerRecord;

QString trimmed(const char *record, W::Field field) { return TrimText(W::get(record, field)); }

QString brought(const QString &text, int width) { return LeftStr(text + QString(width, QLatin1Char(' ')), width); }

QString piece(const char *record, W::Field field, int width) { return brought(trimmed(record, field), width); }

QString fullName(const char *record) { return trimmed(record, W::Surname) + QLatin1Char(' ') + trimmed(record, W::GivenName); }

// A whole number: leading blanks, an optional sign, decimal digits, nothing after.
std::optional<int> wholeNumber(const QString &text)
{
    int i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        if (value > 2147483648LL)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL)
        return std::nullopt;
    return int(value);
}

} // namespace

QString WorkerListLine(const char *record)
{
    return brought(fullName(record), 28) + QStringLiteral("  C.F. ") + piece(record, W::TaxCode, 16) +
           QStringLiteral("  Mans. ") + piece(record, W::Duty, 24) + QStringLiteral("  Tel. ") +
           piece(record, W::PreferredContact, 14) + QStringLiteral("  Note: ") + trimmed(record, W::Notes);
}

QString RenewalListLine(const char *record)
{
    return brought(fullName(record), 30) + QStringLiteral("  Tel. ") + piece(record, W::PreferredContact, 12) +
           QStringLiteral("  Scad. ") + piece(record, W::ContractEnd, 10) + QStringLiteral("  Tot. \u20AC ") +
           piece(record, W::TotalPay, 12) + QStringLiteral("  Rata: \u20AC ") + piece(record, W::InstalmentAmount, 12) +
           QStringLiteral("  Tipo: ") + trimmed(record, W::ContractType);
}

std::optional<bool> RenewalRule(const char *record, const QDate &today)
{
    const std::optional<QDate> end = TextToDate(W::get(record, W::ContractEnd));
    const std::optional<int> notice = wholeNumber(W::get(record, W::NoticeDays));
    if (!end || !notice)
        return std::nullopt;
    const QDate due = end->addDays(-qint64(*notice));
    if (!due.isValid())
        return std::nullopt;
    return due <= today;
}

QStringList SearchWorkerLines(const QString &archivePath, const FieldSearch &search)
{
    QStringList lines;
    RecordFile archive(archivePath, W::Size);
    archive.scan([&](qint64, const char *record) {
        const auto fieldText = [record](int field) { return W::get(record, W::Field(field)); };
        if (search.matches(fieldText))
            lines.append(WorkerListLine(record));
        return true;
    });
    return lines;
}

QStringList RenewalLines(const QString &archivePath, const QDate &today)
{
    QStringList lines;
    try {
        RecordFile archive(archivePath, W::Size);
        archive.scan([&](qint64, const char *record) {
            // An end or notice that does not convert (only written from
            // outside the program) leaves that one worker out, not the ones
            // after it.
            if (RenewalRule(record, today).value_or(false))
                lines.append(RenewalListLine(record));
            return true;
        });
    } catch (...) {
        // The list shows what was read before the archive failed.
    }
    return lines;
}

void ForEachWorkerWithLine(const QString &archivePath, const QString &line, QString (*lineOf)(const char *),
                           const std::function<void(qint64 number, const WorkerRecord &record)> &load)
{
    const QString key = TrimText(line);
    WorkerRecord buffer;
    RecordFile archive(archivePath, W::Size);
    archive.scan([&](qint64 n, const char *record) {
        if (TrimText(lineOf(record)) == key) {
            std::memcpy(buffer.data(), record, W::Size);
            load(n, buffer);
        }
        return true;
    });
}
