// The TextConsole procedures: the screen operations over the model, write statements shown on
// the device, the keyboard with its held scan code, the break key and PendingIoError.
#include "console/Console.h"

namespace Console {

namespace {

// The error a write statement records when the device could not show it.
constexpr int kWriteFault = 101;

// Hands the grid to the device and notes where the cursor was shown.
bool ShowGrid(TextConsole& c) {
  c.ShownColumn = c.Grid.Column;
  c.ShownRow = c.Grid.Row;
  return c.Dev->Show(c.Grid);
}

// The break key's sequence: the keys typed ahead are dropped, "^C" and a line end go to the
// screen at the cursor in the current attribute (a pending error does not stop them), and the
// run ends through BreakExit.
[[noreturn]] void ActOnBreak(TextConsole& c) {
  c.Dev->DiscardKeys();
  DrawText(c.Grid, "^C\r\n");
  ShowGrid(c);
  throw BreakExit{};
}

}  // namespace

void SetWindow(TextConsole& c, int left, int top, int right, int bottom) {
  SetWindow(c.Grid, left, top, right, bottom);
}

void ClearWindow(TextConsole& c) { ClearWindow(c.Grid); }

void MoveCursor(TextConsole& c, int column, int row) { MoveCursor(c.Grid, column, row); }

void SetForeground(TextConsole& c, int colour) { SetForeground(c.Grid, colour); }

void SetBackground(TextConsole& c, int colour) { SetBackground(c.Grid, colour); }

// WriteText(c, "Invalid") draws the seven cells and returns once the device shows them. The
// break key is acted on at the statement's end whether or not the text was written.
void WriteText(TextConsole& c, std::string_view text) {
  if (c.PendingIoError == 0) {
    DrawText(c.Grid, text);
    if (!ShowGrid(c)) c.PendingIoError = kWriteFault;
  }
  if (c.Dev->BreakPressed()) ActOnBreak(c);
}

// F1 comes as two calls: NextKey gives 0 and holds 59, the next NextKey gives 59 without
// waiting. After MoveCursor(c, 45, 11) and no write, a NextKey that has to wait first shows
// the cursor there; with a key already typed it does not, since that key's echo moves it.
std::uint8_t NextKey(TextConsole& c) {
  if (c.Dev->BreakPressed()) ActOnBreak(c);
  if (c.HeldScan >= 0) {
    const auto scan = static_cast<std::uint8_t>(c.HeldScan);
    c.HeldScan = -1;
    return scan;
  }
  // A cursor move is no write statement, so nothing has shown it yet. This is no text
  // output either: a pending error does not stop it and a failure records none (the real
  // terminal turns a failure into the break key).
  const bool cursorMoved = c.Grid.Column != c.ShownColumn || c.Grid.Row != c.ShownRow;
  if (cursorMoved && !c.Dev->KeyReady()) ShowGrid(c);
  Key key;
  if (!c.Dev->WaitKey(key)) ActOnBreak(c);
  if (key.Char == 0) c.HeldScan = key.Scan;
  return key.Char;
}

bool KeyWaiting(TextConsole& c) { return c.HeldScan >= 0 || c.Dev->KeyReady(); }

void RepaintAll(TextConsole& c) { c.Dev->RepaintAll(); }

int TakeIoError(TextConsole& c) {
  const int error = c.PendingIoError;
  c.PendingIoError = 0;
  return error;
}

int PendingError(const TextConsole& c) { return c.PendingIoError; }

void SetIoError(TextConsole& c, int code) { c.PendingIoError = code; }

bool InputUsedUp(const TextConsole& c) { return c.ConsoleInput.Position == c.ConsoleInput.Length; }

Window CurrentWindow(const TextConsole& c) { return c.Grid.Win; }

ScreenMark MarkScreen(const TextConsole& c) { return {c.Grid.Cells, c.Grid.Column, c.Grid.Row}; }

void ReturnToMark(TextConsole& c, const ScreenMark& mark) {
  c.Grid.Cells = mark.Cells;
  c.Grid.Column = mark.Column;
  c.Grid.Row = mark.Row;
}

}  // namespace Console
