#include "common/ProjectScans.h"

#include "common/CodePage.h"
#include "common/LineBuilder.h"
#include "common/RecordFile.h"
#include "common/TextRoutines.h"

namespace {

using P = ProjectRecord;

void buildProjectListLine(LineBuilder &b, const char *record)
{
    b.clear();
    b.appendTrimmed(P::bytes(record, P::Name), 40);
    b.append(u"  Cod. ");
    b.appendTrimmed(P::bytes(record, P::Code), 26);
    b.append(u"  Inizio: ");
    b.appendTrimmed(P::bytes(record, P::StartDate), 10);
    b.append(u"  Scad. ");
    b.appendTrimmed(P::bytes(record, P::DueDate), 10);
    b.append(u"  ");
    b.appendTrimmed(P::bytes(record, P::Manager));
    b.append(u"  Tel. ");
    b.appendTrimmed(P::bytes(record, P::ManagerContact));
}

// The fields of a project's list line: all within the first 642 bytes.
const QList<int> lineFields = {P::Name, P::Code, P::StartDate, P::DueDate, P::Manager, P::ManagerContact};

// The line built in `b` and copied out at its size: `b` keeps its buffer.
QString builtLine(LineBuilder &b, const char *record)
{
    buildProjectListLine(b, record);
    return b.line();
}

} // namespace

QString ProjectListLine(const char *record)
{
    LineBuilder b;
    return builtLine(b, record);
}

QStringList SearchProjectLines(const QString &archivePath, const FieldSearch &search)
{
    QStringList lines;
    LineBuilder built;
    RecordFile archive(archivePath, P::Size);
    archive.scanRanges(ProjectFieldRanges(lineFields + search.fields()), [&](const RecordFile::RangedRecord &r) {
        const char *record = r.data();
        if (search.matchesStored([record](int field) { return P::bytes(record, P::Field(field)); }))
            lines.append(builtLine(built, record));
        return true;
    });
    return lines;
}

std::optional<bool> OverdueRule(const char *record, const QDate &today)
{
    // Every record of the list comes through here: its due date is decoded
    // into a buffer kept from one record to the next.
    thread_local QString dueText;
    const QByteArrayView stored = P::bytes(record, P::DueDate);
    CodePage::decodeInto(stored.data(), int(stored.size()), dueText);
    const std::optional<QDate> due = TextToDate(dueText);
    if (!due)
        return std::nullopt;
    return today > *due && TrimText(P::finishedText(record)) == QLatin1String("No");
}

QStringList OverdueProjectLines(const QString &archivePath, const QDate &today)
{
    QStringList lines;
    LineBuilder built;
    RecordFile archive(archivePath, P::Size);
    archive.scanRanges(ProjectFieldRanges(lineFields + QList<int>{P::Finished}), [&](const RecordFile::RangedRecord &r) {
        // A due date that is not a date (only written from outside the
        // program) leaves that one project out, not the ones after it.
        if (OverdueRule(r.data(), today).value_or(false))
            lines.append(builtLine(built, r.data()));
        return true;
    });
    return lines;
}

void ForEachProjectWithLine(const QString &archivePath, const QString &line,
                            const std::function<void(qint64 number, const ProjectRecord &record)> &load)
{
    const QString key = TrimText(line);
    ProjectRecord buffer;
    LineBuilder rebuilt;
    rebuilt.lookFor(key);
    RecordFile archive(archivePath, P::Size);
    // Only the line's fields of every record; the whole of a matching one.
    archive.scanRanges(ProjectFieldRanges(lineFields), [&](const RecordFile::RangedRecord &r) {
        buildProjectListLine(rebuilt, r.data());
        if (rebuilt.isTarget()) {
            r.readWhole(buffer.data());
            load(r.number(), buffer);
        }
        return true;
    });
}
