#include "attitude/model/ParameterProfile.h"

#include "attitude/config/PolynomialUtils.h"
#include "attitude/config/TimeUtils.h"

#include <cmath>

namespace sims {

ParameterProfile::ParameterProfile()
    : unitDefined(false), fitSize(0), periodic(false), period(0.0), periodOffset(0.0) {}

bool ParameterProfile::addParameterSample(const ParameterSample_s& sample) {
  if (!samples.empty() && !(sample.time > samples.back().time)) {
    return false;
  }
  samples.push_back(sample);
  cache.invalidate();
  return true;
}

void ParameterProfile::resetProfile() {
  samples.clear();
  cache = LocalInterpolation::SegmentCache();
}

void ParameterProfile::setParameterUnit(const std::string& text) {
  unit = text;
  unitDefined = true;
}

void ParameterProfile::resetParameterUnit() {
  unit.clear();
  unitDefined = false;
}

bool ParameterProfile::getParameterUnit(std::string& out) const {
  out = unitDefined ? unit : std::string();
  return unitDefined;
}

void ParameterProfile::setProfilePeriodic(double periodValue, double offset) {
  periodic = true;
  period = periodValue;
  periodOffset = offset;
  cache.coefficientsValid = false;
}

void ParameterProfile::resetProfilePeriodic() {
  periodic = false;
  cache.coefficientsValid = false;
}

void ParameterProfile::fitWindow(int first, int m) {
  double times[LocalInterpolation::kMaxWindow];
  double values[LocalInterpolation::kMaxWindow];
  for (int j = 0; j < m; ++j) {
    times[j] = samples[first + j].time;
    values[j] = samples[first + j].value;
    if (periodic && j > 0 && period > 0.0) {
      // Unwrap: the step to the previous value brought into [-period/2, period/2].
      double step = values[j] - values[j - 1];
      // In one operation: a far value would take endless single periods.
      if (std::isfinite(step) && (step > period / 2.0 || step < -period / 2.0)) {
        step = std::remainder(step, period);
      }
      values[j] = values[j - 1] + step;
    }
  }
  PolynomialUtils::computeCoefficients(m, times, values, m, interpCoef.coefficients, interpCoef.t0, interpCoef.dt,
                                       interpCoef.y0, interpCoef.dy);
  fitSize = m;
  cache.coefficientsValid = true;
}

bool ParameterProfile::getParameterValue(double t, double& value) {
  const int n = static_cast<int>(samples.size());
  if (n == 0 || t < samples.front().time || t > samples.back().time) {
    return false;
  }
  if (n == 1) {
    value = samples.front().value;
    return true;
  }
  const auto timeAt = [this](int i) { return samples[i].time; };
  if (!LocalInterpolation::findSegment(n, timeAt, t, cache)) {
    return false;
  }
  if (!cache.coefficientsValid) {
    const int m = LocalInterpolation::windowSize(n);
    fitWindow(LocalInterpolation::windowStart(n, cache.segment, m), m);
  }
  double result =
      PolynomialUtils::computeValue(t, interpCoef.t0, interpCoef.dt, interpCoef.y0, interpCoef.dy, fitSize,
                                    interpCoef.coefficients);
  if (periodic && period > 0.0 && std::isfinite(result) &&
      (result < periodOffset || result >= periodOffset + period)) {
    // Whole periods in one operation, so that a far value cannot stall here.
    result -= period * std::floor((result - periodOffset) / period);
    if (result >= periodOffset + period) {
      result -= period;
    }
    if (result < periodOffset) {
      result = periodOffset;
    }
  }
  value = result;
  return true;
}

void ParameterProfile::dumpData(std::ostream& out, const std::string& prefix) const {
  const auto timeText = [](double time) {
    std::string text;
    return TimeUtils::formatAbsoluteTime(time, text, TimeUtils::NO_MSECS, TimeUtils::NO_ZULU) ? text
                                                                                               : std::string("<invalid>");
  };
  if (unitDefined) {
    out << prefix << "Parameter unit     = " << unit << "\n";
  }
  out << prefix << "Profile defined    = " << (samples.empty() ? "FALSE" : "TRUE") << "\n";
  if (!samples.empty()) {
    out << prefix << "Profile start time = " << timeText(samples.front().time) << "\n";
    out << prefix << "Profile end time   = " << timeText(samples.back().time) << "\n";
    out << prefix << "Number of samples  = " << samples.size() << "\n";
    for (std::size_t i = 0; i < samples.size(); ++i) {
      out << prefix << "Parameter sample " << (i + 1) << ":\n";
      out << prefix << "   Sample time  = " << timeText(samples[i].time) << "\n";
      out << prefix << "   Sample value = " << samples[i].value << "\n";
    }
  }
  out << prefix << "Parameter periodic = " << (periodic ? "TRUE" : "FALSE") << "\n";
  if (periodic) {
    out << prefix << "Period value       = " << period << "\n";
    out << prefix << "Offset value       = " << periodOffset << "\n";
  }
}

}  // namespace sims
