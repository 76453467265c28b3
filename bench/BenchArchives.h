#pragma once
// What every archive benchmark shares: large archives generated into a
// temporary folder with lifelike text in every field, the floors they are
// measured against (a plain sequential read of the same file, or only the
// spans of every record a ranged scan needs), and the
// figures reported beside the times (bytes read by the process, peak memory).

#include "common/CodePage.h"
#include "common/ProjectRecord.h"
#include "common/WorkerRecord.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <random>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace bench {

inline const QStringList &kinds()
{
    static const QStringList l = {QStringLiteral("Ristrutturazione"), QStringLiteral("Formazione"),
                                  QStringLiteral("Campagna informativa"), QStringLiteral("Manutenzione"),
                                  QStringLiteral("Progettazione"), QStringLiteral("Consulenza"),
                                  QStringLiteral("Allestimento"), QStringLiteral("Censimento")};
    return l;
}
inline const QStringList &subjects()
{
    static const QStringList l = {QStringLiteral("sede centrale"), QStringLiteral("scuola primaria di Brescia"),
                                  QStringLiteral("rete idrica comunale"), QStringLiteral("biblioteca civica"),
                                  QStringLiteral("magazzino nord"), QStringLiteral("uffici di via Roma"),
                                  QStringLiteral("palestra comunale"), QStringLiteral("archivio storico")};
    return l;
}
inline const QStringList &scopes()
{
    static const QStringList l = {QStringLiteral("Edilizia"), QStringLiteral("Didattica"), QStringLiteral("Ambiente"),
                                  QStringLiteral("Cultura"), QStringLiteral("Sanità"), QStringLiteral("Informatica")};
    return l;
}
inline const QStringList &surnames()
{
    static const QStringList l = {QStringLiteral("Rossi"), QStringLiteral("Bianchi"), QStringLiteral("Esposito"),
                                  QStringLiteral("Colombo"), QStringLiteral("Ricci"), QStringLiteral("Marino"),
                                  QStringLiteral("Greco"), QStringLiteral("Bruno"), QStringLiteral("Gallo"),
                                  QStringLiteral("Conti"), QStringLiteral("De Luca"), QStringLiteral("Mancini"),
                                  QStringLiteral("Costa"), QStringLiteral("Giordano"), QStringLiteral("Rizzo"),
                                  QStringLiteral("Lombardi"), QStringLiteral("Moretti"), QStringLiteral("Barbieri")};
    return l;
}
inline const QStringList &givenNames()
{
    static const QStringList l = {QStringLiteral("Mario"), QStringLiteral("Lucia"), QStringLiteral("Niccolò"),
                                  QStringLiteral("Chiara"), QStringLiteral("Andrea"), QStringLiteral("Francesca"),
                                  QStringLiteral("Giuseppe"), QStringLiteral("Anna"), QStringLiteral("Luca"),
                                  QStringLiteral("Elena"), QStringLiteral("Paolo"), QStringLiteral("Giulia")};
    return l;
}
inline const QStringList &states()
{
    static const QStringList l = {QStringLiteral("Da avviare"), QStringLiteral("In corso"),
                                  QStringLiteral("In attesa di fornitura"), QStringLiteral("Collaudo"),
                                  QStringLiteral("Concluso")};
    return l;
}
inline const QStringList &duties()
{
    static const QStringList l = {QStringLiteral("Istruttore"), QStringLiteral("Segreteria"),
                                  QStringLiteral("Tecnico di laboratorio"), QStringLiteral("Coordinatore"),
                                  QStringLiteral("Docente"), QStringLiteral("Magazziniere")};
    return l;
}
inline const QStringList &contracts()
{
    static const QStringList l = {QStringLiteral("Tempo determinato"), QStringLiteral("Tempo indeterminato"),
                                  QStringLiteral("Collaborazione occasionale"), QStringLiteral("Prestazione d'opera"),
                                  QStringLiteral("Apprendistato")};
    return l;
}
inline const QStringList &sentences()
{
    static const QStringList l = {
        QStringLiteral("Verifica dello stato di fatto e rilievo delle superfici"),
        QStringLiteral("Riunione con il committente per la definizione delle priorità"),
        QStringLiteral("Acquisto materiali: 40 pannelli, 12 profilati, minuteria"),
        QStringLiteral("Sopralluogo tecnico con l'impresa esecutrice"),
        QStringLiteral("Pagamento acconto del 30% (€ 4.500,00) alla firma del contratto"),
        QStringLiteral("Formazione del personale sull'uso delle nuove attrezzature"),
        QStringLiteral("Redazione del verbale di fine lavori e consegna della documentazione"),
    };
    return l;
}

