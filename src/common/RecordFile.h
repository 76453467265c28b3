#pragma once
// The one frame of every archive operation: open the file for reading and
// writing (create it empty when it is missing; a file that exists is never
// truncated), do one operation, close on every way out. Each operation holds an advisory lock on the file for its
// length (shared for reads, exclusive for writes), so workstations sharing
// the program folder never tear or lose a record; a long scan gives its
// shared lock back between two blocks of records every few milliseconds, so
// that a save waiting for the file gets in. A lock that cannot be had
// within a few seconds fails like any other I/O error. Writes reach the disk
// (synced) before they return; a failed sync fails the write, an error
// reported by the close after a good sync does not. A new archive's folder
// is synced once the file is made, and again before its first record is
// reported saved; behind a link to another folder, that folder is the one
// synced. A link planted in the program folder by someone else, a pipe, or a
// file with a second name, is refused as a file that is not an archive (see
// FolderLinks), and the error says which.

#include "common/FolderLinks.h"

#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

class ArchiveError : public std::runtime_error
{
public:
    explicit ArchiveError(const std::string &what, FolderLinks::Refusal refused = FolderLinks::Refusal::None)
        : std::runtime_error(what), m_refused(refused)
    {
    }
    // What refused the archive, where nothing failed but the file under its
    // name is none to use; None for an archive that could not be opened,
    // created, locked, read, written or synced.
    FolderLinks::Refusal refused() const { return m_refused; }

private:
    FolderLinks::Refusal m_refused;
};

class RecordFile
{
public:
    RecordFile(const QString &path, int recordSize);

    const QString &path() const { return m_path; }
    int recordSize() const { return m_recordSize; }

    // Whole records in the file; a trailing partial record is not counted.
    qint64 count() const;
    // Record n (1-based) into buffer (recordSize bytes). Throws past the end.
    void read(qint64 n, char *buffer) const;
    // Counts and reads in one operation, as browsing does: `choose` gets the
    // number of whole records and names the record to read (nullopt: none).
    // It runs under the lock, so it must not wait for the user. Returns the
    // number read, or nullopt. Throws when the chosen record is not there.
    std::optional<qint64> readChosen(const std::function<std::optional<qint64>(qint64 count)> &choose,
                                     char *buffer) const;
    // Record n (1-based, 1..count) overwritten in place.
    void rewrite(qint64 n, const char *buffer) const;
    // Written after the last whole record (over a partial tail); returns its
    // number. One that fails leaves the file cut back to its whole records.
    qint64 append(const char *buffer) const;
    // Every record in order, read many records per call into one reused
    // block, under the shared lock (let go between blocks now and then);
    // the visitor returns false to stop. A trailing partial record is not
    // visited. The number of records visited is taken when the scan begins.
    void scan(const std::function<bool(qint64 n, const char *record)> &visit) const;

    // A piece of every record: `size` bytes from `offset` within the record.
    struct ByteRange
    {
        int offset;
        int size;
    };
    // One record as a ranged scan hands it over.
    class RangedRecord
    {
    public:
        qint64 number() const { return m_number; }
        // recordSize bytes laid out as the record; only the scanned ranges hold
        // this record's bytes, every other byte is zero.
        const char *data() const { return m_data; }
        // The whole record into `buffer` (recordSize bytes), read under the
        // lock the ranges were read under, so that it is the record they came from.
        virtual void readWhole(char *buffer) const = 0;

    protected:
        RangedRecord() = default;
        ~RangedRecord() = default;
        qint64 m_number = 0;
        const char *m_data = nullptr;
    };
    // Every record in order, but of each only the given byte ranges are read
    // (ranges less than 4 KiB apart in one positioned read, the bytes between
    // them not handed over), into one reused buffer, under the shared lock
    // (let go between blocks of records now and then). For scans that look
    // at a few fields of large records. A trailing partial record is not
    // visited; the visitor returns false to stop.
    void scanRanges(const std::vector<ByteRange> &ranges,
                    const std::function<bool(const RangedRecord &record)> &visit) const;

    // How long an operation waits for the lock before it fails (a document
    // written in place waits as long for its own).
    static void setLockTimeoutMs(int ms);
    static int lockTimeoutMs();

private:
    QString m_path;
    int m_recordSize;
};

// "Attenzione: il sistema non permette di accedere all'archivio." LF CR LF CR
// "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma."
QString ArchiveAccessMessage();

// What the user is told of a caught ArchiveError: why the archive was
// refused, or for any other failure ArchiveAccessMessage().
QString ArchiveErrorMessage(const ArchiveError &error);
