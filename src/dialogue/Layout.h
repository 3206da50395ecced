// The work window, and the places of the calculation screen in it that more than one part of
// the dialogue writes at: the label and entry columns, the field's message column and the
// fault row. The rows of the four quantities stand in their table (dialogue/Quantity.h).
#pragma once

namespace Dialogue {

// The work window, whole-screen (7,7)-(74,24): 68 columns wide.
inline constexpr int kWorkLeft = 7;
inline constexpr int kWorkTop = 7;
inline constexpr int kWorkRight = 74;
inline constexpr int kWorkBottom = 24;
inline constexpr int kWorkWidth = kWorkRight - kWorkLeft + 1;

// Column of the four labels: "Payment per month:" starts at work (15,9).
inline constexpr int kLabelColumn = 15;
// Column of the entry boxes, where typing starts and the numbers of the value displays stand;
// a "$" prefix stands just left of it, at 44.
inline constexpr int kEntryColumn = 45;
// Column of a field's "Invalid", beside its box.
inline constexpr int kFieldMessageColumn = 60;
// Column of "Calculated ->" on the determined quantity's row, and of the fault line.
inline constexpr int kLineStartColumn = 1;
// Row of the line that tells why a calculation gave no result.
inline constexpr int kFaultRow = 17;

}  // namespace Dialogue
