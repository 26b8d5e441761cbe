#pragma once

#include "attitude/config/MathUtils.h"
#include "attitude/model/AttitudeProfileList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace qent_test {

// A body that spins about a tilted body axis while that axis turns about the
// inertial Z axis: its rate seen in the body differs from its rate seen in the
// inertial frame, unlike a spin about a fixed axis.
struct ConingMotion {
  double t0;
  double spin;        // deg/s about the body axis
  double precession;  // deg/s about inertial Z
  double axis[3];     // unit body axis

  // Active rotation by `angle` (rad) about the unit axis `u` (Rodrigues).
  static void rotation(const double* u, double angle, double out[3][3]) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double k[3][3] = {{0, -u[2], u[1]}, {u[2], 0, -u[0]}, {-u[1], u[0], 0}};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) out[i][j] = (i == j ? c : 0.0) + s * k[i][j] + (1 - c) * u[i] * u[j];
    }
  }

  // Body to inertial: Rz(precession t) Ra(spin t).
  void matrixAt(double t, double m[3][3]) const {
    const double z[3] = {0, 0, 1};
    double outer[3][3], inner[3][3];
    rotation(z, precession * sims::MathUtils::DEG_TO_RAD * (t - t0), outer);
    rotation(axis, spin * sims::MathUtils::DEG_TO_RAD * (t - t0), inner);
    sims::MathUtils::multiplyMM(outer, inner, m);
  }

  // The inertial angular velocity (rad/s): precession about Z plus the spin
  // about the axis as turned by the precession.
  void inertialRate(double t, double w[3]) const {
    const double z[3] = {0, 0, 1};
    double outer[3][3];
    rotation(z, precession * sims::MathUtils::DEG_TO_RAD * (t - t0), outer);
    sims::MathUtils::multiplyMV(outer, axis, w);
    for (int i = 0; i < 3; ++i) w[i] *= spin * sims::MathUtils::DEG_TO_RAD;
    w[2] += precession * sims::MathUtils::DEG_TO_RAD;
  }

  // The module's quaternion of the attitude (its matrix maps body to inertial).
  void quaternionAt(double t, double q[4]) const {
    double m[3][3];
    matrixAt(t, m);
    sims::MathUtils::matrixToQ(m, q);
  }

  // One samples-table profile per `length` seconds, sampled every 5 s, each
  // quaternion on the hemisphere of the one before.
  sims::AttitudeProfileList profiles(double start, int count, double length) const {
    sims::AttitudeProfileList list;
    double previous[4] = {0, 0, 0, 1};
    for (int p = 0; p < count; ++p) {
      const double s = start + p * length;
      std::vector<sims::AttitudeProfile::AttitudeSample_s> samples;
      for (double t = s; t <= s + length + 1e-9; t += 5.0) {
        sims::AttitudeProfile::AttitudeSample_s sample;
        sample.time = t;
        quaternionAt(t, sample.quaternion);
        if (sims::MathUtils::dotProduct4(sample.quaternion, previous) < 0.0) {
          for (double& c : sample.quaternion) c = -c;
        }
        sims::MathUtils::copyVect4(sample.quaternion, previous);
        samples.push_back(sample);
      }
      EXPECT_TRUE(list.append(sims::AttitudeProfile(s, s + length, static_cast<int>(samples.size()), samples.data())));
    }
    return list;
  }
};

}  // namespace qent_test
