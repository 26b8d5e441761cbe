#include "fdmath/calculus.h"

#include <cmath>

#include "fdmath/MathConstants.h"

namespace math {

namespace {
// NaN counts as the upper bound.
double clampUnit(double x) {
  double y = (x < 1.0) ? x : 1.0;
  return (y > -1.0) ? y : -1.0;
}
}  // namespace

double asin(double x) { return std::asin(clampUnit(x)); }

double acos(double x) { return std::acos(clampUnit(x)); }

double sqrt(double x) { return std::sqrt((x > 0.0) ? x : 0.0); }

std::uint64_t factorial(std::size_t n) {
  std::uint64_t result = 1;
  for (std::size_t k = 2; k <= n; ++k) {
    result *= k;
  }
  return result;
}

double wrapAngle(double x, bool positive) {
  const double turn = 2.0 * PI;
  double r = std::fmod(x, turn);
  if (positive) {
    if (r < 0.0) {
      r += turn;
    }
  } else if (r > PI) {
    r -= turn;
  } else if (r < -PI) {
    r += turn;
  }
  return r;
}

}  // namespace math
