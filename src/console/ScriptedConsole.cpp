// (to be written)
#include "console/ScriptedConsole.h"
