// Painting the screen model onto a terminal: the SGR for an attribute, with colours or
// without, cursor moves, the screen's place on the terminal and its margins, the difference
// between what is shown and what should be, the resize request and the exit sequence.
#include "console/Renderer.h"

#include <initializer_list>

#include "console/CodePage437.h"

namespace Console {

namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, light grey) to ECMA-48's
// (black, red, green, yellow, blue, magenta, cyan, white).
constexpr char kPcToAnsi[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};

// Cells changed above this count are painted with the cursor hidden, so that it does not
// run across the screen.
constexpr int kHideCursorAbove = 16;

void AppendNumber(std::string& out, int n) {
  if (n >= 10) AppendNumber(out, n / 10);
  out += static_cast<char>('0' + n % 10);
}

// A control sequence with numeric parameters: Csi({12, 34}, 'H') is "\x1b[12;34H".
std::string Csi(std::initializer_list<int> parameters, char final) {
  std::string out = "\x1b[";
  for (const int n : parameters) {
    if (out.size() > 2) out += ';';
    AppendNumber(out, n);
  }
  out += final;
  return out;
}

// Bytes 0, 32 and 255 draw as blanks.
bool Blank(const Cell& cell) { return cell.Char == ' ' || cell.Char == 0 || cell.Char == 0xFF; }

// Unchanged cells up to this many are sent again rather than moved over ("\x1b[r;cH" is
// at least 6 bytes).
constexpr int kResendAtMost = 3;

// True when the cells of row from column first up to (not including) last are all in pen.
bool SamePen(const Screen& shown, int first, int last, int row, int pen) {
  for (int c = first; c < last; ++c) {
    if (shown.At(c, row).Attr != pen) return false;
  }
  return true;
}

// The attribute of the margins around the screen on a larger terminal: light grey on black.
constexpr std::uint8_t kMarginAttribute = 0x07;

// Blanks over every cell of the terminal outside the screen, in the margins' attribute; the
// pen is left at it and the cursor unknown.
void PaintMargins(std::string& out, PaintState& state, Offset offset) {
  if (state.Columns <= kColumns && state.Rows <= kRows) return;
  out += Sgr(kMarginAttribute, state.Colour);
  state.Pen = kMarginAttribute;
  const int right = state.Columns - offset.Columns - kColumns;
  for (int row = 1; row <= state.Rows; ++row) {
    const bool beside = row > offset.Rows && row <= offset.Rows + kRows;
    if (!beside) {
      out += CursorTo(1, row) + std::string(static_cast<std::size_t>(state.Columns), ' ');
      continue;
    }
    if (offset.Columns > 0) {
      out += CursorTo(1, row) + std::string(static_cast<std::size_t>(offset.Columns), ' ');
    }
    if (right > 0) {
      out += CursorTo(offset.Columns + kColumns + 1, row) +
             std::string(static_cast<std::size_t>(right), ' ');
    }
  }
  state.CursorColumn = state.CursorRow = 0;
}

}  // namespace

Offset ScreenOffset(int columns, int rows) {
  return {columns > kColumns ? (columns - kColumns) / 2 : 0, rows > kRows ? (rows - kRows) / 2 : 0};
}

std::string Sgr(std::uint8_t attribute, bool colour) {
  std::string out = "\x1b[0";
  if (attribute & 0x08) out += ";1";
  if (attribute & 0x80) out += ";5";
  if (colour) {
    out += ";3";
    out += kPcToAnsi[attribute & 7];
    out += ";4";
    out += kPcToAnsi[(attribute >> 4) & 7];
  } else if (attribute & 0x70) {
    out += ";7";  // a background other than black
  }
  out += 'm';
  return out;
}

std::string CursorTo(int column, int row) { return Csi({row, column}, 'H'); }

std::string Paint(PaintState& state, const Screen& screen, bool utf8) {
  std::string out;
  const bool whole = state.Whole;
  int changed = 0;
  if (!whole) {
    for (int row = 1; row <= kRows; ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        if (!(screen.At(column, row) == state.Shown.At(column, row))) ++changed;
      }
    }
  }
  const bool hide = whole || changed > kHideCursorAbove;
  // Screen cells are tracked in screen coordinates and placed on the terminal by the offset.
  const Offset offset = ScreenOffset(state.Columns, state.Rows);
  const auto moveTo = [&](int column, int row) {
    out += CursorTo(column + offset.Columns, row + offset.Rows);
  };
  if (whole) {
    out += "\x1b[?25l\x1b[?7l\x1b[0m\x1b[2J";
    state.Pen = -1;
    state.CursorColumn = state.CursorRow = 0;
    PaintMargins(out, state, offset);
  } else if (hide) {
    out += "\x1b[?25l";
  }

  if (whole || changed > 0) {
    for (int row = 1; row <= kRows; ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        const Cell& cell = screen.At(column, row);
        Cell& shown = state.Shown.Cells[row - 1][column - 1];
        if (!whole && cell == shown) continue;
        if (state.CursorRow == row && state.CursorColumn < column &&
            column - state.CursorColumn <= kResendAtMost &&
            SamePen(state.Shown, state.CursorColumn, column, row, state.Pen)) {
          // A short run of unchanged cells in the current colours: sent again, it is
          // shorter than a cursor move over it.
          for (int c = state.CursorColumn; c < column; ++c)
            AppendGlyph(out, screen.At(c, row).Char, utf8);
        } else if (state.CursorColumn != column || state.CursorRow != row) {
          moveTo(column, row);
        }
        if (state.Pen != cell.Attr) {
          out += Sgr(cell.Attr, state.Colour);
          state.Pen = cell.Attr;
        }
        AppendGlyph(out, cell.Char, utf8);
        shown = cell;
        // With autowrap off the cursor stops on the last column; terminals disagree on
        // where exactly, so it is not relied on.
        state.CursorColumn = column < kColumns ? column + 1 : 0;
        state.CursorRow = row;
      }
    }
  }

  int bells = screen.Bells - state.BellsSounded;
  if (bells < 0) bells = screen.Bells;  // the count was reset: every bell now is new
  out.append(static_cast<std::size_t>(bells), '\a');
  state.BellsSounded = screen.Bells;

  const int column = screen.Column < 1 ? 1 : (screen.Column > kColumns ? kColumns : screen.Column);
  const int row = screen.Row < 1 ? 1 : (screen.Row > kRows ? kRows : screen.Row);
  if (state.CursorColumn != column || state.CursorRow != row) {
    moveTo(column, row);
    state.CursorColumn = column;
    state.CursorRow = row;
  }
  if (hide) out += "\x1b[?25h";
  state.Shown.Column = screen.Column;
  state.Shown.Row = screen.Row;
  state.Whole = false;
  return out;
}

int PromptRow(const Screen& screen) {
  const int cursorRow = screen.Row < 1 ? 1 : (screen.Row > kRows ? kRows : screen.Row);
  for (int row = kRows; row >= cursorRow; --row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (!Blank(screen.At(column, row))) return row + 1;
    }
  }
  return cursorRow;
}

std::string ResizeRequest(int columns, int rows) { return Csi({8, rows, columns}, 't'); }

std::string ExitSequence(int promptRow, int rows) {
  std::string out(kExitReset);
  if (promptRow <= rows) {
    out += CursorTo(1, promptRow);
  } else {
    out += CursorTo(1, rows) + "\r\n";
  }
  return out;
}

}  // namespace Console
