#pragma once
// The stored form of a project, written out here on its own so that tests
// check the archive's bytes against the layout rather than against the code
// that writes them.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <utility>

namespace projectbytes {

constexpr int RecordSize = 62681;

struct Span
{
    int offset;
    int size;
};

// Fields numbered 1 to 31 in record order.
enum Field {
    Name = 1, Code, Scope, Summary, StartDate, DueDate, PlannedCost, Progress, Manager,
    ManagerContact, Goals, OpenIssues, Phases, Finished, TeamMembers, TeamSize, Materials,
    Techniques, DoneActivities, PendingActivities, PlannedCostItems, PaymentsMade, PaymentsDue,
    TotalPaid, Notes, Attachment1Path, Attachment2Path, Attachment3Path, Attachment1Description,
    Attachment2Description, Attachment3Description
};

inline Span span(int field)
{
    static const Span layout[32] = {
        {0, 0},         {0, 121},       {121, 31},      {152, 51},     {203, 251},     {454, 11},
        {465, 11},      {476, 13},      {489, 51},      {540, 51},     {591, 51},      {642, 251},
        {893, 251},     {1144, 5001},   {6145, 3},      {6148, 5001},  {11149, 5},     {11154, 5001},
        {16155, 5001},  {21156, 10001}, {31157, 10001}, {41158, 5001}, {46159, 5001},  {51160, 5001},
        {56161, 13},    {56174, 5001},  {61175, 251},   {61426, 251},  {61677, 251},   {61928, 251},
        {62179, 251},   {62430, 251},
    };
    return layout[field];
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Every byte of field `field` of record `record` (1-based).
inline QByteArray raw(const QByteArray &file, int record, int field)
{
    const Span s = span(field);
    return file.mid(qsizetype(record - 1) * RecordSize + s.offset, s.size);
}

// The stored value: the bytes before the field's first NUL.
inline QByteArray value(const QByteArray &file, int record, int field)
{
    const QByteArray bytes = raw(file, record, field);
    const int nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.left(nul);
}

// True when the value ends with a NUL inside its field.
inline bool terminated(const QByteArray &file, int record, int field)
{
    return raw(file, record, field).contains('\0');
}

// One record whose fields hold the given bytes (NUL-terminated), zeros elsewhere.
inline QByteArray record(const QList<std::pair<int, QByteArray>> &values)
{
    QByteArray bytes(RecordSize, '\0');
    for (const auto &[field, data] : values)
        bytes.replace(span(field).offset, data.size(), data);
    return bytes;
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace projectbytes
