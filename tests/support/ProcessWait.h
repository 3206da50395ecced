// ProcessWait: what a running program waits on, read from /proc. The end-to-end tests use it
// to act at the moment the program sits in a wait on a device (a stalled printer, say), so
// that a key sent then is known to reach that wait rather than an earlier one.
//
// A blocked process shows in /proc/<pid>/syscall the number and arguments of the system call
// it waits in. The numbers differ between processors, and under an emulator they are the
// host's, so they are not written down here: once per test program, children are made to
// block in poll(), ppoll() and write() from the same C library the program uses, and the
// numbers are read off them. Where /proc does not show even those children's calls, each
// function below throws std::runtime_error saying so: a test that needs the waits then fails
// with the reason instead of waiting for a condition it can never see.
#pragma once

#include <sys/types.h>

#include <string>

namespace TestSupport {

// True while the process sleeps in poll() or ppoll().
bool WaitsInPoll(pid_t pid);

// True while the process waits to write to the terminal of its standard output: blocked in
// a write to it, or in poll() or ppoll() for room on it.
bool WaitsForTerminalRoom(pid_t pid);

// PollsOn(pid, "/tmp/x/spool") is true while the process sits in poll() or ppoll() with a
// descriptor open on that path among those it waits on: the call's arguments from
// /proc/<pid>/syscall, the pollfd array from its memory, the descriptors from /proc/<pid>/fd.
// False when the process runs, waits in another call, or does not wait on that path.
bool PollsOn(pid_t pid, const std::string& path);

}  // namespace TestSupport
