// The dialogue's long-lived values: the four loan values and the state of the key loop. One
// instance lives for the whole run, owned by the entry point.
#pragma once

#include <cstdint>

#include "arithmetic/LoanValues.h"
#include "dialogue/Quantity.h"

namespace Dialogue {

struct State {
  Arithmetic::LoanValues Loan;               // all four 0 at start-up; the loop never resets them
  Quantity Mode = Quantity::None;            // quantity the key just handled asks for
  Quantity LastDetermined = Quantity::None;  // of the last completed calculation; None after
                                             // a whole report
  std::uint8_t FieldRow = 0;   // work-window row (9, 11, 13, 15) of the field being read
  std::uint8_t LastKey = ' ';  // last key code the loop read
  // Whether "Printer not ready" stands at work (5,7): set when a failed report shows it,
  // cleared when a whole report blanks it or a new calculation screen clears the window.
  bool PrinterMessageShown = false;
};

}  // namespace Dialogue
