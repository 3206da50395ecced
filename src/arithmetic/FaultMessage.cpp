// The one line that tells why a calculation gave no result. The cause is read from the given
// values where they show it (no years, no payment, a rate at or below -1200 %, a payment that
// does not cover the first month's interest); otherwise the fault's kind is named.
#include "arithmetic/FaultMessage.h"

#include <string_view>

#include "arithmetic/Float48.h"
#include "arithmetic/FormatFixed.h"

namespace Arithmetic {
namespace {

constexpr std::size_t kLineWidth = 68;  // the work window is 68 columns wide

constexpr std::uint8_t kModePayment = 1;
constexpr std::uint8_t kModeLoanAmount = 2;
constexpr std::uint8_t kModeRate = 3;
constexpr std::uint8_t kModeYears = 4;

constexpr std::string_view kNoYears = "Cannot compute: the number of years must not be 0";
constexpr std::string_view kNoPayment = "Cannot compute: the payment must not be 0";
constexpr std::string_view kRateTooLow = "Cannot compute: the interest rate must be above -1200 %";
constexpr std::string_view kTooLarge = "Cannot compute: the result is too large";
constexpr std::string_view kNoRate = "Cannot compute: no interest rate gives these payments";
constexpr std::string_view kExceedInterest = "Cannot compute: the payment must exceed the interest";
constexpr std::string_view kBelowInterest = "Cannot compute: the payment must be below the interest";

// The number of months as the calculations narrow it; 0 where it is 0 or below 2^-128, and
// also 0 where Years x 12 overflows (the overflow is reported before this is asked).
Float80 NarrowedMonths(const LoanValues& given) {
  try {
    return ToFloat80(ToFloat48(Mul(given.Years, 12)));
  } catch (const FaultError&) {
    return 0;
  }
}

// Whether the power of the closed-form formulas, at base ToFloat48(1 + i) and exponent
// ToFloat48(Years x 12), cannot be formed (its callers have ruled out a base of 0 or less).
bool PowerOutOfRange(const LoanValues& given) {
  try {
    Power(ToFloat48(Add(Div(Div(given.AnnualRate, 12), 100), 1)), ToFloat48(Mul(given.Years, 12)));
    return false;
  } catch (const FaultError&) {
    return true;
  }
}

// "<lead> of $625.00", or "... the first month's interest" in place of "the interest" and the
// amount where the amount would make the line too long for the window.
std::string WithInterest(std::string_view lead, Float80 interest) {
  std::string text(lead);
  text += " of $";
  text += FormatFixed(interest, 0, 2);
  if (text.size() <= kLineWidth) return text;
  return std::string(lead.substr(0, lead.size() - std::string_view("the interest").size())) + "the first month's interest";
}

std::string Generic(Fault fault) {
  switch (fault) {
    case Fault::None: return "";
    case Fault::InvalidOperation: return "Cannot compute: invalid operation";
    case Fault::DivisionByZero: return "Cannot compute: division by zero";
    case Fault::Overflow: return "Cannot compute: overflow";
    case Fault::NoRate: return std::string(kNoRate);
  }
  return "";
}

std::string PaymentOrLoanAmount(std::uint8_t mode, const LoanValues& given, Fault fault) {
  if (given.AnnualRate <= -1200) return std::string(kRateTooLow);
  if (mode == kModePayment && NarrowedMonths(given) == 0 && fault != Fault::Overflow) {
    return std::string(kNoYears);
  }
  if (fault == Fault::Overflow || PowerOutOfRange(given)) return std::string(kTooLarge);
  return Generic(fault);
}

std::string Years(const LoanValues& given, Fault fault) {
  if (fault == Fault::Overflow) return std::string(kTooLarge);
  if (given.AnnualRate <= -1200) return std::string(kRateTooLow);
  Float80 interest = 0;
  try {
    interest = Div(Div(Mul(given.LoanAmount, given.AnnualRate), 12), 100);
  } catch (const FaultError&) {
    return std::string(kTooLarge);
  }
  const Float80 p = given.Payment;
  if (interest > 0 && p >= 0 && p <= interest) return WithInterest(kExceedInterest, interest);
  if (interest < 0 && p <= 0 && p >= interest) return WithInterest(kBelowInterest, interest);
  if (p == 0) return std::string(kNoPayment);
  return Generic(fault);
}

std::string Rate(const LoanValues& given, Fault fault) {
  if (given.Payment == 0) return std::string(kNoPayment);
  if (NarrowedMonths(given) == 0 && fault != Fault::Overflow) return std::string(kNoYears);
  if (fault == Fault::Overflow) return std::string(kTooLarge);
  return Generic(fault);
}

}  // namespace

std::string FaultMessage(std::uint8_t mode, const LoanValues& given, Fault fault) {
  if (fault == Fault::None) return "";
  if (mode == kModeRate) return Rate(given, fault);
  if (mode == kModeYears) return Years(given, fault);
  if (mode == kModePayment || mode == kModeLoanAmount) {
    return PaymentOrLoanAmount(mode, given, fault);
  }
  return Generic(fault);
}

}  // namespace Arithmetic
