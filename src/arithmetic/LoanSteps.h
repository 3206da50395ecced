// The formula steps that several calculations share, each written once: the monthly rate,
// the months and their narrowing, the test for a base that narrows to one, the first month's
// interest and the monthly rate as percent per year. Each is a fixed sequence of checked
// operations, so every caller gets the same bits.
#pragma once

#include "arithmetic/Float48.h"
#include "arithmetic/LoanValues.h"

namespace Arithmetic {

inline constexpr Float80 kOne = 1;
inline constexpr Float80 kMonthsPerYear = 12;
inline constexpr Float80 kPercent = 100;

// MonthlyRate(v) = AnnualRate / 12 / 100, two rounded divisions in this order: 0.00625 for
// 7.5 %. Throws FaultError.
inline Float80 MonthlyRate(const LoanValues& v) {
  return Div(Div(v.AnnualRate, kMonthsPerYear), kPercent);
}

// Months(v) = Years x 12: 360 for 30 years. Throws FaultError.
inline Float80 Months(const LoanValues& v) { return Mul(v.Years, kMonthsPerYear); }

// NarrowedMonths(v) = ToFloat48(Years x 12), the exponent of every power of the formulas.
// Throws FaultError (Overflow from 2^127 months on).
inline Float48 NarrowedMonths(const LoanValues& v) { return ToFloat48(Months(v)); }

// Whether a narrowed base 1 + i is exactly 1, as it is for a rate of 0 and for rates below
// about 1e-9 % a year: there the formulas would divide 0 by 0, or their logarithms have lost
// their digits to cancellation, and the limit is the answer.
inline bool NarrowsToOne(Float48 base) { return ToFloat80(base) == kOne; }

// FirstMonthInterest(v) = LoanAmount x AnnualRate / 12 / 100, in this order: 625 for 100000
// at 7.5 %. Throws FaultError.
inline Float80 FirstMonthInterest(const LoanValues& v) {
  return Div(Div(Mul(v.LoanAmount, v.AnnualRate), kMonthsPerYear), kPercent);
}

// YearlyPercent(0.00625) is 7.5: a monthly fraction as percent per year, (p x 100) x 12.
// Throws FaultError.
inline Float80 YearlyPercent(Float80 monthly) {
  return Mul(Mul(monthly, kPercent), kMonthsPerYear);
}

}  // namespace Arithmetic
