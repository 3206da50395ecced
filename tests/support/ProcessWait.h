// ProcessWait: what a running program waits on, read from /proc. The end-to-end tests use it
// to act at the moment the program sits in a wait on a device (a stalled printer, say), so
// that a key sent then is known to reach that wait rather than an earlier one.
#pragma once

#include <sys/types.h>

#include <string>

namespace TestSupport {

// The kernel function the process sleeps in, from /proc/<pid>/wchan: "" while it runs or
// where /proc does not tell. It names the wait whatever the processor or an emulator
// between (system call numbers differ from one to the other).
std::string WaitChannel(pid_t pid);

// True while the process sleeps in poll() or ppoll() (its wait channel is the kernel's poll
// wait).
bool WaitsInPoll(pid_t pid);

// True while the process sleeps in a write to a terminal whose buffer is full.
bool WaitsForTerminalRoom(pid_t pid);

// PollsOn(pid, "/tmp/x/spool") is true while the process sits in poll() or ppoll() with a
// descriptor open on that path among those it waits on: the wait from WaitsInPoll, the
// system call's arguments from /proc/<pid>/syscall, the descriptors from its memory and /proc/<pid>/fd. False when
// the process runs, waits in another call, or /proc does not tell (another user's process).
bool PollsOn(pid_t pid, const std::string& path);

}  // namespace TestSupport
