#include "common/ProjectRecord.h"

#include "common/CodePage.h"
#include "common/ProgramFolder.h"

#include <cstring>

namespace {

using Layout = ProjectRecord::Layout;

// Offset and size of every field, in file order.
constexpr Layout fields[ProjectRecord::FieldCount] = {
    {0, 121},      // Name
    {121, 31},     // Code
    {152, 51},     // Scope
    {203, 251},    // Summary
    {454, 11},     // StartDate
    {465, 11},     // DueDate
    {476, 13},     // PlannedCost
    {489, 51},     // Progress
    {540, 51},     // Manager
    {591, 51},     // ManagerContact
    {642, 251},    // Goals
    {893, 251},    // OpenIssues
    {1144, 5001},  // Phases
    {6145, 3},     // Finished
    {6148, 5001},  // TeamMembers
    {11149, 5},    // TeamSize
    {11154, 5001}, // Materials
    {16155, 5001}, // Techniques
    {21156, 10001},// DoneActivities
    {31157, 10001},// PendingActivities
    {41158, 5001}, // PlannedCostItems
    {46159, 5001}, // PaymentsMade
    {51160, 5001}, // PaymentsDue
    {56161, 13},   // TotalPaid
    {56174, 5001}, // Notes
    {61175, 251},  // Attachment1Path
    {61426, 251},  // Attachment2Path
    {61677, 251},  // Attachment3Path
    {61928, 251},  // Attachment1Description
    {62179, 251},  // Attachment2Description
    {62430, 251},  // Attachment3Description
};

constexpr bool fieldsBackToBack()
{
    for (int i = 1; i < ProjectRecord::FieldCount; ++i)
        if (fields[i].offset != fields[i - 1].offset + fields[i - 1].size)
            return false;
    return fields[0].offset == 0;
}
static_assert(fieldsBackToBack(), "project fields must follow each other without gaps");
static_assert(fields[ProjectRecord::FieldCount - 1].offset + fields[ProjectRecord::FieldCount - 1].size
                  == ProjectRecord::Size,
              "the last project field must end at the record size");

// The finished flag is stored as these bytes whatever the code page, so that
// a flag written under one locale reads back the same under any other.
constexpr char finishedYes[3] = {'\x53', '\xEC', '\x00'};
constexpr char finishedNo[3] = {'\x4E', '\x6F', '\x00'};

} // namespace

const ProjectRecord::Layout &ProjectRecord::layout(Field f) { return fields[f]; }

ProjectRecord::ProjectRecord() : m_bytes(Size, '\0') {}

QByteArrayView ProjectRecord::bytes(const char *record, Field f)
{
    const Layout &l = fields[f];
    const char *start = record + l.offset;
    const void *nul = std::memchr(start, '\0', static_cast<size_t>(l.size));
    return QByteArrayView(start, nul ? static_cast<const char *>(nul) - start : l.size);
}

QString ProjectRecord::get(const char *record, Field f)
{
    const QByteArrayView text = bytes(record, f);
    return CodePage::decode(text.data(), static_cast<int>(text.size()));
}

void ProjectRecord::set(Field f, const QString &text)
{
    const Layout &l = fields[f];
    const QByteArray bytes = CodePage::encode(text, l.size - 1);
    char *start = data() + l.offset;
    std::memcpy(start, bytes.constData(), static_cast<size_t>(bytes.size()));
    // The NUL and everything after it: no stale bytes of an earlier record stay behind.
    std::memset(start + bytes.size(), 0, static_cast<size_t>(l.size - bytes.size()));
}

void ProjectRecord::setFinished(bool finished)
{
    std::memcpy(data() + fields[Finished].offset, finished ? finishedYes : finishedNo, sizeof finishedYes);
}

QString ProjectRecord::finishedText(const char *record)
{
    const char *flag = record + fields[Finished].offset;
    if (std::memcmp(flag, finishedYes, sizeof finishedYes) == 0)
        return QStringLiteral("S\u00EC");
    if (std::memcmp(flag, finishedNo, sizeof finishedNo) == 0)
        return QStringLiteral("No");
    return get(record, Finished);
}

std::vector<RecordFile::ByteRange> ProjectFieldRanges(const QList<int> &chosen)
{
    std::vector<RecordFile::ByteRange> ranges;
    ranges.reserve(size_t(chosen.size()));
    for (int f : chosen)
        ranges.push_back({fields[f].offset, fields[f].size});
    return ranges;
}

QString YearArchivePath(const QString &year) { return ProgramFolder::file(year + QStringLiteral(".prg")); }
