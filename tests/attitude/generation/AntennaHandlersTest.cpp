#include "attitude/generation/HgaHandler.h"
#include "attitude/generation/MgaHandler.h"
#include "attitude/config/StringUtils.h"

#include "tests/attitude/generation/GenerationModule.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace sims::ConfigDefinitions;
using sims::HgaHandler;
using sims::MgaHandler;
using sims::MessageDefinitions::MS_DEBUG;
using sims::MessageDefinitions::MS_WARNING;
using sims::TimelineDefinitions::AttitudeData_s;
using sims::TimelineDefinitions::CHECK_EVERY_STEP;
using sims::TimelineDefinitions::CHECK_TRANSITIONS;
using Strings = std::vector<std::string>;
using M = qent_test::GenerationModule;

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
const double kIdentityQuaternion[4] = {0.0, 0.0, 0.0, 1.0};
const double kZeroVector[3] = {0.0, 0.0, 0.0};

// Scalar-last Hamilton product and the active rotation q v q*.
void rotate(const double* q, const double* v, double* out) {
  auto mul = [](const double* a, const double* b, double* r) {
    r[0] = a[3] * b[0] + b[3] * a[0] + a[1] * b[2] - a[2] * b[1];
    r[1] = a[3] * b[1] + b[3] * a[1] + a[2] * b[0] - a[0] * b[2];
    r[2] = a[3] * b[2] + b[3] * a[2] + a[0] * b[1] - a[1] * b[0];
    r[3] = a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2];
  };
  const double p[4] = {v[0], v[1], v[2], 0.0};
  const double qc[4] = {-q[0], -q[1], -q[2], q[3]};
  double t[4];
  double r[4];
  mul(q, p, t);
  mul(t, qc, r);
  out[0] = r[0];
  out[1] = r[1];
  out[2] = r[2];
}

class AntennaTest : public ::testing::Test {
protected:
  void SetUp() override {
    module.setInt(PID_ER_MAXNROFMESSAGES, 100000);
    ASSERT_TRUE(module.initialiseEnvironment(1000.0, 90000.0));
    module.placeObject(M::SPACECRAFT, 1.0e9, 2.0e9, -3.0e9);
  }
  // The Earth seen from the spacecraft along d (any length).
  void earthAlong(double x, double y, double z) {
    module.placeObject(M::EARTH, 1.0e9 + 1.0e8 * x, 2.0e9 + 1.0e8 * y, -3.0e9 + 1.0e8 * z);
  }
  // Configured and told the environment.
  template <class Handler>
  void ready(Handler& handler) {
    ASSERT_TRUE(handler.configureConstraintChecks());
    ASSERT_TRUE(handler.notifyEnvironmentInitialised(module.environment.get()));
  }
  template <class Check>
  Strings messagesOf(Check check) {
    module.clearMessages();
    check();
    Strings texts;
    for (const auto& message : module.messages->getMessageBuffer()) {
      texts.push_back(std::to_string(message.severity) + " " + message.text);
    }
    return texts;
  }

  qent_test::GenerationModule module;
};

std::string warning(const std::string& unit, const std::string& text) {
  return std::to_string(MS_WARNING) + " " + unit + ": " + text;
}
std::string debug(const std::string& unit, const std::string& text) {
  return std::to_string(MS_DEBUG) + " " + unit + ": " + text;
}

