#include "common/RecordBrowser.h"

#include "common/RecordFile.h"
#include "common/TextRoutines.h"

#include <new>
#include <optional>

namespace RecordBrowser {

namespace {

// The number the label holds: nullopt for a new record (empty label), 0 for a
// label that holds no record number.
std::optional<qint64> labelNumber(const QString &trimmed)
{
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 n = trimmed.toLongLong(&ok);
    return ok && n >= 1 ? n : 0;
}

Decision failed(const QString &failure = ArchiveAccessMessage()) { return {Decision::Failed, 0, false, failure}; }

Decision read(qint64 n)
{
    // Before record 1 there is nothing to read: the label was damaged.
    if (n < 1)
        return failed();
    return {Decision::Read, n, false, {}};
}

Saved notSaved(const QString &failure = ArchiveAccessMessage()) { return {false, 0, {}, failure}; }

} // namespace

Decision decide(Step step, const QString &label, qint64 count, LabelRule rule)
{
    const QString trimmed = TrimText(label);
    const std::optional<qint64> n = labelNumber(trimmed);
    const bool damaged = n && *n == 0;
    switch (step) {
    case Step::First:
        return count == 0 ? Decision{Decision::EmptyArchive, 0, false, {}} : read(1);
    case Step::Last:
        return count == 0 ? Decision{Decision::EmptyArchive, 0, false, {}} : read(count);
    case Step::Back:
        // On the first record there is nothing before, and nothing to say,
        // even in an empty archive.
        if (trimmed == QLatin1String("1"))
            return {Decision::Stay, 0, false, {}};
        if (count == 0)
            return {Decision::EmptyArchive, 0, false, {}};
        return n ? read(*n - 1) : read(1);
    case Step::Next: {
        if (damaged && rule == LabelRule::Strict)
            return failed();
        // A new record counts as 0, so next shows record 1. Under the lenient
        // rule the label's value is taken as it reads, 0 when it is no number.
        const qint64 current = rule == LabelRule::Strict ? n.value_or(0) : trimmed.toLongLong();
        if (count == 0)
            return {Decision::EmptyArchive, 0, true, {}};
        if (current >= count)
            return {Decision::Stay, 0, false, {}};
        return read(current + 1);
    }
    }
    return {Decision::Stay, 0, false, {}};
}

Decision browse(const QString &path, int recordSize, Step step, const QString &label, LabelRule rule,
                char *buffer)
{
    Decision decision;
    try {
        RecordFile(path, recordSize).readChosen(
            [&](qint64 count) -> std::optional<qint64> {
                decision = decide(step, label, count, rule);
                if (decision.kind == Decision::Read)
                    return decision.number;
                return std::nullopt;
            },
            buffer);
    } catch (const ArchiveError &e) {
        return failed(ArchiveErrorMessage(e));
    } catch (const std::bad_alloc &) {
        return failed();
    }
    return decision;
}

Saved save(const QString &path, int recordSize, const QString &label, const std::function<const char *()> &fill)
{
    try {
        const RecordFile archive(path, recordSize);
        const QString trimmed = TrimText(label);
        if (trimmed.isEmpty()) {
            const char *record = fill();
            return {true, archive.append(record), QStringLiteral("La scheda corrente è stata inserita in archivio."), {}};
        }
        const qint64 n = labelNumber(trimmed).value_or(0);
        if (n < 1)
            return notSaved();
        archive.rewrite(n, fill());
        return {true, n, QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio."), {}};
    } catch (const ArchiveError &e) {
        return notSaved(ArchiveErrorMessage(e));
    } catch (const std::bad_alloc &) {
        return notSaved();
    }
}

QString labelText(qint64 n) { return QString::number(n); }

QString EmptyArchiveMessage() { return QStringLiteral("L'archivio non contiene nessuna scheda."); }

} // namespace RecordBrowser
