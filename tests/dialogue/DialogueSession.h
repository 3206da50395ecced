// DialogueSession: one run of the dialogue on a scripted console, for the dialogue's tests.
// Keys are queued first, with steps between them if need be; Run then plays them until Esc
// ends the program, the keys run out or the break key is acted on, and the screen, the state
// and the printed bytes are read after (or by the steps, on the way).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/Console.h"
#include "dialogue/Quantity.h"
#include "dialogue/State.h"
#include "report/PrinterOutput.h"
#include "support/ScriptedConsole.h"

namespace Dialogue {

// Test output names a quantity: "AnnualRate", not the byte 03.
inline void PrintTo(Quantity q, std::ostream* os) {
  constexpr const char* kNames[] = {"None", "Payment", "LoanAmount", "AnnualRate", "Years"};
  *os << kNames[static_cast<int>(q)];
}

}  // namespace Dialogue

namespace TestSupport {

// The function keys the dialogue's tests press.
using Console::kF1;
using Console::kF10;
using Console::kF2;
using Console::kF3;
using Console::kF4;
using Console::kF5;

// A Device over a ScriptedConsole that lets a test watch every screen shown, make one Show
// fail, run steps of its own between the scripted keys, and supply keys of its own once the
// script is used up.
class WatchedConsole final : public Console::Device {
 public:
  Console::ScriptedConsole Script;
  std::function<void(const Console::Screen&)> OnShow;  // called for every Show
  int FailShow = 0;  // the Show with this number (from 1) reports a failure; 0: none
  int Shows = 0;
  int PromptShows = 0;  // Shows just after the continue prompt was written
  // Asked for one key when the script is used up; returns false to end the script.
  std::function<bool(Console::Key&)> MoreKeys;

  // Queues step after the keys scripted so far: it runs when the dialogue asks for the first
  // key scripted after this call, that is once everything before has been handled and shown
  // (or, with no key after it, when the dialogue asks for one more).
  void Then(std::function<void()> step);
  std::size_t StepsRun() const { return NextStep; }

  bool WaitKey(Console::Key& key) override;
  bool KeyReady() override { return Script.KeyReady(); }
  bool BreakPressed() override { return Script.BreakPressed(); }
  void DiscardKeys() override { Script.DiscardKeys(); }
  bool Show(const Console::Screen& screen) override;

 private:
  std::size_t Taken = 0;  // scripted keys handed to the dialogue
  std::size_t NextStep = 0;
  std::vector<std::pair<std::size_t, std::function<void()>>> Steps;  // (keys before it, step)
};

class DialogueSession {
 public:
  enum class End { Closed, KeysRanOut, Break };

  // printerPath empty: a fresh temporary regular file, removed afterwards.
  explicit DialogueSession(std::string printerPath = "");
  ~DialogueSession();
  DialogueSession(const DialogueSession&) = delete;
  DialogueSession& operator=(const DialogueSession&) = delete;

  DialogueSession& Type(std::string_view bytes) {
    Device.Script.Type(bytes);
    return *this;
  }
  DialogueSession& Press(Console::Key key) {
    Device.Script.Press(key);
    return *this;
  }
  // A step between the keys queued so far and those queued next (see WatchedConsole::Then).
  DialogueSession& Then(std::function<void()> step) {
    Device.Then(std::move(step));
    return *this;
  }

  // Plays the queued keys through Dialogue::Run; ExitCode is Run's result after Closed.
  End Run();
  int ExitCode = -1;

  // Work-window text and attributes: work (c, r) is screen (c + 6, r + 6).
  std::string Work(int column, int row, int length) const;
  int WorkAttribute(int column, int row, int length) const;   // -1 if the cells differ
  std::string Screen(int column, int row, int length) const;  // absolute cells
  std::string Dump() const;
  // Everything written to the printer file so far.
  std::string Printed() const;

  WatchedConsole Device;
  Console::TextConsole Console{Device};
  std::string PrinterPath;
  bool OwnsPrinterFile;
  Report::PrinterOutput Printer;
  Dialogue::State State;
};

// The text of a golden screen under tests/dialogue/golden/, or "" if it is missing. With
// HEARTHLEDGER_UPDATE_GOLDEN set in the environment the tests write them afresh instead
// (each new file is then read through by eye before it is committed).
std::string ReadGolden(std::string_view name);
void WriteGolden(std::string_view name, const std::string& text);
bool UpdatingGoldens();

}  // namespace TestSupport
