// The loan calculations: each closed form (target under 1 us), the plain Newton iteration
// on its 2601-pass case (under 2 ms), and DetermineRate on the slowest case of the sweep of
// rates found back from rounded payments (under 2 ms).
#include <benchmark/benchmark.h>

#include "arithmetic/DetermineRate.h"
#include "arithmetic/Float48.h"
#include "arithmetic/Float80Literal.h"
#include "arithmetic/LoanFormulas.h"
#include "arithmetic/SolveRate.h"

namespace {

using namespace Arithmetic::Literals;
using Arithmetic::Float80;
using Arithmetic::LoanValues;

// A value as typed: narrowed through Float48.
Float80 Typed(Float80 x) { return Arithmetic::ToFloat80(Arithmetic::ToFloat48(x)); }

void BM_ComputePayment(benchmark::State& state) {
  const LoanValues v{0, 100000, 7.5_f80, 30};
  for (auto _ : state) {
    benchmark::DoNotOptimize(Arithmetic::ComputePayment(v));
  }
}
BENCHMARK(BM_ComputePayment);

void BM_ComputeLoanAmount(benchmark::State& state) {
  const LoanValues v{1000, 0, 8, 15};
  for (auto _ : state) {
    benchmark::DoNotOptimize(Arithmetic::ComputeLoanAmount(v));
  }
}
BENCHMARK(BM_ComputeLoanAmount);

void BM_ComputeYears(benchmark::State& state) {
  const LoanValues v{Typed(699.21_f80), 100000, 7.5_f80, 0};
  for (auto _ : state) {
    benchmark::DoNotOptimize(Arithmetic::ComputeYears(v));
  }
}
BENCHMARK(BM_ComputeYears);

void BM_SolveRate2601Passes(benchmark::State& state) {
  for (auto _ : state) {
    const LoanValues v{100, 11300, 0, 30};
    const Arithmetic::RateOutcome solved = Arithmetic::SolveRate(v);
    if (!solved) state.SkipWithError("SolveRate faulted");
    benchmark::DoNotOptimize(solved.AnnualRate);
  }
}
BENCHMARK(BM_SolveRate2601Passes)->Unit(benchmark::kMicrosecond);

// 36 years at 10.5 %: the payment 895.78 takes the iteration 3064 passes, the most of the
// sweep (1 to 40 years, -20 % to 40 % on a grid of 0.25 %).
void BM_DetermineRateSlowestOfSweep(benchmark::State& state) {
  for (auto _ : state) {
    const LoanValues v{Typed(895.78_f80), 100000, 0, 36};
    const Arithmetic::Result<Float80> rate = Arithmetic::DetermineRate(v);
    if (!rate) state.SkipWithError("no rate");
    benchmark::DoNotOptimize(rate.Value);
  }
}
BENCHMARK(BM_DetermineRateSlowestOfSweep)->Unit(benchmark::kMicrosecond);

// The iteration faults in pass 2 and the bracketing search finds 7.50 %.
void BM_DetermineRateAfterFault(benchmark::State& state) {
  for (auto _ : state) {
    const LoanValues v{Typed(699.21_f80), 100000, 0, 30};
    const Arithmetic::Result<Float80> rate = Arithmetic::DetermineRate(v);
    if (!rate) state.SkipWithError("no rate");
    benchmark::DoNotOptimize(rate.Value);
  }
}
BENCHMARK(BM_DetermineRateAfterFault)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
