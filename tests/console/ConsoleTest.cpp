// The TextConsole procedures over a device: write statements shown at their end, the held scan
// code and KeyWaiting, the pending-error rule, and the break key's sequence.
#include "console/Console.h"
#include "console/LineInput.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/ScreenDump.h"
#include "support/ScriptedConsole.h"

namespace {

using Console::Key;
using Console::ScriptedConsole;
using Console::TextConsole;
using TestSupport::ScreenText;
using TestSupport::UniformAttribute;

// A device that keeps a copy of what it was last asked to show, and can refuse to show it.
class CapturingDevice final : public Console::Device {
 public:
  bool WaitKey(Key&) override { throw Console::ScriptExhausted(); }
  bool KeyReady() override { return false; }
  bool BreakPressed() override { return false; }
  void DiscardKeys() override {}
  bool Show(const Console::Screen& screen) override {
    Shown = screen;
    ++Shows;
    return Accepts;
  }
  Console::Screen Shown;
  int Shows = 0;
  bool Accepts = true;
};

TEST(WriteText, TheTextIsOnTheDeviceWhenTheStatementEnds) {
  CapturingDevice device;
  TextConsole c(device);
  Console::SetWindow(c, 7, 7, 74, 24);
  Console::MoveCursor(c, 45, 13);
  Console::SetForeground(c, 128);
  Console::SetBackground(c, 7);
  Console::WriteText(c, "computing");
  EXPECT_EQ(device.Shows, 1);
  EXPECT_EQ(ScreenText(device.Shown, 51, 19, 9), "computing");
  EXPECT_EQ(UniformAttribute(device.Shown, 51, 19, 9), 0xF0);
  EXPECT_EQ(device.Shown.Column, 60);
  Console::WriteText(c, "\a");
  EXPECT_EQ(device.Shows, 2);
  EXPECT_EQ(device.Shown.Bells, 1);
}

TEST(WriteText, ADeviceThatCannotShowLeavesAnErrorPending) {
  CapturingDevice device;
  TextConsole c(device);
  device.Accepts = false;
  Console::WriteText(c, "one");
  EXPECT_NE(c.PendingIoError, 0);
  device.Accepts = true;
  Console::WriteText(c, "two");
  EXPECT_EQ(device.Shows, 1);
  EXPECT_EQ(ScreenText(c.Grid, 1, 1, 6), "one   ");
}

TEST(PendingIoError, ReadsAndWritesDoNothingWhileWindowCursorAndColoursAct) {
  ScriptedConsole keys;
  keys.Type("12\r");
  TextConsole c(keys);
  c.PendingIoError = 106;

  Console::WriteText(c, "Invalid");
  Console::InputLine(c);
  EXPECT_EQ(Console::PeekInput(c), -1);
  EXPECT_EQ(ScreenText(c.Grid, 1, 1, 7), "       ");
  EXPECT_EQ(keys.Shows(), 0);
  EXPECT_EQ(keys.KeysLeft(), 3u);
  EXPECT_EQ(c.ConsoleInput.Length, 0);

  Console::SetBackground(c, 7);
  Console::SetForeground(c, 0);
  Console::SetWindow(c, 3, 6, 78, 24);
  Console::ClearWindow(c);
  Console::MoveCursor(c, 5, 5);
  EXPECT_EQ(c.Grid.TextAttribute, 0x70);
  EXPECT_EQ(c.Grid.Win.Left, 3);
  EXPECT_EQ(c.Grid.Win.Bottom, 24);
  EXPECT_EQ(UniformAttribute(c.Grid, 3, 6, 76), 0x70);
  EXPECT_EQ(c.Grid.Column, 7);
  EXPECT_EQ(c.Grid.Row, 10);

  // Keys are not a text channel: NextKey still reads.
  EXPECT_EQ(Console::NextKey(c), '1');

  EXPECT_EQ(Console::TakeIoError(c), 106);
  EXPECT_EQ(Console::TakeIoError(c), 0);
  Console::WriteText(c, "ok");
  EXPECT_EQ(ScreenText(c.Grid, 7, 10, 2), "ok");
  EXPECT_EQ(Console::PeekInput(c), '2');
}

TEST(NextKey, AKeyWithoutACharacterGivesZeroAndHoldsItsScanCode) {
  ScriptedConsole keys;
  keys.Press(Console::kF1);
  keys.Type("a");
  keys.Press(Console::kF10);
  TextConsole c(keys);

  EXPECT_EQ(Console::NextKey(c), 0);
  EXPECT_EQ(c.HeldScan, Console::kScanF1);
  EXPECT_TRUE(Console::KeyWaiting(c));
  EXPECT_EQ(Console::NextKey(c), Console::kScanF1);
  EXPECT_EQ(c.HeldScan, -1);
  EXPECT_EQ(Console::NextKey(c), 'a');
  EXPECT_TRUE(Console::KeyWaiting(c));  // F10 waits on the device
  EXPECT_EQ(Console::NextKey(c), 0);
  EXPECT_EQ(keys.KeysLeft(), 0u);
  EXPECT_TRUE(Console::KeyWaiting(c));  // only its held scan code is left
  EXPECT_EQ(Console::NextKey(c), Console::kScanF10);
  EXPECT_FALSE(Console::KeyWaiting(c));  // nothing held, nothing typed: no wait
}

// A keyboard with nothing typed ahead: every WaitKey is a real wait. It notes where the
// shown cursor stood at each wait, then gives 'k'.
class IdleKeyboard final : public Console::Device {
 public:
  bool WaitKey(Key& key) override {
    CursorAtWait.push_back({Shown.Column, Shown.Row});
    key = Key{'k', 0};
    return true;
  }
  bool KeyReady() override { return false; }
  bool BreakPressed() override { return false; }
  void DiscardKeys() override {}
  bool Show(const Console::Screen& screen) override {
    Shown = screen;
    ++Shows;
    return true;
  }
  Console::Screen Shown;
  int Shows = 0;
  std::vector<std::pair<int, int>> CursorAtWait;
};

TEST(NextKey, AWaitShowsTheCursorWhereMoveCursorPutIt) {
  IdleKeyboard device;
  TextConsole c(device);
  Console::SetWindow(c, 7, 7, 74, 24);
  Console::WriteText(c, "Payment per month:");
  EXPECT_EQ(device.Shows, 1);

  // The field's box: typing starts at work (45,9), absolute (51,15), with no write before.
  Console::MoveCursor(c, 45, 9);
  Console::NextKey(c);
  EXPECT_EQ(device.Shows, 2);
  // Unmoved since: the next wait sends nothing.
  Console::NextKey(c);
  EXPECT_EQ(device.Shows, 2);
  // A write leaves the cursor where the device shows it: nothing to send either.
  Console::WriteText(c, "1");
  Console::NextKey(c);
  EXPECT_EQ(device.Shows, 3);

  const std::vector<std::pair<int, int>> expected = {{51, 15}, {51, 15}, {52, 15}};
  EXPECT_EQ(device.CursorAtWait, expected);
}

TEST(NextKey, AKeyTypedAheadIsReadWithoutShowingTheCursorFirst) {
  ScriptedConsole keys;
  keys.Type("12");
  TextConsole c(keys);
  Console::MoveCursor(c, 10, 10);
  EXPECT_EQ(Console::NextKey(c), '1');
  EXPECT_EQ(keys.Shows(), 0);
}

TEST(NextKey, WaitingWithNoScriptedKeyLeftFails) {
  ScriptedConsole keys;
  keys.Type("x");
  TextConsole c(keys);
  EXPECT_EQ(Console::NextKey(c), 'x');
  EXPECT_THROW(Console::NextKey(c), Console::ScriptExhausted);
}

TEST(BreakKey, ActedOnAtTheNextKeyRead) {
  ScriptedConsole keys;
  keys.Type("x");
  keys.PressBreak();
  keys.Type("yz");
  TextConsole c(keys);
  Console::SetWindow(c, 7, 7, 74, 24);
  Console::MoveCursor(c, 5, 5);
  c.Grid.TextAttribute = 0x70;

  EXPECT_EQ(Console::NextKey(c), 'x');
  EXPECT_TRUE(keys.BreakPressed());
  EXPECT_THROW(Console::NextKey(c), Console::BreakExit);
  EXPECT_EQ(ScreenText(c.Grid, 11, 11, 3), "^C ");
  EXPECT_EQ(UniformAttribute(c.Grid, 11, 11, 2), 0x70);
  EXPECT_EQ(c.Grid.Column, 7);  // CR LF: the work window's left edge, one row down
  EXPECT_EQ(c.Grid.Row, 12);
  EXPECT_EQ(keys.KeysLeft(), 0u);  // "yz", typed ahead, are discarded
  EXPECT_EQ(keys.Shows(), 1);
}

TEST(BreakKey, ComesBeforeAHeldScanCode) {
  ScriptedConsole keys;
  keys.Press(Console::kF2);
  keys.PressBreak();
  TextConsole c(keys);
  EXPECT_EQ(Console::NextKey(c), 0);
  EXPECT_THROW(Console::NextKey(c), Console::BreakExit);
  EXPECT_EQ(ScreenText(c.Grid, 1, 1, 2), "^C");
}

TEST(BreakKey, ActedOnAtTheEndOfAWriteStatement) {
  ScriptedConsole keys;
  keys.Type("a");
  keys.PressBreak();
  TextConsole c(keys);
  Console::NextKey(c);
  EXPECT_THROW(Console::WriteText(c, "Enter"), Console::BreakExit);
  EXPECT_EQ(ScreenText(c.Grid, 1, 1, 8), "Enter^C ");
  EXPECT_EQ(c.Grid.Column, 1);
  EXPECT_EQ(c.Grid.Row, 2);
  EXPECT_EQ(keys.Shows(), 2);  // the statement's text, then "^C"
}

TEST(BreakKey, ShowsItsSequenceEvenWithAnErrorPending) {
  ScriptedConsole keys;
  keys.PressBreak();
  TextConsole c(keys);
  c.PendingIoError = 106;
  EXPECT_THROW(Console::WriteText(c, "Invalid"), Console::BreakExit);
  EXPECT_EQ(ScreenText(c.Grid, 1, 1, 7), "^C     ");
  EXPECT_EQ(keys.Shows(), 1);
}

TEST(BreakKey, EndsALineBeingTyped) {
  ScriptedConsole keys;
  keys.Type("12");
  keys.PressBreak();
  keys.Type("3\r");
  TextConsole c(keys);
  EXPECT_THROW(Console::InputLine(c), Console::BreakExit);
  // The break is noted as '2' is read and acted on at the end of its echo.
  EXPECT_EQ(ScreenText(c.Grid, 1, 1, 5), "12^C ");
  EXPECT_EQ(keys.KeysLeft(), 0u);
}

TEST(ScriptedConsole, BreakFollowsTheKeysGivenBeforeIt) {
  ScriptedConsole keys;
  keys.Type("ab");
  keys.PressBreak();
  keys.Type("c");
  Key key;
  EXPECT_FALSE(keys.BreakPressed());
  ASSERT_TRUE(keys.WaitKey(key));
  EXPECT_EQ(key.Char, 'a');
  EXPECT_FALSE(keys.BreakPressed());
  ASSERT_TRUE(keys.WaitKey(key));
  EXPECT_EQ(key.Char, 'b');
  EXPECT_TRUE(keys.BreakPressed());
  EXPECT_FALSE(keys.KeyReady());
  EXPECT_FALSE(keys.WaitKey(key));
  EXPECT_FALSE(keys.WaitKey(key));  // it stays pressed
}

}  // namespace
