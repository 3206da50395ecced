// The text form of the console model's screen for golden files and cell checks.
#include "support/ScreenDump.h"

#include <cstdio>

namespace TestSupport {

namespace {

// One character stands for one byte, so every text row keeps its width and screen column n is
// character n of its dump line, counting the leading bar as 0.
char Printable(std::uint8_t byte) {
  return byte >= 32 && byte <= 126 ? static_cast<char>(byte) : '?';
}

std::string Hex(std::uint8_t byte) {
  // Room for two digits and the terminating null; a byte never needs more than FF.
  char text[3];
  std::snprintf(text, sizeof text, "%02X", byte);
  return text;
}

}  // namespace

std::string DumpScreen(const Console::Screen& screen) {
  std::string dump;
  for (int row = 1; row <= Console::kRows; ++row) {
    dump += '|';
    dump += ScreenText(screen, 1, row, Console::kColumns);
    dump += "|\n";
  }
  // Attributes get lines of their own, so a change of colour alone leaves the text lines of a diff
  // untouched. The digits for column c start at index 2 * (c - 1).
  for (int row = 1; row <= Console::kRows; ++row) {
    for (int column = 1; column <= Console::kColumns; ++column) {
      dump += Hex(screen.At(column, row).Attr);
    }
    dump += '\n';
  }
  const Console::Window& w = screen.Win;
  dump += "cursor " + std::to_string(screen.Column) + "," + std::to_string(screen.Row) +
          " window " + std::to_string(w.Left) + "," + std::to_string(w.Top) + "-" +
          std::to_string(w.Right) + "," + std::to_string(w.Bottom) + " attribute " +
          Hex(screen.TextAttribute) + "\n";
  return dump;
}

std::string ScreenText(const Console::Screen& screen, int column, int row, int length) {
  std::string text;
  // Clipping at the right edge can make the result shorter than length. The row and a column below
  // 1 are not checked here, so callers must pass cells on the screen.
  for (int i = 0; i < length && column + i <= Console::kColumns; ++i) {
    text += Printable(screen.At(column + i, row).Char);
  }
  return text;
}

std::uint8_t AttributeAt(const Console::Screen& screen, int column, int row) {
  return screen.At(column, row).Attr;
}

int UniformAttribute(const Console::Screen& screen, int column, int row, int length) {
  const std::uint8_t first = AttributeAt(screen, column, row);
  // The run is clipped as in ScreenText, and a length of 1 or less gives the first cell's
  // attribute. An attribute is 0 to 255, so -1 cannot be mistaken for one.
  for (int i = 1; i < length && column + i <= Console::kColumns; ++i) {
    if (AttributeAt(screen, column + i, row) != first) return -1;
  }
  return first;
}

}  // namespace TestSupport
