#include "attitude/generation/ReactionWheelsHandler.h"

#include "attitude/model/AttitudeProfile.h"
#include "tests/attitude/generation/GenerationModule.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/CsvReader.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace sims::ConfigDefinitions;
using sims::MessageDefinitions::MS_DEBUG;
using sims::MessageDefinitions::MS_ERROR;
using sims::MessageDefinitions::MS_FATAL;
using sims::MessageDefinitions::MS_INFO;
using sims::ReactionWheelsHandler;
using sims::TimelineDefinitions::AttitudeData_s;
using sims::TimelineDefinitions::CHECK_EVERY_STEP;
using sims::TimelineDefinitions::CHECK_TRANSITIONS;
using Strings = std::vector<std::string>;

constexpr double kDegToRad = 0.017453292519943295;
const double kIdentity[4] = {0.0, 0.0, 0.0, 1.0};
const double kZero[3] = {0.0, 0.0, 0.0};

class ReactionWheelsTest : public ::testing::Test {
protected:
  void SetUp() override {
    module.setInt(PID_ER_MAXNROFMESSAGES, 100000);
    ASSERT_TRUE(module.initialiseEnvironment(1000.0, 90000.0));
  }

  // Three momentum-managed wheels 1, 3 and 4 along X, Z and Y, wheel 2 left out.
  void configureThreeWheels() {
    module.setVecRw(PID_AC_RW_WMM_ENABLED, {1, 0, 1, 1});
    module.setMatRw(PID_RW_SC2RW, {{1, 0, 0}, {0.6, 0.8, 0}, {0, 0, 1}, {0, 1, 0}});
    module.setVecRw(PID_AC_RW_WMM_MOMENTUMMIN, {-50, -50, -40, -30});
    module.setVecRw(PID_AC_RW_WMM_MOMENTUMMAX, {50, 50, 40, 30});
  }

  bool configure(ReactionWheelsHandler& wheels) {
    return wheels.configureConstraintChecks() && wheels.notifyEnvironmentInitialised(*module.environment);
  }

  // Imposes wheel momenta (by wheel) and steps once at t with a still attitude.
  void stepWithMomenta(ReactionWheelsHandler& wheels, double t, std::vector<double> momenta) {
    sims::WMMReset_s reset;
    for (int i = 0; i < 4; ++i) {
      reset.wheels[i].set = true;
      reset.wheels[i].value = momenta[i];
    }
    wheels.setResetWheelMomentumValues(&reset, false);
    ASSERT_TRUE(wheels.update(t, kIdentity, kZero, kZero, module.environment.get(), true));
  }

  // The messages of one check, then a clean buffer.
  Strings check(ReactionWheelsHandler& wheels, bool& result, bool& breakFlag, bool skip = false,
                sims::TimelineDefinitions::CheckType_e type = CHECK_TRANSITIONS, const double* rate = kZero,
                const double* acc = kZero) {
    module.clearMessages();
    breakFlag = false;
    result = wheels.getInError(rate, acc, skip, true, type, breakFlag);
    Strings texts;
    for (const auto& message : module.messages->getMessageBuffer()) {
      texts.push_back(std::to_string(message.severity) + " " + message.text);
    }
    return texts;
  }

  qent_test::GenerationModule module;
};

std::string tagged(int severity, const std::string& text) {
  return std::to_string(severity) + " ReactionWheelsHandler: " + text;
}

TEST_F(ReactionWheelsTest, DefaultConfigurationLeavesTheMomentumModelOff) {
  ReactionWheelsHandler wheels(&module.registry);
  ASSERT_TRUE(configure(wheels));
  EXPECT_FALSE(wheels.hasConstraintsDefined());
  EXPECT_TRUE(wheels.update(2000.0, kIdentity, kZero, kZero, module.environment.get(), true));
  AttitudeData_s record;
  record.wmmGgTorque = {1, 1, 1};
  record.wheelAngMom = {1, 1, 1, 1};
  wheels.updateAttitudeData(record);
  EXPECT_EQ(record.wmmGgTorque, (std::array<double, 3>{0, 0, 0}));
  EXPECT_EQ(record.wheelAngMom, (std::array<double, 4>{0, 0, 0, 0}));
  EXPECT_EQ(record.wmmTargetBody, "PLANET");
  EXPECT_EQ(record.wmmHillRadius, -1.0);
  bool result = true;
  bool breakFlag = true;
  EXPECT_TRUE(check(wheels, result, breakFlag).empty());
  EXPECT_FALSE(result);
  EXPECT_FALSE(breakFlag);
}

