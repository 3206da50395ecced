// PrinterOutput: the printer channel. It owns the device that "LPT1" names and sends each
// line, ended by CR LF, in one write as soon as the line is complete; or it hands each whole
// report to the print spooler as one job.
#pragma once

#include <signal.h>
#include <termios.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "report/PrinterChoice.h"
#include "report/WakeHook.h"

namespace Report {

class PrinterOutput {
 public:
  static constexpr std::chrono::milliseconds kDefaultWaitBound{5000};

  // setting is what "LPT1" is set to (see ChoosePrinter): a path, "cups:QUEUE", or "" for
  // the first printer found. A path is opened for writing without truncating it (a regular
  // file is created if missing and appended to, but nothing is ever created in /dev; a
  // terminal device is put in raw mode unless it is the program's own terminal), and so is
  // /dev/lp0 for "" where it exists; nothing is sent, and the spooler is not asked yet. A
  // failure is kept for the next report to tell, never shown at start-up. waitBound is how
  // long one line may wait for the device to take it, and how long a report may wait for the
  // spooler in all; tests give a shorter one.
  explicit PrinterOutput(std::string setting,
                         std::chrono::milliseconds waitBound = kDefaultWaitBound);
  // Gives a terminal line its own modes back and closes the device.
  ~PrinterOutput();
  PrinterOutput(const PrinterOutput&) = delete;
  PrinterOutput& operator=(const PrinterOutput&) = delete;

  // From now on every wait for the device or the spooler also wakes for hook (see WakeHook).
  void SetWakeHook(WakeHook hook);

  // Sends a whole report: to a device line by line with WriteLine after Ready, stopping at
  // the first line that fails; to a spooler queue as one job. For the first printer found,
  // /dev/lp0 is used where a device is there at the time of the report (it opens, or fails
  // for another reason than ENXIO or ENODEV, which a node with no port behind it gives), else
  // the spooler's default queue. False, with Reason() set, when it did not go out whole; with
  // Stopped() when the wake hook said to stop; with NoneFound() when no printer was found.
  bool WriteReport(const std::vector<std::string>& lines);

  // Before a report: opens the device again if it is not open, its last write failed, or it
  // is a regular file that is no longer at the path (deleted or replaced). False if it still
  // cannot be opened (Reason() says why).
  bool Ready();
  // Sends text and CR LF in one write, waiting at most the wait bound (5 s) for the device to
  // take it. False, with Reason() set, on a failure or a write that takes nothing; false with
  // Stopped() when the wake hook said to stop waiting.
  bool WriteLine(std::string_view text);
  // Whether the last WriteLine or WriteReport gave up because the wake hook said stop (the
  // break key), not because of the printer; Reason() is then left as it was.
  bool Stopped() const { return StoppedByHook; }
  // Whether the last WriteReport, with nothing set, found neither /dev/lp0 nor a default
  // queue of a spooler that answers.
  bool NoneFound() const { return FoundNothing; }
  // Whether the device is the terminal the program runs on: its modes are left alone, and
  // what a report writes there stands on the screen until the screen is painted again.
  bool SharesTerminal() const { return OnOwnTerminal; }
  // "No such file or directory": the system's reason for the last failure, "" before any;
  // for a spooler queue the spooler's reason ("The printer or class does not exist.").
  const std::string& Reason() const { return LastReason; }
  // Where the last report went, as the user names it: "/dev/lp0", "cups:office"; the default
  // queue by its name once the spooler has given it, else "cups:".
  const std::string& Path() const { return Target; }

  // Gives a terminal line the modes it had before it was made raw; nothing for any other
  // device. Safe in a signal handler, for the ways of ending that skip the destructor.
  void RestoreModes() const noexcept;
  // RestoreModes of the PrinterOutput that printer points to, in the form of a plain
  // function and its context.
  static void RestoreModesOf(void* printer) noexcept;

 private:
  void Open();
  void Close();
  // Whether the last open of the device failed because no printer is there at all.
  bool NoDeviceBehind() const;
  // WriteReport to the spooler queue named queue ("" for the default).
  bool SendToSpooler(const std::string& queue, const std::vector<std::string>& lines);
  // Waits for events on the device (0: only for the pace of a retry) at most ms; see .cpp.
  int Wait(short events, int ms);

  PrinterChoice Choice;
  std::string DevicePath;  // the device or file opened: the path set, or /dev/lp0
  std::string Target;      // what Path() gives
  std::chrono::milliseconds WaitBound;
  std::string LastReason;
  WakeHook Wake;
  int Fd = -1;
  int OpenError = 0;  // errno of the last failed open, 0 after one that worked
  bool Failed = false;
  bool StoppedByHook = false;
  bool FoundNothing = false;
  bool OnOwnTerminal = false;
  // The line's modes from before raw mode, for RestoreModes; read by signal handlers.
  termios SavedModes{};
  volatile sig_atomic_t ModesFd = -1;  // the line they belong to, -1 when none are saved
};

}  // namespace Report
