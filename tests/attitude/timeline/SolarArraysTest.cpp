#include "attitude/pointing/ISolarArraysAngleProvider.h"
#include "tests/attitude/timeline/TimelineModule.h"

#include <gtest/gtest.h>

#include <cmath>

// The solar-array angles: the Sun-optimal rotation within the range, the
// angle applied and the Sun elevations, alone and at a timeline step.
namespace {

using namespace qent_test;
using namespace sims::ConfigDefinitions;
using V = std::array<double, 3>;

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

// v turned about the unit axis by the angle (rad), right-hand rule.
V turned(const V& v, const V& axis, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double d = v[0] * axis[0] + v[1] * axis[1] + v[2] * axis[2];
  const V cross = {axis[1] * v[2] - axis[2] * v[1], axis[2] * v[0] - axis[0] * v[2], axis[0] * v[1] - axis[1] * v[0]};
  V out;
  for (int k = 0; k < 3; ++k) out[k] = v[k] * c + cross[k] * s + axis[k] * d * (1.0 - c);
  return out;
}
double dot(const V& a, const V& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V unit(const V& v) {
  const double n = std::sqrt(dot(v, v));
  return {v[0] / n, v[1] / n, v[2] / n};
}

TEST(SolarArraysAngleTest, OptimalAndAppliedAnglesWithTheirSunElevations) {
  const V zeroRef = {-1.0, 0.0, 0.0};
  const V axis = {0.0, 1.0, 0.0};
  const double limit = kPi / 2.0;
  // An oblique Sun 40 degrees round from the zero reference and 30 degrees off the rotation plane.
  const V oblique = unit({turned(zeroRef, axis, 40 * kDeg)[0] * std::cos(30 * kDeg), std::sin(30 * kDeg),
                          turned(zeroRef, axis, 40 * kDeg)[2] * std::cos(30 * kDeg)});
  struct Case {
    const char* name;
    V sun;
    bool fixed;
    double fixedAngle;
    double optimal;
    bool inRange;
    double elevationOptimal;
    double elevation;
  } cases[] = {
      {"Sun on the zero reference", zeroRef, false, 0.0, 0.0, true, kPi / 2.0, kPi / 2.0},
      {"oblique Sun inside the range", oblique, false, 0.0, 40 * kDeg, true, 60 * kDeg, 60 * kDeg},
      {"Sun 120 degrees round", turned(zeroRef, axis, 120 * kDeg), false, 0.0, limit, false, 60 * kDeg, 60 * kDeg},
      {"Sun opposite the zero reference", {1.0, 0.0, 0.0}, false, 0.0, -limit, false, 0.0, 0.0},
      {"Sun along the axis", axis, false, 0.0, -limit, true, 0.0, 0.0},
      {"fixed angle beyond the range", oblique, true, 2.0, 40 * kDeg, true, 60 * kDeg,
       std::asin(dot(oblique, turned(zeroRef, axis, 2.0)))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double angle = 9.0, optimal = 9.0, elevationOptimal = 9.0, elevation = 9.0;
    bool inRange = false;
    EXPECT_TRUE(sims::computeSolarArraysRotAngle(c.sun.data(), zeroRef.data(), axis.data(), limit, -limit,
                                                 c.fixedAngle, c.fixed, angle, optimal, elevationOptimal, elevation,
                                                 inRange));
    EXPECT_NEAR(optimal, c.optimal, 1e-12);
    EXPECT_EQ(inRange, c.inRange);
    EXPECT_NEAR(elevationOptimal, c.elevationOptimal, 1e-12);
    EXPECT_NEAR(elevation, c.elevation, 1e-12);
    EXPECT_NEAR(angle, c.fixed ? c.fixedAngle : c.optimal, 1e-12);
  }
}

// A provider of the host that fixes the angle or not.
struct FixedAngle : sims::ISolarArraysAngleProvider {
  bool fixed = true;
  double angle = 0.3;
  bool isSaRotFixed() override { return fixed; }
  double getSaFixRotAngle(double) override { return angle; }
};

// An environment whose Sun cannot be placed at one time.
struct SunlessAt : OrbitEnvironment {
  double when = 0.0;
  bool getObjectPosition(double time, int id, double* position) override {
    return !(id == SUN && time == when) && OrbitEnvironment::getObjectPosition(time, id, position);
  }
};

class SolarArraysStepTest : public ::testing::Test, protected TimelineModule {
protected:
  SolarArraysStepTest() {
    setVec3(PID_AC_SA_ROT_ZREF, 1.0, 0.0, 0.0);
    setVec3(PID_AG_SOLARARRAYSDIR, 0.0, 1.0, 0.0);
    setDouble(PID_AC_SA_ROT_MAX, 100.0);
    setDouble(PID_AC_SA_ROT_MIN, -100.0);
    timeline->configureConstraintChecks();
    clearMessages();
  }
  // The spacecraft's direction to the Sun at t.
  static V sunFromSpacecraft(double t) {
    double sun[3], craft[3], v[3];
    OrbitEnvironment::state(t, OrbitEnvironment::SUN, sun, v);
    OrbitEnvironment::state(t, OrbitEnvironment::QENTSAT, craft, v);
    return unit({sun[0] - craft[0], sun[1] - craft[1], sun[2] - craft[2]});
  }
};

TEST_F(SolarArraysStepTest, TheBoresightOnTheSunPutsTheArraysAQuarterTurnRound) {
  const double t = 5000.0;
  const V sun = sunFromSpacecraft(t);
  // Boresight +Z on the Sun; the phase angle turns the spacecraft about it.
  Block* definition = inertialDefinition(sun[0], sun[1], sun[2]);
  const auto q = attitude(*definition, t);
  sims::PointingBlock block(definition, t - 100.0, t + 100.0, nullptr);
  sims::TimelineDefinitions::AttitudeData_s data;
  data.block = &block;
  timeline->updateSolarArraysParams(q.data(), t, data);
  // +X turned by -90 degrees about +Y is +Z, where the Sun is.
  EXPECT_NEAR(data.saOptRotAngle, -kPi / 2.0, 1e-6);
  EXPECT_NEAR(data.saRotAngle, -kPi / 2.0, 1e-6);
  EXPECT_TRUE(data.isSaOptRotValid);
  EXPECT_NEAR(data.saSunOptAngle, kPi / 2.0, 1e-6);
  EXPECT_FALSE(data.isSaRotFixed);

  // A block that fixes the angle, then the host's provider, which overrides it.
  definition->setSArotAngle(0.5);
  timeline->updateSolarArraysParams(q.data(), t, data);
  EXPECT_TRUE(data.isSaRotFixed);
  EXPECT_EQ(data.saFixRotAngle, 0.5);
  EXPECT_EQ(data.saRotAngle, 0.5);
  EXPECT_NEAR(data.saOptRotAngle, -kPi / 2.0, 1e-6);
  EXPECT_NEAR(data.saSunAngle, std::asin(std::cos(0.5 + kPi / 2.0)), 1e-6);
  FixedAngle provider;
  timeline->registerExternalSaAngleProvider(&provider);
  timeline->updateSolarArraysParams(q.data(), t, data);
  EXPECT_EQ(data.saFixRotAngle, 0.3);
  EXPECT_EQ(data.saRotAngle, 0.3);

  // Without a Sun direction no angle is claimed.
  SunlessAt sunless;
  sunless.when = t + 1.0;
  pointing.environment->setEnvironmentImpl(&sunless);
  data.isSaOptRotValid = true;
  timeline->updateSolarArraysParams(q.data(), t + 1.0, data);
  EXPECT_EQ(data.saOptRotAngle, 0.0);
  EXPECT_EQ(data.saRotAngle, 0.0);
  EXPECT_EQ(data.saSunOptAngle, 0.0);
  EXPECT_EQ(data.saSunAngle, 0.0);
  EXPECT_FALSE(data.isSaOptRotValid);
  EXPECT_TRUE(mentions("Getting Earth position for SA orientation calculation"));
  pointing.environment->setEnvironmentImpl(&pointing.orbit);
}

TEST_F(SolarArraysStepTest, TheConfigurationIsUsableWithUnitDirectionsAndAnOrderedRange) {
  struct Case {
    double maximum;
    double minimum;
    double axisNorm;
    bool usable;
  } cases[] = {{90.0, -90.0, 1.0, true},     {90.0, 90.0, 1.0, true},      {80.0, 90.0, 1.0, false},
               {90.0, -90.0, 1.0000005, true}, {90.0, -90.0, 1.00001, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.maximum) + " " + std::to_string(c.axisNorm));
    setDouble(PID_AC_SA_ROT_MAX, c.maximum);
    setDouble(PID_AC_SA_ROT_MIN, c.minimum);
    // Components stay within the parameter's limits of [-1, 1].
    setVec3(PID_AG_SOLARARRAYSDIR, 0.6 * c.axisNorm, 0.8 * c.axisNorm, 0.0);
    ASSERT_TRUE(timeline->configureConstraintChecks()) << texts();
    EXPECT_EQ(timeline->hasSaConstraintsDefined(), c.usable);
    EXPECT_EQ(timeline->getAttitudeDataConfig().saRotationDefined, c.usable);
  }
}

}  // namespace