TEST_F(ReactionWheelsTest, GravityGradientTargets) {
  struct Case {
    const char* method;
    const char* object;
    bool accepted;
    const char* body;
    const char* message;
  } cases[] = {{"SINGLE_BODY", "EARTH", true, "EARTH", ""},
               {"single_body", "", true, "PLANET", ""},
               {"bogus", "", false, "", "Unsupported GGT Method: BOGUS"},
               {"SINGLE_BODY", "VESTA", false, "",
                "Could not get target object id for target object VESTA in RW checks"}};
  for (const Case& c : cases) {
    module.setText(PID_AC_RW_WMM_GGT_METHOD, c.method);
    module.setText(PID_AC_RW_WMM_GGT_TGT_OBJ, c.object);
    module.clearMessages();
    ReactionWheelsHandler wheels(&module.registry);
    ASSERT_TRUE(wheels.configureConstraintChecks());
    EXPECT_EQ(wheels.notifyEnvironmentInitialised(*module.environment), c.accepted) << c.method;
    if (c.accepted) {
      AttitudeData_s record;
      wheels.updateAttitudeData(record);
      EXPECT_EQ(record.wmmTargetBody, c.body);
      EXPECT_EQ(record.wmmHillRadius, -1.0);
    } else {
      EXPECT_TRUE(module.mentions(c.message)) << module.texts();
    }
  }
}

TEST_F(ReactionWheelsTest, HillSphereBodyIsAnnouncedOnceAcrossHandlers) {
  using Bodies = qent_test::GenerationModule;
  module.placeObject(Bodies::SUN, 0, 0, 0);
  module.placeObject(Bodies::EARTH, 1.5e11, 0, 0);
  module.placeObject(Bodies::PLANET, 0, 2.28e11, 0);
  module.placeObject(Bodies::SPACECRAFT, 1.0e7, 2.28e11, 0);
  module.setText(PID_AC_RW_WMM_GGT_METHOD, "hill_sphere");
  ReactionWheelsHandler first(&module.registry);
  ReactionWheelsHandler second(&module.registry);
  ASSERT_TRUE(configure(first));
  ASSERT_TRUE(configure(second));
  EXPECT_EQ(module.textsOf(MS_INFO), Strings{"ReactionWheelsHandler: WMM HILL_SPHERE: Initial target body PLANET"});
  AttitudeData_s record;
  second.updateAttitudeData(record);
  EXPECT_EQ(record.wmmTargetBody, "PLANET");
  const double expectedRadius = 2.28e11 * std::cbrt(4.282837e13 / (3.0 * (1.32712440041e20 + 4.282837e13)));
  EXPECT_NEAR(record.wmmHillRadius, expectedRadius, 1e-6 * expectedRadius);

  // Out of the planet's sphere: the first handler announces the Sun, the
  // second follows silently and keeps its body name.
  module.clearMessages();
  EXPECT_TRUE(first.notifyBlockStarted(3000.0, *module.environment));
  EXPECT_TRUE(second.notifyBlockStarted(3000.0, *module.environment));
  EXPECT_TRUE(module.textsOf(MS_INFO).empty());
  module.placeObject(Bodies::SPACECRAFT, 5.0e10, 0, 0);
  EXPECT_TRUE(first.notifyBlockStarted(4000.0, *module.environment));
  EXPECT_TRUE(second.notifyBlockStarted(4000.0, *module.environment));
  EXPECT_EQ(module.textsOf(MS_INFO),
            Strings{"ReactionWheelsHandler: WMM HILL_SPHERE: Target body updated from PLANET to SUN"});
  first.updateAttitudeData(record);
  EXPECT_EQ(record.wmmTargetBody, "SUN");
  EXPECT_EQ(record.wmmHillRadius, -1.0);
  second.updateAttitudeData(record);
  EXPECT_EQ(record.wmmTargetBody, "PLANET");
}

