// (to be written)
#include "arithmetic/Float48.h"
