#include "fdmath/MathConstants.h"

const double PI = 3.141592653589793;
const double TWOPI = 2.0 * 3.141592653589793;
const double DEG = 3.141592653589793 / 180.0;
const double DAY = 86400.0;
const double NANO = 1e-9;
const double PICO = 1e-12;
