// Line input: the editing keys of InputLine, its echo, the previous line's recall, the
// 126-character cap, and reading the buffer with PeekInput and ConsumeInput.
#include <gtest/gtest.h>

#include <string>

#include "console/Console.h"
#include "console/LineInput.h"
#include "support/ScreenDump.h"
#include "support/ScriptedConsole.h"

namespace {

using namespace std::string_literals;
using Console::ScriptedConsole;
using Console::TextConsole;
using TestSupport::ScreenText;
using TestSupport::UniformAttribute;

// Feeds keys to the script: a 0 byte and the byte after it are one key without a character
// ("\0;"s is F1), every other byte is typed.
void Feed(ScriptedConsole& keys, const std::string& script) {
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] == '\0' && i + 1 < script.size()) {
      keys.Press({0, static_cast<std::uint8_t>(script[++i])});
    } else {
      keys.Type(script.substr(i, 1));
    }
  }
}

// The characters of the typed line, without its 13 10.
std::string StoredLine(const Console::LineBuffer& line) {
  return std::string(line.Bytes.begin(), line.Bytes.begin() + line.Length - 2);
}

void SetPrevious(Console::LineBuffer& line, const std::string& text) {
  std::copy(text.begin(), text.end(), line.Previous.begin());
  line.PreviousLength = static_cast<int>(text.size());
}

// The payment field: work window (7,7)-(74,24), typing from absolute (51,15) in 0x70.
struct FieldInput : ::testing::Test {
  ScriptedConsole Keys;
  TextConsole C{Keys};
  void SetUp() override {
    Console::SetWindow(C, 7, 7, 74, 24);
    Console::SetForeground(C, 0);
    Console::SetBackground(C, 7);
    Console::MoveCursor(C, 45, 9);
  }
};

TEST(InputLine, EditingKeys) {
  struct Case {
    const char* Name;
    std::string Previous;  // the line before, for 4 and 6
    std::string Keys;      // Enter included
    std::string Line;      // what is stored
    std::string Shown;     // the field from column 51 afterwards
  };
  const Case cases[] = {
      {"typed", "", "150\r", "150", "150 "},
      {"8 erases the last", "", "125\b0\r", "120", "120 "},
      {"19 erases the last", "",
       "12\x13"
       "3\r",
       "13", "13 "},
      {"erasing nothing echoes nothing", "",
       "\b\x13"
       "7\r",
       "7", "7 "},
      {"27 erases all, input goes on", "",
       "abc\x1b"
       "xy\r",
       "xy", "xy  "},
      {"1 erases all", "", "abc\x01\r", "", "    "},
      {"21 (Ctrl-U) erases all, input goes on", "",
       "abc\x15"
       "7\r",
       "7", "7   "},
      {"other control codes are ignored", "", "1\t2\x02\x1a\x7f\r", "12\x7f", "12? "},
      {"function keys and their scan codes are ignored", "", "1\0;\0S2\0D\r"s, "12", "12 "},
      {"bytes up to 255 are characters", "", "\x80\xff\r", "\x80\xff", "?? "},
      {"4 recalls the next of the previous line", "7.5 30", "\x04\x04\r", "7.", "7. "},
      {"4 recalls by position", "7.5 30", "9\x04\r", "9.", "9. "},
      {"6 recalls all the rest", "7.5 30", "12\x06\r", "125 30", "125 30 "},
      {"recall past the previous line does nothing", "ab", "abc\x04\x06\r", "abc", "abc "},
      {"recall after erasing takes the previous line", "xyz", "ab\b\b\x06\r", "xyz", "xyz "},
      {"typing after recall goes on", "100",
       "\x04"
       "5\r",
       "15", "15 "},
  };
  for (const Case& c : cases) {
    ScriptedConsole keys;
    Feed(keys, c.Keys);
    TextConsole console(keys);
    Console::SetWindow(console, 7, 7, 74, 24);
    console.Grid.TextAttribute = 0x70;
    Console::MoveCursor(console, 45, 9);
    SetPrevious(console.ConsoleInput, c.Previous);

    Console::InputLine(console);
    EXPECT_EQ(StoredLine(console.ConsoleInput), c.Line) << c.Name;
    EXPECT_EQ(console.ConsoleInput.Bytes[console.ConsoleInput.Length - 2], 13) << c.Name;
    EXPECT_EQ(console.ConsoleInput.Bytes[console.ConsoleInput.Length - 1], 10) << c.Name;
    EXPECT_EQ(console.ConsoleInput.Position, 0) << c.Name;
    const int shownLength = static_cast<int>(c.Shown.size());
    EXPECT_EQ(ScreenText(console.Grid, 51, 15, shownLength), c.Shown) << c.Name;
    EXPECT_EQ(console.Grid.At(50, 15).Char, ' ') << c.Name << ": echo left the field";
    EXPECT_EQ(console.HeldScan, -1) << c.Name;
    EXPECT_EQ(keys.KeysLeft(), 0u) << c.Name;
  }
}

