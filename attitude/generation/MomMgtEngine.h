#pragma once

#include <vector>

// The angular momentum that three or four reaction wheels accumulate while
// the spacecraft follows an attitude history under the gravity-gradient
// torque of one attracting body. Fed once per step with the time (s), the
// spacecraft position relative to the body (m) and the attitude quaternion,
// scalar first; body rate and acceleration come from finite differences of
// the quaternions, the assembly momentum from Euler's equation. No unit
// conversion: SI in, SI out. Fixed-size arithmetic, nothing allocated per step.
//
// Per-wheel arrays (limits, initial momenta, wheel momenta and torques) are
// indexed by the wheel's configuration index 0 to 3: a wheel left out of the
// selection keeps its own slot (momentum and torque 0) and never shifts the
// wheels after it.
class MomMgtEngine {
public:
  static constexpr double EPSILON = 1e-15;

  // One selected wheel: its spin axis in body axes (unnormalised) and its
  // configuration index.
  struct rwConf_s {
    double axis[3] = {0.0, 0.0, 0.0};
    int configIndex = 0;
  };

  struct stateVect_s {
    bool quaternionValid = false;
    double quaternion[4] = {0.0, 0.0, 0.0, 0.0};  // scalar first
    double assemblyMomentum[3] = {0.0, 0.0, 0.0};
    bool rateValid = false;
    double bodyRate[3] = {0.0, 0.0, 0.0};  // rad/s
    bool accelerationValid = false;
    double angularAcceleration[3] = {0.0, 0.0, 0.0};  // rad/s2
    double gravityGradientTorque[3] = {0.0, 0.0, 0.0};
    double wheelMomentum[4] = {0.0, 0.0, 0.0, 0.0};
    double wheelTorque[4] = {0.0, 0.0, 0.0, 0.0};
  };

  MomMgtEngine();

  // Limits and initial momenta per wheel; a wheel is selected when its enable
  // value is positive and its maximum momentum exceeds its minimum; a wheel
  // has a torque check when its maximum torque exceeds its minimum.
  void initFullConfiguration(const double* minMomentum, const double* maxMomentum, const double* initMomentum,
                             double maxAssemblyMomentum, const double* minTorque, const double* maxTorque,
                             const double* enabled, const double (*axes)[3], const double (*inertia)[3],
                             bool resetOnError);
  void setTargetObjectGravityConstant(double mu) { gravityConstant = mu; }

  // One step: t in s, r the spacecraft position minus the body's (m), q scalar first.
  void update(double t, const double* r, const double* q);
  // Imposed momenta per wheel (flags and values in configuration order); with
  // `assembly` the first three values are the assembly momentum instead.
  void setResetValues(const bool* flags, const double* values, bool assembly);
  void resetAccMomentum();
  void reset();

  bool getConstraintsDefined() const { return constraintsDefined; }
  bool getTorqueConstraintsDefined() const { return torqueConstraintsDefined; }
  bool getResetOnError() const { return resetOnError; }
  int getNumOfRW() const { return static_cast<int>(wheels.size()); }
  // Configuration index of the wheel at position i of the selection.
  int getWheelConfigIndex(int position) const { return wheels[position].configIndex; }
  // True when three wheels are selected whose axes do not span space: their
  // momenta could not be distributed.
  bool hasDependentWheelAxes() const;

  void getBodyRatesValue(double* out) const;
  void getBodyAccValue(double* out) const;
  void getGravityGradientTorque(double* out) const;
  void getAssemblyMomentum(double* out) const;
  void getWheelAccMom(double* out) const;
  void getWheelTorque(double* out) const;
  void getWheelMinMomentum(double* out) const;
  void getWheelMaxMomentum(double* out) const;
  double getMinRwMomentum(int i) const { return minMomentum[i]; }
  double getMaxRwMomentum(int i) const { return maxMomentum[i]; }
  double getMinRwTorque(int i) const { return minTorque[i]; }
  double getMaxRwTorque(int i) const { return maxTorque[i]; }
  double getMaxAssemblyMomentum() const { return maxAssemblyMomentum; }
  bool isRWTorqueEnabled(int i) const { return maxTorque[i] > minTorque[i]; }

  // out = |h|.
  static void calcWheelAssemblyMomentum(const double* h, double& out);

  // Building blocks of a step, as pure functions; a step below EPSILON gives 0.
  static void calcBodyRate(double dt, const double* previous, const double* current, double* out);
  static void calcAngAcc(double dt, const double* current, const double* previous, double* out);
  static void calcGravityGradientTorque(double mu, const double (*inertia)[3], const double* q, const double* r,
                                        double* out);
  static void calcAssemblyMomentum(double dt, const double* torque, const double (*inertia)[3], const double* rate,
                                   const double* acceleration, const double* previous, double* h);
  // out = A(q) v, A the attitude matrix of the scalar-first quaternion q (the
  // transpose of quatToMat(q)).
  static void rotationToBodyFrame(const double* q, const double* v, double* out);
  // m = the rotation matrix of the unit scalar-first quaternion q (frame to
  // inertial; its transpose is the attitude matrix).
  static void quatToMat(const double* q, double (*m)[3]);

private:
  void addReactionWheels(const double* enabled, const double (*axes)[3], const double* maxMom,
                         const double* minMom);
  void setMinMaxRwTorque(const double* minT, const double* maxT);
  void updateAttitude(const double* q);
  // The wheel momenta of assembly momentum h over the selection (0 for every
  // wheel when the selection is neither three nor four wheels), plus the
  // initial momenta of the selected wheels.
  void distributeMomentum(const double* h, double* wheelMomentum) const;
  // h from the wheel momenta of the selection (left as it is for other counts).
  void recomposeAssemblyMomentum(const double* wheelMomentum, double* h) const;
  void restartAccumulation(stateVect_s& state) const;
  void resetStateVector(stateVect_s& state) const;

  stateVect_s previous;
  stateVect_s current;
  bool constraintsDefined;
  bool torqueConstraintsDefined;
  bool resetOnError;
  double gravityConstant;
  double inertia[3][3];
  std::vector<rwConf_s> wheels;
  double minMomentum[4];
  double maxMomentum[4];
  double initMomentum[4];
  double maxAssemblyMomentum;
  double minTorque[4];
  double maxTorque[4];
  double lastUpdateTime;
};