TEST_F(ReactionWheelsTest, MomentumBreaksLatchPerWheelAndNameTheirWheel) {
  configureThreeWheels();
  ReactionWheelsHandler wheels(&module.registry);
  ASSERT_TRUE(configure(wheels));
  EXPECT_TRUE(wheels.hasConstraintsDefined());
  const std::string opening = tagged(MS_ERROR, "WMM RW momentum(s) out of allowed range(s)");
  const std::string wheel3 =
      tagged(MS_INFO, "WMM reaction wheel 3, momentum value: 45. Out of range: -40 [N*m*s] to 40 [N*m*s]");
  const std::string wheel4 =
      tagged(MS_INFO, "WMM reaction wheel 4, momentum value: -31. Out of range: -30 [N*m*s] to 30 [N*m*s]");
  struct Step {
    std::vector<double> momenta;
    bool skip;
    Strings messages;
    bool result;
    bool breakFlag;
  } steps[] = {
      {{10, 0, 45, 0}, false, {opening, wheel3}, true, true},
      {{10, 0, 46, 0}, false, {}, true, true},
      {{10, 0, 46, -31}, false, {wheel4}, true, true},
      {{10, 0, 20, -31}, false, {tagged(MS_INFO, "WMM reaction wheel 3, momentum out of range recovered.")}, true,
       true},
      {{10, 0, 20, 0},
       false,
       {tagged(MS_INFO, "WMM Reaction wheel 4, momentum out of range recovered."),
        tagged(MS_INFO, "End of WMM RW momentum out of range break")},
       false,
       false},
      {{10, 0, 45, 0}, false, {opening, wheel3}, true, true},
      // Skipped while still violated: the break closes, the wheel stays latched.
      {{10, 0, 45, 0},
       true,
       {tagged(MS_FATAL, "UNEXPECTED WHEEL IN MOMENTUM ERROR STATE. WMM Reaction wheel 3"),
        tagged(MS_INFO, "End of WMM RW momentum out of range break")},
       false,
       false},
  };
  double t = 2000.0;
  for (const Step& step : steps) {
    stepWithMomenta(wheels, t += 10.0, step.momenta);
    bool result = false;
    bool breakFlag = false;
    EXPECT_EQ(check(wheels, result, breakFlag, step.skip), step.messages) << t;
    EXPECT_EQ(result, step.result) << t;
    EXPECT_EQ(breakFlag, step.breakFlag) << t;
  }
  AttitudeData_s record;
  wheels.updateAttitudeData(record);
  EXPECT_EQ(record.wmmMomInError, (std::array<bool, 4>{false, false, true, false}));
  EXPECT_EQ(record.wmmWheelAccMom, (std::array<double, 4>{10, 0, 45, 0}));
  EXPECT_EQ(record.wmmWheelMaxMom, (std::array<double, 4>{50, 50, 40, 30}));

  // With the current values asked for, and under a mask without the momentum bit.
  wheels.resetConstraintFlags();
  wheels.setErrorMask(ReactionWheelsHandler::EM_BODY_RATE);
  bool result = true;
  bool breakFlag = false;
  const Strings messages = check(wheels, result, breakFlag, false, CHECK_EVERY_STEP);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[2], tagged(MS_DEBUG, "Current WMM RW momentum: 10, 0, 45, 0 [N*m*s]"));
  EXPECT_FALSE(result);
  EXPECT_TRUE(breakFlag);
}

