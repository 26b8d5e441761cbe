#include "attitude/spice/UnitSteps.h"

#include "attitude/config/MathUtils.h"
#include "attitude/spice/CKInterpolation.h"

#include <algorithm>
#include <cmath>

namespace sims {

namespace unitsteps {

namespace {

using Sample = AttitudeProfile::AttitudeSample_s;

// The index of the sample that begins the gap holding t, or -1.
int gapAt(const AttitudeProfile& profile, double t) {
  const int n = profile.getNrOfTableSamples();
  if (profile.getProfileType() != AttitudeProfile::SAMPLES_TABLE || n < 2) return -1;
  const Sample* table = profile.getSamplesTable();
  if (t < table[0].time || t > table[n - 1].time) return -1;
  const Sample* after = std::upper_bound(table, table + n, t, [](double time, const Sample& s) { return time < s.time; });
  return after == table + n ? n - 2 : static_cast<int>(after - table) - 1;
}

}  // namespace

void keepOnTheArc(const AttitudeProfile& profile, double t, AttitudeValue& value) {
  const int gap = gapAt(profile, t);
  if (gap < 0 || !value.getValueDefined()) return;
  const Sample& a = profile.getSamplesTable()[gap];
  const Sample& b = profile.getSamplesTable()[gap + 1];
  const double na = MathUtils::normQuaternion(a.quaternion);
  const double nb = MathUtils::normQuaternion(b.quaternion);
  if (!(na > 0.0) || !(nb > 0.0)) return;
  double ua[4];
  double ub[4];
  for (int k = 0; k < 4; ++k) {
    ua[k] = a.quaternion[k] / na;
    ub[k] = b.quaternion[k] / nb;
  }
  // Rounding leaves a value on the arc within far less than this.
  constexpr double kOnTheArcDeg = 1e-7;
  if (ckinterpolation::angleBeyondArcDeg(value.getQuaternion(), ua, ub) <= kOnTheArcDeg) return;
  double cosine = MathUtils::dotProduct4(ua, ub);
  const double sign = cosine < 0.0 ? -1.0 : 1.0;
  cosine = std::min(1.0, sign * cosine);
  const double angle = std::acos(cosine);
  const double f = (t - a.time) / (b.time - a.time);
  // Weights of the spherical interpolation; the plain blend where the two
  // hardly differ.
  const double wa = angle > 1e-9 ? std::sin((1.0 - f) * angle) / std::sin(angle) : 1.0 - f;
  const double wb = angle > 1e-9 ? std::sin(f * angle) / std::sin(angle) : f;
  double q[4];
  for (int k = 0; k < 4; ++k) q[k] = wa * ua[k] + sign * wb * ub[k];
  MathUtils::normaliseQuaternion(q);
  value = AttitudeValue(t, q, nullptr, nullptr);
}

std::size_t stepsWithin(const AttitudeProfile& profile, double from, double to) {
  if (profile.getProfileType() != AttitudeProfile::SAMPLES_TABLE) return 0;
  const Sample* table = profile.getSamplesTable();
  const Sample* end = table + profile.getNrOfTableSamples();
  const auto byTime = [](const Sample& s, double time) { return s.time < time; };
  return static_cast<std::size_t>(std::lower_bound(table, end, std::nextafter(to, HUGE_VAL), byTime) -
                                  std::lower_bound(table, end, from, byTime));
}

namespace {

// The largest `measure` (degrees) of a sample of the profile from `from` to
// `to`, its quaternion unit and scalar first.
template <class Measure>
double largestOfSteps(const AttitudeProfile& profile, double from, double to, Measure measure) {
  if (profile.getProfileType() != AttitudeProfile::SAMPLES_TABLE) return 0.0;
  const Sample* table = profile.getSamplesTable();
  const Sample* end = table + profile.getNrOfTableSamples();
  const Sample* sample =
      std::lower_bound(table, end, from, [](const Sample& s, double time) { return s.time < time; });
  double largest = 0.0;
  for (; sample != end && sample->time <= to; ++sample) {
    const double* q = sample->quaternion;
    const double norm = MathUtils::normQuaternion(q);
    if (!(norm > 0.0)) continue;
    const double scalarFirst[4] = {q[3] / norm, q[0] / norm, q[1] / norm, q[2] / norm};
    largest = std::max(largest, measure(scalarFirst));
  }
  return largest;
}

}  // namespace

double largestBeyondArcDeg(const AttitudeProfile& profile, double from, double to, const double* a, const double* b) {
  return largestOfSteps(profile, from, to,
                        [&](const double* q) { return ckinterpolation::angleBeyondArcDeg(q, a, b); });
}

double largestBeyondEndDeg(const AttitudeProfile& profile, double from, double to, const double* a, const double* b,
                           bool pastB) {
  return largestOfSteps(profile, from, to,
                        [&](const double* q) { return ckinterpolation::angleBeyondEndDeg(q, a, b, pastB); });
}

}  // namespace unitsteps

}  // namespace sims
