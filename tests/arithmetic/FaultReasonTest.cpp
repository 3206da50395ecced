// The reasons the calculations give for their faults, with the interest figure where the
// reason names it; each reason once, from the calculation that meets it. (The words of each
// reason are the dialogue's, tested there.)
#include <gtest/gtest.h>

#include <sstream>

#include "arithmetic/DetermineRate.h"
#include "arithmetic/FaultReason.h"
#include "arithmetic/Float80Literal.h"
#include "arithmetic/LoanFormulas.h"
#include "arithmetic/TypedLoan.h"

namespace {

using namespace Arithmetic::Literals;
using Arithmetic::Fault;
using Arithmetic::FaultExplanation;
using Arithmetic::FaultReason;
using Arithmetic::LoanValues;
using TestSupport::TypedLoan;

// Runs one of four loan calculations on typed values and checks the explanation given for its
// outcome. A table row picks the calculation and supplies the values; Explain computes, then hands
// the resulting fault and the same values to the matching explainer, and the test compares the
// reason and the interest figure. A separate test covers the text forms of faults and their
// mapping to a reason.
enum class Calculation { Payment, LoanAmount, Rate, Years };

// The explainer gets the Error field even when the calculation succeeded, which is how the
// Computed row arrives at FaultReason::None.
FaultExplanation Explain(Calculation c, const LoanValues& given) {
  switch (c) {
    case Calculation::Payment:
      return Arithmetic::ExplainPaymentFault(given, Arithmetic::ComputePayment(given).Error);
    case Calculation::LoanAmount:
      return Arithmetic::ExplainLoanAmountFault(given, Arithmetic::ComputeLoanAmount(given).Error);
    case Calculation::Rate:
      return Arithmetic::ExplainRateFault(given, Arithmetic::DetermineRate(given).Error);
    case Calculation::Years:
      return Arithmetic::ExplainYearsFault(given, Arithmetic::ComputeYears(given).Error);
  }
  // Reached only when c holds none of the four enumerators.
  return {};
}

// Given lists payment, loan amount, yearly rate in percent and years, in that order, with "0"
// typed for the one to be computed. Interest is 0 where the reason carries no figure.
struct ReasonCase {
  const char* Name;
  Calculation Calc;
  TestSupport::TypedValues Given;
  FaultReason Reason;
  Arithmetic::Float80 Interest;
};

// One month's interest on 100000 at 7.5 percent is 100000 x 7.5 / 1200 = 625. A payment of 500
// falls short of it, while -625 on -100000 equals its interest, so equality faults too.
const ReasonCase kReasons[] = {
    {"NoYears", Calculation::Payment, {"0", "100000", "7.5", "0"}, FaultReason::NoYears, 0},
    {"RateTooLow",
     Calculation::LoanAmount,
     {"1000", "0", "-1200", "30"},
     FaultReason::RateTooLow,
     0},
    {"PowerTooLarge",
     Calculation::LoanAmount,
     {"1000", "0", "7.5", "-400000"},
     FaultReason::TooLarge,
     0},
    {"NoPayment", Calculation::Rate, {"0", "100000", "0", "30"}, FaultReason::NoPayment, 0},
    {"NoRate", Calculation::Rate, {"1000", "-100000", "0", "30"}, FaultReason::NoRate, 0},
    {"NotAboveInterest",
     Calculation::Years,
     {"500", "100000", "7.5", "0"},
     FaultReason::PaymentNotAboveInterest,
     625},
    {"NotBelowInterest",
     Calculation::Years,
     {"-625", "-100000", "7.5", "0"},
     FaultReason::PaymentNotBelowInterest,
     -625},
    {"TheKindAlone",
     Calculation::Payment,
     {"0", "100000", "7.5", "1e-20"},
     FaultReason::DivisionByZero,
     0},
    {"Computed", Calculation::Payment, {"0", "100000", "7.5", "30"}, FaultReason::None, 0},
};

TEST(FaultReason, EachCalculationExplainsItsFault) {
  for (const ReasonCase& c : kReasons) {
    SCOPED_TRACE(c.Name);
    const FaultExplanation why = Explain(c.Calc, TypedLoan(c.Given));
    EXPECT_EQ(why.Reason, c.Reason);
    EXPECT_EQ(why.Interest, c.Interest);
  }
}

TEST(FaultReason, FaultsHaveTheirEnumeratorsNames) {
  EXPECT_EQ(Arithmetic::FaultName(Fault::DivisionByZero), "DivisionByZero");
  EXPECT_EQ(Arithmetic::FaultName(Fault::NoRate), "NoRate");
  std::ostringstream os;
  // GoogleTest finds PrintTo by argument-dependent lookup and uses it to print a Fault when an
  // expectation fails.
  Arithmetic::PrintTo(Fault::Overflow, &os);
  EXPECT_EQ(os.str(), "Overflow");
  EXPECT_EQ(Arithmetic::KindOf(Fault::InvalidOperation), FaultReason::InvalidOperation);
}

}  // namespace
