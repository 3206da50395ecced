// FaultLine: the line for each calculation that gives no result, run through the
// calculation itself so that the fault it meets and the values it was given choose the text.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "arithmetic/LoanFormulas.h"
#include "arithmetic/SolveRate.h"
#include "arithmetic/TypedLoan.h"
#include "dialogue/FaultLine.h"

namespace {

using Arithmetic::Fault;
using Arithmetic::LoanValues;
using TestSupport::TypedLoan;

constexpr std::size_t kWindowWidth = 68;

Fault Calculate(std::uint8_t mode, const LoanValues& v) {
  switch (mode) {
    case 1: return Arithmetic::ComputePayment(v).Error;
    case 2: return Arithmetic::ComputeLoanAmount(v).Error;
    case 3: return Arithmetic::DetermineRate(v).Error;
    default: return Arithmetic::ComputeYears(v).Error;
  }
}

struct MessageCase {
  std::uint8_t Mode;
  const char* Payment;
  const char* LoanAmount;
  const char* AnnualRate;
  const char* Years;
  const char* Expected;
};

// Test names in listings show the expected line, not the bytes of the case.
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.Expected; }

constexpr const char* kNoYears = "Cannot compute: the number of years must not be 0";
constexpr const char* kNoPayment = "Cannot compute: the payment must not be 0";
constexpr const char* kRateTooLow = "Cannot compute: the interest rate must be above -1200 %";
constexpr const char* kTooLarge = "Cannot compute: the result is too large";
constexpr const char* kNoRate = "Cannot compute: no interest rate gives these payments";
constexpr const char* kExceed625 =
    "Cannot compute: the payment must exceed the interest of $625.00";

const MessageCase kMessages[] = {
    {1, "0", "100000", "7.5", "0", kNoYears},
    {1, "0", "0", "7.5", "0", kNoYears},
    {1, "0", "100000", "0", "0", kNoYears},
    {1, "0", "100000", "-1200", "30", kRateTooLow},
    {1, "0", "100000", "-1500", "0", kRateTooLow},
    {1, "0", "100000", "7.5", "1.5e38", kTooLarge},
    {1, "0", "100000", "7.5", "200000", kTooLarge},
    {1, "0", "100000", "7.5", "400000", kTooLarge},  // Exp's argument beyond 22713
    // e rounds to 1 for a term of 1e-20 years: the division by zero is all there is to say.
    {1, "0", "100000", "7.5", "1e-20", "Cannot compute: division by zero"},
    {2, "1000", "0", "-1200", "30", kRateTooLow},
    {2, "1000", "0", "7.5", "1.5e38", kTooLarge},
    {2, "1000", "0", "7.5", "-400000", kTooLarge},
    {3, "0", "100000", "0", "30", kNoPayment},
    {3, "0", "0", "0", "30", kNoPayment},
    {3, "1000", "100000", "0", "0", kNoYears},
    {3, "1000", "-100000", "0", "30", kNoRate},
    {3, "1000", "0", "0", "30", kNoRate},
    {3, "1000", "100000", "0", "-30", kNoRate},
    {3, "1000", "100000", "0", "1.5e38", kTooLarge},
    {4, "625", "100000", "7.5", "0", kExceed625},
    {4, "500", "100000", "7.5", "0", kExceed625},
    {4, "0", "100000", "7.5", "0", kExceed625},
    {4, "-625", "-100000", "7.5", "0",
     "Cannot compute: the payment must be below the interest of $-625.00"},
    {4, "1000", "100000", "-1200", "0", kRateTooLow},
    {4, "0", "0", "7.5", "0", kNoPayment},
    {4, "0", "100000", "0", "0", kNoPayment},
    // An interest too long to show in the window is named without its amount.
    {4, "1e20", "1e22", "100", "0",
     "Cannot compute: the payment must exceed the first month's interest"},
};

class FaultLines : public ::testing::TestWithParam<MessageCase> {};

TEST_P(FaultLines, TellTheCauseInOneLine) {
  const MessageCase& c = GetParam();
  const LoanValues given = TypedLoan(c.Payment, c.LoanAmount, c.AnnualRate, c.Years);
  const Fault fault = Calculate(c.Mode, given);
  ASSERT_NE(fault, Fault::None);
  const std::string line = Dialogue::FaultLine(c.Mode, given, fault);
  EXPECT_EQ(line, c.Expected);
  EXPECT_LE(line.size(), kWindowWidth);
}

INSTANTIATE_TEST_SUITE_P(Calculations, FaultLines, ::testing::ValuesIn(kMessages));

TEST(FaultLine, NamesTheKindWhereTheValuesShowNoCause) {
  const LoanValues ordinary = TypedLoan("1000", "100000", "7.5", "30");
  EXPECT_EQ(Dialogue::FaultLine(1, ordinary, Fault::DivisionByZero),
            "Cannot compute: division by zero");
  EXPECT_EQ(Dialogue::FaultLine(4, ordinary, Fault::InvalidOperation),
            "Cannot compute: invalid operation");
  EXPECT_EQ(Dialogue::FaultLine(0, ordinary, Fault::Overflow), "Cannot compute: overflow");
  EXPECT_EQ(Dialogue::FaultLine(3, ordinary, Fault::NoRate), kNoRate);
  EXPECT_EQ(Dialogue::FaultLine(2, ordinary, Fault::None), "");
}

}  // namespace
