// Any bytes as one token: ConvertNumber must not crash or invoke undefined behaviour, and a
// token it accepts must have a finite value that the display and the narrowing can take.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "arithmetic/ConvertNumber.h"
#include "arithmetic/Float48.h"
#include "arithmetic/FormatFixed.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view token(reinterpret_cast<const char*>(data), size);
  const Arithmetic::Result<Arithmetic::Float80> r = Arithmetic::ConvertNumber(token);
  if (!r) {
    if (r.Error != Arithmetic::Fault::InvalidOperation) std::abort();
    return 0;
  }
  if (Arithmetic::SplitFloat80(r.Value).BiasedExponent == Arithmetic::kFloat80MaxBiasedExponent) {
    std::abort();  // an infinity or a NaN
  }
  Arithmetic::TryToFloat48(r.Value);
  if (Arithmetic::FormatFixed(r.Value, 10, 2).empty()) std::abort();
  return 0;
}
