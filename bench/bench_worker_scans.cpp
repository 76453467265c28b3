// The worker lists over a registry of 50,000 workers (202 MB), each beside a
// plain sequential read of the same file in the same run: the search with
// two filters, the contracts-to-renew list and the double-click lookup of the
// last worker. Run with a quarter of the registry as well, to show that
// memory stays flat as the registry grows.

#include "BenchArchives.h"

#include "common/FieldSearch.h"
#include "common/RecordFile.h"
#include "common/WorkerScans.h"

#include <QDate>

namespace {

constexpr int Workers = 50000;

struct Registry
{
    QTemporaryDir dir;
    QString full, quarter;
    QString lastLine;

    Registry()
    {
        full = bench::writeArchive(dir, QStringLiteral("Dipendenti.pro"), Workers, WorkerRecord::Size, bench::makeWorker);
        quarter = dir.filePath(QStringLiteral("Quarto.pro"));
        QFile in(full), out(quarter);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot copy the benchmark registry");
        out.write(in.read(qint64(Workers / 4) * WorkerRecord::Size));
        WorkerRecord last;
        RecordFile(full, WorkerRecord::Size).read(Workers, last.data());
        lastLine = WorkerListLine(last.data());
    }
    const QString &path(const benchmark::State &state) const { return state.range(0) == Workers ? full : quarter; }
};

Registry &registry()
{
    static Registry r;
    return r;
}

void PlainRead(benchmark::State &state)
{
    const QString &path = registry().path(state);
    for (auto _ : state)
        bench::plainRead(path);
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}

// Surname and duty, as an office looks for its instructors named Rossi.
FieldSearch twoFilters()
{
    FieldSearch search;
    search.add(WorkerRecord::Surname, QStringLiteral("ross"));
    search.add(WorkerRecord::Duty, QStringLiteral("istrut"));
    return search;
}

void WorkerSearchTwoFilters(benchmark::State &state)
{
    const QString &path = registry().path(state);
    const FieldSearch search = twoFilters();
    qsizetype listed = 0;
    bench::besideFloor(state, path, [&] {
        QStringList lines = SearchWorkerLines(path, search);
        listed = lines.size();
        return lines;
    });
    state.counters["listed"] = double(listed);
}

// The search as it was first written: one read call per record, every
// filter field decoded and lower-cased, every line built anew.
void WorkerSearchTwoFiltersAsBefore(benchmark::State &state)
{
    const QString &path = registry().path(state);
    const FieldSearch search = twoFilters();
    qsizetype listed = 0;
    bench::besideFloor(state, path, [&] {
        QStringList lines;
        bench::scanOneReadPerRecord(path, WorkerRecord::Size, [&](qint64, const char *record) {
            if (search.matches([record](int f) { return WorkerRecord::get(record, WorkerRecord::Field(f)); }))
                lines << WorkerListLine(record);
        });
        listed = lines.size();
        return lines;
    });
    state.counters["listed"] = double(listed);
}

// Contract ends run from 2025 to 2028, notices up to 89 days: at the end of
// October 2025 about a quarter of the workers are due, in 2029 all of them.
// A day when none is due shows what the rule costs without the lines.
QDate renewalDay(int duePercent)
{
    switch (duePercent) {
    case 0: return QDate(2020, 1, 1);
    case 25: return QDate(2025, 10, 31);
    default: return QDate(2029, 1, 1);
    }
}

void RenewalList(benchmark::State &state)
{
    const QString &path = registry().path(state);
    const QDate today = renewalDay(int(state.range(1)));
    qsizetype listed = 0;
    bench::besideFloor(state, path, [&] {
        QStringList lines = RenewalLines(path, today);
        listed = lines.size();
        return lines;
    });
    state.counters["listed"] = double(listed);
}

void LookupOfTheLastWorker(benchmark::State &state)
{
    const QString &path = registry().path(state);
    qint64 found = 0;
    bench::besideFloor(state, path, [&] {
        ForEachWorkerWithLine(path, registry().lastLine, WorkerListLine,
                              [&](qint64 n, const WorkerRecord &) { found = n; });
    });
    if (found != state.range(0) && state.range(0) == Workers)
        state.SkipWithError("the last worker was not found");
}

void sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(Workers / 4)->Arg(Workers)->Unit(benchmark::kMillisecond);
}

BENCHMARK(PlainRead)->Apply(sizes);
BENCHMARK(WorkerSearchTwoFiltersAsBefore)->Apply(sizes)->UseManualTime()->Iterations(15);
BENCHMARK(WorkerSearchTwoFilters)->Apply(sizes)->UseManualTime()->Iterations(15);
BENCHMARK(RenewalList)
    ->ArgNames({"workers", "due_pct"})
    ->Args({Workers / 4, 25})
    ->Args({Workers, 25})
    ->Args({Workers, 100})
    ->Args({Workers, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(15);
BENCHMARK(LookupOfTheLastWorker)->Apply(sizes)->UseManualTime()->Iterations(15);

} // namespace

BENCHMARK_MAIN();
