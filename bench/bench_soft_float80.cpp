// The software extended-format operations on a spread of loan-sized operands (amounts,
// rates, monthly factors): the time of one operation, the operands changing from call to call.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "arithmetic/SoftFloat80.h"

namespace {

using Arithmetic::Float80Fields;
namespace Soft = Arithmetic::Soft;

constexpr std::size_t kOperands = 1024;  // a power of two, for the index mask

// Normal values with exponents from 2^-20 to 2^30 and mixed significands, the same each run.
std::vector<Float80Fields> Operands() {
  std::vector<Float80Fields> values;
  std::uint64_t state = 0x0123456789ABCDEF;
  for (std::size_t i = 0; i < kOperands; ++i) {
    state = state * 6364136223846793005 + 1442695040888963407;
    const int exponent = Arithmetic::kFloat80Bias - 20 + static_cast<int>((state >> 33) % 51);
    values.push_back(
        {(state & 1) != 0 && i % 4 == 0, exponent, state | Arithmetic::kFloat80IntegerBit});
  }
  return values;
}

template <Float80Fields (*Operation)(Float80Fields, Float80Fields)>
void BM_Binary(benchmark::State& state) {
  const std::vector<Float80Fields> values = Operands();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Operation(values[i], values[(i + 1) & (kOperands - 1)]));
    i = (i + 1) & (kOperands - 1);
  }
}

BENCHMARK(BM_Binary<Soft::Add>)->Name("Soft::Add");
BENCHMARK(BM_Binary<Soft::Sub>)->Name("Soft::Sub");
BENCHMARK(BM_Binary<Soft::Mul>)->Name("Soft::Mul");
BENCHMARK(BM_Binary<Soft::Div>)->Name("Soft::Div");

void BM_Compare(benchmark::State& state) {
  const std::vector<Float80Fields> values = Operands();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Soft::Compare(values[i], values[(i + 1) & (kOperands - 1)]));
    i = (i + 1) & (kOperands - 1);
  }
}
BENCHMARK(BM_Compare)->Name("Soft::Compare");

void BM_RoundToInteger(benchmark::State& state) {
  const std::vector<Float80Fields> values = Operands();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Soft::RoundToInteger(values[i]));
    i = (i + 1) & (kOperands - 1);
  }
}
BENCHMARK(BM_RoundToInteger)->Name("Soft::RoundToInteger");

void BM_Scale(benchmark::State& state) {
  const std::vector<Float80Fields> values = Operands();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Soft::Scale(values[i], static_cast<int>(i % 64) - 32));
    i = (i + 1) & (kOperands - 1);
  }
}
BENCHMARK(BM_Scale)->Name("Soft::Scale");

}  // namespace

BENCHMARK_MAIN();