template <typename T>
const T &pick(std::mt19937 &random, const QList<T> &list)
{
    return list[static_cast<int>(random() % static_cast<unsigned>(list.size()))];
}

inline QString memo(std::mt19937 &random, int minLines, int maxLines)
{
    const int lines = std::uniform_int_distribution<int>(minLines, maxLines)(random);
    QStringList out;
    for (int i = 0; i < lines; ++i)
        out << QStringLiteral("%1. %2").arg(i + 1).arg(pick(random, sentences()));
    return out.join(QLatin1Char('\n'));
}

inline QString date(std::mt19937 &random, int year)
{
    return QStringLiteral("%1/%2/%3")
        .arg(1 + random() % 28, 2, 10, QLatin1Char('0'))
        .arg(1 + random() % 12, 2, 10, QLatin1Char('0'))
        .arg(year);
}

inline QString amount(std::mt19937 &random)
{
    return QStringLiteral("%1,%2").arg(random() % 90000).arg(random() % 100, 2, 10, QLatin1Char('0'));
}

// A project with text in every field, memos of lifelike lengths.
inline ProjectRecord makeProject(std::mt19937 &random, int n)
{
    ProjectRecord r;
    r.set(ProjectRecord::Name, pick(random, kinds()) + QLatin1Char(' ') + pick(random, subjects()));
    r.set(ProjectRecord::Code, QStringLiteral("PRJ-2024-%1").arg(n, 4, 10, QLatin1Char('0')));
    r.set(ProjectRecord::Scope, pick(random, scopes()));
    r.set(ProjectRecord::Summary, memo(random, 1, 3).replace(QLatin1Char('\n'), QLatin1Char(' ')).left(250));
    r.set(ProjectRecord::StartDate, date(random, 2024));
    r.set(ProjectRecord::DueDate, date(random, 2024 + static_cast<int>(random() % 3)));
    r.set(ProjectRecord::PlannedCost, amount(random));
    r.set(ProjectRecord::Progress, pick(random, states()));
    r.set(ProjectRecord::Manager, pick(random, surnames()) + QLatin1Char(' ') + pick(random, givenNames()));
    r.set(ProjectRecord::ManagerContact, QStringLiteral("333 %1").arg(random() % 10000000, 7, 10, QLatin1Char('0')));
    r.set(ProjectRecord::Goals, memo(random, 1, 3).left(250));
    r.set(ProjectRecord::OpenIssues, memo(random, 0, 2).left(250));
    r.set(ProjectRecord::Phases, memo(random, 3, 30));
    r.setFinished(random() % 4 == 0);
    r.set(ProjectRecord::TeamMembers, memo(random, 2, 12));
    r.set(ProjectRecord::TeamSize, QString::number(random() % 40));
    r.set(ProjectRecord::Materials, memo(random, 1, 20));
    r.set(ProjectRecord::Techniques, memo(random, 0, 10));
    r.set(ProjectRecord::DoneActivities, memo(random, 5, 60));
    r.set(ProjectRecord::PendingActivities, memo(random, 0, 40));
    r.set(ProjectRecord::PlannedCostItems, memo(random, 1, 15));
    r.set(ProjectRecord::PaymentsMade, memo(random, 0, 10));
    r.set(ProjectRecord::PaymentsDue, memo(random, 0, 10));
    r.set(ProjectRecord::TotalPaid, amount(random));
    r.set(ProjectRecord::Notes, memo(random, 0, 8));
    r.set(ProjectRecord::Attachment1Path, QStringLiteral("/Users/ufficio/Documenti/Progetti/%1/capitolato.pdf").arg(n));
    r.set(ProjectRecord::Attachment1Description, QStringLiteral("Capitolato d'appalto"));
    return r;
}

