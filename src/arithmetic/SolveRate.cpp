// (to be written)
#include "arithmetic/SolveRate.h"