TEST_F(FieldInput, EchoesAtTheCursorInTextAttributeOneStatementPerKey) {
  Feed(Keys, "15\b\0;\t6\r"s);
  Console::InputLine(C);
  EXPECT_EQ(ScreenText(C.Grid, 51, 15, 3), "16 ");
  EXPECT_EQ(UniformAttribute(C.Grid, 51, 15, 2), 0x70);
  EXPECT_EQ(C.Grid.At(53, 15).Attr, 0x07);
  // Enter ends the line with CR LF: the next row's left edge in the work window.
  EXPECT_EQ(C.Grid.Column, 7);
  EXPECT_EQ(C.Grid.Row, 16);
  // '1', '5', the erase, '6' and Enter were echoed; F1 and Tab were not.
  EXPECT_EQ(Keys.Shows(), 5);
}

TEST_F(FieldInput, StopsStoringAt126Characters) {
  Feed(Keys, std::string(130, 'x') + "\r");
  Console::InputLine(C);
  EXPECT_EQ(C.ConsoleInput.Length, 128);
  EXPECT_EQ(StoredLine(C.ConsoleInput), std::string(126, 'x'));
  EXPECT_EQ(C.ConsoleInput.Bytes[126], 13);
  EXPECT_EQ(C.ConsoleInput.Bytes[127], 10);
  // The echo wraps at the window's right edge: 24 cells on row 15, 68 on row 16, 34 on 17.
  EXPECT_EQ(ScreenText(C.Grid, 51, 15, 24), std::string(24, 'x'));
  EXPECT_EQ(ScreenText(C.Grid, 7, 16, 68), std::string(68, 'x'));
  EXPECT_EQ(ScreenText(C.Grid, 7, 17, 35), std::string(34, 'x') + " ");
}

TEST_F(FieldInput, ErasingAFullLineMakesRoomAgain) {
  Feed(Keys, std::string(127, 'x') + "\by\r");
  Console::InputLine(C);
  EXPECT_EQ(StoredLine(C.ConsoleInput), std::string(125, 'x') + "y");
}

TEST_F(FieldInput, RecallStopsAtTheCap) {
  SetPrevious(C.ConsoleInput, std::string(126, 'p'));
  Feed(Keys,
       "ab\x06"
       "c\r");
  Console::InputLine(C);
  EXPECT_EQ(StoredLine(C.ConsoleInput), "ab" + std::string(124, 'p'));
}

TEST_F(FieldInput, AnEndedLineBecomesThePreviousLine) {
  Feed(Keys, "100 7.5\r\x06\r\x04\x04\x04\r");
  Console::InputLine(C);
  EXPECT_EQ(StoredLine(C.ConsoleInput), "100 7.5");
  Console::InputLine(C);
  EXPECT_EQ(StoredLine(C.ConsoleInput), "100 7.5");
  Console::InputLine(C);
  EXPECT_EQ(StoredLine(C.ConsoleInput), "100");
  EXPECT_EQ(C.ConsoleInput.PreviousLength, 3);
}

TEST_F(FieldInput, PeekAndConsumeReadTheLineAndRefillOnlyWhenItIsUsedUp) {
  Feed(Keys, "7 30\r9\r");
  std::string read;
  for (int i = 0; i < 6; ++i) {
    const int byte = Console::PeekInput(C);
    ASSERT_GE(byte, 0);
    EXPECT_EQ(Console::PeekInput(C), byte);  // peeking does not move on
    read += static_cast<char>(byte);
    Console::ConsumeInput(C);
    if (i == 0) {
      EXPECT_EQ(Keys.KeysLeft(), 2u) << "the second line was read too early";
    }
  }
  EXPECT_EQ(read, "7 30\r\n");
  EXPECT_EQ(Keys.KeysLeft(), 2u);
  EXPECT_EQ(Console::PeekInput(C), '9');
  EXPECT_EQ(Keys.KeysLeft(), 0u);
}

}  // namespace
