// Start-up as the user waits for it: every main window created in order and
// the login window shown, then torn down again for the next round.

#include "WidgetBenchMain.h"

#include "app/Startup.h"
#include "projects/MenuReferti.h"
#include "projects/MenuRiepilogoPagamenti.h"
#include "projects/Referti.h"
#include "shell/Avvio.h"
#include "shell/CambiaPassword.h"
#include "workers/Istruttori.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

void StartupToLoginWindow(benchmark::State &state)
{
    for (auto _ : state) {
        std::unique_ptr<Startup::Windows> windows = Startup::createWindows();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(windows->frmPassword);
        state.PauseTiming();
        windows.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(StartupToLoginWindow)->Unit(benchmark::kMillisecond);

// The price of making the windows cheap at start: a main window's first show,
// which now builds its controls, up to its first paint.
void FirstShowOfAMainWindow(benchmark::State &state)
{
    using Window = QWidget *(*)(const app::MainWindows &);
    const Window windows[] = {
        [](const app::MainWindows &w) -> QWidget * { return w.frmAvvio; },
        [](const app::MainWindows &w) -> QWidget * { return w.frmCambiaPassword; },
        [](const app::MainWindows &w) -> QWidget * { return w.frmIstruttori; },
        [](const app::MainWindows &w) -> QWidget * { return w.frmMenuReferti; },
        [](const app::MainWindows &w) -> QWidget * { return w.frmReferti; },
        [](const app::MainWindows &w) -> QWidget * { return w.frmMenuRiepilogoPagamenti; }};
    const Window which = windows[state.range(0)];
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Startup::Windows> started = Startup::createWindows();
        QWidget *window = which(*started);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        window->show();
        window->repaint();
        state.PauseTiming();
        state.SetLabel(window->objectName().toStdString());
        window->hide();
        started.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(FirstShowOfAMainWindow)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

} // namespace

CORVALUME_WIDGET_BENCHMARK_MAIN()
