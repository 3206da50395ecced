// Loan values as a user types them: each token converted as the field entry converts it and
// narrowed through Float48, so that the tests start from the very values the dialogue holds;
// and the comparisons with reference values that the tests share.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "arithmetic/ConvertNumber.h"
#include "arithmetic/Float48.h"
#include "arithmetic/Float80Decimal.h"
#include "arithmetic/LoanValues.h"

namespace TestSupport {

// Typed("699.21") gives 699.209999999962747097015380859375.
inline Arithmetic::Float80 Typed(const char* token) {
  const Arithmetic::Result<Arithmetic::Float80> converted = Arithmetic::ConvertNumber(token);
  EXPECT_TRUE(converted) << token;
  return Arithmetic::ToFloat80(Arithmetic::ToFloat48(converted.Value));
}

// TypedLoan("0", "100000", "7.5", "30") holds the three given values of a payment request;
// the quantity to determine is typed as "0" (the start-up value) or as a sentinel.
inline Arithmetic::LoanValues TypedLoan(const char* payment, const char* loanAmount,
                                        const char* annualRate, const char* years) {
  return Arithmetic::LoanValues{Typed(payment), Typed(loanAmount), Typed(annualRate), Typed(years)};
}

// The four values of a loan as typed, in the order of the screen.
struct TypedValues {
  const char* Payment;
  const char* LoanAmount;
  const char* AnnualRate;
  const char* Years;
};

inline Arithmetic::LoanValues TypedLoan(const TypedValues& typed) {
  return TypedLoan(typed.Payment, typed.LoanAmount, typed.AnnualRate, typed.Years);
}

// Decimal("1e-13") is the Float80 nearest to the text, read at run time.
inline Arithmetic::Float80 Decimal(const std::string& text) {
  const Arithmetic::Result<Arithmetic::Float80> r = Arithmetic::ParseDecimal(text);
  EXPECT_TRUE(r) << text;
  return r.Value;
}

// Whether |actual - expected| <= bound: Near(7.5000001, 7.5, 1e-6) holds.
inline ::testing::AssertionResult Near(Arithmetic::Float80 actual, Arithmetic::Float80 expected,
                                       Arithmetic::Float80 bound) {
  if (Arithmetic::Abs(Arithmetic::Sub(actual, expected)) <= bound) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << Arithmetic::DecimalText(actual, 21) << " is not within "
         << Arithmetic::DecimalText(bound, 6) << " of " << Arithmetic::DecimalText(expected, 21);
}

// Whether actual agrees with expected to `digits` significant digits.
inline ::testing::AssertionResult SameDigits(Arithmetic::Float80 actual,
                                             Arithmetic::Float80 expected, int digits) {
  const Arithmetic::Float80 scale = expected == 0 ? 1 : Arithmetic::Abs(expected);
  const Arithmetic::Float80 bound = Arithmetic::Mul(scale, Decimal("1e-" + std::to_string(digits)));
  if (Arithmetic::Abs(Arithmetic::Sub(actual, expected)) <= bound) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << Arithmetic::DecimalText(actual, 21) << " is not "
         << Arithmetic::DecimalText(expected, 21) << " to " << digits << " digits";
}

// Whether actual matches every digit written in `expected` (rounded to its last digit):
// MatchesDigits(0.00453754316382058341, "0.0045375431638205834") holds.
inline ::testing::AssertionResult MatchesDigits(Arithmetic::Float80 actual,
                                                const std::string& expected) {
  const std::size_t point = expected.find('.');
  const std::size_t e = expected.find_first_of("eE");
  const int decimals =
      point == std::string::npos
          ? 0
          : static_cast<int>((e == std::string::npos ? expected.size() : e) - point - 1);
  const int exponent = e == std::string::npos ? 0 : std::stoi(expected.substr(e + 1));
  const Arithmetic::Float80 half = Decimal("5e" + std::to_string(exponent - decimals - 1));
  if (Arithmetic::Abs(Arithmetic::Sub(actual, Decimal(expected))) <= half) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << Arithmetic::DecimalText(actual, 21) << " does not read as " << expected;
}

}  // namespace TestSupport
