// The two spreadsheet exports over the benchmark archives (5,000 projects,
// 50,000 workers): the archive read into grid rows, then the rows written as
// the export document piece by piece, beside the floor of writing the same
// bytes in one go. The export of 5,000 projects should take under a second.

#include "BenchArchives.h"

#include "common/ExportScans.h"
#include "common/SpreadsheetExportDocument.h"

namespace {

struct Exports
{
    QTemporaryDir dir;
    QString projects, workers;
    Exports()
    {
        projects = bench::writeArchive(dir, QStringLiteral("2024.prg"), 5000, ProjectRecord::Size, bench::makeProject);
        workers = bench::writeArchive(dir, QStringLiteral("Dipendenti.pro"), 50000, WorkerRecord::Size, bench::makeWorker);
    }
};

Exports &exports()
{
    static Exports e;
    return e;
}

QList<SpreadsheetColumn> columns(int count)
{
    QList<SpreadsheetColumn> out;
    for (int c = 0; c < count; ++c)
        out.append({QStringLiteral("Colonna %1").arg(c + 1), 150});
    return out;
}

// The whole export: rows read from the archive, the document written from
// them; the counters split the time and give the floor, writing the
// document's bytes in one go.
void exportBesideFloor(benchmark::State &state, const QString &archive, ExportRows (*read)(const QString &),
                       const QString &sheet)
{
    const QString document = exports().dir.filePath(QStringLiteral("Export.xls"));
    std::vector<double> totals, reads, floors;
    qint64 bytes = 0;
    for (auto _ : state) {
        const bench::Clock::time_point t0 = bench::Clock::now();
        const ExportRows rows = read(archive);
        const bench::Clock::time_point t1 = bench::Clock::now();
        const int count = int(rows.rows.front().size()) - 1;
        WriteSpreadsheetExportDocument(document, sheet, columns(count), int(rows.rows.size()),
                                       [&](int row, int column) { return rows.rows[row][column + 1]; });
        const bench::Clock::time_point t2 = bench::Clock::now();
        state.SetIterationTime(bench::seconds(t2 - t0));
        totals.push_back(bench::seconds(t2 - t0));
        reads.push_back(bench::seconds(t1 - t0));

        QFile f(document);
        f.open(QIODevice::ReadOnly);
        const QByteArray content = f.readAll();
        f.close();
        bytes = content.size();
        const bench::Clock::time_point f0 = bench::Clock::now();
        QFile out(document);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(content);
        out.close();
        floors.push_back(bench::seconds(bench::Clock::now() - f0));
    }
    state.counters["ms"] = bench::median(totals) * 1e3;
    state.counters["read_rows_ms"] = bench::median(reads) * 1e3;
    state.counters["write_ms"] = (bench::median(totals) - bench::median(reads)) * 1e3;
    state.counters["one_go_ms"] = bench::median(floors) * 1e3;
    state.counters["ratio"] = bench::median(totals) / bench::median(floors);
    state.counters["MB_written"] = bytes / 1e6;
}

void ProjectExport(benchmark::State &state)
{
    exportBesideFloor(state, exports().projects, ReadProjectExportRows, QStringLiteral("Riepilogo Progetti"));
}
BENCHMARK(ProjectExport)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void WorkerExport(benchmark::State &state)
{
    exportBesideFloor(state, exports().workers, ReadWorkerExportRows, QStringLiteral("Personale Interno"));
}
BENCHMARK(WorkerExport)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
