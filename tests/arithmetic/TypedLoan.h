// Loan values as a user types them: each token converted as the field entry converts it and
// narrowed through Float48, so that the tests start from the very values the dialogue holds.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#include "arithmetic/ConvertNumber.h"
#include "arithmetic/Float48.h"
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
  return Arithmetic::LoanValues{Typed(payment), Typed(loanAmount), Typed(annualRate),
                                Typed(years)};
}

// Whether actual agrees with expected to `digits` significant digits.
inline ::testing::AssertionResult SameDigits(Arithmetic::Float80 actual,
                                             Arithmetic::Float80 expected, int digits) {
  const Arithmetic::Float80 scale = expected == 0 ? 1 : std::fabs(expected);
  if (std::fabs(actual - expected) <= scale * std::pow(10.0L, -digits)) {
    return ::testing::AssertionSuccess();
  }
  char text[128];
  std::snprintf(text, sizeof text, "%.21Lg is not %.21Lg to %d digits", actual, expected, digits);
  return ::testing::AssertionFailure() << text;
}

// Whether actual matches every digit written in `expected` (rounded to its last digit):
// MatchesDigits(0.00453754316382058341, "0.0045375431638205834") holds.
inline ::testing::AssertionResult MatchesDigits(Arithmetic::Float80 actual,
                                                const std::string& expected) {
  const std::size_t point = expected.find('.');
  const int decimals = point == std::string::npos
                           ? 0
                           : static_cast<int>(expected.find_first_of("eE") == std::string::npos
                                                  ? expected.size() - point - 1
                                                  : expected.find_first_of("eE") - point - 1);
  int exponent = 0;
  if (const std::size_t e = expected.find_first_of("eE"); e != std::string::npos) {
    exponent = std::stoi(expected.substr(e + 1));
  }
  const Arithmetic::Float80 value = std::strtold(expected.c_str(), nullptr);
  const Arithmetic::Float80 half = 0.5L * std::pow(10.0L, exponent - decimals);
  if (std::fabs(actual - value) <= half) return ::testing::AssertionSuccess();
  char text[128];
  std::snprintf(text, sizeof text, "%.21Lg does not read as %s", actual, expected.c_str());
  return ::testing::AssertionFailure() << text;
}

}  // namespace TestSupport

namespace Arithmetic {

// Faults by name in test failures.
inline void PrintTo(Fault fault, std::ostream* os) {
  static constexpr const char* kNames[] = {"None", "InvalidOperation", "DivisionByZero",
                                           "Overflow", "NoRate"};
  *os << kNames[static_cast<int>(fault)];
}

}  // namespace Arithmetic
