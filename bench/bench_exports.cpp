// The two spreadsheet exports over the benchmark archives (5,000 projects,
// 50,000 workers). The export window reads the archive into its grid when it
// opens; the export itself writes the grid as the document. That write is
// measured beside its floor, the system's work of putting the same bytes in
// place as a whole document: written in one call into a new file, synced,
// moved over the name, and the folder synced. Both take a name under which
// nothing stands, so that neither pays for freeing the other's. The reading
// of the grid rows is timed too, and the export made again over the previous
// one (again_ms), as it is from the second time on. Beside the reading, the
// heap bytes a row takes as the allocator reports them (row_bytes), and as
// the read counts them against the memory left (counted_ratio, theirs to
// those reported).
//
// The in-place variants do the same where the document is built apart and
// copied over the one under its name (a folder that takes no new file),
// against the same bytes written in one call over an existing file, cut to
// length and synced.
//
// PlantedNames: a short export into a folder where someone else has put
// 100,000 (or 300,000) empty files named like the program's new files for
// the document, alternated with the same export into a clean folder; the
// difference is what the planted names cost an export (extra_ms), the first
// export, which starts the look for left-behind files, apart (first_extra_ms).

#include "BenchArchives.h"

#include "common/ExportScans.h"
#include "common/ReplacingFile.h"
#include "common/SpreadsheetExportDocument.h"

#include <QScopeGuard>

#include <malloc.h>
#include <random>
#include <vector>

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

// The floor: the bytes written into a new file in one call and synced, the
// file moved over `path` and closed, the folder synced.
void writeInOneGo(const QByteArray &path, const QByteArray &content)
{
    const QByteArray fresh = path + ".new";
    const int fd = ::open(fresh.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot create the floor's file");
    for (qsizetype done = 0; done < content.size();) {
        const ssize_t r = ::write(fd, content.constData() + done, size_t(content.size() - done));
        if (r <= 0)
            throw std::runtime_error("cannot write the floor's file");
        done += r;
    }
    if (::fdatasync(fd) != 0 || ::rename(fresh.constData(), path.constData()) != 0)
        throw std::runtime_error("cannot put the floor's file in place");
    ::close(fd);
    const int folder = ::open(path.left(path.lastIndexOf('/') + 1).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || ::fsync(folder) != 0)
        throw std::runtime_error("cannot sync the floor's folder");
    ::close(folder);
}

// The floor of a document written in place: the bytes written in one call
// over the start of the file under `path`, what is left beyond them cut off,
// and synced.
void writeInPlaceInOneGo(const QByteArray &path, const QByteArray &content)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot open the floor's file");
    for (qsizetype done = 0; done < content.size();) {
        const ssize_t r = ::pwrite(fd, content.constData() + done, size_t(content.size() - done), off_t(done));
        if (r <= 0)
            throw std::runtime_error("cannot write the floor's file");
        done += r;
    }
    if (::ftruncate(fd, off_t(content.size())) != 0 || ::fdatasync(fd) != 0)
        throw std::runtime_error("cannot sync the floor's file");
    ::close(fd);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the export");
    return f.readAll();
}

