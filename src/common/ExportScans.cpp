#include "common/ExportScans.h"

#include "common/MemoryRoom.h"
#include "common/ProjectRecord.h"
#include "common/RecordFile.h"
#include "common/TextRoutines.h"
#include "common/WorkerRecord.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <new>
#include <vector>

namespace {

// What the heap hands out for `bytes`: a block with a word of its own size,
// rounded up to 16 bytes, 32 at least (the allocator of the C library on
// 64-bit systems; others differ little).
constexpr qint64 heapBlock(qint64 bytes) { return std::max<qint64>(32, (bytes + 8 + 15) / 16 * 16); }

// The heap bytes of a list of `capacity` texts, without the texts.
constexpr qint64 listBlock(qint64 capacity)
{
    return heapBlock(qint64(sizeof(QArrayData)) + qint64(sizeof(QString)) * capacity);
}

// The heap bytes of a text: none for one without a block of its own.
qint64 textBlock(const QString &text)
{
    return text.data_ptr().isMutable() ? heapBlock(qint64(sizeof(QArrayData)) + 2 * (text.capacity() + 1)) : 0;
}

// The memory the rows of a grid may take: what the machine has left, less
// what the window needs to show them (its grid, a message). The rows are
// counted as they come (ExportRowBytes), at what the heap gives them.
class RowRoom
{
public:
    // Throws std::bad_alloc when even rows of nothing but their number, one
    // for each of `rows` records, would not fit: an archive of any size, even
    // one made of holes, is told at once, without a byte of it read.
    RowRoom(qint64 rows, int columns)
    {
        const qint64 room = MemoryRoom();
        m_left = room < 0 ? std::numeric_limits<qint64>::max() : room - WindowBytes;
        // A grid numbers its rows with an int.
        if (rows > std::numeric_limits<int>::max())
            throw std::bad_alloc();
        const qint64 leastRow = qint64(sizeof(QStringList)) + listBlock(columns) + heapBlock(sizeof(QArrayData) + 4);
        if (m_left / leastRow < rows)
            throw std::bad_alloc();
        spend(rows * qint64(sizeof(QStringList)));
    }

    // A row read; throws std::bad_alloc once the rows so far take more than
    // there is room for. Its place in the grid's list is taken already.
    void take(const QStringList &row) { spend(ExportRowBytes(row)); }

private:
    void spend(qint64 bytes)
    {
        m_left -= bytes;
        if (m_left < 0)
            throw std::bad_alloc();
    }

    static constexpr qint64 WindowBytes = 32 * 1024 * 1024;
    qint64 m_left;
};

// Opening creates a missing archive empty, as every archive operation does.
// With `ranges`, only those pieces of each record are read. `cells` appends
// a record's cells after the row number.
ExportRows readRows(const QString &path, int recordSize, int columns, const std::vector<RecordFile::ByteRange> &ranges,
                    const std::function<void(QStringList &row, const char *record)> &cells)
{
    ExportRows result;
    const RecordFile archive(path, recordSize);
    const qint64 count = archive.count();
    if (count == 0)
        return result;
    RowRoom room(count, columns);
    result.rows.reserve(count);
    const auto add = [&](qint64 n, const char *record) {
        QStringList row;
        row.reserve(columns);
        row.append(QString::number(n));
        cells(row, record);
        room.take(row);
        result.rows.append(std::move(row));
        return true;
    };
    if (ranges.empty())
        archive.scan(add);
    else
        archive.scanRanges(ranges, [&](const RecordFile::RangedRecord &r) { return add(r.number(), r.data()); });
    return result;
}

} // namespace

qint64 ExportRowBytes(const QStringList &row)
{
    qint64 bytes = listBlock(row.capacity());
    for (const QString &cell : row)
        bytes += textBlock(cell);
    return bytes;
}

ExportRows ReadProjectExportRows(const QString &archivePath)
{
    using R = ProjectRecord;
    static const R::Field fields[] = {
        R::Name, R::Code, R::Scope, R::Summary, R::StartDate, R::DueDate, R::PlannedCost,
        R::Progress, R::Manager, R::ManagerContact, R::Goals, R::OpenIssues, R::TeamSize,
        R::TotalPaid,
    };
    // A project is 62 KB, of which the grid shows about 1.2 KB.
    QList<int> used(std::begin(fields), std::end(fields));
    used.append(R::Finished);
    return readRows(archivePath, R::Size, 16, ProjectFieldRanges(used), [](QStringList &row, const char *record) {
        for (const R::Field f : fields)
            row.append(TrimText(R::get(record, f)));
        row.append(TrimText(R::finishedText(record)));
    });
}

ExportRows ReadWorkerExportRows(const QString &archivePath)
{
    using W = WorkerRecord;
    static const W::Field fields[] = {
        W::TaxCode, W::BirthDate, W::BirthTown, W::VatNumber, W::Address, W::HomeTown,
        W::PreferredContact, W::PhoneHome, W::PhoneMobile, W::Email, W::Category,
        W::MainQualification, W::Availability, W::Iban, W::AccountHolder, W::PaymentMethod,
        W::Equipment, W::DocumentType, W::DocumentNumber, W::DocumentIssuer,
        W::DocumentIssueDate, W::DocumentExpiry, W::Duty, W::Notes,
    };
    return readRows(archivePath, W::Size, 26, {}, [](QStringList &row, const char *record) {
        // The grid keeps the blank between the two even when one is empty;
        // the export trims the joined text.
        row.append(TrimText(W::get(record, W::Surname)) + QLatin1Char(' ') + TrimText(W::get(record, W::GivenName)));
        for (const W::Field f : fields)
            row.append(TrimText(W::get(record, f)));
    });
}
