// Showing a long result list: the lines sorted and put into the list box, as
// the renewal list does with two workers in five of a 50,000-worker registry.

#include "WidgetBenchMain.h"

#include "shell/ResultListKit.h"

#include <QApplication>
#include <QListWidget>
#include <QRandomGenerator>
#include <QStringList>

#include <benchmark/benchmark.h>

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
    QListWidget *list = kit::addResultList(&window, QRect(0, 0, 801, 273));
    for (auto _ : state) {
        kit::fillResultList(list, lines);
        benchmark::DoNotOptimize(list->count());
        state.PauseTiming();
        list->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(FillResultList)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

CORVALUME_WIDGET_BENCHMARK_MAIN()
