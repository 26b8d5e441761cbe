#pragma once

#include "attitude/config/EnvironmentIF.h"
#include "tests/attitude/spice/EnvironmentSetups.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace qent_test {

// An analytic environment for the pointing tests: a spacecraft on a circular
// orbit about the target planet (Mars), the Sun and the Earth far away and
// moving slowly, the planet spinning about a tilted pole. Positions are
// relative to the planet's centre plus an optional shift (a constant offset
// moving at a constant velocity), which no pointing geometry should notice.
// Objects: SUN, EARTH, MARS, QENTSAT. Frames: "EME2000" (the inertial frame),
// "IAU_MARS" (body-fixed, dynamic) and "SC" (the spacecraft frame); a
// constant inertial frame "TILTED" turned 30 degrees about +X.
class OrbitEnvironment : public sims::EnvironmentIF {
public:
  enum Objects { SUN = 0, EARTH = 1, MARS = 2, QENTSAT = 3 };
  enum Frames { EME2000 = 0, MARS_FIXED = 1, SC = 2, TILTED = 3 };

  static constexpr double kPi = 3.14159265358979323846;
  static constexpr double kDeg = kPi / 180.0;
  static constexpr double kMarsGm = 4.282837e13;
  static constexpr double kOrbitRadius = 4.0e6;
  static constexpr double kInclination = 63.0;  // degrees, orbit plane about +X
  static constexpr double kSunDistance = 2.28e11;
  static constexpr double kEarthSunDistance = 1.496e11;
  static constexpr double kPoleTilt = 25.0;  // degrees, pole turned about +X
  static constexpr double kSpinRate = 350.89198226 / 86400.0;  // degrees per second
  static constexpr double kMarsRadius = 3396190.0;

  double shift[3] = {0.0, 0.0, 0.0};
  double shiftVelocity[3] = {0.0, 0.0, 0.0};
  // When set, the times and objects of the position queries, in order.
  std::vector<std::pair<double, int>>* positionQueries = nullptr;

  static sims::EnvironmentIF::EnvironmentSetup_s setup() {
    sims::EnvironmentIF::EnvironmentSetup_s s;
    s.objects = {makeObject("SUN", true, 1.32712440041e20, ""), makeObject("EARTH", true, 3.986004e14, "SUN"),
                 makeObject("MARS", true, kMarsGm, "SUN"), makeObject("QENTSAT", false, 0.0, "MARS")};
    s.frames = {makeFrame("EME2000", EnvironmentIF::INERTIAL, false), makeFrame("IAU_MARS", EnvironmentIF::INERTIAL, true),
                makeFrame("SC", EnvironmentIF::SPACECRAFT, false), makeFrame("TILTED", EnvironmentIF::INERTIAL, false)};
    s.sunObjectId = SUN;
    s.earthObjectId = EARTH;
    s.targetObjectId = MARS;
    s.spacecraftObjectId = QENTSAT;
    s.targetFrameId = MARS_FIXED;
    s.spacecraftFrameId = SC;
    return s;
  }

  static double meanMotion() { return std::sqrt(kMarsGm / (kOrbitRadius * kOrbitRadius * kOrbitRadius)); }

  // Position and velocity of an object relative to the planet, without the shift.
  static void state(double t, int id, double* position, double* velocity) {
    double angle = 0.0;
    double rate = 0.0;
    double radius = 0.0;
    double tilt = 0.0;
    double centre[3] = {0.0, 0.0, 0.0};
    double centreVelocity[3] = {0.0, 0.0, 0.0};
    switch (id) {
      case QENTSAT:
        radius = kOrbitRadius;
        rate = meanMotion();
        angle = 0.3 + rate * t;
        tilt = kInclination;
        break;
      case SUN:
        radius = kSunDistance;
        rate = 2.0 * kPi / (686.98 * 86400.0);
        angle = 1.1 + rate * t;
        tilt = 24.7;
        break;
      case EARTH:
        state(t, SUN, centre, centreVelocity);
        radius = kEarthSunDistance;
        rate = 2.0 * kPi / (365.25 * 86400.0);
        angle = 4.0 + rate * t;
        tilt = 23.44;
        break;
      default:
        break;
    }
    const double c = std::cos(angle), s = std::sin(angle);
    const double ci = std::cos(tilt * kDeg), si = std::sin(tilt * kDeg);
    const double p[3] = {radius * c, radius * s * ci, radius * s * si};
    const double v[3] = {-radius * rate * s, radius * rate * c * ci, radius * rate * c * si};
    for (int k = 0; k < 3; ++k) {
      position[k] = centre[k] + p[k];
      velocity[k] = centreVelocity[k] + v[k];
    }
  }

