#include "fdmath/SolarSystemBodies.h"

const double KILO = 1000.0;
