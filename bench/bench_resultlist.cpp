// Showing a long result list: the lines sorted and put into the list box, as
// the renewal list does with two workers in five of a 50,000-worker registry;
// and Cerca up to the painted list in the project search over a year of
// 5,000 projects and the worker search over 50,000 workers, each beside the
// search's scan alone (the lines read from the archive, nothing shown), the
// two in every round, taking turns at going first, so that both meet the
// same machine load.
// click_ms is Cerca's handler alone; window_paint_ms, a repaint of the whole
// window and every control of it after the list is painted, is reported
// beside and not counted.

#include "WidgetBenchMain.h"

#include "BenchArchives.h"

#include "app/Startup.h"
#include "common/FieldSearch.h"
#include "common/ProgramFolder.h"
#include "common/ProjectScans.h"
#include "common/WorkerScans.h"
#include "projects/Referti.h"
#include "projects/TrovaProgetti.h"
#include "shell/DeferredContents.h"
#include "shell/ResultListKit.h"
#include "workers/TrovaIstruttori.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QStringList renewalLikeLines(int count)
{
    static const char *const surnames[] = {"Rossi", "Bianchi", "Verdi", "Esposito", "Romano", "Colombo", "Ricci"};
    QRandomGenerator random(7);
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromLatin1(surnames[random.bounded(7)]) + QLatin1Char(' ')
            + QString::number(random.bounded(100000));
        lines << name.leftJustified(40) + QStringLiteral("  Scadenza: %1/%2/2026").arg(random.bounded(1, 29), 2, 10, QLatin1Char('0')).arg(random.bounded(1, 13), 2, 10, QLatin1Char('0'))
                + QStringLiteral("  Tel. 333 %1  Rata: \u20AC 1250,00  Tipo: Tempo determinato").arg(random.bounded(1000000, 9999999));
    }
    return lines;
}

