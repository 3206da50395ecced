// The renderer's bytes: the SGR of each attribute, the few bytes of a small change, bells,
// the prompt row and the exit sequence at the end, the resize request, and whole screens
// painted through a real terminal emulator and read back cell by cell.
#include "console/Renderer.h"

#include <gtest/gtest.h>

#include <string>

#include "console/CodePage437.h"
#include "support/ColourSequences.h"
#include "support/VtScreen.h"

namespace Console {
namespace {

TEST(Sgr, PcAttributesAsEcma48Colours) {
  const struct {
    std::uint8_t Attribute;
    const char* Bytes;
  } cases[] = {
      {0x07, "\x1b[0;37;40m"},   {0x70, "\x1b[0;30;47m"},
      {0xF0, "\x1b[0;5;30;47m"}, {0x1E, "\x1b[0;1;33;44m"},  // yellow (bright brown) on blue
      {0x4F, "\x1b[0;1;37;41m"},                             // white on red
      {0x83, "\x1b[0;5;36;40m"},                             // blinking cyan
  };
  for (const auto& c : cases) EXPECT_EQ(Sgr(c.Attribute), c.Bytes) << int(c.Attribute);
}

// Without colours every background but black stays visible as reverse video, blink and bold
// stay, and no colour is named.
TEST(Sgr, WithoutColourReverseVideoBlinkAndBold) {
  const struct {
    std::uint8_t Attribute;
    const char* Bytes;
  } cases[] = {
      {0x07, "\x1b[0m"},   {0x70, "\x1b[0;7m"},   {0xF0, "\x1b[0;5;7m"},
      {0x0F, "\x1b[0;1m"}, {0x1E, "\x1b[0;1;7m"},  // any background but black is reverse video
      {0x83, "\x1b[0;5m"},
  };
  for (const auto& c : cases) EXPECT_EQ(Sgr(c.Attribute, false), c.Bytes) << int(c.Attribute);
}

TEST(ScreenOffset, HalfOfWhatIsLeftRoundedDown) {
  const struct {
    int Columns, Rows, Left, Top;
  } cases[] = {
      {80, 25, 0, 0}, {120, 40, 20, 7}, {81, 26, 0, 0},
      {83, 28, 1, 1}, {80, 40, 0, 7},   {200, 25, 60, 0},
  };
  for (const auto& c : cases) {
    const Offset offset = ScreenOffset(c.Columns, c.Rows);
    EXPECT_EQ(offset.Columns, c.Left) << c.Columns << "x" << c.Rows;
    EXPECT_EQ(offset.Rows, c.Top) << c.Columns << "x" << c.Rows;
  }
}

// A screen painted once, as it is after start-up.
struct Painted {
  Screen Model;
  PaintState State;
  Painted() { Paint(State, Model, true); }
};

TEST(Paint, TypedCharacterAtTheCursorIsOneByte) {
  Painted p;
  MoveCursor(p.Model, 10, 5);
  EXPECT_EQ(Paint(p.State, p.Model, true), "\x1b[5;10H");
  DrawText(p.Model, "7");
  EXPECT_EQ(Paint(p.State, p.Model, true), "7");
  EXPECT_EQ(Paint(p.State, p.Model, true), "");  // nothing changed, nothing sent
}

TEST(Paint, ChangeElsewhereMovesThereAndBack) {
  Painted p;
  p.Model.Cells[2][3] = Cell{'x', 0x70};
  EXPECT_EQ(Paint(p.State, p.Model, true), "\x1b[3;4H\x1b[0;30;47mx\x1b[1;1H");
  p.Model.Cells[2][4] = Cell{'y', 0x70};  // same attribute: no SGR again
  EXPECT_EQ(Paint(p.State, p.Model, true), "\x1b[3;5Hy\x1b[1;1H");
}

TEST(Paint, ShortGapIsSentAgainLongerGapIsMoved) {
  Painted p;
  MoveCursor(p.Model, 1, 2);
  Paint(p.State, p.Model, true);
  DrawText(p.Model, "a  b");  // two unchanged blanks between: cheaper sent than jumped
  EXPECT_EQ(Paint(p.State, p.Model, true), "a  b");
  p.Model.Cells[1][5] = Cell{'c', 0x07};
  p.Model.Cells[1][20] = Cell{'d', 0x07};
  EXPECT_EQ(Paint(p.State, p.Model, true), " c\x1b[2;21Hd\x1b[2;5H");
  p.Model.Cells[1][4] = Cell{' ', 0x70};  // a gap in other colours is never sent again
  p.Model.Cells[1][6] = Cell{'e', 0x07};
  EXPECT_EQ(Paint(p.State, p.Model, true), "\x1b[0;30;47m \x1b[2;7H\x1b[0;37;40me\x1b[2;5H");
}

TEST(Paint, LastColumnLeavesTheCursorUnknown) {
  Painted p;
  p.Model.Cells[0][79] = Cell{'a', 0x07};
  p.Model.Cells[1][0] = Cell{'b', 0x07};
  MoveCursor(p.Model, 2, 2);
  EXPECT_EQ(Paint(p.State, p.Model, true), "\x1b[1;80Ha\x1b[2;1Hb");
}

TEST(Paint, EachBellOnce) {
  Painted p;
  p.Model.Bells = 2;
  EXPECT_EQ(Paint(p.State, p.Model, true), "\a\a");
  EXPECT_EQ(Paint(p.State, p.Model, true), "");
  p.Model.Bells = 3;
  EXPECT_EQ(Paint(p.State, p.Model, true), "\a");
}

TEST(Paint, WholePaintHidesTheCursorAndClearsFirst) {
  Screen model;
  PaintState state;
  const std::string bytes = Paint(state, model, true);
  EXPECT_EQ(bytes.rfind("\x1b[?25l\x1b[?7l\x1b[0m\x1b[2J", 0), 0u);
  EXPECT_TRUE(bytes.ends_with("\x1b[1;1H\x1b[?25h"));
  state.Whole = true;  // a resize or a return from Ctrl-Z: everything again
  EXPECT_EQ(Paint(state, model, true), bytes);
}

// The first cell where the emulator differs from the model, or "" when it shows the model.
std::string FirstDifference(const TestSupport::VtScreen& vt, const Screen& model) {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Cell& cell = model.At(column, row);
      std::string glyph;
      AppendGlyph(glyph, cell.Char, true);
      if (vt.Text(column, row, 1) != glyph || vt.Attribute(column, row) != cell.Attr) {
        return "cell (" + std::to_string(column) + "," + std::to_string(row) + ") byte " +
               std::to_string(cell.Char) + " attribute " + std::to_string(cell.Attr);
      }
    }
  }
  if (vt.CursorColumn() != model.Column || vt.CursorRow() != model.Row) return "cursor";
  return "";
}

