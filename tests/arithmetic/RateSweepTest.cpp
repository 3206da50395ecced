// The interest rate found back from payments rounded to cents, over the loans people take:
// 100000 for 1 to 40 years at yearly rates from -20 % to 40 %. Every case must give a rate
// within 0.01 % of the rate used (beyond what rounding the payment to cents moves it), and
// the payment at that rate must come back to within half a cent.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "arithmetic/Float48.h"
#include "arithmetic/LoanFormulas.h"
#include "arithmetic/SolveRate.h"

namespace {

using Arithmetic::Fault;
using Arithmetic::Float80;
using Arithmetic::LoanValues;

constexpr Float80 kLoan = 100000;
constexpr double kRateBound = 0.01;   // percent per year
constexpr double kHalfCent = 0.005;

// The payment as ComputePayment gives it, rounded to cents and typed (narrowed to Float48).
Float80 RoundedPayment(Float80 rate, Float80 years) {
  LoanValues v{0, kLoan, rate, years};
  EXPECT_EQ(Arithmetic::ComputePayment(v), Fault::None);
  return Arithmetic::ToFloat80(Arithmetic::ToFloat48(std::round(v.Payment * 100) / 100));
}

// How much the rate moves when the payment moves by half a cent, from the payment's slope
// over +-0.01 % around the rate.
double RateMovedByHalfACent(Float80 rate, Float80 years) {
  LoanValues up{0, kLoan, rate + 0.01L, years};
  LoanValues down{0, kLoan, rate - 0.01L, years};
  EXPECT_EQ(Arithmetic::ComputePayment(up), Fault::None);
  EXPECT_EQ(Arithmetic::ComputePayment(down), Fault::None);
  const double slope = static_cast<double>((up.Payment - down.Payment) / 0.02L);
  return kHalfCent / std::fabs(slope);
}

void CheckRoundTrip(Float80 rate, int years) {
  const Float80 payment = RoundedPayment(rate, years);
  LoanValues v{payment, kLoan, 4242, static_cast<Float80>(years)};
  const Fault fault = Arithmetic::DetermineRate(v);
  char where[64];
  std::snprintf(where, sizeof where, "%d years at %.2Lf %%, payment %.2Lf", years, rate, payment);
  SCOPED_TRACE(where);
  ASSERT_EQ(fault, Fault::None);
  EXPECT_NEAR(static_cast<double>(v.AnnualRate), static_cast<double>(rate),
              kRateBound + RateMovedByHalfACent(rate, years));
  LoanValues back = v;
  ASSERT_EQ(Arithmetic::ComputePayment(back), Fault::None);
  EXPECT_NEAR(static_cast<double>(back.Payment), static_cast<double>(payment), kHalfCent);
}

// Rates on a grid of 0.25 %: each term takes every 4th positive rate and every 4th negative
// one, starting at an offset that moves with the term, so that the terms cover all of
// 0.25 % .. 40 % and -20 % .. -0.25 % between them (2400 cases).
TEST(RateSweep, RatesFoundBackFromRoundedPayments) {
  for (int years = 1; years <= 40; ++years) {
    for (int k = 1 + years % 4; k <= 160; k += 4) CheckRoundTrip(0.25L * k, years);
    for (int k = 1 + years % 4; k <= 80; k += 4) CheckRoundTrip(-0.25L * k, years);
  }
}

}  // namespace
