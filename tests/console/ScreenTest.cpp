// The screen model's rules: window corners, clearing, cursor moves, the attribute bits, and
// where the bytes of a write statement land, wrap and scroll.
#include "console/Screen.h"

#include <gtest/gtest.h>

#include <string>

#include "support/ScreenDump.h"

namespace {

using Console::Cell;
using Console::Screen;
using TestSupport::AttributeAt;
using TestSupport::ScreenText;
using TestSupport::UniformAttribute;

// A screen whose every cell is '#' in 0x1E, so that any cell a rule touches shows.
Screen MarkedScreen() {
  // Returned by value, so a test that changes its screen leaves the others alone. 0x1E differs
  // from the attributes the tests draw or clear with, so a cell rewritten as '#' in one of those
  // would still show.
  Screen s;
  for (auto& row : s.Cells) row.fill(Cell{'#', 0x1E});
  return s;
}

TEST(SetWindow, AcceptsCornersOnTheScreenAndHomesTheCursor) {
  struct Case {
    int Left, Top, Right, Bottom;
  };
  // Equal corners are allowed: {5, 5, 5, 5} is a window of one cell, and {80, 25, 80, 25} is one
  // in the last cell of the screen.
  const Case cases[] = {
      {1, 1, 80, 25}, {7, 7, 74, 24}, {3, 6, 78, 24}, {5, 5, 5, 5}, {80, 25, 80, 25},
  };
  for (const Case& c : cases) {
    Screen s;
    // The cursor is first put where no case has its top left corner. Otherwise a SetWindow that
    // forgot to home it could pass.
    Console::MoveCursor(s, 40, 12);
    Console::SetWindow(s, c.Left, c.Top, c.Right, c.Bottom);
    EXPECT_EQ(s.Win.Left, c.Left);
    EXPECT_EQ(s.Win.Top, c.Top);
    EXPECT_EQ(s.Win.Right, c.Right);
    EXPECT_EQ(s.Win.Bottom, c.Bottom);
    EXPECT_EQ(s.Column, c.Left);
    EXPECT_EQ(s.Row, c.Top);
  }
}

TEST(SetWindow, RefusesCornersOffTheScreenOrCrossed) {
  struct Case {
    int Left, Top, Right, Bottom;
  };
  // Each limit is missed by one where possible: 0 and 81 for columns, 0 and 26 for rows, and a
  // right edge of 9 against a left edge of 10. {81, 1, 81, 25} is not crossed, so only the range
  // check can refuse it.
  const Case cases[] = {
      {0, 1, 80, 25}, {1, 0, 80, 25},  {1, 1, 81, 25}, {1, 1, 80, 26},  // off the screen
      {10, 5, 9, 20}, {5, 10, 20, 9},                                   // crossed
      {-3, -3, 4, 4}, {81, 1, 81, 25},
  };
  for (const Case& c : cases) {
    Screen s;
    Console::SetWindow(s, 7, 7, 74, 24);
    // Window-relative (3, 4) is absolute (3 + 6, 4 + 6) = (9, 10), away from the corner (7, 7). A
    // refused call that still homed the cursor would therefore fail below, as would one that
    // stored some of the corners.
    Console::MoveCursor(s, 3, 4);
    Console::SetWindow(s, c.Left, c.Top, c.Right, c.Bottom);
    EXPECT_EQ(s.Win.Left, 7) << c.Left << "," << c.Top << "-" << c.Right << "," << c.Bottom;
    EXPECT_EQ(s.Win.Top, 7);
    EXPECT_EQ(s.Win.Right, 74);
    EXPECT_EQ(s.Win.Bottom, 24);
    EXPECT_EQ(s.Column, 9);
    EXPECT_EQ(s.Row, 10);
  }
}

TEST(ClearWindow, BlanksOnlyTheWindowInTextAttribute) {
  Screen s = MarkedScreen();
  Console::SetWindow(s, 3, 6, 78, 24);
  // This leaves home, to absolute (12, 15), so that the return to (3, 6) is the work of
  // ClearWindow.
  Console::MoveCursor(s, 10, 10);
  s.TextAttribute = 0x07;
  Console::ClearWindow(s);

  EXPECT_EQ(s.Column, 3);
  EXPECT_EQ(s.Row, 6);
  // The window is 78 - 3 + 1 = 76 columns wide. Columns 2 and 79 are its neighbours on either
  // side, and they must keep their marks on every row that is cleared.
  for (int row = 6; row <= 24; ++row) {
    EXPECT_EQ(ScreenText(s, 3, row, 76), std::string(76, ' ')) << "row " << row;
    EXPECT_EQ(UniformAttribute(s, 3, row, 76), 0x07) << "row " << row;
    EXPECT_EQ(s.At(2, row), (Cell{'#', 0x1E}));
    EXPECT_EQ(s.At(79, row), (Cell{'#', 0x1E}));
  }
  // Rows 5 and 25 touch the window above and below, so a clear that ran one row too far would show
  // here.
  EXPECT_EQ(ScreenText(s, 1, 5, 80), std::string(80, '#'));
  EXPECT_EQ(ScreenText(s, 1, 25, 80), std::string(80, '#'));
}

TEST(MoveCursor, IsWindowRelativeAndIgnoresCellsOutside) {
  struct Case {
    int Column, Row, WantColumn, WantRow;
  };
  // The window has 74 - 7 + 1 = 68 columns and 24 - 7 + 1 = 18 rows, so 69 and 19 are the first
  // values outside. A move is taken whole or not at all: (69, 1) has a valid row, yet the row
  // stays at 10 as well.
  const Case cases[] = {
      {1, 1, 7, 7},     {45, 9, 51, 15}, {68, 18, 74, 24},  // inside: (c + 6, r + 6)
      {0, 1, 20, 10},   {1, 0, 20, 10},  {69, 1, 20, 10},  {1, 19, 20, 10},  // outside: stays
      {-1, -1, 20, 10},
  };
  for (const Case& c : cases) {
    Screen s;
    Console::SetWindow(s, 7, 7, 74, 24);
    Console::MoveCursor(s, 14, 4);  // absolute (20, 10)
    Console::MoveCursor(s, c.Column, c.Row);
    EXPECT_EQ(s.Column, c.WantColumn) << "(" << c.Column << "," << c.Row << ")";
    EXPECT_EQ(s.Row, c.WantRow) << "(" << c.Column << "," << c.Row << ")";
  }
}

TEST(SetForeground, HighBitsBecomeBlinkAndTheBackgroundStays) {
  struct Case {
    int Before, Colour, After;
  };
  // After is the old background (Before & 0x70), the colour's low nibble, and 0x80 if any of the
  // colour's bits 4-7 is set. For 0x47 with 0x20 that is 0x40 + 0 + 0x80 = 0xC0. 256 cut to a byte
  // is 0, which leaves just the background 0x40.
  const Case cases[] = {
      {0x70, 128, 0xF0},  // the "computing" indicator: blink on black on light grey
      {0xF0, 0, 0x70},    // 0 clears blink and keeps the background
      {0xF0, 7, 0x77},    {0x07, 0x0F, 0x0F},  // bright white, no blink
      {0x70, 0x1F, 0xFF},                      // any of bits 4-7: blink plus the low nibble
      {0x47, 0x20, 0xC0}, {0x8F, 3, 0x03},     // blink in the old attribute goes
      {0x47, 256, 0x40},                       // the colour is a byte
  };
  for (const Case& c : cases) {
    Screen s;
    s.TextAttribute = static_cast<std::uint8_t>(c.Before);
    Console::SetForeground(s, c.Colour);
    EXPECT_EQ(s.TextAttribute, c.After) << std::hex << c.Before << " with " << c.Colour;
  }
}

TEST(SetBackground, SetsBitsFourToSixAndKeepsForegroundAndBlink) {
  struct Case {
    int Before, Colour, After;
  };
  // After is (Before & 0x8F) with the colour's low three bits moved up to bits 4-6. For 0x8F with
  // 9, 9 & 7 is 1, which gives 0x8F + 0x10 = 0x9F.
  const Case cases[] = {
      {0x07, 7, 0x77},    {0x70, 0, 0x00},
      {0xF0, 0, 0x80},    {0x8F, 9, 0x9F},  // only the low three bits of the colour count
      {0x0E, 0xFF, 0x7E},
  };
  for (const Case& c : cases) {
    Screen s;
    s.TextAttribute = static_cast<std::uint8_t>(c.Before);
    Console::SetBackground(s, c.Colour);
    EXPECT_EQ(s.TextAttribute, c.After) << std::hex << c.Before << " with " << c.Colour;
  }
}

TEST(SetForeground, NormalAndReverseSequencesGiveTheirAttributesFromAnyStart) {
  // SetForeground replaces bits 0-3 and 7, SetBackground bits 4-6, so the pair overwrites the
  // whole byte and the start cannot matter. From 0xFF, foreground 7 gives 0x77 and background 0
  // then gives 0x07.
  for (const int start : {0x00, 0x07, 0x70, 0xF0, 0xFF}) {
    Screen s;
    s.TextAttribute = static_cast<std::uint8_t>(start);
    Console::SetForeground(s, 7);
    Console::SetBackground(s, 0);
    EXPECT_EQ(s.TextAttribute, 0x07) << "normal from " << std::hex << start;
    // The start is put back so that the reverse pair meets it too, not the 0x07 just produced.
    s.TextAttribute = static_cast<std::uint8_t>(start);
    Console::SetForeground(s, 0);
    Console::SetBackground(s, 7);
    EXPECT_EQ(s.TextAttribute, 0x70) << "reverse from " << std::hex << start;
  }
}

TEST(DrawText, ControlBytesMoveTheCursorWithoutDrawing) {
  // In the work window (7,7)-(74,24); the cursor starts at absolute (Column, Row).
  struct Case {
    const char* Name;
    const char* Text;
    int Column, Row, WantColumn, WantRow, WantBells;
  };
  const Case cases[] = {
      {"bell", "\a", 30, 10, 30, 10, 1},
      {"two bells", "\a\a", 30, 10, 30, 10, 2},
      {"backspace", "\b", 30, 10, 29, 10, 0},
      {"backspace at the left edge", "\b", 7, 10, 7, 10, 0},
      {"backspaces stop at the edge", "\b\b\b", 8, 10, 7, 10, 0},
      {"carriage return", "\r", 30, 10, 7, 10, 0},
      {"line feed keeps the column", "\n", 30, 10, 30, 11, 0},
      {"line end", "\r\n", 30, 10, 7, 11, 0},
  };
  for (const Case& c : cases) {
    Screen s = MarkedScreen();
    Console::SetWindow(s, 7, 7, 74, 24);
    // The fields hold absolute cells, so they are set directly; MoveCursor would add the window's
    // offset.
    s.Column = c.Column;
    s.Row = c.Row;
    // A full copy lets the test compare every cell of the screen, not just those near the cursor.
    const Screen before = s;
    Console::DrawText(s, c.Text);
    EXPECT_EQ(s.Column, c.WantColumn) << c.Name;
    EXPECT_EQ(s.Row, c.WantRow) << c.Name;
    EXPECT_EQ(s.Bells, c.WantBells) << c.Name;
    EXPECT_EQ(s.Cells, before.Cells) << c.Name << " drew a cell";
  }
}

TEST(DrawText, DrawsInTextAttributeAndBackspaceDoesNotErase) {
  Screen s = MarkedScreen();
  Console::SetWindow(s, 7, 7, 74, 24);
  s.TextAttribute = 0x70;
  // The three letters take the cursor from column 7 to 10 and the backspaces bring it to 8. X then
  // replaces b and leaves the cursor at 9, with c still standing under it.
  Console::DrawText(s, "abc\b\bX");
  EXPECT_EQ(ScreenText(s, 7, 7, 4), "aXc#");
  EXPECT_EQ(UniformAttribute(s, 7, 7, 3), 0x70);
  EXPECT_EQ(AttributeAt(s, 10, 7), 0x1E);
  EXPECT_EQ(s.Column, 9);
  // Every byte that is not a control byte of the console is drawn, 0 and 9 included.
  Console::DrawText(s, std::string_view("\0\t\xff", 3));
  // The view above needs its explicit length, because one made from the literal alone would end at
  // the leading zero byte. Drawing resumes at column 9, over the c, and the last byte must read
  // back as 255 rather than -1.
  EXPECT_EQ(s.At(9, 7).Char, 0);
  EXPECT_EQ(s.At(10, 7).Char, 9);
  EXPECT_EQ(s.At(11, 7).Char, 0xFF);
}

TEST(DrawText, WrapsPastTheWindowsRightEdge) {
  Screen s = MarkedScreen();
  Console::SetWindow(s, 7, 7, 74, 24);
  // Window column 67 is screen column 73, which leaves exactly two cells, 73 and 74, for the two
  // letters.
  Console::MoveCursor(s, 67, 1);
  Console::DrawText(s, "ab");
  EXPECT_EQ(ScreenText(s, 73, 7, 3), "ab#");  // column 75 is outside the window
  EXPECT_EQ(s.Column, 7);                     // filling the last cell moves on at once
  EXPECT_EQ(s.Row, 8);
  Console::DrawText(s, "c");
  EXPECT_EQ(ScreenText(s, 6, 8, 3), "#c#");
  EXPECT_EQ(s.Column, 8);
}

TEST(DrawText, ScrollsTheWindowAndLeavesTheRestOfTheScreen) {
  Screen s = MarkedScreen();
  Console::SetWindow(s, 5, 3, 8, 5);  // 4 columns, 3 rows
  s.TextAttribute = 0x70;
  // The rows fill as abcd, efgh and ijkl. The l lands in the corner (8, 5), the cursor moves on at
  // once, and the scroll drops abcd.
  Console::DrawText(s, "abcdefghijkl");  // fills it; the last wrap scrolls once
  EXPECT_EQ(ScreenText(s, 5, 3, 4), "efgh");
  EXPECT_EQ(ScreenText(s, 5, 4, 4), "ijkl");
  EXPECT_EQ(ScreenText(s, 5, 5, 4), "    ");
  EXPECT_EQ(UniformAttribute(s, 5, 5, 4), 0x70);
  EXPECT_EQ(s.Column, 5);
  EXPECT_EQ(s.Row, 5);

  s.TextAttribute = 0x07;  // rows scrolled in take the attribute in force then
  // "mn" goes into the blank bottom row, and the line feed there scrolls instead of moving down.
  // The column stays at 7, since only a carriage return goes back to the left edge.
  Console::DrawText(s, "mn\n");
  EXPECT_EQ(ScreenText(s, 5, 3, 4), "ijkl");
  EXPECT_EQ(ScreenText(s, 5, 4, 4), "mn  ");
  EXPECT_EQ(ScreenText(s, 5, 5, 4), "    ");
  EXPECT_EQ(UniformAttribute(s, 5, 5, 4), 0x07);
  EXPECT_EQ(AttributeAt(s, 7, 4), 0x70);  // moved up with its row
  EXPECT_EQ(s.Column, 7);
  EXPECT_EQ(s.Row, 5);

  // Columns 1-4 and 9-80 surround the window's four columns. They are checked on all 25 rows,
  // because a scroll that moved full screen rows would disturb them beside the window.
  for (int row = 1; row <= 25; ++row) {
    const bool inside = row >= 3 && row <= 5;
    EXPECT_EQ(ScreenText(s, 1, row, 4), "####") << "row " << row;
    EXPECT_EQ(ScreenText(s, 9, row, 72), std::string(72, '#')) << "row " << row;
    if (!inside) {
      EXPECT_EQ(ScreenText(s, 5, row, 4), "####") << "row " << row;
    }
    EXPECT_EQ(UniformAttribute(s, 9, row, 72), 0x1E) << "row " << row;
  }
}

TEST(DrawText, WholeScreenScrollsAtItsBottomRightCell) {
  Screen s;
  Console::MoveCursor(s, 1, 1);
  Console::DrawText(s, "top");
  // No SetWindow is called, so the window is the one a new Screen starts with, and it must reach
  // (80, 25). Z is drawn there, and the wrap then scrolls it up to row 24.
  Console::MoveCursor(s, 80, 25);
  Console::DrawText(s, "Z");
  EXPECT_EQ(s.Column, 1);
  EXPECT_EQ(s.Row, 25);
  EXPECT_EQ(s.At(80, 24).Char, 'Z');
  EXPECT_EQ(ScreenText(s, 1, 1, 3), "   ");  // "top" scrolled off
  EXPECT_EQ(ScreenText(s, 1, 25, 80), std::string(80, ' '));
}

}  // namespace
