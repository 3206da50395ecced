// TerminalSignals: the terminal's process-wide part, the one that signal handlers reach. It
// holds all the terminal's state that is not the Terminal object's (the saved and raw modes,
// the break flag, the self-pipe, the exit sequence and the descriptor it goes through, the
// other device's restore, the actions it replaced), the handlers, and the writes and restores
// they share with normal code, so that one file shows all that can run inside a handler.
//
// The break key sets the break flag; a resize and a return from a stop are noted on the
// self-pipe; Ctrl-Z gives the terminal back, stops, and takes it again once the process goes
// on; every signal whose default action ends the process (but SIGINT, the break key, and
// SIGKILL and SIGSTOP, which cannot be caught) gives the terminal back without waiting on it
// and then ends the process by that same signal. An uncaught exception and exit() give it
// back too. Nothing is drawn in a handler: the Terminal acts on what was noted.
#pragma once

#include <termios.h>

#include <string_view>

namespace Console {

// A device other than the terminal whose modes the program changed (the printer's line) is
// put back by restore(context) on the ways of ending that skip the destructors: a fatal
// signal, an uncaught exception, exit(). restore must be safe in a signal handler.
// SetExitRestore(nullptr, nullptr) removes it again, before context goes away.
void SetExitRestore(void (*restore)(void* context) noexcept, void* context) noexcept;

// The one restore routine: terminal modes back, cursor shown, attributes reset, wrap on,
// the cursor at the row the exit sequence names. Safe to call more than once; it waits for the
// terminal to take the sequence (the handlers restore without waiting).
void RestoreTerminal() noexcept;

// The calls the Terminal makes; one terminal per process.
namespace Signals {

// What the handlers noted since the last look.
struct Notes {
  bool Resized = false;    // SIGWINCH
  bool Continued = false;  // SIGCONT: back from a stop, Ctrl-Z or one no handler saw
};

// Clears the break flag and opens the self-pipe; the first call of a Terminal.
void Start();

// saved are the modes the terminal had, raw the program's own; exitFd is the terminal opened
// anew with O_NONBLOCK (-1 if it could not be), through which the writes go so that they can
// give up on a terminal that takes no output; Finish closes it. Installs the handlers, the
// terminate handler and the restore at exit. The terminal's modes are not yet changed.
void Install(const termios& saved, const termios& raw, int exitFd);

// RestoreTerminal(), then every replaced action and the terminate handler put back, and the
// self-pipe and exitFd closed.
void Finish();

// Puts raw, the program's modes, in force; from then on a restore has work to do.
void ApplyModes();

// The bytes every restore sends after the modes (at most 64; longer ones are not taken and
// the earlier sequence stays). A handler that comes meanwhile sends the old or the new one
// whole.
void SetExitSequence(std::string_view bytes);

// Writes all of bytes to the terminal, through EINTR and partial writes, waiting for room as
// long as the terminal needs until the break key is pressed; from then on what the terminal
// does not take within 100 ms is dropped, here and in every later write, so that a terminal
// that takes no output cannot keep the run from ending. False when a write failed otherwise.
bool WriteAll(std::string_view bytes);

// Readable when a handler has noted something; TakeNotes() then says what, and never waits.
int WakeFd();
Notes TakeNotes();

// The break flag: set by the break key (SIGINT), or by the Terminal for a break key read as
// a byte or a terminal that is gone. It stays set until the next Start().
void NoteBreak();
bool BreakNoted();

}  // namespace Signals

}  // namespace Console
