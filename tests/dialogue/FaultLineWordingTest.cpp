// FaultLine: the line for each calculation that gives no result, run through the
// calculation itself so that the fault it meets and the values it was given choose the text.
#include <gtest/gtest.h>

#include <string>

#include "arithmetic/DetermineRate.h"
#include "arithmetic/LoanFormulas.h"
#include "arithmetic/TypedLoan.h"
#include "dialogue/FaultLine.h"

namespace {

using Arithmetic::Fault;
using Arithmetic::LoanValues;
using TestSupport::TypedLoan;
using enum Dialogue::Quantity;

// Columns in one row of the work window, which runs from screen column 7 to 74: 74 - 7 + 1 = 68.
constexpr std::size_t kWindowWidth = 68;

// Runs the calculation that belongs to the quantity and keeps only its fault; the computed value
// is dropped. The tests therefore use the fault the arithmetic really reports instead of one
// written into the table.
Fault Calculate(Dialogue::Quantity determined, const LoanValues& v) {
  switch (determined) {
    case Payment: return Arithmetic::ComputePayment(v).Error;
    case LoanAmount: return Arithmetic::ComputeLoanAmount(v).Error;
    case AnnualRate: return Arithmetic::DetermineRate(v).Error;
    case Years: return Arithmetic::ComputeYears(v).Error;
    // No quantity means nothing to calculate, so this leaves the switch and reports no fault.
    case None: break;
  }
  return Fault::None;
}

// The four values are text, passed to TypedLoan in this order. The column of the determined
// quantity holds "0" in the table, since that value is not given.
struct MessageCase {
  Dialogue::Quantity Determined;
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
// A yearly rate is divided by 1200 to get the monthly fraction, so at -1200 the monthly growth
// factor 1 + rate / 1200 is 0. The limit itself is refused too, as the rows with exactly -1200
// show.
constexpr const char* kRateTooLow = "Cannot compute: the interest rate must be above -1200 %";
constexpr const char* kTooLarge = "Cannot compute: the result is too large";
constexpr const char* kNoRate = "Cannot compute: no interest rate gives these payments";
// The first month's interest on 100000 at 7.5 % is 100000 * 7.5 / 1200 = 625.00. A payment of
// exactly 625 never reduces the loan, so it is a fault like 500.
constexpr const char* kExceed625 =
    "Cannot compute: the payment must exceed the interest of $625.00";

// Several rows have two causes at once and fix which one is told. A rate of -1500 with 0 years
// names the rate. When years are determined, a payment of 0 names the interest if there is a loan
// at 7.5 %, but names the payment if the loan or the rate is 0. In the last row the interest is
// about 8.3e20; written out with cents it would make a line of 81 characters, too long for the
// window.
const MessageCase kMessages[] = {
    {Payment, "0", "100000", "7.5", "0", kNoYears},
    {Payment, "0", "0", "7.5", "0", kNoYears},
    {Payment, "0", "100000", "0", "0", kNoYears},
    {Payment, "0", "100000", "-1200", "30", kRateTooLow},
    {Payment, "0", "100000", "-1500", "0", kRateTooLow},
    {Payment, "0", "100000", "7.5", "1.5e38", kTooLarge},
    {Payment, "0", "100000", "7.5", "200000", kTooLarge},
    {Payment, "0", "100000", "7.5", "400000", kTooLarge},  // Exp's argument beyond 22713
    // e rounds to 1 for a term of 1e-20 years: the division by zero is all there is to say.
    {Payment, "0", "100000", "7.5", "1e-20", "Cannot compute: division by zero"},
    {LoanAmount, "1000", "0", "-1200", "30", kRateTooLow},
    {LoanAmount, "1000", "0", "7.5", "1.5e38", kTooLarge},
    {LoanAmount, "1000", "0", "7.5", "-400000", kTooLarge},
    {AnnualRate, "0", "100000", "0", "30", kNoPayment},
    {AnnualRate, "0", "0", "0", "30", kNoPayment},
    {AnnualRate, "1000", "100000", "0", "0", kNoYears},
    {AnnualRate, "1000", "-100000", "0", "30", kNoRate},
    {AnnualRate, "1000", "0", "0", "30", kNoRate},
    {AnnualRate, "1000", "100000", "0", "-30", kNoRate},
    {AnnualRate, "1000", "100000", "0", "1.5e38", kTooLarge},
    {Years, "625", "100000", "7.5", "0", kExceed625},
    {Years, "500", "100000", "7.5", "0", kExceed625},
    {Years, "0", "100000", "7.5", "0", kExceed625},
    {Years, "-625", "-100000", "7.5", "0",
     "Cannot compute: the payment must be below the interest of $-625.00"},
    {Years, "1000", "100000", "-1200", "0", kRateTooLow},
    {Years, "0", "0", "7.5", "0", kNoPayment},
    {Years, "0", "100000", "0", "0", kNoPayment},
    // An interest too long to show in the window is named without its amount.
    {Years, "1e20", "1e22", "100", "0",
     "Cannot compute: the payment must exceed the first month's interest"},
};

// Holds no state of its own; it only hands one row of the table to the test body.
class FaultLines : public ::testing::TestWithParam<MessageCase> {};

TEST_P(FaultLines, TellTheCauseInOneLine) {
  const MessageCase& c = GetParam();
  const LoanValues given = TypedLoan(c.Payment, c.LoanAmount, c.AnnualRate, c.Years);
  const Fault fault = Calculate(c.Determined, given);
  // Stops a row whose calculation succeeds, since FaultLine returns an empty text for Fault::None
  // and the comparison below would hide the real reason.
  ASSERT_NE(fault, Fault::None);
  // The values go in as they were given, because the fault alone does not tell, for example, a
  // missing term from a payment of 0.
  const std::string line = Dialogue::FaultLine(c.Determined, given, fault);
  EXPECT_EQ(line, c.Expected);
  EXPECT_LE(line.size(), kWindowWidth);
}

// Makes a separate test of each row, so one wrong sentence does not keep the others from being
// checked.
INSTANTIATE_TEST_SUITE_P(Calculations, FaultLines, ::testing::ValuesIn(kMessages));

TEST(FaultLine, NamesTheKindWhereTheValuesShowNoCause) {
  // No cause applies to these values: the payment of 1000 is above the 625.00 interest, the rate
  // is above -1200 and the term is not 0. The faults below are passed in by hand, and the line can
  // name only their kind.
  const LoanValues ordinary = TypedLoan("1000", "100000", "7.5", "30");
  EXPECT_EQ(Dialogue::FaultLine(Payment, ordinary, Fault::DivisionByZero),
            "Cannot compute: division by zero");
  EXPECT_EQ(Dialogue::FaultLine(Years, ordinary, Fault::InvalidOperation),
            "Cannot compute: invalid operation");
  // With no quantity determined, an overflow gets its plain name and not the "result is too large"
  // sentence.
  EXPECT_EQ(Dialogue::FaultLine(None, ordinary, Fault::Overflow), "Cannot compute: overflow");
  // NoRate has a full sentence of its own that does not depend on the values.
  EXPECT_EQ(Dialogue::FaultLine(AnnualRate, ordinary, Fault::NoRate), kNoRate);
  // Without a fault the line is empty, even though a quantity is named.
  EXPECT_EQ(Dialogue::FaultLine(LoanAmount, ordinary, Fault::None), "");
}

}  // namespace