TEST_F(AntennaTest, HgaSolutionsPointAtTheEarth) {
  // Wide limits: constraints defined, both solutions in range.
  module.setDouble(PID_AC_HGAELANGMIN, -400.0);
  module.setDouble(PID_AC_HGAELANGMAX, 400.0);
  HgaHandler hga(&module.registry);
  ready(hga);
  struct Case {
    double e[3];
    double elevation1, azimuth1;
  } cases[] = {{{1, 0, 0}, 0, 0},
               {{-1, 0, 0}, 0, -180},
               {{0, 0.6, 0.8}, 90, -180.0 - std::asin(0.6) / kDeg},
               {{0.3, -0.5, -0.7}, std::atan2(0.7, 0.3) / kDeg, std::asin(-0.5 / std::sqrt(0.83)) / kDeg},
               {{-0.4, 0.2, 0.9}, std::atan2(-0.9, -0.4) / kDeg + 180.0, -180.0 - std::asin(0.2 / std::sqrt(1.01)) / kDeg},
               {{0.0, -0.3, 0.9}, 90.0, -180.0 + std::asin(0.3 / std::sqrt(0.9)) / kDeg}};
  for (const Case& c : cases) {
    earthAlong(c.e[0], c.e[1], c.e[2]);
    ASSERT_TRUE(hga.update(2000.0, kIdentityQuaternion, kZeroVector, kZeroVector, module.environment.get(), false, nullptr, nullptr));
    AttitudeData_s record;
    hga.updateAttitudeData(record);
    EXPECT_TRUE(record.hgaDataValid);
    EXPECT_NEAR(record.hgaElevation, c.elevation1, 1e-9) << c.e[0] << " " << c.e[1] << " " << c.e[2];
    EXPECT_NEAR(record.hgaAzimuth, c.azimuth1, 1e-9) << c.e[0] << " " << c.e[1] << " " << c.e[2];
    // The antenna at (elevation E, azimuth A) looks along (cos A cos E, sin A, -cos A sin E).
    const double n = std::sqrt(c.e[0] * c.e[0] + c.e[1] * c.e[1] + c.e[2] * c.e[2]);
    const double el = record.hgaElevation * kDeg;
    const double az = record.hgaAzimuth * kDeg;
    EXPECT_NEAR(std::cos(az) * std::cos(el), c.e[0] / n, 1e-12);
    EXPECT_NEAR(std::sin(az), c.e[1] / n, 1e-12);
    EXPECT_NEAR(-std::cos(az) * std::sin(el), c.e[2] / n, 1e-12);
  }
}

TEST_F(AntennaTest, HgaEarthDirectionFollowsTheAttitudeAndTheMounting) {
  // Mounting: the antenna frame turned by 90 degrees about the spacecraft's X.
  module.setMat33(PID_AC_HGA2SC, {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}});
  module.setDouble(PID_AC_HGAAZANGVELMAX, 1.0);
  HgaHandler hga(&module.registry);
  ready(hga);
  earthAlong(0.2, 0.9, -0.3);
  const double half = 0.5 * 70.0 * kDeg;
  const double axis[3] = {0.48, 0.6, 0.64};
  const double q[4] = {axis[0] * std::sin(half), axis[1] * std::sin(half), axis[2] * std::sin(half), std::cos(half)};
  double e[3];
  ASSERT_TRUE(hga.getEarthDirection(2000.0, q, *module.environment, e));
  // Expected: the mounting's transpose applied to q d q*.
  const double d[3] = {0.2 / std::sqrt(0.94), 0.9 / std::sqrt(0.94), -0.3 / std::sqrt(0.94)};
  double turned[3];
  rotate(q, d, turned);
  const double expected[3] = {turned[0], turned[2], -turned[1]};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(e[i], expected[i], 1e-12) << i;
}

