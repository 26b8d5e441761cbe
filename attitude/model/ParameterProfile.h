#pragma once

#include "attitude/model/LocalInterpolation.h"

#include <ostream>
#include <string>
#include <vector>

namespace sims {

// A scalar sampled in time, with an optional unit and an optional period for
// angles; values between samples come from a local polynomial through up to
// four neighbouring samples.
class ParameterProfile {
public:
  struct ParameterSample_s {
    double time;
    double value;
  };

  ParameterProfile();

  // Accepted only when the profile is empty or the time is after the last one.
  bool addParameterSample(const ParameterSample_s& sample);
  void resetProfile();
  bool getProfileDefined() const { return !samples.empty(); }
  double getStartTime() const { return samples.empty() ? 0.0 : samples.front().time; }
  double getEndTime() const { return samples.empty() ? 0.0 : samples.back().time; }

  void setParameterUnit(const std::string& text);
  void resetParameterUnit();
  bool getParameterUnit(std::string& out) const;

  // Values lie in [offset, offset + period).
  void setProfilePeriodic(double periodValue, double offset);
  // Period and offset are kept; the fit made with unwrapped values is dropped.
  void resetProfilePeriodic();

  // False for an empty profile or a time outside [first, last].
  bool getParameterValue(double t, double& value);
  void dumpData(std::ostream& out, const std::string& prefix) const;

private:
  void fitWindow(int first, int m);

  bool unitDefined;
  std::string unit;
  std::vector<ParameterSample_s> samples;
  LocalInterpolation::SegmentCache cache;
  LocalInterpolation::Fit interpCoef;
  int fitSize;
  bool periodic;
  double period;
  double periodOffset;
};

}  // namespace sims
