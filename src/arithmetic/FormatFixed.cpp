// (to be written)
#include "arithmetic/FormatFixed.h"
