// PrinterChoice: what the setting HEARTHLEDGER_LPT1 makes of "LPT1": a device or file by its
// path, a queue of the print spooler, or, when it is not set, the first printer found.
#pragma once

#include <string>
#include <string_view>

namespace Report {

enum class PrinterKind {
  Path,        // a device or a file, only ever opened as a path
  Queue,       // a queue of the print spooler; Name "" is the spooler's default queue
  FirstFound,  // not set: /dev/lp0 where it exists, else the spooler's default queue
};

struct PrinterChoice {
  PrinterKind Kind = PrinterKind::FirstFound;
  std::string Name;  // Path: the path; Queue: the queue's name, "" for the default
};

// The prefix that names a spooler queue: "cups:office" is the queue office.
inline constexpr std::string_view kQueuePrefix = "cups:";
// The device tried first when nothing is set.
inline constexpr std::string_view kFirstDevice = "/dev/lp0";

// $HEARTHLEDGER_LPT1 as it is set, "" when it is unset or empty.
std::string PrinterSetting();

// ChoosePrinter("cups:office") is the queue office, ChoosePrinter("cups:") the default queue,
// ChoosePrinter("") the first printer found, and anything else a path, used as it is:
// ChoosePrinter("/dev/usb/lp0") and ChoosePrinter("./cups") name files.
PrinterChoice ChoosePrinter(std::string_view setting);

}  // namespace Report
