// The title screen and the continue prompt.
#include "dialogue/TitleScreen.h"

#include "dialogue/Colors.h"
#include "dialogue/Layout.h"

namespace Dialogue {

namespace {

// Paints the opening screen from the full screen inwards and leaves the work window in force for
// what is written next. Banner lines must be exactly 78 characters, filling columns 2 to 79, or
// the build stops.
static_assert([] {
  for (std::string_view line : kBanner) {
    if (line.size() != 78) return false;
  }
  return true;
}());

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
  // Clearing this larger area first leaves a blank margin of 4 columns on either side of the work
  // window.
  Console::SetWindow(console, 3, 6, 78, 24);
  Console::ClearWindow(console);
  Console::SetWindow(console, kWorkLeft, kWorkTop, kWorkRight, kWorkBottom);
  Console::WriteText(console, kBeginPrompt);
}

void WriteContinuePrompt(Console::TextConsole& console) {
  NormalColors(console);
  // Window-relative: with the work window in force this is screen (11,11).
  Console::MoveCursor(console, 5, 5);
  Console::WriteText(console, kContinuePrompt);
}

}  // namespace Dialogue
