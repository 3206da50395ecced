// WakeHook: what else a wait for the printer (a device or the print spooler) wakes for, so
// that the terminal stays alive while a report waits.
#pragma once

#include <functional>

namespace Report {

// Fd is watched for reading alongside what the wait is for; Service is called before each
// wait and whenever Fd is readable, does what is due (it must take what made Fd readable) and
// says whether to go on waiting. With the terminal's signal pipe as Fd, a resize is repainted
// during the wait and the break key stops it.
struct WakeHook {
  int Fd = -1;
  std::function<bool()> Service;
};

}  // namespace Report
