// Terminal: the console's Device on a real Linux terminal. It owns the terminal's modes for
// the run (termios raw input with signals kept on, cursor, colours, wrap), paints the cells
// that changed with ECMA-48 sequences and decodes the keys that terminals send.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/Device.h"

namespace Console {

struct TerminalState;  // what only the terminal's own calls touch, in Terminal.cpp

class Terminal final : public Device {
 public:
  // Empty when standard input and output are a terminal with a usable TERM; otherwise the
  // one-line reason ("standard output is not a terminal"), and the terminal is left alone.
  static std::string Problem();

  // Enters the program's terminal mode and installs the signal handling (TerminalSignals.h);
  // the destructor (and every other way the process ends) restores the modes the terminal
  // had. needsSize is the first line shown while the terminal is smaller than the screen,
  // as "Calculator needs a terminal of 80 columns by 25 rows."; the second gives its size.
  explicit Terminal(std::string_view needsSize);
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool WaitKey(Key& key) override;
  bool KeyReady() override;
  bool BreakPressed() override;
  void DiscardKeys() override;
  bool Show(const Screen& screen) override;
  void RepaintAll() override;

  // For a wait of the program's outside the key wait (the printer's): WakeFd() becomes
  // readable when a signal was noted; TerminalFd() is to be watched for TerminalEvents(),
  // which is 0 (poll() reports a hang-up all the same) on the controlling terminal and
  // POLLIN on any other, where Ctrl-C comes as a key. ServiceWake() then acts on what woke
  // the wait as the key wait would (a resize or a return from a stop repaints, keys are kept
  // for later) and returns false once the break key has been pressed or the terminal hung
  // up. ServiceWake never waits.
  int WakeFd() const;
  int TerminalFd() const;
  short TerminalEvents() const;
  bool ServiceWake();

 private:
  const std::unique_ptr<TerminalState> Local;
};

}  // namespace Console
