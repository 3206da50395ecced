// The x87 unit as the reference for the software extended-format operations: each operation
// done by the unit itself on operands given as fields, with the exceptions it raised read
// from its status word. Only where long double is the x87 extended format (x86-64).
#pragma once

#include <cmath>
#include <cstdint>

#include "arithmetic/SoftFloat80.h"
#include "support/X87Hardware.h"

namespace X87Reference {

using Hardware = X87Hardware::Value;
using Arithmetic::Float80Fields;
namespace Soft = Arithmetic::Soft;

// Clears the exception flags of the status word.
inline void ClearExceptions() { asm volatile("fnclex" ::: "memory"); }

// The faults among the flags raised since ClearExceptions: invalid operation (IE), division
// by zero (ZE), overflow (OE).
inline Soft::Exceptions RaisedExceptions() {
  std::uint16_t status = 0;
  asm volatile("fnstsw %0" : "=a"(status)::"memory");
  Soft::Exceptions raised = Soft::kNoExceptions;
  if ((status & 0x01) != 0) raised |= Soft::kInvalidOperation;
  if ((status & 0x04) != 0) raised |= Soft::kDivisionByZero;
  if ((status & 0x08) != 0) raised |= Soft::kOverflow;
  return raised;
}

// In the order of SoftFloat80Cases::Op.
enum class Op { Add, Sub, Mul, Div };

struct Outcome {
  Float80Fields Value;
  Soft::Exceptions Raised = Soft::kNoExceptions;
  bool operator==(const Outcome&) const = default;
};

// Binary(Op::Add, 1.0, 2^-64) gives {1.0, no exceptions}, by fadd.
inline Outcome Binary(Op op, Float80Fields a, Float80Fields b) {
  // Volatile operands and result: nothing can be folded or kept in a register across the
  // reading of the status word.
  volatile Hardware x = X87Hardware::Join(a);
  volatile Hardware y = X87Hardware::Join(b);
  volatile Hardware r;
  ClearExceptions();
  switch (op) {
    case Op::Add: r = x + y; break;
    case Op::Sub: r = x - y; break;
    case Op::Mul: r = x * y; break;
    case Op::Div: r = x / y; break;
  }
  const Soft::Exceptions raised = RaisedExceptions();
  return {X87Hardware::Split(r), raised};
}

// Compare(NaN, NaN) gives Unordered, by the comparisons of long double.
inline Soft::Ordering Compare(Float80Fields a, Float80Fields b) {
  volatile Hardware x = X87Hardware::Join(a);
  volatile Hardware y = X87Hardware::Join(b);
  const Hardware u = x;
  const Hardware v = y;
  if (u < v) return Soft::Ordering::Less;
  if (u == v) return Soft::Ordering::Equal;
  if (u > v) return Soft::Ordering::Greater;
  return Soft::Ordering::Unordered;
}

// RoundToInteger(2.5) gives {2.0, no exceptions}, by frndint.
inline Outcome RoundToInteger(Float80Fields a) {
  volatile Hardware x = X87Hardware::Join(a);
  Hardware r = x;
  ClearExceptions();
  asm volatile("frndint" : "+t"(r));
  volatile Hardware stored = r;
  const Soft::Exceptions raised = RaisedExceptions();
  return {X87Hardware::Split(stored), raised};
}

struct IntegerOutcome {
  std::int64_t Value;
  Soft::Exceptions Raised;
  bool operator==(const IntegerOutcome&) const = default;
};

// ToInt64(2^63) gives {INT64_MIN, invalid operation}, by fistp.
inline IntegerOutcome ToInt64(Float80Fields a) {
  volatile Hardware x = X87Hardware::Join(a);
  const Hardware v = x;
  std::int64_t stored = 0;
  ClearExceptions();
  asm volatile("fistpll %0" : "=m"(stored) : "t"(v) : "st", "memory");
  const Soft::Exceptions raised = RaisedExceptions();
  return {stored, raised};
}

// Scale(1.0, -16445) gives the smallest denormal, by the C library's ldexpl.
inline Outcome Scale(Float80Fields a, int n) {
  volatile Hardware x = X87Hardware::Join(a);
  volatile int power = n;
  ClearExceptions();
  volatile Hardware r = std::ldexp(x, power);
  const Soft::Exceptions raised = RaisedExceptions();
  return {X87Hardware::Split(r), raised};
}

// FromInt64(-3) gives -3.0, by fild.
inline Float80Fields FromInt64(std::int64_t n) {
  volatile std::int64_t m = n;
  volatile Hardware r = static_cast<Hardware>(m);
  return X87Hardware::Split(r);
}

}  // namespace X87Reference
