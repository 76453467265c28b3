#pragma once
// The archive reads behind the two export grids: one row of cell texts per
// record, column 0 holding the row number from 1. A read gives every row or
// none: it throws ArchiveError when the archive cannot be opened, locked or
// read to its end, and std::bad_alloc when memory cannot hold the rows, which
// it decides before it reads from the number of records and the memory the
// machine has left (see MemoryRoom), and checks again as the rows come.

#include <QStringList>
#include <QVector>

struct ExportRows
{
    // One for each record, in file order.
    QVector<QStringList> rows;
};

// The project export's 16 columns: N., then name, code, scope, summary, start
// and due date, planned cost, progress, person in charge, contact, goals,
// open issues, team size, total paid and the finished flag, each trimmed.
ExportRows ReadProjectExportRows(const QString &archivePath);

// The worker export's 26 columns: N., "surname given-name", then tax code
// to notes as the export lists them, each trimmed.
ExportRows ReadWorkerExportRows(const QString &archivePath);

// The heap bytes a row holds (its list and its texts), as the reads count
// them against the memory left: what the allocator hands out for them.
qint64 ExportRowBytes(const QStringList &row);
