// A calculation that cannot give a result: the reason on row 17, the box blank, the
// determined quantity 0, and a program that goes on.
#include <gtest/gtest.h>

#include <string>

#include "dialogue/DialogueSession.h"

namespace {

using TestSupport::DialogueSession;
using End = DialogueSession::End;

// One faulty calculation: the function key that starts it, the three given values in field order
// with the determined quantity left out, and the sentence expected on row 17. For F1 the typing is
// loan, rate, years; for F4 it is payment, loan, rate.
struct Case {
  Console::Key Key;
  const char* Typed;
  // Must be at most 68 characters: the row comparison pads it with 68 - size blanks, and that
  // unsigned difference would wrap for a longer text.
  const char* Message;
};

const Case kCases[] = {
    {TestSupport::kF1, "100000 7.5 0", "Cannot compute: the number of years must not be 0"},
    {TestSupport::kF4, "500 100000 7.5",
     "Cannot compute: the payment must exceed the interest of $625.00"},
    {TestSupport::kF4, "0 0 0", "Cannot compute: the payment must not be 0"},
    {TestSupport::kF1, "100000 -1300 30",
     "Cannot compute: the interest rate must be above -1200 %"},
    {TestSupport::kF2, "1000 -1200 30", "Cannot compute: the interest rate must be above -1200 %"},
    {TestSupport::kF1, "100000 7.5 200000", "Cannot compute: the result is too large"},
    {TestSupport::kF3, "-500 100000 30", "Cannot compute: no interest rate gives these payments"},
    // The rest of the cases the closed forms and the rate search cannot answer.
    {TestSupport::kF1, "100000 7.5 1.5e38", "Cannot compute: the result is too large"},
    {TestSupport::kF2, "1000 7.5 1.5e38", "Cannot compute: the result is too large"},
    {TestSupport::kF2, "1000 7.5 200000", "Cannot compute: the result is too large"},
    {TestSupport::kF4, "625 100000 7.5",
     "Cannot compute: the payment must exceed the interest of $625.00"},
    {TestSupport::kF4, "1000 100000 -1200",
     "Cannot compute: the interest rate must be above -1200 %"},
    {TestSupport::kF4, "0 100000 0", "Cannot compute: the payment must not be 0"},
    {TestSupport::kF3, "0 100000 30", "Cannot compute: the payment must not be 0"},
    {TestSupport::kF3, "1000 100000 0", "Cannot compute: the number of years must not be 0"},
    {TestSupport::kF3, "1000 100000 1.5e38", "Cannot compute: the result is too large"},
};

// Work row of the quantity a function key determines. The four rows lie two apart from row 9, so
// F3, two scan codes after F1, gives 9 + 2 * 2 = 13.
int RowOf(const Console::Key& key) { return 9 + 2 * (key.Scan - Console::kScanF1); }

TEST(FaultLine, TellsWhyAndLeavesTheResultBoxBlank) {
  for (const Case& c : kCases) {
    DialogueSession s;
    // A completed calculation first, so that LastDetermined has something to keep.
    s.Press(TestSupport::kF2).Type("1000 8 15\r");
    s.Press(c.Key).Type(c.Typed).Type("\r");
    // KeysRanOut means the loop was still asking for a key when the script ended, so the fault did
    // not close the program.
    ASSERT_EQ(s.Run(), End::KeysRanOut) << c.Typed;
    const std::string message = c.Message;
    // Comparing the full 68 columns also proves that nothing else is left on the row after the
    // sentence.
    EXPECT_EQ(s.Work(1, 17, 68), message + std::string(68 - message.size(), ' ')) << c.Typed;
    EXPECT_EQ(s.WorkAttribute(1, 17, 68), 0x07) << c.Typed;
    const int row = RowOf(c.Key);
    // These 13 columns hold "Calculated ->" after a calculation that succeeds.
    EXPECT_EQ(s.Work(1, row, 13), std::string(13, ' ')) << c.Typed;
    EXPECT_EQ(s.Work(45, row, 12), std::string(12, ' ')) << c.Typed;
    // The box keeps its reversed colours; only its text is blank.
    EXPECT_EQ(s.WorkAttribute(45, row, 12), 0x70) << c.Typed;
    // LoanAmount comes from the F2 calculation at the start, so a fault leaves the earlier mark in
    // place.
    EXPECT_EQ(s.State.LastDetermined, Dialogue::Quantity::LoanAmount) << c.Typed;
    EXPECT_EQ(s.Work(5, 5, 30), "Enter Function Key to Continue") << c.Typed;
    EXPECT_EQ(s.WorkAttribute(5, 5, 30), 0x07) << c.Typed;
  }
}

TEST(FaultLine, TheDeterminedQuantityBecomesZeroAndTheGivenOnesStay) {
  DialogueSession s;
  // Gives the rate a value other than 0 first, so that the 0 expected below can only come from the
  // faulting calculation.
  s.Press(TestSupport::kF3).Type("699.21 100000 30\r");  // the rate becomes 7.5
  s.Press(TestSupport::kF3).Type("-500 100000 30\r");
  ASSERT_EQ(s.Run(), End::KeysRanOut);
  EXPECT_EQ(s.State.Loan.AnnualRate, 0);
  EXPECT_EQ(s.State.Loan.Payment, -500);
  EXPECT_EQ(s.State.Loan.LoanAmount, 100000);
  EXPECT_EQ(s.State.Loan.Years, 30);
  // Still the mark of the first F3, which found a rate.
  EXPECT_EQ(s.State.LastDetermined, Dialogue::Quantity::AnnualRate);
}

// After a fault every key works as before, and the next calculation's cleared window takes
// the line away.
TEST(FaultLine, TheProgramGoesOnAndTheLineIsCleared) {
  for (const Case& c : kCases) {
    DialogueSession s;
    s.Press(c.Key).Type(c.Typed).Type("\r");
    s.Press(TestSupport::kF5);
    s.Press(TestSupport::kF1).Type("100000 7.5 30\r").Press(TestSupport::kF10).Type("\x1b");
    ASSERT_EQ(s.Run(), End::Closed) << c.Typed;
    EXPECT_EQ(s.ExitCode, 0);
    // One prompt each after the fault, F5, the second calculation and F10; Esc as a first code
    // closes without another.
    EXPECT_EQ(s.Device.PromptShows, 4) << c.Typed;
    EXPECT_NE(s.Printed().find("699.21"), std::string::npos) << c.Typed;
  }
  // A separate session that stops before Esc, because the closing screen would wipe the rows
  // compared here.
  DialogueSession s;
  s.Press(TestSupport::kF1).Type("100000 7.5 0\r").Press(TestSupport::kF1).Type("100000 7.5 30\r");
  ASSERT_EQ(s.Run(), End::KeysRanOut);
  EXPECT_EQ(s.Work(1, 17, 68), std::string(68, ' '));
  // Column 44 holds the dollar sign and the box starts at 45, hence 11 characters for "$", four
  // blanks and "699.21".
  EXPECT_EQ(s.Work(44, 9, 11), "$    699.21");
}

}  // namespace
