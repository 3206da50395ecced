// The four rows of the quantity table, in the order of the enum.
#include "dialogue/Quantity.h"

#include <array>
#include <cassert>

#include "arithmetic/DetermineRate.h"
#include "arithmetic/LoanFormulas.h"
#include "console/Keys.h"

namespace Dialogue {
namespace {

using Arithmetic::LoanValues;

// Each loan quantity is tied here to its screen texts, row, key, command word and calculation, and
// Describe finds the entry by enum value. Callers go through the entry's member and function
// pointers instead of switching on the quantity. Position alone links an entry to its enum value,
// so the two orders must change together.
constexpr std::array<QuantityEntry, 4> kQuantityTable = {{
    {"Determine -> Monthly Payment (escrow not included)", "Payment per month:", 9, "$", "",
     Console::kScanF1, "payment", &LoanValues::Payment, Arithmetic::ComputePayment,
     Arithmetic::ExplainPaymentFault, Report::ValueLine::Payment},
    {"Determine -> Loan Amount (total)", "Loan amount:", 11, "$", "", Console::kScanF2, "loan",
     &LoanValues::LoanAmount, Arithmetic::ComputeLoanAmount, Arithmetic::ExplainLoanAmountFault,
     Report::ValueLine::LoanAmount},
    {"Determine -> Yearly Interest Rate", "Interest rate per year:", 13, "", " %", Console::kScanF3,
     "rate", &LoanValues::AnnualRate, Arithmetic::DetermineRate, Arithmetic::ExplainRateFault,
     Report::ValueLine::AnnualRate},
    {"Determine -> Number of Years of Loan - typically 15 or 30", "Number of years:", 15, "",
     "  years", Console::kScanF4, "years", &LoanValues::Years, Arithmetic::ComputeYears,
     Arithmetic::ExplainYearsFault, Report::ValueLine::Years},
}};

}  // namespace

const QuantityEntry& Describe(Quantity q) {
  assert(q != Quantity::None);
  // None is 0 and has no entry, hence the shift by one: AnnualRate is 3 and reads index 2.
  return kQuantityTable[static_cast<std::size_t>(q) - 1];
}

}  // namespace Dialogue
