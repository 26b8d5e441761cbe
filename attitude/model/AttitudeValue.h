#pragma once

namespace sims {

// The attitude at one instant: time (s past J2000), quaternion (x, y, z,
// scalar last, stored as given), body rate (deg/s) and body acceleration
// (deg/s^2). An undefined value has time 0 and all-zero arrays.
class AttitudeValue {
public:
  AttitudeValue();
  AttitudeValue(double t, const double* q, const double* rate, const double* accel);

  // Copies the quaternion (four doubles); a null rate or acceleration is zero.
  void setAttitudeValue(double t, const double* q, const double* rate, const double* accel);

  bool getValueDefined() const { return valueDefined; }
  double getAttitudeTime() const { return attitudeTime; }
  const double* getQuaternion() const { return quaternion; }
  const double* getBodyRate() const { return bodyRate; }
  const double* getBodyAccel() const { return bodyAccel; }

  // Replaces the time only.
  void setAttitudeTime(double t) { attitudeTime = t; }
  void resetBodyRate();
  void resetBodyAccel();

private:
  bool valueDefined;
  double attitudeTime;
  double quaternion[4];
  double bodyRate[3];
  double bodyAccel[3];
};

}  // namespace sims
