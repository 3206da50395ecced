// The closed-form calculations: the monthly payment, the loan amount and the number of years.
#pragma once

#include "arithmetic/LoanValues.h"

namespace Arithmetic {

// Each reads the three given values and gives the fourth, or the fault that prevented it.
//
// ComputePayment with LoanAmount 100000, AnnualRate 7.5, Years 30 gives 699.2145085419729.
Result<Float80> ComputePayment(const LoanValues& v) noexcept;
// ComputeLoanAmount with Payment 1000, AnnualRate 8, Years 15 gives 104640.59215284474.
Result<Float80> ComputeLoanAmount(const LoanValues& v) noexcept;
// ComputeYears with Payment 699.21, LoanAmount 100000, AnnualRate 7.5 gives 30.000726314826968.
Result<Float80> ComputeYears(const LoanValues& v) noexcept;

}  // namespace Arithmetic
