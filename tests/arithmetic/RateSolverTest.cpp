// SolveRate and DetermineRate: the reference cases with their pass counts, first
// iterates and shown texts, the course of its first case pass by pass, the fault and the
// far-off stop of the plain iteration and how DetermineRate answers both, the pass bound, and
// the cases where no rate exists. Nothing is stored in AnnualRate unless a result is given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arithmetic/FormatFixed.h"
#include "arithmetic/LoanFormulas.h"
#include "arithmetic/SolveRate.h"
#include "arithmetic/TypedLoan.h"

namespace {

using Arithmetic::Fault;
using Arithmetic::Float80;
using Arithmetic::LoanValues;
using Arithmetic::RatePass;
using Arithmetic::RateStatistics;
using TestSupport::MatchesDigits;
using TestSupport::SameDigits;
using TestSupport::TypedLoan;

// AnnualRate starts as this value, so that a test sees whether anything was stored.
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
    {"10000", "1000", "1", "0.0045375431638205834", 5, 35.074248927282094L, "     35.07"},
    {"1200", "100", "1", "-0.05538287352565104", 5, 0.0000073L, "      0.00"},
    {"20000", "500", "4", "-0.21862392110381982", 15, 9.2417652413187646L, "      9.24"},
    {"100000", "1000", "15", "-0.79991055989253859", 304, 8.7593347884698288L, "      8.76"},
    {"100000", "926.96", "15", "-0.87869793059997", 417, 7.4990781600105668L, "      7.50"},
    {"100000", "1000", "30", "-0.79991000000004", 684, 11.627094412953243L, "     11.63"},
    {"11300", "100", "30", "-0.9298970000000446", 2601, 10.099782370024709L, "     10.10"},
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
void ExpectSolverResult(const SolverCase& c, const LoanValues& v) {
  if (c.AnnualRate > 0.001L) {
    EXPECT_TRUE(SameDigits(v.AnnualRate, c.AnnualRate, 10));
  }
  EXPECT_EQ(Arithmetic::FormatFixed(v.AnnualRate, 10, 2), c.Shown);
}

class SolverTable : public ::testing::TestWithParam<SolverCase> {};

TEST_P(SolverTable, SolveRateRunsTheDesignedIteration) {
  const SolverCase& c = GetParam();
  LoanValues v = TypedLoan(c.Payment, c.LoanAmount, kUnset, c.Years);
  const LoanValues before = v;
  RateStatistics stats;
  ASSERT_EQ(Arithmetic::SolveRate(v, &stats), Fault::None);
  EXPECT_EQ(stats.Passes, c.Passes);
  EXPECT_TRUE(MatchesDigits(stats.FirstIterate, c.FirstIterate));
  ExpectSolverResult(c, v);
  EXPECT_EQ(v.Payment, before.Payment);
  EXPECT_EQ(v.LoanAmount, before.LoanAmount);
  EXPECT_EQ(v.Years, before.Years);
}

TEST_P(SolverTable, DetermineRateAcceptsTheIterationUnchanged) {
  const SolverCase& c = GetParam();
  LoanValues solved = TypedLoan(c.Payment, c.LoanAmount, kUnset, c.Years);
  LoanValues determined = solved;
  ASSERT_EQ(Arithmetic::SolveRate(solved), Fault::None);
  RateStatistics stats;
  ASSERT_EQ(Arithmetic::DetermineRate(determined, &stats), Fault::None);
  EXPECT_EQ(stats.Passes, c.Passes);
  EXPECT_EQ(determined.AnnualRate, solved.AnnualRate);
  ExpectSolverResult(c, determined);
}

INSTANTIATE_TEST_SUITE_P(Reference, SolverTable, ::testing::ValuesIn(kSolverTable),
                         [](const auto& info) { return CaseName(info.param); });

TEST(SolveRate, FirstCasePassByPass) {
  // The iterates to 13 digits (their last digits follow the last bits of Ln and Exp), the
  // residuals to the 1e-11 that their cancellation against LoanAmount / Payment = 10 leaves,
  // the slopes to every digit given.
  struct Pass {
    Float80 PrevRate;
    double Residual;
    const char* Slope;
    Float80 NextRate;
  };
  const Pass expected[] = {
      {0.1L, -3.18630817709, "-33.3776050051", 0.0045375431638205834L},
      {0.0045375431638205834L, 1.65344044058, "-74.7806629017", 0.026648077845197465L},
      {0.026648077845197465L, 0.156150337532, "-61.2073046216", 0.029199249449588498L},
      {0.029199249449588498L, 0.00175258341328, "-59.8415396224", 0.029228536520481772L},
      {0.029228536520481772L, 2.54395637463e-7, "-59.8260778787", 0.029228540772735078L},
  };
  std::vector<RatePass> passes;
  LoanValues v = TypedLoan("1000", "10000", kUnset, "1");
  ASSERT_EQ(Arithmetic::SolveRate(v, nullptr, [&](const RatePass& p) { passes.push_back(p); }),
            Fault::None);
  ASSERT_EQ(passes.size(), std::size(expected));
  for (std::size_t k = 0; k < passes.size(); ++k) {
    SCOPED_TRACE(k + 1);
    EXPECT_EQ(passes[k].Number, static_cast<int>(k + 1));
    EXPECT_TRUE(SameDigits(passes[k].PrevRate, expected[k].PrevRate, 13));
    EXPECT_NEAR(static_cast<double>(passes[k].Residual), expected[k].Residual, 1e-11);
    EXPECT_TRUE(MatchesDigits(passes[k].Slope, expected[k].Slope));
    EXPECT_TRUE(SameDigits(passes[k].NextRate, expected[k].NextRate, 13));
  }
  // The stored result is the last iterate in percent per year: (x 100) x 12.
  EXPECT_EQ(v.AnnualRate, passes.back().NextRate * 100 * 12);
}

// In pass 1 the first iterate lands at -1.23, so the plus base of pass 2 is negative and
// Power cannot take it. The working iterate must not be left in AnnualRate.
TEST(SolveRate, FaultInPassTwoStoresNothing) {
  std::vector<RatePass> passes;
  LoanValues v = TypedLoan("699.21", "100000", kUnset, "30");
  const Float80 unset = v.AnnualRate;
  RateStatistics stats;
  EXPECT_EQ(Arithmetic::SolveRate(v, &stats, [&](const RatePass& p) { passes.push_back(p); }),
            Fault::InvalidOperation);
  EXPECT_EQ(stats.Passes, 2);
  EXPECT_TRUE(MatchesDigits(stats.FirstIterate, "-1.2300524765093"));
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_TRUE(MatchesDigits(passes[0].Residual, "-133.0185495058785"));
  EXPECT_TRUE(MatchesDigits(passes[0].Slope, "-100.0100010000957"));
  EXPECT_EQ(v.AnnualRate, unset);
}

// The plain iteration stops after 2 passes near -0.94 a month and reports -1127.28 %.
TEST(SolveRate, StopsFarFromTheRootAsDesigned) {
  LoanValues v = TypedLoan("877.57", "100000", kUnset, "30");
  RateStatistics stats;
  ASSERT_EQ(Arithmetic::SolveRate(v, &stats), Fault::None);
  EXPECT_EQ(stats.Passes, 2);
  EXPECT_TRUE(MatchesDigits(stats.FirstIterate, "-0.93940628747530100"));
  EXPECT_TRUE(SameDigits(v.AnnualRate, -1127.2815344383644L, 12));
  EXPECT_EQ(Arithmetic::FormatFixed(v.AnnualRate, 10, 2), "  -1127.28");
}

TEST(SolveRate, PassBoundIsNoRateAndStoresNothing) {
  LoanValues v = TypedLoan("100", "11300", kUnset, "30");
  const Float80 unset = v.AnnualRate;
  RateStatistics stats;
  EXPECT_EQ(Arithmetic::SolveRate(v, &stats, {}, 2600), Fault::NoRate);
  EXPECT_EQ(stats.Passes, 2600);
  EXPECT_EQ(v.AnnualRate, unset);
  // A bound the iteration just meets is no obstacle.
  EXPECT_EQ(Arithmetic::SolveRate(v, &stats, {}, 2601), Fault::None);
  EXPECT_EQ(Arithmetic::FormatFixed(v.AnnualRate, 10, 2), "     10.10");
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
      {"100000", "699.21", "30", 7.49993415780855L, "      7.50"},   // faults in pass 2
      {"100000", "877.57", "30", 9.99997875290770L, "     10.00"},   // stops at -1127.28 %
      {"100000", "790.79", "15", 4.99993037815270L, "      5.00"},   // faults in pass 2
      {"100000", "300", "30", 0.518461466699102L, "      0.52"},
      {"100000", "200", "30", -2.07498429722267L, "     -2.07"},  // less than the loan repaid
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.LoanAmount) + " " + c.Payment + " " + c.Years);
    LoanValues v = TypedLoan(c.Payment, c.LoanAmount, kUnset, c.Years);
    ASSERT_EQ(Arithmetic::DetermineRate(v), Fault::None);
    EXPECT_NEAR(static_cast<double>(v.AnnualRate), static_cast<double>(c.Rate), 1e-8);
    EXPECT_EQ(Arithmetic::FormatFixed(v.AnnualRate, 10, 2), c.Shown);
    LoanValues back = v;
    ASSERT_EQ(Arithmetic::ComputePayment(back), Fault::None);
    EXPECT_NEAR(static_cast<double>(back.Payment), static_cast<double>(v.Payment), 0.005);
  }
}

TEST(DetermineRate, FaultsStoreNothing) {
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
    LoanValues v = TypedLoan(c.Payment, c.LoanAmount, kUnset, c.Years);
    const LoanValues before = v;
    EXPECT_EQ(Arithmetic::DetermineRate(v), c.Expected);
    EXPECT_EQ(v.Payment, before.Payment);
    EXPECT_EQ(v.LoanAmount, before.LoanAmount);
    EXPECT_EQ(v.AnnualRate, before.AnnualRate);
    EXPECT_EQ(v.Years, before.Years);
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
    ASSERT_EQ(Arithmetic::ComputeLoanAmount(v), Fault::None);
    v.AnnualRate = 4242;
    ASSERT_EQ(Arithmetic::DetermineRate(v), Fault::None);
    EXPECT_NEAR(static_cast<double>(v.AnnualRate), static_cast<double>(used), 1e-4);
  }
}

}  // namespace
