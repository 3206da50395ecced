// Field entry: one typed number for one field of the calculation screen, read from the
// console's line buffer, with "Invalid" beside the box until a number is accepted.
#pragma once

#include <string_view>

#include "arithmetic/Float48.h"
#include "console/Console.h"
#include "dialogue/State.h"

namespace Dialogue {

// The code ReadNumber leaves in PendingIoError for a token that is not a number.
inline constexpr int kNotANumber = 106;
// Characters of one token that are kept for conversion; the rest of a longer token is dropped.
inline constexpr int kTokenLimit = 64;

// The value a field takes for one typed token: its first 64 characters converted, then
// narrowed to Float48. TypedValue("25e-1") gives 2.5; TypedValue("1,000") and
// TypedValue("1e39") fail (the field answers "Invalid"), and so does a text that is not one
// token: empty, or holding a byte of 32 or below ("1 000").
Arithmetic::Result<Arithmetic::Float48> TypedValue(std::string_view token);

// ReadNumber reads the next blank-separated token from ConsoleInput and converts it. With the
// line "  25e-1 7\r\n" it returns 2.5 and leaves " 7\r\n" unread; with "1,000\r\n" it
// returns 0, sets PendingIoError to 106 and leaves "\r\n". Bytes of 32 and below are skipped
// first, a new line being typed whenever the buffer is used up; the token ends before the
// next byte of 32 or below, which stays unread. Only its first 64 characters are converted.
// Every line it types is typed from the cursor's place when the read began, and once the
// read is done (or before the next line) the echo is undone: the cells are as they were
// before the first line of the read was typed, and the cursor is back at that place. Enter
// alone thus leaves the typing where it was. An error already pending makes it return 0 at
// once, the buffer and the screen untouched.
Arithmetic::Float80 ReadNumber(Console::TextConsole& console);

// ReadField reads the field on work-window row state.FieldRow: cursor to column 45,
// ReadNumber, narrowed to Float48 at once, then "Invalid" or 7 blanks at column 60 in 0x07;
// repeated until a number is accepted. Typing "abc\r" then "150\r" on row 9 shows "Invalid"
// after the first line, blanks it after the second and returns 150. What was typed shows
// while it is typed; a retry starts from the cleared box, and on return nothing of the echo
// is left (the caller's value display then fills the box). A value with no Float48 form
// (1e39) is rejected like a token that is not a number. Returns with TextAttribute 0x70 and
// the cursor at column 67 of the row.
Arithmetic::Float48 ReadField(Console::TextConsole& console, const State& state);

}  // namespace Dialogue