// A worker with every one of the 51 fields filled.
inline WorkerRecord makeWorker(std::mt19937 &random, int n)
{
    WorkerRecord w;
    for (int f = 0; f < WorkerRecord::FieldCount; ++f) {
        const WorkerRecord::Layout &l = WorkerRecord::layout(static_cast<WorkerRecord::Field>(f));
        w.set(static_cast<WorkerRecord::Field>(f), memo(random, 1, 4).left(std::min(l.size, 60)));
    }
    w.set(WorkerRecord::Surname, pick(random, surnames()));
    w.set(WorkerRecord::GivenName, pick(random, givenNames()));
    w.set(WorkerRecord::TaxCode, QStringLiteral("RSSMRA80A01B157%1").arg(QChar(QLatin1Char('A' + n % 26))));
    w.set(WorkerRecord::Sex, n % 2 ? QStringLiteral("M") : QStringLiteral("F"));
    w.set(WorkerRecord::VatNumber, QStringLiteral("%1").arg(10000000000LL + n, 11, 10, QLatin1Char('0')));
    w.set(WorkerRecord::PreferredContact, QStringLiteral("347 %1").arg(random() % 10000000, 7, 10, QLatin1Char('0')));
    w.set(WorkerRecord::Duty, pick(random, duties()));
    w.set(WorkerRecord::Category, QStringLiteral("Categoria %1").arg(1 + random() % 6));
    w.set(WorkerRecord::ContractType, pick(random, contracts()));
    w.set(WorkerRecord::ContractStart, date(random, 2015 + static_cast<int>(random() % 10)));
    w.set(WorkerRecord::ContractEnd, date(random, 2025 + static_cast<int>(random() % 4)));
    w.set(WorkerRecord::NoticeDays, QString::number(random() % 90));
    w.set(WorkerRecord::TotalPay, amount(random));
    w.set(WorkerRecord::InstalmentAmount, amount(random));
    // The notes are a one-line field: what is typed there holds no line break.
    w.set(WorkerRecord::Notes, memo(random, 0, 2).replace(QLatin1Char('\n'), QLatin1Char(' ')).left(250));
    return w;
}

// A file of `count` records made by `make`, written in one go.
template <typename Make>
QString writeArchive(const QTemporaryDir &dir, const QString &name, int count, int recordSize, Make make)
{
    CodePage::setCurrent(1252);
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot create the benchmark archive");
    std::mt19937 random(2024);
    for (int n = 1; n <= count; ++n) {
        const auto r = make(random, n);
        if (f.write(r.data(), recordSize) != recordSize)
            throw std::runtime_error("cannot write the benchmark archive");
    }
    return path;
}

// The floor: open, read the whole file in 1 MiB calls, close.
inline qint64 plainRead(const QString &path)
{
    static std::vector<char> buffer(1 << 20);
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    qint64 total = 0;
    for (ssize_t r; (r = ::read(fd, buffer.data(), buffer.size())) > 0;)
        total += r;
    ::close(fd);
    benchmark::DoNotOptimize(total);
    return total;
}

// What a scan does before it reads: open, one shared lock over the whole
// file, and the number of records in it.
inline int openForScan(const QString &path, int recordSize, qint64 &count)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
    struct flock fl = {};
    fl.l_type = F_RDLCK;
    fl.l_whence = SEEK_SET;
    if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &fl) != 0)
        throw std::runtime_error("cannot open and lock the benchmark archive");
    struct stat st;
    ::fstat(fd, &st);
    count = st.st_size / recordSize;
    return fd;
}

// A piece of every record a ranged scan needs: `size` bytes from `offset`.
struct Span
{
    int offset;
    int size;
};

// What a scan of these pieces cannot read less than: the pieces sorted and
// joined where fewer than 4 KiB lie between them, as reading a short gap
// costs less than another call.
inline std::vector<Span> neededSpans(std::vector<Span> pieces)
{
    std::sort(pieces.begin(), pieces.end(), [](const Span &a, const Span &b) { return a.offset < b.offset; });
    std::vector<Span> out;
    for (const Span &p : pieces) {
        if (!out.empty() && p.offset - (out.back().offset + out.back().size) < 4096)
            out.back().size = std::max(out.back().size, p.offset + p.size - out.back().offset);
        else
            out.push_back(p);
    }
    return out;
}