TEST_F(AntennaTest, HgaRangeShadeAndRateBreaksLatch) {
  module.setDouble(PID_AC_HGAELANGMIN, -30.0);
  module.setDouble(PID_AC_HGAELANGMAX, 30.0);
  module.setDouble(PID_AC_HGAAZANGMIN, -100.0);
  module.setDouble(PID_AC_HGAAZANGMAX, 100.0);
  module.setDouble(PID_AC_HGAELANGVELMAX, 0.5);
  // A shading envelope around azimuth 40..80, elevation -20..20.
  module.setMask(PID_AC_HGASHADEMASK, {{40, -20}, {80, -20}, {80, 20}, {40, 20}});
  HgaHandler hga(&module.registry);
  ready(hga);
  const std::string rangeStart =
      warning("HgaHandler", "HGA out of allowed range: -30 to 30 [deg] in elevation and -100 to 100 [deg] in azimuth");
  struct Step {
    double e[3];
    double rateY;
    sims::TimelineDefinitions::CheckType_e type;
    Strings messages;
    bool result;
  } steps[] = {
      // Inside the envelope (which is the usable region), in range: no break.
      {{std::cos(60 * kDeg), std::sin(60 * kDeg), 0}, 0.0, CHECK_TRANSITIONS, {}, false},
      // Elevation 45: out of range for both solutions.
      {{std::cos(45 * kDeg), 0, -std::sin(45 * kDeg)},
       0.0,
       CHECK_EVERY_STEP,
       {rangeStart, debug("HgaHandler", "Current HGA position: 45 [deg] in elevation and 0 [deg] in azimuth")},
       true},
      {{std::cos(45 * kDeg), 0, -std::sin(45 * kDeg)}, 0.0, CHECK_TRANSITIONS, {}, true},
      // Back in range but outside the envelope: shaded, and a fast elevation axis.
      {{1, 0, 0},
       0.8,
       CHECK_TRANSITIONS,
       {warning("HgaHandler", "End of HGA out of range break"),
        warning("HgaHandler", "HGA pointing direction inside shading region: 0 [deg] in elevation and 0 [deg] in azimuth"),
        warning("HgaHandler", "HGA rates above maximum allowed: 0.5 [deg/s] in elevation and 0 [deg/s] in azimuth")},
       true},
      {{std::cos(60 * kDeg), std::sin(60 * kDeg), 0},
       0.0,
       CHECK_TRANSITIONS,
       {warning("HgaHandler", "End of HGA shading region break"), warning("HgaHandler", "End of HGA rates break")},
       false},
  };
  for (const Step& step : steps) {
    earthAlong(step.e[0], step.e[1], step.e[2]);
    const double rate[3] = {0.0, step.rateY, 0.0};
    ASSERT_TRUE(hga.update(2000.0, kIdentityQuaternion, rate, kZeroVector, module.environment.get(), false, nullptr, nullptr));
    bool breakFlag = false;
    bool result = false;
    EXPECT_EQ(messagesOf([&] { result = hga.getInError(false, true, step.type, breakFlag, true); }), step.messages);
    EXPECT_EQ(result, step.result);
    EXPECT_EQ(breakFlag, step.result);
  }
  // The achievable position clamps what is out of range.
  earthAlong(std::cos(45 * kDeg), 0, -std::sin(45 * kDeg));
  ASSERT_TRUE(hga.update(2000.0, kIdentityQuaternion, kZeroVector, kZeroVector, module.environment.get(), false, nullptr, nullptr));
  AttitudeData_s record;
  hga.updateAttitudeData(record);
  EXPECT_NEAR(record.hgaElevation, 45.0, 1e-9);
  EXPECT_NEAR(record.hgaLimitedElevation, 30.0, 1e-9);
  EXPECT_NEAR(record.hgaLimitedAzimuth, 0.0, 1e-9);
}

TEST_F(AntennaTest, HgaAxisRatesSwitchFormulaAtFortyFiveDegrees) {
  module.setDouble(PID_AC_HGAAZANGVELMAX, 100.0);
  HgaHandler hga(&module.registry);
  ready(hga);
  const double rate[3] = {0.3, -0.2, 0.5};
  struct Case {
    double elevation;
    double azimuthRate;
  } cases[] = {{45.0, 0.5 / std::cos(45 * kDeg)}, {60.0, 0.3 / std::sin(60 * kDeg)}, {20.0, 0.5 / std::cos(20 * kDeg)}};
  for (const Case& c : cases) {
    earthAlong(std::cos(c.elevation * kDeg), 0, -std::sin(c.elevation * kDeg));
    ASSERT_TRUE(hga.update(2000.0, kIdentityQuaternion, rate, rate, module.environment.get(), false, nullptr, nullptr));
    AttitudeData_s record;
    hga.updateAttitudeData(record);
    EXPECT_NEAR(record.hgaElevation, c.elevation, 1e-9);
    EXPECT_NEAR(record.hgaElevationRate, 0.2, 1e-12);
    EXPECT_NEAR(record.hgaAzimuthRate, c.azimuthRate, 1e-9) << c.elevation;
    EXPECT_NEAR(record.hgaAzimuthAcc, c.azimuthRate, 1e-9) << c.elevation;
  }
}

