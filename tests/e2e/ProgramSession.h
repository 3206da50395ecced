// What the end-to-end tests share to drive the real program on a pseudo-terminal: the bytes a
// terminal sends for the keys they press, the program's run options with "LPT1" pointed at a
// printer path, waits on the work window (work-window (c, r) is screen (c + 6, r + 6)) and on
// the title screen, and a Program that starts one run and waits for its title screen. The
// program's path is HEARTHLEDGER_PROGRAM, which CMake defines for each target that runs it.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "support/PtySession.h"

namespace TestSupport {

// The bytes an xterm-like terminal sends for each key: Send(Keys::kF1) presses F1.
namespace Keys {
constexpr const char* kF1 = "\x1bOP";
constexpr const char* kF2 = "\x1bOQ";
constexpr const char* kF3 = "\x1bOR";
constexpr const char* kF4 = "\x1bOS";
constexpr const char* kF5 = "\x1b[15~";
constexpr const char* kF10 = "\x1b[21~";
constexpr const char* kEsc = "\x1b";
constexpr const char* kCtrlC = "\x03";
}  // namespace Keys

constexpr const char* kTitlePrompt = "Press Function Key to Begin";
constexpr const char* kContinuePrompt = "Enter Function Key to Continue";

// The program with "LPT1" set to printer (std::nullopt: not set at all), on an 80x25 terminal:
// ProgramOptions("/dev/null") runs it with reports thrown away.
inline PtySession::Options ProgramOptions(const std::optional<std::string>& printer) {
  PtySession::Options options;
  options.Argv = {HEARTHLEDGER_PROGRAM};
  if (printer) options.Env = {"HEARTHLEDGER_LPT1=" + *printer};
  return options;
}

// Text at work-window (c, r): Work(session, 1, 1, 27) is "Press Function Key to Begin" on
// the title screen.
inline std::string Work(const PtySession& session, int column, int row, int length) {
  return session.Text(column + 6, row + 6, length);
}

// Waits, with the session's generous bound, until text stands at work-window (c, r).
inline bool WaitWork(PtySession& session, int column, int row, std::string_view text) {
  return session.WaitForText(column + 6, row + 6, text);
}

// Waits for the title screen's prompt: true once the program waits for its first key.
inline bool WaitForTitle(PtySession& session) { return WaitWork(session, 1, 1, kTitlePrompt); }

// From wherever a function key is read: F1 and a payment of 100000 at 7.5 % over 30 years,
// up to its "Calculated ->" mark (the state the after-f1 report fixture shows).
inline bool CalculatePayment(PtySession& session) {
  session.Send(Keys::kF1);
  if (!WaitWork(session, 1, 1, "Determine -> Monthly Payment")) return false;
  session.Send("100000 7.5 30\r");
  return WaitWork(session, 1, 9, "Calculated ->");
}

// One run of the program, waited to its title screen (Started says whether it got there).
// Program() points "LPT1" at a fresh temporary file of its own, removed when the run is over;
// Program(path) at path, which stays the caller's.
class Program {
 public:
  Program() : Program(FreshFile(), true) {}
  explicit Program(const std::string& printerPath) : Program(printerPath, false) {}
  ~Program() {
    Session.reset();
    if (OwnsPrinter) ::unlink(PrinterPath.c_str());
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  std::string Work(int column, int row, int length) const {
    return TestSupport::Work(*Session, column, row, length);
  }
  bool WaitWork(int column, int row, std::string_view text) {
    return TestSupport::WaitWork(*Session, column, row, text);
  }
  // The attribute shared by length cells from work (c, r), or -1 if they differ.
  int WorkAttribute(int column, int row, int length) const {
    const int first = Session->Attribute(column + 6, row + 6);
    for (int i = 1; i < length; ++i) {
      if (Session->Attribute(column + 6 + i, row + 6) != first) return -1;
    }
    return first;
  }

  std::string PrinterPath;
  std::unique_ptr<PtySession> Session;
  bool Started = false;

 private:
  Program(const std::string& printerPath, bool ownsPrinter)
      : PrinterPath(printerPath),
        Session(std::make_unique<PtySession>(ProgramOptions(printerPath))),
        Started(WaitForTitle(*Session)),
        OwnsPrinter(ownsPrinter) {}

  // An empty file made for this run under /tmp.
  static std::string FreshFile() {
    char path[] = "/tmp/hearthledger-e2e-lpt1-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd >= 0) ::close(fd);
    return path;
  }

  bool OwnsPrinter = false;
};

}  // namespace TestSupport
