// The calculation screens: layout, echoes, results, "computing", values carried from one
// line into later fields and calculations, and typing that leaves nothing behind.
#include <gtest/gtest.h>

#include <string>

#include "dialogue/DialogueSession.h"
#include "support/ScreenDump.h"

namespace {

using TestSupport::DialogueSession;
using End = DialogueSession::End;
using Dialogue::Quantity;

// The finished screen of each calculation with its example values: heading, labels, the
// echoed given values, "Calculated ->" and the result, the continue prompt, and every cell's
// attribute, against the golden screens under tests/dialogue/golden/.
TEST(CalculationScreen, EachExampleGivesItsGoldenScreen) {
  const struct {
    Console::Key Key;
    const char* Typed;
    const char* Golden;
    Quantity Determined;
  } cases[] = {
      {TestSupport::kF1, "100000\r7.5\r30\r", "payment.ref", Quantity::Payment},
      {TestSupport::kF2, "699.21\r7.5\r30\r", "loan-amount.ref", Quantity::LoanAmount},
      {TestSupport::kF3, "699.21\r100000\r30\r", "rate.ref", Quantity::AnnualRate},
      {TestSupport::kF4, "699.21\r100000\r7.5\r", "years.ref", Quantity::Years},
  };
  for (const auto& c : cases) {
    DialogueSession s;
    s.Press(c.Key).Type(c.Typed);
    ASSERT_EQ(s.Run(), End::KeysRanOut) << c.Golden;
    if (TestSupport::UpdatingGoldens()) TestSupport::WriteGolden(c.Golden, s.Dump());
    EXPECT_EQ(s.Dump(), TestSupport::ReadGolden(c.Golden)) << c.Golden;
    EXPECT_EQ(s.State.LastDetermined, c.Determined) << c.Golden;
  }
}

// The given values are always read in the order payment, loan amount, rate, years.
TEST(CalculationScreen, EachModeReadsTheOtherThreeAndShowsItsResult) {
  struct Case {
    Console::Key Key;
    const char* Typed;
    int Row, Column;
    const char* Shown;
  };
  const Case cases[] = {
      {TestSupport::kF1, "200000 6 30", 9, 44, "$   1199.10"},
      {TestSupport::kF2, "1000 8 15", 11, 44, "$ 104640.59"},
      {TestSupport::kF3, "500 20000 4", 13, 45, "      9.24 %"},
      {TestSupport::kF3, "699.21 100000 30", 13, 45, "      7.50 %"},
      {TestSupport::kF4, "699.21 100000 7.5", 15, 45, "     30.00  years"},
      {TestSupport::kF4, "-100 100000 7.5", 15, 45, "    -26.50  years"},
      {TestSupport::kF3, "877.57 100000 30", 13, 45, "     10.00 %"},
      // A rate of 0 has its answer.
      {TestSupport::kF1, "100000 0 30", 9, 44, "$    277.78"},
      {TestSupport::kF2, "1000 0 15", 11, 44, "$ 180000.00"},
      {TestSupport::kF4, "1000 100000 0", 15, 45, "      8.33  years"},
  };
  for (const Case& c : cases) {
    DialogueSession s;
    s.Press(c.Key).Type(c.Typed).Type("\r");
    ASSERT_EQ(s.Run(), End::KeysRanOut) << c.Typed;
    EXPECT_EQ(s.Work(1, c.Row, 13), "Calculated ->") << c.Typed;
    EXPECT_EQ(s.Work(c.Column, c.Row, static_cast<int>(std::string(c.Shown).size())), c.Shown)
        << c.Typed;
    // F1 to F4 determine the quantities coded 1 to 4.
    EXPECT_EQ(s.State.LastDetermined, static_cast<Quantity>(c.Key.Scan - Console::kScanF1 + 1))
        << c.Typed;
    EXPECT_EQ(s.Work(1, 17, 68), std::string(68, ' ')) << c.Typed;
  }
}

// "computing" blinks in the rate's box before the solver starts; the result covers it.
TEST(CalculationScreen, RateShowsComputingFirst) {
  DialogueSession s;
  bool seen = false;
  s.Device.OnShow = [&](const Console::Screen& screen) {
    if (TestSupport::ScreenText(screen, 51, 19, 9) == "computing" &&
        TestSupport::UniformAttribute(screen, 51, 19, 9) == 0xF0 &&
        TestSupport::ScreenText(screen, 50, 15, 11) == "$    500.00")
      seen = true;
  };
  s.Press(TestSupport::kF3).Type("500 20000 4\r");
  ASSERT_EQ(s.Run(), End::KeysRanOut);
  EXPECT_TRUE(seen);
  EXPECT_EQ(s.Work(45, 13, 12), "      9.24 %");
  EXPECT_EQ(s.WorkAttribute(45, 13, 12), 0x70);
}

// A text longer than the width of 10 widens the field and pushes the suffix right.
TEST(CalculationScreen, ALongValuePushesItsSuffixRight) {
  DialogueSession s;
  s.Press(TestSupport::kF1).Type("100000 1e10 1\r");
  ASSERT_EQ(s.Run(), End::KeysRanOut);
  EXPECT_EQ(s.Work(45, 13, 16), "10000000000.00 %");
  EXPECT_EQ(s.WorkAttribute(45, 13, 16), 0x70);
  EXPECT_EQ(s.Work(44, 9, 17), "$833333333333.33 ");
}

// What one line leaves unread feeds the next fields, even the first field of the next
// calculation, without new typing.
// The F4 screen that ends it is the golden one of the years example.
TEST(CalculationScreen, ALineFeedsLaterFieldsAndTheNextCalculation) {
  DialogueSession s;
  s.Press(TestSupport::kF1).Type("100000 7.5 30 699.21\r");
  s.Press(TestSupport::kF4).Type("100000 7.5\r");
  ASSERT_EQ(s.Run(), End::KeysRanOut);
  EXPECT_EQ(s.Dump(), TestSupport::ReadGolden("years.ref"));
  EXPECT_EQ(s.State.LastDetermined, Quantity::Years);
  EXPECT_EQ(s.Device.PromptShows, 2);
}

// Keys of the key loop pressed while a field waits do not leave it: function keys are
// ignored, Esc erases what was typed, and the loop sees a key only once the calculation is
// done, which leaves the golden screen of the payment example.
TEST(CalculationScreen, LoopKeysInAFieldDoNotLeaveIt) {
  DialogueSession s;
  s.Press(TestSupport::kF1).Press(TestSupport::kF10).Type("99\x1b").Press(TestSupport::kF2);
  s.Type("100000 7.5 30\r");
  ASSERT_EQ(s.Run(), End::KeysRanOut);
  EXPECT_EQ(s.Printed(), "");
  EXPECT_EQ(s.Dump(), TestSupport::ReadGolden("payment.ref"));
  EXPECT_EQ(s.State.LastDetermined, Quantity::Payment);
  EXPECT_EQ(s.Device.PromptShows, 1);
}

// Whatever was typed on the way, the finished screen is the golden one of the payment
// example: empty lines do not move the typing or scroll the window, and no echo is left
// beside a value display, under a retry, or on the rows a long line wrapped onto.
TEST(CalculationScreen, TypingLeavesOnlyTheGoldenScreen) {
  const struct {
    const char* Name;
    std::string Typed;
  } cases[] = {
      {"empty lines in the years field", "100000\r7.5\r\r\r\r\r30\r"},
      {"empty lines in the first field", std::string(12, '\r') + "100000\r7.5\r30\r"},
      {"digits past the display", "100000.0001\r7.5\r30\r"},
      {"three numbers on one line", "100000 7.5 30\r"},
      {"a retry over a longer text", "1000000,000\r100000\r7.5\r30\r"},
      {"a bad token wrapped onto the labels", std::string(126, '9') + "\r100000 7.5 30\r"},
      {"blanks wrapped onto the labels", std::string(110, ' ') + "100000\r7.5\r30\r"},
      {"erased and recalled text", "123\b\b\b100000\r\x04\x04\x04\b\b\b7.5\r30\r"},
  };
  const std::string golden = TestSupport::ReadGolden("payment.ref");
  for (const auto& c : cases) {
    DialogueSession s;
    s.Press(TestSupport::kF1).Type(c.Typed);
    ASSERT_EQ(s.Run(), End::KeysRanOut) << c.Name;
    EXPECT_EQ(s.Dump(), golden) << c.Name;
  }
}

// An error pending when the calculation starts suppresses the texts until the first field
// takes it: that field shows "Invalid" once and then reads normally.
TEST(CalculationScreen, AFailedWriteIsTakenByTheNextField) {
  DialogueSession s;
  s.Device.FailShow = 2;  // the heading's write statement (the first is the begin prompt)
  s.Press(TestSupport::kF1).Type("100000 7.5 30\r");
  ASSERT_EQ(s.Run(), End::KeysRanOut);
  EXPECT_EQ(s.Work(15, 9, 18), std::string(18, ' '));  // the labels were not written
  EXPECT_EQ(s.Work(60, 11, 7), "       ");
  EXPECT_EQ(s.Work(44, 11, 11), "$ 100000.00");
  EXPECT_EQ(s.Work(44, 9, 11), "$    699.21");
  EXPECT_EQ(s.State.LastDetermined, Quantity::Payment);
}

}  // namespace
