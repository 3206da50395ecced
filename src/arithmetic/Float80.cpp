// (to be written)
#include "arithmetic/Float80.h"
