#pragma once
// The scans of the project lists over one year's archive: the search, the
// overdue list and the way back from a chosen line to its record. Each
// reads the archive once, in file order, and decodes only the fields it uses.

#include "common/FieldSearch.h"
#include "common/ProjectRecord.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The line that stands for a project in the search and overdue lists:
// name (40), "  Cod. ", code (26), "  Inizio: ", start date (10),
// "  Scad. ", due date (10), "  ", then the person in charge and
// "  Tel. " and the contact, both whole. Every piece trimmed; the fixed ones
// padded with blanks or cut.
QString ProjectListLine(const char *record);
inline QString ProjectListLine(const ProjectRecord &record) { return ProjectListLine(record.data()); }

// The lines of the projects that `search` (fields: ProjectRecord::Field)
// lets through, in file order. Throws ArchiveError when the archive cannot
// be opened or read; a missing archive is created empty.
QStringList SearchProjectLines(const QString &archivePath, const FieldSearch &search);

// A project is overdue when its due date, as stored, converts to a date
// before `today` and its finished flag, trimmed, reads "No". nullopt when
// the due date does not convert.
std::optional<bool> OverdueRule(const char *record, const QDate &today);

// The lines of the overdue projects, in file order. A record whose due date
// does not convert is passed over. Throws ArchiveError when the archive
// cannot be opened or read to its end; a missing archive is created empty.
QStringList OverdueProjectLines(const QString &archivePath, const QDate &today);

// Every project whose rebuilt line, trimmed, equals `line`, trimmed (case
// counts), handed to `load` in file order with its 1-based number, so the
// last one in the file is the one that stays. Throws ArchiveError; the
// records handed over before a failure stay handed over.
void ForEachProjectWithLine(const QString &archivePath, const QString &line,
                            const std::function<void(qint64 number, const ProjectRecord &record)> &load);
