#include "fdmath/TimeUnits.h"

const double S = 1.0 / 86400.0;
const double MS = 1.0 / 86400000.0;
