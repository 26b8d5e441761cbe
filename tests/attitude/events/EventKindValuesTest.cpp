#include "attitude/config/MathUtils.h"
#include "attitude/generation/MomentumMgr.h"
#include "tests/attitude/events/EventModule.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace qent_test;
using H = sims::EventHandler;
using O = OrbitEnvironment;

Vec position(double t, int id) {
  double p[3];
  double v[3];
  O::state(t, id, p, v);
  return vec(p);
}

double wrap(double value, double period) {
  const double r = std::fmod(value, period);
  return r < 0.0 ? r + period : r;
}

// Local solar time in hours at a point of the planet (inertial, from its centre).
double localTime(double t, const Vec& point) {
  double m[3][3];
  O::marsFixed(t, m);
  const Mat toFixed = transpose(mat(m));
  const Vec p = toFixed * point;
  const Vec s = toFixed * position(t, O::SUN);
  return wrap(12.0 + (std::atan2(p[1], p[0]) - std::atan2(s[1], s[0])) / kDegree / 15.0, 24.0);
}

// Every parametric kind the evaluation supports, and the state kinds without
// a field of view, at one time of the orbit environment: the spacecraft
// looks at the planet's centre (a sphere of the planet's radius), rolled
// about its boresight, and turns about an oblique axis. Each value is
// computed here from the environment's own formulas.
TEST(EventKindValues, ValuesAtKnownGeometry) {
  EventModule module;
  const std::string target = direction("target", "EME2000", 0.3, -0.5, 0.8);
  const std::string thermal =
      "<thermalType>ZX</thermalType><minSunAngle units='deg'>0</minSunAngle>"
      "<minInclusive>true</minInclusive><maxSunAngle units='deg'>359</maxSunAngle>"
      "<maxInclusive>true</maxInclusive>";
  ASSERT_TRUE(module.load(
      marsSurface("defaultSurface") + "\n" +
      "<event name='Distance' type='DISTANCE_TO_OBJECT'><object ref='EARTH'/></event>\n"
      "<event name='Light' type='OBJECT_ONEWAY_LIGHTTIME'><outputUnit>min</outputUnit><object ref='EARTH'/></event>\n"
      "<event name='Size' type='OBJECT_ANGULAR_SIZE'><object ref='SUN'/></event>\n"
      "<event name='Angle' type='ANGULAR_DISTANCE'>" +
      target + direction("boresight", "SC", 0, 1, 0) + "</event>\n" + "<event name='Azimuth' type='TARGET_AZIMUTH'>" +
      target + direction("planeX", "SC", 1, 1, 0) + direction("planeY", "SC", 0, 0, 1) + "</event>\n" +
      "<event name='Elevation' type='TARGET_ELEVATION'>" + target + direction("planeX", "SC", 1, 1, 0) +
      direction("planeY", "SC", 0, 0, 1) + "</event>\n" +
      "<event name='SubPhase' type='SUB_SC_PHASE_ANGLE'/>\n"
      "<event name='TargetPhase' type='TARGET_PHASE_ANGLE'/>\n"
      "<event name='SubSun' type='SUB_SC_SUN_ELEVATION'/>\n"
      "<event name='TargetSun' type='TARGET_SUN_ELEVATION'/>\n"
      "<event name='SubTime' type='SUB_SC_LOCAL_TIME'/>\n"
      "<event name='TargetTime' type='TARGET_LOCAL_TIME'/>\n"
      "<event name='Rate' type='TOTAL_BODY_RATE'><outputUnit>deg/min</outputUnit></event>\n"
      "<event name='Spin' type='TARGET_BODY_ANG_VEL'/>\n"
      "<event name='Lit' type='PANEL_ILLUMINATION'><panelType>-x</panelType></event>\n"
      "<event name='Aspect' type='PANEL_SAA'><panelType>normal</panelType>" +
      direction("panelNormal", "SC", 1, 1, 1) + "</event>\n" + "<event name='Heat' type='THERMAL_CONSTRAINT'>" +
      thermal + "</event>\n" + "<event name='Hidden' type='OBJECT_OCCULTATION'><object ref='SUN'/></event>"));
  ASSERT_TRUE(module.handler->initEventStates());

  const double t = 1000.0;
  const Vec s = position(t, O::QENTSAT);
  const Vec sun = position(t, O::SUN);
  const Vec earth = position(t, O::EARTH);
  double velocityRaw[3];
  double ignored[3];
  O::state(t, O::QENTSAT, ignored, velocityRaw);
  const Vec velocity = vec(velocityRaw);
  const Vec rate{0.02, -0.01, 0.03};
  const Vec nadir = -1.0 * s;
  const sims::AttitudeValue attitude = attitudeLooking(t, nadir, sun, rate);
  // Spacecraft axes in the inertial frame, rebuilt the way attitudeLooking builds them.
  const Vec zAxis = unit(nadir);
  const Vec xAxis = unit(sun - dot(sun, zAxis) * zAxis);
  const Mat toInertial = transpose(Mat{xAxis, cross(zAxis, xAxis), zAxis});  // columns are the axes
  const Mat toBody = transpose(toInertial);
  ASSERT_TRUE(module.handler->updateEventStates(t, attitude));

  const Vec targetDirection = unit(Vec{0.3, -0.5, 0.8});
  const Vec planeX = unit(Vec{1, 1, 0});
  const Vec planeZ = cross(planeX, Vec{0, 0, 1});
  const Vec inPlane = toBody * targetDirection;
  const Vec subPoint = O::kMarsRadius * unit(s);
  const Vec sunSc = toBody * unit(sun - s);
  const double r = norm(s);
  const Vec spin = cross(unit(rate), (1.0 / r) * s);
  const Vec u = (norm(rate) * kDegree * r) * spin - velocity;

  const double expected[] = {
      norm(earth - s),
      norm(earth - s) / 299792458.0 / 60.0,
      2.0 * std::asin(6.96e8 / norm(sun - s)) / kDegree,
      angleDeg(Vec{0, 1, 0}, inPlane),
      wrap(std::atan2(dot(inPlane, Vec{0, 0, 1}), dot(inPlane, planeX)) / kDegree, 360.0),
      std::asin(dot(inPlane, planeZ)) / kDegree,
      angleDeg(s - subPoint, sun - subPoint),
      angleDeg(s - subPoint, sun - subPoint),
      90.0 - angleDeg(unit(s), sun - subPoint),
      90.0 - angleDeg(unit(s), sun - subPoint),
      localTime(t, subPoint),
      localTime(t, subPoint),
      norm(rate) * 60.0,
      std::sin(angleDeg(s, u) * kDegree) * norm(u) / r / kDegree,
      90.0 - angleDeg(sunSc, Vec{-1, 0, 0}),
      angleDeg(sunSc, Vec{1, 1, 1}),
      0.0,
      0.0,
  };
  ASSERT_EQ(module.handler->getNrOfConfiguredEvents(), 18);
  for (int i = 0; i < 18; ++i) {
    SCOPED_TRACE(module.event(i).name);
    bool state = false;
    double value = -1.0;
    ASSERT_TRUE(module.handler->computeEventState(i, t, state, value));
    EXPECT_NEAR(value, expected[i], 1e-9 * std::max(1.0, std::fabs(expected[i])));
    // No limits: every event with a value is in; the Sun is not behind the planet.
    EXPECT_EQ(state, i != 17);
  }
  // The Sun direction in spacecraft axes decides the thermal constraint.
  const double sunAngle = wrap(std::atan2(sunSc[0], sunSc[2]) / kDegree, 360.0);
  EXPECT_GT(sunAngle, 0.0);
  EXPECT_LT(sunAngle, 359.0);
  EXPECT_TRUE(module.messages().empty());
}

