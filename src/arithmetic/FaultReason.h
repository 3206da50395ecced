// Why each calculation gave no result, as the given values show it: the reason, and the
// figure a message about it needs. The words are the dialogue's.
#pragma once

#include <cstdint>

#include "arithmetic/LoanValues.h"

namespace Arithmetic {

enum class FaultReason : std::uint8_t {
  None,                     // the calculation gave its result
  NoYears,                  // the number of years is 0 (or narrows to 0 months)
  NoPayment,                // the payment is 0
  RateTooLow,               // the yearly rate is at or below -1200 %: the monthly base is <= 0
  TooLarge,                 // a result or the power of the formulas leaves the range
  NoRate,                   // no interest rate gives these payments
  PaymentNotAboveInterest,  // the payment does not exceed the first month's interest
  PaymentNotBelowInterest,  // a negative payment is not below a negative interest
  InvalidOperation,         // no cause the values show: the fault's own kind
  DivisionByZero,
  Overflow,
};

// The reason, and for the two about the interest the first month's interest itself.
struct FaultExplanation {
  FaultReason Reason = FaultReason::None;
  Float80 Interest = 0;  // LoanAmount x AnnualRate / 12 / 100 where the reason names it
};

// Each takes the given values as they were when its calculation started and the fault it
// gave. ExplainYearsFault({Payment 500, LoanAmount 100000, AnnualRate 7.5}, InvalidOperation)
// gives {PaymentNotAboveInterest, 625}; ExplainPaymentFault({LoanAmount 100000, AnnualRate
// 7.5, Years 0}, DivisionByZero) gives {NoYears}. Fault::None gives FaultReason::None.
FaultExplanation ExplainPaymentFault(const LoanValues& given, Fault fault) noexcept;
FaultExplanation ExplainLoanAmountFault(const LoanValues& given, Fault fault) noexcept;
FaultExplanation ExplainRateFault(const LoanValues& given, Fault fault) noexcept;
FaultExplanation ExplainYearsFault(const LoanValues& given, Fault fault) noexcept;

// The reason that names the fault's kind alone: KindOf(Fault::Overflow) is
// FaultReason::Overflow, KindOf(Fault::NoRate) FaultReason::NoRate.
FaultReason KindOf(Fault fault) noexcept;

}  // namespace Arithmetic
