// ComputePayment, ComputeLoanAmount and ComputeYears: the worked examples and reference
// results to 12 digits and more with their shown texts, each fault, and the limits that
// answer a rate of 0.
#include <gtest/gtest.h>

#include <string>

#include "arithmetic/Float80Literal.h"
#include "arithmetic/FormatFixed.h"
#include "arithmetic/LoanFormulas.h"
#include "arithmetic/TypedLoan.h"

namespace {

using namespace Arithmetic::Literals;
using Arithmetic::Fault;
using Arithmetic::Float80;
using Arithmetic::LoanValues;
using Arithmetic::Negate;
using TestSupport::SameDigits;
using TestSupport::TypedLoan;

// Drives the three loan calculations from two tables of rows. Each row picks a calculation and
// gives the quantities as text; TypedLoan turns the texts into LoanValues, Calculate calls the
// chosen function, and a parameterized test judges the Result. Rows of kResults must come back
// without a fault and match in digits and in formatted text, while rows of kFaults must report the
// named fault with a value of 0. A new case needs only a new row with a name of its own.
enum class Calculation { Payment, LoanAmount, Years };

Arithmetic::Result<Float80> Calculate(Calculation c, const LoanValues& v) {
  switch (c) {
    case Calculation::Payment: return Arithmetic::ComputePayment(v);
    case Calculation::LoanAmount: return Arithmetic::ComputeLoanAmount(v);
    case Calculation::Years: return Arithmetic::ComputeYears(v);
  }
  // Reached only if c holds none of the three enumerators; without it such a value would run off
  // the end of a function that must return a Result.
  return {};
}

// The quantity to determine is typed as this value: the calculation must not read it.
constexpr const char* kUnset = "4242";

struct ResultCase {
  const char* Name;
  // Also settles which text field holds kUnset: the one with the same name as the calculation.
  Calculation Calc;
  // This and the next three fields go to TypedLoan in this same order. All are plain strings, so
  // two swapped entries in a row still compile and merely test another loan.
  const char* Payment;
  const char* LoanAmount;
  // Percent per year: "7.5" is 7.5 / 1200 = 0.00625 a month, so 100000 bears 625 interest a month,
  // which is the payment expected over 100000 years.
  const char* AnnualRate;
  // Years of twelve monthly payments: "30" is 360 months, hence 100000 / 360 = 277.78 at a rate of
  // 0.
  const char* Years;
  Float80 Expected;
  // The leading blanks count, since the whole text is compared: "    699.21" is four blanks and
  // six characters.
  const char* Shown;  // FormatFixed with width 10, 2 decimals
};

// Test names in listings show the case, not the bytes of its values.
void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.Name; }

