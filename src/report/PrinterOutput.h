// PrinterOutput: the printer channel. It owns the device that "LPT1" names and sends each
// line, ended by CR LF, in one write as soon as the line is complete.
#pragma once

#include <signal.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace Report {

// What ends every line the printer gets: CR LF.
inline constexpr std::string_view kLineEnd = "\r\n";

// The path "LPT1" stands for: $HEARTHLEDGER_LPT1, else /dev/lp0. Only ever opened as a path.
std::string PrinterPath();

// What else a wait for the printer wakes for. Fd is watched for reading alongside the device,
// and OtherFd for OtherEvents (with 0, for a hang-up or an error alone); Service is called
// before each wait and whenever either wakes it, does what is due (it must take what woke
// it) and says whether to go on waiting. With the terminal's signal pipe as Fd and the
// terminal as OtherFd, a resize is repainted during the wait, and the break key or the
// terminal's hang-up stops it.
struct WakeHook {
  int Fd = -1;
  std::function<bool()> Service;
  int OtherFd = -1;
  short OtherEvents = 0;
};

class PrinterOutput {
 public:
  static constexpr std::chrono::milliseconds kDefaultWaitBound{5000};

  // Opens the path for writing without truncating it (a regular file is created if missing
  // and appended to, but nothing is ever created in /dev; a terminal device is put in raw
  // mode unless it is the program's own terminal). Sends nothing. A failure is kept for the
  // next report to tell, never shown at start-up. waitBound is how long one line may wait
  // for the device to take it; tests give a shorter one.
  explicit PrinterOutput(std::string path,
                         std::chrono::milliseconds waitBound = kDefaultWaitBound);
  // Gives a terminal line its own modes back and closes the device.
  ~PrinterOutput();
  PrinterOutput(const PrinterOutput&) = delete;
  PrinterOutput& operator=(const PrinterOutput&) = delete;

  // From now on every wait for the device also wakes for hook (see WakeHook).
  void SetWakeHook(WakeHook hook);

  // Before a report: opens the device again if it is not open, its last write failed, or it
  // is a regular file that is no longer at the path (deleted or replaced). False if it still
  // cannot be opened (Reason() says why).
  bool Ready();
  // Sends text and CR LF in one write, waiting at most the wait bound (5 s) for the device to
  // take it. False, with Reason() set, on a failure or a write that takes nothing; false with
  // Stopped() when the wake hook said to stop waiting.
  bool WriteLine(std::string_view text);
  // Whether the last WriteLine gave up because the wake hook said stop (the break key), not
  // because of the device; Reason() is then left as it was.
  bool Stopped() const { return StoppedByHook; }
  // Whether the device is the terminal the program runs on: its modes are left alone, and
  // what a report writes there stands on the screen until the screen is painted again.
  bool SharesTerminal() const { return OnOwnTerminal; }
  // "No such file or directory": the system's reason for the last failure, "" before any.
  const std::string& Reason() const { return LastReason; }
  const std::string& Path() const { return DevicePath; }

  // Gives a terminal line the modes it had before it was made raw; nothing for any other
  // device. Safe in a signal handler, for the ways of ending that skip the destructor.
  void RestoreModes() const noexcept;
  // RestoreModes of the PrinterOutput that printer points to, in the form of a plain
  // function and its context.
  static void RestoreModesOf(void* printer) noexcept;

 private:
  void Open();
  void Close();
  // Waits for events on the device (0: only for the pace of a retry) at most ms; see .cpp.
  int Wait(short events, int ms);

  std::string DevicePath;
  std::chrono::milliseconds WaitBound;
  std::string LastReason;
  WakeHook Wake;
  int Fd = -1;
  bool Failed = false;
  bool StoppedByHook = false;
  bool OnOwnTerminal = false;
  // The line's modes from before raw mode, for RestoreModes; read by signal handlers.
  termios SavedModes{};
  volatile sig_atomic_t ModesFd = -1;  // the line they belong to, -1 when none are saved
};

}  // namespace Report
