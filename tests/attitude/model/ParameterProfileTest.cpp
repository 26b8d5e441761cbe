#include "attitude/model/ParameterProfile.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using sims::ParameterProfile;

TEST(ParameterProfileTest, SamplesMustIncreaseAndOneSampleAnswersOnlyAtItsTime) {
  ParameterProfile profile;
  double value = 0.0;
  EXPECT_FALSE(profile.getParameterValue(0.0, value));
  EXPECT_TRUE(profile.addParameterSample({10.0, 3.0}));
  EXPECT_FALSE(profile.addParameterSample({10.0, 4.0}));
  EXPECT_TRUE(profile.getParameterValue(10.0, value));
  EXPECT_EQ(value, 3.0);
  EXPECT_FALSE(profile.getParameterValue(10.5, value));
}

TEST(ParameterProfileTest, CubicThroughFourSamplesInterpolatesExactly) {
  ParameterProfile profile;
  for (int i = 0; i < 10; ++i) {
    const double t = 100.0 * i;
    ASSERT_TRUE(profile.addParameterSample({t, 2.0 + 0.5 * t - 1e-4 * t * t}));
  }
  for (double t : {0.0, 50.0, 333.3, 899.0, 900.0}) {
    double value = 0.0;
    ASSERT_TRUE(profile.getParameterValue(t, value));
    EXPECT_NEAR(value, 2.0 + 0.5 * t - 1e-4 * t * t, 1e-7) << t;
  }
}

TEST(ParameterProfileTest, PeriodicValuesAreUnwrappedAndWrappedBack) {
  ParameterProfile profile;
  profile.setProfilePeriodic(360.0, 0.0);
  profile.addParameterSample({0.0, 350.0});
  profile.addParameterSample({10.0, 10.0});
  profile.addParameterSample({20.0, 30.0});
  double value = 0.0;
  ASSERT_TRUE(profile.getParameterValue(5.0, value));
  EXPECT_NEAR(value, 0.0, 1e-9);
  ASSERT_TRUE(profile.getParameterValue(2.0, value));
  EXPECT_NEAR(value, 354.0, 1e-9);
  ASSERT_TRUE(profile.getParameterValue(15.0, value));
  EXPECT_NEAR(value, 20.0, 1e-9);
}

// Switching periodicity on or off refits: the fit made before used values
// unwrapped (or not), so keeping it would answer for the other setting.
TEST(ParameterProfileTest, ChangingPeriodicityRefitsTheSegment) {
  ParameterProfile profile;
  profile.addParameterSample({0.0, 350.0});
  profile.addParameterSample({10.0, 10.0});
  double value = 0.0;
  ASSERT_TRUE(profile.getParameterValue(5.0, value));
  EXPECT_NEAR(value, 180.0, 1e-9);
  profile.setProfilePeriodic(360.0, 0.0);
  ASSERT_TRUE(profile.getParameterValue(5.0, value));
  EXPECT_NEAR(value, 0.0, 1e-9);
  profile.resetProfilePeriodic();
  ASSERT_TRUE(profile.getParameterValue(5.0, value));
  EXPECT_NEAR(value, 180.0, 1e-9);
  ASSERT_TRUE(profile.getParameterValue(7.5, value));
  EXPECT_NEAR(value, 95.0, 1e-9);
}

TEST(ParameterProfileTest, FarPeriodicValuesAreBroughtBackInOneStep) {
  // Values many periods away, where period-by-period wrapping would not end.
  const struct {
    double first, second;
  } cases[] = {{1.0e18, 1.0e18}, {0.0, 1.0e18}, {-1.0e18, -1.0e18}};
  for (const auto& c : cases) {
    ParameterProfile profile;
    profile.setProfilePeriodic(360.0, -180.0);
    ASSERT_TRUE(profile.addParameterSample({0.0, c.first}));
    ASSERT_TRUE(profile.addParameterSample({10.0, c.second}));
    for (double t : {0.0, 5.0, 10.0}) {
      double value = 1.0e300;
      ASSERT_TRUE(profile.getParameterValue(t, value));
      EXPECT_GE(value, -180.0) << c.first << " " << c.second << " " << t;
      EXPECT_LT(value, 180.0) << c.first << " " << c.second << " " << t;
    }
  }
}

TEST(ParameterProfileTest, DumpOfAnEmptyProfile) {
  ParameterProfile profile;
  profile.setParameterUnit("deg");
  std::ostringstream out;
  profile.dumpData(out, "> ");
  EXPECT_EQ(out.str(), "> Parameter unit     = deg\n> Profile defined    = FALSE\n> Parameter periodic = FALSE\n");
}

}  // namespace
