// The correctly rounded Ln and Exp per call beside glibc's logl and expl (the x87
// instructions), and 7,803 Ln + Exp pairs, the Power calls of the 2601-pass rate solve, beside
// 7,803 logl + expl pairs. Targets: each within 1.5 times the glibc figure.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "arithmetic/Float80.h"
#include "arithmetic/LnExp.h"
#include "support/X87Hardware.h"

namespace {

using Arithmetic::Float80;
using Arithmetic::Float80Fields;
using Hardware = X87Hardware::Value;

constexpr int kArguments = 1024;
constexpr int kPairs = 7803;  // 2601 passes, three Power calls each

// kArguments values spread over [lo, hi), the same every run, in the x87 unit's format.
std::vector<Hardware> Spread(Hardware lo, Hardware hi) {
  std::mt19937_64 random(7803);
  std::vector<Hardware> values(kArguments);
  for (Hardware& v : values) v = lo + (hi - lo) * static_cast<Hardware>(random() >> 11) / 0x1p53L;
  return values;
}

std::vector<Float80Fields> FieldsOf(const std::vector<Hardware>& values) {
  std::vector<Float80Fields> fields;
  for (const Hardware v : values) fields.push_back(X87Hardware::Split(v));
  return fields;
}

// The same values as the program's Float80.
std::vector<Float80> ValuesOf(const std::vector<Hardware>& values) {
  std::vector<Float80> result;
  for (const Float80Fields& f : FieldsOf(values)) result.push_back(Arithmetic::JoinFloat80(f));
  return result;
}

const std::vector<Hardware> kLnArguments = Spread(0.9L, 1.5L);
const std::vector<Hardware> kExpArguments = Spread(-50, 50);
// Monthly bases as the rate solver meets them, raised to 360 months.
const std::vector<Hardware> kBases = Spread(1.0001L, 1.02L);

void BM_LnNearest(benchmark::State& state) {
  const std::vector<Float80Fields> args = FieldsOf(kLnArguments);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Arithmetic::LnNearest(args[i]));
    i = (i + 1) % kArguments;
  }
}
BENCHMARK(BM_LnNearest);

void BM_Ln(benchmark::State& state) {
  const std::vector<Float80> args = ValuesOf(kLnArguments);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Arithmetic::Ln(args[i]));
    i = (i + 1) % kArguments;
  }
}
BENCHMARK(BM_Ln);

void BM_GlibcLogl(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(logl(kLnArguments[i]));
    i = (i + 1) % kArguments;
  }
}
BENCHMARK(BM_GlibcLogl);

void BM_ExpNearest(benchmark::State& state) {
  const std::vector<Float80Fields> args = FieldsOf(kExpArguments);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Arithmetic::ExpNearest(args[i]));
    i = (i + 1) % kArguments;
  }
}
BENCHMARK(BM_ExpNearest);

void BM_Exp(benchmark::State& state) {
  const std::vector<Float80> args = ValuesOf(kExpArguments);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Arithmetic::Exp(args[i]));
    i = (i + 1) % kArguments;
  }
}
BENCHMARK(BM_Exp);

void BM_GlibcExpl(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(expl(kExpArguments[i]));
    i = (i + 1) % kArguments;
  }
}
BENCHMARK(BM_GlibcExpl);

// Exp(360 Ln(base)) 7,803 times, as Power computes it.
void BM_LnExpPairs7803(benchmark::State& state) {
  const std::vector<Float80> bases = ValuesOf(kBases);
  for (auto _ : state) {
    for (int n = 0; n < kPairs; ++n) {
      benchmark::DoNotOptimize(
          Arithmetic::Exp(Arithmetic::Mul(360, Arithmetic::Ln(bases[n % kArguments]))));
    }
  }
}
BENCHMARK(BM_LnExpPairs7803)->Unit(benchmark::kMicrosecond);

void BM_GlibcLoglExplPairs7803(benchmark::State& state) {
  for (auto _ : state) {
    for (int n = 0; n < kPairs; ++n) {
      benchmark::DoNotOptimize(expl(360 * logl(kBases[n % kArguments])));
    }
  }
}
BENCHMARK(BM_GlibcLoglExplPairs7803)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
