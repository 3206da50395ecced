// Terminal: the console's Device on a real Linux terminal. It owns the terminal's modes for
// the run (termios raw input with signals kept on, cursor, colours, wrap), paints the cells
// that changed with ECMA-48 sequences and decodes the keys that terminals send.
#pragma once

#include <string>

#include "console/Device.h"

namespace Console {

class Terminal final : public Device {
 public:
  // Empty when standard input and output are a terminal with a usable TERM; otherwise the
  // one-line reason ("standard output is not a terminal"), and the terminal is left alone.
  static std::string Problem();

  // Enters the program's terminal mode and installs the signal handling; the destructor (and
  // every other way the process ends) restores the modes the terminal had.
  Terminal();
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool WaitKey(Key& key) override;
  bool KeyReady() override;
  bool BreakPressed() override;
  void DiscardKeys() override;
  bool Show(const Screen& screen) override;
};

// The one restore routine: terminal modes back, cursor shown, attributes reset, wrap on.
// Safe to call more than once and from a signal handler.
void RestoreTerminal() noexcept;

}  // namespace Console
