// (to be written)
#include "report/PrintReport.h"
