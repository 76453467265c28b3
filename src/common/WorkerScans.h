#pragma once
// The scans of the worker lists over Dipendenti.pro: the search, the
// contracts to renew and the way back from a chosen line to its worker.
// Each reads the archive once, in file order, and decodes only the fields it
// uses.

#include "common/FieldSearch.h"
#include "common/WorkerRecord.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The worker search's line: "surname given-name" (28), "  C.F. ", tax code
// (16), "  Mans. ", duty (24), "  Tel. ", preferred contact (14), "  Note: ",
// then the notes whole. Every piece trimmed; the fixed ones padded with
// blanks or cut.
QString WorkerListLine(const char *record);

// The renewal list's line: "surname given-name" (30), "  Tel. ", contact
// (12), "  Scad. ", contract end (10), "  Tot. € ", total pay (12),
// "  Rata: € ", instalment (12), "  Tipo: ", then the contract type whole.
QString RenewalListLine(const char *record);

// A contract is to renew once its notice period has begun: the contract
// end, as stored, minus the notice days is not later than `today` (an
// expired contract stays listed). nullopt when the end does not convert to a
// date or the notice days to a whole number.
std::optional<bool> RenewalRule(const char *record, const QDate &today);

// The lines of the workers that `search` (fields: WorkerRecord::Field) lets
// through, in file order. Throws ArchiveError; a missing archive is created
// empty.
QStringList SearchWorkerLines(const QString &archivePath, const FieldSearch &search);

// The lines of the contracts to renew, in file order. A record whose end or
// notice does not convert is passed over. Throws ArchiveError when the
// archive cannot be opened or read to its end; a missing archive is created
// empty.
QStringList RenewalLines(const QString &archivePath, const QDate &today);

// Every worker whose line built by `lineOf` (WorkerListLine or
// RenewalListLine), trimmed, equals `line`, trimmed (case counts), handed to
// `load` in file order with its 1-based number, so the last one in the file
// is the one that stays. Throws ArchiveError; the workers handed over before
// a failure stay handed over.
void ForEachWorkerWithLine(const QString &archivePath, const QString &line, QString (*lineOf)(const char *),
                           const std::function<void(qint64 number, const WorkerRecord &record)> &load);
