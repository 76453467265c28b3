// Start-up as the user waits for it: every main window created in order and
// the login window shown, then torn down again for the next round.

#include "shell/Globals.h"
#include "app/Startup.h"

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

} // namespace

int main(int argc, char **argv)
{
    // Windows need a display; the benchmark measures our work, not a screen's.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