void FillResultList(benchmark::State &state)
{
    const QStringList lines = renewalLikeLines(int(state.range(0)));
    QWidget window;
    auto *list = kit::addResultList(&window, QRect(0, 0, 801, 273));
    for (auto _ : state) {
        kit::fillResultList(list, lines);
        benchmark::DoNotOptimize(list->count());
        state.PauseTiming();
        list->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(FillResultList)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// ---- Cerca up to the painted window ---------------------------------------------

constexpr int Projects = 5000;
constexpr int Workers = 50000;

// A program folder with a year of projects and the worker registry, and the
// main windows the searches reach into.
struct Office
{
    QTemporaryDir dir;
    QString year;

    Office()
    {
        ProgramFolder::setOverride(dir.path());
        year = bench::writeArchive(dir, QStringLiteral("2024.prg"), Projects, ProjectRecord::Size, bench::makeProject);
        bench::writeArchive(dir, QStringLiteral("Dipendenti.pro"), Workers, WorkerRecord::Size, bench::makeWorker);
        // Kept for the whole run: this object outlives the application, so the
        // windows are never deleted.
        Startup::createWindows().release();
    }
};

Office &office()
{
    static Office o;
    return o;
}

// One filter of a search: the edit, what is typed in it, the record field.
struct Typed
{
    const char *edit;
    const char *text;
    int field;
};

// A few lines, as an office looks for one person's projects or workers, or
// every record of the archive (every code and every tax code holds the text).
const QList<Typed> &filtersOf(bool workers, bool everyRecord)
{
    static const QList<Typed> projectsFew = {{"txtNome", "ristruttur", ProjectRecord::Name},
                                             {"txtResponsabile", "rossi", ProjectRecord::Manager}};
    static const QList<Typed> projectsAll = {{"txtCodice", "PRJ-", ProjectRecord::Code}};
    static const QList<Typed> workersFew = {{"txtCognome", "ross", WorkerRecord::Surname},
                                            {"txtCodice", "istrut", WorkerRecord::Duty}};
    static const QList<Typed> workersAll = {{"txtCodFisc", "RSSMRA", WorkerRecord::TaxCode}};
    return workers ? (everyRecord ? workersAll : workersFew) : (everyRecord ? projectsAll : projectsFew);
}

// state.range(0): 0 the project search, 1 the worker search;
// state.range(1): 0 a few lines, 1 every record listed.
void CercaToPaintedList(benchmark::State &state)
{
    const bool workers = state.range(0) == 1;
    const QList<Typed> &typed = filtersOf(workers, state.range(1) == 1);
    const QString archive = workers ? (office(), WorkerArchivePath()) : office().year;
    FieldSearch search;
    for (const Typed &t : typed)
        search.add(t.field, QString::fromLatin1(t.text));
    const auto scan = [&] { return workers ? SearchWorkerLines(archive, search) : SearchProjectLines(archive, search); };

    std::vector<double> clickTimes, windowTimes, cercaTimes, scanTimes, ratios;
    int listed = 0;
    for (auto _ : state) {
        std::unique_ptr<QDialog> window;
        if (workers) {
            window = std::make_unique<TfrmTrovaIstruttori>(nullptr);
        } else {
            auto projects = std::make_unique<TfrmTrovaProgetti>(nullptr);
            projects->setArchive(archive);
            window = std::move(projects);
        }
        for (const Typed &t : typed)
            window->findChild<QLineEdit *>(QString::fromLatin1(t.edit))->setText(QString::fromLatin1(t.text));
        window->show();
        QCoreApplication::processEvents();
        auto *cerca = window->findChild<QPushButton *>(QStringLiteral("btnCerca"));

        // Whichever of the two runs first meets the caches as the window's
        // making left them: they take turns.
        const auto scanAlone = [&] {
            const bench::Clock::time_point s0 = bench::Clock::now();
            const QStringList lines = scan();
            benchmark::DoNotOptimize(lines.size());
            scanTimes.push_back(bench::seconds(bench::Clock::now() - s0));
        };
        const bool scanFirst = scanTimes.size() % 2 == 0;
        if (scanFirst)
            scanAlone();

        auto *list = window->findChild<QAbstractItemView *>(QStringLiteral("lstRecords"));
        const bench::Clock::time_point c0 = bench::Clock::now();
        cerca->click();
        clickTimes.push_back(bench::seconds(bench::Clock::now() - c0));
        list->repaint();
        const double spent = bench::seconds(bench::Clock::now() - c0);

        // Painting the list at once paints everything the click left to
        // paint, the panel around the list too: what the user first sees.
        // The whole window painted again, every control of it, is reported
        // beside, not counted: the window's repaint alone leaves the pixels
        // of its controls as they are.
        for (QWidget *control : window->findChildren<QWidget *>())
            control->update();
        const bench::Clock::time_point w0 = bench::Clock::now();
        window->repaint();
        windowTimes.push_back(bench::seconds(bench::Clock::now() - w0));

        listed = list->model()->rowCount();
        state.SetIterationTime(spent);
        cercaTimes.push_back(spent);
        window->close();
        // After the window has let its lines go, as they were before the
        // click: lines still shown would leave the scan no memory to reuse.
        if (!scanFirst)
            scanAlone();
        ratios.push_back(spent / scanTimes.back());
    }
    state.counters["ms"] = bench::median(cercaTimes) * 1e3;
    state.counters["scan_ms"] = bench::median(scanTimes) * 1e3;
    state.counters["ratio"] = bench::median(ratios);
    state.counters["click_ms"] = bench::median(clickTimes) * 1e3;
    state.counters["window_paint_ms"] = bench::median(windowTimes) * 1e3;
    state.counters["listed"] = listed;
    state.SetLabel(workers ? "worker search" : "project search");
}
BENCHMARK(CercaToPaintedList)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"workers", "all"})
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

} // namespace

CORVALUME_WIDGET_BENCHMARK_MAIN()
