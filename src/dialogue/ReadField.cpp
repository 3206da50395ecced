// ReadNumber and ReadField: the token reader over the console's line buffer and the retry
// loop around it.
#include "dialogue/ReadField.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "arithmetic/ConvertNumber.h"
#include "console/LineInput.h"
#include "dialogue/Colors.h"
#include "dialogue/Layout.h"

namespace Dialogue {

namespace {

constexpr std::string_view kInvalid = "Invalid";
constexpr std::string_view kNoMessage = "       ";  // as wide as "Invalid"

// The number a token stands for, from its first kTokenLimit characters; the rest of a longer
// token is dropped.
Arithmetic::Result<Arithmetic::Float80> ConvertToken(std::string_view token) {
  return Arithmetic::ConvertNumber(token.substr(0, kTokenLimit));
}

// The cells and cursor as they stood before the first line of one read was echoed. Every
// line is typed from the same place over the same screen, and once the read is done its echo
// is gone again: the echo shows only while a line is typed. For the loan amount's field the
// place is screen (51,17), the box's first cell.
struct Typing {
  bool Echoed = false;
  Console::ScreenMark Before;
};

// Undoes the echo of the lines typed so far and puts the cursor back where typing starts.
void UndoEcho(Console::TextConsole& console, const Typing& typing) {
  if (typing.Echoed) Console::ReturnToMark(console, typing.Before);
}

// PeekInput for one read. When the buffer is used up and a line is to be typed, the echo of
// the line before is undone first, so that each line starts at the read's place over the
// same cells; the cells before the first line are kept for that. Nothing moves the cursor
// between the read's start and its first line, so the mark holds the read's place. "\r" then
// "150\r" typed on the loan amount's row shows "150" at work column 45 of that row, not on
// the row below.
int PeekTyped(Console::TextConsole& console, Typing& typing) {
  if (Console::PendingError(console) == 0 && Console::InputUsedUp(console)) {
    UndoEcho(console, typing);
    if (!typing.Echoed) typing.Before = Console::MarkScreen(console);
    typing.Echoed = true;
  }
  return Console::PeekInput(console);
}

// The token and its separators, read through PeekTyped.
Arithmetic::Float80 ReadToken(Console::TextConsole& console, Typing& typing) {
  // Separators: blanks and the line end; a new line is typed when the buffer is used up,
  // and -1 comes once an error is pending.
  int next = PeekTyped(console, typing);
  while (next >= 0 && next <= 32) {
    Console::ConsumeInput(console);
    next = PeekTyped(console, typing);
  }
  if (next < 0) return 0;

  std::array<char, kTokenLimit> token{};
  int stored = 0;
  while (next > 32) {
    if (stored < kTokenLimit) token[stored++] = static_cast<char>(next);
    Console::ConsumeInput(console);
    next = PeekTyped(console, typing);
  }
  if (Console::PendingError(console) != 0) return 0;

  const Arithmetic::Result<Arithmetic::Float80> number =
      ConvertToken(std::string_view(token.data(), stored));
  if (!number) {
    Console::SetIoError(console, kNotANumber);
    return 0;
  }
  return number.Value;
}

}  // namespace

Arithmetic::Result<Arithmetic::Float48> TypedValue(std::string_view token) {
  const bool oneToken = !token.empty() && std::ranges::none_of(token, [](char ch) {
    return static_cast<unsigned char>(ch) <= 32;
  });
  if (!oneToken) return {{}, Arithmetic::Fault::InvalidOperation};
  const Arithmetic::Result<Arithmetic::Float80> number = ConvertToken(token);
  if (!number) return {{}, number.Error};
  return Arithmetic::TryToFloat48(number.Value);
}

Arithmetic::Float80 ReadNumber(Console::TextConsole& console) {
  if (Console::PendingError(console) != 0) return 0;
  Typing typing;
  const Arithmetic::Float80 number = ReadToken(console, typing);
  UndoEcho(console, typing);
  return number;
}

Arithmetic::Float48 ReadField(Console::TextConsole& console, const State& state) {
  for (;;) {
    Console::MoveCursor(console, kEntryColumn, state.FieldRow);
    const Arithmetic::Float80 typed = ReadNumber(console);
    const Arithmetic::Result<Arithmetic::Float48> narrowed = Arithmetic::TryToFloat48(typed);
    if (!narrowed && Console::PendingError(console) == 0) Console::SetIoError(console, kNotANumber);
    const int error = Console::TakeIoError(console);

    Console::MoveCursor(console, kFieldMessageColumn, state.FieldRow);
    NormalColors(console);
    Console::WriteText(console, error != 0 ? kInvalid : kNoMessage);
    ReverseColors(console);
    if (error == 0) return narrowed.Value;
  }
}

}  // namespace Dialogue