// The target body's angular velocity seen from the spacecraft is the same
// whether the environment is centred on the body or on a point far from it
// that moves (as the kernel-based environment is centred on the Sun).
TEST(EventKindValues, TargetBodyAngularVelocityIsTakenFromTheBody) {
  const char* spin = "<event name='Spin' type='TARGET_BODY_ANG_VEL'/>";
  EventModule centred;
  EventModule moved;
  moved.pointing.orbit.shift[0] = -1.3e11;
  moved.pointing.orbit.shift[1] = 5.0e10;
  moved.pointing.orbit.shiftVelocity[0] = 1.1e4;
  moved.pointing.orbit.shiftVelocity[2] = -2.1e4;
  double values[2] = {0.0, 0.0};
  EventModule* modules[2] = {&centred, &moved};
  const double t = 1000.0;
  const Vec s = position(t, O::QENTSAT);
  const sims::AttitudeValue attitude = attitudeLooking(t, -1.0 * s, position(t, O::SUN), Vec{0.02, -0.01, 0.03});
  for (int k = 0; k < 2; ++k) {
    ASSERT_TRUE(modules[k]->load(spin));
    ASSERT_TRUE(modules[k]->handler->initEventStates());
    ASSERT_TRUE(modules[k]->handler->updateEventStates(t, attitude));
    bool state = false;
    ASSERT_TRUE(modules[k]->handler->computeEventState(0, t, state, values[k]));
  }
  EXPECT_GT(values[0], 1e-4);
  EXPECT_NEAR(values[1], values[0], 1e-9 * values[0]);
}

