#include "attitude/generation/AttitudeHandler.h"

#include "tests/attitude/generation/AttitudeModule.h"
#include "tests/attitude/generation/ConstraintDouble.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace sims::ConfigDefinitions;
using sims::AttitudeHandler;
using sims::BlockDefinition;
using sims::PointingBlock;
using sims::MessageDefinitions::MS_ERROR;
using sims::MessageDefinitions::MS_FATAL;
using sims::MessageDefinitions::MS_INFO;
using sims::MessageDefinitions::MS_WARNING;
using Strings = std::vector<std::string>;
using qent_test::OrbitEnvironment;

constexpr double kRadialError = 100.0;

// Slews between two inertial blocks, checked by a constraint that breaks a
// slew shorter than a duration set for each of three position-error cases
// (radial offsets of 100, 200 and 300 m): it sees the end of a slew when the
// attitude reaches the block after.
class SlewDurationSearchTest : public ::testing::Test {
protected:
  void SetUp() override {
    before = module.inertialBlock(1.0, 2.0, 0.5);
    after = module.inertialBlock(-1.0, 0.5, 2.0);
    target = module.attitude(*after, 5000.0);
    sims::EnvironmentHandler& environment = *module.pointing.environment;
    environment.setPositionMetadata({{0.0, 0.0, 0.0, kRadialError}});
    ASSERT_TRUE(environment.setPositionErrorCases(
        {{"one", 1.0, 1.0, 1.0}, {"two", 2.0, 2.0, 2.0}, {"three", 3.0, 3.0, 3.0}}, 0));
    constraint.rule = [this](double first, double t, const double* q) {
      const double alignment = std::fabs(q[0] * target[0] + q[1] * target[1] + q[2] * target[2] + q[3] * target[3]);
      return alignment > 1.0 - 1e-12 && t - first < shortest[currentCase(t)];
    };
    module.handler->registerExternalConstraint(&constraint);
  }

  // The position-error case in force, from the spacecraft's offset.
  int currentCase(double t) {
    double shifted[3];
    double exact[3];
    module.pointing.environment->getObjectPosition(t, OrbitEnvironment::QENTSAT, shifted);
    module.pointing.orbit.getObjectPosition(t, OrbitEnvironment::QENTSAT, exact);
    const double offset = std::sqrt((shifted[0] - exact[0]) * (shifted[0] - exact[0]) +
                                    (shifted[1] - exact[1]) * (shifted[1] - exact[1]) +
                                    (shifted[2] - exact[2]) * (shifted[2] - exact[2]));
    return static_cast<int>(std::lround(offset / kRadialError)) - 1;
  }

  bool search(AttitudeHandler::SlewPolicy_e policy, double& start, double& end, double afterEnd = 6000.0,
              bool sliding = false) {
    module.reload();
    module.clearMessages();
    const PointingBlock first(before.get(), 3000.0, 4000.0, nullptr);
    const PointingBlock second(after.get(), 4600.0, afterEnd, nullptr);
    return module.handler->computeSlewDuration(first, second, policy, sliding, start, end);
  }

  // The handler calls its constraint until it is gone: it is made first.
  qent_test::ConstraintDouble constraint;
  qent_test::AttitudeModule module;
  std::unique_ptr<BlockDefinition> before;
  std::unique_ptr<BlockDefinition> after;
  std::array<double, 4> target{};
  std::array<double, 3> shortest{40.0, 55.0, 50.0};
};

TEST_F(SlewDurationSearchTest, ShortestSlewValidForEveryPositionErrorCase) {
  struct Case {
    const char* name;
    double accuracy;
    double marginPercent;
    double marginDelta;
    double duration;  // expected, or the range [duration - 1, duration] when 0 accuracy is not asked
  } cases[] = {{"accuracy 1 s", 1.0, 0.0, 0.0, 56.0},
               {"margins 50 % and 5 s", 0.01, 50.0, 5.0, 88.0},
               // An accuracy of 0 ends once the bounds are adjacent numbers.
               {"accuracy 0", 0.0, 0.0, 0.0, 56.0}};
  for (const Case& c : cases) {
    module.setDouble(PID_SE_ACCURACY, c.accuracy);
    module.setDouble(PID_SE_MARGINPERCENT, c.marginPercent);
    module.setDouble(PID_SE_MARGINDELTA, c.marginDelta);
    for (auto policy : {AttitudeHandler::SLEW_POLICY_FIXED_START, AttitudeHandler::SLEW_POLICY_FIXED_END}) {
      double start = 0.0;
      double end = 0.0;
      ASSERT_TRUE(search(policy, start, end)) << c.name << module.texts();
      const double found = end - start;
      if (c.marginPercent > 0.0) {
        EXPECT_EQ(found, c.duration) << c.name;
      } else {
        EXPECT_GE(found, 55.0) << c.name;
        EXPECT_LE(found, c.duration) << c.name;
        EXPECT_EQ(found, std::ceil(found)) << c.name;
      }
      EXPECT_EQ(policy == AttitudeHandler::SLEW_POLICY_FIXED_START ? start : end,
                policy == AttitudeHandler::SLEW_POLICY_FIXED_START ? 4000.0 : 4600.0)
          << c.name;
      // The default case is in force again.
      EXPECT_EQ(currentCase(4300.0), 0) << c.name;
    }
  }
}

