// The wording of the fault line: one sentence for each reason, the interest in dollars where
// the reason names it and the line has room.
#include "dialogue/FaultLine.h"

#include <string_view>

#include "arithmetic/FormatFixed.h"
#include "dialogue/Layout.h"
#include "dialogue/Quantity.h"

namespace Dialogue {
namespace {

using Arithmetic::FaultReason;

constexpr std::size_t kLineWidth = kWorkWidth;  // the line must fit in the work window

constexpr std::string_view kExceedInterest = "Cannot compute: the payment must exceed the interest";
constexpr std::string_view kBelowInterest =
    "Cannot compute: the payment must be below the interest";
constexpr std::string_view kTheInterest = "the interest";
constexpr std::string_view kFirstMonthsInterest = "the first month's interest";

// "<lead> of $625.00", or "... the first month's interest" in place of "the interest" and the
// amount where the amount would make the line too long for the window.
std::string WithInterest(std::string_view lead, Arithmetic::Float80 interest) {
  std::string text(lead);
  text += " of $";
  text += Arithmetic::FormatFixed(interest, 0, 2);
  if (text.size() <= kLineWidth) return text;
  return std::string(lead.substr(0, lead.size() - kTheInterest.size())) +
         std::string(kFirstMonthsInterest);
}

}  // namespace

std::string FaultLine(const Arithmetic::FaultExplanation& why) {
  switch (why.Reason) {
    case FaultReason::None: return "";
    case FaultReason::NoYears: return "Cannot compute: the number of years must not be 0";
    case FaultReason::NoPayment: return "Cannot compute: the payment must not be 0";
    case FaultReason::RateTooLow: return "Cannot compute: the interest rate must be above -1200 %";
    case FaultReason::TooLarge: return "Cannot compute: the result is too large";
    case FaultReason::NoRate: return "Cannot compute: no interest rate gives these payments";
    case FaultReason::PaymentNotAboveInterest: return WithInterest(kExceedInterest, why.Interest);
    case FaultReason::PaymentNotBelowInterest: return WithInterest(kBelowInterest, why.Interest);
    case FaultReason::InvalidOperation: return "Cannot compute: invalid operation";
    case FaultReason::DivisionByZero: return "Cannot compute: division by zero";
    case FaultReason::Overflow: return "Cannot compute: overflow";
  }
  return "";
}

std::string FaultLine(Quantity determined, const Arithmetic::LoanValues& given,
                      Arithmetic::Fault fault) {
  if (determined == Quantity::None) return FaultLine({Arithmetic::KindOf(fault), 0});
  return FaultLine(Describe(determined).Explain(given, fault));
}

}  // namespace Dialogue
