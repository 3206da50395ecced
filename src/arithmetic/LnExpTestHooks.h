// For the tests only: what the fast Ln and Exp compute before they round, so that a test can
// hold each error bound against the exact value, and how often MPFR answered instead. The
// program calls LnNearest and ExpNearest and never these.
#pragma once

#include <cstdint>
#include <optional>

#include "arithmetic/Float80Fields.h"
#include "arithmetic/UInt128.h"

namespace Arithmetic {

// An unrounded result of the fast path: the exact value lies within Bound units of
// (-1)^Negative x Value x 2^Scale, Bound being the error bound of the path that computed it
// (the one the rounding test uses). LnExp.cpp rounds these very values.
struct FastEstimate {
  bool Negative = false;
  UInt128 Value;
  int Scale = 0;
  UInt128 Bound;
};

// LnFastEstimate(x) for a finite x > 0 other than 1 in a valid encoding, denormals included;
// nullopt for any other x. LnFastEstimate of 2 gives ln 2 2^112 to within 512, at scale
// 2^-112.
std::optional<FastEstimate> LnFastEstimate(Float80Fields x);

// ExpFastEstimate(x) for 2^-66 <= |x| < 2^14 in a valid encoding; nullopt for any other x
// (smaller ones give 1 without an estimate, larger ones go to MPFR).
std::optional<FastEstimate> ExpFastEstimate(Float80Fields x);

// How many calls of LnNearest and ExpNearest so far were answered by MPFR because the fast
// path could not decide the rounding (or the argument lies outside its reach).
std::uint64_t LnExpFallbacks();

}  // namespace Arithmetic
