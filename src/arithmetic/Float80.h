// Float80, the 80-bit extended format that holds every loan value, constant and intermediate
// result, and the checked operations through which the calculations compute with it.
//
// Each checked operation rounds once to the 64-bit significand (the x87 default: 64-bit
// precision, round to nearest, ties to even) and looks at its own result: an operation that
// would produce an infinity or a NaN from finite operands is an arithmetic fault and throws
// FaultError at once, so no infinity or NaN travels on (1 / inf would quietly give 0).
// Calculations catch FaultError at their boundary and hand the Fault to their caller.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Arithmetic {

using Float80 = long double;

static_assert(std::numeric_limits<Float80>::digits == 64,
              "Hearthledger needs the x87 80-bit extended format as long double "
              "(a 64-bit significand): build it with GCC or Clang on x86-64");
static_assert(std::numeric_limits<Float80>::max_exponent == 16384 &&
                  std::numeric_limits<Float80>::min_exponent == -16381,
              "long double must have the exponent range of the x87 extended format");

// Why a calculation yields no value.
enum class Fault : std::uint8_t {
  None,              // no fault: the value is there
  InvalidOperation,  // 0/0, Ln of a value <= 0, Power with a base <= 0, and the like
  DivisionByZero,    // a non-zero number divided by zero
  Overflow,          // a result beyond the Float80 range, Exp beyond its range, ToFloat48 >= 2^127
  NoRate,            // not an arithmetic fault: no interest rate solves the given values
};

// The exception that carries a fault from the operation where it happens to the boundary of
// the calculation. It never leaves the arithmetic library.
struct FaultError {
  Fault Kind;
};

// A value or the fault that prevented it.
template <typename T>
struct Result {
  T Value{};
  Fault Error = Fault::None;
  explicit operator bool() const { return Error == Fault::None; }
};

[[noreturn]] inline void Raise(Fault kind) { throw FaultError{kind}; }

// Add(a, b) is a + b rounded to Float80; an infinite result is an overflow.
inline Float80 Add(Float80 a, Float80 b) {
  const Float80 r = a + b;
  if (!std::isfinite(r)) Raise(Fault::Overflow);  // operands are always finite
  return r;
}

inline Float80 Sub(Float80 a, Float80 b) {
  const Float80 r = a - b;
  if (!std::isfinite(r)) Raise(Fault::Overflow);
  return r;
}

inline Float80 Mul(Float80 a, Float80 b) {
  const Float80 r = a * b;
  if (!std::isfinite(r)) Raise(Fault::Overflow);
  return r;
}

// Div(a, 0) is a division by zero, Div(0, 0) an invalid operation.
inline Float80 Div(Float80 a, Float80 b) {
  if (b == 0) Raise(a == 0 ? Fault::InvalidOperation : Fault::DivisionByZero);
  const Float80 r = a / b;
  if (!std::isfinite(r)) Raise(Fault::Overflow);
  return r;
}

// Ln(x), the natural logarithm within about one unit in the last place; x <= 0 is invalid.
Float80 Ln(Float80 x);

// Exp(x) = e^x within about one unit in the last place; |x| beyond 16384 ln 2 (about
// 11356.52) is an overflow, and from about 22713.05 on an invalid operation.
Float80 Exp(Float80 x);

// Puts the arithmetic rules in force for the run: the x87 unit computes with the full 64-bit
// significand and rounds to nearest, ties to even. (Linux starts processes so; this makes it
// certain whatever a library did before.) Faults stay masked: each checked operation looks at
// its own result. Called once at start-up, before the first calculation.
void EnforceArithmeticRules();

}  // namespace Arithmetic
