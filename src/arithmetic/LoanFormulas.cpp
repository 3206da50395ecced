// (to be written)
#include "arithmetic/LoanFormulas.h"