TEST_F(ReactionWheelsTest, IntegratedMomentumIsCheckedOnTheWheelThatHoldsIt) {
  configureThreeWheels();
  module.setVecRw(PID_AC_RW_WMM_MOMENTUMMIN, {-50, -50, -40, -0.5});
  module.setVecRw(PID_AC_RW_WMM_MOMENTUMMAX, {50, 50, 40, 0.5});
  // A turn about Z, no principal axis: the gyroscopic torque loads the Y wheel, wheel 4.
  module.setMat33(PID_SC_INERTIA, {{1000, 0, 300}, {0, 800, 0}, {300, 0, 600}});
  // An orbit of 7000 km: the gravity-gradient torque stays small.
  module.placeObject(qent_test::GenerationModule::PLANET, 0, 0, 0);
  module.placeObject(qent_test::GenerationModule::SPACECRAFT, 7.0e6, 0, 0);
  ReactionWheelsHandler wheels(&module.registry);
  ASSERT_TRUE(configure(wheels));
  const double rate[3] = {0.0, 0.0, 2.0};
  Strings warnings;
  for (int step = 0; step < 6; ++step) {
    const double t = 2000.0 + step;
    const double angle = 2.0 * kDegToRad * step;
    const double q[4] = {0.0, 0.0, std::sin(angle / 2.0), std::cos(angle / 2.0)};
    ASSERT_TRUE(wheels.update(t, q, rate, kZero, module.environment.get(), true));
    bool result = false;
    bool breakFlag = false;
    for (const std::string& message : check(wheels, result, breakFlag)) warnings.push_back(message);
  }
  ASSERT_EQ(warnings.size(), 2u) << ::testing::PrintToString(warnings);
  EXPECT_EQ(warnings[1].rfind(tagged(MS_INFO, "WMM reaction wheel 4, momentum value: "), 0), 0u) << warnings[1];
  EXPECT_NE(warnings[1].find("Out of range: -0.5 [N*m*s] to 0.5 [N*m*s]"), std::string::npos) << warnings[1];
}

TEST_F(ReactionWheelsTest, LinearlyDependentWheelAxesAreRefused) {
  configureThreeWheels();
  module.setMatRw(PID_RW_SC2RW, {{1, 0, 0}, {0, 1, 0}, {0.5, 0.5, 0}, {0, 1, 0}});
  ReactionWheelsHandler wheels(&module.registry);
  EXPECT_FALSE(wheels.configureConstraintChecks());
  EXPECT_TRUE(module.mentions("Linearly dependent axes of the WMM reaction wheels 1, 3 and 4")) << module.texts();
}

TEST_F(ReactionWheelsTest, FourWheelsCheckTheAssemblyMomentum) {
  module.setVecRw(PID_AC_RW_WMM_ENABLED, {1, 1, 1, 1});
  module.setVecRw(PID_AC_RW_WMM_MOMENTUMMIN, {-50, -50, -50, -50});
  module.setVecRw(PID_AC_RW_WMM_MOMENTUMMAX, {50, 50, 50, 50});
  module.setDouble(PID_AC_RW_WMM_MAXASSMOMENTUM, 10.0);
  ReactionWheelsHandler wheels(&module.registry);
  ASSERT_TRUE(configure(wheels));
  stepWithMomenta(wheels, 2000.0, {12, 12, 12, 12});
  bool result = false;
  bool breakFlag = false;
  EXPECT_EQ(check(wheels, result, breakFlag, false, CHECK_EVERY_STEP),
            (Strings{tagged(MS_ERROR, "WMM RW assembly momentum value: 12 above maximum allowed: 10 [N*m*s]"),
                     tagged(MS_DEBUG, "Current WMM RW assembly momentum: 12 [N*m*s]")}));
  EXPECT_TRUE(result);
  stepWithMomenta(wheels, 2010.0, {8, 8, 8, 8});
  EXPECT_EQ(check(wheels, result, breakFlag),
            (Strings{tagged(MS_INFO, "End of WMM RW assembly momentum out of range break")}));
  EXPECT_FALSE(result);
}

