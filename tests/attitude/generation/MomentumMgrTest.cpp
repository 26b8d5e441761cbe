#include "attitude/generation/MomentumMgr.h"

#include "attitude/generation/MomMgtEngine.h"
#include "attitude/generation/WmmCsvWriter.h"
#include "tests/attitude/generation/AttitudeModule.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

using namespace sims::ConfigDefinitions;
using qent_test::OrbitEnvironment;

// The gravity-gradient torque of Mars on the spacecraft of the orbit
// environment, computed here: r in spacecraft axes (q r q*), 3 mu / r^3 u x I u.
std::array<double, 3> expectedTorque(qent_test::AttitudeModule& module, double t, const double* q,
                                     const double (&inertia)[3][3]) {
  double craft[3];
  double mars[3];
  module.pointing.orbit.getObjectPosition(t, OrbitEnvironment::QENTSAT, craft);
  module.pointing.orbit.getObjectPosition(t, OrbitEnvironment::MARS, mars);
  const double r[3] = {craft[0] - mars[0], craft[1] - mars[1], craft[2] - mars[2]};
  // Active rotation by q (x, y, z, w): v + 2 w (u x v) + 2 u x (u x v).
  const double u[3] = {q[0], q[1], q[2]};
  const double w = q[3];
  auto cross = [](const double* a, const double* b, double* out) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
  };
  double uv[3];
  double uuv[3];
  cross(u, r, uv);
  cross(u, uv, uuv);
  double rb[3];
  for (int i = 0; i < 3; ++i) rb[i] = r[i] + 2.0 * w * uv[i] + 2.0 * uuv[i];
  const double d = std::sqrt(rb[0] * rb[0] + rb[1] * rb[1] + rb[2] * rb[2]);
  const double unit[3] = {rb[0] / d, rb[1] / d, rb[2] / d};
  double iu[3];
  for (int i = 0; i < 3; ++i) iu[i] = inertia[i][0] * unit[0] + inertia[i][1] * unit[1] + inertia[i][2] * unit[2];
  double torque[3];
  cross(unit, iu, torque);
  const double factor = 3.0 * OrbitEnvironment::kMarsGm / (d * d * d);
  return {factor * torque[0], factor * torque[1], factor * torque[2]};
}

TEST(MomentumMgr, EnginePerBodyGivesTheGravityGradientTorqueFromTheFirstStep) {
  qent_test::AttitudeModule module;
  const double inertia[3][3] = {{1500, 40, -20}, {40, 900, 15}, {-20, 15, 600}};
  module.setMat33(PID_SC_INERTIA, {{1500, 40, -20}, {40, 900, 15}, {-20, 15, 600}});
  sims::MomentumMgr manager(module.pointing.registry());
  manager.add("MARS");
  EXPECT_TRUE(manager.isMomMgtEngineRegistered("MARS"));
  EXPECT_FALSE(manager.isMomMgtEngineRegistered("mars"));

  const double half = 0.6;
  const double q[4] = {0.48 * std::sin(half), 0.6 * std::sin(half), 0.64 * std::sin(half), std::cos(half)};
  double torque[3] = {7.0, 7.0, 7.0};
  for (double t : {1000.0, 1010.0}) {
    manager.update("MARS", t, q);
    manager.getGravityGradientTorque("MARS", torque);
    const auto expected = expectedTorque(module, t, q, inertia);
    const double scale = std::sqrt(expected[0] * expected[0] + expected[1] * expected[1] + expected[2] * expected[2]);
    ASSERT_GT(scale, 0.0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(torque[i], expected[i], 1e-9 * scale) << t;
  }
  // A second add keeps the engine and its history; unknown names change nothing.
  manager.add("MARS");
  manager.update("MARS", 1020.0, q);
  double untouched[3] = {7.0, 7.0, 7.0};
  manager.getGravityGradientTorque("EARTH", untouched);
  EXPECT_EQ(untouched[0], 7.0);
  manager.update("EARTH", 1030.0, q);
  // A body the environment does not know is refused by the environment.
  EXPECT_THROW(manager.add("VESTA"), std::runtime_error);
  EXPECT_FALSE(manager.isMomMgtEngineRegistered("VESTA"));
  manager.reset();
  EXPECT_FALSE(manager.isMomMgtEngineRegistered("MARS"));
}

TEST(WmmCsvWriter, RowsCarryTheEngineStateAtTheGivenPrecision) {
  qent_test::TempDir dir;
  const std::string path = dir / "wmm.csv";
  MomMgtEngine engine;
  const double zero[4] = {0, 0, 0, 0};
  const double limits[4] = {10, 10, 10, 10};
  const double enabled[4] = {1, 1, 1, 0};
  const double axes[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
  const double inertia[3][3] = {{1000, 0, 0}, {0, 1000, 0}, {0, 0, 1000}};
  engine.initFullConfiguration(zero, limits, zero, 0.0, zero, zero, enabled, axes, inertia, false);
  const double r[3] = {7.0e6, 0.0, 0.0};
  // Turning about Z at 1.234567891e-5 rad/s (the engine's quaternion, scalar first).
  const double rate = 1.234567891e-5;
  {
    sims::WmmCsvWriter writer(path, 6, ", ");
    for (double t : {100.0, 101.0, 101.0}) {
      const double q[4] = {std::cos(rate * t / 2.0), 0.0, 0.0, std::sin(rate * t / 2.0)};
      engine.update(t, r, q);
      const double position[3] = {1.0, 2.0, 3.0};
      writer.writeCurrentState(t, position, zero, q, &engine);
    }
    EXPECT_TRUE(writer.close());
  }
  const auto lines = qent_test::splitLines(qent_test::readText(path));
  ASSERT_EQ(lines.size(), 3u);  // header and two distinct times
  EXPECT_EQ(lines[0].rfind("string_time, time, scPos_I_x, scPos_I_y, scPos_I_z, posMoon_I_x", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("hRW_W4, TqRW_W1, TqRW_W2, TqRW_W3, TqRW_W4"), std::string::npos);
  EXPECT_EQ(lines[1].rfind("2000-01-01T12:01:40, 100, 1, 2, 3, 0, 0, 0, 1, 0, 0, 0.000617284", 0), 0u) << lines[1];
  // The body rate of the second step, six significant digits.
  EXPECT_NE(lines[2].find(", 0, 0, 1.23457e-05, "), std::string::npos) << lines[2];
}

}  // namespace
