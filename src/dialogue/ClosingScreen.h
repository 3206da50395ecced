// The closing screen drawn after the key loop, with its fixed texts.
#pragma once

#include "console/Console.h"

namespace Dialogue {

// DrawClosingScreen: the whole screen black, then the thanks, the request for contributions,
// the maker's name and address at fixed whole-screen places in 0x07, each followed by CR LF;
// the cursor ends at (1,24).
void DrawClosingScreen(Console::TextConsole& console);

}  // namespace Dialogue
