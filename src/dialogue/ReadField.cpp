// ReadNumber and ReadField: the token reader over the console's line buffer and the retry
// loop around it.
#include "dialogue/ReadField.h"

#include <array>
#include <string_view>

#include "arithmetic/ConvertNumber.h"
#include "dialogue/Colors.h"

namespace Dialogue {

namespace {

// Columns of the field on its row: typing starts at the box, the message stands beside it.
constexpr int kInputColumn = 45;
constexpr int kMessageColumn = 60;
constexpr std::string_view kInvalid = "Invalid";
constexpr std::string_view kNoMessage = "       ";  // as wide as "Invalid"

}  // namespace

Arithmetic::Float80 ReadNumber(Console::TextConsole& console) {
  if (console.PendingIoError != 0) return 0;

  // Separators: blanks and the line end; PeekInput types a new line when the buffer is used
  // up, and gives -1 once an error is pending.
  int next = Console::PeekInput(console);
  while (next >= 0 && next <= 32) {
    Console::ConsumeInput(console);
    next = Console::PeekInput(console);
  }
  if (next < 0) return 0;

  std::array<char, kTokenLimit> token{};
  int stored = 0;
  while (next > 32) {
    if (stored < kTokenLimit) token[stored++] = static_cast<char>(next);
    Console::ConsumeInput(console);
    next = Console::PeekInput(console);
  }
  if (console.PendingIoError != 0) return 0;

  const Arithmetic::Result<Arithmetic::Float80> number =
      Arithmetic::ConvertNumber(std::string_view(token.data(), stored));
  if (!number) {
    console.PendingIoError = kNotANumber;
    return 0;
  }
  return number.Value;
}

Arithmetic::Float48 ReadField(Console::TextConsole& console, const State& state) {
  for (;;) {
    Console::MoveCursor(console, kInputColumn, state.FieldRow);
    const Arithmetic::Float80 typed = ReadNumber(console);
    const Arithmetic::Result<Arithmetic::Float48> narrowed = Arithmetic::TryToFloat48(typed);
    if (!narrowed && console.PendingIoError == 0) console.PendingIoError = kNotANumber;
    const int error = Console::TakeIoError(console);

    Console::MoveCursor(console, kMessageColumn, state.FieldRow);
    NormalColors(console);
    Console::WriteText(console, error != 0 ? kInvalid : kNoMessage);
    ReverseColors(console);
    if (error == 0) return narrowed.Value;
  }
}

}  // namespace Dialogue
