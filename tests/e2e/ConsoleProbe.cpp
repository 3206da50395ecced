// console_probe: a small program on the console, for the end-to-end tests of the terminal.
// It draws a known screen (colours, blink, code page 437 glyphs, a coloured window), then
// reports each key it reads as text on row 22 ("key 3: 0 59" for the third key, F1). Keys:
// q ends with "bye" and exit code 0; i reads a typed line; b rings the bell twice; m moves
// the cursor to (30,12) and writes nothing; t throws an exception nobody catches; s raises
// SIGSEGV. Ctrl-C ends it as the break key does.
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "console/Console.h"
#include "console/LineInput.h"
#include "console/Terminal.h"

namespace {

using Console::TextConsole;

void DrawProbeScreen(TextConsole& c) {
  Console::MoveCursor(c, 1, 1);
  Console::WriteText(c, "Console probe");
  Console::SetForeground(c, 0);
  Console::SetBackground(c, 7);
  Console::MoveCursor(c, 10, 3);
  Console::WriteText(c, "Black on grey");
  Console::SetForeground(c, 128);
  Console::MoveCursor(c, 10, 4);
  Console::WriteText(c, "Blinking");
  Console::SetForeground(c, 7);
  Console::SetBackground(c, 0);
  Console::MoveCursor(c, 10, 5);
  Console::WriteText(c, "\xC9\xCD\xBB\x01\x82\xE1");
  Console::MoveCursor(c, 80, 24);
  Console::WriteText(c, "Z");

  Console::SetWindow(c, 7, 7, 74, 20);
  Console::SetForeground(c, 0);
  Console::SetBackground(c, 7);
  Console::ClearWindow(c);
  Console::WriteText(c, "Work window");
  Console::SetWindow(c, 1, 1, 80, 25);
  Console::SetForeground(c, 7);
  Console::SetBackground(c, 0);
  Console::MoveCursor(c, 1, 22);
  Console::WriteText(c, "key 0: none");
}

void Report(TextConsole& c, int count, const std::string& what) {
  Console::MoveCursor(c, 1, 22);
  std::string line = "key " + std::to_string(count) + ": " + what;
  line.resize(40, ' ');
  Console::WriteText(c, line);
  Console::MoveCursor(c, 1, 22);
  Console::WriteText(c, "");
}

int Run(TextConsole& c) {
  DrawProbeScreen(c);
  for (int count = 1;; ++count) {
    const std::uint8_t ch = Console::NextKey(c);
    if (ch == 0) {
      const std::uint8_t scan = Console::NextKey(c);
      Report(c, count, "0 " + std::to_string(scan));
      continue;
    }
    Report(c, count, std::to_string(ch));
    switch (ch) {
      case 'q':
        Console::MoveCursor(c, 1, 23);
        Console::WriteText(c, "bye");
        return 0;
      case 'i': {
        Console::MoveCursor(c, 10, 9);
        Console::InputLine(c);
        std::string line;
        while (Console::PeekInput(c) != '\r') {
          line += static_cast<char>(Console::PeekInput(c));
          Console::ConsumeInput(c);
        }
        Console::ConsumeInput(c);
        Console::ConsumeInput(c);
        Console::MoveCursor(c, 1, 23);
        Console::WriteText(c, "line: " + line);
        break;
      }
      case 'b': Console::WriteText(c, "\a\a"); break;
      case 'm': Console::MoveCursor(c, 30, 12); break;
      case 't': throw std::runtime_error("the probe was asked to throw");
      case 's': std::raise(SIGSEGV); break;
      default: break;
    }
  }
}

}  // namespace

int main() {
  const std::string problem = Console::Terminal::Problem();
  if (!problem.empty()) {
    std::fprintf(stderr, "console_probe: %s\n", problem.c_str());
    return 1;
  }
  Console::Terminal terminal("Console probe needs a terminal of 80 columns by 25 rows.");
  Console::TextConsole console(terminal);
  try {
    return Run(console);
  } catch (const Console::BreakExit&) {
    return Console::kBreakExitCode;
  }
}