TEST_F(ReactionWheelsTest, WorstCaseTorqueAndExcursionFollowTheBodyMotion) {
  const std::vector<std::vector<double>> axes = {{0.6, 0.8, 0.0}, {0.0, 0.6, 0.8}, {0.8, 0.0, 0.6}, {0.5, 0.5, 0.5}};
  const double inertia[3][3] = {{1200, 30, -15}, {30, 900, 20}, {-15, 20, 700}};
  module.setMatRw(PID_RW_SC2RW, axes);
  module.setMat33(PID_SC_INERTIA, {{1200, 30, -15}, {30, 900, 20}, {-15, 20, 700}});
  module.setDouble(PID_RW_SCANGMOMMAX, 25.0);
  module.setVecRw(PID_AC_RWTORQUEMIN, {-1e3, -1e3, -1e3, -1e3});
  module.setVecRw(PID_AC_RWTORQUEMAX, {1e3, 1e3, 1e3, 1e3});
  module.setVecRw(PID_AC_RWEXCURSIONMIN, {-1e3, -1e3, -1e3, -1e3});
  module.setVecRw(PID_AC_RWEXCURSIONMAX, {1e3, 1e3, 1e3, 1e3});
  ReactionWheelsHandler wheels(&module.registry);
  ASSERT_TRUE(configure(wheels));
  const double rate[3] = {0.3, -0.2, 0.45};
  const double acc[3] = {0.01, 0.02, -0.015};
  ASSERT_TRUE(wheels.update(2000.0, kIdentity, rate, acc, module.environment.get(), false));
  AttitudeData_s record;
  wheels.updateAttitudeData(record);
  for (int i = 0; i < 4; ++i) {
    const double* o = axes[i].data();
    double iAcc[3];
    double iRate[3];
    for (int r = 0; r < 3; ++r) {
      iAcc[r] = inertia[r][0] * acc[0] + inertia[r][1] * acc[1] + inertia[r][2] * acc[2];
      iRate[r] = inertia[r][0] * rate[0] + inertia[r][1] * rate[1] + inertia[r][2] * rate[2];
    }
    const double oNorm = std::sqrt(o[0] * o[0] + o[1] * o[1] + o[2] * o[2]);
    // |rate x u| is the rate across the wheel axis.
    const double across[3] = {(rate[1] * o[2] - rate[2] * o[1]) / oNorm, (rate[2] * o[0] - rate[0] * o[2]) / oNorm,
                              (rate[0] * o[1] - rate[1] * o[0]) / oNorm};
    const double acrossNorm = std::sqrt(across[0] * across[0] + across[1] * across[1] + across[2] * across[2]);
    const double expectedTorque =
        std::fabs(kDegToRad * (o[0] * iAcc[0] + o[1] * iAcc[1] + o[2] * iAcc[2])) + kDegToRad * acrossNorm * oNorm * 25.0;
    EXPECT_NEAR(record.wheelTorque[i], expectedTorque, 1e-12) << i;
    // The whole of o . (I rate): every column of the inertia counts.
    EXPECT_NEAR(record.wheelExcursion[i], kDegToRad * (o[0] * iRate[0] + o[1] * iRate[1] + o[2] * iRate[2]), 1e-12)
        << i;
  }

  // Only the excursion of wheel 2 breaks: the shared mask bit makes it an error.
  module.setVecRw(PID_AC_RWEXCURSIONMAX, {1e3, record.wheelExcursion[1] - 0.01, 1e3, 1e3});
  ASSERT_TRUE(configure(wheels));
  ASSERT_TRUE(wheels.update(2010.0, kIdentity, rate, acc, module.environment.get(), false));
  bool result = false;
  bool breakFlag = false;
  const Strings messages = check(wheels, result, breakFlag);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], tagged(MS_ERROR, "RW excursion(s) out of allowed range(s)"));
  EXPECT_EQ(messages[1].rfind(std::to_string(MS_INFO) + " ReactionWheelsHandler: Reaction wheel 2, excursion value: ", 0),
            0u)
      << messages[1];
  EXPECT_TRUE(result);
  wheels.setErrorMask(static_cast<ReactionWheelsHandler::ErrorMask_t>(255 - ReactionWheelsHandler::EM_WHEEL_LOADS));
  EXPECT_TRUE(check(wheels, result, breakFlag).empty());
  EXPECT_FALSE(result);
  EXPECT_TRUE(breakFlag);
}

