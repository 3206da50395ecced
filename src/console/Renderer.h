// The renderer: the bytes that bring a terminal from the cells it shows to the cells of the
// screen model, using only ECMA-48 sequences every common terminal knows (CUP, ED, SGR 0, 1,
// 5, 30-37, 40-47, DECTCEM ?25, DECAWM ?7). Only the cells that changed are sent. It is pure:
// the terminal is whatever the bytes say, so the bytes can be checked in tests.
#pragma once

#include <string>

#include "console/Screen.h"

namespace Console {

// What the renderer knows of the terminal between two paints.
struct PaintState {
  Screen Shown;            // the cells the terminal shows now
  bool Whole = true;       // the next paint clears the terminal and sends every cell
  int CursorColumn = 0;    // where the terminal's cursor is; 0 when not known
  int CursorRow = 0;
  int Pen = -1;            // the attribute of the terminal's current SGR, -1 when not known
  int BellsSounded = 0;    // Screen::Bells as of the last paint
};

// Sgr(0x70) is "\x1b[0;30;47m" (black on light grey); Sgr(0xF0) adds 5 for blink and
// Sgr(0x0F) adds 1, bold, for a bright foreground. PC colours map to ECMA-48's by look:
// PC 1 blue is 34, PC 4 red is 31, PC 6 brown is 33.
std::string Sgr(std::uint8_t attribute);

// "\x1b[12;34H": the cursor to column 34 of row 12.
std::string CursorTo(int column, int row);

// The bytes for one Show: changed cells, then one BEL per bell rung since the last paint,
// then the cursor to the model's cursor. A typed character echoed where the cursor stands
// is a single byte. A whole paint hides the cursor, turns autowrap off, clears the terminal
// in its default colours and sends all 2000 cells.
std::string Paint(PaintState& state, const Screen& screen, bool utf8);

// The row where the shell's prompt should start when the program ends: the cursor's row when
// nothing is written on it (the row after "^C" CR LF, the closing screen's last row), else the
// row below the cursor, which is 26, past the screen, when the cursor is on row 25. Colours
// do not count: a row of grey spaces is free.
int PromptRow(const Screen& screen);

}  // namespace Console
