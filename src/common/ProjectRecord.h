#pragma once
// One project of a yearly archive <yyyy>.prg: 62,681 bytes, 31 NUL-terminated
// text fields back to back.

#include "common/RecordFile.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <vector>

class ProjectRecord
{
public:
    enum Field {
        Name, Code, Scope, Summary, StartDate, DueDate, PlannedCost, Progress,
        Manager, ManagerContact, Goals, OpenIssues, Phases, Finished, TeamMembers,
        TeamSize, Materials, Techniques, DoneActivities, PendingActivities,
        PlannedCostItems, PaymentsMade, PaymentsDue, TotalPaid, Notes,
        Attachment1Path, Attachment2Path, Attachment3Path,
        Attachment1Description, Attachment2Description, Attachment3Description,
        FieldCount
    };
    struct Layout { int offset; int size; };

    static constexpr int Size = 62681;
    static const Layout &layout(Field f);

    ProjectRecord();
    char *data() { return m_bytes.data(); }
    const char *data() const { return m_bytes.data(); }

    // The text up to the first NUL (the whole field without one), decoded.
    QString get(Field f) const { return get(data(), f); }
    static QString get(const char *record, Field f);
    // The stored bytes of that text, undecoded.
    static QByteArrayView bytes(const char *record, Field f);
    // Encoded, cut at size-1 bytes, NUL, rest of the field zeroed.
    void set(Field f, const QString &text);

    // The finished flag: 53 EC 00 when ticked, 4E 6F 00 when not.
    void setFinished(bool finished);
    // "Sì" or "No" when the field holds one of the two flag byte sequences,
    // otherwise the decoded field.
    static QString finishedText(const char *record);
    QString finishedText() const { return finishedText(data()); }

private:
    std::vector<char> m_bytes;
};

// The byte ranges of these fields in a record, for a scan that reads only them.
std::vector<RecordFile::ByteRange> ProjectFieldRanges(const QList<int> &chosen);

// The path of the year archive: <program folder><yyyy>.prg
QString YearArchivePath(const QString &year);
