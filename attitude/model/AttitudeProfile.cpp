#include "attitude/model/AttitudeProfile.h"

#include "attitude/config/MathUtils.h"
#include "attitude/config/PolynomialUtils.h"
#include "attitude/model/FDSlew.h"
#include "attitude/model/SlewFitter.h"

#include <cmath>
#include <exception>

namespace sims {

namespace {

constexpr double kSecondsPerDay = 86400.0;

// Body rate or acceleration in degrees: -2 vec(d (x) a*) for an attitude a
// and a derivative d of it taken with the same sign, `perUnit` converting
// the derivative's time unit to seconds.
void bodyVector(const double* derivative, const double* attitudeConjugate, double perUnit, double* out) {
  double product[4];
  MathUtils::multiplyQQ(derivative, attitudeConjugate, product);
  for (int i = 0; i < 3; ++i) {
    out[i] = -2.0 * product[i] * perUnit * MathUtils::RAD_TO_DEG;
  }
}

bool allFinite(const double* values, int n) {
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(values[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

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

AttitudeProfile::AttitudeProfile(double start, double end, const AttitudePolyCoef_s& coef) : AttitudeProfile() {
  setAttitudeProfile(start, end, coef);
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
    polyCoef = other.polyCoef;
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
  polyCoef = AttitudePolyCoef_s();
  samplesTable.clear();
  cache = LocalInterpolation::SegmentCache();
}

AttitudeProfile& AttitudeProfile::operator=(const AttitudeValue& given) {
  // A copy first: the value may be this profile's own single value.
  const AttitudeValue value = given;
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

void AttitudeProfile::setAttitudeProfile(double start, double end, const AttitudePolyCoef_s& given) {
  // A copy first: the description may be this profile's own.
  const AttitudePolyCoef_s coef = given;
  clearDescription();
  profileType = SLEW_POLYNOMIAL;
  startTime = start;
  endTime = end;
  polyCoef = coef;
  // Written so that break or interval times that are not numbers are refused too.
  profileDefined = coef.t1 >= 0.0 && coef.t2 >= coef.t1 && start <= end;
}

void AttitudeProfile::setAttitudeProfile(double start, double end, int n, const AttitudeSample_s* samples) {
  // A copy first: the samples may be this profile's own table.
  std::vector<AttitudeSample_s> table;
  if (n > 1 && samples != nullptr) {
    table.assign(samples, samples + n);
  }
  clearDescription();
  profileType = SAMPLES_TABLE;
  startTime = start;
  endTime = end;
  profileDefined = false;
  if (table.empty()) {
    return;
  }
  samplesTable.swap(table);
  bool increasing = true;
  for (int i = 1; i < n; ++i) {
    increasing = increasing && samplesTable[i].time > samplesTable[i - 1].time;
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
    case SLEW_POLYNOMIAL:
      value = interpolatePolyCoef(t, type);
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

  // Body rate and acceleration from the derivatives of the interpolated
  // quaternion, per second.
  double conjugate[4];
  MathUtils::conjugateQ(u, conjugate);
  const auto interpolatedBodyVector = [&](int order, double* out) {
    double derivative[4];
    for (int c = 0; c < 4; ++c) {
      const LocalInterpolation::Fit& fit = interpCoef[c];
      derivative[c] = order == 1
                          ? PolynomialUtils::compute1stDerivative(t, fit.t0, fit.dt, fit.dy, fitSize, fit.coefficients)
                          : PolynomialUtils::compute2ndDerivative(t, fit.t0, fit.dt, fit.dy, fitSize, fit.coefficients);
    }
    bodyVector(derivative, conjugate, 1.0, out);
  };
  double rate[3] = {0.0, 0.0, 0.0};
  double accel[3] = {0.0, 0.0, 0.0};
  if (type >= BODY_RATE) {
    interpolatedBodyVector(1, rate);
  }
  if (type >= BODY_ACCELERATION) {
    interpolatedBodyVector(2, accel);
  }
  return AttitudeValue(t, attitude, rate, accel);
}

AttitudeValue AttitudeProfile::interpolatePolyCoef(double t, ValueType_e type) const {
  // Both slew evaluators work in days from the profile start.
  const double tau = (t - startTime) / kSecondsPerDay;
  const double span = (endTime - startTime) / kSecondsPerDay;
  const double break1 = polyCoef.t1 / kSecondsPerDay;
  const double break2 = polyCoef.t2 / kSecondsPerDay;
  double q[4];
  double qd[4];
  double qdd[4];
  if (polyCoef.slewModel) {
    try {
      polyCoef.slewModel->compute(tau, 0.0, span, break1, break2, q, qd, qdd);
    } catch (const std::exception&) {
      return AttitudeValue();
    }
  } else {
    const double identity[4] = {0.0, 0.0, 0.0, 1.0};
    int status = 0;
    fdslew::pcm_slew_t_coeftoqqd(tau, 0.0, span, polyCoef.segments, polyCoef.qRefA, polyCoef.qRefB, break1, break2,
                                 polyCoef.coef1, polyCoef.coef2, polyCoef.coef3, identity, q, qd, qdd, &status);
    if (status != 0) {
      return AttitudeValue();
    }
  }
  // A slew has a unit quaternion: a zero or broken one (a degenerate slew
  // description) is no attitude.
  const bool usable = allFinite(q, 4) && MathUtils::normQuaternion(q) > 0.0 &&
                      (type < BODY_RATE || allFinite(qd, 4)) && (type < BODY_ACCELERATION || allFinite(qdd, 4));
  if (!usable) {
    return AttitudeValue();
  }
  double attitude[4];
  MathUtils::conjugateQ(q, attitude);
  MathUtils::normaliseQuaternion(attitude);

  // The attitude is q*, so its derivatives are the conjugates of q's, per day.
  double rate[3] = {0.0, 0.0, 0.0};
  double accel[3] = {0.0, 0.0, 0.0};
  double derivative[4];
  if (type >= BODY_RATE) {
    MathUtils::conjugateQ(qd, derivative);
    bodyVector(derivative, q, 1.0 / kSecondsPerDay, rate);
  }
  if (type >= BODY_ACCELERATION) {
    MathUtils::conjugateQ(qdd, derivative);
    bodyVector(derivative, q, 1.0 / (kSecondsPerDay * kSecondsPerDay), accel);
  }
  return AttitudeValue(0.0, attitude, rate, accel);
}

}  // namespace sims
