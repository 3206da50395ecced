// WakeHook: what else a wait for the printer (a device or the print spooler) wakes for, so
// that the terminal stays alive while a report waits.
#pragma once

#include <poll.h>

#include <array>
#include <functional>

namespace Report {

// Fd is watched for reading alongside what the wait is for, and OtherFd for OtherEvents
// (with 0, for a hang-up or an error alone); Service is called before each wait and whenever
// either wakes it, does what is due (it must take what woke it) and says whether to go on
// waiting. With the terminal's signal pipe as Fd and the terminal as OtherFd, a resize is
// repainted during the wait, and the break key or the terminal's hang-up stops it.
struct WakeHook {
  int Fd = -1;
  std::function<bool()> Service;
  int OtherFd = -1;
  short OtherEvents = 0;
};

// The poll entries of a wait for events on fd that also wakes for hook: fd's first, then
// those of Fd and OtherFd, which are left out (-1) when the hook has no Service.
inline std::array<pollfd, 3> WatchWithHook(int fd, short events, const WakeHook& hook) {
  const bool hooked = static_cast<bool>(hook.Service);
  return {{{fd, events, 0},
           {hooked ? hook.Fd : -1, POLLIN, 0},
           {hooked ? hook.OtherFd : -1, hook.OtherEvents, 0}}};
}

}  // namespace Report
