// (to be written)
#include "console/Terminal.h"