TEST(Paint, EmulatorShowsEveryCellAfterWholeAndChangedPaints) {
  Screen model;
  for (int i = 0; i < kColumns * kRows; ++i) {
    model.Cells[i / kColumns][i % kColumns] =
        Cell{static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>((i * 37) % 256)};
  }
  model.Column = 80;
  model.Row = 25;
  TestSupport::VtScreen vt(kColumns, kRows);
  PaintState state;
  vt.Feed(Paint(state, model, true));
  EXPECT_EQ(FirstDifference(vt, model), "");

  // Rounds of scattered changes, each painted as a difference on what is shown.
  for (int round = 1; round <= 4; ++round) {
    for (int i = round; i < kColumns * kRows; i += 3 + round) {
      Cell& cell = model.Cells[i / kColumns][i % kColumns];
      cell = Cell{static_cast<std::uint8_t>(cell.Char + 11 * round),
                  static_cast<std::uint8_t>(cell.Attr ^ (round * 0x19))};
    }
    model.Column = 1 + round * 13;
    model.Row = 1 + round * 5;
    const std::string bytes = Paint(state, model, true);
    EXPECT_FALSE(bytes.starts_with("\x1b[?25l\x1b[?7l"))
        << "round " << round << " was a whole paint";
    vt.Feed(bytes);
    EXPECT_EQ(FirstDifference(vt, model), "") << "round " << round;
  }
}

// A terminal larger than the screen shows it centred, every cell where the offset puts it,
// after a whole paint and after a paint of what changed; around it blanks in light grey on
// black.
TEST(Paint, LargerTerminalShowsTheScreenCentredInBlackMargins) {
  for (const bool colour : {true, false}) {
    Screen model;
    for (int i = 0; i < kColumns * kRows; ++i) {
      model.Cells[i / kColumns][i % kColumns] = Cell{
          static_cast<std::uint8_t>('!' + i % 90), static_cast<std::uint8_t>(i % 3 ? 0x70 : 0x1E)};
    }
    TestSupport::VtScreen vt(121, 40);
    PaintState state;
    state.Columns = 121;
    state.Rows = 40;
    state.Colour = colour;
    model.Column = 80;
    model.Row = 25;
    vt.Feed(Paint(state, model, true));
    model.Cells[0][0] = Cell{'a', 0x70};
    model.Cells[24][79] = Cell{'z', 0x70};
    model.Column = 3;
    model.Row = 4;
    vt.Feed(Paint(state, model, true));

    for (int row = 1; row <= 40; ++row) {
      for (int column = 1; column <= 121; ++column) {
        const bool inside = column > 20 && column <= 100 && row > 7 && row <= 32;
        const std::string where = std::to_string(column) + "," + std::to_string(row);
        if (!inside) {
          ASSERT_EQ(vt.Text(column, row, 1), " ") << where;
          ASSERT_EQ(vt.Attribute(column, row), 0x07) << where;
          ASSERT_FALSE(vt.Reversed(column, row)) << where;
          continue;
        }
        const Cell& cell = model.At(column - 20, row - 7);
        ASSERT_EQ(vt.Text(column, row, 1), std::string(1, static_cast<char>(cell.Char))) << where;
        if (colour) {
          ASSERT_EQ(vt.Attribute(column, row), cell.Attr) << where;
        } else {
          ASSERT_TRUE(vt.Reversed(column, row)) << where;
        }
      }
    }
    EXPECT_EQ(vt.CursorColumn(), 23);
    EXPECT_EQ(vt.CursorRow(), 11);
  }
}