TEST_F(AntennaTest, HgaRepositioningLastsItsDuration) {
  module.setDouble(PID_AC_HGAELANGMIN, -30.0);
  module.setDouble(PID_AC_HGAELANGMAX, 30.0);
  module.setDouble(PID_AC_HGAREPOSDURATION, 100.0);
  HgaHandler hga(&module.registry);
  ready(hga);
  struct Step {
    double t;
    double elevation;
    Strings messages;
  } steps[] = {
      {2000.0, 10.0, {}},
      {2010.0, 50.0,
       {warning("HgaHandler", "HGA out of allowed range: -30 to 30 [deg] in elevation and 0 to 0 [deg] in azimuth"),
        warning("HgaHandler", "HGA requires repositioning to allow continuous tracking")}},
      {2050.0, 10.0, {warning("HgaHandler", "End of HGA out of range break")}},
      // The repositioning started at 2010 ends exactly at 2110.
      {2109.0, 10.0, {}},
      {2110.0, 10.0, {warning("HgaHandler", "End of HGA requiring repositioning break")}},
  };
  for (const Step& step : steps) {
    earthAlong(std::cos(step.elevation * kDeg), 0, -std::sin(step.elevation * kDeg));
    ASSERT_TRUE(hga.update(step.t, kIdentityQuaternion, kZeroVector, kZeroVector, module.environment.get(), true, nullptr, nullptr));
    bool breakFlag = false;
    EXPECT_EQ(messagesOf([&] { hga.getInError(false, true, CHECK_TRANSITIONS, breakFlag, true); }), step.messages)
        << step.t;
  }
}

TEST_F(AntennaTest, HgaWithoutLimitsOrWithAPlumeEnvelopeAloneIsNotChecked) {
  module.setMask(PID_AC_HGAPLUMEMASK, {{0, 0}, {10, 0}, {10, 10}});
  HgaHandler hga(&module.registry);
  ASSERT_TRUE(hga.configureConstraintChecks());
  EXPECT_FALSE(hga.hasConstraintsDefined());
  // Not even the environment is asked.
  EXPECT_TRUE(hga.update(2000.0, kIdentityQuaternion, kZeroVector, kZeroVector, nullptr, false, nullptr, nullptr));
}

TEST_F(AntennaTest, MgaCasesLookAtTheEarth) {
  module.setDouble(PID_AC_MGAFOV, 10.0);
  MgaHandler mga(&module.registry);
  ready(mga);
  struct Case {
    double e[3];
    double boomMinus, dishMinus, boomPlus, dishPlus;
  } cases[] = {{{1, 0, 0}, 90, 180, -90, 0},
               {{0, 0, 1}, 0, 90, 180, 90},
               {{0, 1, 0}, 180, 180, 0, 0},
               {{0.48, -0.6, 0.64}, std::atan2(-0.6, 0.48) / kDeg + 90.0, 180.0 - std::asin(0.64) / kDeg,
                std::atan2(-0.6, 0.48) / kDeg - 90.0, std::asin(0.64) / kDeg}};
  for (const Case& c : cases) {
    earthAlong(c.e[0], c.e[1], c.e[2]);
    ASSERT_TRUE(mga.update(2000.0, kIdentityQuaternion, kZeroVector, kZeroVector, module.environment.get(), true, nullptr, nullptr));
    const auto& minus = mga.getStatus(sims::MGA_CASE_MINUS_Y);
    const auto& plus = mga.getStatus(sims::MGA_CASE_PLUS_Y);
    EXPECT_NEAR(minus.status.boomRotation, c.boomMinus, 1e-9) << c.e[0] << c.e[1] << c.e[2];
    EXPECT_NEAR(minus.status.dishOrientation, c.dishMinus, 1e-9) << c.e[0] << c.e[1] << c.e[2];
    EXPECT_NEAR(plus.status.boomRotation, c.boomPlus, 1e-9) << c.e[0] << c.e[1] << c.e[2];
    EXPECT_NEAR(plus.status.dishOrientation, c.dishPlus, 1e-9) << c.e[0] << c.e[1] << c.e[2];
    // Both single-side cases look right at the Earth.
    EXPECT_NEAR(minus.status.angle, 0.0, 1e-6);
    EXPECT_NEAR(plus.status.angle, 0.0, 1e-6);
    const double n = std::sqrt(c.e[0] * c.e[0] + c.e[1] * c.e[1] + c.e[2] * c.e[2]);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(minus.status.lookAt[k], c.e[k] / n, 1e-9);
  }
  // Without boom limits the combined case stays at boom 90, offset 90: it
  // misses the Earth by the Earth's longitude in the antenna frame.
  earthAlong(std::cos(30 * kDeg), std::sin(30 * kDeg), 0);
  ASSERT_TRUE(mga.update(2000.0, kIdentityQuaternion, kZeroVector, kZeroVector, module.environment.get(), true, nullptr, nullptr));
  const auto& combined = mga.getStatus(sims::MGA_CASE_COMBINED);
  EXPECT_NEAR(combined.status.boomRotation, 90.0, 1e-12);
  EXPECT_NEAR(combined.status.angle, 30.0, 1e-6);
  EXPECT_TRUE(combined.outOfFov);
  EXPECT_EQ(messagesOf([&] {
              bool breakFlag = false;
              EXPECT_FALSE(mga.getInError(false, true, CHECK_TRANSITIONS, breakFlag, true));
              EXPECT_FALSE(breakFlag);
            }),
            Strings{warning("MgaHandler",
                            "Earth is out of MGA FOV, Earth angle 30 greater than FOV radius 5 [deg], for case: COMBINED")});
}

