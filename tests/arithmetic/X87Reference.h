// The x87 unit as the reference for the software extended-format operations: each operation
// done by the unit itself on operands given as fields. Only where long double is the x87
// extended format (x86-64).
#pragma once

#include <cmath>
#include <cstdint>

#include "arithmetic/SoftFloat80.h"
#include "support/X87Hardware.h"

namespace X87Reference {

using Hardware = X87Hardware::Value;
using Arithmetic::Float80Fields;
namespace Soft = Arithmetic::Soft;

// In the order of SoftFloat80Cases::Op.
enum class Op { Add, Sub, Mul, Div };

// Binary(Op::Add, 1.0, 2^-64) gives 1.0, by fadd.
inline Float80Fields Binary(Op op, Float80Fields a, Float80Fields b) {
  // Volatile operands and result: nothing can be folded at compile time or computed in
  // another precision.
  volatile Hardware x = X87Hardware::Join(a);
  volatile Hardware y = X87Hardware::Join(b);
  volatile Hardware r;
  switch (op) {
    case Op::Add: r = x + y; break;
    case Op::Sub: r = x - y; break;
    case Op::Mul: r = x * y; break;
    case Op::Div: r = x / y; break;
  }
  return X87Hardware::Split(r);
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

// RoundToInteger(2.5) gives 2.0, by frndint.
inline Float80Fields RoundToInteger(Float80Fields a) {
  volatile Hardware x = X87Hardware::Join(a);
  Hardware r = x;
  asm volatile("frndint" : "+t"(r));
  volatile Hardware stored = r;
  return X87Hardware::Split(stored);
}

// Scale(1.0, -16445) gives the smallest denormal, by the C library's ldexpl.
inline Float80Fields Scale(Float80Fields a, int n) {
  volatile Hardware x = X87Hardware::Join(a);
  volatile int power = n;
  volatile Hardware r = std::ldexp(x, power);
  return X87Hardware::Split(r);
}

// FromInt(-3) gives -3.0, by fild.
inline Float80Fields FromInt(int n) {
  volatile int m = n;
  volatile Hardware r = static_cast<Hardware>(m);
  return X87Hardware::Split(r);
}

}  // namespace X87Reference
