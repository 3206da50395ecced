// WriteSignalsHeld: the signals a write raises in place of failing, SIGPIPE (the reader is
// gone: a pipe, a socket to the print spooler) and SIGXFSZ (past the file size limit, ulimit
// -f), kept off this thread while the printer channel writes, so that such a write fails with
// EPIPE or EFBIG instead of ending the program.
#pragma once

#include <signal.h>

namespace Report {

// While a WriteSignalsHeld lives, SIGPIPE and SIGXFSZ are blocked for this thread. One that
// the writes raised meanwhile is taken off the thread before the old mask comes back; one
// that was already pending before is left pending. The program's own dispositions of the two
// are never changed.
class WriteSignalsHeld {
 public:
  WriteSignalsHeld();
  ~WriteSignalsHeld();
  WriteSignalsHeld(const WriteSignalsHeld&) = delete;
  WriteSignalsHeld& operator=(const WriteSignalsHeld&) = delete;

 private:
  sigset_t Before;
  sigset_t AlreadyPending;  // of the two, those pending before the writes
};

}  // namespace Report
