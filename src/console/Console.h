// The text console: the screen model, the keyboard with its held scan code, the ConsoleInput
// line buffer and PendingIoError, over one Device. These procedures and the line input's in
// LineInput.h are the dialogue's only way to the screen and the keyboard.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "console/Device.h"
#include "console/Screen.h"

namespace Console {

// The line buffer behind ConsoleInput: the last typed line, ended by 13 10, and the read
// position in it. Previous keeps the line before, for recall with 4 and 6.
struct LineBuffer {
  std::array<std::uint8_t, 128> Bytes{};
  int Length = 0;    // bytes stored, the 13 10 included
  int Position = 0;  // next byte to read; Position == Length: used up
  std::array<std::uint8_t, 128> Previous{};
  int PreviousLength = 0;  // characters of the previous line, without its 13 10
};

// Everything the console keeps between calls. Plain data over the device it draws on.
struct TextConsole {
  explicit TextConsole(Device& device) : Dev(&device) {}
  Device* Dev;
  Screen Grid;
  int HeldScan = -1;  // scan code held by NextKey, -1 for none
  LineBuffer ConsoleInput;
  int PendingIoError = 0;  // 0 for none; while set, text reads and writes do nothing
  int ShownColumn = 0;     // the cursor as the device last showed it; 0 before any show
  int ShownRow = 0;
};

// Thrown when the break key is acted on, after "^C" and CR LF are on the screen. The entry
// point catches it, restores the terminal and ends with exit code 255.
struct BreakExit {};
inline constexpr int kBreakExitCode = 255;

// Window, clearing, cursor and colours: these take effect even while an error is pending.
void SetWindow(TextConsole& c, int left, int top, int right, int bottom);
void ClearWindow(TextConsole& c);
void MoveCursor(TextConsole& c, int column, int row);
void SetForeground(TextConsole& c, int colour);
void SetBackground(TextConsole& c, int colour);

// One write statement on ConsoleOutput: draws the text and shows it before returning; does
// nothing while an error is pending. Acts on a pressed break key at its end.
void WriteText(TextConsole& c, std::string_view text);

// A held scan code first; else waits for a key and returns its character, or 0 for a key
// without one, holding its scan code. Acts on a pressed break key first. Before it blocks,
// the device shows the cursor where MoveCursor last put it: typing starts there.
std::uint8_t NextKey(TextConsole& c);
// Never waits: true if a scan code is held or a key waits.
bool KeyWaiting(TextConsole& c);

// The next write statement (or cursor show) paints the whole screen on the device, for when
// something else has written over what it shows.
void RepaintAll(TextConsole& c);

// Returns PendingIoError and sets it to 0.
int TakeIoError(TextConsole& c);
// PendingIoError as it stands, left in place; 0 for none.
int PendingError(const TextConsole& c);
// Makes code (not 0) the pending error, as a failed read does.
void SetIoError(TextConsole& c, int code);
// True when every byte of ConsoleInput has been read: the next PeekInput types a new line.
bool InputUsedUp(const TextConsole& c);

// The window in force, in absolute screen cells.
Window CurrentWindow(const TextConsole& c);

// The screen's cells and the cursor at one moment, for putting back what an echo drew.
struct ScreenMark {
  decltype(Screen::Cells) Cells{};
  int Column = 1, Row = 1;
};
ScreenMark MarkScreen(const TextConsole& c);
// Puts the marked cells and cursor back; the window and TextAttribute stay as they are now.
void ReturnToMark(TextConsole& c, const ScreenMark& mark);

}  // namespace Console
