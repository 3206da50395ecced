// (to be written)
#include "console/Console.h"
