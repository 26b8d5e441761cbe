#pragma once

#include "attitude/model/AttitudeValue.h"
#include "attitude/model/LocalInterpolation.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace fdyn {
class FDSlew;
}

namespace sims {

// A wheel-momentum reset request: per wheel a set flag and the momentum.
struct WMMReset_s {
  struct Entry {
    bool set = false;
    double value = 0.0;
  };
  Entry wheels[4];
};

// The attitude over one interval: a single value at an instant (kind 0), a
// constant attitude over [start, end] (kind 1), a fitted slew (kind 2) or a
// table of timed quaternions interpolated locally (kind 3). A profile may carry a
// wheel-momentum reset request and a flag exempting it from checks.
class AttitudeProfile {
public:
  enum ProfileKind_e { SINGLE_VALUE = 0, CONSTANT_VALUE = 1, SLEW_POLYNOMIAL = 2, SAMPLES_TABLE = 3 };
  // How much an evaluation fills; the rest reads zero.
  enum ValueType_e { QUATERNION = 0, BODY_RATE = 1, BODY_ACCELERATION = 2 };

  struct AttitudeSample_s {
    double time;
    double quaternion[4];
  };

  // A fitted slew: the slew fitter's coefficients and reference quaternions,
  // or a slew model shared by every copy of the profile (the last holder
  // deletes it) when the slew fitter did not make the slew.
  struct AttitudePolyCoef_s {
    // The fitter's number of segments: 1, or 3 for accelerate, coast, decelerate.
    int32_t segments = 0;
    // Segment breaks, seconds from the profile start; 0 <= t1 <= t2.
    double t1 = 0.0;
    double t2 = 0.0;
    double coef1[8] = {};
    double coef2[8] = {};
    double coef3[8] = {};
    double qRefA[4] = {};
    double qRefB[4] = {};
    std::shared_ptr<fdyn::FDSlew> slewModel;
  };

  AttitudeProfile();
  explicit AttitudeProfile(const AttitudeValue& value);
  AttitudeProfile(double start, double end, const AttitudeValue& value);
  AttitudeProfile(double start, double end, const AttitudePolyCoef_s& coef);
  AttitudeProfile(double start, double end, int n, const AttitudeSample_s* samples);
  AttitudeProfile(const AttitudeProfile& other) = default;
  AttitudeProfile& operator=(const AttitudeProfile& other);
  // Keeps the reset request and the skip-checks flag.
  AttitudeProfile& operator=(const AttitudeValue& value);

  void setAttitudeProfile(double start, double end, const AttitudeValue& value);
  // Defined when 0 <= t1 <= t2 and start <= end; shares the slew model.
  void setAttitudeProfile(double start, double end, const AttitudePolyCoef_s& coef);
  // Defined when n > 1, samples are given, their times strictly increase and
  // start <= end; sample times are not checked against [start, end].
  void setAttitudeProfile(double start, double end, int n, const AttitudeSample_s* samples);

  bool getProfileDefined() const { return profileDefined; }
  int getProfileType() const { return profileType; }
  double getStartTime() const { return startTime; }
  double getEndTime() const { return endTime; }
  const AttitudeValue& getSingleValue() const { return singleValue; }
  const AttitudePolyCoef_s& getPolyCoef() const { return polyCoef; }
  int getNrOfTableSamples() const { return static_cast<int>(samplesTable.size()); }
  const AttitudeSample_s* getSamplesTable() const { return samplesTable.empty() ? nullptr : samplesTable.data(); }
  bool getSkipChecksFlag() const { return skipChecks; }
  void setSkipChecksFlag(bool flag) { skipChecks = flag; }

  void setResetWheelMomentumValues(const WMMReset_s* reset, bool accMomIsAssMomentum, double start, double end);
  void getResetWheelMomentumValues(WMMReset_s* out) const;
  bool hasResetWheelMomentumValues(double t) const;
  bool getResetRwAccMomIsAssMomentum() const { return resetAccMomIsAssMomentum; }
  void resetWMValues();

  // The attitude at t, or an undefined value outside [start, end].
  AttitudeValue getAttitudeValue(double t, ValueType_e type);

private:
  void clearDescription();
  AttitudeValue interpolatePolyCoef(double t, ValueType_e type) const;
  AttitudeValue interpolateSamplesTable(double t, ValueType_e type);
  void fitWindow(int first, int m);

  bool profileDefined;
  int profileType;
  double startTime;
  double endTime;
  AttitudeValue singleValue;
  AttitudePolyCoef_s polyCoef;
  std::vector<AttitudeSample_s> samplesTable;
  LocalInterpolation::SegmentCache cache;
  LocalInterpolation::Fit interpCoef[4];
  int fitSize;
  bool hasResetValues;
  bool resetAccMomIsAssMomentum;
  WMMReset_s resetValues;
  double resetStartTime;
  double resetEndTime;
  bool skipChecks;
};

}  // namespace sims