// Signs carry through. For Years_NegativePayment the annuity gives ln(-100 / (-100 - 625)) /
// ln(1.00625), about -318 months or -26.50 years. At a rate of 0 the loan is payment x months:
// 1000 x 180 = 180000.
const ResultCase kResults[] = {
    // The three worked examples.
    {"Payment_100000_7_5_30", Calculation::Payment, kUnset, "100000", "7.5", "30",
     699.21450854197293839_f80, "    699.21"},
    {"LoanAmount_1000_8_15", Calculation::LoanAmount, "1000", kUnset, "8", "15",
     104640.59215284474032_f80, " 104640.59"},
    {"Years_100000_699_21_7_5", Calculation::Years, "699.21", "100000", "7.5", kUnset,
     30.000726314826968165_f80, "     30.00"},
    // The table of further results.
    {"Payment_200000_6_30", Calculation::Payment, kUnset, "200000", "6", "30",
     1199.1010503739508752_f80, "   1199.10"},
    {"Payment_150000_9_25_15", Calculation::Payment, kUnset, "150000", "9.25", "15",
     1543.7884347549245382_f80, "   1543.79"},
    {"Payment_100000_0_5_30", Calculation::Payment, kUnset, "100000", "0.5", "30",
     299.18950778274797517_f80, "    299.19"},
    {"Payment_100000_7_5_100000", Calculation::Payment, kUnset, "100000", "7.5", "100000", 625,
     "    625.00"},
    // X is 1 + 2^-39 while i is about 1e-12: not the 0 % limit, whose answer is 277.78.
    {"Payment_TinyRateKeepsItsBase", Calculation::Payment, kUnset, "100000", "1.2e-9", "30",
     152.70994835269380_f80, "    152.71"},
    {"LoanAmount_1500_6_5_30", Calculation::LoanAmount, "1500", kUnset, "6.5", "30",
     237316.22930836180817_f80, " 237316.23"},
    {"LoanAmount_500_12_5", Calculation::LoanAmount, "500", kUnset, "12", "5",
     22477.519203468886444_f80, "  22477.52"},
    {"LoanAmount_NoYears", Calculation::LoanAmount, "1000", kUnset, "7.5", "0", 0, "      0.00"},
    {"Years_1000_100000_8", Calculation::Years, "1000", "100000", "8", kUnset,
     13.778378427525654175_f80, "     13.78"},
    {"Years_1500_200000_6", Calculation::Years, "1500", "200000", "6", kUnset,
     18.355942271967703875_f80, "     18.36"},
    {"Years_2000_100000_7", Calculation::Years, "2000", "100000", "7", kUnset,
     4.9406470862669398443_f80, "      4.94"},
    {"Years_NoLoan", Calculation::Years, "1000", "0", "7.5", kUnset, 0, "      0.00"},
    {"Payment_NegativeLoan", Calculation::Payment, kUnset, "-100000", "7.5", "30",
     Negate(699.21450854197293839_f80), "   -699.21"},
    {"Years_NegativePayment", Calculation::Years, "-100", "100000", "7.5", kUnset,
     Negate(26.495808932755676815_f80), "    -26.50"},
    // A rate of 0, or one so small that the narrowed base is exactly 1: the limits.
    {"Payment_ZeroRate", Calculation::Payment, kUnset, "100000", "0", "30",
     277.77777777777777778_f80, "    277.78"},
    {"Payment_RateBelowItsBase", Calculation::Payment, kUnset, "100000", "1e-10", "30",
     277.77777777777777778_f80, "    277.78"},
    {"LoanAmount_ZeroRate", Calculation::LoanAmount, "1000", kUnset, "0", "15", 180000,
     " 180000.00"},
    {"LoanAmount_RateBelowItsBase", Calculation::LoanAmount, "1000", kUnset, "-1e-10", "15", 180000,
     " 180000.00"},
    {"LoanAmount_ZeroRateNoYears", Calculation::LoanAmount, "1000", kUnset, "0", "0", 0,
     "      0.00"},
    {"Years_ZeroRate", Calculation::Years, "1000", "100000", "0", kUnset, 8.3333333333333333333_f80,
     "      8.33"},
    // Below about 1e-9 % the two logarithms cancel away their digits (8.01 years here).
    {"Years_RateBelowItsBase", Calculation::Years, "1000", "100000", "1e-15", kUnset,
     8.3333333333333333333_f80, "      8.33"},
    {"Years_ZeroRateNoLoan", Calculation::Years, "1000", "0", "0", kUnset, 0, "      0.00"},
};

class LoanResults : public ::testing::TestWithParam<ResultCase> {};

TEST_P(LoanResults, GiveTheReferenceResult) {
  const ResultCase& c = GetParam();
  const Arithmetic::Result<Float80> r =
      Calculate(c.Calc, TypedLoan(c.Payment, c.LoanAmount, c.AnnualRate, c.Years));
  // Stops the case here on a fault, because the value is then no result to compare.
  ASSERT_EQ(r.Error, Fault::None);
  EXPECT_TRUE(SameDigits(r.Value, c.Expected, 13));
  EXPECT_EQ(Arithmetic::FormatFixed(r.Value, 10, 2), c.Shown);
}

// GoogleTest accepts only letters, digits and underscores in these names and requires them to be
// unique, so the row names here must keep to that.
INSTANTIATE_TEST_SUITE_P(Reference, LoanResults, ::testing::ValuesIn(kResults),
                         [](const auto& info) { return std::string(info.param.Name); });

struct FaultCase {
  const char* Name;
  Calculation Calc;
  const char* Payment;
  const char* LoanAmount;
  const char* AnnualRate;
  const char* Years;
  Fault Expected;
};

