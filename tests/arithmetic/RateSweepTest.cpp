// The interest rate found back from payments rounded to cents, over the loans people take:
// 100000 for 1 to 40 years at yearly rates from -20 % to 40 %. Every case must give a rate
// within 0.01 % of the rate used (beyond what rounding the payment to cents moves it), and
// the payment at that rate must come back to within half a cent.
#include <gtest/gtest.h>

#include <string>

#include "arithmetic/DetermineRate.h"
#include "arithmetic/Float48.h"
#include "arithmetic/Float80Literal.h"
#include "arithmetic/FormatFixed.h"
#include "arithmetic/LoanFormulas.h"
#include "arithmetic/TypedLoan.h"

namespace {

using namespace Arithmetic::Literals;
using Arithmetic::Add;
using Arithmetic::Div;
using Arithmetic::Fault;
using Arithmetic::Float80;
using Arithmetic::LoanValues;
using Arithmetic::Mul;
using Arithmetic::Sub;

constexpr Float80 kLoan = 100000;
constexpr Float80 kRateBound = 0.01_f80;  // percent per year
constexpr Float80 kHalfCent = 0.005_f80;

Float80 PaymentAt(Float80 rate, Float80 years) {
  const Arithmetic::Result<Float80> payment = Arithmetic::ComputePayment({0, kLoan, rate, years});
  EXPECT_EQ(payment.Error, Fault::None);
  return payment.Value;
}

// The payment as ComputePayment gives it, rounded to cents and typed (narrowed to Float48).
Float80 RoundedPayment(Float80 rate, Float80 years) {
  const Float80 cents = Arithmetic::RoundToInteger(Mul(PaymentAt(rate, years), 100));
  return Arithmetic::ToFloat80(Arithmetic::ToFloat48(Div(cents, 100)));
}

// How much the rate moves when the payment moves by half a cent, from the payment's slope
// over +-0.01 % around the rate.
Float80 RateMovedByHalfACent(Float80 rate, Float80 years) {
  const Float80 up = PaymentAt(Add(rate, 0.01_f80), years);
  const Float80 down = PaymentAt(Sub(rate, 0.01_f80), years);
  const Float80 slope = Div(Sub(up, down), 0.02_f80);
  return Div(kHalfCent, Arithmetic::Abs(slope));
}

void CheckRoundTrip(Float80 rate, int years) {
  const Float80 payment = RoundedPayment(rate, years);
  const LoanValues v{payment, kLoan, 4242, years};
  const Arithmetic::Result<Float80> found = Arithmetic::DetermineRate(v);
  SCOPED_TRACE(std::to_string(years) + " years at " + Arithmetic::FormatFixed(rate, 0, 2) +
               " %, payment " + Arithmetic::FormatFixed(payment, 0, 2));
  ASSERT_EQ(found.Error, Fault::None);
  EXPECT_TRUE(
      TestSupport::Near(found.Value, rate, Add(kRateBound, RateMovedByHalfACent(rate, years))));
  const Float80 back = PaymentAt(found.Value, years);
  EXPECT_TRUE(TestSupport::Near(back, payment, kHalfCent));
}

// Rates on a grid of 0.25 %: each term takes every 4th positive rate and every 4th negative
// one, starting at an offset that moves with the term, so that the terms cover all of
// 0.25 % .. 40 % and -20 % .. -0.25 % between them (2400 cases).
TEST(RateSweep, RatesFoundBackFromRoundedPayments) {
  for (int years = 1; years <= 40; ++years) {
    for (int k = 1 + years % 4; k <= 160; k += 4) CheckRoundTrip(Mul(0.25_f80, k), years);
    for (int k = 1 + years % 4; k <= 80; k += 4)
      CheckRoundTrip(Mul(Arithmetic::Negate(0.25_f80), k), years);
  }
}

}  // namespace
