// PrinterOutput: the printer channel. It owns the device that "LPT1" names and sends each
// line, ended by CR LF, in one write as soon as the line is complete.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace Report {

// The path "LPT1" stands for: $HEARTHLEDGER_LPT1, else /dev/lp0. Only ever opened as a path.
std::string PrinterPath();

class PrinterOutput {
 public:
  static constexpr std::chrono::milliseconds kDefaultWaitBound{5000};

  // Opens the path for writing without truncating it (a regular file is created if missing
  // and appended to; a terminal device is put in raw mode). Sends nothing. A failure is kept
  // for the next report to tell, never shown at start-up. waitBound is how long one line may
  // wait for the device to take it; tests give a shorter one.
  explicit PrinterOutput(std::string path,
                         std::chrono::milliseconds waitBound = kDefaultWaitBound);
  ~PrinterOutput();
  PrinterOutput(const PrinterOutput&) = delete;
  PrinterOutput& operator=(const PrinterOutput&) = delete;

  // Before a report: opens the device again if it is not open or its last write failed.
  // False if it still cannot be opened (Problem() says why).
  bool Ready();
  // Sends text and CR LF in one write, waiting at most the wait bound (5 s) for the device to
  // take it. False, with Problem() set, on a failure or a write that takes nothing.
  bool WriteLine(std::string_view text);
  // "/dev/lp0: No such file or directory": the path and the system's reason for the last
  // failure.
  const std::string& Problem() const { return LastProblem; }
  const std::string& Path() const { return DevicePath; }

 private:
  std::string DevicePath;
  std::chrono::milliseconds WaitBound;
  std::string LastProblem;
  int Fd = -1;
  bool Failed = false;
};

}  // namespace Report