TEST_F(AntennaTest, MgaBoomLimitsChooseTheCombinedCase) {
  module.setDouble(PID_AC_MGAAZANGMIN, -60.0);
  module.setDouble(PID_AC_MGAAZANGMAX, 60.0);
  MgaHandler mga(&module.registry);
  ready(mga);
  struct Case {
    double longitude;  // of the Earth in the antenna's X-Y plane
    double boom;
    bool minusOutOfRange;
  } cases[] = {{-100, -10, false},  // b1 = -10 within the limits
               {100, 10, true},     // b1 = 190 -> -170 out, b2 = 10 in
               {-175, -60, true},   // b1 = -85, b2 = 95: both out, b1 below the minimum
               {-20, 60, true}};    // b1 = 70, b2 = -110: both out, b1 above the maximum
  for (const Case& c : cases) {
    earthAlong(std::cos(c.longitude * kDeg), std::sin(c.longitude * kDeg), 0);
    ASSERT_TRUE(mga.update(2000.0, kIdentityQuaternion, kZeroVector, kZeroVector, module.environment.get(), true, nullptr, nullptr));
    const auto& combined = mga.getStatus(sims::MGA_CASE_COMBINED);
    EXPECT_NEAR(combined.status.boomRotation, c.boom, 1e-9) << c.longitude;
    EXPECT_FALSE(combined.outOfRange) << c.longitude;
    EXPECT_EQ(mga.getStatus(sims::MGA_CASE_MINUS_Y).outOfRange, c.minusOutOfRange) << c.longitude;
  }
}

TEST_F(AntennaTest, MgaDefaultRequests) {
  struct Case {
    const char* text;
    bool accepted;
    bool stowed;
  } cases[] = {{"Stow", true, true}, {"track", true, false}, {"", false, false}, {"park", false, false}};
  for (const Case& c : cases) {
    module.setText(PID_AC_MGADEFAULTREQUEST, c.text);
    module.setDouble(PID_AC_MGAFOV, 10.0);
    module.clearMessages();
    MgaHandler mga(&module.registry);
    EXPECT_EQ(mga.configureConstraintChecks(), c.accepted) << c.text;
    if (!c.accepted) {
      EXPECT_TRUE(module.mentions("Unknow MGA Default request type (stow/track): '" +
                                  sims::StringUtils::toUpper(c.text) + "'"))
          << module.texts();
      continue;
    }
    ASSERT_TRUE(mga.notifyEnvironmentInitialised(module.environment.get()));
    earthAlong(0, 1, 0);
    ASSERT_TRUE(mga.update(2000.0, kIdentityQuaternion, kZeroVector, kZeroVector, module.environment.get(), true, nullptr, nullptr));
    AttitudeData_s record;
    mga.updateAttitudeData(record);
    EXPECT_TRUE(record.mgaDataValid);
    for (const auto& status : record.mgaStatus) {
      EXPECT_EQ(status.isStowed, c.stowed);
      EXPECT_EQ(status.boomRotation, c.stowed ? -180.0 : status.boomRotation);
    }
    if (c.stowed) {
      EXPECT_EQ(record.mgaStatus[0].dishOrientation, 180.0);
      EXPECT_EQ(record.mgaStatus[0].angle, 0.0);
      EXPECT_EQ(messagesOf([&] {
                  bool breakFlag = false;
                  mga.getInError(false, true, CHECK_EVERY_STEP, breakFlag, true);
                }),
                (Strings{debug("MgaHandler", "Current MGA position: STOWED, for case: COMBINED"),
                         debug("MgaHandler", "Current MGA position: STOWED, for case: -Y AXIS"),
                         debug("MgaHandler", "Current MGA position: STOWED, for case: +Y AXIS")}));
    }
  }
}

}  // namespace