TEST_F(SlewDurationSearchTest, WhenEverySlewPassesTheMinimumDurationTakesTheMargins) {
  // No slew breaks: the bisection closes on the minimum duration, 100.2 s,
  // from above. With 50 % and 5 s, 1.5 * 100.2 + 5 = 155.3 s, ceiled to 156 s.
  shortest = {0.0, 0.0, 0.0};
  module.setDouble(PID_SE_DURATIONMIN, 100.2);
  module.setDouble(PID_SE_ACCURACY, 0.0);
  module.setDouble(PID_SE_MARGINPERCENT, 50.0);
  module.setDouble(PID_SE_MARGINDELTA, 5.0);
  for (auto policy : {AttitudeHandler::SLEW_POLICY_FIXED_START, AttitudeHandler::SLEW_POLICY_FIXED_END}) {
    double start = 0.0;
    double end = 0.0;
    ASSERT_TRUE(search(policy, start, end)) << module.texts();
    EXPECT_EQ(end - start, 156.0) << policy;
    EXPECT_EQ(policy == AttitudeHandler::SLEW_POLICY_FIXED_START ? start : end,
              policy == AttitudeHandler::SLEW_POLICY_FIXED_START ? 4000.0 : 4600.0);
  }
}

TEST_F(SlewDurationSearchTest, LongestSlewThatStillBreaksIsTheAnswerWithoutMargins) {
  shortest = {40.0, 700.0, 50.0};
  module.setDouble(PID_SE_MARGINDELTA, 30.0);
  double start = 0.0;
  double end = 0.0;
  ASSERT_TRUE(search(AttitudeHandler::SLEW_POLICY_FIXED_START, start, end));
  EXPECT_EQ(start, 4000.0);
  EXPECT_EQ(end, 4600.0);
  EXPECT_EQ(currentCase(4300.0), 0);
  // The search stopped at the longest slew: no margins were added to it.
  EXPECT_EQ(module.textsOf(MS_WARNING), Strings{});

  // Margins that do not fit are cut back to the time available.
  shortest = {40.0, 580.0, 50.0};
  ASSERT_TRUE(search(AttitudeHandler::SLEW_POLICY_FIXED_END, start, end));
  EXPECT_EQ(start, 4000.0);
  EXPECT_EQ(end, 4600.0);
  EXPECT_EQ(module.textsOf(MS_WARNING),
            Strings{"AttitudeHandler: Impossible to find a feasible slew with margins"});
  const Strings infos = module.textsOf(MS_INFO);
  ASSERT_EQ(infos.size(), 3u);
  EXPECT_EQ(infos[0].rfind("AttitudeHandler: Duration with margins 61", 0), 0u) << infos[0];
  EXPECT_NE(infos[0].find(" [s] above maximum duration available 600 [s]"), std::string::npos) << infos[0];
  EXPECT_EQ(infos[2], "AttitudeHandler: To compute the slew start time after block");
}

TEST_F(SlewDurationSearchTest, RefusalsAndTheMaximumDuration) {
  double start = 0.0;
  double end = 0.0;
  module.setDouble(PID_SE_DURATIONMAX, 300.0);
  ASSERT_TRUE(search(AttitudeHandler::SLEW_POLICY_FIXED_START, start, end));
  EXPECT_EQ(module.textsOf(MS_WARNING),
            Strings{"AttitudeHandler: Invalid initial slew duration guess 600 [s] above maximum allowed 300 [s]"});
  EXPECT_EQ(module.textsOf(MS_INFO), (Strings{"AttitudeHandler: Initial slew duration will be shortened to maximum allowed",
                                               "AttitudeHandler: To compute the slew end time before block"}));
  EXPECT_GE(end - start, 55.0);
  EXPECT_LE(end - start, 56.0);

  EXPECT_FALSE(search(static_cast<AttitudeHandler::SlewPolicy_e>(2), start, end));
  EXPECT_EQ(module.textsOf(MS_FATAL), Strings{"AttitudeHandler: Unsupported slew policy for slew calculation"});
  EXPECT_EQ(module.textsOf(MS_WARNING).size(), 1u);

  module.setDouble(PID_SE_DURATIONMAX, 0.0);
  EXPECT_FALSE(search(AttitudeHandler::SLEW_POLICY_FIXED_START, start, end, 0.0, true));
  EXPECT_EQ(module.textsOf(MS_ERROR), Strings{"AttitudeHandler: Sliding block during slew duration estimation not allowed"});
  EXPECT_EQ(module.textsOf(MS_INFO), Strings{"AttitudeHandler: Due to undefined duration for pointing block after"});
  // Without sliding the block after may keep an undefined end.
  EXPECT_TRUE(search(AttitudeHandler::SLEW_POLICY_FIXED_START, start, end, 0.0, false)) << module.texts();

  module.setDouble(PID_SE_DURATIONMIN, 700.0);
  EXPECT_FALSE(search(AttitudeHandler::SLEW_POLICY_FIXED_START, start, end));
  EXPECT_EQ(module.textsOf(MS_ERROR),
            Strings{"AttitudeHandler: Invalid initial slew duration guess 600 [s] below minimum allowed 700 [s]"});
}

}  // namespace
