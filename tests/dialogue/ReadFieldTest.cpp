// Field entry: the token reader over the line buffer, and the field's retry with "Invalid".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arithmetic/Float48.h"
#include "arithmetic/Float80Literal.h"
#include "dialogue/Colors.h"
#include "dialogue/DialogueSession.h"
#include "dialogue/ReadField.h"
#include "support/ScreenDump.h"

namespace {

using namespace Arithmetic::Literals;
using Arithmetic::Float80;

// A console in the work window's state during field entry: window (7,7)-(74,24), 0x70.
struct FieldConsole {
  FieldConsole() {
    Console::SetWindow(Console, 7, 7, 74, 24);
    Dialogue::ReverseColors(Console);
  }
  // Reads one field on work row `row`, recording whether "Invalid" was ever shown beside it.
  Float80 Read(int row) {
    State.FieldRow = static_cast<std::uint8_t>(row);
    Device.OnShow = [this, row, shown = false](const Console::Screen& screen) mutable {
      const bool now = TestSupport::ScreenText(screen, 66, row + 6, 7) == "Invalid";
      if (now && !shown) ++InvalidShows;
      shown = now;
    };
    return Arithmetic::ToFloat80(Dialogue::ReadField(Console, State));
  }
  std::string Work(int column, int row, int length) const {
    return TestSupport::ScreenText(Console.Grid, column + 6, row + 6, length);
  }
  // The entry box of work row `row`, as the calculation screen draws it, and the field's
  // row set for ReadField.
  void DrawBox(int row) {
    Console::MoveCursor(Console, 45, row);
    Console::WriteText(Console, "            ");
    State.FieldRow = static_cast<std::uint8_t>(row);
  }
  TestSupport::WatchedConsole Device;
  Console::TextConsole Console{Device};
  Dialogue::State State;
  int InvalidShows = 0;  // times "Invalid" appeared beside the field
};

struct Read {
  Float80 Value;
  int Error;  // PendingIoError right after the read
};

// What each ReadNumber in turn gives from the typed keys.
std::vector<Read> ReadNumbers(std::string_view typed, int count) {
  FieldConsole f;
  f.Device.Script.Type(typed);
  std::vector<Read> reads;
  for (int i = 0; i < count; ++i) {
    const Float80 value = Dialogue::ReadNumber(f.Console);
    reads.push_back({value, Console::TakeIoError(f.Console)});
  }
  return reads;
}

TEST(ReadNumber, TokensAreSeparatedByBlanksAcrossLines) {
  struct Case {
    const char* Name;
    std::string Typed;
    std::vector<Read> Expected;
  };
  const Case cases[] = {
      {"one number", "150\r", {{150, 0}}},
      {"blanks around", "   150   \r", {{150, 0}}},
      {"several on a line", "100 7.5 30\r", {{100, 0}, {7.5_f80, 0}, {30, 0}}},
      {"empty and blank lines wait for more", "\r   \r\r  7\r", {{7, 0}}},
      {"a bad token, then the rest of its line", "abc 100\r", {{0, 106}, {100, 0}}},
      {"a bad token at the line end, then a new line", "12abc\r-5\r", {{0, 106}, {-5, 0}}},
      {"high characters belong to the token", "1\xe9 2\r", {{0, 106}, {2, 0}}},
      {"the reader does not narrow", "1e39\r", {{1e39_f80, 0}}},
  };
  for (const Case& c : cases) {
    const std::vector<Read> reads = ReadNumbers(c.Typed, static_cast<int>(c.Expected.size()));
    for (std::size_t i = 0; i < reads.size(); ++i) {
      EXPECT_EQ(reads[i].Value, c.Expected[i].Value) << c.Name << ", read " << i + 1;
      EXPECT_EQ(reads[i].Error, c.Expected[i].Error) << c.Name << ", read " << i + 1;
    }
  }
}

// Of a 70-character token only the first 64 characters are converted; the other 6 are
// consumed and dropped, and the next token follows.
TEST(ReadNumber, KeepsTheFirst64CharactersOfAToken) {
  const std::string first64 = "1" + std::string(63, '0');
  const std::vector<Read> reads = ReadNumbers(first64 + "abcdef 7\r", 2);
  EXPECT_EQ(reads[0].Error, 0);
  EXPECT_EQ(reads[0].Value, ReadNumbers(first64 + "\r", 1)[0].Value);
  EXPECT_GT(reads[0].Value, 9.9e62_f80);
  EXPECT_EQ(reads[1].Value, 7);
  EXPECT_EQ(reads[1].Error, 0);
}

TEST(ReadNumber, APendingErrorSkipsTheRead) {
  FieldConsole f;
  f.Device.Script.Type("5\r");
  f.Console.PendingIoError = 101;
  EXPECT_EQ(Dialogue::ReadNumber(f.Console), 0);
  EXPECT_EQ(f.Console.PendingIoError, 101);
  EXPECT_EQ(f.Device.Script.KeysLeft(), 2u);
}

// The echo shows while a line is typed; the retry after "Invalid" starts from the box as it
// was, and on acceptance nothing of the echo is left for the value display to miss.
TEST(ReadField, InvalidThenAcceptedClearsTheMessage) {
  FieldConsole f;
  f.DrawBox(9);
  bool echoed = false;
  f.Device.Script.Type("abc\r");
  f.Device.OnShow = [&](const Console::Screen& screen) {
    if (TestSupport::ScreenText(screen, 51, 15, 3) == "abc") echoed = true;
  };
  EXPECT_THROW(Dialogue::ReadField(f.Console, f.State), Console::ScriptExhausted);
  EXPECT_TRUE(echoed);
  EXPECT_EQ(f.Work(60, 9, 7), "Invalid");
  EXPECT_EQ(TestSupport::UniformAttribute(f.Console.Grid, 66, 15, 7), 0x07);
  EXPECT_EQ(f.Work(45, 9, 12), std::string(12, ' '));  // the box, empty again
  EXPECT_EQ(TestSupport::UniformAttribute(f.Console.Grid, 51, 15, 12), 0x70);

  f.Device.Script.Type("150\r");
  EXPECT_EQ(f.Read(9), 150);
  EXPECT_EQ(f.Work(60, 9, 7), "       ");
  EXPECT_EQ(TestSupport::UniformAttribute(f.Console.Grid, 66, 15, 7), 0x07);
  EXPECT_EQ(f.Work(45, 9, 12), std::string(12, ' '));
  EXPECT_EQ(TestSupport::UniformAttribute(f.Console.Grid, 51, 15, 12), 0x70);
  EXPECT_EQ(f.Console.Grid.TextAttribute, 0x70);
  EXPECT_EQ(f.Console.Grid.Column, 67 + 6);
  EXPECT_EQ(f.Console.Grid.Row, 9 + 6);
}

// Tokens that have no Float48 value are rejected like text that is not a number, and the
// field then takes the next token.
TEST(ReadField, RejectsWhatIsNotANumberOrHasNoFloat48Form) {
  const char* rejected[] = {"abc",   "1,000",  "$100", "7.5%",  "1e",
                            "1.2.3", "1e5000", "1e39", "-1e39", "1.70141183460469e38"};
  for (const char* token : rejected) {
    FieldConsole f;
    f.Device.Script.Type(std::string(token) + "\r5\r");
    EXPECT_EQ(f.Read(11), 5) << token;
    EXPECT_EQ(f.InvalidShows, 1) << token;
    EXPECT_EQ(f.Work(60, 11, 7), "       ") << token;
  }
}

TEST(ReadField, AcceptsZeroNegativeAndTinyValues) {
  struct Case {
    const char* Typed;
    Float80 Value;
  };
  const Case cases[] = {
      {"-5", -5},   {"0", 0},
      {"-0", 0},    {".", 0},
      {"1e-39", 0}, {"1.7e38", Arithmetic::ToFloat80(Arithmetic::ToFloat48(1.7e38_f80))}};
  for (const Case& c : cases) {
    FieldConsole f;
    f.Device.Script.Type(std::string(c.Typed) + "\r");
    const Float80 value = f.Read(13);
    EXPECT_EQ(value, c.Value) << c.Typed;
    EXPECT_FALSE(Arithmetic::SplitFloat80(value).Negative && value == 0) << c.Typed << " gives -0";
    EXPECT_EQ(f.InvalidShows, 0) << c.Typed;
  }
}

// Enter alone leaves the typing at the box: the number typed after two empty lines is echoed
// at column 45 of the field's own row, and nothing is left on the rows below.
TEST(ReadField, EnterAloneKeepsTheTypingInTheBox) {
  FieldConsole f;
  bool echoedInTheBox = false;
  f.Device.Script.Type("\r\r150\r");
  f.State.FieldRow = 9;
  f.Device.OnShow = [&](const Console::Screen& screen) {
    if (TestSupport::ScreenText(screen, 51, 15, 3) == "150") echoedInTheBox = true;
  };
  EXPECT_EQ(Arithmetic::ToFloat80(Dialogue::ReadField(f.Console, f.State)), 150);
  EXPECT_TRUE(echoedInTheBox);
  EXPECT_EQ(f.Work(45, 9, 3), "   ");
  EXPECT_EQ(f.Work(1, 11, 3), "   ");
  EXPECT_EQ(f.Console.Grid.Column, 67 + 6);
  EXPECT_EQ(f.Console.Grid.Row, 9 + 6);
}

// A long line wraps while it is typed, over the rows below and their labels; once the field
// is read again, the screen is cell for cell what it was, with "Invalid" beside the box. The
// line of 126 characters from column 45 of row 15 fills the rest of that row, all of row 16
// and 34 cells of row 17.
TEST(ReadField, ALongEchoIsUndoneCellForCell) {
  FieldConsole f;
  Console::MoveCursor(f.Console, 15, 17);
  Console::WriteText(f.Console, "a label below");
  f.DrawBox(15);
  Console::Screen expected = f.Console.Grid;
  const std::string invalid = "Invalid";
  for (int i = 0; i < 7; ++i) {
    expected.Cells[15 + 6 - 1][60 + 6 - 1 + i] = {static_cast<std::uint8_t>(invalid[i]), 0x07};
  }
  expected.Column = 45 + 6;  // the retry waits for typing at the box
  expected.Row = 15 + 6;
  bool wrapped = false;
  f.Device.OnShow = [&](const Console::Screen& screen) {
    if (TestSupport::ScreenText(screen, 7, 23, 34) == std::string(34, '9')) wrapped = true;
  };
  f.Device.Script.Type(std::string(126, '9') + "\r");
  EXPECT_THROW(Dialogue::ReadField(f.Console, f.State), Console::ScriptExhausted);
  EXPECT_TRUE(wrapped);
  EXPECT_EQ(TestSupport::DumpScreen(f.Console.Grid), TestSupport::DumpScreen(expected));
}

// An error left pending by an earlier write is taken by the next field: "Invalid" once,
// then a normal read.
TEST(ReadField, APendingErrorShowsInvalidOnce) {
  FieldConsole f;
  f.Device.Script.Type("150\r");
  f.Console.PendingIoError = 101;
  EXPECT_EQ(f.Read(9), 150);
  EXPECT_EQ(f.InvalidShows, 1);
  EXPECT_EQ(f.Console.PendingIoError, 0);
}

}  // namespace
