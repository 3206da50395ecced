// FormatFixed on the values the screen and the printer typically show: a payment, a loan
// amount, a rate, a small negative value and one in the scientific layout.
#include <benchmark/benchmark.h>

#include "arithmetic/Float80Literal.h"
#include "arithmetic/FormatFixed.h"

namespace {

using namespace Arithmetic::Literals;

void BM_FormatFixed(benchmark::State& state, Arithmetic::Float80 value, int width) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(Arithmetic::FormatFixed(value, width, 2));
  }
}

BENCHMARK_CAPTURE(BM_FormatFixed, Payment, 699.2145085419729_f80, 10);
BENCHMARK_CAPTURE(BM_FormatFixed, LoanAmount, 104640.59215284474_f80, 10);
BENCHMARK_CAPTURE(BM_FormatFixed, Rate, 7.5_f80, 12);
BENCHMARK_CAPTURE(BM_FormatFixed, SmallNegative, Arithmetic::Negate(0.004_f80), 10);
BENCHMARK_CAPTURE(BM_FormatFixed, Zero, 0.0_f80, 10);
BENCHMARK_CAPTURE(BM_FormatFixed, Scientific, Arithmetic::Negate(5e37_f80), 12);

}  // namespace

BENCHMARK_MAIN();
