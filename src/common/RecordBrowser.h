#pragma once
// The editors' record navigation and save, without widgets. The record number
// label (lblPosizione) says which stored record is on screen: empty for a new
// record, else its number from 1. First, back, next and last choose the record
// to show from that label and the number of records, counted and read in one
// locked operation; save rewrites the record the label names or appends a new
// one. The editors own their controls and message boxes; the rules live here.

#include <QString>
#include <functional>

namespace RecordBrowser {

enum class Step { First, Back, Next, Last };

// How an editor reads a label that holds no record number (only something
// other than the editor itself could put one there). The worker editor takes
// it for an archive fault; the project editor counts it as 0 when moving on,
// so next shows record 1.
enum class LabelRule { Strict, NotANumberIsZero };

// What a step leads to, before any file is touched.
struct Decision
{
    enum Kind { Read, Stay, EmptyArchive, Failed };
    Kind kind = Stay;
    qint64 number = 0;        // the record to read (Read)
    bool clearLabel = false;  // next on an empty archive: the editor turns to a new record
    QString failure;          // what the editor says (Failed)
};
Decision decide(Step step, const QString &label, qint64 count, LabelRule rule);

// One browsing step over the archive: counts its records and reads the one the
// step leads to into `buffer`, under one lock. Read means it was read; Failed
// covers every fault of the archive or the label.
Decision browse(const QString &path, int recordSize, Step step, const QString &label, LabelRule rule,
                char *buffer);

struct Saved
{
    bool ok = false;
    qint64 number = 0;  // the record written, for the label
    QString notice;     // what the information box says
    QString failure;    // what the editor says where it is not ok
};
// Rewrites the record the label names, or appends when the label is empty.
// `fill` puts the controls into the record buffer and gives it; it runs once
// the label has been read as a record number. A label that names no record,
// or any fault of the archive, gives ok == false and nothing written.
Saved save(const QString &path, int recordSize, const QString &label, const std::function<const char *()> &fill);

// What the label shows for record n.
QString labelText(qint64 n);

// The information box of a step over an empty archive.
QString EmptyArchiveMessage();

} // namespace RecordBrowser
