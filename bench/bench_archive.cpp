// Single-record operations in a year archive of 5,000 projects, each beside
// the bare system calls it cannot do without (open, lock, write or read,
// close): an append, a rewrite in place, and the editor's browse to the last
// record. The archive's own operations may also make the written bytes
// durable; the floor with a data sync beside each write shows that part.

#include "BenchArchives.h"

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
// the one positioned read or write, an optional data sync, close.
enum class Bare { Read, Write, WriteSynced };
void bare(Bare kind, off_t offset, char *buffer)
{
    const int fd = ::open(year().native.constData(), O_RDWR | O_CLOEXEC);
    struct flock fl = {};
    fl.l_type = kind == Bare::Read ? F_RDLCK : F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &fl) != 0)
        throw std::runtime_error("cannot open and lock the benchmark archive");
    if (offset < 0) {  // at the end
        struct stat st;
        ::fstat(fd, &st);
        offset = st.st_size / ProjectRecord::Size * ProjectRecord::Size;
    }
    const ssize_t done = kind == Bare::Read ? ::pread(fd, buffer, ProjectRecord::Size, offset)
                                            : ::pwrite(fd, buffer, ProjectRecord::Size, offset);
    if (done != ProjectRecord::Size)
        throw std::runtime_error("short read or write in the benchmark archive");
    if (kind == Bare::WriteSynced)
        ::fdatasync(fd);
    ::close(fd);
}

void BareAppend(benchmark::State &state)
{
    const Bare kind = state.range(0) ? Bare::WriteSynced : Bare::Write;
    for (auto _ : state) {
        bare(kind, -1, year().record.data());
        state.PauseTiming();
        year().restore();
        state.ResumeTiming();
    }
}
BENCHMARK(BareAppend)->ArgName("synced")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void Append(benchmark::State &state)
{
    const RecordFile file(year().path, ProjectRecord::Size);
    for (auto _ : state) {
        const qint64 n = file.append(year().record.data());
        state.PauseTiming();
        if (n != Projects + 1)
            state.SkipWithError("wrong record number");
        year().restore();
        state.ResumeTiming();
    }
}
BENCHMARK(Append)->Unit(benchmark::kMicrosecond);

void BareRewrite(benchmark::State &state)
{
    const Bare kind = state.range(0) ? Bare::WriteSynced : Bare::Write;
    for (auto _ : state)
        bare(kind, off_t(Projects / 2 - 1) * ProjectRecord::Size, year().record.data());
}
BENCHMARK(BareRewrite)->ArgName("synced")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void Rewrite(benchmark::State &state)
{
    const RecordFile file(year().path, ProjectRecord::Size);
    for (auto _ : state)
        file.rewrite(Projects / 2, year().record.data());
}
BENCHMARK(Rewrite)->Unit(benchmark::kMicrosecond);

void BareReadLast(benchmark::State &state)
{
    ProjectRecord buffer;
    for (auto _ : state)
        bare(Bare::Read, off_t(Projects - 1) * ProjectRecord::Size, buffer.data());
}
BENCHMARK(BareReadLast)->Unit(benchmark::kMicrosecond);

// What the editors did to show the last record: count in one operation,
// then read in another.
void BrowseToLastCountThenRead(benchmark::State &state)
{
    const RecordFile file(year().path, ProjectRecord::Size);
    ProjectRecord buffer;
    for (auto _ : state) {
        const qint64 n = file.count();
        file.read(n, buffer.data());
    }
}
BENCHMARK(BrowseToLastCountThenRead)->Unit(benchmark::kMicrosecond);

// The browse as it is now: one operation counts and reads.
void BrowseToLast(benchmark::State &state)
{
    const RecordFile file(year().path, ProjectRecord::Size);
    ProjectRecord buffer;
    for (auto _ : state)
        file.readChosen([](qint64 count) { return count; }, buffer.data());
}
BENCHMARK(BrowseToLast)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
