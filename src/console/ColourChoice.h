// Whether the terminal is painted in colour: the user's wish (NO_COLOR) and what the
// terminal's terminfo entry says it can show.
#pragma once

namespace Console {

// False when NO_COLOR is set to anything but the empty string, or when the terminfo entry of
// TERM gives fewer than 8 colours (vt100 and xterm-mono give none); true otherwise, also for
// a TERM that terminfo does not know.
bool TerminalShowsColour();

}  // namespace Console
