// The project lists over a year of 5,000 projects (313 MB), each beside its
// floor in the same run: the search with two filters, the overdue list, the
// cost summary and the double-click lookup of the last project, with the
// bytes each reads. These scans read only the fields they use, so their floor
// reads just those bytes: of every record the spans of those fields, one read
// call per span, the fields joined into one span where fewer than 4 KiB lie
// between them. The search is also run over whole records read in blocks,
// the way every scan read before the scans learnt to read only the fields
// they use, beside a plain sequential read of the file. Run with a quarter of
// the year as well, to show that memory stays flat as the archive grows.

#include "BenchArchives.h"

#include "common/CostSummary.h"
#include "common/FieldSearch.h"
#include "common/ProjectScans.h"
#include "common/RecordFile.h"

#include <QDate>

namespace {

constexpr int Projects = 5000;

struct Year
{
    QTemporaryDir dir;
    QString full, quarter;
    QString lastLine;

    Year()
    {
        full = bench::writeArchive(dir, QStringLiteral("2024.prg"), Projects, ProjectRecord::Size, bench::makeProject);
        quarter = dir.filePath(QStringLiteral("Quarto.prg"));
        QFile in(full), out(quarter);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot copy the benchmark archive");
        out.write(in.read(qint64(Projects / 4) * ProjectRecord::Size));
        ProjectRecord last;
        RecordFile(full, ProjectRecord::Size).read(Projects, last.data());
        lastLine = ProjectListLine(last);
    }
    const QString &path(const benchmark::State &state) const { return state.range(0) == Projects ? full : quarter; }
};

Year &year()
{
    static Year y;
    return y;
}

// The floor of a scan of these fields: their spans read from every record.
auto spansOf(const QString &path, const QList<int> &fields)
{
    std::vector<bench::Span> pieces;
    for (int f : fields) {
        const ProjectRecord::Layout &l = ProjectRecord::layout(ProjectRecord::Field(f));
        pieces.push_back({l.offset, l.size});
    }
    return [path, spans = bench::neededSpans(pieces)] { bench::spanRead(path, ProjectRecord::Size, spans); };
}

using P = ProjectRecord;
// The fields of a project's list line.
const QList<int> lineFields = {P::Name, P::Code, P::StartDate, P::DueDate, P::Manager, P::ManagerContact};

FieldSearch twoFilters()
{
    FieldSearch search;
    search.add(ProjectRecord::Name, QStringLiteral("ristruttur"));
    search.add(ProjectRecord::Manager, QStringLiteral("rossi"));
    return search;
}

void PlainRead(benchmark::State &state)
{
    const QString &path = year().path(state);
    for (auto _ : state)
        bench::plainRead(path);
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}

void ProjectSearchTwoFilters(benchmark::State &state)
{
    const QString &path = year().path(state);
    const FieldSearch search = twoFilters();
    qsizetype listed = 0;
    bench::besideFloor(
        state, path,
        [&] {
            QStringList lines = SearchProjectLines(path, search);
            listed = lines.size();
            return lines;
        },
        spansOf(path, lineFields + search.fields()));
    state.counters["listed"] = double(listed);
}

// The same search over whole records, read many per call.
void ProjectSearchTwoFiltersWholeRecords(benchmark::State &state)
{
    const QString &path = year().path(state);
    const FieldSearch search = twoFilters();
    qsizetype listed = 0;
    bench::besideFloor(state, path, [&] {
        QStringList lines;
        RecordFile(path, ProjectRecord::Size).scan([&](qint64, const char *record) {
            if (search.matches([record](int f) { return ProjectRecord::get(record, ProjectRecord::Field(f)); }))
                lines << ProjectListLine(record);
            return true;
        });
        listed = lines.size();
        return lines;
    });
    state.counters["listed"] = double(listed);
}

// The search as it was first written: one read call per record, every
// filter field decoded and lower-cased, every line built anew.
void ProjectSearchTwoFiltersAsBefore(benchmark::State &state)
{
    const QString &path = year().path(state);
    const FieldSearch search = twoFilters();
    qsizetype listed = 0;
    bench::besideFloor(state, path, [&] {
        QStringList lines;
        bench::scanOneReadPerRecord(path, ProjectRecord::Size, [&](qint64, const char *record) {
            if (search.matches([record](int f) { return ProjectRecord::get(record, ProjectRecord::Field(f)); }))
                lines << ProjectListLine(record);
        });
        listed = lines.size();
        return lines;
    });
    state.counters["listed"] = double(listed);
}

void OverdueList(benchmark::State &state)
{
    const QString &path = year().path(state);
    const QDate today(2025, 6, 15);
    qsizetype listed = 0;
    bench::besideFloor(
        state, path,
        [&] {
            QStringList lines = OverdueProjectLines(path, today);
            listed = lines.size();
            return lines;
        },
        spansOf(path, lineFields + QList<int>{P::Finished}));
    state.counters["listed"] = double(listed);
}

void CostSummaryList(benchmark::State &state)
{
    const QString &path = year().path(state);
    const CostSummary::Parameters parameters{QStringLiteral("edil"), QDate(2024, 3, 1), QDate(2024, 10, 31)};
    int listed = 0;
    bench::besideFloor(
        state, path,
        [&] {
            listed = CostSummary::Scan(path, parameters, [](const QString &line) { benchmark::DoNotOptimize(line); })
                         .listed;
        },
        spansOf(path, {P::Name, P::Scope, P::StartDate, P::DueDate, P::Progress, P::Manager, P::TotalPaid}));
    state.counters["listed"] = double(listed);
}

void LookupOfTheLastProject(benchmark::State &state)
{
    const QString &path = year().path(state);
    qint64 found = 0;
    bench::besideFloor(
        state, path,
        [&] { ForEachProjectWithLine(path, year().lastLine, [&](qint64 n, const ProjectRecord &) { found = n; }); },
        spansOf(path, lineFields));
    if (state.range(0) == Projects && found != Projects)
        state.SkipWithError("the last project was not found");
}

void sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(Projects / 4)->Arg(Projects)->Unit(benchmark::kMillisecond);
}

BENCHMARK(PlainRead)->Apply(sizes);
BENCHMARK(ProjectSearchTwoFiltersAsBefore)->Apply(sizes)->UseManualTime()->Iterations(15);
BENCHMARK(ProjectSearchTwoFiltersWholeRecords)->Apply(sizes)->UseManualTime()->Iterations(15);
BENCHMARK(ProjectSearchTwoFilters)->Apply(sizes)->UseManualTime()->Iterations(15);
BENCHMARK(OverdueList)->Apply(sizes)->UseManualTime()->Iterations(15);
BENCHMARK(CostSummaryList)->Apply(sizes)->UseManualTime()->Iterations(15);
BENCHMARK(LookupOfTheLastProject)->Apply(sizes)->UseManualTime()->Iterations(15);

} // namespace

BENCHMARK_MAIN();
