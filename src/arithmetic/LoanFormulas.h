// The closed-form calculations: the monthly payment, the loan amount and the number of years.
#pragma once

#include "arithmetic/LoanValues.h"

namespace Arithmetic {

// Each reads the three given values and stores the fourth. On a fault nothing is stored and
// the fault is returned; the given values are never changed.
//
// ComputePayment with LoanAmount 100000, AnnualRate 7.5, Years 30 stores 699.2145085419729.
Fault ComputePayment(LoanValues& v);
// ComputeLoanAmount with Payment 1000, AnnualRate 8, Years 15 stores 104640.59215284474.
Fault ComputeLoanAmount(LoanValues& v);
// ComputeYears with Payment 699.21, LoanAmount 100000, AnnualRate 7.5 stores 30.000726314826968.
Fault ComputeYears(LoanValues& v);

}  // namespace Arithmetic
