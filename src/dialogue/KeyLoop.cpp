// (to be written)
#include "dialogue/KeyLoop.h"
