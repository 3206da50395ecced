// The x87 unit as the reference for the software extended-format operations: each operation
// done by the unit itself on operands given as fields, with the exceptions it raised read
// from its status word. Only where long double is the x87 extended format (x86-64).
#pragma once

#include <cmath>
#include <cstdint>

#include "arithmetic/Float80.h"
#include "arithmetic/Float80Bits.h"
#include "arithmetic/SoftFloat80.h"

namespace X87Reference {

using Arithmetic::Float80;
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
  volatile Float80 x = Arithmetic::JoinFloat80(a);
  volatile Float80 y = Arithmetic::JoinFloat80(b);
  volatile Float80 r;
  ClearExceptions();
  switch (op) {
    case Op::Add: r = x + y; break;
    case Op::Sub: r = x - y; break;
    case Op::Mul: r = x * y; break;
    case Op::Div: r = x / y; break;
  }
  const Soft::Exceptions raised = RaisedExceptions();
  return {Arithmetic::SplitFloat80(r), raised};
}

// Compare(NaN, NaN) gives Unordered, by the comparisons of long double.
inline Soft::Ordering Compare(Float80Fields a, Float80Fields b) {
  volatile Float80 x = Arithmetic::JoinFloat80(a);
  volatile Float80 y = Arithmetic::JoinFloat80(b);
  const Float80 u = x;
  const Float80 v = y;
  if (u < v) return Soft::Ordering::Less;
  if (u == v) return Soft::Ordering::Equal;
  if (u > v) return Soft::Ordering::Greater;
  return Soft::Ordering::Unordered;
}

// RoundToInteger(2.5) gives {2.0, no exceptions}, by frndint.
inline Outcome RoundToInteger(Float80Fields a) {
  volatile Float80 x = Arithmetic::JoinFloat80(a);
  Float80 r = x;
  ClearExceptions();
  asm volatile("frndint" : "+t"(r));
  volatile Float80 stored = r;
  const Soft::Exceptions raised = RaisedExceptions();
  return {Arithmetic::SplitFloat80(stored), raised};
}

struct IntegerOutcome {
  std::int64_t Value;
  Soft::Exceptions Raised;
  bool operator==(const IntegerOutcome&) const = default;
};

// ToInt64(2^63) gives {INT64_MIN, invalid operation}, by fistp.
inline IntegerOutcome ToInt64(Float80Fields a) {
  volatile Float80 x = Arithmetic::JoinFloat80(a);
  const Float80 v = x;
  std::int64_t stored = 0;
  ClearExceptions();
  asm volatile("fistpll %0" : "=m"(stored) : "t"(v) : "st", "memory");
  const Soft::Exceptions raised = RaisedExceptions();
  return {stored, raised};
}

// Scale(1.0, -16445) gives the smallest denormal, by the C library's ldexpl.
inline Outcome Scale(Float80Fields a, int n) {
  volatile Float80 x = Arithmetic::JoinFloat80(a);
  volatile int power = n;
  ClearExceptions();
  volatile Float80 r = std::ldexp(x, power);
  const Soft::Exceptions raised = RaisedExceptions();
  return {Arithmetic::SplitFloat80(r), raised};
}

// FromInt64(-3) gives -3.0, by fild.
inline Float80Fields FromInt64(std::int64_t n) {
  volatile std::int64_t m = n;
  volatile Float80 r = static_cast<Float80>(m);
  return Arithmetic::SplitFloat80(r);
}

}  // namespace X87Reference
