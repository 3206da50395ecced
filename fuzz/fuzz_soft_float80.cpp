// Two operands of any ten bytes each and a power of two: every software extended-format
// operation must give the x87 unit's bits for them. A mismatch prints the operands and
// aborts.
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "arithmetic/SoftFloat80.h"
#include "arithmetic/X87Reference.h"
#include "support/X87Hardware.h"

namespace {

using Arithmetic::Float80Fields;
namespace Soft = Arithmetic::Soft;
using X87Reference::Op;

[[noreturn]] void Mismatch(const char* operation, Float80Fields a, Float80Fields b, int n) {
  std::fprintf(stderr,
               "%s differs for {%d, 0x%04X, 0x%016" PRIX64 "} and {%d, 0x%04X, 0x%016" PRIX64
               "}, n %d\n",
               operation, a.Negative ? 1 : 0, a.BiasedExponent, a.Significand, b.Negative ? 1 : 0,
               b.BiasedExponent, b.Significand, n);
  std::abort();
}

// Reads ten bytes without a bounds check, so the caller must have checked the size. No encoding is
// filtered out.
Float80Fields Operand(const std::uint8_t* data) {
  Arithmetic::Float80Bytes bytes;
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = data[i];
  return Arithmetic::FieldsOfBytes(bytes);
}

}  // namespace

// libFuzzer calls this once before the first input, so the x87 rules are in force before any
// comparison.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  X87Hardware::PutRulesInForce();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 22) return 0;
  const Float80Fields a = Operand(data);
  const Float80Fields b = Operand(data + 10);
  // A power from -32768 to 32767 reaches every result of Scale: beyond it nothing changes.
  const int n = static_cast<std::int16_t>(data[20] | (data[21] << 8));

  struct Binary {
    const char* Name;
    Op Operation;
    Float80Fields (*Software)(Float80Fields, Float80Fields);
  };
  const Binary binaries[] = {{"Add", Op::Add, Soft::Add},
                             {"Sub", Op::Sub, Soft::Sub},
                             {"Mul", Op::Mul, Soft::Mul},
                             {"Div", Op::Div, Soft::Div}};
  for (const Binary& op : binaries) {
    if (X87Reference::Binary(op.Operation, a, b) != op.Software(a, b)) Mismatch(op.Name, a, b, n);
  }
  if (X87Reference::Compare(a, b) != Soft::Compare(a, b)) Mismatch("Compare", a, b, n);
  if (X87Reference::RoundToInteger(a) != Soft::RoundToInteger(a))
    Mismatch("RoundToInteger", a, b, n);
  if (X87Reference::Scale(a, n) != Soft::Scale(a, n)) Mismatch("Scale", a, b, n);
  const auto whole = static_cast<int>(static_cast<std::uint32_t>(a.Significand));
  if (X87Reference::FromInt(whole) != Soft::FromInt(whole)) Mismatch("FromInt", a, b, n);
  return 0;
}
