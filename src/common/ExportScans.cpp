#include "common/ExportScans.h"

#include "common/ProjectRecord.h"
#include "common/RecordFile.h"
#include "common/TextRoutines.h"
#include "common/WorkerRecord.h"

#include <exception>
#include <functional>
#include <limits>
#include <new>
#include <sys/mman.h>
#include <vector>

namespace {

// Memory kept back while the rows are read, and given back once they are:
// the grid needs some of its own to show them (a few bytes for each row,
// and its window). Rows read until memory ran out would leave it none.
// Mapped, never touched: it costs the machine nothing, and no compiler
// leaves out a mapping as it may an allocation that is never used.
class MemoryKeptBack
{
public:
    explicit MemoryKeptBack(qint64 rows)
        : m_bytes(size_t(FixedBytes + BytesPerRow * rows)),
          m_block(::mmap(nullptr, m_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))
    {
        if (m_block == MAP_FAILED)
            throw std::bad_alloc();
    }
    ~MemoryKeptBack() { ::munmap(m_block, m_bytes); }
    MemoryKeptBack(const MemoryKeptBack &) = delete;
    MemoryKeptBack &operator=(const MemoryKeptBack &) = delete;

private:
    static constexpr qint64 FixedBytes = 32 * 1024 * 1024;
    static constexpr qint64 BytesPerRow = 16;
    size_t m_bytes;
    void *m_block;
};

// Opening creates a missing archive empty, as every archive operation does.
// With `ranges`, only those pieces of each record are read.
ExportRows readRows(const QString &path, int recordSize, const std::vector<RecordFile::ByteRange> &ranges,
                    const std::function<QStringList(const char *record)> &cells)
{
    ExportRows result;
    auto add = [&](qint64 n, const char *record) {
        QStringList row = cells(record);
        row.prepend(QString::number(n));
        result.rows.append(row);
        return true;
    };
    try {
        const RecordFile archive(path, recordSize);
        result.recordCount = archive.count();
        if (result.recordCount == 0)
            return result;
        // A grid numbers its rows with an int; a file can be made of any
        // size, and read as records it would hold more rows than memory.
        if (result.recordCount > std::numeric_limits<int>::max())
            throw std::bad_alloc();
        // A reservation that cannot be made is given up without a word.
        result.rows.reserve(result.recordCount);
        if (result.rows.capacity() < result.recordCount)
            throw std::bad_alloc();
        const MemoryKeptBack room(result.recordCount);
        if (ranges.empty())
            archive.scan(add);
        else
            archive.scanRanges(ranges, [&](const RecordFile::RangedRecord &r) { return add(r.number(), r.data()); });
    } catch (const std::bad_alloc &) {
        // Rows that cannot be held are a failure to read them, and stay out
        // of the grid, not even as empty rows: the grid keeps what was read.
        result.recordCount = result.rows.size();
    } catch (const std::exception &) {
        // The grid keeps what was read; the export window reports nothing.
    }
    return result;
}

} // namespace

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
    return readRows(archivePath, R::Size, ProjectFieldRanges(used), [](const char *record) {
        QStringList cells;
        cells.reserve(16);
        for (const R::Field f : fields)
            cells.append(TrimText(R::get(record, f)));
        cells.append(TrimText(R::finishedText(record)));
        return cells;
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
    return readRows(archivePath, W::Size, {}, [](const char *record) {
        QStringList cells;
        cells.reserve(26);
        // The grid keeps the blank between the two even when one is empty;
        // the export trims the joined text.
        cells.append(TrimText(W::get(record, W::Surname)) + QLatin1Char(' ')
                     + TrimText(W::get(record, W::GivenName)));
        for (const W::Field f : fields)
            cells.append(TrimText(W::get(record, f)));
        return cells;
    });
}