// A value that the environment cannot give for the target kinds (a boresight
// missing the surface) is out with value 0, also for an inverted event.
TEST(EventKindValues, BoresightMissingTheSurfaceIsOut) {
  EventModule module;
  ASSERT_TRUE(module.load(marsSurface("defaultSurface") + "\n" +
                          "<event name='Phase' type='TARGET_PHASE_ANGLE'><inverted>true</inverted></event>\n"
                          "<event name='Sun' type='TARGET_SUN_ELEVATION'><minValue>-90</minValue></event>\n"
                          "<event name='Time' type='TARGET_LOCAL_TIME'/>"));
  ASSERT_TRUE(module.handler->initEventStates());
  const double t = 500.0;
  const Vec s = position(t, O::QENTSAT);
  ASSERT_TRUE(module.handler->updateEventStates(t, attitudeLooking(t, s, Vec{0, 0, 1})));
  for (int i = 0; i < 3; ++i) {
    bool state = true;
    double value = -1.0;
    EXPECT_TRUE(module.handler->computeEventState(i, t, state, value));
    EXPECT_FALSE(state);
    EXPECT_EQ(value, 0.0);
  }
}

// The gravity-gradient torque of a registered body comes from its momentum
// engine, the same as a momentum manager of its own gives; an unregistered
// body keeps a torque of 0.
TEST(EventKindValues, GravityGradientTorqueOfARegisteredBody) {
  EventModule module;
  module.setMat33(sims::ConfigDefinitions::PID_SC_INERTIA, {{1500, 40, -20}, {40, 900, 15}, {-20, 15, 600}});
  ASSERT_TRUE(
      module.load("<event name='X' type='WMM_GGT_X'><object ref='MARS'/></event>\n"
                  "<event name='Y' type='WMM_GGT_Y'><outputUnit>Nm</outputUnit><object ref='MARS'/></event>\n"
                  "<event name='Z' type='WMM_GGT_Z'><object ref='MARS'/></event>"));
  ASSERT_TRUE(module.handler->initEventStates());
  const double t = 2000.0;
  const sims::AttitudeValue attitude = attitudeLooking(t, Vec{0.2, 0.3, 0.9}, Vec{1, 0, 0}, Vec{0.0, 0.0, 0.0});
  ASSERT_TRUE(module.handler->updateEventStates(t, attitude));
  bool state = false;
  double value = 1.0;
  ASSERT_TRUE(module.handler->computeEventState(0, t, state, value));
  EXPECT_EQ(value, 0.0);

  module.handler->registerEventIndex(0);
  ASSERT_TRUE(module.handler->updateEventStates(t, attitude));
  sims::MomentumMgr reference(module.pointing.registry());
  reference.add("MARS");
  reference.update("MARS", t, attitude.getQuaternion());
  double torque[3] = {0.0, 0.0, 0.0};
  reference.getGravityGradientTorque("MARS", torque);
  ASSERT_GT(std::fabs(torque[0]) + std::fabs(torque[1]) + std::fabs(torque[2]), 1e-9);
  for (int axis = 0; axis < 3; ++axis) {
    ASSERT_TRUE(module.handler->computeEventState(axis, t, state, value));
    EXPECT_NEAR(value, sims::MathUtils::roundOff(torque[axis], 1e-6), 1e-12) << axis;
  }
  EXPECT_TRUE(module.messages().empty());
}

}  // namespace
