// WriteSignalsHeld: SIGPIPE and SIGXFSZ blocked for the calling thread, and those raised
// meanwhile taken off it.
#include "report/WriteSignalsHeld.h"

#include <pthread.h>

#include <cerrno>
#include <ctime>

namespace Report {
namespace {

constexpr int kHeld[] = {SIGPIPE, SIGXFSZ};

sigset_t HeldSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int sig : kHeld) sigaddset(&set, sig);
  return set;
}

sigset_t Pending() {
  sigset_t pending;
  sigemptyset(&pending);
  ::sigpending(&pending);
  return pending;
}

}  // namespace

WriteSignalsHeld::WriteSignalsHeld() {
  const sigset_t held = HeldSet();
  ::pthread_sigmask(SIG_BLOCK, &held, &Before);
  AlreadyPending = Pending();
}

WriteSignalsHeld::~WriteSignalsHeld() {
  const int err = errno;  // the caller may still read the errno of its last write
  const sigset_t now = Pending();
  for (const int sig : kHeld) {
    if (sigismember(&AlreadyPending, sig) != 1 && sigismember(&now, sig) == 1) {
      sigset_t only;
      sigemptyset(&only);
      sigaddset(&only, sig);
      const timespec noWait{};
      ::sigtimedwait(&only, nullptr, &noWait);
    }
  }
  ::pthread_sigmask(SIG_SETMASK, &Before, nullptr);
  errno = err;
}

}  // namespace Report
