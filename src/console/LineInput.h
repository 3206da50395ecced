// Line input on ConsoleInput: one edited line typed into the buffer, and the buffer read
// byte by byte.
#pragma once

#include "console/Console.h"

namespace Console {

// Refills ConsoleInput with one typed line, echoing at the cursor in TextAttribute.
void InputLine(TextConsole& c);
// The next byte of ConsoleInput, refilling the buffer by InputLine when a read has used it
// up; -1 while an error is pending. ConsumeInput steps past it.
int PeekInput(TextConsole& c);
void ConsumeInput(TextConsole& c);

}  // namespace Console
