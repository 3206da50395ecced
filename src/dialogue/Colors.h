// The two colour settings the dialogue switches between: light grey on black for headings,
// labels and prompts, black on light grey for the banner, entry boxes and values.
#pragma once

#include "console/Console.h"

namespace Dialogue {

// NormalColors: SetForeground(7), then SetBackground(0). TextAttribute is 0x07 afterwards
// whatever it was, 0xF0 included, since the foreground step also clears the blink bit.
void NormalColors(Console::TextConsole& console);

// ReverseColors: SetForeground(0), then SetBackground(7). TextAttribute is 0x70 afterwards.
void ReverseColors(Console::TextConsole& console);

}  // namespace Dialogue
