// Start-up as the user waits for it: every main window created in order and
// the login window shown, then torn down again for the next round.

#include "WidgetBenchMain.h"

#include "app/Startup.h"
#include "projects/MenuReferti.h"
#include "projects/MenuRiepilogoPagamenti.h"
#include "projects/Referti.h"
#include "shell/Avvio.h"
#include "shell/CambiaPassword.h"
#include "shell/Globals.h"
#include "workers/Istruttori.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

void StartupToLoginWindow(benchmark::State &state)
{
    for (auto _ : state) {
        Startup::createWindows();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(frmPassword);
        state.PauseTiming();
        Startup::destroyWindows();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(StartupToLoginWindow)->Unit(benchmark::kMillisecond);

// The price of making the windows cheap at start: a main window's first show,
// which now builds its controls, up to its first paint.
void FirstShowOfAMainWindow(benchmark::State &state)
{
    using Window = QWidget *(*)();
    const Window windows[] = {
        []() -> QWidget * { return frmAvvio; },       []() -> QWidget * { return frmCambiaPassword; },
        []() -> QWidget * { return frmIstruttori; },  []() -> QWidget * { return frmMenuReferti; },
        []() -> QWidget * { return frmReferti; },     []() -> QWidget * { return frmMenuRiepilogoPagamenti; }};
    const Window which = windows[state.range(0)];
    for (auto _ : state) {
        state.PauseTiming();
        Startup::createWindows();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        which()->show();
        which()->repaint();
        state.PauseTiming();
        state.SetLabel(which()->objectName().toStdString());
        which()->hide();
        Startup::destroyWindows();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(FirstShowOfAMainWindow)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

} // namespace

CORVALUME_WIDGET_BENCHMARK_MAIN()
