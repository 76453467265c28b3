// Rounding amounts to four decimals: the software extended arithmetic every
// platform uses beside the x87 hardware it reproduces, Rounder as the windows
// call it, and its one caller for scale.

#include "common/ExtendedRounding.h"
#include "common/TextRoutines.h"

#include <QStringList>

#include <benchmark/benchmark.h>

#include <vector>
#include <random>

namespace {

constexpr int Digits = 4;

// Typed amounts (cents to millions, up to six decimals), a third of them
// lying on a half at the fifth decimal.
const std::vector<double> &amounts()
{
    static const std::vector<double> values = [] {
        std::mt19937_64 rng(42);
        std::uniform_int_distribution<long long> units(0, 5000000000000LL);
        std::vector<double> v;
        for (int i = 0; i < 4096; ++i)
            v.push_back(static_cast<double>(units(rng)) / 1e6 + (i % 3 ? 0.0 : 0.00005));
        return v;
    }();
    return values;
}

double software(double x) { return extended::roundScaled(x, 1e4); }
double softwareRounder(double x) { return Rounder(x, Digits); }
#if LDBL_MANT_DIG == 64
double hardware(double x) { return extended::roundScaledNative(x, 1e4); }
// Rounder as it would be with the hardware doing the arithmetic.
double hardwareRounder(double x) { return extended::roundScaledNative(x, extended::decimalScale(Digits)); }
#endif

template <double (*round)(double)>
void roundAll(benchmark::State &state)
{
    const std::vector<double> &values = amounts();
    for (auto _ : state) {
        for (double x : values)
            benchmark::DoNotOptimize(round(x));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

BENCHMARK_TEMPLATE(roundAll, software)->Name("Software");
BENCHMARK_TEMPLATE(roundAll, softwareRounder)->Name("Rounder");
#if LDBL_MANT_DIG == 64
BENCHMARK_TEMPLATE(roundAll, hardware)->Name("Hardware");
BENCHMARK_TEMPLATE(roundAll, hardwareRounder)->Name("RounderOnHardware");
#endif

void BM_NormaliseMoneyText(benchmark::State &state)
{
    QStringList texts;
    for (double x : amounts())
        texts << QString::number(x, 'f', 6).replace(QLatin1Char('.'), QLatin1Char(','));
    for (auto _ : state) {
        for (const QString &text : texts)
            benchmark::DoNotOptimize(NormaliseMoneyText(text));
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_NormaliseMoneyText);

} // namespace

BENCHMARK_MAIN();