// Test names in listings show the case, not the bytes of its values.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.Name; }

// The faults follow from the annuity's arithmetic. No years makes its divisor 0: a loan over 0 is
// DivisionByZero, 0 over 0 InvalidOperation. For Years at 7.5 %, a payment of 625 equals the
// interest and leaves a divisor of 0, while 500 asks for the logarithm of 500 / -125 = -4. A rate
// of -1200 makes the monthly base 1 - 1 = 0. Over 200000 years the power's exponent is about
// 2400000 x 0.00623 = 14953, beyond the roughly 11356 that Exp can take in this format.
const FaultCase kFaults[] = {
    {"Payment_NoYears", Calculation::Payment, kUnset, "100000", "7.5", "0", Fault::DivisionByZero},
    {"Payment_NoYearsNoLoan", Calculation::Payment, kUnset, "0", "7.5", "0",
     Fault::InvalidOperation},
    {"Payment_NoYearsAtZeroRate", Calculation::Payment, kUnset, "100000", "0", "0",
     Fault::DivisionByZero},
    {"Payment_RateAtMinus1200", Calculation::Payment, kUnset, "100000", "-1200", "30",
     Fault::InvalidOperation},
    {"Payment_RateBelowMinus1200", Calculation::Payment, kUnset, "100000", "-1500", "30",
     Fault::InvalidOperation},
    {"LoanAmount_RateAtMinus1200", Calculation::LoanAmount, "1000", kUnset, "-1200", "30",
     Fault::InvalidOperation},
    {"Payment_MonthsOf2^127", Calculation::Payment, kUnset, "100000", "7.5", "1.5e38",
     Fault::Overflow},
    {"LoanAmount_MonthsOf2^127", Calculation::LoanAmount, "1000", kUnset, "7.5", "1.5e38",
     Fault::Overflow},
    {"Payment_PowerBeyondExp", Calculation::Payment, kUnset, "100000", "7.5", "200000",
     Fault::Overflow},
    {"LoanAmount_PowerBeyondExp", Calculation::LoanAmount, "1000", kUnset, "7.5", "200000",
     Fault::Overflow},
    {"Years_PaymentIsTheInterest", Calculation::Years, "625", "100000", "7.5", kUnset,
     Fault::DivisionByZero},
    {"Years_NoPaymentNoInterest", Calculation::Years, "0", "0", "7.5", kUnset,
     Fault::InvalidOperation},
    {"Years_PaymentBelowTheInterest", Calculation::Years, "500", "100000", "7.5", kUnset,
     Fault::InvalidOperation},
    {"Years_NoPayment", Calculation::Years, "0", "100000", "7.5", kUnset, Fault::InvalidOperation},
    {"Years_RateAtMinus1200", Calculation::Years, "1000", "100000", "-1200", kUnset,
     Fault::InvalidOperation},
    {"Years_NoPaymentAtZeroRate", Calculation::Years, "0", "100000", "0", kUnset,
     Fault::DivisionByZero},
    {"Years_NothingAtZeroRate", Calculation::Years, "0", "0", "0", kUnset, Fault::InvalidOperation},
};

class LoanFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(LoanFaults, GiveTheFaultAndNoValue) {
  const FaultCase& c = GetParam();
  const Arithmetic::Result<Float80> r =
      Calculate(c.Calc, TypedLoan(c.Payment, c.LoanAmount, c.AnnualRate, c.Years));
  // Not an ASSERT, so a wrong fault still lets the value be checked and reported too.
  EXPECT_EQ(r.Error, c.Expected);
  EXPECT_EQ(r.Value, 0);
}

INSTANTIATE_TEST_SUITE_P(Reference, LoanFaults, ::testing::ValuesIn(kFaults), [](const auto& info) {
  std::string name = info.param.Name;
  // Some row names contain '^', which GoogleTest does not allow in a test name:
  // "Payment_MonthsOf2^127" is registered as "Payment_MonthsOf2e127". The changed name must still
  // differ from the other rows' names.
  for (char& ch : name) {
    if (ch == '^') ch = 'e';
  }
  return name;
});

}  // namespace
