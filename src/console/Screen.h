// The 80x25 grid of cells, the window, the cursor and TextAttribute: the console's picture of
// the screen, kept apart from any terminal. Every rule about where text lands lives here.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace Console {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;

struct Cell {
  std::uint8_t Char = ' ';   // code page 437 byte
  std::uint8_t Attr = 0x07;  // bits 0-3 foreground, 4-6 background, 7 blink
  friend bool operator==(const Cell&, const Cell&) = default;
};

// 1-based screen cells, inclusive.
struct Window {
  int Left = 1, Top = 1, Right = kColumns, Bottom = kRows;
};

struct Screen {
  std::array<std::array<Cell, kColumns>, kRows> Cells{};  // Cells[row - 1][column - 1]
  Window Win;                                             // all output stays inside it
  int Column = 1, Row = 1;                                // the cursor, absolute screen cell
  std::uint8_t TextAttribute = 0x07;
  int Bells = 0;  // bells rung and not yet sounded by the terminal

  const Cell& At(int column, int row) const { return Cells[row - 1][column - 1]; }
};

// SetWindow(s, 7, 7, 74, 24) makes the work window current and puts the cursor at (7,7);
// corners outside the screen or crossed leave everything as it was.
void SetWindow(Screen& s, int left, int top, int right, int bottom);
// Blanks the window in TextAttribute; the cursor goes to its top-left cell.
void ClearWindow(Screen& s);
// Window-relative; nothing unless (column, row) lies inside the window.
void MoveCursor(Screen& s, int column, int row);
// SetForeground(s, 128) sets blink: any of bits 4-7 in C becomes blink plus the low nibble.
void SetForeground(Screen& s, int c);
void SetBackground(Screen& s, int c);
// Draws the bytes of one write statement: 7 rings the bell, 8 steps left (not past the
// window's left edge), 13 returns to the left edge, 10 moves down a row, scrolling the window
// on its bottom row; every other byte is drawn at the cursor in TextAttribute, which then
// moves right, past the right edge to the next row.
void DrawText(Screen& s, std::string_view text);

}  // namespace Console
