// The one-shot answer: the values read as typed, the quantity's calculation from the
// quantity table, and its result as the value display or the report shows it.
#include "dialogue/OneShot.h"

#include <string>

#include "arithmetic/Float48.h"
#include "dialogue/CalculationScreen.h"
#include "dialogue/FaultLine.h"
#include "dialogue/Quantity.h"
#include "dialogue/ReadField.h"
#include "report/PrintReport.h"

namespace Dialogue {

Reply Answer(Quantity determined, const std::array<std::string_view, 3>& given, bool report) {
  Arithmetic::LoanValues loan;
  std::size_t next = 0;
  for (const Quantity q : kFourQuantities) {
    if (q == determined) continue;
    const std::string_view text = given[next++];
    const Arithmetic::Result<Arithmetic::Float48> typed = TypedValue(text);
    if (!typed) return {kUsageError, "", Complaint("not a number: " + std::string(text))};
    loan.*Describe(q).Value = Arithmetic::ToFloat80(typed.Value);
  }

  const QuantityEntry& entry = Describe(determined);
  const Arithmetic::Result<Arithmetic::Float80> result = entry.Calculate(loan);
  if (!result) return {kCannotCompute, "", Complaint(FaultLine(determined, loan, result.Error))};
  loan.*entry.Value = result.Value;
  if (report) return {kAnswered, Report::ReportText(loan, entry.ReportLine), ""};
  return {kAnswered, ShownNumber(result.Value) + "\n", ""};
}

}  // namespace Dialogue
