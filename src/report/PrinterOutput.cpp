// (to be written)
#include "report/PrinterOutput.h"
