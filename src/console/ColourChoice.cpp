// The colour choice, asked of the environment and of terminfo. term.h defines many short
// lower-case macros (lines, columns, bell ...), so it is included here alone.
#include "console/ColourChoice.h"

#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace Console {

namespace {

// The ECMA-48 colours the screen uses: 8 foregrounds and 8 backgrounds.
constexpr int kColoursNeeded = 8;

}  // namespace

bool TerminalShowsColour() {
  const char* noColour = std::getenv("NO_COLOR");
  if (noColour != nullptr && *noColour != '\0') return false;
  int found = 0;
  // With a place for the outcome, setupterm reports instead of printing and ending: 1 when
  // the entry was found.
  setupterm(nullptr, STDOUT_FILENO, &found);
  if (found != 1) return true;
  char capability[] = "colors";
  const int colours = tigetnum(capability);
  del_curterm(cur_term);
  return colours >= kColoursNeeded;
}

}  // namespace Console
