// NormalColors and ReverseColors, each two console colour steps in a fixed order.
#include "dialogue/Colors.h"

namespace Dialogue {

void NormalColors(Console::TextConsole& console) {
  Console::SetForeground(console, 7);
  Console::SetBackground(console, 0);
}

void ReverseColors(Console::TextConsole& console) {
  Console::SetForeground(console, 0);
  Console::SetBackground(console, 7);
}

}  // namespace Dialogue
