// Line input on ConsoleInput: InputLine reads one edited line from the keyboard into the
// 128-byte buffer, echoing as it goes; PeekInput and ConsumeInput read that buffer byte by
// byte and ask for a new line when it is used up.
#include "console/LineInput.h"

#include <string>

namespace Console {

namespace {

// 126 characters and the line end 13 10 fill the 128 bytes.
constexpr int kMaxCharacters = 126;

constexpr std::uint8_t kEraseOne = kBackspace;
constexpr std::uint8_t kEraseOneAlt = 19;
constexpr std::uint8_t kEraseAll = kEsc;
constexpr std::uint8_t kEraseAllAlt = 1;
// Ctrl-U, which erases the whole line in the shell and most other line editors.
constexpr std::uint8_t kEraseAllCtrlU = 21;
constexpr std::uint8_t kRecallOne = 4;
constexpr std::uint8_t kRecallRest = 6;

constexpr std::string_view kEraseEcho = "\b \b";

// Stores one character as typed and adds its echo; nothing once the line is full.
void Store(LineBuffer& line, int& count, std::uint8_t ch, std::string& echo) {
  if (count >= kMaxCharacters) return;
  line.Bytes[count++] = ch;
  echo += static_cast<char>(ch);
}

// The next character of the previous line, by the position in the line being typed.
bool Recall(LineBuffer& line, int& count, std::string& echo) {
  if (count >= line.PreviousLength) return false;
  Store(line, count, line.Previous[count], echo);
  return true;
}

void EndLine(LineBuffer& line, int count) {
  line.Bytes[count] = 13;
  line.Bytes[count + 1] = 10;
  line.Length = count + 2;
  line.Position = 0;
  line.Previous = line.Bytes;
  line.PreviousLength = count;
}

}  // namespace

// Typing "12", 8, "5", 13 leaves "15" 13 10 in the buffer; the screen shows "15" and the
// cursor at the next row's left edge. Each key's echo is one write statement.
void InputLine(TextConsole& c) {
  if (c.PendingIoError != 0) return;
  LineBuffer& line = c.ConsoleInput;
  line.Length = 0;
  line.Position = 0;
  int count = 0;
  for (;;) {
    const std::uint8_t key = NextKey(c);
    std::string echo;
    if (key == 0) {
      // A key without a character: its scan code is held; drop it with the key.
      c.HeldScan = -1;
    } else if (key >= 32) {
      Store(line, count, key, echo);
    } else if (key == kEraseOne || key == kEraseOneAlt) {
      if (count > 0) {
        --count;
        echo = kEraseEcho;
      }
    } else if (key == kEraseAll || key == kEraseAllAlt || key == kEraseAllCtrlU) {
      for (; count > 0; --count) echo += kEraseEcho;
    } else if (key == kRecallOne) {
      Recall(line, count, echo);
    } else if (key == kRecallRest) {
      while (Recall(line, count, echo)) {
      }
    } else if (key == kEnter) {
      EndLine(line, count);
      WriteText(c, "\r\n");
      return;
    }
    if (!echo.empty()) WriteText(c, echo);
  }
}

// With "7.5 30" 13 10 in the buffer and nothing read, PeekInput gives '7'; after three
// ConsumeInput calls it gives ' '. A used-up buffer is refilled with a new typed line first.
int PeekInput(TextConsole& c) {
  if (c.PendingIoError != 0) return -1;
  LineBuffer& line = c.ConsoleInput;
  if (line.Position == line.Length) InputLine(c);
  if (c.PendingIoError != 0 || line.Position == line.Length) return -1;
  return line.Bytes[line.Position];
}

void ConsumeInput(TextConsole& c) {
  LineBuffer& line = c.ConsoleInput;
  if (line.Position < line.Length) ++line.Position;
}

}  // namespace Console
