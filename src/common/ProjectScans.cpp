#include "common/ProjectScans.h"

#include "common/RecordFile.h"
#include "common/TextRoutines.h"

#include <cstring>

namespace {

QString piece(const char *record, ProjectRecord::Field field, int width)
{
    return LeftStr(TrimText(ProjectRecord::get(record, field)) + QString(width, QLatin1Char(' ')), width);
}

} // namespace

QString ProjectListLine(const char *record)
{
    using P = ProjectRecord;
    return piece(record, P::Name, 40) + QStringLiteral("  Cod. ") + piece(record, P::Code, 26) +
           QStringLiteral("  Inizio: ") + piece(record, P::StartDate, 10) + QStringLiteral("  Scad. ") +
           piece(record, P::DueDate, 10) + QStringLiteral("  ") + TrimText(P::get(record, P::Manager)) +
           QStringLiteral("  Tel. ") + TrimText(P::get(record, P::ManagerContact));
}

QStringList SearchProjectLines(const QString &archivePath, const FieldSearch &search)
{
    QStringList lines;
    RecordFile archive(archivePath, ProjectRecord::Size);
    archive.scan([&](qint64, const char *record) {
        const auto fieldText = [record](int field) {
            return ProjectRecord::get(record, ProjectRecord::Field(field));
        };
        if (search.matches(fieldText))
            lines.append(ProjectListLine(record));
        return true;
    });
    return lines;
}

std::optional<bool> OverdueRule(const char *record, const QDate &today)
{
    const std::optional<QDate> due = TextToDate(ProjectRecord::get(record, ProjectRecord::DueDate));
    if (!due)
        return std::nullopt;
    return today > *due && TrimText(ProjectRecord::finishedText(record)) == QStringLiteral("No");
}

QStringList OverdueProjectLines(const QString &archivePath, const QDate &today)
{
    QStringList lines;
    try {
        RecordFile archive(archivePath, ProjectRecord::Size);
        archive.scan([&](qint64, const char *record) {
            // A due date that is not a date (only written from outside the
            // program) leaves that one project out, not the ones after it.
            if (OverdueRule(record, today).value_or(false))
                lines.append(ProjectListLine(record));
            return true;
        });
    } catch (...) {
        // The list shows what was read before the archive failed.
    }
    return lines;
}

void ForEachProjectWithLine(const QString &archivePath, const QString &line,
                            const std::function<void(qint64 number, const ProjectRecord &record)> &load)
{
    const QString key = TrimText(line);
    ProjectRecord buffer;
    RecordFile archive(archivePath, ProjectRecord::Size);
    archive.scan([&](qint64 n, const char *record) {
        if (TrimText(ProjectListLine(record)) == key) {
            std::memcpy(buffer.data(), record, ProjectRecord::Size);
            load(n, buffer);
        }
        return true;
    });
}
