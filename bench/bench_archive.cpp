// Single-record operations in a year archive of 5,000 projects, each beside
// the bare system calls it cannot do without (open, lock, write or read,
// close): an append, a rewrite in place, and the editor's browse to the last
// record. The archive's writes make the written bytes durable, so the floor
// of a write syncs its data too.

#include "BenchArchives.h"

#include "common/RecordBrowser.h"
#include "common/RecordFile.h"

#include <sys/stat.h>

namespace {

constexpr int Projects = 5000;

struct Year
{
    QTemporaryDir dir;
    QString path;
    QByteArray native;
    qint64 size = 0;
    ProjectRecord record;

    Year()
    {
        path = bench::writeArchive(dir, QStringLiteral("2024.prg"), Projects, ProjectRecord::Size, bench::makeProject);
        native = QFile::encodeName(path);
        size = QFile(path).size();
        std::mt19937 random(7);
        record = bench::makeProject(random, Projects + 1);
    }
    // Back to 5,000 projects, so that every append meets the same archive.
    void restore() const
    {
        if (::truncate(native.constData(), size) != 0)
            throw std::runtime_error("cannot restore the benchmark archive");
    }
};

Year &year()
{
    static Year y;
    return y;
}

// The bare calls: open, a whole-file lock of the kind the operation needs,
// the size where the operation needs the number of records (a negative
// offset: the last record for a read, the end for a write), the one
// positioned read or write, an optional data sync, close.
enum class Bare { Read, Write, WriteSynced };
void bare(Bare kind, off_t offset, char *buffer)
{
    const int fd = ::open(year().native.constData(), O_RDWR | O_CLOEXEC);
    struct flock fl = {};
    fl.l_type = kind == Bare::Read ? F_RDLCK : F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &fl) != 0)
        throw std::runtime_error("cannot open and lock the benchmark archive");
    if (offset < 0) {
        // The type and size, as the archive asks for them: a whole stat
        // would also look at the file's times, which costs a synced write
        // that follows it more than the call.
        struct statx sx;
        if (::statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_SIZE, &sx) != 0)
            throw std::runtime_error("cannot size the benchmark archive");
        const off_t records = off_t(sx.stx_size) / ProjectRecord::Size;
        offset = (kind == Bare::Read ? records - 1 : records) * ProjectRecord::Size;
    }
    const ssize_t done = kind == Bare::Read ? ::pread(fd, buffer, ProjectRecord::Size, offset)
                                            : ::pwrite(fd, buffer, ProjectRecord::Size, offset);
    if (done != ProjectRecord::Size)
        throw std::runtime_error("short read or write in the benchmark archive");
    if (kind == Bare::WriteSynced)
        ::fdatasync(fd);
    ::close(fd);
}

// Every iteration does the operation and its bare calls one after the
// other, so that both meet the same machine and disk load, taking turns to
// go first: a synced write just after another pays for what the first left
// the file system to do. The counters give both medians and their ratio.
// `restore` runs untimed after each of them.
template <typename Work, typename Floor>
void besideBareCalls(benchmark::State &state, Work work, Floor floor, void (*restore)() = [] {})
{
    std::vector<double> works, floors, ratios;
    bool floorFirst = true;
    for (auto _ : state) {
        double bareTime = 0, spent = 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bench::Clock::time_point t0 = bench::Clock::now();
            if ((turn == 0) == floorFirst)
                floor();
            else
                work();
            const double taken = bench::seconds(bench::Clock::now() - t0);
            ((turn == 0) == floorFirst ? bareTime : spent) = taken;
            restore();
        }
        floorFirst = !floorFirst;
        state.SetIterationTime(spent);
        works.push_back(spent);
        floors.push_back(bareTime);
        ratios.push_back(spent / bareTime);
    }
    state.counters["us"] = bench::median(works) * 1e6;
    state.counters["bare_us"] = bench::median(floors) * 1e6;
    state.counters["ratio"] = bench::median(ratios);
}

void restoreYear() { year().restore(); }

// The archive's writes make the record durable before they return, so their
// floor syncs the data too.
void Append(benchmark::State &state)
{
    const RecordFile file(year().path, ProjectRecord::Size);
    besideBareCalls(
        state, [&] { file.append(year().record.data()); },
        [] { bare(Bare::WriteSynced, -1, year().record.data()); }, restoreYear);
}
BENCHMARK(Append)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

void Rewrite(benchmark::State &state)
{
    const RecordFile file(year().path, ProjectRecord::Size);
    const off_t middle = off_t(Projects / 2 - 1) * ProjectRecord::Size;
    besideBareCalls(
        state, [&] { file.rewrite(Projects / 2, year().record.data()); },
        [&] { bare(Bare::WriteSynced, middle, year().record.data()); });
}
BENCHMARK(Rewrite)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

// What the editors did to show the last record: count in one operation,
// then read in another.
void BrowseToLastCountThenRead(benchmark::State &state)
{
    const RecordFile file(year().path, ProjectRecord::Size);
    ProjectRecord buffer;
    besideBareCalls(
        state, [&] { file.read(file.count(), buffer.data()); },
        [&] { bare(Bare::Read, off_t(Projects - 1) * ProjectRecord::Size, buffer.data()); });
}
BENCHMARK(BrowseToLastCountThenRead)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);

// The editors' browse to the last record: the count and the read in one
// operation; its floor counts the records too.
void BrowseToLast(benchmark::State &state)
{
    ProjectRecord buffer;
    besideBareCalls(
        state,
        [&] {
            RecordBrowser::browse(year().path, ProjectRecord::Size, RecordBrowser::Step::Last, QString(),
                                  RecordBrowser::LabelRule::NotANumberIsZero, buffer.data());
        },
        [&] { bare(Bare::Read, -1, buffer.data()); });
}
BENCHMARK(BrowseToLast)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
