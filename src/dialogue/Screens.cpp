// The title screen, the continue prompt and the closing screen.
#include "dialogue/Screens.h"

#include "dialogue/Colors.h"
#include "dialogue/Layout.h"

namespace Dialogue {

namespace {

static_assert([] {
  for (std::string_view line : kBanner) {
    if (line.size() != 78) return false;
  }
  return true;
}());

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

void DrawTitleScreen(Console::TextConsole& console) {
  Console::SetBackground(console, 7);
  Console::SetForeground(console, 0);
  Console::SetWindow(console, 1, 1, Console::kColumns, Console::kRows);
  Console::ClearWindow(console);

  for (int row = 1; row <= static_cast<int>(kBanner.size()); ++row) {
    Console::MoveCursor(console, 2, row);
    Console::WriteText(console, kBanner[row - 1]);
  }
  Console::MoveCursor(console, 25, 25);
  Console::WriteText(console, kQuitHint);
  Console::MoveCursor(console, 45, 25);
  Console::WriteText(console, kPrintHint);

  NormalColors(console);
  Console::SetWindow(console, 3, 6, 78, 24);
  Console::ClearWindow(console);
  Console::SetWindow(console, kWorkLeft, kWorkTop, kWorkRight, kWorkBottom);
  Console::WriteText(console, kBeginPrompt);
}

void WriteContinuePrompt(Console::TextConsole& console) {
  NormalColors(console);
  Console::MoveCursor(console, 5, 5);
  Console::WriteText(console, kContinuePrompt);
}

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
