// ScreenDump: the console model's screen as text for tests. A dump is the golden-file form of
// a screen (text, attributes, cursor and window), built so that a diff of two dumps points at
// the cells that differ.
#pragma once

#include <cstdint>
#include <string>

#include "console/Screen.h"

namespace TestSupport {

// The whole screen in 51 lines, each ended by '\n':
//   25 text lines, each "|" + the row's 80 characters + "|" (bytes outside 32..126 as '?');
//   25 attribute lines, each the row's 80 attributes as two upper-case hex digits;
//   "cursor 7,7 window 7,7-74,24 attribute 07" (absolute cells).
// A blank default screen starts "|" + 80 blanks + "|" and its attribute lines are "0707...".
std::string DumpScreen(const Console::Screen& screen);

// The characters of length cells from (column, row), absolute and 1-based, on one row;
// ScreenText(s, 7, 7, 5) after writing "Press" in the work window gives "Press". Bytes
// outside 32..126 come as '?' as in the dump.
std::string ScreenText(const Console::Screen& screen, int column, int row, int length);

// The attribute of one cell, absolute and 1-based.
std::uint8_t AttributeAt(const Console::Screen& screen, int column, int row);

// The attribute shared by length cells from (column, row), or -1 if they differ:
// UniformAttribute(s, 51, 15, 12) is 0x70 when the payment's entry box is drawn.
int UniformAttribute(const Console::Screen& screen, int column, int row, int length);

}  // namespace TestSupport
