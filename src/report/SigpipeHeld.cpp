// SigpipeHeld: SIGPIPE blocked for the calling thread, and one raised meanwhile taken off it.
#include "report/SigpipeHeld.h"

#include <pthread.h>

#include <cerrno>
#include <ctime>

namespace Report {
namespace {

sigset_t PipeOnly() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGPIPE);
  return set;
}

bool SigpipePending() {
  sigset_t pending;
  sigemptyset(&pending);
  ::sigpending(&pending);
  return sigismember(&pending, SIGPIPE) == 1;
}

}  // namespace

SigpipeHeld::SigpipeHeld() {
  const sigset_t pipeOnly = PipeOnly();
  ::pthread_sigmask(SIG_BLOCK, &pipeOnly, &Before);
  AlreadyPending = SigpipePending();
}

SigpipeHeld::~SigpipeHeld() {
  const int err = errno;  // the caller may still read the errno of its last write
  if (!AlreadyPending && SigpipePending()) {
    const sigset_t pipeOnly = PipeOnly();
    const timespec noWait{};
    ::sigtimedwait(&pipeOnly, nullptr, &noWait);
  }
  ::pthread_sigmask(SIG_SETMASK, &Before, nullptr);
  errno = err;
}

}  // namespace Report
