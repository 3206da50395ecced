// SolveRate and DetermineRate: the reference cases with their pass counts, first
// iterates and shown texts, the course of its first case pass by pass, the fault and the
// far-off stop of the plain iteration and how DetermineRate answers both, the pass bound, and
// the cases where no rate exists. No rate is given unless the iteration or search found one.
#include <gtest/gtest.h>

#include <string>

#include "arithmetic/DetermineRate.h"
#include "arithmetic/DetermineRateTestHooks.h"
#include "arithmetic/Float80Literal.h"
#include "arithmetic/FormatFixed.h"
#include "arithmetic/LoanFormulas.h"
#include "arithmetic/SolveRate.h"
#include "arithmetic/SolveRateTestHooks.h"
#include "arithmetic/TypedLoan.h"

namespace {

using namespace Arithmetic::Literals;
using Arithmetic::Fault;
using Arithmetic::Float80;
using Arithmetic::LoanValues;
using Arithmetic::Negate;
using Arithmetic::RateOutcome;
using Arithmetic::RatePass;
using TestSupport::MatchesDigits;
using TestSupport::Near;
using TestSupport::SameDigits;
using TestSupport::TypedLoan;

// AnnualRate is typed as this value: the solver must not read it.
constexpr const char* kUnset = "4242";

struct SolverCase {
  const char* LoanAmount;
  const char* Payment;
  const char* Years;
  const char* FirstIterate;  // every digit of the reference value
  int Passes;
  Float80 AnnualRate;
  const char* Shown;
};

const SolverCase kSolverTable[] = {
    {"10000", "1000", "1", "0.0045375431638205834", 5, 35.074248927282094_f80, "     35.07"},
    {"1200", "100", "1", "-0.05538287352565104", 5, 0.0000073_f80, "      0.00"},
    {"20000", "500", "4", "-0.21862392110381982", 15, 9.2417652413187646_f80, "      9.24"},
    {"100000", "1000", "15", "-0.79991055989253859", 304, 8.7593347884698288_f80, "      8.76"},
    {"100000", "926.96", "15", "-0.87869793059997", 417, 7.4990781600105668_f80, "      7.50"},
    {"100000", "1000", "30", "-0.79991000000004", 684, 11.627094412953243_f80, "     11.63"},
    {"11300", "100", "30", "-0.9298970000000446", 2601, 10.099782370024709_f80, "     10.10"},
};

std::string CaseName(const SolverCase& c) {
  std::string name = std::string(c.LoanAmount) + "_" + c.Payment + "_" + c.Years;
  for (char& ch : name) {
    if (ch == '.') ch = '_';
  }
  return name;
}

// Test names in listings show the case, not the bytes of its values.
void PrintTo(const SolverCase& c, std::ostream* os) { *os << CaseName(c); }

// The later digits of a solved rate follow the last bits of Ln and Exp through every pass:
// the table's results are held to 10 digits, the case with a root of 0 to its shown text.
void ExpectSolverResult(const SolverCase& c, Float80 rate) {
  if (c.AnnualRate > 0.001_f80) {
    EXPECT_TRUE(SameDigits(rate, c.AnnualRate, 10));
  }
  EXPECT_EQ(Arithmetic::FormatFixed(rate, 10, 2), c.Shown);
}

class SolverTable : public ::testing::TestWithParam<SolverCase> {};

TEST_P(SolverTable, SolveRateGivesTheReferencePassesAndRate) {
  const SolverCase& c = GetParam();
  const RateOutcome solved =
      Arithmetic::SolveRate(TypedLoan(c.Payment, c.LoanAmount, kUnset, c.Years));
  ASSERT_EQ(solved.Error, Fault::None);
  EXPECT_EQ(solved.Passes, c.Passes);
  EXPECT_TRUE(MatchesDigits(solved.FirstIterate, c.FirstIterate));
  ExpectSolverResult(c, solved.AnnualRate);
}

TEST_P(SolverTable, DetermineRateAcceptsTheIterationUnchanged) {
  const SolverCase& c = GetParam();
  const LoanValues v = TypedLoan(c.Payment, c.LoanAmount, kUnset, c.Years);
  const RateOutcome solved = Arithmetic::SolveRate(v);
  ASSERT_EQ(solved.Error, Fault::None);
  const Arithmetic::RateDetermination determined = Arithmetic::DetermineRateInDetail(v);
  ASSERT_EQ(determined.Rate.Error, Fault::None);
  EXPECT_FALSE(determined.Searched);
  EXPECT_EQ(determined.Iteration.Passes, c.Passes);
  EXPECT_EQ(determined.Rate.Value, solved.AnnualRate);
  EXPECT_EQ(Arithmetic::DetermineRate(v).Value, solved.AnnualRate);
  ExpectSolverResult(c, determined.Rate.Value);
}

INSTANTIATE_TEST_SUITE_P(Reference, SolverTable, ::testing::ValuesIn(kSolverTable),
                         [](const auto& info) { return CaseName(info.param); });

TEST(SolveRate, FirstCasePassByPass) {
  // The iterates to 13 digits (their last digits follow the last bits of Ln and Exp), the
  // residuals to the 1e-11 that their cancellation against LoanAmount / Payment = 10 leaves,
  // the slopes to every digit given.
  struct Pass {
    Float80 PrevRate;
    Float80 Residual;
    const char* Slope;
    Float80 NextRate;
  };
  const Pass expected[] = {
      {0.1_f80, Negate(3.18630817709_f80), "-33.3776050051", 0.0045375431638205834_f80},
      {0.0045375431638205834_f80, 1.65344044058_f80, "-74.7806629017", 0.026648077845197465_f80},
      {0.026648077845197465_f80, 0.156150337532_f80, "-61.2073046216", 0.029199249449588498_f80},
      {0.029199249449588498_f80, 0.00175258341328_f80, "-59.8415396224", 0.029228536520481772_f80},
      {0.029228536520481772_f80, 2.54395637463e-7_f80, "-59.8260778787", 0.029228540772735078_f80},
  };
  const LoanValues v = TypedLoan("1000", "10000", kUnset, "1");
  Float80 rate = Arithmetic::kRateStart;
  for (std::size_t k = 0; k < std::size(expected); ++k) {
    SCOPED_TRACE(k + 1);
    const Arithmetic::Result<RatePass> pass = Arithmetic::NewtonPass(v, rate);
    ASSERT_TRUE(pass);
    EXPECT_EQ(pass.Value.PrevRate, rate);
    EXPECT_TRUE(SameDigits(pass.Value.PrevRate, expected[k].PrevRate, 13));
    EXPECT_TRUE(Near(pass.Value.Residual, expected[k].Residual, 1e-11_f80));
    EXPECT_TRUE(MatchesDigits(pass.Value.Slope, expected[k].Slope));
    EXPECT_TRUE(SameDigits(pass.Value.NextRate, expected[k].NextRate, 13));
    rate = pass.Value.NextRate;
  }
  // The iteration runs these very passes: five of them, ending at the last iterate, and its
  // result is that iterate in percent per year, (x 100) x 12.
  const RateOutcome solved = Arithmetic::SolveRate(v);
  ASSERT_EQ(solved.Error, Fault::None);
  EXPECT_EQ(solved.Passes, 5);
  EXPECT_EQ(solved.FinalIterate, rate);
  EXPECT_EQ(solved.AnnualRate, Arithmetic::Mul(Arithmetic::Mul(rate, 100), 12));
}

// In pass 1 the first iterate lands at -1.23, so the plus base of pass 2 is negative and
// Power cannot take it. No rate is given.
TEST(SolveRate, FaultInPassTwoGivesNoRate) {
  const LoanValues v = TypedLoan("699.21", "100000", kUnset, "30");
  const Arithmetic::Result<RatePass> first = Arithmetic::NewtonPass(v, Arithmetic::kRateStart);
  ASSERT_TRUE(first);
  EXPECT_TRUE(MatchesDigits(first.Value.Residual, "-133.0185495058785"));
  EXPECT_TRUE(MatchesDigits(first.Value.Slope, "-100.0100010000957"));
  EXPECT_EQ(Arithmetic::NewtonPass(v, first.Value.NextRate).Error, Fault::InvalidOperation);

  const RateOutcome solved = Arithmetic::SolveRate(v);
  EXPECT_EQ(solved.Error, Fault::InvalidOperation);
  EXPECT_EQ(solved.Passes, 2);
  EXPECT_TRUE(MatchesDigits(solved.FirstIterate, "-1.2300524765093"));
  EXPECT_EQ(solved.FirstIterate, first.Value.NextRate);
  EXPECT_EQ(solved.AnnualRate, 0);
}

// The plain iteration stops after 2 passes near -0.94 a month and reports -1127.28 %.
TEST(SolveRate, StopsFarFromTheRoot) {
  const RateOutcome solved = Arithmetic::SolveRate(TypedLoan("877.57", "100000", kUnset, "30"));
  ASSERT_EQ(solved.Error, Fault::None);
  EXPECT_EQ(solved.Passes, 2);
  EXPECT_TRUE(MatchesDigits(solved.FirstIterate, "-0.93940628747530100"));
  EXPECT_TRUE(SameDigits(solved.AnnualRate, Negate(1127.2815344383644_f80), 12));
  EXPECT_EQ(Arithmetic::FormatFixed(solved.AnnualRate, 10, 2), "  -1127.28");
}

TEST(SolveRate, PassBoundIsNoRate) {
  const LoanValues v = TypedLoan("100", "11300", kUnset, "30");
  const RateOutcome bounded = Arithmetic::SolveRate(v, 2600);
  EXPECT_EQ(bounded.Error, Fault::NoRate);
  EXPECT_EQ(bounded.Passes, 2600);
  EXPECT_EQ(bounded.AnnualRate, 0);
  // A bound the iteration just meets is no obstacle.
  const RateOutcome met = Arithmetic::SolveRate(v, 2601);
  EXPECT_EQ(met.Error, Fault::None);
  EXPECT_EQ(Arithmetic::FormatFixed(met.AnnualRate, 10, 2), "     10.10");
}

// Where the iteration faults or stops far from the root, the rate is still found; the
// payment at the rate found is the payment given.
TEST(DetermineRate, FindsTheRateWhereTheIterationFails) {
  struct Case {
    const char* LoanAmount;
    const char* Payment;
    const char* Years;
    Float80 Rate;  // the root of the annuity equation, found apart to 40 digits
    const char* Shown;
  };
  const Case cases[] = {
      {"100000", "699.21", "30", 7.49993415780855_f80, "      7.50"},  // faults in pass 2
      {"100000", "877.57", "30", 9.99997875290770_f80, "     10.00"},  // stops at -1127.28 %
      {"100000", "790.79", "15", 4.99993037815270_f80, "      5.00"},  // faults in pass 2
      {"100000", "300", "30", 0.518461466699102_f80, "      0.52"},
      {"100000", "200", "30", Negate(2.07498429722267_f80),
       "     -2.07"},  // less than the loan repaid
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.LoanAmount) + " " + c.Payment + " " + c.Years);
    LoanValues v = TypedLoan(c.Payment, c.LoanAmount, kUnset, c.Years);
    const Arithmetic::Result<Float80> rate = Arithmetic::DetermineRate(v);
    ASSERT_EQ(rate.Error, Fault::None);
    EXPECT_TRUE(Near(rate.Value, c.Rate, 1e-8_f80));
    EXPECT_EQ(Arithmetic::FormatFixed(rate.Value, 10, 2), c.Shown);
    v.AnnualRate = rate.Value;
    const Arithmetic::Result<Float80> back = Arithmetic::ComputePayment(v);
    ASSERT_EQ(back.Error, Fault::None);
    EXPECT_TRUE(Near(back.Value, v.Payment, 0.005_f80));
  }
}