// Without colours nothing of the paint names one, yet each grey cell is in reverse video and
// each blinking cell blinks, so boxes and marks stay visible.
TEST(Paint, WithoutColourNamesNoColour) {
  Screen model;
  for (auto& row : model.Cells) row.fill(Cell{' ', 0x70});
  for (int column = 3; column <= 78; ++column) {
    for (int row = 6; row <= 24; ++row) model.Cells[row - 1][column - 1] = Cell{' ', 0x07};
  }
  model.Cells[18][50] = Cell{'c', 0xF0};
  PaintState state;
  state.Colour = false;
  TestSupport::VtScreen vt(kColumns, kRows);
  const std::string bytes = Paint(state, model, true);
  EXPECT_EQ(TestSupport::ColourSequence(bytes), "");
  vt.Feed(bytes);
  EXPECT_TRUE(vt.Reversed(1, 1));
  EXPECT_TRUE(vt.Reversed(80, 25));
  EXPECT_FALSE(vt.Reversed(3, 6));
  EXPECT_TRUE(vt.Reversed(51, 19));
  EXPECT_TRUE(vt.Blinks(51, 19));
  EXPECT_FALSE(vt.Blinks(52, 19));
}

TEST(PromptRow, BelowEverythingWritten) {
  const struct {
    int CursorColumn, CursorRow;
    int TextColumn, TextRow;  // where one character is written, 0 for nowhere
    std::uint8_t Attribute;   // of the whole screen
    int Expected;
  } cases[] = {
      {1, 1, 0, 0, 0x07, 1},      // blank screen: the prompt at the top
      {7, 23, 7, 22, 0x70, 23},   // "^C" on row 22 of a grey window: the row after it
      {12, 22, 1, 22, 0x07, 23},  // text on the cursor's row, even to its left: below
      {1, 24, 15, 8, 0x70, 24},   // the closing screen: its last row, nothing scrolls
      {5, 25, 1, 25, 0x07, 26},   // text on the bottom row: past the screen
      {1, 16, 25, 25, 0x07, 26},  // "^C" in a field, the key hints below: under the hints
      {1, 10, 1, 19, 0x70, 20},   // text below the cursor: under the text
  };
  for (const auto& c : cases) {
    Screen s;
    for (auto& row : s.Cells) row.fill(Cell{' ', c.Attribute});
    if (c.TextColumn > 0) s.Cells[c.TextRow - 1][c.TextColumn - 1] = Cell{'x', c.Attribute};
    s.Column = c.CursorColumn;
    s.Row = c.CursorRow;
    EXPECT_EQ(PromptRow(s), c.Expected) << c.CursorColumn << "," << c.CursorRow;
  }
}

// The exit sequence leaves the cursor where the shell's prompt is to start: on the prompt's
// row when the terminal has it, else on a new line below its last row.
TEST(ExitSequence, ResetThenThePromptRowOrANewLineBelowTheBottom) {
  const struct {
    int PromptRow, Rows;
    const char* Place;
  } cases[] = {
      {1, 25, "\x1b[1;1H"},
      {24, 25, "\x1b[24;1H"},
      {26, 25, "\x1b[25;1H\r\n"},  // below the screen on a terminal just large enough
      {26, 40, "\x1b[26;1H"},      // a taller terminal has the row
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExitSequence(c.PromptRow, c.Rows), "\x1b[0m\x1b[?25h\x1b[?7h" + std::string(c.Place))
        << c.PromptRow << " of " << c.Rows;
  }
}

TEST(ResizeRequest, RowsThenColumns) {
  EXPECT_EQ(ResizeRequest(80, 25), "\x1b[8;25;80t");
  EXPECT_EQ(ResizeRequest(132, 43), "\x1b[8;43;132t");
}

}  // namespace
}  // namespace Console
