// The four loan values. The dialogue owns them for the whole run; a calculation reads the
// three given ones and gives the fourth, which the dialogue stores.
#pragma once

#include "arithmetic/Float80.h"

namespace Arithmetic {

struct LoanValues {
  Float80 Payment = 0;     // monthly payment, currency units
  Float80 LoanAmount = 0;  // total amount borrowed, currency units
  Float80 AnnualRate = 0;  // yearly interest rate, percent
  Float80 Years = 0;       // term of the loan, years
};

}  // namespace Arithmetic