  // The planet's pole and its spin, degrees per second.
  static void spin(double* rate) {
    rate[0] = 0.0;
    rate[1] = -std::sin(kPoleTilt * kDeg) * kSpinRate;
    rate[2] = std::cos(kPoleTilt * kDeg) * kSpinRate;
  }

  // Body-fixed to inertial: the pole turn about +X after the spin about +Z.
  static void marsFixed(double t, double m[3][3]) {
    const double w = (40.0 + kSpinRate * t) * kDeg;
    const double cw = std::cos(w), sw = std::sin(w);
    const double ct = std::cos(kPoleTilt * kDeg), st = std::sin(kPoleTilt * kDeg);
    const double spinZ[3][3] = {{cw, -sw, 0.0}, {sw, cw, 0.0}, {0.0, 0.0, 1.0}};
    const double poleX[3][3] = {{1.0, 0.0, 0.0}, {0.0, ct, -st}, {0.0, st, ct}};
    product(poleX, spinZ, m);
  }

  // The spacecraft's own attitude (spacecraft to inertial), for SPICE pointing:
  // a slow turn about a fixed oblique axis.
  static void spacecraftAttitude(double t, double m[3][3]) { axisRotation(0.01 * t + 5.0, m); }

  bool initialise(double start, double end) override {
    rangeStart = start;
    rangeEnd = end;
    return true;
  }
  void getTimeRange(double& start, double& end) const override {
    start = rangeStart;
    end = rangeEnd;
  }
  bool getObjectAverageRadius(int id, double& radius) override {
    const double radii[] = {6.96e8, 6.371e6, kMarsRadius};
    if (id < SUN || id > MARS) {
      return false;
    }
    radius = radii[id];
    return true;
  }
  bool getObjectRotationRate(double, int id, double* rate) override {
    if (id == MARS) {
      spin(rate);
    } else {
      rate[0] = rate[1] = rate[2] = 0.0;
    }
    return true;
  }
  bool getObjectPosition(double time, int id, double* position) override {
    if (positionQueries != nullptr) positionQueries->emplace_back(time, id);
    double velocity[3];
    state(time, id, position, velocity);
    for (int k = 0; k < 3; ++k) {
      position[k] += shift[k] + shiftVelocity[k] * time;
    }
    return true;
  }
  bool getObjectVelocity(double time, int id, double* velocity) override {
    double position[3];
    state(time, id, position, velocity);
    for (int k = 0; k < 3; ++k) {
      velocity[k] += shiftVelocity[k];
    }
    return true;
  }
  void enableTimeChecks(bool) override {}
  bool getFrameAttitude(double time, int id, double matrix[3][3]) override {
    const double identity[3][3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
    const double c = std::cos(30.0 * kDeg), s = std::sin(30.0 * kDeg);
    const double tilted[3][3] = {{1.0, 0.0, 0.0}, {0.0, c, -s}, {0.0, s, c}};
    if (id == MARS_FIXED) {
      marsFixed(time, matrix);
    } else {
      copy(id == TILTED ? tilted : identity, matrix);
    }
    return true;
  }
  bool getScFrameAttitude(double time, double matrix[3][3]) override {
    spacecraftAttitude(time, matrix);
    return true;
  }

private:
  static void product(const double a[3][3], const double b[3][3], double out[3][3]) {
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        out[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
      }
    }
  }
  static void copy(const double a[3][3], double out[3][3]) {
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        out[i][j] = a[i][j];
      }
    }
  }
  static void axisRotation(double degrees, double m[3][3]) {
    const double n = std::sqrt(14.0);
    const double u[3] = {1.0 / n, 2.0 / n, 3.0 / n};
    const double c = std::cos(degrees * kDeg), s = std::sin(degrees * kDeg), g = 1.0 - c;
    const double r[3][3] = {{g * u[0] * u[0] + c, g * u[0] * u[1] - s * u[2], g * u[0] * u[2] + s * u[1]},
                            {g * u[0] * u[1] + s * u[2], g * u[1] * u[1] + c, g * u[1] * u[2] - s * u[0]},
                            {g * u[0] * u[2] - s * u[1], g * u[1] * u[2] + s * u[0], g * u[2] * u[2] + c}};
    copy(r, m);
  }

  double rangeStart = 0.0;
  double rangeEnd = 0.0;
};

}  // namespace qent_test
