// Quantity: which of the four loan values a calculation determines, coded 0 for none and 1 to
// 4 in the order the fields are read and the function keys F1 to F4 choose them; and the table
// of the four: for each, what the dialogue shows of it (heading, label, row, the display's
// prefix and suffix), the key and the command-line word that choose it, the loan value it is,
// the calculation that determines it with the explanation of its faults, and its report line.
// The calculation screen, the fault line, the key loop, the command line and the report's mark
// all read it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "arithmetic/FaultReason.h"
#include "arithmetic/LoanValues.h"
#include "report/PrintReport.h"

namespace Dialogue {

enum class Quantity : std::uint8_t { None, Payment, LoanAmount, AnnualRate, Years };

// The four quantities in field order: payment, loan amount, rate, years.
inline constexpr std::array<Quantity, 4> kFourQuantities = {Quantity::Payment, Quantity::LoanAmount,
                                                            Quantity::AnnualRate, Quantity::Years};

struct QuantityEntry {
  std::string_view Heading;  // written at work (1,1) when the quantity is chosen
  std::string_view Label;    // at kLabelColumn of Row
  int Row;                   // work-window row of the label, the box and the display
  std::string_view Prefix;   // before the number of the display, left of the box column
  std::string_view Suffix;   // after it
  std::uint8_t Key;          // scan code of the function key that chooses it
  std::string_view Word;     // the command line's name for it: "hearthledger payment ..."
  Arithmetic::Float80 Arithmetic::LoanValues::*Value;
  Arithmetic::Result<Arithmetic::Float80> (*Calculate)(const Arithmetic::LoanValues&) noexcept;
  Arithmetic::FaultExplanation (*Explain)(const Arithmetic::LoanValues&,
                                          Arithmetic::Fault) noexcept;
  Report::ValueLine ReportLine;  // the report line that carries the mark once it is determined
};

// The entry of one of the four quantities (not Quantity::None): Describe(Quantity::AnnualRate)
// has the heading "Determine -> Yearly Interest Rate", row 13, suffix " %", the key F3, the
// word "rate", &LoanValues::AnnualRate, DetermineRate, ExplainRateFault and
// ValueLine::AnnualRate.
const QuantityEntry& Describe(Quantity q);

}  // namespace Dialogue
