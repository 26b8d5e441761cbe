#include "attitude/model/RotationJumps.h"

#include "attitude/config/MathUtils.h"

#include <algorithm>
#include <cmath>

namespace sims {

double rotationAngleDeg(const double* a, const double* b) {
  const double na = std::sqrt(MathUtils::dotProduct4(a, a));
  const double nb = std::sqrt(MathUtils::dotProduct4(b, b));
  if (!(na > 0.0) || !(nb > 0.0)) return 0.0;
  const double cosine = std::min(1.0, std::fabs(MathUtils::dotProduct4(a, b)) / (na * nb));
  return 2.0 * std::acos(cosine) * MathUtils::RAD_TO_DEG;
}

bool isStepJump(double previousDeg, double stepDeg, double nextDeg) {
  // A step alone, with no step beside it, tells nothing of how the rotation
  // turns otherwise.
  if (previousDeg < 0.0 && nextDeg < 0.0) return false;
  return stepDeg > kJumpAngleDeg && stepDeg > kJumpContrast * std::max(previousDeg, nextDeg);
}

bool isUnitStepJump(double previousDeg, double stepDeg, double nextDeg, double spacecraftStepDeg) {
  return isStepJump(previousDeg, stepDeg, nextDeg) && !(stepDeg <= kJumpContrast * spacecraftStepDeg);
}

bool isRotationJump(const double* before, const double* after, const double* middle) {
  const double step = rotationAngleDeg(before, after);
  if (!(step > kJumpAngleDeg)) return false;
  const double nearer = std::min(rotationAngleDeg(middle, before), rotationAngleDeg(middle, after));
  return nearer < 0.25 * step;
}

bool isRateChange(const double* beforeDegPerSec, const double* afterDegPerSec) {
  double change[3];
  for (int k = 0; k < 3; ++k) change[k] = afterDegPerSec[k] - beforeDegPerSec[k];
  const double changed = std::sqrt(MathUtils::dotProduct(change, change));
  const double larger = std::max(std::sqrt(MathUtils::dotProduct(beforeDegPerSec, beforeDegPerSec)),
                                 std::sqrt(MathUtils::dotProduct(afterDegPerSec, afterDegPerSec)));
  return changed > kRateChangeDegPerSec && changed > (1.0 - 1.0 / kRateContrast) * larger;
}

bool isRestChange(double beforeDeg, double afterDeg) { return (beforeDeg <= kRestDeg) != (afterDeg <= kRestDeg); }

}  // namespace sims