TEST_F(ReactionWheelsTest, BodyRateAndAccelerationLimits) {
  module.setDouble(PID_AC_SCANGVELMAX, 5.0);
  module.setVec3(PID_AC_SCANGACCMAXAXIS, 0.0, 0.1, 0.0);
  ReactionWheelsHandler wheels(&module.registry);
  ASSERT_TRUE(configure(wheels));
  const double fast[3] = {0.0, 6.0, 0.0};
  const double slow[3] = {0.0, 4.0, 0.0};
  const double pushed[3] = {0.3, -0.2, 0.0};
  bool result = false;
  bool breakFlag = false;
  EXPECT_EQ(check(wheels, result, breakFlag, false, CHECK_EVERY_STEP, fast, pushed),
            (Strings{tagged(MS_ERROR, "Attitude angular velocity value: 6 above maximum allowed: 5 [deg/s]"),
                     tagged(MS_DEBUG, "Current attitude angular velocity: 6 [deg/s]"),
                     tagged(MS_ERROR, "SC Y Axis:Attitude angular acceleration value: -0.2 above maximum allowed: "
                                      "0.1 [deg/s^2]"),
                     tagged(MS_DEBUG, "SC Y Axis:Current attitude angular acceleration: -0.2 [deg/s^2]")}));
  EXPECT_TRUE(result);
  EXPECT_EQ(check(wheels, result, breakFlag, false, CHECK_TRANSITIONS, fast, pushed), Strings{});
  EXPECT_TRUE(breakFlag);
  EXPECT_EQ(check(wheels, result, breakFlag, false, CHECK_TRANSITIONS, slow, kZero),
            (Strings{tagged(MS_INFO, "End of attitude angular velocity break"),
                     tagged(MS_INFO, "SC Y Axis:End of attitude angular acceleration break")}));
  EXPECT_FALSE(result);
  EXPECT_FALSE(breakFlag);
}

TEST_F(ReactionWheelsTest, SkippedStepLeavesAWheelTorqueBreakOpen) {
  configureThreeWheels();
  module.setVecRw(PID_AC_RW_WMM_TORQUEMIN, {-0.1, -0.1, -0.1, -0.1});
  module.setVecRw(PID_AC_RW_WMM_TORQUEMAX, {0.1, 0.1, 0.1, 0.1});
  module.setVecRw(PID_AC_RWTORQUEMIN, {-1, -1, -1, -1});
  module.setVecRw(PID_AC_RWTORQUEMAX, {1, 1, 1, 1});
  module.setDouble(PID_RW_SCANGMOMMAX, 1e4);
  // Z is no principal axis: a turn about it needs a gyroscopic torque about Y.
  module.setMat33(PID_SC_INERTIA, {{1000, 0, 300}, {0, 800, 0}, {300, 0, 600}});
  ReactionWheelsHandler wheels(&module.registry);
  ASSERT_TRUE(configure(wheels));
  // A fast turn: both torque groups break.
  const double rate[3] = {0.0, 0.0, 2.0};
  double q[4] = {0.0, 0.0, 0.0, 1.0};
  double t = 2000.0;
  for (int step = 0; step < 4; ++step) {
    const double angle = 2.0 * kDegToRad * (t - 2000.0);
    q[2] = std::sin(angle / 2.0);
    q[3] = std::cos(angle / 2.0);
    ASSERT_TRUE(wheels.update(t, q, rate, kZero, module.environment.get(), true));
    t += 1.0;
  }
  bool result = false;
  bool breakFlag = false;
  const Strings opened = check(wheels, result, breakFlag);
  EXPECT_NE(std::find(opened.begin(), opened.end(), tagged(MS_ERROR, "WMM RW torque(s) out of allowed range(s)")),
            opened.end());
  EXPECT_NE(std::find(opened.begin(), opened.end(), tagged(MS_ERROR, "RW worst case torque(s) out of allowed range(s)")),
            opened.end());
  // Skipped while still violated: the wheel-torque break stays without a
  // word, the worst-case torque break is closed as unexpected.
  const Strings skipped = check(wheels, result, breakFlag, true);
  for (const std::string& message : skipped) {
    EXPECT_EQ(message.find("WMM RW torque"), std::string::npos) << message;
  }
  EXPECT_NE(std::find(skipped.begin(), skipped.end(), tagged(MS_INFO, "End of RW worst case torque out of range break")),
            skipped.end());
  const double still[3] = {0.0, 0.0, 0.0};
  stepWithMomenta(wheels, t + 10.0, {0, 0, 0, 0});
  const Strings closed = check(wheels, result, breakFlag, false, CHECK_TRANSITIONS, still, still);
  EXPECT_NE(std::find(closed.begin(), closed.end(), tagged(MS_INFO, "End of WMM RW torque out of range break")),
            closed.end());
}

