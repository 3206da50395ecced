// SigpipeHeld: SIGPIPE kept off this thread while the printer channel writes to something
// whose reader may be gone (a pipe, a socket to the print spooler), so that such a write fails
// with EPIPE instead of ending the program.
#pragma once

#include <signal.h>

namespace Report {

// While a SigpipeHeld lives, SIGPIPE is blocked for this thread. One that the writes raised
// meanwhile is taken off the thread before the old mask comes back; one that was already
// pending before is left pending. The program's own disposition of SIGPIPE is never changed.
class SigpipeHeld {
 public:
  SigpipeHeld();
  ~SigpipeHeld();
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

 private:
  sigset_t Before;
  bool AlreadyPending = false;
};

}  // namespace Report
