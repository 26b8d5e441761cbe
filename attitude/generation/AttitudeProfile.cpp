#include "attitude/generation/AttitudeProfile.h"

#include "attitude/config/MathUtils.h"
#include "attitude/config/PolynomialUtils.h"

namespace sims {

AttitudeProfile::AttitudeProfile()
    : profileDefined(false),
      profileType(SINGLE_VALUE),
      startTime(0.0),
      endTime(0.0),
      fitSize(0),
      hasResetValues(false),
      resetAccMomIsAssMomentum(false),
      resetStartTime(0.0),
      resetEndTime(0.0),
      skipChecks(false) {}

AttitudeProfile::AttitudeProfile(const AttitudeValue& value) : AttitudeProfile() { *this = value; }

AttitudeProfile::AttitudeProfile(double start, double end, const AttitudeValue& value) : AttitudeProfile() {
  setAttitudeProfile(start, end, value);
}

AttitudeProfile::AttitudeProfile(double start, double end, int n, const AttitudeSample_s* samples)
    : AttitudeProfile() {
  setAttitudeProfile(start, end, n, samples);
}

AttitudeProfile& AttitudeProfile::operator=(const AttitudeProfile& other) {
  if (this != &other) {
    profileDefined = other.profileDefined;
    profileType = other.profileType;
    startTime = other.startTime;
    endTime = other.endTime;
    singleValue = other.singleValue;
    samplesTable = other.profileType == SAMPLES_TABLE ? other.samplesTable : std::vector<AttitudeSample_s>();
    cache.invalidate();
    hasResetValues = other.hasResetValues;
    resetAccMomIsAssMomentum = other.resetAccMomIsAssMomentum;
    resetValues = other.resetValues;
    resetStartTime = other.resetStartTime;
    resetEndTime = other.resetEndTime;
    skipChecks = other.skipChecks;
  }
  return *this;
}

void AttitudeProfile::clearDescription() {
  singleValue = AttitudeValue();
  samplesTable.clear();
  cache = LocalInterpolation::SegmentCache();
}

AttitudeProfile& AttitudeProfile::operator=(const AttitudeValue& value) {
  clearDescription();
  profileDefined = value.getValueDefined();
  profileType = SINGLE_VALUE;
  startTime = value.getAttitudeTime();
  endTime = value.getAttitudeTime();
  singleValue = value;
  return *this;
}

void AttitudeProfile::setAttitudeProfile(double start, double end, const AttitudeValue& value) {
  *this = value;
  profileType = CONSTANT_VALUE;
  startTime = start;
  endTime = end;
  singleValue.setAttitudeTime(start);
  singleValue.resetBodyRate();
  singleValue.resetBodyAccel();
  if (start > end) {
    profileDefined = false;
  }
}

void AttitudeProfile::setAttitudeProfile(double start, double end, int n, const AttitudeSample_s* samples) {
  clearDescription();
  profileType = SAMPLES_TABLE;
  startTime = start;
  endTime = end;
  profileDefined = false;
  if (n <= 1 || samples == nullptr) {
    return;
  }
  samplesTable.assign(samples, samples + n);
  bool increasing = true;
  for (int i = 1; i < n; ++i) {
    increasing = increasing && samples[i].time > samples[i - 1].time;
  }
  profileDefined = increasing && start <= end;
}

void AttitudeProfile::setResetWheelMomentumValues(const WMMReset_s* reset, bool accMomIsAssMomentum, double start,
                                                  double end) {
  const bool hadRequest = hasResetValues;
  resetAccMomIsAssMomentum = accMomIsAssMomentum;
  resetStartTime = start;
  resetEndTime = end;
  bool anySet = false;
  for (int i = 0; i < 4; ++i) {
    const bool set = reset != nullptr && reset->wheels[i].set;
    resetValues.wheels[i].set = set;
    resetValues.wheels[i].value = set ? reset->wheels[i].value : 0.0;
    anySet = anySet || set;
  }
  if (anySet) {
    hasResetValues = true;
  } else if (!hadRequest) {
    resetWMValues();
  }
}

void AttitudeProfile::getResetWheelMomentumValues(WMMReset_s* out) const { *out = resetValues; }

bool AttitudeProfile::hasResetWheelMomentumValues(double t) const {
  return hasResetValues && resetStartTime <= t && t <= resetEndTime;
}

void AttitudeProfile::resetWMValues() {
  hasResetValues = false;
  resetAccMomIsAssMomentum = false;
  resetStartTime = 0.0;
  resetEndTime = 0.0;
}

AttitudeValue AttitudeProfile::getAttitudeValue(double t, ValueType_e type) {
  if (!profileDefined || t < startTime || t > endTime) {
    return AttitudeValue();
  }
  AttitudeValue value;
  switch (profileType) {
    case SINGLE_VALUE:
    case CONSTANT_VALUE:
      value = singleValue;
      break;
    case SAMPLES_TABLE:
      value = interpolateSamplesTable(t, type);
      break;
    default:
      return AttitudeValue();
  }
  value.setAttitudeTime(t);
  return value;
}

void AttitudeProfile::fitWindow(int first, int m) {
  double times[LocalInterpolation::kMaxWindow];
  double components[4][LocalInterpolation::kMaxWindow];
  const double* reference = samplesTable[first].quaternion;
  for (int j = 0; j < m; ++j) {
    const AttitudeSample_s& sample = samplesTable[first + j];
    times[j] = sample.time;
    // Samples on the other hemisphere are the same attitude: bring them next
    // to the first one so that the fit does not pass through zero.
    const double sign = MathUtils::dotProduct4(sample.quaternion, reference) < 0.0 ? -1.0 : 1.0;
    for (int c = 0; c < 4; ++c) {
      components[c][j] = sign * sample.quaternion[c];
    }
  }
  for (int c = 0; c < 4; ++c) {
    LocalInterpolation::Fit& fit = interpCoef[c];
    PolynomialUtils::computeCoefficients(m, times, components[c], m, fit.coefficients, fit.t0, fit.dt, fit.y0,
                                         fit.dy);
  }
  fitSize = m;
  cache.coefficientsValid = true;
}

AttitudeValue AttitudeProfile::interpolateSamplesTable(double t, ValueType_e type) {
  const int n = static_cast<int>(samplesTable.size());
  const auto timeAt = [this](int i) { return samplesTable[i].time; };
  if (!LocalInterpolation::findSegment(n, timeAt, t, cache)) {
    return AttitudeValue();
  }
  if (!cache.coefficientsValid) {
    const int m = LocalInterpolation::windowSize(n);
    fitWindow(LocalInterpolation::windowStart(n, cache.segment, m), m);
  }
  double u[4];
  for (int c = 0; c < 4; ++c) {
    const LocalInterpolation::Fit& fit = interpCoef[c];
    u[c] = PolynomialUtils::computeValue(t, fit.t0, fit.dt, fit.y0, fit.dy, fitSize, fit.coefficients);
  }
  const double norm = MathUtils::normQuaternion(u);
  if (norm == 0.0) {
    MathUtils::identityQuat(u);
  } else {
    for (double& component : u) {
      component /= norm;
    }
  }
  double attitude[4];
  MathUtils::copyQuaternion(u, attitude);
  MathUtils::normaliseQuaternion(attitude);

  // Body rate and acceleration: -2 vec(d ⊗ u*), d the derivative of the
  // interpolated quaternion, in degrees.
  double conjugate[4];
  MathUtils::conjugateQ(u, conjugate);
  const auto bodyVector = [&](int order, double* out) {
    double derivative[4];
    for (int c = 0; c < 4; ++c) {
      const LocalInterpolation::Fit& fit = interpCoef[c];
      derivative[c] = order == 1
                          ? PolynomialUtils::compute1stDerivative(t, fit.t0, fit.dt, fit.dy, fitSize, fit.coefficients)
                          : PolynomialUtils::compute2ndDerivative(t, fit.t0, fit.dt, fit.dy, fitSize, fit.coefficients);
    }
    double product[4];
    MathUtils::multiplyQQ(derivative, conjugate, product);
    for (int i = 0; i < 3; ++i) {
      out[i] = -2.0 * product[i] * MathUtils::RAD_TO_DEG;
    }
  };
  double rate[3] = {0.0, 0.0, 0.0};
  double accel[3] = {0.0, 0.0, 0.0};
  if (type >= BODY_RATE) {
    bodyVector(1, rate);
  }
  if (type >= BODY_ACCELERATION) {
    bodyVector(2, accel);
  }
  return AttitudeValue(t, attitude, rate, accel);
}

}  // namespace sims
