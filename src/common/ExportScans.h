#pragma once
// The archive reads behind the two export grids: one row of cell texts per
// record, column 0 holding the row number from 1. They never throw: a read
// that fails keeps the rows read before it, and the grid shows them.

#include <QStringList>
#include <QVector>

struct ExportRows
{
    // Records the archive held when the read began; rows past those read stay
    // empty. When memory cannot hold the rows of all of them (a file of any
    // size can be put in the folder), the rows read.
    qint64 recordCount = 0;
    QVector<QStringList> rows;
};

// The project export's 16 columns: N., then name, code, scope, summary, start
// and due date, planned cost, progress, person in charge, contact, goals,
// open issues, team size, total paid and the finished flag, each trimmed.
ExportRows ReadProjectExportRows(const QString &archivePath);

// The worker export's 26 columns: N., "surname given-name", then tax code
// to notes as the export lists them, each trimmed.
ExportRows ReadWorkerExportRows(const QString &archivePath);
