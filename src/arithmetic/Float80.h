// Float80, the 80-bit extended format that holds every loan value, constant and intermediate
// result, and the closed set of operations through which everything else computes with it.
//
// Float80 is a value class with no arithmetic operators: outside its own files every step on
// a Float80 is one of the named operations below, so the calculations fix the order and the
// rounding of each step and no raw operator, library call or compiler literal can slip in.
// The class and the operations marked "backend" come from one backend header, chosen by the
// build (HEARTHLEDGER_FLOAT80_BACKEND, Float80X87.h unless told otherwise); the rest are
// written on them here and in Float80Literal.h and Float80Decimal.h. Every backend gives the
// same bits for the same operations.
//
// What a backend provides, in namespace Arithmetic:
// - class Float80: trivially copyable, 0 when default-constructed, an implicit constexpr
//   constructor from int (exact), and deleted constructors from float, double and long double.
// - constexpr == and <=> (a std::partial_ordering): +0 == -0, a NaN is unordered.
// - Add, Sub, Mul, Div (checked: each rounds once to the 64-bit significand, to nearest, ties
//   to even; an infinite or NaN result from finite operands throws FaultError, 0 / 0 is an
//   invalid operation and x / 0 a division by zero).
// - constexpr Negate and plain Abs (the sign only), Scale (x times 2^n, rounded; an overflow
//   throws), RoundToInteger (to nearest, ties to even), ToInteger (toward zero, for
//   |x| < 2^63) and BinaryExponent (the exponent of the leading bit of a finite non-zero x).
// - SplitFloat80 and a constexpr JoinFloat80: the value and its fields, exactly, every
//   encoding included (a constant expression needs a finite valid encoding).
// - EnforceArithmeticRules: puts the rounding rules in force for the run.
#pragma once

#include <cstdint>

#include "arithmetic/Fault.h"
#include "arithmetic/Float80Fields.h"

#ifndef HEARTHLEDGER_FLOAT80_BACKEND
#define HEARTHLEDGER_FLOAT80_BACKEND "arithmetic/Float80X87.h"
#endif
#include HEARTHLEDGER_FLOAT80_BACKEND

namespace Arithmetic {

// TryLn(x): the natural logarithm, correctly rounded (the Float80 nearest to the exact value,
// in every backend); x <= 0 (or a NaN) is an invalid operation, an infinity an overflow.
// TryLn(1) is 0.
Result<Float80> TryLn(const Float80& x) noexcept;

// TryExp(x): e^x, correctly rounded, denormal results included; |x| beyond 16384 ln 2 (about
// 11356.52) is an overflow, and from 32768 ln 2 (about 22713.05) on, an infinity or a NaN an
// invalid operation. TryExp(0) is 1.
Result<Float80> TryExp(const Float80& x) noexcept;

// The same two on the fields of x, for a caller that holds them already and works on fields
// (Power, whose arguments come from Float48): TryLnOfFields gives the fields of TryLn(x),
// TryExpOfFields the value of TryExp(x), with the same faults. TryLnOfFields({false, 16383,
// 0x8000000000000000}) (ln 1) gives the fields of +0.
Result<Float80Fields> TryLnOfFields(Float80Fields x) noexcept;
Result<Float80> TryExpOfFields(Float80Fields x) noexcept;

// Ln(x): TryLn as a checked operation. Throws FaultError.
inline Float80 Ln(const Float80& x) {
  const Result<Float80> r = TryLn(x);
  if (!r) Raise(r.Error);
  return r.Value;
}

// Exp(x): TryExp as a checked operation. Throws FaultError.
inline Float80 Exp(const Float80& x) {
  const Result<Float80> r = TryExp(x);
  if (!r) Raise(r.Error);
  return r.Value;
}

// ToBytes(1) ends in 0x80, 0xFF, 0x3F: the ten bytes of the format as stored in memory
// (BytesOfFields); FromBytes(ToBytes(x)) is x, whatever the encoding.
inline Float80Bytes ToBytes(Float80 x) { return BytesOfFields(SplitFloat80(x)); }
inline Float80 FromBytes(const Float80Bytes& bytes) { return JoinFloat80(FieldsOfBytes(bytes)); }

}  // namespace Arithmetic

#include "arithmetic/Float80Literal.h"
