#pragma once
// main() of a benchmark of windows: they need an application and a display,
// and what is measured is our work, not a screen's.

#include <QApplication>

#include <benchmark/benchmark.h>

#define CORVALUME_WIDGET_BENCHMARK_MAIN()                                                     \
    int main(int argc, char **argv)                                                           \
    {                                                                                         \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                   \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                          \
        QApplication app(argc, argv);                                                         \
        benchmark::Initialize(&argc, argv);                                                   \
        benchmark::RunSpecifiedBenchmarks();                                                  \
        benchmark::Shutdown();                                                                \
        return 0;                                                                             \
    }