// Every iteration reads the grid rows, writes the document from them, and
// writes the document's bytes in one go, each under a name where nothing
// stands.
void exportBesideFloor(benchmark::State &state, const QString &archive, ExportRows (*read)(const QString &),
                       const QString &sheet, bool inPlace = false)
{
    ReplacingFile::setMadeApart(inPlace);
    const auto notApart = qScopeGuard([] { ReplacingFile::setMadeApart(false); });
    const QString document = exports().dir.filePath(QStringLiteral("Export.xls"));
    const QString floorFile = exports().dir.filePath(QStringLiteral("OneGo.xls"));
    const QByteArray floorNative = QFile::encodeName(floorFile);
    // Written in place, the document must be there first.
    if (inPlace && !QFile::exists(document)) {
        QFile made(document);
        if (!made.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot make the document to write in place");
    }
    std::vector<double> writes, reads, floors, ratios, wholeRatios, grid, again;
    qint64 bytes = 0;
    double rowBytes = 0;
    double countedRatio = 0;
    for (auto _ : state) {
        const size_t heapBefore = ::mallinfo2().uordblks;
        const bench::Clock::time_point t0 = bench::Clock::now();
        const ExportRows rows = read(archive);
        const bench::Clock::time_point t1 = bench::Clock::now();
        // The rows and the grid's list of them.
        const double held = double(::mallinfo2().uordblks - heapBefore);
        double counted = double(rows.rows.capacity()) * sizeof(QStringList);
        for (const QStringList &row : rows.rows)
            counted += double(ExportRowBytes(row));
        rowBytes = held / double(rows.rows.size());
        countedRatio = counted / held;
        if (!inPlace)
            QFile::remove(document);
        const int count = int(rows.rows.front().size()) - 1;
        const QList<SpreadsheetColumn> header = columns(count);
        const auto cell = [&](int row, int column) -> const QString & { return rows.rows[row][column + 1]; };
        const bench::Clock::time_point t2 = bench::Clock::now();
        WriteSpreadsheetExportDocument(document, sheet, header, int(rows.rows.size()), cell);
        const bench::Clock::time_point t3 = bench::Clock::now();
        state.SetIterationTime(bench::seconds(t3 - t2));
        // The same export made again over the one just written, as an
        // office does it: reported beside, against the same floor.
        const bench::Clock::time_point a0 = bench::Clock::now();
        WriteSpreadsheetExportDocument(document, sheet, header, int(rows.rows.size()), cell);
        again.push_back(bench::seconds(bench::Clock::now() - a0));

        // What only visiting the grid's cells costs, handed over as the
        // document is handed them, a row at a time, each string read.
        const bench::Clock::time_point g0 = bench::Clock::now();
        qsizetype chars = 0;
        const SpreadsheetCells cells(cell);
        std::vector<const QString *> places(static_cast<size_t>(count));
        for (int row = 0; row < int(rows.rows.size()); ++row) {
            cells.row(row, count, places.data());
            for (const QString *text : places)
                chars += text->size();
        }
        benchmark::DoNotOptimize(chars);
        grid.push_back(bench::seconds(bench::Clock::now() - g0));

        const QByteArray content = readAll(document);
        bytes = content.size();
        if (!inPlace)
            QFile::remove(floorFile);
        const bench::Clock::time_point f0 = bench::Clock::now();
        if (inPlace)
            writeInPlaceInOneGo(floorNative, content);
        else
            writeInOneGo(floorNative, content);
        const double floor = bench::seconds(bench::Clock::now() - f0);

        reads.push_back(bench::seconds(t1 - t0));
        writes.push_back(bench::seconds(t3 - t2));
        floors.push_back(floor);
        ratios.push_back(writes.back() / floor);
        wholeRatios.push_back((writes.back() + reads.back()) / floor);
    }
    state.counters["write_ms"] = bench::median(writes) * 1e3;
    state.counters["again_ms"] = bench::median(again) * 1e3;
    state.counters["again_ratio"] = bench::median(again) / bench::median(floors);
    state.counters["one_go_ms"] = bench::median(floors) * 1e3;
    state.counters["ratio"] = bench::median(ratios);
    state.counters["cells_only_ms"] = bench::median(grid) * 1e3;
    state.counters["read_rows_ms"] = bench::median(reads) * 1e3;
    state.counters["with_rows_ratio"] = bench::median(wholeRatios);
    state.counters["MB_written"] = bytes / 1e6;
    state.counters["row_bytes"] = rowBytes;
    state.counters["counted_ratio"] = countedRatio;
}

void ProjectExport(benchmark::State &state)
{
    exportBesideFloor(state, exports().projects, ReadProjectExportRows, QStringLiteral("Riepilogo Progetti"));
}
BENCHMARK(ProjectExport)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

void WorkerExport(benchmark::State &state)
{
    exportBesideFloor(state, exports().workers, ReadWorkerExportRows, QStringLiteral("Personale Interno"));
}
BENCHMARK(WorkerExport)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

// The same exports where the folder lets the user make no file, so that the
// document is built apart and copied in place, against the floor of the same
// bytes written in one call over an existing file and synced.
void ProjectExportInPlace(benchmark::State &state)
{
    exportBesideFloor(state, exports().projects, ReadProjectExportRows, QStringLiteral("Riepilogo Progetti"), true);
}
BENCHMARK(ProjectExportInPlace)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

void WorkerExportInPlace(benchmark::State &state)
{
    exportBesideFloor(state, exports().workers, ReadWorkerExportRows, QStringLiteral("Personale Interno"), true);
}
BENCHMARK(WorkerExportInPlace)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

// A folder holding `count` empty files of someone else, each under a name
// like those of the program's new files for "Export.xls".
void plantNames(const QString &folder, int count)
{
    std::mt19937_64 random(count);
    const QByteArray base = QFile::encodeName(folder) + "/.Export.xls.";
    for (int n = 0; n < count; ++n) {
        const QByteArray name = base + QByteArray::number(qint64(random() % 4000000)) + '.'
                                + QByteArray::number(quint64(random()), 16).rightJustified(16, '0');
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0 || ::fchown(fd, 65534, 65534) != 0)
            throw std::runtime_error("cannot plant a name of someone else (the benchmark needs root)");
        ::close(fd);
    }
}

void PlantedNames(benchmark::State &state)
{
    QTemporaryDir planted, clean;
    try {
        plantNames(planted.path(), int(state.range(0)));
    } catch (const std::runtime_error &e) {
        state.SkipWithError(e.what());
        return;
    }
    const QString plantedDocument = planted.filePath(QStringLiteral("Export.xls"));
    const QString cleanDocument = clean.filePath(QStringLiteral("Export.xls"));
    const QList<SpreadsheetColumn> header = columns(3);
    const QString text = QStringLiteral("Rossi Mario");
    const auto cell = [&](int, int) -> const QString & { return text; };
    const auto write = [&](const QString &document) {
        const bench::Clock::time_point t0 = bench::Clock::now();
        WriteSpreadsheetExportDocument(document, QStringLiteral("Foglio"), header, 100, cell);
        return bench::seconds(bench::Clock::now() - t0);
    };
    std::vector<double> inPlanted, inClean, extra;
    double firstExtra = 0;
    for (auto _ : state) {
        const double c = write(cleanDocument);
        const double p = write(plantedDocument);
        state.SetIterationTime(p);
        if (inPlanted.empty())
            firstExtra = p - c;
        inPlanted.push_back(p);
        inClean.push_back(c);
        extra.push_back(p - c);
    }
    state.counters["planted_ms"] = bench::median(inPlanted) * 1e3;
    state.counters["clean_ms"] = bench::median(inClean) * 1e3;
    state.counters["extra_ms"] = bench::median(extra) * 1e3;
    state.counters["first_extra_ms"] = firstExtra * 1e3;
    state.counters["worst_extra_ms"] = *std::max_element(extra.begin(), extra.end()) * 1e3;
}
BENCHMARK(PlantedNames)->Arg(100000)->Arg(300000)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
