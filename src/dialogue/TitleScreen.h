// The title screen drawn at start-up, with its banner, key hints and prompts, and the prompt
// that asks for the next function key.
#pragma once

#include <array>
#include <string_view>

#include "console/Console.h"

namespace Dialogue {

// The five banner lines, written at column 2 of rows 1 to 5 in 0x70. Each is 78 characters:
// a 25-character key legend, a bar at screen column 27, a 25-character centre, a bar at screen
// column 53 and a 26-character right end (rows 1 and 5 are asterisks and hyphens throughout).
inline constexpr std::array<std::string_view, 5> kBanner = {
    "**************************-------------------------***************************",
    "** F1  Monthly Payment **| The Hearthledgerplanner |**************************",
    "** F2  Loan Amount     **|           by            |**************************",
    "** F3  Interest Rate   **|   Wendalquistmorrowby   |**************************",
    "** F4  Years of Loan   ***-------------------------***************************",
};

inline constexpr std::string_view kQuitHint = "Esc to quit";                           // (25,25)
inline constexpr std::string_view kPrintHint = "F10 to print";                         // (45,25)
inline constexpr std::string_view kBeginPrompt = "Press Function Key to Begin";        // work (1,1)
inline constexpr std::string_view kContinuePrompt = "Enter Function Key to Continue";  // work (5,5)

// DrawTitleScreen: the whole screen light grey, the banner and the key hints in 0x70, the
// black panel (3,6)-(78,24), then the work window (7,7)-(74,24) in force with
// "Press Function Key to Begin" at its (1,1) in 0x07. Leaves TextAttribute 0x07 and the
// cursor after the prompt.
void DrawTitleScreen(Console::TextConsole& console);

// WriteContinuePrompt: NormalColors, then "Enter Function Key to Continue" at work (5,5).
void WriteContinuePrompt(Console::TextConsole& console);

}  // namespace Dialogue