TEST_F(ReactionWheelsTest, WheelMomentumLogIsWrittenEveryStep) {
  configureThreeWheels();
  qent_test::TempDir dir;
  ReactionWheelsHandler wheels(&module.registry);
  ASSERT_TRUE(configure(wheels));
  EXPECT_FALSE(wheels.initWmmCsvWriter("", 6, ","));
  const std::string path = dir / "wmm.csv";
  ASSERT_TRUE(wheels.initWmmCsvWriter(path, 6, ";"));
  module.clearMessages();
  EXPECT_FALSE(wheels.initWmmCsvWriter(dir / "missing/wmm.csv", 6, ","));
  EXPECT_TRUE(module.mentions("Cannot initialize Wmm CSV Writer, cause: ")) << module.texts();
  // A turn about Z at 0.05 deg/s.
  const double rate[3] = {0.0, 0.0, 0.05};
  for (double t : {2000.0, 2001.0, 2001.0, 2002.0, 2003.0}) {
    const double angle = 0.05 * kDegToRad * (t - 2000.0);
    const double q[4] = {0.0, 0.0, std::sin(angle / 2.0), std::cos(angle / 2.0)};
    ASSERT_TRUE(wheels.update(t, q, rate, kZero, module.environment.get(), true));
  }
  wheels.closeWmmCsvWriter();
  const auto rows = qent_test::readCsv(path, ';');
  ASSERT_EQ(rows.size(), 5u);  // header and four distinct times
  ASSERT_EQ(rows[0].size(), 29u);
  EXPECT_EQ(rows[0][0], "string_time");
  EXPECT_EQ(rows[0][28], "TqRW_W4");
  EXPECT_EQ(rows[1][0], "2000-01-01T12:33:20");
  EXPECT_EQ(rows[1][1], "2000");
  // Spacecraft (object 3) and planet (object 2) positions of the fake motion at 2001 s.
  EXPECT_EQ(rows[2][2], "12004");
  EXPECT_EQ(rows[2][5], "9003");
  const double angle = 0.05 * kDegToRad;
  EXPECT_NEAR(std::stod(rows[2][8]), std::cos(angle / 2.0), 1e-6);
  EXPECT_NEAR(std::stod(rows[2][11]), -std::sin(angle / 2.0), 1e-6);
  // The engine's body rate of the conjugate quaternion: minus the turn, rad/s.
  EXPECT_NEAR(std::stod(rows[3][17]), -0.05 * kDegToRad, 1e-8);
  EXPECT_EQ(rows[3][22], "0");  // wheel 2 is not managed
}

TEST_F(ReactionWheelsTest, AWheelMomentumLogCutByTheDeviceIsReportedAsAWriteFailure) {
#if defined(_WIN32)
  GTEST_FAIL() << "Windows cannot fork the child whose file size is limited";
#else
  configureThreeWheels();
  qent_test::TempDir dir;
  const std::string path = dir / "wmm.csv";
  // The header fits in the limit; the rows of a few steps do not.
  const auto child = qent_test::runInChild(
      [&](std::string& texts) {
        ReactionWheelsHandler wheels(&module.registry);
        if (!configure(wheels) || !wheels.initWmmCsvWriter(path, 12, ",")) return 1;
        const double rate[3] = {0.0, 0.0, 0.05};
        for (double t = 2000.0; t < 2040.0; t += 1.0) wheels.update(t, kIdentity, rate, kZero, module.environment.get(), true);
        wheels.closeWmmCsvWriter();
        texts = module.texts();
        return 0;
      },
      {700, false});
  ASSERT_EQ(child.status, 0) << child.text;
  EXPECT_NE(child.text.find("Cannot write the file \"" + path + "\": File too large"), std::string::npos) << child.text;
  EXPECT_EQ(child.text.find("Cannot initialize Wmm CSV Writer"), std::string::npos) << child.text;
  // The file that could not be finished is not put in place.
  EXPECT_FALSE(std::filesystem::exists(path));
#endif
}

}  // namespace
