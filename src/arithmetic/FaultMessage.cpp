// (to be written)
#include "arithmetic/FaultMessage.h"
