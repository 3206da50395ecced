// The cause of a calculation's fault, read from the given values where they show it (no
// years, no payment, a rate at or below -1200 %, a payment that does not cover the first
// month's interest); otherwise the fault's kind.
#include "arithmetic/FaultReason.h"

#include "arithmetic/LoanSteps.h"

namespace Arithmetic {
namespace {

// At -1200 % a year the monthly base 1 + i is 0, below it negative: no power of it exists.
constexpr Float80 kLowestRate = -1200;

// The number of months as the calculations narrow it; 0 where it is 0 or below 2^-128, and
// also 0 where Years x 12 overflows (the overflow is reported before this is asked).
Float80 NarrowedMonthsOrZero(const LoanValues& given) {
  return Guarded([&given] { return ToFloat80(NarrowedMonths(given)); }).Value;
}

// Whether the power of the closed-form formulas, at base ToFloat48(1 + i) and exponent
// ToFloat48(Years x 12), cannot be formed (its callers have ruled out a base of 0 or less).
bool PowerOutOfRange(const LoanValues& given) {
  const Result<bool> formed = Guarded([&given] {
    return static_cast<bool>(
        TryPower(ToFloat48(Add(MonthlyRate(given), kOne)), NarrowedMonths(given)));
  });
  return !formed || !formed.Value;
}

FaultExplanation Because(FaultReason reason) { return {reason, 0}; }

FaultExplanation PaymentOrLoanAmount(bool payment, const LoanValues& given, Fault fault) {
  if (fault == Fault::None) return Because(FaultReason::None);
  if (given.AnnualRate <= kLowestRate) return Because(FaultReason::RateTooLow);
  if (payment && NarrowedMonthsOrZero(given) == 0 && fault != Fault::Overflow) {
    return Because(FaultReason::NoYears);
  }
  if (fault == Fault::Overflow || PowerOutOfRange(given)) return Because(FaultReason::TooLarge);
  return Because(KindOf(fault));
}

}  // namespace

FaultReason KindOf(Fault fault) noexcept {
  switch (fault) {
    case Fault::None: return FaultReason::None;
    case Fault::InvalidOperation: return FaultReason::InvalidOperation;
    case Fault::DivisionByZero: return FaultReason::DivisionByZero;
    case Fault::Overflow: return FaultReason::Overflow;
    case Fault::NoRate: return FaultReason::NoRate;
  }
  return FaultReason::None;
}

FaultExplanation ExplainPaymentFault(const LoanValues& given, Fault fault) noexcept {
  return PaymentOrLoanAmount(true, given, fault);
}

FaultExplanation ExplainLoanAmountFault(const LoanValues& given, Fault fault) noexcept {
  return PaymentOrLoanAmount(false, given, fault);
}

FaultExplanation ExplainYearsFault(const LoanValues& given, Fault fault) noexcept {
  if (fault == Fault::None) return Because(FaultReason::None);
  if (fault == Fault::Overflow) return Because(FaultReason::TooLarge);
  if (given.AnnualRate <= kLowestRate) return Because(FaultReason::RateTooLow);
  const Result<Float80> interest = Guarded([&given] { return FirstMonthInterest(given); });
  if (!interest) return Because(FaultReason::TooLarge);
  const Float80 i = interest.Value;
  const Float80 p = given.Payment;
  if (i > 0 && p >= 0 && p <= i) return {FaultReason::PaymentNotAboveInterest, i};
  if (i < 0 && p <= 0 && p >= i) return {FaultReason::PaymentNotBelowInterest, i};
  if (p == 0) return Because(FaultReason::NoPayment);
  return Because(KindOf(fault));
}

FaultExplanation ExplainRateFault(const LoanValues& given, Fault fault) noexcept {
  if (fault == Fault::None) return Because(FaultReason::None);
  if (given.Payment == 0) return Because(FaultReason::NoPayment);
  if (NarrowedMonthsOrZero(given) == 0 && fault != Fault::Overflow) {
    return Because(FaultReason::NoYears);
  }
  if (fault == Fault::Overflow) return Because(FaultReason::TooLarge);
  return Because(KindOf(fault));
}

}  // namespace Arithmetic
