// The renderer: the bytes that bring a terminal from the cells it shows to the cells of the
// screen model, using only ECMA-48 sequences every common terminal knows (CUP, ED, SGR 0, 1,
// 5, 7, 30-37, 40-47, DECTCEM ?25, DECAWM ?7). Only the cells that changed are sent. The
// screen stands centred on a terminal larger than it, and a terminal without colours gets
// none: every background but black is shown in reverse video. It also holds the few other
// sequences the terminal sends (wrap off on entry, the resize request, the page for a plain
// message, the reset at exit), so that every escape sequence is written here.
// It is pure: the terminal is whatever the bytes say, so the bytes can be checked in tests.
#pragma once

#include <string>
#include <string_view>

#include "console/Screen.h"

namespace Console {

// What the renderer knows of the terminal between two paints.
struct PaintState {
  Screen Shown;          // the cells the terminal shows now
  bool Whole = true;     // the next paint clears the terminal and sends every cell
  int CursorColumn = 0;  // where the terminal's cursor is; 0 when not known
  int CursorRow = 0;
  int Pen = -1;          // the attribute of the terminal's current SGR, -1 when not known
  int BellsSounded = 0;  // Screen::Bells as of the last paint
  // The terminal painted on: its size, in which the screen stands centred (a new size takes
  // a whole paint), and whether it shows colours.
  int Columns = kColumns, Rows = kRows;
  bool Colour = true;
};

// Where the screen stands on a terminal: the columns and rows left free before its first
// column and above its first row, each half of what the terminal has beyond 80x25, rounded
// down. ScreenOffset(120, 40) is {20, 7}, so screen cell (1,1) is terminal cell (21,8);
// ScreenOffset(80, 25) is {0, 0}.
struct Offset {
  int Columns = 0, Rows = 0;
};
Offset ScreenOffset(int columns, int rows);

// Sgr(0x70) is "\x1b[0;30;47m" (black on light grey); Sgr(0xF0) adds 5 for blink and
// Sgr(0x0F) adds 1, bold, for a bright foreground. PC colours map to ECMA-48's by look:
// PC 1 blue is 34, PC 4 red is 31, PC 6 brown is 33. Without colour, a background other
// than black is reverse video and no colour is named: Sgr(0x70, false) is "\x1b[0;7m",
// Sgr(0xF0, false) "\x1b[0;5;7m", Sgr(0x07, false) "\x1b[0m".
std::string Sgr(std::uint8_t attribute, bool colour = true);

// "\x1b[12;34H": the cursor to column 34 of row 12.
std::string CursorTo(int column, int row);

// The bytes for one Show: changed cells, then one BEL per bell rung since the last paint,
// then the cursor to the model's cursor. A typed character echoed where the cursor stands
// is a single byte. A whole paint hides the cursor, turns autowrap off, clears the terminal
// in its default colours, fills the margins around the screen (if the terminal is larger)
// with blanks in light grey on black and sends all 2000 cells.
std::string Paint(PaintState& state, const Screen& screen, bool utf8);

// The screen row where the shell's prompt should start when the program ends, below
// everything written: the row under the lowest row with text on it, or the cursor's row when
// that is lower (the closing screen's row 24, under its last line on row 19). Text on row 25
// (the key hints) gives 26, past the screen. Colours do not count: a row of grey spaces is
// free.
int PromptRow(const Screen& screen);

// Autowrap off (DECAWM reset), sent on taking the terminal: a character in the last column of
// row 25 then leaves the screen where it is instead of scrolling it.
inline constexpr std::string_view kWrapOff = "\x1b[?7l";

// Attributes off, cursor shown, autowrap on: the terminal as the shell expects it, sent at the
// start of every exit sequence.
inline constexpr std::string_view kExitReset = "\x1b[0m\x1b[?25h\x1b[?7h";

// A cleared terminal in its default colours with autowrap on and the cursor top left, for a
// message written as plain lines of text.
inline constexpr std::string_view kTextPage = "\x1b[0m\x1b[?7h\x1b[2J\x1b[H";

// The request (xterm's window operation 8) that the terminal make its text area the given
// size; terminals that do not know it ignore it. ResizeRequest(80, 25) is "\x1b[8;25;80t".
std::string ResizeRequest(int columns, int rows);

// The bytes every exit sends once the terminal's modes are back: kExitReset, then the cursor
// to the start of promptRow, the prompt's terminal row (PromptRow below the screen's offset),
// on a terminal of rows rows. A row past the terminal's bottom is reached by a new line from
// its last row, which scrolls.
// ExitSequence(12, 25) is kExitReset + "\x1b[12;1H"; ExitSequence(26, 25) is kExitReset +
// "\x1b[25;1H\r\n"; ExitSequence(26, 40) is kExitReset + "\x1b[26;1H".
std::string ExitSequence(int promptRow, int rows);

}  // namespace Console
