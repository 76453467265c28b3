// A year archive of 5,000 projects: the raw read of the whole file beside a
// scan that decodes the fields a search looks at, and an append at its end.

#include "common/CodePage.h"
#include "common/ProjectRecord.h"
#include "common/RecordFile.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <memory>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Projects = 5000;

const QStringList kinds = {QStringLiteral("Ristrutturazione"), QStringLiteral("Formazione"),
                           QStringLiteral("Campagna informativa"), QStringLiteral("Manutenzione"),
                           QStringLiteral("Progettazione"), QStringLiteral("Consulenza"),
                           QStringLiteral("Allestimento"), QStringLiteral("Censimento")};
const QStringList subjects = {QStringLiteral("sede centrale"), QStringLiteral("scuola primaria di Brescia"),
                              QStringLiteral("rete idrica comunale"), QStringLiteral("biblioteca civica"),
                              QStringLiteral("magazzino nord"), QStringLiteral("uffici di via Roma"),
                              QStringLiteral("palestra comunale"), QStringLiteral("archivio storico")};
const QStringList scopes = {QStringLiteral("Edilizia"), QStringLiteral("Didattica"), QStringLiteral("Ambiente"),
                            QStringLiteral("Cultura"), QStringLiteral("Sanità"), QStringLiteral("Informatica")};
const QStringList people = {QStringLiteral("Rossi Mario"), QStringLiteral("Bianchi Lucia"),
                            QStringLiteral("Esposito Niccolò"), QStringLiteral("Colombo Chiara"),
                            QStringLiteral("Ricci Andrea"), QStringLiteral("Marino Francesca")};
const QStringList states = {QStringLiteral("Da avviare"), QStringLiteral("In corso"),
                            QStringLiteral("In attesa di fornitura"), QStringLiteral("Collaudo"),
                            QStringLiteral("Concluso")};
const QStringList sentences = {
    QStringLiteral("Verifica dello stato di fatto e rilievo delle superfici"),
    QStringLiteral("Riunione con il committente per la definizione delle priorità"),
    QStringLiteral("Acquisto materiali: 40 pannelli, 12 profilati, minuteria"),
    QStringLiteral("Sopralluogo tecnico con l'impresa esecutrice"),
    QStringLiteral("Pagamento acconto del 30% (€ 4.500,00) alla firma del contratto"),
    QStringLiteral("Formazione del personale sull'uso delle nuove attrezzature"),
    QStringLiteral("Redazione del verbale di fine lavori e consegna della documentazione"),
};

QString memo(std::mt19937 &random, int minLines, int maxLines)
{
    const int lines = std::uniform_int_distribution<int>(minLines, maxLines)(random);
    QStringList out;
    for (int i = 0; i < lines; ++i)
        out << QStringLiteral("%1. %2").arg(i + 1).arg(sentences[random() % sentences.size()]);
    return out.join(QLatin1Char('\n'));
}

QString date(std::mt19937 &random)
{
    return QStringLiteral("%1/%2/2024")
        .arg(1 + random() % 28, 2, 10, QLatin1Char('0'))
        .arg(1 + random() % 12, 2, 10, QLatin1Char('0'));
}

QString amount(std::mt19937 &random) { return QStringLiteral("%1,%2").arg(random() % 90000).arg(random() % 100, 2, 10, QLatin1Char('0')); }

ProjectRecord makeProject(std::mt19937 &random, int n)
{
    ProjectRecord r;
    r.set(ProjectRecord::Name, kinds[random() % kinds.size()] + QLatin1Char(' ') + subjects[random() % subjects.size()]);
    r.set(ProjectRecord::Code, QStringLiteral("PRJ-2024-%1").arg(n, 4, 10, QLatin1Char('0')));
    r.set(ProjectRecord::Scope, scopes[random() % scopes.size()]);
    r.set(ProjectRecord::Summary, memo(random, 1, 3).replace(QLatin1Char('\n'), QLatin1Char(' ')).left(250));
    r.set(ProjectRecord::StartDate, date(random));
    r.set(ProjectRecord::DueDate, date(random));
    r.set(ProjectRecord::PlannedCost, amount(random));
    r.set(ProjectRecord::Progress, states[random() % states.size()]);
    r.set(ProjectRecord::Manager, people[random() % people.size()]);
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

// The archive is built once for all benchmarks.
struct Archive
{
    QTemporaryDir dir;
    QString path;
    qint64 size = 0;

    Archive()
    {
        CodePage::setCurrent(1252);
        path = dir.filePath(QStringLiteral("2024.prg"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot create the benchmark archive");
        std::mt19937 random(2024);
        for (int n = 1; n <= Projects; ++n) {
            const ProjectRecord r = makeProject(random, n);
            f.write(r.data(), ProjectRecord::Size);
        }
        f.close();
        size = QFile(path).size();
    }
};

Archive &archive()
{
    static Archive a;
    return a;
}

void BM_RawReadWholeFile(benchmark::State &state)
{
    Archive &a = archive();
    const QByteArray native = QFile::encodeName(a.path);
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        const int fd = ::open(native.constData(), O_RDONLY);
        qint64 total = 0;
        for (ssize_t r; (r = ::read(fd, buffer.data(), buffer.size())) > 0;)
            total += r;
        ::close(fd);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * a.size);
}
BENCHMARK(BM_RawReadWholeFile)->Unit(benchmark::kMillisecond);

void BM_ScanRecordsOnly(benchmark::State &state)
{
    Archive &a = archive();
    const RecordFile file(a.path, ProjectRecord::Size);
    for (auto _ : state) {
        qint64 seen = 0;
        file.scan([&](qint64, const char *record) {
            benchmark::DoNotOptimize(record[0]);
            ++seen;
            return true;
        });
        if (seen != Projects)
            state.SkipWithError("wrong record count");
    }
    state.SetBytesProcessed(state.iterations() * a.size);
}
BENCHMARK(BM_ScanRecordsOnly)->Unit(benchmark::kMillisecond);

void BM_ScanDecodingSearchFields(benchmark::State &state)
{
    Archive &a = archive();
    const RecordFile file(a.path, ProjectRecord::Size);
    static const ProjectRecord::Field searched[] = {
        ProjectRecord::Name,    ProjectRecord::Code,    ProjectRecord::Scope,    ProjectRecord::Summary,
        ProjectRecord::StartDate, ProjectRecord::DueDate, ProjectRecord::Manager, ProjectRecord::Progress,
        ProjectRecord::TotalPaid};
    for (auto _ : state) {
        qint64 characters = 0;
        file.scan([&](qint64, const char *record) {
            for (ProjectRecord::Field f : searched)
                characters += ProjectRecord::get(record, f).size();
            characters += ProjectRecord::finishedText(record).size();
            return true;
        });
        benchmark::DoNotOptimize(characters);
    }
    state.SetBytesProcessed(state.iterations() * a.size);
}
BENCHMARK(BM_ScanDecodingSearchFields)->Unit(benchmark::kMillisecond);

void BM_AppendToArchive(benchmark::State &state)
{
    Archive &a = archive();
    const RecordFile file(a.path, ProjectRecord::Size);
    std::mt19937 random(7);
    const ProjectRecord r = makeProject(random, Projects + 1);
    for (auto _ : state) {
        const qint64 n = file.append(r.data());
        state.PauseTiming();
        if (n != Projects + 1)
            state.SkipWithError("wrong record number");
        // Back to 5,000 projects, so every append meets the same archive.
        if (::truncate(QFile::encodeName(a.path).constData(), a.size) != 0)
            state.SkipWithError("cannot restore the archive");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AppendToArchive)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
