// The closing screen: its lines at their fixed places.
#include "dialogue/ClosingScreen.h"

#include <array>
#include <string_view>

#include "dialogue/Colors.h"

namespace Dialogue {

namespace {

struct PlacedText {
  int Column, Row;
  std::string_view Text;
};

// The closing screen's lines at whole-screen positions, each written with a CR LF after it.
constexpr std::array<PlacedText, 5> kClosingLines = {{
    {15, 8, "Thanks for using my program, I hope it was useful.\r\n"},
    {11, 10, "Contributions and Suggestions are very welcome.  Send to:\r\n"},
    {29, 15, "Wendalquistmorrowby\r\n"},
    {27, 17, "123 Ledger Lane\r\n"},
    {27, 19, "Hearthton, XX 00000\r\n"},
}};

}  // namespace

void DrawClosingScreen(Console::TextConsole& console) {
  Console::SetWindow(console, 1, 1, Console::kColumns, Console::kRows);
  NormalColors(console);
  Console::ClearWindow(console);
  for (const PlacedText& line : kClosingLines) {
    Console::MoveCursor(console, line.Column, line.Row);
    Console::WriteText(console, line.Text);
  }
  Console::MoveCursor(console, 1, 24);
  // An empty write statement shows the cursor there too, so that what follows the run (the
  // shell's prompt) begins at (1,24).
  Console::WriteText(console, "");
}

}  // namespace Dialogue