// The floor of a ranged scan: open, one shared lock, the size, then each
// record's spans read one call each into one buffer, close.
inline qint64 spanRead(const QString &path, int recordSize, const std::vector<Span> &spans)
{
    static std::vector<char> record;
    record.resize(static_cast<size_t>(recordSize));
    qint64 count = 0;
    const int fd = openForScan(path, recordSize, count);
    qint64 total = 0;
    for (qint64 n = 0; n < count; ++n) {
        for (const Span &s : spans) {
            if (::pread(fd, record.data() + s.offset, size_t(s.size), off_t(n) * recordSize + s.offset) != s.size)
                throw std::runtime_error("short read in the benchmark archive");
            total += s.size;
        }
    }
    ::close(fd);
    benchmark::DoNotOptimize(total);
    return total;
}

// How every scan read before it read in blocks: one read call per record,
// under one shared lock, the visitor handed each record in turn.
template <typename Visit>
void scanOneReadPerRecord(const QString &path, int recordSize, Visit visit)
{
    qint64 count = 0;
    const int fd = openForScan(path, recordSize, count);
    std::vector<char> record(static_cast<size_t>(recordSize));
    for (qint64 n = 1; n <= count; ++n) {
        if (::pread(fd, record.data(), record.size(), off_t(n - 1) * recordSize) != recordSize)
            throw std::runtime_error("short read in the benchmark archive");
        visit(n, record.data());
    }
    ::close(fd);
}

// Bytes this process has read through read calls so far (rchar of /proc/self/io).
inline qint64 bytesReadSoFar()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    qint64 value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

// What reading /proc/self/io costs in bytes read, to leave it out.
inline qint64 readingTheCount()
{
    static const qint64 cost = [] {
        const qint64 a = bytesReadSoFar();
        return bytesReadSoFar() - a;
    }();
    return cost;
}

inline qint64 statusKb(const char *key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string wanted = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.compare(0, wanted.size(), wanted) == 0)
            return std::stoll(line.substr(wanted.size()));
    return -1;
}

// Peak memory is measured from here: the high-water mark is reset to the
// present resident size.
inline qint64 resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
    return statusKb("VmRSS");
}
inline qint64 peakMemoryKb() { return statusKb("VmHWM"); }

using Clock = std::chrono::steady_clock;
inline double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Runs `work` beside its floor: every iteration does the floor and then the
// work, alternating, so that both meet the same machine load. The
// iteration's time is the work's; the counters give the median times of
// both, the median of their ratios, the bytes the work read per run and how
// much the peak memory grew during it.
template <typename Work>
auto keepResult(Work &work)
{
    if constexpr (std::is_void_v<std::invoke_result_t<Work &>>) {
        work();
        return 0;
    } else {
        return work();
    }
}

template <typename Work, typename Floor>
void besideFloor(benchmark::State &state, const QString &path, Work work, Floor floor)
{
    std::vector<double> workTimes, floorTimes, ratios;
    qint64 bytes = 0, peakGrowth = 0;
    for (auto _ : state) {
        const Clock::time_point f0 = Clock::now();
        floor();
        const double floorTime = seconds(Clock::now() - f0);

        const qint64 rss = resetPeakMemory();
        const qint64 before = bytesReadSoFar();
        const Clock::time_point w0 = Clock::now();
        // A list the work gives is freed after the clock stops: it lives on
        // in its window, and a floor has nothing to free.
        const auto given = keepResult(work);
        const double spent = seconds(Clock::now() - w0);
        benchmark::DoNotOptimize(given);
        bytes = bytesReadSoFar() - before - readingTheCount();
        peakGrowth = std::max(peakGrowth, peakMemoryKb() - rss);

        state.SetIterationTime(spent);
        workTimes.push_back(spent);
        floorTimes.push_back(floorTime);
        ratios.push_back(spent / floorTime);
    }
    const qint64 fileSize = QFile(path).size();
    state.counters["ms"] = median(workTimes) * 1e3;
    state.counters["floor_ms"] = median(floorTimes) * 1e3;
    state.counters["ratio"] = median(ratios);
    state.counters["MB_read"] = bytes / 1e6;
    state.counters["read_pct"] = 100.0 * bytes / fileSize;
    state.counters["peak_KB"] = static_cast<double>(peakGrowth);
}

// The same beside the plain sequential read of the whole file.
template <typename Work>
void besideFloor(benchmark::State &state, const QString &path, Work work)
{
    besideFloor(state, path, work, [&] { plainRead(path); });
}

} // namespace bench
