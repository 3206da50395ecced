// Why a calculation yields no value, the exception that carries a fault from the operation
// where it happens to the edge of the calculation, and the one fault boundary that turns it
// back into a value-or-fault result.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string_view>

namespace Arithmetic {

// Why a calculation yields no value.
enum class Fault : std::uint8_t {
  None,              // no fault: the value is there
  InvalidOperation,  // 0/0, Ln of a value <= 0, Power with a base <= 0, and the like
  DivisionByZero,    // a non-zero number divided by zero
  Overflow,          // a result beyond the Float80 range, Exp beyond its range, ToFloat48 >= 2^127
  NoRate,            // not an arithmetic fault: no interest rate solves the given values
};

// FaultName(Fault::DivisionByZero) gives "DivisionByZero", the enumerator's own name.
std::string_view FaultName(Fault fault);

// Faults by name in test failures: PrintTo(Fault::Overflow, &os) writes "Overflow".
void PrintTo(Fault fault, std::ostream* os);

// The exception that carries a fault from the operation where it happens to the boundary of
// the calculation. It never leaves the arithmetic library: every public calculation passes
// through Guarded.
struct FaultError {
  Fault Kind;
};

[[noreturn]] inline void Raise(Fault kind) { throw FaultError{kind}; }

// A value or the fault that prevented it.
template <typename T>
struct Result {
  T Value{};
  Fault Error = Fault::None;
  explicit operator bool() const { return Error == Fault::None; }
};

// The fault boundary: Guarded([&] { return Div(a, b); }) runs the computation and gives its
// value, or a default value and the fault it raised: with b = 0 and a = 1, {0, DivisionByZero}.
template <typename Computation>
auto Guarded(Computation&& computation) noexcept -> Result<decltype(computation())> {
  try {
    return {computation()};
  } catch (const FaultError& fault) {
    return {{}, fault.Kind};
  }
}

}  // namespace Arithmetic
