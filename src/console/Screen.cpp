// (to be written)
#include "console/Screen.h"
