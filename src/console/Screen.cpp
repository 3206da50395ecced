// The rules of the screen model: the window, the cursor, the attribute bits, and where each
// byte of a write statement lands. Nothing here knows about a terminal; the device shows the
// cells afterwards.
#include "console/Screen.h"

namespace Console {

namespace {

constexpr std::uint8_t kBell = 7;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCarriageReturn = 13;

Cell& CellAt(Screen& s, int column, int row) { return s.Cells[row - 1][column - 1]; }

void BlankRow(Screen& s, int row) {
  for (int column = s.Win.Left; column <= s.Win.Right; ++column) {
    CellAt(s, column, row) = Cell{' ', s.TextAttribute};
  }
}

// Moves the window's rows up by one and blanks its bottom row in TextAttribute. Cells
// outside the window keep what they hold.
void ScrollWindow(Screen& s) {
  for (int row = s.Win.Top; row < s.Win.Bottom; ++row) {
    for (int column = s.Win.Left; column <= s.Win.Right; ++column) {
      CellAt(s, column, row) = CellAt(s, column, row + 1);
    }
  }
  BlankRow(s, s.Win.Bottom);
}

// One row down; on the window's bottom row the window scrolls instead and the cursor stays.
void LineFeed(Screen& s) {
  if (s.Row < s.Win.Bottom) {
    ++s.Row;
  } else {
    ScrollWindow(s);
  }
}

void DrawByte(Screen& s, std::uint8_t byte) {
  switch (byte) {
    case kBell: ++s.Bells; return;
    case kBackspace:
      if (s.Column > s.Win.Left) --s.Column;
      return;
    case kCarriageReturn: s.Column = s.Win.Left; return;
    case kLineFeed: LineFeed(s); return;
    default:
      CellAt(s, s.Column, s.Row) = Cell{byte, s.TextAttribute};
      if (++s.Column > s.Win.Right) {
        s.Column = s.Win.Left;
        LineFeed(s);
      }
      return;
  }
}

}  // namespace

void SetWindow(Screen& s, int left, int top, int right, int bottom) {
  const bool fits = 1 <= left && left <= right && right <= kColumns &&  //
                    1 <= top && top <= bottom && bottom <= kRows;
  if (!fits) return;
  s.Win = Window{left, top, right, bottom};
  s.Column = left;
  s.Row = top;
}

void ClearWindow(Screen& s) {
  for (int row = s.Win.Top; row <= s.Win.Bottom; ++row) BlankRow(s, row);
  s.Column = s.Win.Left;
  s.Row = s.Win.Top;
}

void MoveCursor(Screen& s, int column, int row) {
  const int width = s.Win.Right - s.Win.Left + 1;
  const int height = s.Win.Bottom - s.Win.Top + 1;
  if (column < 1 || column > width || row < 1 || row > height) return;
  s.Column = s.Win.Left + column - 1;
  s.Row = s.Win.Top + row - 1;
}

// The colour is a byte: SetForeground(256) is SetForeground(0).
void SetForeground(Screen& s, int c) {
  int colour = c & 0xFF;
  if ((colour & 0xF0) != 0) colour = (colour & 0x0F) | 0x80;
  s.TextAttribute = static_cast<std::uint8_t>((s.TextAttribute & 0x70) | colour);
}

void SetBackground(Screen& s, int c) {
  s.TextAttribute = static_cast<std::uint8_t>((s.TextAttribute & 0x8F) | (c & 7) * 16);
}

void DrawText(Screen& s, std::string_view text) {
  for (const char ch : text) DrawByte(s, static_cast<std::uint8_t>(ch));
}

}  // namespace Console
