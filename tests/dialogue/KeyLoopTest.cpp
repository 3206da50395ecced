// The title screen, the key loop's pairing of key codes, the closing screen and
// LastDetermined, on the scripted console.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogue/DialogueSession.h"
#include "report/PrintReport.h"

namespace {

using Dialogue::Quantity;
using Report::ValueLine;
using TestSupport::DialogueSession;
using End = DialogueSession::End;

constexpr const char* kBeginPrompt = "Press Function Key to Begin";
constexpr const char* kContinuePrompt = "Enter Function Key to Continue";

// The report's bytes for these values, as the printer file should hold them.
std::string ReportBytes(const Arithmetic::LoanValues& v, std::optional<ValueLine> marked) {
  std::string bytes;
  for (const std::string& line : Report::ReportLines(v, marked)) bytes += line + "\r\n";
  return bytes;
}

// A screen against its golden file under tests/dialogue/golden/ (written afresh when the
// goldens are being updated).
void ExpectGolden(const DialogueSession& s, const char* name) {
  if (TestSupport::UpdatingGoldens()) TestSupport::WriteGolden(name, s.Dump());
  EXPECT_EQ(s.Dump(), TestSupport::ReadGolden(name)) << name;
}

// The banner and the key hints on light grey, the black panel (3,6)-(78,24), the begin
// prompt at work (1,1), and the work window (7,7)-(74,24) in force in 0x07.
TEST(TitleScreen, BannerHintsPanelAndPrompt) {
  DialogueSession s;
  ASSERT_EQ(s.Run(), End::KeysRanOut);
  ExpectGolden(s, "title.ref");
  EXPECT_EQ(s.Device.PromptShows, 0);
}

// The closing screen alone on a black screen in 0x07, the cursor at (1,24).
void ExpectClosingScreen(const DialogueSession& s) { ExpectGolden(s, "closing.ref"); }

TEST(ClosingScreen, EscOnTheTitleScreenEndsAtOnceWithoutAPrompt) {
  DialogueSession s;
  s.Type("\x1b");
  ASSERT_EQ(s.Run(), End::Closed);
  EXPECT_EQ(s.ExitCode, 0);
  EXPECT_EQ(s.Device.PromptShows, 0);
  ExpectClosingScreen(s);
}

TEST(ClosingScreen, EscAfterACalculationClearsEverything) {
  DialogueSession s;
  s.Press(TestSupport::kF1).Type("100000 7.5 30\r\x1b");
  ASSERT_EQ(s.Run(), End::Closed);
  EXPECT_EQ(s.ExitCode, 0);
  EXPECT_EQ(s.Device.PromptShows, 1);
  ExpectClosingScreen(s);
}

// A second code of 27 ends the loop too, but only after the pass's continue prompt.
TEST(KeyLoop, SecondCodeEscEndsAfterThePrompt) {
  const std::vector<std::vector<Console::Key>> cases = {
      {{'x', 0}, {Console::kEsc, 0}},  // a letter and Esc typed ahead
      {{0, Console::kEsc}},            // a key without a character whose scan code is 27
  };
  for (const auto& keys : cases) {
    DialogueSession s;
    for (const Console::Key& k : keys) s.Press(k);
    ASSERT_EQ(s.Run(), End::Closed);
    EXPECT_EQ(s.ExitCode, 0);
    EXPECT_EQ(s.Device.PromptShows, 1);
    ExpectClosingScreen(s);
  }
}

// The first code of a pass is looked at only for Esc: whatever it is, a waiting code pairs
// with it and is the one compared with the key table.
TEST(KeyLoop, AnyFirstCodePairsWithAWaitingCode) {
  struct Case {
    std::vector<Console::Key> Keys;
    const char* Heading;  // nullptr: no calculation, the title screen stays
    bool Printed;
  };
  const Case cases[] = {
      {{Console::kF1}, "Determine -> Monthly Payment (escrow not included)", false},
      {{{'x', 0}, {';', 0}}, "Determine -> Monthly Payment (escrow not included)", false},
      {{{Console::kEnter, 0}, {'<', 0}}, "Determine -> Loan Amount (total)", false},
      {{{'a', 0}, {'=', 0}}, "Determine -> Yearly Interest Rate", false},
      {{{'9', 0}, {'>', 0}}, "Determine -> Number of Years of Loan - typically 15 or 30", false},
      {{{'z', 0}, {'D', 0}}, nullptr, true},
      {{Console::kF10}, nullptr, true},
      {{Console::kF5}, nullptr, false},
      {{Console::kF11}, nullptr, false},
      {{{'x', 0}, {'?', 0}}, nullptr, false},
      {{{'x', 0}, {'x', 0}}, nullptr, false},
  };
  for (const Case& c : cases) {
    DialogueSession s;
    for (const Console::Key& k : c.Keys) s.Press(k);
    ASSERT_EQ(s.Run(), End::KeysRanOut);
    const std::string name = c.Heading ? c.Heading : "no calculation";
    if (c.Heading) {
      EXPECT_EQ(s.Work(1, 1, 68),
                std::string(c.Heading) + std::string(68 - std::string(c.Heading).size(), ' '));
      EXPECT_EQ(s.Work(15, 9, 18), "Payment per month:") << name;
      EXPECT_EQ(s.Device.PromptShows, 0) << name;  // still waiting in the first field
    } else {
      EXPECT_EQ(s.Work(1, 1, 27), kBeginPrompt) << name;
      EXPECT_EQ(s.Work(5, 5, 30), kContinuePrompt) << name;
      EXPECT_EQ(s.WorkAttribute(5, 5, 30), 0x07) << name;
      EXPECT_EQ(s.Device.PromptShows, 1) << name;
      EXPECT_EQ(s.State.Mode, Quantity::None) << name;
    }
    EXPECT_EQ(s.Printed(), c.Printed ? ReportBytes({}, std::nullopt) : "") << name;
  }
}

// The letter pairs with F1's 0; F1's 59 is then read alone by the next pass.
TEST(KeyLoop, LetterBeforeF1GivesTwoPromptsAndNoCalculation) {
  DialogueSession s;
  s.Type("x").Press(TestSupport::kF1);
  ASSERT_EQ(s.Run(), End::KeysRanOut);
  EXPECT_EQ(s.Device.PromptShows, 2);
  EXPECT_EQ(s.Work(1, 1, 27), kBeginPrompt);
  EXPECT_EQ(s.Work(15, 9, 18), std::string(18, ' '));
}

// Keys outside the table on a finished calculation screen change nothing but rewrite the
// prompt in place.
TEST(KeyLoop, OtherKeysLeaveAFinishedScreenAsItWas) {
  DialogueSession before;
  before.Press(TestSupport::kF1).Type("100000 7.5 30\r");
  ASSERT_EQ(before.Run(), End::KeysRanOut);

  DialogueSession after;
  after.Press(TestSupport::kF1).Type("100000 7.5 30\r").Type("q").Press(TestSupport::kF5).Type("7");
  ASSERT_EQ(after.Run(), End::KeysRanOut);
  EXPECT_EQ(after.Dump(), before.Dump());
  // Typed ahead, "q" pairs with F5's 0 and F5's 63 with "7": two passes after the first.
  EXPECT_EQ(after.Device.PromptShows, 3);
}

// A new F1 clears the work window and offers none of the values on display as a default.
TEST(KeyLoop, F1AgainStartsAFreshScreen) {
  DialogueSession s;
  s.Press(TestSupport::kF1).Type("100000 7.5 30\r").Press(TestSupport::kF1);
  ASSERT_EQ(s.Run(), End::KeysRanOut);
  for (int row : {9, 11, 13, 15}) {
    EXPECT_EQ(s.Work(1, row, 13), std::string(13, ' ')) << "row " << row;
    EXPECT_EQ(s.Work(44, row, 25), std::string(25, ' ')) << "row " << row;
    EXPECT_EQ(s.WorkAttribute(45, row, 12), 0x70) << "row " << row;
  }
  EXPECT_EQ(s.Work(5, 5, 30), std::string(30, ' '));
  // Starting a calculation does not change it.
  EXPECT_EQ(s.State.LastDetermined, Quantity::Payment);
}

// A report that goes out whole changes nothing on the screen, whatever stands on it: the
// title screen, a finished calculation screen (typed with empty lines), a fault line.
TEST(KeyLoop, F10LeavesTheScreenAsItWas) {
  struct Case {
    const char* Name;
    std::function<void(DialogueSession&)> Keys;
    std::optional<ValueLine> Marked;
  };
  const Case cases[] = {
      {"title screen", [](DialogueSession& s) { s.Press(TestSupport::kF5); }, std::nullopt},
      {"calculation screen after empty lines",
       [](DialogueSession& s) { s.Press(TestSupport::kF1).Type("100000\r7.5\r\r\r\r\r30\r"); },
       ValueLine::Payment},
      {"fault line", [](DialogueSession& s) { s.Press(TestSupport::kF1).Type("100000 7.5 0\r"); },
       std::nullopt},
  };
  for (const Case& c : cases) {
    DialogueSession before;
    c.Keys(before);
    ASSERT_EQ(before.Run(), End::KeysRanOut) << c.Name;
    DialogueSession after;
    c.Keys(after);
    after.Press(TestSupport::kF10);
    ASSERT_EQ(after.Run(), End::KeysRanOut) << c.Name;
    EXPECT_EQ(after.Printed(), ReportBytes(before.State.Loan, c.Marked)) << c.Name;
    EXPECT_EQ(after.Dump(), before.Dump()) << c.Name;
  }
}

TEST(LastDetermined, TheLatestCompletedCalculationIsMarked) {
  DialogueSession s;
  s.Press(TestSupport::kF1).Type("100000 7.5 30\r");
  s.Press(TestSupport::kF3).Type("699.21 100000 30\r");
  ASSERT_EQ(s.Run(), End::KeysRanOut);
  EXPECT_EQ(s.State.LastDetermined, Quantity::AnnualRate);
  EXPECT_EQ(s.Work(1, 13, 13), "Calculated ->");
  EXPECT_EQ(s.Work(45, 13, 12), "      7.50 %");
}

TEST(LastDetermined, F10PrintsTheMarkAndClearsIt) {
  DialogueSession s;
  s.Press(TestSupport::kF1).Type("100000 7.5 30\r");
  s.Press(TestSupport::kF3).Type("699.21 100000 30\r");
  s.Press(TestSupport::kF10).Press(TestSupport::kF10);
  ASSERT_EQ(s.Run(), End::KeysRanOut);
  EXPECT_EQ(s.State.LastDetermined, Quantity::None);
  EXPECT_EQ(s.Printed(), ReportBytes(s.State.Loan, ValueLine::AnnualRate) +
                             ReportBytes(s.State.Loan, std::nullopt));
  EXPECT_EQ(s.Device.PromptShows, 4);
  EXPECT_EQ(s.Work(1, 13, 13), "Calculated ->");  // the screen stays as it was
}

// A printer that cannot be opened: the report tells the user at work (5,7) on the finished
// payment screen, the mark stays for the next attempt, and no error is left for the field
// entry.
TEST(LastDetermined, APrinterFailureKeepsTheMark) {
  DialogueSession s("/nonexistent-directory/lp0");
  s.Press(TestSupport::kF1).Type("100000 7.5 30\r").Press(TestSupport::kF10);
  ASSERT_EQ(s.Run(), End::KeysRanOut);
  EXPECT_EQ(s.State.LastDetermined, Quantity::Payment);
  EXPECT_EQ(s.Console.PendingIoError, 0);
  ExpectGolden(s, "printer-not-ready.ref");
}

}  // namespace
