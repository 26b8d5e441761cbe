/*
 * Turns a Sun elevation into an angle from the array normal, corrects its cosine for steep
 * incidence and scales the result to power.
 */
#include "YRK/YRKNG/src/Core/SolarArrayPower.h"

#include <algorithm>
#include <cmath>

namespace yrkng {

namespace {

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kQuarterPi = 0.7853981633974483;
constexpr double kTwelfthPi = 0.2617993877991494;

}  // namespace

double computeCorrectionFactor(double a) {
  const double c = std::cos(a);
  // Both branches give 4 at pi/4, so the factor has no jump; at pi/3 the exponent is 5.
  const double exponent = a <= kQuarterPi ? 4.0 : a / kTwelfthPi + 1.0;
  return c * (1.0 - std::pow(1.0 - c, exponent));
}

double computeIncidenceFactor(double elevation) {
  return computeCorrectionFactor(std::fabs(kHalfPi - std::max(0.0, elevation)));
}

void computeAvailableSaPower(double elevation, double efficiency, double area, double flux, double& power,
                             double& factor) {
  // Both outputs are set before the early return.
  power = 0.0;
  factor = 0.0;
  if (efficiency == 0.0) return;
  factor = computeIncidenceFactor(elevation);
  power = area * flux * efficiency * factor;
}

}  // namespace yrkng
