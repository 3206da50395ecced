// FormatFixed on the values the screen and the printer typically show: a payment, a loan
// amount, a rate, a small negative value and one in the scientific layout.
#include <benchmark/benchmark.h>

#include "arithmetic/FormatFixed.h"

namespace {

void BM_FormatFixed(benchmark::State& state, Arithmetic::Float80 value, int width) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(Arithmetic::FormatFixed(value, width, 2));
  }
}

BENCHMARK_CAPTURE(BM_FormatFixed, Payment, 699.2145085419729L, 10);
BENCHMARK_CAPTURE(BM_FormatFixed, LoanAmount, 104640.59215284474L, 10);
BENCHMARK_CAPTURE(BM_FormatFixed, Rate, 7.5L, 12);
BENCHMARK_CAPTURE(BM_FormatFixed, SmallNegative, -0.004L, 10);
BENCHMARK_CAPTURE(BM_FormatFixed, Zero, 0.0L, 10);
BENCHMARK_CAPTURE(BM_FormatFixed, Scientific, -5e37L, 12);

}  // namespace

BENCHMARK_MAIN();
