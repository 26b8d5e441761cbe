#include "attitude/model/AttitudeValue.h"

#include "attitude/config/MathUtils.h"

namespace sims {

AttitudeValue::AttitudeValue() : valueDefined(false), attitudeTime(0.0) {
  MathUtils::nullQuat(quaternion);
  MathUtils::nullVect(bodyRate);
  MathUtils::nullVect(bodyAccel);
}

AttitudeValue::AttitudeValue(double t, const double* q, const double* rate, const double* accel) : AttitudeValue() {
  setAttitudeValue(t, q, rate, accel);
}

void AttitudeValue::setAttitudeValue(double t, const double* q, const double* rate, const double* accel) {
  attitudeTime = t;
  MathUtils::copyQuaternion(q, quaternion);
  if (rate != nullptr) {
    MathUtils::copyVect(rate, bodyRate);
  } else {
    MathUtils::nullVect(bodyRate);
  }
  if (accel != nullptr) {
    MathUtils::copyVect(accel, bodyAccel);
  } else {
    MathUtils::nullVect(bodyAccel);
  }
  valueDefined = true;
}

void AttitudeValue::resetBodyRate() { MathUtils::nullVect(bodyRate); }

void AttitudeValue::resetBodyAccel() { MathUtils::nullVect(bodyAccel); }

}  // namespace sims
