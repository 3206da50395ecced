// (to be written)
#include "arithmetic/ConvertNumber.h"