TEST(DetermineRate, FaultsGiveNoRate) {
  struct Case {
    const char* Name;
    const char* LoanAmount;
    const char* Payment;
    const char* Years;
    Fault Expected;
  };
  const Case cases[] = {
      {"NoPayment", "100000", "0", "30", Fault::DivisionByZero},
      {"NoPaymentNoLoan", "0", "0", "30", Fault::InvalidOperation},
      {"NoYears", "100000", "1000", "0", Fault::DivisionByZero},
      {"NoYearsNoLoan", "0", "1000", "0", Fault::InvalidOperation},
      {"NoLoan", "0", "1000", "30", Fault::NoRate},
      {"NegativeLoan", "-100000", "1000", "30", Fault::NoRate},
      {"NegativePayment", "100000", "-1000", "30", Fault::NoRate},
      {"MonthsOf2^127", "100000", "1000", "1.5e38", Fault::Overflow},
      // One month: the root 1 / (1 + p) = 3e76 lies where the base 1 + p is below 2^-128.
      {"RootBeyondTheRange", "1e38", "3e-39", "0.0833333333333", Fault::Overflow},
      // Payments read backwards over -30 years never pay off a positive loan.
      {"NegativeYearsPositiveLoan", "100000", "1000", "-30", Fault::NoRate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const Arithmetic::Result<Float80> rate =
        Arithmetic::DetermineRate(TypedLoan(c.Payment, c.LoanAmount, kUnset, c.Years));
    EXPECT_EQ(rate.Error, c.Expected);
    EXPECT_EQ(rate.Value, 0);
  }
}

// A negative Years runs the annuity backwards; the rate that ComputeLoanAmount used is found
// again from its result, to the 0.0001 % that the iteration's stopping test leaves.
TEST(DetermineRate, NegativeYearsRoundTrip) {
  struct Case {
    const char* Years;
    const char* AnnualRate;
  };
  const Case cases[] = {
      {"-30", "7.5"},
      {"-30", "-3"},
      {"-10", "1000"},    // the iteration faults in pass 1
      {"-0.05", "-900"},  // less than one month: the residual rises with the rate
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Years) + " " + c.AnnualRate);
    LoanValues v = TypedLoan("1000", "0", c.AnnualRate, c.Years);
    const Float80 used = v.AnnualRate;
    const Arithmetic::Result<Float80> amount = Arithmetic::ComputeLoanAmount(v);
    ASSERT_EQ(amount.Error, Fault::None);
    v.LoanAmount = amount.Value;
    v.AnnualRate = 4242;
    const Arithmetic::Result<Float80> rate = Arithmetic::DetermineRate(v);
    ASSERT_EQ(rate.Error, Fault::None);
    EXPECT_TRUE(Near(rate.Value, used, 1e-4_f80));
  }
}

}  // namespace
